#include "platform/sdk/rewarded_video.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"

namespace tess::sdk {
namespace {

const char* nameOf(RewardedAdType kind) {
  switch (kind) {
    case RewardedAdType::RedChips: return "red chips";
    case RewardedAdType::GoldChips: return "gold chips";
    case RewardedAdType::FastGame: return "a fast game";
  }
  return "?";
}

template <class C>
auto componentOf(scene::Handle<C> RewardedVideoOverlay::*member) {
  return [member](RewardedVideoOverlay& o, scene::PropertyInput& in) {
    scene::Handle<RewardedVideoOverlay> self(&o);
    return in.nodeRef([self, member](scene::Node* n) {
      if (RewardedVideoOverlay* overlay = self.get()) overlay->*member = n ? n->getComponent<C>() : nullptr;
    });
  };
}

}  // namespace

void registerRewardedVideoComponents(scene::ComponentRegistry& registry) {
  using O = RewardedVideoOverlay;
  registry.add<O>("RewardedVideoOverlay")
      .prop("progressImage", componentOf<scene::Image>(&O::progressImage))
      .prop("secondsText", componentOf<scene::Text>(&O::secondsText))
      .prop("titleText", componentOf<scene::Text>(&O::titleText))
      .prop("closeButton", componentOf<scene::Button>(&O::closeButton));
}

// ---- the overlay ----------------------------------------------------------------------------------------

void RewardedVideoOverlay::onCreated() {
  scene::Handle<RewardedVideoOverlay> self(this);
  if (scene::Button* b = closeButton.get()) {
    clicks_ += b->onClick.subscribe([self] {
      if (RewardedVideoOverlay* o = self.get()) o->Close();
    });
    b->node().setActive(false);
  }
}

void RewardedVideoOverlay::Play(const std::string& title) {
  if (scene::Text* t = titleText.get()) t->setText(title);
  if (scene::Button* b = closeButton.get()) b->node().setActive(false);
  play_.stop();
  elapsed_ = 0.f;
  play_ = startTask([](scene::Handle<RewardedVideoOverlay> self) -> Task {
    while (true) {
      RewardedVideoOverlay* o = self.get();
      if (!o) co_return;
      const float elapsed = o->elapsed_;
      const float left = kVideoSeconds - elapsed;
      if (scene::Image* i = o->progressImage.get()) i->setFillAmount(std::min(1.f, elapsed / kVideoSeconds));
      if (scene::Text* t = o->secondsText.get()) t->setText(std::to_string(static_cast<int>(std::ceil(std::max(0.f, left)))));
      if (scene::Button* b = o->closeButton.get(); b && elapsed >= kClosableAfterSeconds) b->node().setActive(true);
      if (left <= 0.f) break;
      co_await NextFrame{};
      if (RewardedVideoOverlay* later = self.get())
        later->elapsed_ += static_cast<float>(Engine::current().time().unscaledDeltaTime);
    }
    if (RewardedVideoOverlay* o = self.get()) o->end(true);
  }(scene::Handle<RewardedVideoOverlay>(this)));
}

void RewardedVideoOverlay::Close() {
  if (!play_.running() || elapsed_ < kClosableAfterSeconds) return;
  play_.stop();
  end(false);
}

void RewardedVideoOverlay::end(bool watched) {
  auto done = std::move(finished);
  finished = nullptr;
  node().destroy();
  if (done) done(watched);
}

// ---- the stand-in network -------------------------------------------------------------------------------

RewardedVideoStandIn::~RewardedVideoStandIn() {
  if (RewardedVideoOverlay* o = playing_.get()) o->finished = nullptr;
}

void RewardedVideoStandIn::load(RewardedAdType kind) {
  if (loadsFail) {
    Log::info("rewarded video stand-in: no video of {} to load", nameOf(kind));
    return;
  }
  ready_[static_cast<std::size_t>(kind)] = true;
}

void RewardedVideoStandIn::report(const std::function<void()>& callback) const {
  if (callback) callback();
}

void RewardedVideoStandIn::show(RewardedAdType kind) {
  const auto k = static_cast<std::size_t>(kind);
  RewardedVideoOverlay* overlay = nullptr;
  if (showing_) {
    Log::error("rewarded video stand-in: a video of {} was asked for while one plays", nameOf(kind));
  } else if (!ready_[k]) {
    Log::error("rewarded video stand-in: no video of {} is loaded", nameOf(kind));
  } else if (std::exchange(nextShowFails, false)) {
    Log::info("rewarded video stand-in: the video of {} failed to show", nameOf(kind));
  } else {
    overlay = makeOverlay_ ? makeOverlay_() : nullptr;
    if (!overlay) Log::error("rewarded video stand-in: the video's overlay could not be made");
  }
  if (!overlay) {
    report(callbacks_.onFailedToShow);
    return;
  }
  ready_[k] = false;
  showing_ = true;
  playing_ = overlay;
  overlay->finished = [this, kind](bool watched) {
    showing_ = false;
    if (!watched) {
      Log::info("rewarded video stand-in: the video of {} was closed before its end", nameOf(kind));
      report(callbacks_.onClose);
      return;
    }
    switch (kind) {
      case RewardedAdType::RedChips: report(callbacks_.onRedChipsReward); break;
      case RewardedAdType::GoldChips: report(callbacks_.onGoldChipsReward); break;
      case RewardedAdType::FastGame: report(callbacks_.onFastGameReward); break;
    }
  };
  overlay->Play(nameOf(kind));
}

}  // namespace tess::sdk
