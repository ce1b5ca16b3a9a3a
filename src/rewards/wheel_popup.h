#pragma once
// The wheel's prize popup (Wheel_PopUP): when the wheel rests it opens over it (a dimmed screen, a
// window that spins in, a ribbon, a chest that shakes). Collect waits for the roll report's answer
// (its loader fills meanwhile): the server has credited the prize only when the report was
// delivered. Then chips (red, green or gold) burst from the chest and fly to their counter, which
// counts to the server's refreshed balance as they land (the amount is held until then), or the
// discount label flies to the store, which opens the discount at ×N with its countdown. A report
// that failed or timed out shows nothing of the prize: the balances are refreshed all the same and
// the popup closes.
//
// Main thread; its sequences are tasks of the popup, all stopped by the collect press.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <random>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/render/sprites.h"
#include "platform/scene/animation_player.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "rewards/wheel_data.h"

namespace tess::scene {
class ComponentRegistry;
class ParticleEmitter;
}  // namespace tess::scene

namespace tess::shell {
class Ribbon_Controller;
}

namespace tess::rewards {

class Wheel_Controller;

struct WheelPopupServices {
  // The balances again without the level-up chain; done(refreshed).
  std::function<void(std::function<void(bool)>)> refreshBalances;
  // A won discount: the store's packs at ×multiplier for `milliseconds` from now.
  std::function<void(int multiplier, std::int64_t milliseconds)> applyDiscount;
  // Brings the counters (the top bar) into view for the prize's flight.
  std::function<void()> showCounters;
  // Where a colour's chips, or the discount, fly to (world position); the popup's own points when unset.
  std::function<std::optional<scene::Vec3>(RewardType)> collectPoint;
};

class Wheel_PopUP : public scene::Component {
 public:
  // The opening: the ribbon follows the window this long after it starts, the chest after the
  // ribbon, and the chest starts to shake after this; then the popup is whole.
  static constexpr float kRibbonDelay = 0.3f;
  static constexpr float kChestDelay = 0.1f;
  static constexpr float kShakeDelay = 0.8f;
  static constexpr float kOpeningSeconds = kRibbonDelay + kChestDelay + kShakeDelay;

  static Wheel_PopUP* Instance();

  WheelPopupServices services;
  std::mt19937* random = nullptr;  // the chips' draws (a random device when null)

  void StartReward();
  void Init();
  void Clicked();
  void CloseReward();

  bool open() const;
  bool collecting() const { return collecting_; }
  // What the score label says.
  std::string scoreText() const;

 protected:
  void onCreated() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  // Lets go of what this popup holds on the counters (the chips landed, or will not any more).
  void releaseHeld();
  void chipReward(RewardType kind, int amount);
  void discountReward();
  void finishFailed();
  scene::Vec3 collectPointFor(RewardType kind) const;

  scene::Handle<Wheel_Controller> wheel_;
  scene::NodeHandle window_rect, lenta, chest_picture, discount_rect, chip_collect_point, discount_collect_point;
  scene::Handle<scene::Image> fade;
  scene::Handle<scene::Text> score_text, discount_text, discount_shadow;
  scene::Handle<scene::Button> getReward;
  scene::Handle<scene::Image> loader;
  scene::Handle<scene::AnimationPlayer> chest_anim;
  scene::Handle<scene::ParticleEmitter> psys_star, psys_chest;
  scene::Handle<shell::Ribbon_Controller> banner;
  std::vector<scene::NodeHandle> chips, destinations;
  std::vector<scene::Vec3> chips_init_pos;
  render::SpriteHandle red_sprite, green_sprite, gold_sprite;
  bool collecting_ = false;
  int heldRed_ = 0, heldGreen_ = 0, heldGold_ = 0;
  TaskHandle opening_, sequence_;
  SubscriptionBag subs_;
};

void registerWheelPopup(scene::ComponentRegistry& registry);

}  // namespace tess::rewards
