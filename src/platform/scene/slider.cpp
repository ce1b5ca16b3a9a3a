/*
 * Maps a pointer position on a track to a value in a range and shows it through the anchors of the
 * fill and handle nodes. Changes by pointer or by normalized value pass through setValue, which
 * limits, stores, redraws and notifies in that order. A press fixes grabOffset_, which later drag
 * events rely on.
 */
#include "platform/scene/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

namespace tess::scene {

float Slider::clampValue(float v) const {
  // Sorting the limits allows a minimum above the maximum, as std::clamp needs them in order. Such
  // a range runs from the higher value on the left to the lower on the right.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return whole_ ? std::round(v) : v;
}

void Slider::setMinValue(float v) {
  min_ = v;
  // The value is limited at once, so set the range before the value: 50 set under the default 0..1
  // is stored as 1 and stays 1 when the maximum later becomes 100.
  value_ = clampValue(value_);
  updateVisuals();
}
void Slider::setMaxValue(float v) {
  max_ = v;
  value_ = clampValue(value_);
  updateVisuals();
}
void Slider::setWholeNumbers(bool whole) {
  whole_ = whole;
  value_ = clampValue(value_);
  updateVisuals();
}

void Slider::setValue(float v, bool notify) {
  v = clampValue(v);
  if (v == value_) return;
  value_ = v;
  updateVisuals();
  if (notify) onValueChanged.raise(value_);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  if (max_ == min_) return 0.f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::setNormalizedValue(float n, bool notify) { setValue(min_ + (max_ - min_) * std::clamp(n, 0.f, 1.f), notify); }

Node* Slider::track() const {
  if (Node* h = handleRect.get(); h && h->parent()) return h->parent();
  if (Node* f = fillRect.get(); f && f->parent()) return f->parent();
  return &node();
}

void Slider::updateVisuals() {
  float n = normalizedValue();
  if (Node* f = fillRect.get()) {
    RectTransform& t = f->transform();
    t.setAnchors({0, t.anchorMin().y}, {n, t.anchorMax().y});
  }
  if (Node* h = handleRect.get()) {
    RectTransform& t = h->transform();
    // Equal left and right anchors make the handle follow the point without stretching; vertical
    // anchors are kept as set up.
    t.setAnchors({n, t.anchorMin().y}, {n, t.anchorMax().y});
  }
}

void Slider::moveTo(const PointerEvent& e) {
  Node* tr = track();
  Rect r = tr->transform().rect();
  if (r.w <= 0) return;
  float x = tr->transform().screenToLocal(e.position).x - grabOffset_;
  // On a track starting at -100 and 200 wide, a pointer at 60 with a grab offset of 10 gives (50 +
  // 100) / 200 = 0.75.
  setNormalizedValue((x - r.x) / r.w);
}

void Slider::onPointerDown(PointerEvent& e) {
  Selectable::onPointerDown(e);
  if (!isActiveAndEnabled() || !isInteractable()) return;
  // Clears the offset of an earlier press, so a press on the track brings the handle's centre to
  // the pointer.
  grabOffset_ = 0;
  Node* h = handleRect.get();
  if (h && h->transform().containsScreenPoint(e.position)) {
    // Grabbing the handle: it stays where it is under the pointer.
    Node* tr = track();
    Vec2 centreLocal = tr->transform().worldToLocal(h->transform().localToWorld(h->transform().rect().center()));
    grabOffset_ = tr->transform().screenToLocal(e.position).x - centreLocal.x;
    return;
  }
  moveTo(e);
}

// Nothing to prepare, as onPointerDown has already set the grab offset.
void Slider::onBeginDrag(PointerEvent&) {}

void Slider::onDrag(PointerEvent& e) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  moveTo(e);
}

void Slider::onEndDrag(PointerEvent&) {}

void Slider::onEnable() {
  Selectable::onEnable();
  updateVisuals();
}

}  // namespace tess::scene
