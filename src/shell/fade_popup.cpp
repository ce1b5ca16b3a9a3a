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
tween::Tween fade(scene::CanvasGroup* g, float to, float duration) {
  scene::Handle<scene::CanvasGroup> h(g);
  return tween::to<float>(
      g->lifetimeToken(), [h] { return h ? h->alpha() : 0.f; },
      [h](float a) {
        if (auto* c = h.get()) c->setAlpha(a);
      },
      to, duration);
}
}  // namespace

Task FadePopup::show(Action beforeShow, Action afterShow) {
  if (beforeShow) beforeShow();
  scene::CanvasGroup* g = group();
  if (g) {
    tween::Tween t = fade(g, 1.f, kFadeDuration);
    t.setId(animationId());
    co_await t;
  }
  if (auto* gg = group()) gg->setBlocksRaycasts(true);
  if (afterShow) afterShow();
}

Task FadePopup::hide(Action beforeHide, Action afterHide) {
  if (beforeHide) beforeHide();
  if (auto* g = group()) g->setBlocksRaycasts(false);
  scene::CanvasGroup* g = group();
  if (g) {
    tween::Tween t = fade(g, 0.f, kFadeDuration);
    t.setId(animationId());
    co_await t;
  }
  if (afterHide) afterHide();
  node().destroy();
}

}  // namespace tess::shell
