/*
 * Moves a page by its own width or height with an eased tween on one axis. The two item classes
 * turn a direction into a signed distance, and the shared slide adds it to the running slide's
 * target or to the page's place.
 */
#include "shell/flow_items.h"

namespace tess::shell {
namespace flow_detail {

void Slide::start(scene::Component& owner, const scene::NodeHandle& page, int axis, float by) {
  scene::Node* n = page.get();
  if (!n) return;
  const scene::Vec2 p = n->transform().anchoredPosition();
  // If a slide from 0 to 400 is at 241 when the next press comes, the new target is 800, not 641.
  // This must be read before the kill below, which ends the running state.
  const float from = running() ? target_ : (axis == 0 ? p.x : p.y);
  tween_.kill();
  target_ = from + by;
  scene::NodeHandle h = page;
  tween_ = tween::to<float>(
               owner.lifetimeToken(),
               [h, axis] {
                 const scene::Vec2 v = h ? h->transform().anchoredPosition() : scene::Vec2{};
                 return axis == 0 ? v.x : v.y;
               },
               [h, axis](float value) {
                 scene::Node* node = h.get();
                 if (!node) return;
                 // The position is read afresh so that the other axis keeps its current value.
                 scene::Vec2 v = node->transform().anchoredPosition();
                 (axis == 0 ? v.x : v.y) = value;
                 node->transform().setAnchoredPosition(v);
               },
               target_, kSeconds)
               .setEase(tween::Ease::OutExpo);
}

}  // namespace flow_detail

scene::RectTransform* HorizontalFlowItem::RectTransform() const {
  scene::Node* n = _rectTransform.get();
  return n ? &n->transform() : nullptr;
}

void HorizontalFlowItem::Move(Direction direction) {
  scene::RectTransform* t = RectTransform();
  if (!t) return;
  // The size is taken at the time of the press, so a resized page moves by its new width.
  const float w = t->rect().w;
  slide_.start(*this, _rectTransform, 0, direction == Direction::Right ? w : -w);
}

scene::RectTransform* VerticalFlowItem::RectTransform() const {
  scene::Node* n = _rectTransform.get();
  return n ? &n->transform() : nullptr;
}

void VerticalFlowItem::Move(Direction direction) {
  scene::RectTransform* t = RectTransform();
  if (!t) return;
  const float h = t->rect().h;
  // Up is positive on this axis, so moving down subtracts the height.
  slide_.start(*this, _rectTransform, 1, direction == Direction::Down ? -h : h);
}

}  // namespace tess::shell
