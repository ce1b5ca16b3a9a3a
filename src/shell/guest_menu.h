#pragma once
// The guest menu: step 1 takes a nickname and a gender, step 2 shows the chosen picture and name
// and signs in on "yes". The picture switcher swaps the man's and the woman's pictures with a turn.

#include <string>
#include <string_view>

#include "platform/render/sprites.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/input_field.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/durations.h"

namespace tess::shell {

// Three to twelve characters, each a digit, a Latin letter, an underscore, a Cyrillic letter from
// А to я, Ё, ё, or an Armenian letter.
bool isValidGuestName(std::string_view name);

class GuestGenderImageSwitcher : public scene::Component {
 public:
  static constexpr float kDuration = durations::kGuestGenderSwitch;
  struct Picture {
    scene::NodeHandle rect;
    scene::Handle<scene::Graphic> image, background;
    scene::NodeHandle shadow;
  };
  Picture man, woman;
  bool isMale = true;

  void ToggleGender();
};

class GuestMenu : public scene::Component {
 public:
  scene::Handle<scene::InputField> nicknameInput;
  scene::Handle<scene::Button> submitButton, yesButton;
  scene::Handle<scene::Text> errorText;
  scene::NodeHandle warningImage;
  scene::Handle<scene::Toggle> maleToggle, femaleToggle;
  scene::Handle<scene::Image> step2Avatar;
  render::SpriteHandle maleSprite, femaleSprite;
  scene::Handle<scene::Text> step2Nickname;
  scene::Handle<GuestGenderImageSwitcher> genderSwitcher;
  scene::NodeHandle maleDecoration, femaleDecoration;

  std::string tempText;
  bool male = true;

  // Tests the nickname, shows or clears the error; returns whether it is valid.
  bool TestName();
  void OnSubmit();
  void OnYes();
  void OnMaleToggle(bool on);
  void OnFemaleToggle(bool on);
  // Gives the nickname field the keyboard, as when it is tapped: its caret blinks and typing goes
  // into it. The lobby calls it once step 1 has slid in.
  void FocusNickname();

 protected:
  void onStart() override;

 private:
  SubscriptionBag subs_;
};

}  // namespace tess::shell
