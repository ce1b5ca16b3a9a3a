#pragma once
// The ads manager (`AdsManager`): the one way the client shows a rewarded video. It asks the ad
// network for a video of the kind wanted (red chips, gold chips, a fast game), shows the waiting
// screen while it plays, and turns the network's report into what follows: a watched video lowers
// the waiting screen and reports the view to the server (which credits the chips or the fast game);
// a video closed before its end lowers the waiting screen and nothing more; one that cannot be shown
// (none ready, or the show failed) lowers it, hides the fast-game popup and shows the no-ads popup.
// On the desktop the one network is our own stand-in (platform/sdk/rewarded_video.h): it serves
// whatever order of networks the game configuration names.
//
// Main thread.

#include <functional>

#include "platform/sdk/rewarded_video.h"

namespace tess::economy {

// What the manager asks of the rest of the client; an unset one does nothing.
struct AdsServices {
  std::function<void(bool shown)> setWaitingScreen;  // no time-out, not a search for a table
  std::function<void()> hideFastGamePopup;
  std::function<void()> showNoAds;
  // The server's reports of a watched video, by kind.
  std::function<void()> redChipsViewed, goldChipsViewed, fastGameViewed;
};

class AdsManager {
 public:
  // `network` must outlive the manager; the manager hands it its callbacks.
  AdsManager(sdk::RewardedVideoStandIn& network, AdsServices services);
  AdsManager(const AdsManager&) = delete;
  AdsManager& operator=(const AdsManager&) = delete;

  void ShowRedChips() { show(sdk::RewardedAdType::RedChips); }
  void ShowGoldChips() { show(sdk::RewardedAdType::GoldChips); }
  void ShowFastGame() { show(sdk::RewardedAdType::FastGame); }
  void LoadRedChips() { network_.LoadRedChips(); }
  void LoadGoldChips() { network_.LoadGoldChips(); }
  void LoadFastGame() { network_.LoadFastGame(); }
  bool IsRedChipsAvailable() const { return network_.RedChipsAvailable(); }

 private:
  void show(sdk::RewardedAdType kind);
  void rewarded(const std::function<void()>& report);
  void failed();
  void closed();

  sdk::RewardedVideoStandIn& network_;
  AdsServices services_;
};

}  // namespace tess::economy
