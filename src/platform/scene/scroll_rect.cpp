/*
 * Moves a content node inside a viewport by drag, wheel, scrollbar or its own velocity. Pointer
 * handlers only place the content and record the drag; onUpdate then glides or springs it,
 * measures the drag's velocity, refreshes the scrollbars and raises onValueChanged. Limits come
 * from offsetFor, which compares the content's actual bounds with the view, so a position has to
 * be applied, or passed as a delta, before it can be corrected. Apart from shiftContent, moves go
 * through setContentPosition, which holds a disabled axis still.
 */
#include "platform/scene/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/scrollbar.h"
#include "platform/scene/while_alive.h"

namespace tess::scene {
namespace {

// Critically damped spring towards `target` (smooth approach within about `smoothTime`).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * dt;
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // A step that would pass the target lands on it with zero velocity, so the spring does not swing
  // to the other side. The division needs a non-zero dt, which onUpdate ensures.
  if ((target - current > 0.f) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}

// Pulled past the edge by `overStretch`, the content moves less and less (a rubber band).
float rubber(float overStretch, float viewSize) {
  // The result keeps the sign of the pull and stays below viewSize: in a view of 200, a pull of
  // 100 gives (1 - 1/1.275) * 200, about 43.
  if (viewSize <= 0) return 0;
  return (1.f - 1.f / (std::fabs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize * (overStretch < 0 ? -1.f : 1.f);
}

}  // namespace

Node* ScrollRect::viewNode() const {
  Node* v = viewport.get();
  return v ? v : &node();
}

Rect ScrollRect::viewBounds() const { return viewNode()->transform().rect(); }

Rect ScrollRect::contentBounds() const {
  Node* c = content.get();
  if (!c) return {};
  Rect r = c->transform().rect();
  // Goes through world space, so content and viewport need not be parent and child. Taking the
  // smaller corner and absolute sizes keeps the rectangle valid when a negative scale swaps the
  // corners.
  Matrix2D toView = viewNode()->transform().worldMatrix().inverse() * c->transform().worldMatrix();
  Vec2 a = toView.apply(r.min()), b = toView.apply(r.max());
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Zero on an axis means it is within bounds or disabled. With a view of 0..100 and content of 300
// starting at -20, a delta of 50 puts its start at 30, so the answer is -30.
Vec2 ScrollRect::offsetFor(Vec2 delta) const {
  Rect c = contentBounds();
  Rect v = viewBounds();
  Vec2 offset{0, 0};
  if (movementType == Movement::Unrestricted) return offset;
  Vec2 pivot = content ? content->transform().pivot() : Vec2{0.5f, 0.5f};
  auto axis = [&](float cMin, float cSize, float vMin, float vSize, float d, float piv) {
    cMin += d;
    // Content smaller than the view behaves as if it were as large, placed by its pivot.
    if (cSize < vSize) {
      // Content of 60 in a view of 100 with pivot 0.5 rests at 20: 20 - 40 * 0.5 = 0, which then
      // counts as filling the view exactly.
      cMin -= (vSize - cSize) * piv;
      cSize = vSize;
    }
    float cMax = cMin + cSize, vMax = vMin + vSize;
    if (cMin > vMin) return vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    return 0.f;
  };
  if (horizontal) offset.x = axis(c.x, c.w, v.x, v.w, delta.x, pivot.x);
  if (vertical) offset.y = axis(c.y, c.h, v.y, v.h, delta.y, pivot.y);
  return offset;
}

void ScrollRect::setContentPosition(Vec2 anchored) {
  Node* c = content.get();
  if (!c) return;
  Vec2 cur = c->transform().anchoredPosition();
  if (!horizontal) anchored.x = cur.x;
  if (!vertical) anchored.y = cur.y;
  if (anchored == cur) return;
  c->transform().setAnchoredPosition(anchored);
}

Vec2 ScrollRect::pointerLocal(const PointerEvent& e) const { return viewNode()->transform().screenToLocal(e.position); }

// Stops any glide and records where pointer and content started. The pointer is measured in the
// viewport's space, which does not move along with the content.
void ScrollRect::onBeginDrag(PointerEvent& e) {
  if (!isActiveAndEnabled() || !content) return;
  velocity_ = {0, 0};
  dragging_ = true;
  pointerStart_ = pointerLocal(e);
  contentStart_ = content->transform().anchoredPosition();
}

void ScrollRect::onDrag(PointerEvent& e) {
  if (!dragging_ || !isActiveAndEnabled() || !content) return;
  // The target is worked out from the start of the drag, not from the last event, so the rubber
  // band's reduction does not build up from one event to the next.
  Vec2 target = contentStart_ + (pointerLocal(e) - pointerStart_);
  Vec2 delta = target - content->transform().anchoredPosition();
  Vec2 offset = offsetFor(delta);
  target = target + offset;
  if (movementType == Movement::Elastic) {
    Rect v = viewBounds();
    // Adding the offset has put the target at the edge; the offset points back inside, so
    // subtracting its rubber value lets the content out again. An offset of -100 in a view of 200
    // leaves it about 43 past the edge.
    if (offset.x != 0) target.x -= rubber(offset.x, v.w);
    if (offset.y != 0) target.y -= rubber(offset.y, v.h);
  }
  setContentPosition(target);
}

void ScrollRect::onEndDrag(PointerEvent&) { dragging_ = false; }

void ScrollRect::shiftContent(Vec2 delta) {
  Node* c = content.get();
  if (!c) return;
  c->transform().setAnchoredPosition(c->transform().anchoredPosition() + delta);
  // The drag start and the last seen position move along, so the next onDrag does not undo the
  // shift and onUpdate does not take it for speed.
  contentStart_ = contentStart_ + delta;
  prevPosition_ = prevPosition_ + delta;
}

void ScrollRect::onScroll(PointerEvent&, Vec2 wheel) {
  if (!isActiveAndEnabled() || !content) return;
  Vec2 d = wheel * (scrollSensitivity * 40.f);
  // A vertical-only area also accepts a sideways wheel when there is no vertical movement.
  if (vertical && !horizontal && d.y == 0) d.y = d.x;
  Vec2 target = content->transform().anchoredPosition() + Vec2{horizontal ? d.x : 0, vertical ? -d.y : 0};
  // Clamped content is corrected at once. Elastic content may land past its edge, from where
  // onUpdate springs it back.
  setContentPosition(target + (movementType == Movement::Clamped ? offsetFor(target - content->transform().anchoredPosition()) : Vec2{}));
}

void ScrollRect::onUpdate(float dt) {
  Node* c = content.get();
  if (!c || dt <= 0) return;
  Vec2 pos = c->transform().anchoredPosition();
  if (!dragging_) {
    Vec2 offset = offsetFor({0, 0});
    Vec2 next = pos;
    for (int axis = 0; axis < 2; ++axis) {
      float& p = axis == 0 ? next.x : next.y;
      float& v = axis == 0 ? velocity_.x : velocity_.y;
      float off = axis == 0 ? offset.x : offset.y;
      if (movementType == Movement::Elastic && off != 0) {
        p = smoothDamp(p, p + off, v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: two steps of
        // 0.5 s multiply to the same 0.135 as one step of 1 s. Speeds below 1 become exactly zero,
        // which lets needsUpdate go quiet.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        p += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == Movement::Clamped) {
      // offsetFor reads the content's real bounds, so the new position must be applied before its
      // correction can be measured.
      setContentPosition(next);
      next = next + offsetFor({0, 0});
    }
    setContentPosition(next);
  }
  if (dragging_ && inertia) {
    // The first update has no earlier position to compare with. Later ones blend a part of the
    // frame's speed in, about a sixth at 60 frames per second, so one uneven frame does not decide
    // the glide after release.
    if (hasPrev_) {
      Vec2 frameVel = (pos - prevPosition_) * (1.f / dt);
      velocity_ = lerp(velocity_, frameVel, std::min(1.f, dt * 10.f));
    }
  }
  // Read back from the transform, since setContentPosition may have kept one axis where it was.
  prevPosition_ = c->transform().anchoredPosition();
  hasPrev_ = true;
  Vec2 np = normalizedPosition();
  updateScrollbars(np);
  if (np != lastNormalized_) {
    // Stored before the listeners run, so if one of them moves the content, the difference is
    // noticed and reported by a later update.
    lastNormalized_ = np;
    onValueChanged.raise(np);
  }
}

bool ScrollRect::needsUpdate() const {
  if (!content.get()) return false;
  if (dragging_ || velocity_ != Vec2{0, 0} || !hasPrev_) return true;
  if (movementType == Movement::Elastic && offsetFor({0, 0}) != Vec2{0, 0}) return true;
  return normalizedPosition() != lastNormalized_;
}

void ScrollRect::updateScrollbars(Vec2 np) {
  Scrollbar* h = horizontalScrollbar();
  Scrollbar* v = verticalScrollbar();
  if (!h && !v) return;
  Rect c = contentBounds();
  Rect view = viewBounds();
  if (h) {
    h->setSize(c.w > 0 ? view.w / c.w : 1.f);
    // Without notification, because the bar's event would come back through setNormalizedPosition,
    // which clears the velocity, and its clamped value would pull overstretched content to the
    // edge.
    h->setValue(np.x, false);
  }
  if (v) {
    v->setSize(c.h > 0 ? view.h / c.h : 1.f);
    v->setValue(np.y, false);
  }
}

Scrollbar* ScrollRect::horizontalScrollbar() const { return static_cast<Scrollbar*>(hbar_.get()); }
Scrollbar* ScrollRect::verticalScrollbar() const { return static_cast<Scrollbar*>(vbar_.get()); }

void ScrollRect::setHorizontalScrollbar(Scrollbar* bar) {
  // The old subscription goes first, so a replaced bar no longer moves the content.
  hbarChanged_.reset();
  hbar_ = bar;
  if (!bar) return;
  Handle<ScrollRect> self(this);
  hbarChanged_ = bar->onValueChanged.subscribe(whileAlive(self, &ScrollRect::setHorizontalNormalizedPosition));
}

void ScrollRect::setVerticalScrollbar(Scrollbar* bar) {
  vbarChanged_.reset();
  vbar_ = bar;
  if (!bar) return;
  Handle<ScrollRect> self(this);
  vbarChanged_ = bar->onValueChanged.subscribe(whileAlive(self, &ScrollRect::setVerticalNormalizedPosition));
}

// Passing the other axis's current value back gives it a shift of zero, but the velocity is
// cleared on both axes.
void ScrollRect::setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }

Vec2 ScrollRect::normalizedPosition() const {
  Rect c = contentBounds();
  Rect v = viewBounds();
  auto axis = [](float cMin, float cSize, float vMin, float vSize) {
    // Content that fits has no scroll range to divide by, so it reports one end or the other.
    // Larger content of 800 in a view of 200, starting 150 before it, gives 150 / 600 = 0.25;
    // overstretched content gives values outside 0..1.
    if (cSize <= vSize) return cMin > vMin ? 1.f : 0.f;
    return (vMin - cMin) / (cSize - vSize);
  };
  return {axis(c.x, c.w, v.x, v.w), axis(c.y, c.h, v.y, v.h)};
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
  Node* cn = content.get();
  if (!cn) return;
  Rect c = contentBounds();
  Rect v = viewBounds();
  Vec2 pos = cn->transform().anchoredPosition();
  // The inverse of normalizedPosition: the wanted start of the content minus its present start is
  // the shift. An axis on which the content fits is left alone.
  if (c.w > v.w) pos.x += (v.x - p.x * (c.w - v.w)) - c.x;
  if (c.h > v.h) pos.y += (v.y - p.y * (c.h - v.h)) - c.y;
  setContentPosition(pos);
  velocity_ = {0, 0};
}

}  // namespace tess::scene
