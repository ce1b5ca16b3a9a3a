#pragma once
// The pages of multi-step panels (the steps of creating a team, a team's information and conditions,
// the rules and tips pages) slide one page width (HorizontalFlowItem) or height (VerticalFlowItem)
// in either direction over 0.75 s with an OutExpo ease. A panel moves all its pages at once with the
// same direction; a page fills itself in Initialize() when the panel opens.
//
// A slide asked for while the previous one still runs goes on from where that one was going, not
// from where the page happens to be: quick repeated presses move the row by whole pages and the
// pages never end up between two places.

#include <optional>

#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween.h"
#include "shell/durations.h"

namespace tess::shell {

namespace flow_detail {
// Slides one axis of a page's anchored position by `by` from `from` (the running slide's end, or the
// page's place).
class Slide {
 public:
  static constexpr float kSeconds = durations::kFlowSlide;
  void start(scene::Component& owner, const scene::NodeHandle& page, int axis, float by);
  bool running() const { return tween_.isActive(); }

 private:
  tween::Tween tween_;
  float target_ = 0.f;
};
}  // namespace flow_detail

class HorizontalFlowItem : public scene::Component {
 public:
  enum class Direction { Left = 0, Right = 1 };

  scene::NodeHandle _rectTransform;
  scene::RectTransform* RectTransform() const;

  virtual void Initialize() {}
  // Right: x + width; Left: x - width.
  void Move(Direction direction);
  bool moving() const { return slide_.running(); }

 private:
  flow_detail::Slide slide_;
};

class VerticalFlowItem : public scene::Component {
 public:
  enum class Direction { Up = 0, Down = 1 };

  scene::NodeHandle _rectTransform;
  scene::RectTransform* RectTransform() const;

  virtual void Initialize() {}
  // Down: y - height; Up: y + height.
  void Move(Direction direction);
  bool moving() const { return slide_.running(); }

 private:
  flow_detail::Slide slide_;
};

}  // namespace tess::shell
