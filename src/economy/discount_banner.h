#pragma once
// The discount banner of the lobby's game pick: the discount's size and the time it has left; a tap
// opens the store. While it shows, the lobby's game entries and the tables' scroller are shrunk and
// moved down to make room; when the discount ends they grow back and the banner goes.
//
// One end instant (the device's UTC clock when the configuration came, plus the time the server
// sent) drives both the shown time and the end: the banner never outlives the discount.
//
// The layout's numbers are those of the lobby's design, applied to our layout as factors of the
// normal scale (0.85, and 2 of 2.4 for the scroller) and as shifts of the normal offsets.
//
// Main thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "economy/store_popup_item.h"
#include "platform/core/task.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "platform/scene/math.h"

namespace tess::scene {
class ComponentRegistry;
class CanvasGroup;
}  // namespace tess::scene

namespace tess::economy {

// "H:M:S" of a duration: whole total hours (more than 24 possible), minutes and seconds, without
// leading zeros; a negative duration reads 0:0:0.
std::string discountTimeText(std::chrono::milliseconds left);

struct DiscountLayout {
  scene::Vec3 scale;
  scene::Vec2 offsetMin, offsetMax;
};

class DiscountTimer : public scene::Component {
 public:
  struct Services {
    std::function<std::string()> currentElement;  // the lobby's current element
    std::function<void()> openStore;              // the lobby's discount-button handler
  };

  // The design's layout values.
  static constexpr scene::Vec3 kStartScaleMain{1, 1, 1}, kEndScaleMain{0.85f, 0.85f, 1};
  static constexpr scene::Vec2 kStartOffsetMain{0, 0}, kEndOffsetMain{0, -50};
  static constexpr scene::Vec3 kStartScaleScroller{2.4f, 2.4f, 1}, kEndScaleScroller{2, 2, 1};
  static constexpr scene::Vec2 kStartOffsetScrollerMin{560, 245}, kEndOffsetScrollerMin{560, 160};
  static constexpr scene::Vec2 kStartOffsetScrollerMax{-560, -245}, kEndOffsetScrollerMax{-560, -235};
  static constexpr float kFadeSeconds = 0.25f;
  static constexpr float _speed = 2.f;
  // The time left is written again this often.
  static constexpr float kTickSeconds = 1.f;

  scene::Handle<scene::Text> _timerText, _typeText;
  scene::Handle<scene::Button> _button;
  scene::NodeHandle _tournaments, _teamGame, _cashGames, _cashGamesScroller;
  Services services;
  WallClock clock;  // the device's UTC clock unless a test sets another

  void OnGameConfig(const nlohmann::json& config);
  void OnEnter(const std::string& currentScreen);
  void OnExit(const std::string& nextScreen);
  void OnButtonClick();
  void StartTimer();
  void StopTimer();
  void OnTimerTick();
  void ScalingMain();
  void ScaleDownMenuElements();
  void Show();
  void Hide();

  bool timerRunning() const { return _timer.running() && (shown_ || !ticking_); }
  bool shown() const { return shown_; }
  std::chrono::system_clock::time_point endDate() const { return _endDate; }
  int discountType() const { return type_; }

 protected:
  void onCreated() override;
  void onEnable() override;

 private:
  struct Normal {
    scene::NodeHandle node;
    scene::Vec3 scale{1, 1, 1};
    scene::Vec2 position{}, size{};
  };
  Task countDown();
  Task growBack();
  scene::CanvasGroup* group();
  void captureNormal();
  void applyLayout(float t);  // 0: the normal layout, 1: the discount layout

  TaskHandle _timer, growBack_;
  std::chrono::system_clock::time_point _endDate{};
  std::int64_t _endTimeInMilliseconds = 0;
  int type_ = 1;
  bool shown_ = false;
  bool captured_ = false;
  bool ticking_ = false;
  bool shrunk_ = false;
  Normal entries_[3], scroller_;
  SubscriptionBag clicks_;
};

void registerDiscountBannerComponents(scene::ComponentRegistry& registry);

}  // namespace tess::economy
