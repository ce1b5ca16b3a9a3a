#pragma once
// Layout: components that size or place rect transforms in the Layout phase, and the preferred
// sizes they read.
//
// The world runs every live LayoutController twice per dirty frame: layoutSize() from the leaves
// up (content size fitters), then layoutChildren() from the root down (layout groups).

#include <limits>

#include "platform/scene/component.h"
#include "platform/scene/math.h"

namespace tess::scene {

class Node;

class LayoutController {
 public:
  virtual ~LayoutController() = default;
  virtual void layoutSize() {}
  virtual void layoutChildren() {}
};

// Something with a size it would like (texts, images with a sprite, layout groups).
class LayoutElement {
 public:
  virtual ~LayoutElement() = default;
  // The preferred size when lines may be at most `maxWidth` wide.
  virtual Vec2 preferredSize(float maxWidth) const = 0;
};

// The preferred size of a node: from its layout group, else from a layout element on it, else its
// current size.
Vec2 preferredSizeOf(const Node& node, float maxWidth = std::numeric_limits<float>::infinity());

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class LayoutGroup : public Component, public LayoutController, public LayoutElement {
 public:
  explicit LayoutGroup(bool horizontal) : horizontal_(horizontal) {}

  Padding padding;
  float spacing = 0;
  Alignment childAlignment = Alignment::UpperLeft;
  bool childControlWidth = false;   // the group sets each child's width to its preferred width
  bool childControlHeight = false;
  bool childForceExpandWidth = false;  // children share the spare width
  bool childForceExpandHeight = false;
  bool horizontal() const { return horizontal_; }

  void layoutChildren() override;
  Vec2 preferredSize(float maxWidth) const override;

 private:
  bool horizontal_;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(true) {}
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(false) {}
};

class ContentSizeFitter : public Component, public LayoutController {
 public:
  enum class Fit { Unconstrained, PreferredSize };
  Fit horizontalFit = Fit::Unconstrained;
  Fit verticalFit = Fit::Unconstrained;

  void layoutSize() override;
};

}  // namespace tess::scene
