/*
 * Runs Translate at the moments a member's kind allows. onEnable serves the two kinds that write
 * on show; onStart makes the first write of the other two and subscribes the kinds that follow the
 * language, until onDestroy ends the subscription.
 */
#include "shell/localization_member.h"

#include "localisation/language.h"
#include "platform/scene/while_alive.h"

namespace tess::shell {

void LocalizationMember::onEnable() {
  if (writes_ == Writes::OnShow || writes_ == Writes::OnShowAndLanguageChange) Translate();
}

void LocalizationMember::onStart() {
  if (writes_ == Writes::OnShow) return;
  // A member that writes on every show has written already when it became active.
  if (writes_ != Writes::OnShowAndLanguageChange) Translate();
  if (writes_ == Writes::OnceAtStart) return;
  scene::Handle<LocalizationMember> self(this);
  languageChange_ = LanguageManager::OnLanguageChange().subscribe(scene::whileAlive(self, &LocalizationMember::Translate));
}

void LocalizationMember::onDestroy() { languageChange_.reset(); }

// A handle that is empty or whose text is gone is skipped.
void LocalizationMember::write(const scene::Handle<scene::Text>& label, const std::string& text) {
  if (auto* t = label.get()) t->setText(text);
}

void LocalizationMember::write(const std::vector<scene::Handle<scene::Text>>& labels, const std::string& text) {
  for (const auto& l : labels) write(l, text);
}

}  // namespace tess::shell
