#include "economy/ads.h"

#include "platform/core/log.h"

namespace tess::economy {
namespace {

void call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

AdsManager::AdsManager(sdk::RewardedVideoStandIn& network, AdsServices services)
    : network_(network), services_(std::move(services)) {
  sdk::RewardedVideoStandIn::Callbacks callbacks;
  callbacks.onRedChipsReward = [this] { rewarded(services_.redChipsViewed); };
  callbacks.onGoldChipsReward = [this] { rewarded(services_.goldChipsViewed); };
  callbacks.onFastGameReward = [this] { rewarded(services_.fastGameViewed); };
  callbacks.onFailedToShow = [this] { failed(); };
  callbacks.onClose = [this] { closed(); };
  network_.Initialize(std::move(callbacks));
}

void AdsManager::show(sdk::RewardedAdType kind) {
  const bool ready = kind == sdk::RewardedAdType::RedChips    ? network_.RedChipsAvailable()
                     : kind == sdk::RewardedAdType::GoldChips ? network_.GoldChipsAvailable()
                                                              : network_.FastGameAvailable();
  if (!ready) {
    Log::info("ads: no video to show");
    call(services_.hideFastGamePopup);
    call(services_.showNoAds);
    return;
  }
  if (services_.setWaitingScreen) services_.setWaitingScreen(true);
  switch (kind) {
    case sdk::RewardedAdType::RedChips: network_.ShowRedChips(); break;
    case sdk::RewardedAdType::GoldChips: network_.ShowGoldChips(); break;
    case sdk::RewardedAdType::FastGame: network_.ShowFastGame(); break;
  }
}

void AdsManager::rewarded(const std::function<void()>& report) {
  if (services_.setWaitingScreen) services_.setWaitingScreen(false);
  call(report);
}

void AdsManager::failed() {
  if (services_.setWaitingScreen) services_.setWaitingScreen(false);
  call(services_.hideFastGamePopup);
  call(services_.showNoAds);
}

void AdsManager::closed() {
  if (services_.setWaitingScreen) services_.setWaitingScreen(false);
}

}  // namespace tess::economy
