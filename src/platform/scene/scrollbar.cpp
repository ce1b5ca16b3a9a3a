/*
 * Keeps a value and a size in 0..1 and shows them through the handle's anchors within its track.
 * Drags convert the pointer to track units and end in setValue, which redraws the handle and tells
 * listeners. The value, not the handle's position, is what counts.
 */
#include "platform/scene/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

namespace tess::scene {

void Scrollbar::setDirection(Direction d) {
  direction_ = d;
  updateVisuals();
}

void Scrollbar::setValue(float v, bool notify) {
  // A NaN would pass through the clamp and differ from every stored value, so it is dropped here.
  if (!std::isfinite(v)) return;
  v = std::clamp(v, 0.f, 1.f);
  if (v == value_) return;
  value_ = v;
  updateVisuals();
  if (notify) onValueChanged.raise(value_);
}

void Scrollbar::setSize(float s) {
  if (!std::isfinite(s)) return;
  s = std::clamp(s, 0.f, 1.f);
  if (s == size_) return;
  size_ = s;
  updateVisuals();
}

Node* Scrollbar::track() const {
  Node* h = handleRect.get();
  return h && h->parent() ? h->parent() : &node();
}

void Scrollbar::updateVisuals() {
  Node* h = handleRect.get();
  if (!h) return;
  // The handle spends its size out of the track's length: value 0.5 with size 0.2 covers 0.4..0.6,
  // and value 1 covers 0.8..1.
  float lo = value_ * (1.f - size_), hi = lo + size_;
  RectTransform& t = h->transform();
  if (direction_ == Direction::LeftToRight)
    t.setAnchors({lo, 0}, {hi, 1});
  else
    t.setAnchors({0, lo}, {1, hi});
}

void Scrollbar::onBeginDrag(PointerEvent& e) {
  // Cleared first, so that a refused drag is also ignored by onDrag.
  dragging_ = false;
  Node* h = handleRect.get();
  if (!h || !isActiveAndEnabled() || !isInteractable()) return;
  dragging_ = true;
  Node* tr = track();
  // Uses the press position, since the pointer may have moved before the drag was recognised.
  float pointer = along(tr->transform().screenToLocal(e.pressPosition));
  Vec2 centre = tr->transform().worldToLocal(h->transform().localToWorld(h->transform().rect().center()));
  // A drag that starts on the track away from the handle pulls the handle's centre to the pointer.
  grabOffset_ = h->transform().containsScreenPoint(e.pressPosition) ? pointer - along(centre) : 0.f;
  onDrag(e);
}

void Scrollbar::onDrag(PointerEvent& e) {
  if (!dragging_ || !isActiveAndEnabled() || !isInteractable()) return;
  Node* tr = track();
  Rect r = tr->transform().rect();
  float length = along(r.size());
  float free = length * (1.f - size_);
  // A handle as long as its track has nowhere to go. Otherwise, on a track of 0..100 with size
  // 0.2, the centre travels 10..90, so a centre at 50 gives (50 - 10) / 80 = 0.5.
  if (free <= 0) return;
  float centre = along(tr->transform().screenToLocal(e.position)) - grabOffset_;
  float start = along(r.min()) + length * size_ * 0.5f;
  setValue((centre - start) / free);
}

void Scrollbar::onEndDrag(PointerEvent&) { dragging_ = false; }

void Scrollbar::onEnable() {
  Selectable::onEnable();
  updateVisuals();
}

}  // namespace tess::scene
