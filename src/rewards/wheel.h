#pragma once
// The fortune wheel of the lobby: twelve sectors and the server's winning one (Wheel_Controller,
// Wheel_Sector), the pointer that ticks at each peg (Arrow) and the lobby's turning wheel button
// (WheelButton).
//
// A roll runs Loaded → growing → idle → spinning → stopping → highlighted → finished (the popup
// opens) → collected → closed. Spin acts only when idle; Stop acts once, while spinning: it sends
// the roll report (once, never again) and the wheel slows onto the resting angle. A wheel data
// reply that arrives during a roll waits for the popup to close; Init brings the wheel back to
// idle. The reward is counted to the server's balance by the popup (Wheel_PopUP), which waits for
// the report's answer through WhenReported.
//
// Main thread. One per lobby; Instance() is the live one.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/render/types.h"
#include "platform/scene/animation_player.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "platform/tween/tween.h"
#include "rewards/wheel_data.h"
#include "rewards/wheel_motion.h"

namespace tess::scene {
class ComponentRegistry;
class ParticleEmitter;
}  // namespace tess::scene

namespace tess::shell {
class Ribbon_Controller;
}

namespace tess::rewards {

class Wheel_Sector : public scene::Component {
 public:
  // Its face, text styles and rotation (a text starting with "x" in the large style).
  void Init(int index, const std::string& text, render::Color color, render::Color textColor, float angle);
  scene::Image* getImage() const { return _image.get(); }
  scene::Node* getTextTrans() const { return texts_parent.get(); }
  int index() const { return _index; }
  // The style that shows the text ("small" or "big").
  const scene::Text* shownText() const;

 protected:
  void onCreated() override;

 private:
  int _index = 0;
  scene::Handle<scene::Text> _text_small, _text_big;
  scene::Handle<scene::Image> _image;
  scene::NodeHandle texts_parent;
};

class Arrow : public scene::Component {
 public:
  float anim_speed = 1.f;
  // One tick: the pointer's clip "tick" at anim_speed.
  void Tick();
  int ticks() const { return ticks_; }

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::AnimationPlayer> anim;
  int ticks_ = 0;
};

class WheelButton : public scene::Component {
 public:
  static constexpr float kTurnSeconds = 5.f;

 protected:
  void onCreated() override;
  void onEnable() override;

 private:
  void turnForever();
  scene::NodeHandle wheelRect;
  tween::Tween turn_;
  SubscriptionBag clicks_;
};

class Wheel_Controller : public scene::Component {
 public:
  enum class State { Empty, Loaded, Idle, Spinning, Stopping, Highlighted, Finished, Collected, Closed };
  enum class Report { None, Sent, Delivered, Failed };

  static constexpr int sector_count = WheelData::kSectorCount;
  static constexpr std::array<float, 8> angle_errors{-10.f, -7.f, -5.f, -3.f, 3.f, 5.f, 7.f, 10.f};
  static constexpr const char* kStopGlowKey = "wheel_stop_glow";
  // The opening: the shine behind the wheel grows in last, this long after the start; the wheel is
  // whole once it has.
  static constexpr float kShineDelay = 1.1f;
  static constexpr float kShineSeconds = 0.3f;
  static constexpr float kGrowSeconds = kShineDelay + kShineSeconds;

  static Wheel_Controller* Instance();

  // Raised when the wheel rests and the prize may be shown, when it is collected (chips won, 0 for
  // a discount), when the popup closes.
  static Event<> OnWheelFinish;
  static Event<int> OnGetReward;
  static Event<> OnEndReward;

  // ---- set by the wiring ----
  // Sends the roll report; the callback gets whether it was delivered.
  std::function<void(std::function<void(bool delivered)>)> sendRolled;
  // A uniform index 0..n-1 (the resting offset); a random device when unset.
  std::function<int(int n)> pickIndex;

  int spin_direction = 1;
  std::array<render::Color, 3> sector_colors{render::Color::rgb(0xB8322A), render::Color::rgb(0x1F6B45),
                                             render::Color::rgb(0xE3B341)};
  std::array<render::Color, 3> text_colors{render::Color::white(), render::Color::white(),
                                           render::Color::rgb(0x3B2A05)};

  // A new roll's data. During a roll it waits for the popup's close (false); otherwise it is drawn
  // now and the wheel is idle (true).
  bool Init(const WheelData& data, float timer);
  void StartGrow();
  void Spin();
  void Stop();
  void FadeShine(float delay);
  void DisableAfterDelay(float delay);
  void OnGetRewardEvent(int count);
  void OnRewardEndEvent();

  // Runs `done(delivered)` once the roll report has its answer (at once if it has).
  void WhenReported(std::function<void(bool delivered)> done);

  RewardType Get_Target_Type() const { return data_.winner().kind; }
  const std::string& Get_Target_Value_String() const { return data_.winner().text; }
  int Get_Target_Value_Int() const { return data_.winnerChips().value_or(0); }
  int DiscountMultiplier() const { return data_.discountMultiplier; }
  std::int64_t DiscountTimeOut() const { return data_.discountMilliseconds; }
  const WheelData& data() const { return data_; }

  State state() const { return state_; }
  Report report() const { return report_; }
  const WheelMotion& motion() const { return motion_; }
  bool hasPendingData() const { return pending_.has_value(); }
  // The sector view of index i (its face, texts, rotation).
  Wheel_Sector* sector(int i) const;

  void onUpdate(float dt) override;
  bool needsUpdate() const override { return motion_.turning(); }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void apply(const WheelData& data, float timer);
  void startHighlight();
  void playPressed(const char* button, const char* clip);
  void writeRotation();

  WheelData data_;
  std::optional<std::pair<WheelData, float>> pending_;
  WheelMotion motion_;
  State state_ = State::Empty;
  Report report_ = Report::None;
  std::vector<std::function<void(bool)>> reportWaiters_;
  float callback_timer = 2.f;

  scene::NodeHandle wheel, parent, yellow_back, icon, btn_glow, arrow, arrow_back, lights;
  scene::Handle<scene::Button> spinButton, stopButton;
  scene::Handle<scene::AnimationPlayer> SpinBtnAnim, StopBtnAnim;
  scene::Handle<Arrow> arrow_comp;
  scene::Handle<scene::ParticleEmitter> p_sys_star_1, p_sys_star_2;
  scene::Handle<shell::Ribbon_Controller> class_ribbon;
  std::array<scene::Handle<Wheel_Sector>, sector_count> sectors;
  scene::Handle<scene::Image> light_a, light_b;
  TaskHandle grow_, highlight_, buttons_;
  SubscriptionBag clicks_;
};

void registerWheelComponents(scene::ComponentRegistry& registry);

}  // namespace tess::rewards
