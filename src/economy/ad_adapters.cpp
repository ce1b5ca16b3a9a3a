/*
 * Puts four rewarded-video SDKs behind one set of callbacks: a show request for red chips, gold
 * chips or a fast game ends in a reward, close or failure callback from the AdCallbacks given to
 * Initialize. The AdMob and Yandex adapters keep a separate ad holder per reward kind and forward
 * the holder's events, so the holder itself identifies the reward. The Unity and Chartboost
 * adapters share one placement or location between the kinds, so they note the kind in three flags
 * at show time and read it back when the video completes. Initialize has to run before a show,
 * since it stores the callbacks and creates the holders or contacts the SDK. SDK callbacks can
 * arrive after their receiver is gone, so a lifetime token is tested before the object is used.
 */
#include "economy/ad_adapters.h"

#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/core/thread_check.h"

namespace tess::economy {
namespace {

// The reward of the current kind, looked up fast game first, then red, then gold.
const std::function<void()>* rewardOfCurrentKind(const AdCallbacks& c, bool fast, bool red, bool gold) {
  // The result points into `c`, so it is valid only while that AdCallbacks lives. Null means that
  // no kind was set, which differs from a pointer to a callback that is merely empty.
  if (fast) return &c.onFastGameReward;
  if (red) return &c.onFreeRedChipsReward;
  if (gold) return &c.onFreeGoldChipsReward;
  return nullptr;
}

}  // namespace

bool AdNetworkAdapter::available(RewardedAdType kind) const {
  switch (kind) {
    case RewardedAdType::RedChips: return RedChipsAvailable();
    case RewardedAdType::GoldChips: return GoldChipsAvailable();
    case RewardedAdType::FastGame: return FastGameAvailable();
  }
  // Reached only by a value outside the three enumerators; such a kind counts as unavailable.
  return false;
}

void AdNetworkAdapter::show(RewardedAdType kind) {
  switch (kind) {
    case RewardedAdType::RedChips: ShowRedChips(); break;
    case RewardedAdType::GoldChips: ShowGoldChips(); break;
    case RewardedAdType::FastGame: ShowFastGame(); break;
  }
}

// ---- AdMob ---------------------------------------------------------------------------------------------

AdmobRewardedAd::AdmobRewardedAd(sdk::AdMobSdk& sdk, RewardedAdType type, std::string unitId)
    : sdk_(sdk), _type(type), _unitId(std::move(unitId)) {}

// The lifetime ends before the ad is destroyed, so a callback raised during or after Destroy()
// finds its token expired and leaves this half-destroyed holder alone.
AdmobRewardedAd::~AdmobRewardedAd() {
  lifetime_.end();
  if (_ad) _ad->Destroy();
}

// Drops the held ad before requesting another, even one that could still be shown; callers that
// want to keep a ready ad test IsAvailable first. Until loaded() accepts the new ad, the holder is
// empty and Show() reports a failure.
void AdmobRewardedAd::Load() {
  if (_ad) {
    Log::info("Destroying rewarded ad.");
    _ad->Destroy();
    _ad.reset();
    IsAvailable = false;
  }
  Log::info("Loading rewarded ad.");
  // The answer may come after the holder has been destroyed, so `this` is touched only once the
  // token has been checked.
  sdk_.LoadRewardedAd(_unitId, [this, alive = lifetime_.token()](std::shared_ptr<sdk::AdMobRewardedAd> ad,
                                                                  std::optional<std::string> error) {
    if (!alive.expired()) loaded(std::move(ad), error);
  });
}

// Takes over the ad the SDK delivered. On an error or a null ad the holder stays empty and no
// event is raised, so a later Load() is needed to try again.
void AdmobRewardedAd::loaded(std::shared_ptr<sdk::AdMobRewardedAd> ad, const std::optional<std::string>& error) {
  TESS_ASSERT_MAIN_THREAD("an AdMob ad holder");
  if (error) {
    Log::error("Rewarded ad failed to load an ad with error : {}", *error);
    return;
  }
  if (!ad) {
    Log::error("Unexpected error: Rewarded load event fired with null ad and null error.");
    return;
  }
  Log::info("Rewarded ad loaded with response : {}", ad->GetResponseInfo());
  _ad = std::move(ad);
  registerHandlers(*_ad);
  // This is a snapshot taken at load time. Show() asks CanShowAd() again, because the answer can
  // change while the ad waits.
  IsAvailable = _ad->CanShowAd();
}

void AdmobRewardedAd::registerHandlers(sdk::AdMobRewardedAd& ad) {
  const LifetimeToken alive = lifetime_.token();
  ad.OnAdPaid = [](sdk::AdMobAdValue v) { Log::info("Rewarded ad paid {} {}.", v.valueMicros, v.currencyCode); };
  ad.OnAdImpressionRecorded = [] { Log::info("Rewarded ad recorded an impression."); };
  ad.OnAdClicked = [] { Log::info("Rewarded ad was clicked."); };
  ad.OnAdFullScreenContentOpened = [] { Log::info("Rewarded ad full screen content opened."); };
  // Listeners hear of the close before Load() destroys this ad and requests its successor. Load()
  // stays last because it releases the ad whose handler is running.
  ad.OnAdFullScreenContentClosed = [this, alive] {
    if (alive.expired()) return;
    TESS_ASSERT_MAIN_THREAD("an AdMob ad holder");
    Log::info("Rewarded ad full screen content closed.");
    OnClose.raise();
    Load();
  };
  ad.OnAdFullScreenContentFailed = [this, alive](std::string error) {
    if (alive.expired()) return;
    TESS_ASSERT_MAIN_THREAD("an AdMob ad holder");
    Log::error("Rewarded ad failed to open full screen content with error : {}", error);
    OnShowFailed.raise();
  };
}

// Success here only starts the video. The reward arrives through the callback below and the close
// through the handler set in registerHandlers(), as two separate events.
void AdmobRewardedAd::Show() {
  if (!_ad || !_ad->CanShowAd()) {
    Log::error("Rewarded ad is not ready yet.");
    // The show ends here: said so, so that nobody waits for a video that never comes.
    OnShowFailed.raise();
    return;
  }
  Log::info("Showing rewarded ad.");
  _ad->Show([this, alive = lifetime_.token()](sdk::AdMobReward reward) {
    if (alive.expired()) return;
    TESS_ASSERT_MAIN_THREAD("an AdMob ad holder");
    Log::info("Rewarded ad granted a reward: {} {}", reward.amount, reward.type);
    OnReward.raise();
  });
}

AdmobAdsAdapter::AdmobAdsAdapter(sdk::AdMobSdk& sdk, std::string rewardedAdUnitId)
    : sdk_(sdk), _rewardedAdUnitId(std::move(rewardedAdUnitId)) {}

// The AdMob holders assert the main thread in their callbacks instead of posting to it, as the
// other adapters do, so they depend on this setting.
void AdmobAdsAdapter::Start() { sdk_.SetRaiseAdEventsOnMainThread(true); }

// Creates the three holders with the same ad unit and starts their loads. Subscribing after Load()
// loses nothing, since loaded() raises none of the events wired below.
void AdmobAdsAdapter::Initialize(AdCallbacks callbacks) {
  callbacks_ = std::move(callbacks);
  sdk_.Initialize([](std::string status) { Log::error("Google Mobile Ads init status {}", status); });
  _redChips = std::make_unique<AdmobRewardedAd>(sdk_, RewardedAdType::RedChips, _rewardedAdUnitId);
  _redChips->Load();
  _fastGame = std::make_unique<AdmobRewardedAd>(sdk_, RewardedAdType::FastGame, _rewardedAdUnitId);
  _fastGame->Load();
  _goldChips = std::make_unique<AdmobRewardedAd>(sdk_, RewardedAdType::GoldChips, _rewardedAdUnitId);
  _goldChips->Load();
  // Failure and close mean the same for the three holders; only the reward differs. The lambdas
  // read callbacks_ when the event fires, not when they are wired.
  const auto wire = [this](AdmobRewardedAd& holder, std::function<void()> reward) {
    subs_ += holder.OnReward.subscribe([reward = std::move(reward)] { callIfSet(reward); });
    subs_ += holder.OnShowFailed.subscribe([this] { callIfSet(callbacks_.onFailedToShow); });
    subs_ += holder.OnClose.subscribe([this] { callIfSet(callbacks_.onClose); });
  };
  wire(*_redChips, [this] { callIfSet(callbacks_.onFreeRedChipsReward); });
  wire(*_fastGame, [this] { callIfSet(callbacks_.onFastGameReward); });
  wire(*_goldChips, [this] { callIfSet(callbacks_.onFreeGoldChipsReward); });
}

// Before Initialize() there is no holder, so the request does nothing and no callback runs.
void AdmobAdsAdapter::ShowRedChips() {
  if (_redChips) _redChips->Show();
}
void AdmobAdsAdapter::ShowGoldChips() {
  if (_goldChips) _goldChips->Show();
}
void AdmobAdsAdapter::ShowFastGame() {
  if (_fastGame) _fastGame->Show();
}
// The IsAvailable test protects a ready ad, which Load() would otherwise destroy and request anew.
void AdmobAdsAdapter::LoadRedChips() {
  if (_redChips && !_redChips->IsAvailable) _redChips->Load();
}
void AdmobAdsAdapter::LoadGoldChips() {
  if (_goldChips && !_goldChips->IsAvailable) _goldChips->Load();
}
void AdmobAdsAdapter::LoadFastGame() {
  if (_fastGame && !_fastGame->IsAvailable) _fastGame->Load();
}

// ---- Unity Ads -------------------------------------------------------------------------------------------

UnityAdsAdapter::UnityAdsAdapter(sdk::UnityAdsSdk& sdk, std::string gameId, bool testMode, Dispatcher& mainThread)
    : sdk_(sdk), _gameId(std::move(gameId)), _testMode(testMode), mainThread_(mainThread) {}

void UnityAdsAdapter::Initialize(AdCallbacks callbacks) {
  callbacks_ = std::move(callbacks);
  sdk_.Initialize(_gameId, _testMode, this);
}

// Hands work from an SDK callback to the main thread. The token is checked when the task runs, not
// when it is posted, because the adapter may be destroyed while the task waits in the queue.
void UnityAdsAdapter::onMain(std::function<void(UnityAdsAdapter&)> fn) {
  mainThread_.post([this, alive = token_, fn = std::move(fn)] {
    if (!alive.expired()) fn(*this);
  });
}

// One placement serves the three kinds, so they become available and unavailable together.
void UnityAdsAdapter::setAvailable(bool available) {
  _redChipsAvailable = _goldChipsAvailable = _fastGameAvailable = available;
}

void UnityAdsAdapter::loadIf(bool ready) {
  if (!ready) sdk_.Load(kPlacementId, this);
}

// Sets all three flags, so a kind left from an earlier show cannot survive. They are set before
// Show() because the completion handler reads them to choose the reward.
void UnityAdsAdapter::showAs(RewardedAdType kind) {
  _isFastGame = kind == RewardedAdType::FastGame;
  _isRedChips = kind == RewardedAdType::RedChips;
  _isGoldChips = kind == RewardedAdType::GoldChips;
  sdk_.Show(kPlacementId, this);
}

void UnityAdsAdapter::OnUnityAdsAdLoaded(const std::string&) {
  onMain([](UnityAdsAdapter& a) { a.setAvailable(true); });
}

void UnityAdsAdapter::OnUnityAdsFailedToLoad(const std::string& placementId, const std::string& message) {
  Log::info("unity ads: the placement {} did not load: {}", placementId, message);
  onMain([](UnityAdsAdapter& a) { a.setAvailable(false); });
}

void UnityAdsAdapter::OnUnityAdsShowFailure(const std::string& placementId, const std::string& message) {
  Log::warning("unity ads: the placement {} failed to show: {}", placementId, message);
  onMain([](UnityAdsAdapter& a) { callIfSet(a.callbacks_.onFailedToShow); });
}

// A completed video reports the reward alone, a skipped one reports onClose, and an unknown
// outcome counts as a failure to show. The flags are read inside the posted task, on the main
// thread.
void UnityAdsAdapter::OnUnityAdsShowComplete(const std::string&, sdk::UnityAdsShowCompletionState state) {
  onMain([state](UnityAdsAdapter& a) {
    const std::function<void()>* report = nullptr;
    switch (state) {
      case sdk::UnityAdsShowCompletionState::Completed:
        report = rewardOfCurrentKind(a.callbacks_, a._isFastGame, a._isRedChips, a._isGoldChips);
        if (!report) Log::warning("unity ads: a completed video with no current kind pays nothing");
        break;
      case sdk::UnityAdsShowCompletionState::Skipped: report = &a.callbacks_.onClose; break;
      case sdk::UnityAdsShowCompletionState::Unknown: report = &a.callbacks_.onFailedToShow; break;
    }
    // State is reset before the callback runs, so the callback may start another show. If
    // onFastGameReward calls showAs(RedChips), _isRedChips stays true; clearing afterwards would
    // wipe it and that video would pay nothing.
    a._isFastGame = a._isRedChips = a._isGoldChips = false;
    a.setAvailable(false);
    if (report) callIfSet(*report);
  });
}

// ---- Chartboost ------------------------------------------------------------------------------------------

ChartboostAdapter::ChartboostAdapter(sdk::ChartboostSdk& sdk, Dispatcher& mainThread)
    : sdk_(sdk), mainThread_(mainThread) {}

// As in the Unity adapter, the token is tested when the queued task runs, since the adapter can
// disappear in between.
void ChartboostAdapter::onMain(std::function<void(ChartboostAdapter&)> fn) {
  mainThread_.post([this, alive = token_, fn = std::move(fn)] {
    if (!alive.expired()) fn(*this);
  });
}

void ChartboostAdapter::Initialize(AdCallbacks callbacks) {
  callbacks_ = std::move(callbacks);
  sdk_.CacheRewardedVideo(sdk::ChartboostSdk::kDefaultLocation);
  subs_ += sdk_.didCompleteRewardedVideo.subscribe([this](std::string, int) {
    onMain([](ChartboostAdapter& a) {
      const std::function<void()>* report = rewardOfCurrentKind(a.callbacks_, a._isFastGame, a._isRedChips, a._isGoldChips);
      // `report` is chosen before the flags are cleared, and called after, so a show started by
      // the reward callback keeps its own kind.
      a._isFastGame = a._isRedChips = a._isGoldChips = false;
      if (report) {
        callIfSet(*report);
      } else {
        Log::warning("chartboost: a completed video with no current kind pays nothing");
      }
    });
  });
  // Leaves the kind flags alone, so a completion handled after the close still finds its reward. A
  // watched video can therefore report both a reward and a close.
  subs_ += sdk_.didCloseRewardedVideo.subscribe([this](std::string) {
    onMain([](ChartboostAdapter& a) { callIfSet(a.callbacks_.onClose); });
  });
  subs_ += sdk_.didFailToShowRewardedVideo.subscribe([this](std::string location, std::string error) {
    Log::warning("chartboost: the video at {} failed to show: {}", location, error);
    onMain([](ChartboostAdapter& a) {
      a._isFastGame = a._isRedChips = a._isGoldChips = false;
      callIfSet(a.callbacks_.onFailedToShow);
    });
  });
}

void ChartboostAdapter::showAs(RewardedAdType kind) {
  _isFastGame = kind == RewardedAdType::FastGame;
  _isRedChips = kind == RewardedAdType::RedChips;
  _isGoldChips = kind == RewardedAdType::GoldChips;
  sdk_.ShowRewardedVideo(sdk::ChartboostSdk::kDefaultLocation);
}

// ---- Yandex --------------------------------------------------------------------------------------------

YandexRewardedAd::YandexRewardedAd(sdk::YandexAdsSdk& sdk, RewardedAdType type, std::string unitId, Dispatcher& mainThread)
    : sdk_(sdk), _type(type), _unitId(std::move(unitId)), mainThread_(mainThread) {}

// Ending the lifetime first keeps events raised by Destroy() from reaching the holder's listeners.
YandexRewardedAd::~YandexRewardedAd() {
  lifetime_.end();
  if (_ad) _ad->Destroy();
}

void YandexRewardedAd::onMain(std::function<void(YandexRewardedAd&)> fn) {
  mainThread_.post([this, alive = token_, fn = std::move(fn)] {
    if (!alive.expired()) fn(*this);
  });
}

// Does nothing while a loaded ad is held, so repeated calls are harmless. Otherwise it replaces
// the old ad object, and the handlers are attached before LoadAd() so that an early answer is not
// missed.
void YandexRewardedAd::Load() {
  if (IsLoaded()) return;
  if (_ad) _ad->Destroy();
  _ad = sdk_.CreateRewardedAd(_unitId);
  if (!_ad) return;
  _ad->OnRewarded = [this](int, std::string) { onMain([](YandexRewardedAd& h) { h.OnReward.raise(); }); };
  _ad->OnRewardedAdDismissed = [this] { onMain([](YandexRewardedAd& h) { h.OnClose.raise(); }); };
  _ad->OnRewardedAdFailedToShow = [this](std::string error) {
    Log::warning("yandex: the rewarded ad failed to show: {}", error);
    onMain([](YandexRewardedAd& h) { h.OnShowFailed.raise(); });
  };
  _ad->OnRewardedAdFailedToLoad = [this](std::string error) {
    Log::info("yandex: no rewarded ad: {}", error);
    onMain([](YandexRewardedAd& h) { h.OnLoadFailed.raise(); });
  };
  _ad->LoadAd();
}

void YandexRewardedAd::Show() {
  if (_ad) _ad->Show();
}

YandexAdsAdapter::YandexAdsAdapter(sdk::YandexAdsSdk& sdk, std::string rewardedAdUnitId, Dispatcher& mainThread)
    : sdk_(sdk), _rewardedAdUnitId(std::move(rewardedAdUnitId)), mainThread_(mainThread) {}

void YandexAdsAdapter::Initialize(AdCallbacks callbacks) {
  callbacks_ = std::move(callbacks);
  // Builds one holder and ties it to its reward through a pointer to member: for RedChips,
  // `callbacks_.*reward` is callbacks_.onFreeRedChipsReward, looked up when the event fires.
  // Subscriptions are in place before the first Load().
  const auto make = [this](RewardedAdType type, std::function<void()> AdCallbacks::*reward) {
    auto holder = std::make_unique<YandexRewardedAd>(sdk_, type, _rewardedAdUnitId, mainThread_);
    subs_ += holder->OnReward.subscribe([this, reward] { callIfSet(callbacks_.*reward); });
    subs_ += holder->OnShowFailed.subscribe([this] { callIfSet(callbacks_.onFailedToShow); });
    subs_ += holder->OnClose.subscribe([this] { callIfSet(callbacks_.onClose); });
    holder->Load();
    return holder;
  };
  _redChips = make(RewardedAdType::RedChips, &AdCallbacks::onFreeRedChipsReward);
  _goldChips = make(RewardedAdType::GoldChips, &AdCallbacks::onFreeGoldChipsReward);
  _fastGame = make(RewardedAdType::FastGame, &AdCallbacks::onFastGameReward);
}

void YandexAdsAdapter::ShowRedChips() {
  if (_redChips) _redChips->Show();
}
void YandexAdsAdapter::ShowGoldChips() {
  if (_goldChips) _goldChips->Show();
}
void YandexAdsAdapter::ShowFastGame() {
  if (_fastGame) _fastGame->Show();
}
// No availability test is needed here, unlike in the AdMob adapter, because the holder's Load()
// itself returns early when an ad is loaded.
void YandexAdsAdapter::LoadRedChips() {
  if (_redChips) _redChips->Load();
}
void YandexAdsAdapter::LoadGoldChips() {
  if (_goldChips) _goldChips->Load();
}
void YandexAdsAdapter::LoadFastGame() {
  if (_fastGame) _fastGame->Load();
}

}  // namespace tess::economy
