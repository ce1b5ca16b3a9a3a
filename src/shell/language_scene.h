#pragma once
// The scene "Language", shown on the first run only: the player picks one of the three languages;
// the choice is set and stored, the screen fades to black and the loader follows.

#include <string_view>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/graphic.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"

namespace tess {

class LanguageScene : public scene::Component {
 public:
  // Covers the screen: opaque black when created, faded out over 1 s when started.
  scene::Handle<scene::Graphic> black;
  scene::Handle<scene::Button> btnRussian;
  scene::Handle<scene::Button> btnEnglish;
  scene::Handle<scene::Button> btnArmenian;

  // A language button: "Armenian", "English" or "Russian". The buttons stop answering at once, the
  // language is set (an unknown name sets nothing) and the screen fades out to the loader.
  void LanguageSeleceted(std::string_view language);
  void FadeComplete();

 protected:
  void onCreated() override;
  void onStart() override;

 private:
  SubscriptionBag clicks_;
};

}  // namespace tess
