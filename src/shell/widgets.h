#pragma once
// The small pieces that screens all over the client reuse: the countdown timer, three input
// validators, press and toggle feedback, a spinning toggle, a glow and a radial loader for
// buttons, an animated banner button, and a snapshot of a widget's look that can be restored.
// None talks to the server. Except for CountDownTimer (a plain object) each is a component whose
// references and colours come with its template. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/render/sprites.h"
#include "platform/scene/component.h"
#include "platform/scene/dropdown.h"
#include "platform/scene/image.h"
#include "platform/scene/input_field.h"
#include "platform/scene/object.h"
#include "platform/scene/particle_emitter.h"
#include "platform/scene/pointer_events.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "platform/scene/text_filter.h"
#include "platform/tween/tween.h"

namespace tess::shell {

// Counts a duration down in steps of `interval` seconds as a task of `host`: the first tick comes at
// once with duration - interval, then one after every interval, the last with a value of 0 or less;
// a duration of 0 or less gives no tick. A paused timer stops counting (no ticks, nothing taken off)
// until it is resumed. Stop() ends it; so does the host's deactivation or destruction.
class CountDownTimer {
 public:
  CountDownTimer(float duration, float intervalInSeconds, TaskHost& host, std::function<void(float)> onTick);
  ~CountDownTimer();
  CountDownTimer(const CountDownTimer&) = delete;
  CountDownTimer& operator=(const CountDownTimer&) = delete;

  void Start();
  void Pause() { state_->paused = true; }
  void Resume() { state_->paused = false; }
  void Stop();
  bool running() const { return task_.running(); }

 private:
  struct State {
    float duration = 0;
    float interval = 1;
    bool paused = false;
    std::function<void(float)> onTick;
  };
  static Task run(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
  TaskHost& host_;
  TaskHandle task_;
};

// A text input that shows a validation message under it. The owning screen sets IsValid.
class ValidatableInputField : public scene::Component {
 public:
  scene::Handle<scene::InputField> _inputField;
  render::SpriteHandle _validBackground, _invalidBackground;
  scene::NodeHandle _errorMessageContainer;
  scene::Handle<scene::Text> _errorMessage;
  bool IsValid = false;

  std::string InputText() const;
  void ShowError(const std::string& message);
  void HideError();
  // Shakes the message sideways for 1 s (strength 20, vibrato 10).
  void HighlightError();
};

// An input that must not be empty. Text of nothing but white space counts as empty.
class ValidateInputEmptiness : public scene::Component {
 public:
  scene::ContentType validationType = scene::ContentType::None;
  scene::NodeHandle warningGameobject;
  scene::Handle<scene::Graphic> borderImage;
  render::Color warningColor{0.86f, 0.26f, 0.24f, 1.f};
  render::Color defaultColor = render::Color::white();

  bool IsValid() const { return isValid_; }
  bool Validate();
  void OnCharacterTyped(const std::string& text);
  scene::InputField* inputField() const { return inputField_.get(); }

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::InputField> inputField_;
  Subscription typed_;
  bool isValid_ = false;
};

// A text input that depends on a choice in a drop-down list whose entry 0 means "nothing chosen".
class EnableWhenValid : public scene::Component {
 public:
  scene::Handle<scene::Dropdown> countryDropdown;
  scene::Handle<scene::InputField> target;
  scene::NodeHandle warningGameobject;
  scene::Handle<scene::Text> label;
  render::Color placeholderColor{0.6f, 0.6f, 0.6f, 1.f};
  render::Color selectedColor = render::Color::black();
  scene::Handle<scene::Graphic> borderImage;
  render::Color defaultColor = render::Color::white();
  render::Color warningColor{0.86f, 0.26f, 0.24f, 1.f};

  void CheckTargetAvailability(int index);
  bool Validate();

 protected:
  void onStart() override;

 private:
  Subscription changed_;
};

// One validated input of a form.
struct InputItem {
  std::string Name;
  scene::Handle<ValidateInputEmptiness> Field;
};

// Validates every field (each empty one shows its warning), then the drop-down; valid when all are.
bool ValidateForm(const std::vector<InputItem>& items, EnableWhenValid* dropdown);

// The pressed size while the pointer is down, the remembered size when it is released.
class OnButtonClickScale : public scene::Component, public scene::PointerDownHandler, public scene::PointerUpHandler {
 public:
  scene::NodeHandle _object;
  scene::Vec3 pressedSize{0.92f, 0.92f, 1.f};

  void onPointerDown(scene::PointerEvent& e) override;
  void onPointerUp(scene::PointerEvent& e) override;

 protected:
  void onStart() override;

 private:
  scene::Node* target() const;
  scene::Vec3 startSize{1, 1, 1};
};

// The toggle's state as a colour of a graphic, applied at start and on every change.
class OnToggleDownSwitchColor : public scene::Component {
 public:
  render::Color toggledColor = render::Color::white();
  render::Color untoggledColor{0.6f, 0.6f, 0.6f, 1.f};
  scene::Handle<scene::Graphic> graphic;
  void Toggled(bool on);

 protected:
  void onStart() override;

 private:
  Subscription changed_;
};

// The toggle's state as the sprite of an image.
class OnToggleDownSwitchSprite : public scene::Component {
 public:
  render::SpriteHandle toggledSprite, untoggledSprite;
  scene::Handle<scene::Image> image;
  void Toggled(bool on);

 protected:
  void onStart() override;

 private:
  Subscription changed_;
};

// The bidding panel's number and suit toggles: symbol and circle colours, a pressed look, and a
// reset of every live one.
class OnToggleDownSwitchColor_TalkPanel : public scene::Component,
                                          public scene::PointerDownHandler,
                                          public scene::PointerUpHandler {
 public:
  render::Color symbolToggledColor = render::Color::white(), symbolDefaultColor = render::Color::black();
  render::Color circleToggledColor = render::Color::black(), circleDefaultColor = render::Color::white();
  render::Color pressedColor{0.5f, 0.5f, 0.5f, 1.f};
  scene::Handle<scene::Graphic> symbolImage, circleImage, circleImage2;

  void Toggled(bool on);
  void SetDefaultColors();
  // Every live component, in the order they started.
  static void ResetColors();

  void onPointerDown(scene::PointerEvent& e) override;
  void onPointerUp(scene::PointerEvent& e) override;

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  scene::Handle<scene::Toggle> toggle_;
  Subscription changed_;
};

// The press colour that follows the finger: down colour while pressed and inside, up colour when
// it slides out or is released.
class OnTriggerSwapColor : public scene::Component,
                           public scene::PointerDownHandler,
                           public scene::PointerUpHandler,
                           public scene::PointerEnterHandler,
                           public scene::PointerExitHandler {
 public:
  render::Color downColor{0.8f, 0.8f, 0.8f, 1.f};
  scene::Handle<scene::Graphic> graphic;

  void onPointerDown(scene::PointerEvent& e) override;
  void onPointerUp(scene::PointerEvent& e) override;
  void onPointerEnter(scene::PointerEvent& e) override;
  void onPointerExit(scene::PointerEvent& e) override;
  bool isDown() const { return isDown_; }
  bool inArea() const { return inArea_; }

 protected:
  void onStart() override;

 private:
  void paint(render::Color c);
  render::Color upColor = render::Color::white();
  bool isDown_ = false;
  bool inArea_ = false;
};

// A toggle that fades between a grey and a green picture and spins once on every change.
class RandomToggle : public scene::Component {
 public:
  static constexpr float kFadeDelay = 0.125f;   // the switch changes colour after this
  static constexpr float kFadeSeconds = 0.25f;  // taking this long
  static constexpr float kTurnSeconds = 1.f;    // while it turns once
  scene::Handle<scene::Graphic> _greenImage, _grayImage;
  scene::NodeHandle _rectTransform;
  tween::Ease _ease = tween::Ease::InOutElastic;
  int _angle = 360;
  Event<bool> ValueChange;

  void OnValueChange(bool isOn);
  void On();
  void Off();
  void Rotate();
};

// Two glows that breathe while the button is shown, and fade in or out on request.
class ButtonGlowAnimation : public scene::Component {
 public:
  static constexpr float kFadeSeconds = 0.2f;  // the glow shows or goes
  scene::Handle<scene::Graphic> _glow1, _glow2;
  void Show();
  void Hide();
  void StartAnimation();
  void StopAnimation();

 protected:
  void onEnable() override { StartAnimation(); }
  void onDisable() override { StopAnimation(); }

 private:
  tween::Tween pulse1_, pulse2_;
};

// A radial loader on a button: half while the request runs, full or empty when it ends, then it
// fades away; each step returns its tween so the next can follow its completion.
class ButtonLoader : public scene::Component {
 public:
  scene::Handle<scene::Image> _loader;
  tween::Tween StartLoading();
  tween::Tween CompleteLoading();
  tween::Tween CancelLoading();
  tween::Tween Hide();
  void ResetLoader();

 private:
  tween::Tween fill(float to);
  tween::Tween fill_;
};

// An animated banner button: particles, a breathing glow, a press scale and a shine on click.
class UI_Button_Effects : public scene::Component,
                          public scene::PointerDownHandler,
                          public scene::PointerUpHandler,
                          public scene::PointerExitHandler,
                          public scene::PointerClickHandler {
 public:
  scene::Handle<scene::ParticleEmitter> back_particle;
  float to_scale = 1.2f;
  float normal_scale = 1.f;
  scene::NodeHandle banner_rect;
  bool animate_glow = false;
  float maxAlpha = 0.7f;
  float minAlpha = 0.7f;
  scene::Handle<scene::Graphic> glow;
  scene::Handle<scene::Image> shine_effect;  // its vertical offset is the uv offset's y

  void onPointerDown(scene::PointerEvent& e) override;
  void onPointerUp(scene::PointerEvent& e) override;
  void onPointerExit(scene::PointerEvent& e) override;
  void onPointerClick(scene::PointerEvent& e) override;

 protected:
  void onEnable() override;

 private:
  void released();
  void breathe(float seconds);
  tween::Tween glow_;
};

// A saved look of the node's rectangle, raw image and image, restored on request.
class UI_Reset : public scene::Component {
 public:
  void Save();
  void Load();

 private:
  struct RectTransform_Copy {
    scene::Vec2 anchoredPosition, sizeDelta;
    scene::Vec3 localScale;
    float rotation = 0;
  };
  struct RawImage_Copy {
    bool enabled = true;
    render::Color color;
    render::BitmapPtr texture;
    bool raycastTarget = true;
  };
  struct Image_Copy {
    bool enabled = true;
    render::Color color;
    render::SpriteHandle sprite;
    bool raycastTarget = true;
  };
  std::optional<RectTransform_Copy> rect_;
  std::optional<RawImage_Copy> raw_;
  std::optional<Image_Copy> image_;
};

// A marker for a bar filled by other code.
class RectFillbar : public scene::Component {};

}  // namespace tess::shell
