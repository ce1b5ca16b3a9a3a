/*
 * Fades a canvas group in or out under an input block, with optional callbacks around it.
 * `FadeOverlay` runs its show and hide through the same coroutine, differing only in the target
 * alpha.
 */
#include "teams/fade_overlay.h"

#include "platform/core/optional_call.h"
#include "platform/scene/node.h"
#include "shell/event_system_manager.h"
#include "shell/node_tweens.h"

namespace tess::teams {

Task fadeTeamScreen(scene::Handle<scene::CanvasGroup> group, float alpha, float seconds, const std::string& id,
                    shell::Action before, shell::Action after) {
  callIfSet(before);
  InputBlock block;
  if (EventSystemManager* input = EventSystemManager::Instance()) block = input->Block();
  // A hiding group lets input through from the start of its fade, while a showing one takes it
  // only after the fade ends.
  if (alpha <= 0.f) {
    if (scene::CanvasGroup* g = group.get()) g->setBlocksRaycasts(false);
  }
  tween::Tween fade = shell::fadeGroup(group.get(), alpha, seconds).setId(id);
  co_await fade;
  if (alpha > 0.f) {
    // The handle is read again because the group may have been destroyed during the wait.
    if (scene::CanvasGroup* g = group.get()) {
      g->setBlocksRaycasts(true);
      g->setInteractable(true);
    }
  }
  // Released before `after` runs, so the callback does not run under this block.
  block.release();
  callIfSet(after);
}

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
  return fadeTeamScreen(_canvasGroup, 1.f, kFadeSeconds, animationId(), std::move(beforeShow), std::move(afterShow));
}

Task FadeOverlay::hide(shell::Action beforeHide, shell::Action afterHide) {
  return fadeTeamScreen(_canvasGroup, 0.f, kFadeSeconds, animationId(), std::move(beforeHide), std::move(afterHide));
}

}  // namespace tess::teams
