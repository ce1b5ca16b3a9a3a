#pragma once
// Rewarded videos: the kinds of reward, the interface every network's adapter offers the ads manager
// (economy/ad_adapters.h), and the overlay on which the desktop's stand-in networks play their
// "video" (platform/sdk/standin_ad_networks.h): a dark screen with the network's name, a progress
// ring and the seconds left for kVideoSeconds; a close button shows once kClosableAfterSeconds have
// passed, and closing before the end forfeits the reward.
//
// Main thread; the overlay's wait runs on the engine's clock, so tests step it.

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

}  // namespace tess::sdk
