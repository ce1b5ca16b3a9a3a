#pragma once
// The endless horizontal carousel (the badge row of the profile panel): three components on a
// horizontal scroll area whose content is laid out by a horizontal layout group.
//
// InfiniteScroll moves the content's last child to the front (or the first to the end) when the
// area nears an edge, so the row never ends. ScrollerFocus waits after a release until the area has
// slowed to 50 units a second, then stops it and slides the item nearest the centre there over
// 0.5 s, making only that item's button pressable. ScrollItemScale, on each item, enlarges the item
// as it nears the centre of its zone.

#include <optional>
#include <string_view>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/layout.h"
#include "platform/scene/object.h"
#include "platform/scene/pointer_events.h"
#include "platform/scene/scroll_rect.h"
#include "platform/scene/selectable.h"
#include "shell/durations.h"

namespace tess::shell {

class InfiniteScroll : public scene::Component,
                       public scene::BeginDragHandler,
                       public scene::DragHandler,
                       public scene::EndDragHandler {
 public:
  // While the area moves on its own it wraps below this normalized x or above 1 minus it; under a
  // finger only right at the edges.
  static constexpr float kFreeEdge = 0.2f;
  static constexpr float kDragEdge = 0.01f;

  scene::Handle<scene::ScrollRect> scrollView;
  scene::Handle<scene::HorizontalLayoutGroup> horizontalLayoutGroup;
  bool canScroll = true;
  bool isDragging = false;

  void SetScroll(bool active) { canScroll = active; }

  void onBeginDrag(scene::PointerEvent& e) override;
  void onDrag(scene::PointerEvent& e) override;
  void onEndDrag(scene::PointerEvent& e) override;

 protected:
  void onCreated() override;
  void onStart() override;

 private:
  // Moves one child from the end the area nears to the other end, keeping what is seen in place.
  void wrap(float edge);

  Subscription valueChanged_;
};

class ScrollerFocus : public scene::Component, public scene::BeginDragHandler, public scene::EndDragHandler {
 public:
  static constexpr float kFocusSpeed = 50.f;
  static constexpr float kFocusSeconds = durations::kCarouselFocus;

  scene::Handle<scene::ScrollRect> scrollView;
  scene::Handle<InfiniteScroll> infiniteScrollRect;
  bool canFocus = false;
  scene::Handle<scene::Button> focusedItemButton;

  void onBeginDrag(scene::PointerEvent& e) override;
  void onEndDrag(scene::PointerEvent& e) override;

 protected:
  void onStart() override;
  void onEnable() override;
  void onDisable() override;

 private:
  // Once the area is slow enough: stops it and slides the item nearest its centre there.
  void focusNearest();
  scene::Node* content() const;

  Subscription valueChanged_;
};

class ScrollItemScale : public scene::Component {
 public:
  scene::NodeHandle leftBorder;
  scene::NodeHandle rightBorder;
  float scaleFactor = 0.7f;

  // The scale of an item at world x between the borders: 1 + scaleFactor at the middle, 1 at both
  // borders and outside (and for a zone without width).
  static float ScaleAt(float x, float left, float right, float scaleFactor);

  void onUpdate(float dt) override;
  // When the item's scale is not yet the one its place gives it (the row moved).
  bool needsUpdate() const override;

 private:
  // The scale the item's place gives it; nullopt without both borders.
  std::optional<float> scaleHere() const;
};

}  // namespace tess::shell
