/*
 * Plays a rewarded video from the first network in the configured order that has one ready, and
 * brings each show to a single ending. show() raises the waiting screen, starts a time limit and
 * hands over to the adapter. The adapter's reports and the limit all pass through endShow(), where
 * the first to arrive ends the show. A reward is then posted to the main thread for its service
 * call; a failure leads to the no-ads notice.
 */
#include "economy/ads.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/core/thread_check.h"

namespace tess::economy {
namespace {

const char* kindName(RewardedAdType kind) {
  switch (kind) {
    case RewardedAdType::RedChips: return "red chips";
    case RewardedAdType::GoldChips: return "gold chips";
    case RewardedAdType::FastGame: return "a fast game";
  }
  return "?";
}

}  // namespace

// These strings are the keys of `_adapters` and must equal the names in the configuration letter
// for letter, "unityAdds" included. show() passes over a name it can't find.
const char* AdsManager::nameOf(AdapterType type) {
  switch (type) {
    case AdapterType::Admob: return "admob";
    case AdapterType::Unity: return "unityAdds";
    case AdapterType::Chartboost: return "chartboost";
    case AdapterType::Yandex: return "yandex";
  }
  return "";
}

AdsManager::AdsManager(Adapters adapters, AdsServices services, Dispatcher& mainThread, float showTimeLimitSeconds)
    : adapters_(adapters),
      services_(std::move(services)),
      mainThread_(mainThread),
      limitSeconds_(showTimeLimitSeconds > 0.f ? showTimeLimitSeconds : kDefaultShowTimeLimitSeconds) {
  AdCallbacks callbacks;
  callbacks.onFreeRedChipsReward = [this] { OnRedChipsReward(); };
  callbacks.onFreeGoldChipsReward = [this] { OnGoldChipsReward(); };
  callbacks.onFastGameReward = [this] { OnFastGamesReward(); };
  callbacks.onFailedToShow = [this] { OnFailedToShow(); };
  callbacks.onClose = [this] { OnClose(); };
  const std::pair<AdapterType, AdNetworkAdapter*> inOrder[] = {{AdapterType::Admob, &adapters_.admob},
                                                               {AdapterType::Unity, &adapters_.unity},
                                                               {AdapterType::Chartboost, &adapters_.chartboost},
                                                               {AdapterType::Yandex, &adapters_.yandex}};
  for (const auto& [type, adapter] : inOrder) adapter->Initialize(callbacks);
  for (const auto& [type, adapter] : inOrder) {
    _adapters[nameOf(type)] = adapter;
    // Until a configuration arrives, networks are tried in the order they were started, AdMob
    // first.
    _order.emplace_back(nameOf(type));
  }
}

// A time limit still waiting or a reward still queued finds its token expired and returns without
// touching the manager.
AdsManager::~AdsManager() { lifetime_.end(); }

// A missing list empties the order, a value of the wrong type leaves it alone, and a list replaces
// it whole: ["yandex", 5, "admob"] gives yandex, then admob.
void AdsManager::OnGameConfig(const nlohmann::json& config) {
  const auto it = config.is_object() ? config.find("videoAddsData") : config.end();
  if (it == config.end()) {
    Log::info("ads: the configuration names no ad networks; no video is offered until one does");
    _order.clear();
    return;
  }
  if (!it->is_array()) {
    Log::error("ads: \"videoAddsData\" is not a list; the order of the ad networks stays as it was");
    return;
  }
  std::vector<std::string> order;
  for (const nlohmann::json& name : *it) {
    if (name.is_string()) {
      order.push_back(name.get<std::string>());
    } else {
      Log::warning("ads: \"videoAddsData\" holds {}, which is not a network's name; skipped", name.dump());
    }
  }
  _order = std::move(order);
}

// Chartboost is left out because it has no load operation; its adapter keeps the empty one.
void AdsManager::LoadRedChips() {
  adapters_.unity.LoadRedChips();
  adapters_.admob.LoadRedChips();
  adapters_.yandex.LoadRedChips();
}

void AdsManager::LoadGoldChips() {
  adapters_.unity.LoadGoldChips();
  adapters_.admob.LoadGoldChips();
  adapters_.yandex.LoadGoldChips();
}

void AdsManager::LoadFastGame() {
  adapters_.unity.LoadFastGame();
  adapters_.admob.LoadFastGame();
}

bool AdsManager::IsRedChipsAvailable() const {
  return std::any_of(_adapters.begin(), _adapters.end(), [](const auto& a) { return a.second->RedChipsAvailable(); });
}

void AdsManager::show(RewardedAdType kind) {
  TESS_ASSERT_MAIN_THREAD("the ads manager");
  if (showing_) {
    Log::warning("ads: a video of {} was asked for while one plays; ignored", kindName(kind));
    return;
  }
  for (const std::string& name : _order) {
    const auto it = _adapters.find(name);
    if (it == _adapters.end() || !it->second->available(kind)) continue;
    Log::info("ads: a video of {} from {}", kindName(kind), name);
    // Set before the adapter is called, since it may report a failure from inside show();
    // endShow() must then find the show open, with its screen and limit in place to undo.
    showing_ = true;
    callIfSet(services_.setWaitingScreen, true);
    // The values go in as parameters, which the coroutine's frame copies. Captures would live in
    // the lambda object, which is gone once this statement ends.
    limit_ = startTask([](AdsManager* self, LifetimeToken alive, double seconds) -> Task {
      co_await WaitSeconds(seconds, TimeMode::Unscaled);
      // The token comes first: once it has expired, `self` may no longer be read.
      if (alive.expired() || !self->showing_) co_return;
      Log::warning("ads: the network never said how the video ended; taken as failed after {} s", seconds);
      self->endShow();
      self->noVideo();
    }(this, lifetime_.token(), limitSeconds_));
    it->second->show(kind);
    return;
  }
  Log::info("ads: no network has a video of {}", kindName(kind));
  noVideo();
}

// Returns true just for the report that ends the show: after a reward, the close that follows gets
// false. Stopping the limit keeps an old timer from ending the next show.
bool AdsManager::endShow() {
  if (!showing_) return false;
  showing_ = false;
  limit_.stop();
  callIfSet(services_.setWaitingScreen, false);
  return true;
}

void AdsManager::noVideo() {
  callIfSet(services_.hideFastGamePopup);
  callIfSet(services_.showNoAds);
}

// A late reward is still passed on, for instance after the time limit took the video as failed;
// only the log line differs.
void AdsManager::rewarded(RewardedAdType kind) {
  TESS_ASSERT_MAIN_THREAD("the ads manager");
  if (!endShow()) Log::info("ads: a reward of {} after its video ended; the server decides", kindName(kind));
  mainThread_.post([this, alive = lifetime_.token(), kind] {
    if (alive.expired()) return;
    switch (kind) {
      case RewardedAdType::RedChips: callIfSet(services_.redChipsViewed); break;
      case RewardedAdType::GoldChips: callIfSet(services_.goldChipsViewed); break;
      case RewardedAdType::FastGame: callIfSet(services_.fastGameViewed); break;
    }
  });
}

void AdsManager::OnFailedToShow() {
  TESS_ASSERT_MAIN_THREAD("the ads manager");
  // Without this check, a failure arriving after the time limit would bring up the no-ads notice a
  // second time.
  if (!endShow()) {
    Log::info("ads: a show failure after its video ended; ignored");
    return;
  }
  noVideo();
}

void AdsManager::OnClose() {
  TESS_ASSERT_MAIN_THREAD("the ads manager");
  if (!endShow()) return;  // the ending of a show already ended (a close after the reward)
  Log::info("ads: the video was closed before its end");
}

}  // namespace tess::economy
