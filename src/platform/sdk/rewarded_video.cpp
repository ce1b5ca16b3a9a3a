#include "platform/sdk/rewarded_video.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"

namespace tess::sdk {
namespace {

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
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &RewardedVideoOverlay::Close));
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

}  // namespace tess::sdk
