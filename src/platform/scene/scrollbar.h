#pragma once
// A scrollbar: a handle that covers `size` (0..1) of its track, at `value` (0..1) along it, moved
// by dragging. A scroll area linked to it (ScrollRect::setVerticalScrollbar and the horizontal
// one) keeps size and value in step with its content, and a drag of the handle scrolls it.

#include "platform/core/event.h"
#include "platform/scene/pointer_events.h"
#include "platform/scene/selectable.h"

namespace tess::scene {

class Scrollbar : public Selectable, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  enum class Direction { LeftToRight, BottomToTop };

  // Moves inside its parent, the track.
  NodeHandle handleRect;
  Direction direction() const { return direction_; }
  void setDirection(Direction d);

  float value() const { return value_; }
  // Clamped to 0..1; raises onValueChanged when it changes (unless `notify` is false).
  void setValue(float v, bool notify = true);
  float size() const { return size_; }
  void setSize(float s);  // clamped to 0..1
  Event<float> onValueChanged;

  void onBeginDrag(PointerEvent& e) override;
  void onDrag(PointerEvent& e) override;
  void onEndDrag(PointerEvent& e) override;

 protected:
  void onEnable() override;

 private:
  Node* track() const;
  float along(Vec2 v) const { return direction_ == Direction::LeftToRight ? v.x : v.y; }
  void updateVisuals();

  Direction direction_ = Direction::LeftToRight;
  float value_ = 0;
  float size_ = 0.2f;
  bool dragging_ = false;
  float grabOffset_ = 0;  // pointer minus handle centre along the track, in track units
};

}  // namespace tess::scene
