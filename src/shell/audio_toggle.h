#pragma once
// The switches of sound and music, and the press sounds of buttons.
//
// Both switches show the live state of their channel: they read it when they start and then follow
// the settings' change events, so every switch of one channel on screen moves together.

#include "platform/core/event.h"
#include "platform/render/sprites.h"
#include "platform/render/types.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/pointer_events.h"
#include "platform/scene/selectable.h"
#include "platform/tween/ease.h"

namespace tess::shell {

enum class AudioType { Music = 0, Sound = 1 };

// Whether the channel plays now (the managers' live state, else the stored switch).
bool audioChannelOn(AudioType type);
// Mutes or unmutes the channel through its manager (which stores the choice).
void setAudioChannelMuted(AudioType type, bool mute);

// A slide switch: the handle and the background slide; the button is locked until the slide ends,
// so a quick double tap acts once.
class AudioToggle : public scene::Component {
 public:
  AudioType audioType = AudioType::Sound;
  scene::NodeHandle handle;
  scene::NodeHandle background;
  render::SpriteHandle activeSprite, inactiveSprite;
  float time = 0.08f;
  tween::Ease ease = tween::Ease::InOutCubic;

  // True while the channel plays.
  bool muted = false;

  void OnButtonClick();
  void OnToggle(bool active);
  void OnValueChanged(bool mutedNow);
  void SetActiveState(bool active);

  scene::Button* button() const { return button_.get(); }

 protected:
  void onCreated() override;
  void onStart() override;

 private:
  std::string tweenId() const;

  scene::Handle<scene::Button> button_;
  scene::Handle<scene::Image> buttonImage_;
  SubscriptionBag subs_;
};

// A button with a strike line shown while the channel is off.
class AudioToggle2 : public scene::Component,
                     public scene::PointerDownHandler,
                     public scene::PointerUpHandler,
                     public scene::PointerEnterHandler,
                     public scene::PointerExitHandler {
 public:
  AudioType audioType = AudioType::Sound;
  scene::Handle<scene::Image> buttonImage;
  scene::Handle<scene::Image> buttonImageChild;
  scene::NodeHandle buttonImageLine;
  render::SpriteHandle activeSprite, inactiveSprite;
  render::Color activeColor = render::Color::white();
  render::Color inactiveColor{0.55f, 0.55f, 0.55f, 1.f};

  bool muted = false;  // true while the channel plays
  bool isDown = false;
  bool inArea = false;

  void OnButtonClick();
  void OnToggle(bool active);
  void OnValueChanged(bool mutedNow);
  void SetActiveState(bool active);

  void onPointerDown(scene::PointerEvent& e) override;
  void onPointerUp(scene::PointerEvent& e) override;
  void onPointerEnter(scene::PointerEvent& e) override;
  void onPointerExit(scene::PointerEvent& e) override;

 protected:
  void onStart() override;

 private:
  void tintChild(const render::Color& c);
  scene::Handle<scene::Button> button_;
  SubscriptionBag subs_;
};

// Press sounds: "Button Down" on press and when the finger slides back on while pressed, "Button
// Up" when it slides off while pressed; releasing plays nothing.
class OnButtonClickPlaySound : public scene::Component,
                               public scene::PointerDownHandler,
                               public scene::PointerUpHandler,
                               public scene::PointerEnterHandler,
                               public scene::PointerExitHandler {
 public:
  bool inArea = false;
  bool pressed = false;

  void onPointerDown(scene::PointerEvent& e) override;
  void onPointerUp(scene::PointerEvent& e) override;
  void onPointerEnter(scene::PointerEvent& e) override;
  void onPointerExit(scene::PointerEvent& e) override;
};

}  // namespace tess::shell
