#pragma once
// The four rewarded-video networks as the client sees them: for each, the operations and callbacks
// of its SDK that the client uses (initialise, load a rewarded ad, ask whether one is ready, show it,
// and how a show ends). The ads' adapters (economy/ad_adapters.h) are written against these; the
// desktop's stand-ins (platform/sdk/standin_ad_networks.h) implement them.
//
// Threads: every operation is called on the main thread. Callbacks come on a thread of the SDK's
// choosing (the Unity Ads, Chartboost and Yandex SDKs may use a thread of their own; the AdMob SDK
// raises its ad events on the main thread once SetRaiseAdEventsOnMainThread(true) was called).
// Event fields of an ad object are set before its first load and not changed afterwards.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/event.h"

namespace tess::sdk {

// ---- AdMob ---------------------------------------------------------------------------------------------

struct AdMobReward {
  double amount = 0;
  std::string type;
};
struct AdMobAdValue {
  long long valueMicros = 0;
  std::string currencyCode;
};

class AdMobRewardedAd {
 public:
  virtual ~AdMobRewardedAd() = default;
  virtual bool CanShowAd() const = 0;
  // Shows the ad; `onReward` when the player earned the reward.
  virtual void Show(std::function<void(AdMobReward)> onReward) = 0;
  virtual void Destroy() = 0;
  virtual std::string GetResponseInfo() const = 0;

  std::function<void(AdMobAdValue)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded, OnAdClicked, OnAdFullScreenContentOpened,
      OnAdFullScreenContentClosed;
  std::function<void(std::string error)> OnAdFullScreenContentFailed;
};

class AdMobSdk {
 public:
  virtual ~AdMobSdk() = default;
  virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;
  virtual void Initialize(std::function<void(std::string status)> done) = 0;
  // `done(ad, error)`: the loaded ad, or none and the error (or, against the rules, neither).
  virtual void LoadRewardedAd(const std::string& unitId,
                              std::function<void(std::shared_ptr<AdMobRewardedAd>, std::optional<std::string>)> done) = 0;
};

// ---- Unity Ads -------------------------------------------------------------------------------------------

enum class UnityAdsShowCompletionState { Completed, Skipped, Unknown };

class UnityAdsInitializationListener {
 public:
  virtual ~UnityAdsInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(const std::string& message) = 0;
};
class UnityAdsLoadListener {
 public:
  virtual ~UnityAdsLoadListener() = default;
  virtual void OnUnityAdsAdLoaded(const std::string& placementId) = 0;
  virtual void OnUnityAdsFailedToLoad(const std::string& placementId, const std::string& message) = 0;
};
class UnityAdsShowListener {
 public:
  virtual ~UnityAdsShowListener() = default;
  virtual void OnUnityAdsShowFailure(const std::string& placementId, const std::string& message) = 0;
  virtual void OnUnityAdsShowStart(const std::string& placementId) = 0;
  virtual void OnUnityAdsShowClick(const std::string& placementId) = 0;
  virtual void OnUnityAdsShowComplete(const std::string& placementId, UnityAdsShowCompletionState state) = 0;
};

// A listener must outlive every call it was handed to (the owner stops the SDK first).
class UnityAdsSdk {
 public:
  virtual ~UnityAdsSdk() = default;
  virtual void Initialize(const std::string& gameId, bool testMode, UnityAdsInitializationListener* listener) = 0;
  virtual void Load(const std::string& placementId, UnityAdsLoadListener* listener) = 0;
  virtual void Show(const std::string& placementId, UnityAdsShowListener* listener) = 0;
};

// ---- Chartboost ------------------------------------------------------------------------------------------

class ChartboostSdk {
 public:
  static constexpr const char* kDefaultLocation = "Default";
  virtual ~ChartboostSdk() = default;
  virtual void CacheRewardedVideo(const std::string& location) = 0;
  virtual bool HasRewardedVideo(const std::string& location) const = 0;
  virtual void ShowRewardedVideo(const std::string& location) = 0;

  // The rewarded-video events (location, and the reward or the error where there is one).
  Event<std::string, int> didCompleteRewardedVideo;
  Event<std::string> didCloseRewardedVideo, didDismissRewardedVideo, didClickRewardedVideo,
      didCacheRewardedVideo, didDisplayRewardedVideo;
  Event<std::string, std::string> didFailToLoadRewardedVideo, didFailToShowRewardedVideo;
};

// ---- Yandex Mobile Ads -----------------------------------------------------------------------------------

class YandexRewardedAd {
 public:
  virtual ~YandexRewardedAd() = default;
  virtual void LoadAd() = 0;  // a default request
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;

  std::function<void()> OnRewardedAdLoaded, OnReturnedToApplication, OnLeftApplication, OnAdClicked,
      OnRewardedAdShown, OnRewardedAdDismissed, OnImpression;
  std::function<void(std::string error)> OnRewardedAdFailedToLoad, OnRewardedAdFailedToShow;
  std::function<void(int amount, std::string type)> OnRewarded;
};

class YandexAdsSdk {
 public:
  virtual ~YandexAdsSdk() = default;
  virtual std::shared_ptr<YandexRewardedAd> CreateRewardedAd(const std::string& blockId) = 0;
};

}  // namespace tess::sdk
