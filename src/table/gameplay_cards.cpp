/*
 * Keeps one shared handle to the card layer that was enabled last and switches a layer's
 * visibility and input through its canvas group.
 */
#include "table/gameplay_cards.h"

namespace tess::table {
namespace {

scene::Handle<GameplayCards>& current() {
  static scene::Handle<GameplayCards> layer;
  return layer;
}

}  // namespace

GameplayCards* GameplayCards::instance() { return current().get(); }

void GameplayCards::onEnable() { current() = this; }

void GameplayCards::onDisable() {
  // A newer layer stays registered when an older one is disabled.
  if (current().get() == this) current().reset();
}

void GameplayCards::SetCanvasVisible(bool visible) {
  scene::CanvasGroup* g = _canvasGroup.get();
  if (!g) return;
  g->setAlpha(visible ? 1.f : 0.f);
  g->setInteractable(visible);
}

}  // namespace tess::table
