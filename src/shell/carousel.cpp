/*
 * Drag events and the scroll area's value changes drive the wrapping and the focusing, which take
 * turns through two flags. A drag's start drops the focus, disables the buttons and allows
 * wrapping; its end sets canFocus, and from then on value changes retry the focus until the area
 * is slow enough. Taking the focus clears canFocus and turns wrapping off until the next drag. The
 * item scaling stands apart: it depends only on where its own node and the two borders are in the
 * world.
 */
#include "shell/carousel.h"

#include <cmath>
#include <limits>

#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"

namespace tess::shell {
namespace {

using scene::Vec2;
using scene::Vec3;

// Leaves the distance squared, which is enough for comparing, and ignores z.
float distanceSquared(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

// ---- InfiniteScroll -----------------------------------------------------------------------------------

void InfiniteScroll::onCreated() { canScroll = true; }

// Subscribed at the start rather than on creation, so that code that adds the component and then
// sets its scroll area (not only a template) gets a working carousel.
void InfiniteScroll::onStart() {
  if (scene::ScrollRect* area = scrollView.get()) {
    scene::Handle<InfiniteScroll> self(this);
    valueChanged_ = area->onValueChanged.subscribe([self](Vec2) {
      InfiniteScroll* s = self.get();
      // While a finger drags, onDrag does the wrapping with its narrower edge, so this path stays
      // out.
      if (s && s->isActiveAndEnabled() && s->canScroll && !s->isDragging) s->wrap(kFreeEdge);
    });
  }
}

// Reordering a child and shifting the content belong together: the shift cancels the jump that the
// layout would otherwise give the other children. With eight items 100 wide, 20 apart, in an area
// 600 wide, the row is 940 wide and can scroll 340. At content x -50 the normalized x is 50/340,
// about 0.15, so with edge 0.2 the last item goes to the front and the content moves by -120 to
// -170, which is 0.5 and clear of both edges.
void InfiniteScroll::wrap(float edge) {
  scene::ScrollRect* area = scrollView.get();
  scene::Node* content = area ? area->content.get() : nullptr;
  if (!content || content->childCount() < 2) return;
  // A row no wider than the area has no edge to near (and no normalized position to speak of).
  scene::Node* viewport = area->viewport ? area->viewport.get() : &area->node();
  if (content->transform().size().x <= viewport->transform().size().x) return;
  const float spacing = horizontalLayoutGroup ? horizontalLayoutGroup->spacing : 0.f;
  const float x = area->normalizedPosition().x;
  if (x <= edge) {
    scene::Node* last = content->lastChild();
    last->setAsFirstSibling();
    area->shiftContent({-(last->transform().size().x + spacing), 0});
  } else if (x >= 1 - edge) {
    // The mirror case: the row loses a child at its left, so the content moves right by that
    // child's width plus the spacing.
    scene::Node* first = content->firstChild();
    first->setAsLastSibling();
    area->shiftContent({first->transform().size().x + spacing, 0});
  }
}

void InfiniteScroll::onBeginDrag(scene::PointerEvent&) { isDragging = true; }

void InfiniteScroll::onDrag(scene::PointerEvent&) {
  if (!canScroll) return;
  // The children's widths as laid out now, before one of them moves.
  if (scene::World* w = world()) w->layout();
  wrap(kDragEdge);
}

void InfiniteScroll::onEndDrag(scene::PointerEvent&) { isDragging = false; }

// ---- ScrollerFocus ------------------------------------------------------------------------------------

scene::Node* ScrollerFocus::content() const {
  scene::ScrollRect* area = scrollView.get();
  return area ? area->content.get() : nullptr;
}

void ScrollerFocus::onStart() {
  if (scene::ScrollRect* area = scrollView.get()) {
    scene::Handle<ScrollerFocus> self(this);
    valueChanged_ = area->onValueChanged.subscribe([self](Vec2) {
      if (ScrollerFocus* s = self.get(); s && s->isActiveAndEnabled()) s->focusNearest();
    });
  }
}

// Called on release and again on value changes; it returns without effect until canFocus is set
// and the speed has dropped to kFocusSpeed.
void ScrollerFocus::focusNearest() {
  scene::ScrollRect* area = scrollView.get();
  scene::Node* items = content();
  if (!canFocus || !area || !items || items->childCount() == 0) return;
  if (scene::length(area->velocity()) > kFocusSpeed) return;
  area->stopMovement();
  const Vec3 centre = area->node().transform().worldPosition();
  scene::Node* nearest = nullptr;
  // Starting from infinity lets the first child be taken, so nearest is set once the loop ends.
  // The early break relies on the children standing in order along the row.
  float best = std::numeric_limits<float>::infinity();
  for (scene::Node* child : items->children()) {
    const float d = distanceSquared(centre, child->transform().worldPosition());
    // The row only gets farther from here on; an equal distance moves the choice on.
    if (d > best) break;
    best = d;
    nearest = child;
  }
  focusedItemButton = nearest->getComponentInChildren<scene::Button>(true);
  if (scene::Button* button = focusedItemButton.get()) button->setInteractable(true);
  scene::RectTransform* rt = &items->transform();
  // The content moves by the gap between the item and the centre. With the centre at 500, the item
  // at 560 and the content at 270, the target is 270 + (500 - 560) = 210.
  const float targetX = rt->worldPosition().x + (centre.x - nearest->transform().worldPosition().x);
  // The slide is tied to the content's lifetime token, the same key with which onBeginDrag and
  // onDisable kill it.
  tween::to<float>(
      items->lifetimeToken(), [rt] { return rt->worldPosition().x; },
      [rt](float x) {
        Vec3 p = rt->worldPosition();
        p.x = x;
        rt->setWorldPosition(p);
      },
      targetX, kFocusSeconds);
  // Value changes raised during the slide now return at the first check instead of starting
  // another focus.
  canFocus = false;
  // A wrap would shift the content while the slide is writing its position.
  if (InfiniteScroll* carousel = infiniteScrollRect.get()) carousel->SetScroll(false);
}

void ScrollerFocus::onBeginDrag(scene::PointerEvent&) {
  if (scene::Node* items = content()) {
    for (scene::Button* button : items->getComponentsInChildren<scene::Button>(true)) {
      button->setInteractable(false);
    }
    // Otherwise a slide still running would pull the row against the finger.
    tween::killTarget(items->lifetimeToken());
  }
  focusedItemButton.reset();
  canFocus = false;
  if (InfiniteScroll* carousel = infiniteScrollRect.get()) carousel->SetScroll(true);
}

void ScrollerFocus::onEndDrag(scene::PointerEvent&) {
  canFocus = true;
  // A row released at rest may bring no further value change, so the focus is tried at once.
  focusNearest();
}

void ScrollerFocus::onEnable() {
  scene::Node* items = content();
  if (!items) return;
  scene::Button* focused = focusedItemButton.get();
  // Negating the focused item's local x brings it to the content's anchor point: an item at local
  // x 290 puts the content at -290.
  items->transform().setAnchoredPosition(focused ? Vec2{-focused->node().transform().localPosition().x, 0} : Vec2{0, 0});
}

void ScrollerFocus::onDisable() {
  scene::Node* items = content();
  if (!items) return;
  // The slide is killed before the position is reset, or it would write over the reset. The
  // focused button is kept for onEnable to return to.
  tween::killTarget(items->lifetimeToken());
  if (scene::ScrollRect* area = scrollView.get()) area->stopMovement();
  items->transform().setAnchoredPosition({0, 0});
}

// ---- ScrollItemScale ----------------------------------------------------------------------------------

float ScrollItemScale::ScaleAt(float x, float left, float right, float scaleFactor) {
  // Written as a negation so that a NaN border also gives 1.
  if (!(right > left) || x < left || x > right) return 1.f;
  const float t = (x - left) / (right - left);
  // The scale falls off linearly on both sides of the middle. Between 200 and 800 with factor 0.7,
  // x = 350 gives t = 0.25, then 0.7 * 0.5 + 1 = 1.35.
  return scaleFactor * (1.f - 2.f * std::fabs(t - 0.5f)) + 1.f;
}

std::optional<float> ScrollItemScale::scaleHere() const {
  const scene::Node* left = leftBorder.get();
  const scene::Node* right = rightBorder.get();
  if (!left || !right) return std::nullopt;
  return ScaleAt(node().transform().worldPosition().x, left->transform().worldPosition().x,
                 right->transform().worldPosition().x, scaleFactor);
}

void ScrollItemScale::onUpdate(float) {
  if (const auto s = scaleHere()) node().transform().setLocalScale({*s, *s, *s});
}

bool ScrollItemScale::needsUpdate() const {
  const auto s = scaleHere();
  // The exact comparison works because onUpdate stores the result of this same calculation, so an
  // item that has not moved compares equal.
  return s && node().transform().localScale() != scene::Vec3{*s, *s, *s};
}

}  // namespace tess::shell
