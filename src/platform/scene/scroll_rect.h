#pragma once
// A scroll area: drags move its content inside the viewport (this node's rectangle), per axis.
// After release the content keeps moving with its velocity, slowed by `decelerationRate` per
// second; with elastic movement it can be pulled past its edges and springs back (elasticity is
// the spring's time in seconds). Drag events may be forwarded from code.

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/pointer_events.h"

namespace tess::scene {

class Scrollbar;

class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler, public ScrollHandler {
 public:
  enum class Movement { Unrestricted, Elastic, Clamped };

  NodeHandle content;
  NodeHandle viewport;  // this node when empty
  bool horizontal = true;
  bool vertical = true;
  Movement movementType = Movement::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the velocity left after one second
  float scrollSensitivity = 1.f;

  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }
  bool dragging() const { return dragging_; }

  // 0..1 per axis: (0, 0) shows the content's bottom-left, (1, 1) its top-right.
  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 p);
  void stopMovement() { velocity_ = {0, 0}; }
  // Moves the content by `delta` (in its parent's units) for code that rearranges it, such as an
  // endless carousel moving a child from one end to the other: a drag in progress carries on from
  // the new place and the velocity is kept.
  void shiftContent(Vec2 delta);
  // One axis of the normalized position; the other stays.
  void setHorizontalNormalizedPosition(float x);
  void setVerticalNormalizedPosition(float y);

  // Scrollbars kept in step with the content each frame (size: the visible part; value: the
  // normalized position); dragging one scrolls the content. nullptr unlinks.
  void setHorizontalScrollbar(Scrollbar* bar);
  void setVerticalScrollbar(Scrollbar* bar);
  Scrollbar* horizontalScrollbar() const;
  Scrollbar* verticalScrollbar() const;

  Event<Vec2> onValueChanged;

  void onBeginDrag(PointerEvent& e) override;
  void onDrag(PointerEvent& e) override;
  void onEndDrag(PointerEvent& e) override;
  void onScroll(PointerEvent& e, Vec2 wheel) override;
  void onUpdate(float dt) override;
  // While dragged or gliding, while elastic content is out of bounds, and until the scrollbars and
  // listeners have seen the last position.
  bool needsUpdate() const override;

 private:
  Node* viewNode() const;
  // Content and view bounds in the viewport's space.
  Rect contentBounds() const;
  Rect viewBounds() const;
  // How far the content must move to be back inside the view (after moving it by `delta`).
  Vec2 offsetFor(Vec2 delta) const;
  void setContentPosition(Vec2 anchored);
  Vec2 pointerLocal(const PointerEvent& e) const;
  void updateScrollbars(Vec2 normalized);

  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 pointerStart_;
  Vec2 contentStart_;
  Vec2 prevPosition_;
  bool hasPrev_ = false;
  Vec2 lastNormalized_{-1, -1};
  Handle<Component> hbar_, vbar_;
  Subscription hbarChanged_, vbarChanged_;
};

}  // namespace tess::scene
