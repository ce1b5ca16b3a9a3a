#include "shell/exit_popup_texts.h"

#include <string>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"

namespace tess {
namespace {

void write(const scene::Handle<scene::Text>& label, std::string text) {
  scene::Text* t = label.get();
  if (!t) return;
  const bool shown = !text.empty();
  t->setText(std::move(text));
  t->node().setActive(shown);
}

// A property naming a text node of the same template.
auto textRef(scene::Handle<scene::Text> Localization_ExitPopUp::*member) {
  return [member](Localization_ExitPopUp& owner, scene::PropertyInput& in) {
    scene::Handle<Localization_ExitPopUp> self(&owner);
    std::string path = in.path();
    return in.nodeRef([self, member, path](scene::Node* n) {
      Localization_ExitPopUp* o = self.get();
      if (!o || !n) return;
      scene::Text* text = n->getComponent<scene::Text>();
      if (!text) Log::error("template: {}: node '{}' has no text", path, n->name());
      o->*member = scene::Handle<scene::Text>(text);
    });
  };
}

}  // namespace

void Localization_ExitPopUp::Localize() {
  write(txt_text1, LanguageManager::Exit_Text1());
  write(txt_text2, LanguageManager::Exit_Text2());
}

void Localization_ExitPopUp::onEnable() {
  Localize();
  scene::Handle<Localization_ExitPopUp> self(this);
  languageChange_ = LanguageManager::OnLanguageChange().subscribe([self] {
    if (Localization_ExitPopUp* p = self.get()) p->Localize();
  });
}

void Localization_ExitPopUp::onDisable() { languageChange_.reset(); }

void registerExitPopupTexts(scene::ComponentRegistry& registry) {
  registry.add<Localization_ExitPopUp>("Localization_ExitPopUp")
      .prop("txt_text1", textRef(&Localization_ExitPopUp::txt_text1))
      .prop("txt_text2", textRef(&Localization_ExitPopUp::txt_text2));
}

}  // namespace tess
