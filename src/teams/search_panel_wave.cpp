/*
 * Pulses a canvas group with a looping fade that has no end of its own. The running flag keeps a
 * repeated start from resetting the pulse, and a stop clears it so that the next start begins from
 * hidden again.
 */
#include "teams/search_panel_wave.h"

#include "platform/scene/node.h"
#include "platform/tween/tween.h"
#include "shell/node_tweens.h"

namespace tess::teams {

void SearchPanelWave::onCreated() {
  _canvasGroup = node().getComponent<scene::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = node().addComponent<scene::CanvasGroup>();
}

float SearchPanelWave::alpha() const {
  const scene::CanvasGroup* g = _canvasGroup.get();
  return g ? g->alpha() : 0.f;
}

void SearchPanelWave::StartAnimation() {
  scene::CanvasGroup* g = _canvasGroup.get();
  if (!g || running_) return;
  running_ = true;
  tween::killTarget(node().lifetimeToken());
  g->setAlpha(0.f);
  shell::fadeGroup(g, 1.f, kPulseSeconds).setLoops(-1, tween::LoopType::Yoyo);
}

void SearchPanelWave::StopAnimation() {
  running_ = false;
  // The tweens go first, or a running fade would overwrite the zero alpha.
  tween::killTarget(node().lifetimeToken());
  if (scene::CanvasGroup* g = _canvasGroup.get()) g->setAlpha(0.f);
}

void SearchPanelWave::OnKey(const scene::KeyPress& press) {
  if (press.key != scene::Key::Letter) return;
  if (press.letter == 'b') StartAnimation();
  if (press.letter == 'k') StopAnimation();
}

}  // namespace tess::teams
