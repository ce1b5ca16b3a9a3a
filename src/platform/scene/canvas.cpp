/*
 * Works out how large a root canvas's units are on screen, and combines the canvas groups above a
 * node into one alpha or gate. Changes to the scaling settings end in applyScreenScale(), which
 * drives the transform of a live root canvas and releases that of a nested one. The group queries
 * walk from the node to the root on each call and cache nothing.
 */
#include "platform/scene/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/selectable.h"
#include "platform/scene/world.h"

namespace tess::scene {

void Canvas::setScaleMode(ScaleMode m) {
  scaleMode_ = m;
  applyScreenScale();
}
void Canvas::setReferenceResolution(Vec2 r) {
  reference_ = r;
  applyScreenScale();
}
void Canvas::setMatchWidthOrHeight(float m) {
  match_ = std::clamp(m, 0.f, 1.f);
  applyScreenScale();
}
void Canvas::setSortingOrder(int order) { sortingOrder_ = order; }

float Canvas::scaleFor(Vec2 screen, Vec2 reference, float match) {
  // Guards the divisions and logarithms below; an unsized screen gets scale 1.
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
  float lw = std::log2(screen.x / reference.x);
  float lh = std::log2(screen.y / reference.y);
  // For a 3840 x 1080 screen and a 1920 x 1080 reference the logs are 1 and 0; match 0.5 gives
  // 2^0.5, about 1.41.
  return std::exp2(lerp(lw, lh, match));
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) {
    if (Node* p = node().parent())
      if (auto* c = p->getComponentInParent<Canvas>()) return c->scaleFactor();
    return 1.f;
  }
  if (scaleMode_ == ScaleMode::ConstantPixelSize) return 1.f;
  World* w = world();
  return w ? scaleFor(w->screenSize(), reference_, match_) : 1.f;
}

bool Canvas::isRootCanvas() const {
  // Disabled canvases above are passed over, so a canvas beneath one can still be a root.
  for (Node* p = node().parent(); p; p = p->parent())
    if (auto* c = p->getComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

void Canvas::applyScreenScale() {
  // onDisable has already released the transform, so a setter called on a disabled canvas must not
  // drive it again.
  if (!isActiveAndEnabled()) return;
  if (isRootCanvas())
    node().transform().driveByScreen(true, scaleFactor());
  else
    node().transform().driveByScreen(false, 1.f);
}

void Canvas::onEnable() { applyScreenScale(); }

void Canvas::onDisable() { node().transform().driveByScreen(false, 1.f); }

void CanvasGroup::setAlpha(float a) { alpha_ = std::clamp(a, 0.f, 1.f); }

void CanvasGroup::setInteractable(bool v) {
  if (interactable_ == v) return;
  interactable_ = v;
  for (Selectable* s : node().getComponentsInChildren<Selectable>(true)) s->refreshTransition();
}

float CanvasGroup::effectiveAlpha(const Node& node) {
  float a = 1.f;
  for (const Node* n = &node; n; n = n->parent())
    for (auto* g : n->getComponents<CanvasGroup>())
      if (g->enabled()) a *= g->alpha_;
  return a;
}

bool CanvasGroup::effectiveInteractable(const Node& node) {
  for (const Node* n = &node; n; n = n->parent())
    for (auto* g : n->getComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable_) return false;
  return true;
}

bool CanvasGroup::effectiveBlocksRaycasts(const Node& node) {
  for (const Node* n = &node; n; n = n->parent())
    for (auto* g : n->getComponents<CanvasGroup>())
      if (g->enabled() && !g->blocksRaycasts_) return false;
  return true;
}

}  // namespace tess::scene
