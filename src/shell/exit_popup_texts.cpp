/*
 * Fills two labels from LanguageManager on enable and again on each language change until disable.
 * Both paths go through Localize, which hands each text to a helper that also sets the visibility
 * of the label's node.
 */
#include "shell/exit_popup_texts.h"

#include <string>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "shell/localization_member.h"

namespace tess {
namespace {

void write(const scene::Handle<scene::Text>& label, std::string text) {
  scene::Text* t = label.get();
  if (!t) return;
  // Read before the move below, because a moved-from string may be empty and would hide a filled
  // label.
  const bool shown = !text.empty();
  t->setText(std::move(text));
  t->node().setActive(shown);
}


}  // namespace

void Localization_ExitPopUp::Localize() {
  write(txt_text1, LanguageManager::Exit_Text1());
  write(txt_text2, LanguageManager::Exit_Text2());
}

void Localization_ExitPopUp::onEnable() {
  Localize();
  scene::Handle<Localization_ExitPopUp> self(this);
  languageChange_ = LanguageManager::OnLanguageChange().subscribe(scene::whileAlive(self, &Localization_ExitPopUp::Localize));
}

// A language change while disabled is not followed; the next onEnable writes both labels afresh.
void Localization_ExitPopUp::onDisable() { languageChange_.reset(); }

void registerExitPopupTexts(scene::ComponentRegistry& registry) {
  registry.add<Localization_ExitPopUp>("Localization_ExitPopUp")
      .prop("txt_text1", shell::member_props::textRef<Localization_ExitPopUp>(&Localization_ExitPopUp::txt_text1))
      .prop("txt_text2", shell::member_props::textRef<Localization_ExitPopUp>(&Localization_ExitPopUp::txt_text2));
}

}  // namespace tess
