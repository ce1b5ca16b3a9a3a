#pragma once
// The labels of the quit confirmation: the question and the sign-in hint, in the current language.
// They are written each time the popup is shown and again on every change of language while it is
// shown. A label whose text is empty in this session (the hint exists only for some sign-in
// networks) is hidden rather than shown blank.

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess {

class Localization_ExitPopUp : public scene::Component {
 public:
  scene::Handle<scene::Text> txt_text1;
  scene::Handle<scene::Text> txt_text2;

  void Localize();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  Subscription languageChange_;
};

// Makes "Localization_ExitPopUp" (txt_text1, txt_text2) nameable in templates (part of
// startup::registerStartupComponents, beside the quit confirmation itself).
void registerExitPopupTexts(scene::ComponentRegistry& registry);

}  // namespace tess
