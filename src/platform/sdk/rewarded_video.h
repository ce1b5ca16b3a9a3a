#pragma once
// Rewarded videos on a desktop, where no ad network exists: a stand-in network of our own that the
// ads manager uses through the same small interface as the mobile networks' adapters. Its "video" is
// an overlay of its own: a dark screen, a progress ring and the seconds left for kVideoSeconds; a
// close button shows once kClosableAfterSeconds have passed, and closing before the end forfeits the
// reward (the video counts as skipped). It reports one of three outcomes through the callbacks the
// manager hands it: watched (the reward of the kind shown), skipped (closed), or failed (it could not
// be shown). A kind must be loaded before it is ready; showing it uses it up until the next load,
// as a network's placement does.
//
// Main thread; the overlay's wait runs on the engine's clock, so tests step it.

#include <array>
#include <functional>
#include <string>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::sdk {

// Makes the overlay nameable in UI templates ("RewardedVideoOverlay").
void registerRewardedVideoComponents(scene::ComponentRegistry& registry);

enum class RewardedAdType { RedChips = 0, GoldChips = 1, FastGame = 2 };

// What a network's adapter offers the ads manager.
class IAdAdapter {
 public:
  virtual ~IAdAdapter() = default;
  virtual bool RedChipsAvailable() const = 0;
  virtual bool GoldChipsAvailable() const = 0;
  virtual bool FastGameAvailable() const = 0;
  virtual void ShowRedChips() = 0;
  virtual void ShowGoldChips() = 0;
  virtual void ShowFastGame() = 0;
};

// The overlay that plays the stand-in's video. `finished(true)` when it ran to its end, `(false)`
// when it was closed before.
class RewardedVideoOverlay : public scene::Component {
 public:
  static constexpr float kVideoSeconds = 5.f;
  static constexpr float kClosableAfterSeconds = 3.f;

  scene::Handle<scene::Image> progressImage;  // filled as the video plays
  scene::Handle<scene::Text> secondsText;     // the seconds left
  scene::Handle<scene::Text> titleText;       // what the video is for
  scene::Handle<scene::Button> closeButton;   // shown once the video may be closed

  std::function<void(bool watched)> finished;

  void Play(const std::string& title);
  // The close button: ends the video without its reward, once it may be closed.
  void Close();
  bool playing() const { return play_.running(); }

 protected:
  void onCreated() override;

 private:
  void end(bool watched);
  TaskHandle play_;
  float elapsed_ = 0.f;
  SubscriptionBag clicks_;
};

class RewardedVideoStandIn : public IAdAdapter {
 public:
  struct Callbacks {
    std::function<void()> onRedChipsReward, onGoldChipsReward, onFastGameReward, onFailedToShow, onClose;
  };
  // Makes the overlay of one video (from its UI template, over everything); null when it cannot.
  using OverlayFactory = std::function<RewardedVideoOverlay*()>;

  explicit RewardedVideoStandIn(OverlayFactory makeOverlay) : makeOverlay_(std::move(makeOverlay)) {}
  // A video still playing reports nothing to a stand-in that is gone.
  ~RewardedVideoStandIn() override;
  RewardedVideoStandIn(const RewardedVideoStandIn&) = delete;
  RewardedVideoStandIn& operator=(const RewardedVideoStandIn&) = delete;

  void Initialize(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
  void LoadRedChips() { load(RewardedAdType::RedChips); }
  void LoadGoldChips() { load(RewardedAdType::GoldChips); }
  void LoadFastGame() { load(RewardedAdType::FastGame); }

  bool RedChipsAvailable() const override { return ready(RewardedAdType::RedChips); }
  bool GoldChipsAvailable() const override { return ready(RewardedAdType::GoldChips); }
  bool FastGameAvailable() const override { return ready(RewardedAdType::FastGame); }
  void ShowRedChips() override { show(RewardedAdType::RedChips); }
  void ShowGoldChips() override { show(RewardedAdType::GoldChips); }
  void ShowFastGame() override { show(RewardedAdType::FastGame); }

  // Development and tests: the loads find no video, or the next show fails.
  bool loadsFail = false;
  bool nextShowFails = false;

  bool showing() const { return showing_; }

 private:
  bool ready(RewardedAdType kind) const { return ready_[static_cast<std::size_t>(kind)]; }
  void load(RewardedAdType kind);
  void show(RewardedAdType kind);
  void report(const std::function<void()>& callback) const;

  OverlayFactory makeOverlay_;
  Callbacks callbacks_;
  std::array<bool, 3> ready_{};
  bool showing_ = false;
  scene::Handle<RewardedVideoOverlay> playing_;
};

}  // namespace tess::sdk
