#pragma once
// One adapter per rewarded-video network: each offers the ads manager the same small interface (is
// a video of a kind ready, show it, load one) and turns its SDK's callbacks into three reports:
// reward earned (of the kind shown), video closed, show failed. Every show ends in exactly one of
// them, or, when the network never says how it ended, in none (the manager's time limit covers that).
//
//   AdMob       three holders (red, fast, gold) over one unit id, each loading at once; a closed ad
//               reloads its holder; asked to show an ad it can no longer show, it reports a failure.
//   Unity Ads   one placement for all kinds: a load makes all three kinds ready, a completed show
//               clears them; the reward goes to the kind of the current show.
//   Chartboost  one cache at start at the default location (the same answer for every kind).
//   Yandex      three holders (red, gold, fast) over one block id; a dismissal reports a close, a
//               show failure a failure.
//
// Main thread. The SDKs' callbacks may come on another thread: the Unity Ads, Chartboost and Yandex
// adapters hand each one to the main-thread dispatcher before they read or change their state, so
// every report reaches the manager on the main thread; the AdMob adapter asks its SDK for its events
// on the main thread.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/dispatcher.h"
#include "platform/core/event.h"
#include "platform/core/lifetime.h"
#include "platform/sdk/ad_network_sdks.h"
#include "platform/sdk/rewarded_video.h"

namespace tess::economy {

using sdk::RewardedAdType;

// The manager's five callbacks, handed to every adapter at start.
struct AdCallbacks {
  std::function<void()> onFreeRedChipsReward, onFreeGoldChipsReward, onFastGameReward, onFailedToShow, onClose;
};

// What the manager holds of a network: the shared interface, its start, and its loads (a network
// without a load operation keeps the empty ones).
class AdNetworkAdapter : public sdk::IAdAdapter {
 public:
  virtual void Initialize(AdCallbacks callbacks) = 0;
  virtual void LoadRedChips() {}
  virtual void LoadGoldChips() {}
  virtual void LoadFastGame() {}
  bool available(RewardedAdType kind) const;
  void show(RewardedAdType kind);
};

// ---- AdMob ---------------------------------------------------------------------------------------------

class AdmobRewardedAd {
 public:
  AdmobRewardedAd(sdk::AdMobSdk& sdk, RewardedAdType type, std::string unitId);
  ~AdmobRewardedAd();
  AdmobRewardedAd(const AdmobRewardedAd&) = delete;
  AdmobRewardedAd& operator=(const AdmobRewardedAd&) = delete;

  void Load();
  void Show();
  bool IsAvailable = false;
  Event<> OnReward, OnLoadFailed, OnShowFailed, OnClose;

 private:
  void loaded(std::shared_ptr<sdk::AdMobRewardedAd> ad, const std::optional<std::string>& error);
  void registerHandlers(sdk::AdMobRewardedAd& ad);
  sdk::AdMobSdk& sdk_;
  RewardedAdType _type;
  std::string _unitId;
  std::shared_ptr<sdk::AdMobRewardedAd> _ad;
  Lifetime lifetime_;
};

class AdmobAdsAdapter : public AdNetworkAdapter {
 public:
  AdmobAdsAdapter(sdk::AdMobSdk& sdk, std::string rewardedAdUnitId);
  // When its object starts: the SDK raises the ad events on the main thread.
  void Start();
  void Initialize(AdCallbacks callbacks) override;
  bool RedChipsAvailable() const override { return _redChips && _redChips->IsAvailable; }
  bool GoldChipsAvailable() const override { return _goldChips && _goldChips->IsAvailable; }
  bool FastGameAvailable() const override { return _fastGame && _fastGame->IsAvailable; }
  void ShowRedChips() override;
  void ShowGoldChips() override;
  void ShowFastGame() override;
  void LoadRedChips() override;
  void LoadGoldChips() override;
  void LoadFastGame() override;

 private:
  sdk::AdMobSdk& sdk_;
  std::string _rewardedAdUnitId;
  AdCallbacks callbacks_;
  std::unique_ptr<AdmobRewardedAd> _redChips, _goldChips, _fastGame;
  SubscriptionBag subs_;
};

// ---- Unity Ads -------------------------------------------------------------------------------------------

class UnityAdsAdapter : public AdNetworkAdapter,
                        public sdk::UnityAdsInitializationListener,
                        public sdk::UnityAdsLoadListener,
                        public sdk::UnityAdsShowListener {
 public:
  static constexpr const char* kPlacementId = "rewardedVideo";
  UnityAdsAdapter(sdk::UnityAdsSdk& sdk, std::string gameId, bool testMode, Dispatcher& mainThread);

  void Initialize(AdCallbacks callbacks) override;
  bool RedChipsAvailable() const override { return _redChipsAvailable; }
  bool GoldChipsAvailable() const override { return _goldChipsAvailable; }
  bool FastGameAvailable() const override { return _fastGameAvailable; }
  void ShowRedChips() override { showAs(RewardedAdType::RedChips); }
  void ShowGoldChips() override { showAs(RewardedAdType::GoldChips); }
  void ShowFastGame() override { showAs(RewardedAdType::FastGame); }
  void LoadRedChips() override { loadIf(_redChipsAvailable); }
  void LoadGoldChips() override { loadIf(_goldChipsAvailable); }
  void LoadFastGame() override { loadIf(_fastGameAvailable); }

  // The SDK's callbacks (any thread).
  void OnInitializationComplete() override {}
  void OnInitializationFailed(const std::string&) override {}
  void OnUnityAdsAdLoaded(const std::string& placementId) override;
  void OnUnityAdsFailedToLoad(const std::string& placementId, const std::string& message) override;
  void OnUnityAdsShowFailure(const std::string& placementId, const std::string& message) override;
  void OnUnityAdsShowStart(const std::string&) override {}
  void OnUnityAdsShowClick(const std::string&) override {}
  void OnUnityAdsShowComplete(const std::string& placementId, sdk::UnityAdsShowCompletionState state) override;

 private:
  void loadIf(bool ready);
  void showAs(RewardedAdType kind);
  void setAvailable(bool available);
  void onMain(std::function<void(UnityAdsAdapter&)> fn);

  sdk::UnityAdsSdk& sdk_;
  std::string _gameId;
  bool _testMode;
  Dispatcher& mainThread_;
  AdCallbacks callbacks_;
  bool _isFastGame = false, _isRedChips = false, _isGoldChips = false;
  bool _redChipsAvailable = false, _goldChipsAvailable = false, _fastGameAvailable = false;
  Lifetime lifetime_;
  const LifetimeToken token_ = lifetime_.token();  // read by the SDK's threads
};

// ---- Chartboost ------------------------------------------------------------------------------------------

class ChartboostAdapter : public AdNetworkAdapter {
 public:
  ChartboostAdapter(sdk::ChartboostSdk& sdk, Dispatcher& mainThread);

  void Initialize(AdCallbacks callbacks) override;
  bool RedChipsAvailable() const override { return ready(); }
  bool GoldChipsAvailable() const override { return ready(); }
  bool FastGameAvailable() const override { return ready(); }
  void ShowRedChips() override { showAs(RewardedAdType::RedChips); }
  void ShowGoldChips() override { showAs(RewardedAdType::GoldChips); }
  void ShowFastGame() override { showAs(RewardedAdType::FastGame); }

 private:
  bool ready() const { return sdk_.HasRewardedVideo(sdk::ChartboostSdk::kDefaultLocation); }
  void showAs(RewardedAdType kind);
  void onMain(std::function<void(ChartboostAdapter&)> fn);

  sdk::ChartboostSdk& sdk_;
  Dispatcher& mainThread_;
  AdCallbacks callbacks_;
  bool _isFastGame = false, _isRedChips = false, _isGoldChips = false;
  SubscriptionBag subs_;
  Lifetime lifetime_;
  const LifetimeToken token_ = lifetime_.token();  // read by the SDK's threads
};

// ---- Yandex --------------------------------------------------------------------------------------------

class YandexRewardedAd {
 public:
  YandexRewardedAd(sdk::YandexAdsSdk& sdk, RewardedAdType type, std::string unitId, Dispatcher& mainThread);
  ~YandexRewardedAd();
  YandexRewardedAd(const YandexRewardedAd&) = delete;
  YandexRewardedAd& operator=(const YandexRewardedAd&) = delete;

  void Load();
  void Show();
  bool IsLoaded() const { return _ad && _ad->IsLoaded(); }
  Event<> OnReward, OnLoadFailed, OnShowFailed, OnClose;

 private:
  void onMain(std::function<void(YandexRewardedAd&)> fn);
  sdk::YandexAdsSdk& sdk_;
  RewardedAdType _type;
  std::string _unitId;
  Dispatcher& mainThread_;
  std::shared_ptr<sdk::YandexRewardedAd> _ad;
  Lifetime lifetime_;
  const LifetimeToken token_ = lifetime_.token();  // read by the SDK's threads
};

class YandexAdsAdapter : public AdNetworkAdapter {
 public:
  YandexAdsAdapter(sdk::YandexAdsSdk& sdk, std::string rewardedAdUnitId, Dispatcher& mainThread);

  void Initialize(AdCallbacks callbacks) override;
  bool RedChipsAvailable() const override { return _redChips && _redChips->IsLoaded(); }
  bool GoldChipsAvailable() const override { return _goldChips && _goldChips->IsLoaded(); }
  bool FastGameAvailable() const override { return _fastGame && _fastGame->IsLoaded(); }
  void ShowRedChips() override;
  void ShowGoldChips() override;
  void ShowFastGame() override;
  void LoadRedChips() override;
  void LoadGoldChips() override;
  void LoadFastGame() override;

 private:
  sdk::YandexAdsSdk& sdk_;
  std::string _rewardedAdUnitId;
  Dispatcher& mainThread_;
  AdCallbacks callbacks_;
  std::unique_ptr<YandexRewardedAd> _redChips, _goldChips, _fastGame;
  SubscriptionBag subs_;
};

}  // namespace tess::economy
