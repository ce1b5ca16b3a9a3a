#pragma once
// The hub's overlays: the spinner of the waiting overlay, the lost-connection overlay with its
// pulsing notice, the maintenance overlay's way back to the menu, and the toast (a short message at
// the bottom of the screen).

#include <deque>
#include <string>

#include "platform/core/event.h"
#include "platform/render/types.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "platform/tween/ease.h"
#include "shell/durations.h"

namespace tess::shell {

// Turns its node about z at a steady speed.
class Spinner : public scene::Component {
 public:
  float degreesPerSecond = -270.f;
  void onUpdate(float dt) override;
  bool needsUpdate() const override { return degreesPerSecond != 0.f; }
};

// While active, the reconnecting notice pulses between startColor and endColor (1 s each way,
// tween id "lostconnection"); when it becomes inactive the pulse stops and the colour is reset.
class LostConnectionUI : public scene::Component {
 public:
  static constexpr const char* kTweenId = "lostconnection";

  scene::Handle<scene::Text> connectingText;
  render::Color startColor = render::Color::white();
  render::Color endColor{1.f, 1.f, 1.f, 0.35f};
  tween::Ease animationCurve = tween::Ease::InOutSine;

 protected:
  void onEnable() override;
  void onDisable() override;
};

// The maintenance overlay (the server refused a table for maintenance). Its close button, bound
// when the overlay starts, returns the lobby to its menu through the popup hub's services (from the
// table, or again from the lobby itself) and hides the overlay.
class MaintenanceUI : public scene::Component {
 public:
  scene::Handle<scene::Button> closeButton;

  void Close();

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  Subscription closeClick_;
};

// Shows toasts one after the other, each for kShowSeconds with short fades; every toast keeps the
// text it was asked with. Needs a canvas group on its node and a Label text below it.
class ToastView : public scene::Component {
 public:
  static constexpr float kShowSeconds = durations::kOverlayShown;
  static constexpr float kFadeSeconds = durations::kOverlayFade;

  void show(std::string text);
  std::size_t pending() const { return queue_.size(); }
  // The text on screen now (empty when none is shown).
  std::string current() const;

 protected:
  void onCreated() override;

 private:
  Task run();

  std::deque<std::string> queue_;
  TaskHandle task_;
  scene::Handle<scene::Text> label_;
  scene::Handle<scene::CanvasGroup> group_;
  bool showing_ = false;
};

}  // namespace tess::shell
