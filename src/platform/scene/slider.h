#pragma once
// A horizontal slider from minValue (left) to maxValue (right). A press on the track moves the
// value to the pointer, a drag follows it (a press on the handle keeps the handle's offset under
// the pointer). The fill node stretches from the left to the value; the handle node sits at it.
// With wholeNumbers the value is rounded.

#include "platform/core/event.h"
#include "platform/scene/pointer_events.h"
#include "platform/scene/selectable.h"

namespace tess::scene {

class Slider : public Selectable, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  NodeHandle fillRect;
  // Moves inside its parent, the track; without a handle the track is the fill's parent, else
  // the slider's own node.
  NodeHandle handleRect;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  // Changing the range or rounding keeps the value inside it (without raising onValueChanged).
  void setMinValue(float v);
  void setMaxValue(float v);
  void setWholeNumbers(bool whole);

  float value() const { return value_; }
  // Clamped and rounded; raises onValueChanged when the value changes (unless `notify` is false).
  void setValue(float v, bool notify = true);
  // 0..1 across the range.
  float normalizedValue() const;
  void setNormalizedValue(float n, bool notify = true);
  Event<float> onValueChanged;

  void onPointerDown(PointerEvent& e) override;
  void onBeginDrag(PointerEvent& e) override;
  void onDrag(PointerEvent& e) override;
  void onEndDrag(PointerEvent& e) override;

 protected:
  void onEnable() override;

 private:
  Node* track() const;
  void moveTo(const PointerEvent& e);
  void updateVisuals();
  float clampValue(float v) const;

  float min_ = 0, max_ = 1;
  bool whole_ = false;
  float value_ = 0;
  float grabOffset_ = 0;  // pointer x minus handle centre, in track units
};

}  // namespace tess::scene
