#include "teams/fade_overlay.h"

#include "platform/scene/node.h"
#include "shell/node_tweens.h"

namespace tess::teams {

void FadeOverlay::onCreated() {
  _canvasGroup = node().getComponent<scene::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = node().addComponent<scene::CanvasGroup>();
  _canvasGroup->setAlpha(0.f);
  _canvasGroup->setBlocksRaycasts(false);
}

bool FadeOverlay::shown() const {
  const scene::CanvasGroup* g = _canvasGroup.get();
  return g && g->alpha() >= 1.f && g->blocksRaycasts();
}

Task FadeOverlay::show(shell::Action beforeShow, shell::Action afterShow) {
  return fade(1.f, true, std::move(beforeShow), std::move(afterShow));
}

Task FadeOverlay::hide(shell::Action beforeHide, shell::Action afterHide) {
  return fade(0.f, false, std::move(beforeHide), std::move(afterHide));
}

Task FadeOverlay::fade(float alpha, bool takesInput, shell::Action before, shell::Action after) {
  if (before) before();
  EventSystemManager* input = EventSystemManager::Instance();
  block_ = input ? input->Block() : InputBlock{};
  tween::Tween tween = shell::fadeGroup(_canvasGroup.get(), alpha, kFadeSeconds).setId(animationId());
  co_await tween;
  if (scene::CanvasGroup* g = _canvasGroup.get()) g->setBlocksRaycasts(takesInput);
  block_.release();
  if (after) after();
}

}  // namespace tess::teams
