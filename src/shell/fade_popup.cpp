/*
 * Fades a popup's canvas group in and out with coroutines. Creation leaves the group transparent
 * and deaf to touches; showing and hiding then run the caller's first action, await a fade and run
 * the second action.
 */
#include "shell/fade_popup.h"

#include "platform/scene/node.h"
#include "platform/tween/tween.h"
#include "shell/node_tweens.h"

namespace tess::shell {

scene::CanvasGroup* FadePopup::group() const { return group_.get(); }

void FadePopup::onCreated() {
  scene::CanvasGroup* g = node().getComponent<scene::CanvasGroup>();
  if (!g) g = node().addComponent<scene::CanvasGroup>();
  g->setAlpha(0.f);
  g->setBlocksRaycasts(false);
  group_ = g;
}

// Both run on the popup itself; its group is another component, reached through its handle after
// every wait.
Task FadePopup::show(Action beforeShow, Action afterShow) {
  if (beforeShow) beforeShow();
  tween::Tween t = fadeCanvasGroup(group_, 1.f, kFadeDuration).setId(animationId());
  co_await t;
  // Touches are let in once the fade has ended, and the group is looked up again because it may
  // have gone meanwhile.
  if (auto* g = group()) g->setBlocksRaycasts(true);
  if (afterShow) afterShow();
}

Task FadePopup::hide(Action beforeHide, Action afterHide) {
  if (beforeHide) beforeHide();
  if (auto* g = group()) g->setBlocksRaycasts(false);
  tween::Tween t = fadeCanvasGroup(group_, 0.f, kFadeDuration).setId(animationId());
  co_await t;
  if (afterHide) afterHide();
  // Last, so that afterHide still runs while the node exists.
  node().destroy();
}

}  // namespace tess::shell
