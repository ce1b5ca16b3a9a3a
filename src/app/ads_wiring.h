#pragma once
// The rewarded videos as the client runs them: the desktop's four stand-in networks (backed by the
// local test server only), the four adapters over them, the ads manager and its ties: the game
// configuration's order of networks, the waiting screen, the no-ads popup, the server's reports of a
// watched video, the free-chips buttons, the fast-game popup's video, the lobby's loads and the
// watch-ad popup's question whether a red video is ready. The overlay and the no-ads popup are made
// on the popup layer's canvas once it appears.
//
// Main thread.

#include <memory>

#include "economy/ad_adapters.h"
#include "economy/ads.h"
#include "economy/free_chips.h"
#include "link/hub_requests.h"
#include "link/settings.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/scene/object.h"
#include "platform/sdk/standin_ad_networks.h"

namespace tess::link {
class RequestPaths;
class FrontEndManager;
}  // namespace tess::link

namespace tess::shell {
class MenuManager;
}

namespace tess::app {

class AdsWiring {
 public:
  static constexpr const char* kVideo = "sdk/RewardedVideo";
  static constexpr const char* kNoAds = "Popups/NoAdsPopup";
  // The networks' identifiers, configuration values of the build (the stand-ins do not read them).
  static constexpr const char* kAdMobUnitId = "ca-app-pub-3940256099942544/5224354917";
  static constexpr const char* kUnityGameId = "5213940";
  static constexpr const char* kYandexBlockId = "R-M-2412094-1";

  AdsWiring(Engine& engine, const link::RequestPaths& paths, link::FrontEndManager& hub, link::HubRequests& requests,
            link::Settings& settings, float showTimeLimitSeconds);
  ~AdsWiring();
  AdsWiring(const AdsWiring&) = delete;
  AdsWiring& operator=(const AdsWiring&) = delete;

  // The manager, started (with its networks) by the first game configuration, or by this call.
  economy::AdsManager& ads();

 private:
  void bindNew();
  void attachFreeChips(shell::MenuManager& lobby);
  sdk::RewardedVideoOverlay* makeVideo();

  link::HubRequests& requests_;
  sdk::StandInAdMob admobSdk_;
  sdk::StandInUnityAds unitySdk_;
  sdk::StandInChartboost chartboostSdk_;
  sdk::StandInYandex yandexSdk_;
  economy::AdmobAdsAdapter admob_;
  economy::UnityAdsAdapter unity_;
  economy::ChartboostAdapter chartboost_;
  economy::YandexAdsAdapter yandex_;
  float showTimeLimitSeconds_;
  economy::AdsServices services_;
  std::unique_ptr<economy::AdsManager> manager_;
  scene::NodeHandle canvas_;
  scene::NodeHandle lobby_;
  scene::Handle<economy::NoAdsPopup> noAds_;
  SubscriptionBag subs_;
  Subscription hook_;
};

}  // namespace tess::app
