#include "shell/fade_popup.h"

#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace tess::shell {

scene::CanvasGroup* FadePopup::group() const { return group_.get(); }

void FadePopup::onCreated() {
  scene::CanvasGroup* g = node().getComponent<scene::CanvasGroup>();
  if (!g) g = node().addComponent<scene::CanvasGroup>();
  g->setAlpha(0.f);
  g->setBlocksRaycasts(false);
  group_ = g;
}

namespace {
// A dead tween (awaited at once) when the group is gone.
tween::Tween fade(scene::Handle<scene::CanvasGroup> h, float to, float duration) {
  scene::CanvasGroup* g = h.get();
  if (!g) return {};
  return tween::to<float>(
      g->lifetimeToken(), [h] { return h ? h->alpha() : 0.f; },
      [h](float a) {
        if (auto* c = h.get()) c->setAlpha(a);
      },
      to, duration);
}
}  // namespace

// Both run on the popup itself; its group is another component, reached through its handle after
// every wait.
Task FadePopup::show(Action beforeShow, Action afterShow) {
  if (beforeShow) beforeShow();
  tween::Tween t = fade(group_, 1.f, kFadeDuration).setId(animationId());
  co_await t;
  if (auto* g = group()) g->setBlocksRaycasts(true);
  if (afterShow) afterShow();
}

Task FadePopup::hide(Action beforeHide, Action afterHide) {
  if (beforeHide) beforeHide();
  if (auto* g = group()) g->setBlocksRaycasts(false);
  tween::Tween t = fade(group_, 0.f, kFadeDuration).setId(animationId());
  co_await t;
  if (afterHide) afterHide();
  node().destroy();
}

}  // namespace tess::shell
