#pragma once
// The ads manager (`AdsManager`): the one way the client shows a rewarded video. It holds the four
// networks' adapters (economy/ad_adapters.h) under the server's names ("admob", "unityAdds",
// "chartboost", "yandex") and tries them in the order the game configuration names
// ("videoAddsData"): the first that has a video of the kind wanted (red chips, gold chips, a fast
// game) plays it, under the waiting screen. Its report decides what follows: a watched video
// lowers the waiting screen and reports the view to the server (which credits the chips or the fast
// game); a video closed before its end lowers it and nothing more; a failed show, or no network
// with a video, hides the fast-game popup and shows the no-ads popup.
//
// The order: until a configuration arrives, the four names in the order above; a configuration
// without "videoAddsData" empties it (the server may switch videos off so); one whose
// "videoAddsData" is not a list keeps the order in force (logged); names are kept as they come
// (unknown ones are skipped when showing, repeated ones tried again).
//
// One show at a time. A show that no report ends within the time limit ends as a failed one. A
// reward that comes after its show ended (after a close, or the limit) is still reported to the
// server, which alone decides whether it pays.
//
// Main thread: the adapters hand every report over to it.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "economy/ad_adapters.h"
#include "platform/core/dispatcher.h"
#include "platform/core/task.h"

namespace tess::economy {

// What the manager asks of the rest of the client; an unset one does nothing.
struct AdsServices {
  std::function<void(bool shown)> setWaitingScreen;  // no time-out of its own, not a search for a table
  std::function<void()> hideFastGamePopup;
  std::function<void()> showNoAds;
  // The server's reports of a watched video, by kind.
  std::function<void()> redChipsViewed, goldChipsViewed, fastGameViewed;
};

class AdsManager : public TaskHost {
 public:
  enum class AdapterType { Admob = 0, Unity = 1, Chartboost = 2, Yandex = 3 };
  static constexpr float kDefaultShowTimeLimitSeconds = 120.f;

  // The adapters, by AdapterType; each must outlive the manager.
  struct Adapters {
    AdNetworkAdapter& admob;
    AdNetworkAdapter& unity;
    AdNetworkAdapter& chartboost;
    AdNetworkAdapter& yandex;
  };

  // Initialises the adapters in the order AdMob, Unity Ads, Chartboost, Yandex with the manager's
  // callbacks. `showTimeLimitSeconds` of 0 or less takes the default.
  AdsManager(Adapters adapters, AdsServices services, Dispatcher& mainThread,
             float showTimeLimitSeconds = kDefaultShowTimeLimitSeconds);
  ~AdsManager() override;

  // The network's name as the server writes it.
  static const char* nameOf(AdapterType type);

  void ShowRedChips() { show(RewardedAdType::RedChips); }
  void ShowGoldChips() { show(RewardedAdType::GoldChips); }
  void ShowFastGame() { show(RewardedAdType::FastGame); }
  // Unity Ads, AdMob and Yandex, in this order, load a video of the kind if they have none ready.
  void LoadRedChips();
  void LoadGoldChips();
  // Unity Ads and AdMob, in this order.
  void LoadFastGame();
  // Any network has a red-chips video ready, whatever the order.
  bool IsRedChipsAvailable() const;

  // The game configuration, each time it arrives.
  void OnGameConfig(const nlohmann::json& config);

  const std::vector<std::string>& order() const { return _order; }
  bool showing() const { return showing_; }
  float showTimeLimitSeconds() const { return limitSeconds_; }

 private:
  void show(RewardedAdType kind);
  void OnRedChipsReward() { rewarded(RewardedAdType::RedChips); }
  void OnGoldChipsReward() { rewarded(RewardedAdType::GoldChips); }
  void OnFastGamesReward() { rewarded(RewardedAdType::FastGame); }
  void rewarded(RewardedAdType kind);
  void OnFailedToShow();
  void OnClose();
  // Ends the show in progress: the waiting screen comes down. False when none was in progress.
  bool endShow();
  void noVideo();

  Adapters adapters_;
  AdsServices services_;
  Dispatcher& mainThread_;
  float limitSeconds_;
  std::map<std::string, AdNetworkAdapter*, std::less<>> _adapters;
  std::vector<std::string> _order;
  bool showing_ = false;
  TaskHandle limit_;
  Lifetime lifetime_;
};

}  // namespace tess::economy
