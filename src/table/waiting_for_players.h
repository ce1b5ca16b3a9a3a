#pragma once
// The waiting panel over the empty seats while the server gathers the players of a table: a spinning
// circle, a count of seconds, a hint for the room type being joined (the table session's), and the cancel button, which shows only once
// the count has run out (it is the table menu's stop-waiting button: pressing it sends the
// stop-waiting message). Showing the panel (activating its node) starts a fresh count; Disable()
// closes the loading circle over 1.25 s and then hides the panel. `WaitingUI` is a generic pulsing
// wait indicator that animates while it is shown. Neither sends anything itself.
//
// Main thread.

#include <functional>
#include <optional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "table/durations.h"
#include "table/table_session.h"

namespace tess::scene {
class CanvasGroup;
}

namespace tess::table {

class WaitingForPlayers : public scene::Component {
 public:
  static constexpr const char* kCountTweenId = "waitingCount";
  static constexpr float kSpinSeconds = durations::kWaitingSpin;
  static constexpr float kCloseSeconds = durations::kWaitingClose;

  // ---- from the template ----
  scene::NodeHandle rollingCircleRect;
  scene::Handle<scene::Text> countText;
  scene::Handle<scene::Text> hintText;
  scene::Handle<scene::Image> loadingCircleImage;
  scene::Handle<scene::Button> cancelButton;
  int waitTime = 30;  // seconds of the count
  // The session whose room type the hint is for, handed over by the table's controller (none: no
  // hint).
  const TableSession* session = nullptr;

  // The count now (waitTime down to 0).
  int timer = 0;

  // Closes the panel: the loading circle fills over 1.25 s, then the panel hides; the count stops
  // and the cancel button can no longer be pressed (shown or not).
  void Disable();
  // Restarts the spinning circle and the count (part of showing the panel).
  void StartRolling();
  // Stops the spinning circle only.
  void StopRolling();

  // The hint of a room type, or nothing for a type without one.
  static std::optional<std::string> hintFor(const std::string& roomType);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  scene::Node* circle() const { return rollingCircleRect.get(); }
  tween::Tween spin_;
};

class WaitingUI : public scene::Component {
 public:
  static constexpr const char* kTweenId = "waitingUI";

  scene::Handle<scene::Image> circleImage;  // radial fill
  scene::NodeHandle circleTransform;        // the rotating part
  tween::Curve circleAnimationCurve = tween::Curve::linear();

 protected:
  void onCreated() override;
  void onEnable() override;
  void onDisable() override;

 private:
  scene::Handle<scene::CanvasGroup> canvasGroup_;
};

}  // namespace tess::table
