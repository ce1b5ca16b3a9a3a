#pragma once
// A finger on the table's screen for tests: presses nodes found by name where a player would, through
// the input event system, as a person's touches reach the widgets.

#include <memory>
#include <string>
#include <string_view>

#include "platform/input/event_system.h"
#include "platform/scene/canvas.h"
#include "platform/scene/node.h"
#include "table/card_view.h"

namespace tess::table::testing {

class TableTouch {
 public:
  // With an event system of its own, or through the client's.
  explicit TableTouch(scene::World& world) : owned_(std::make_unique<input::EventSystem>(world)), events_(*owned_) {}
  explicit TableTouch(input::EventSystem& events) : events_(events) {}

  input::EventSystem& events() { return events_; }

  // The screen point of a node's local point.
  static scene::Vec2 screenOf(const scene::Node& node, scene::Vec2 local = {}) {
    return node.transform().localToScreen(local);
  }
  // The middle of a node; true when a press there reaches the node or one of its children.
  bool tap(const scene::Node& node) { return tapAt(node, {}); }
  bool touchable(const scene::Node& node) const { return hits(node, {}); }
  // A card as a player touches it in the fanned hand: where it shows, near its upper left corner,
  // which the next card does not cover, or else near its upper right corner or its middle (a card
  // on its way across the board can lie over the corner of the last card for a moment).
  bool tapCard(const CardView& card) { return tapAt(card.node(), cardPoint(card)); }
  bool touchableCard(const CardView& card) const { return hits(card.node(), cardPoint(card)); }
  // What a finger at the card's first touch point reaches instead, for a test's message.
  std::string whatCovers(const CardView& card) const {
    if (!events_.enabled()) return "input is off";
    const scene::Node* hit = events_.hitTest(screenOf(card.node(), kCardPoints[0]));
    if (!hit) return "nothing is there";
    const scene::Node& top = hit->parent() ? *hit->parent() : *hit;
    const scene::Vec2 at = screenOf(top);
    return hit->pathFrom(nullptr) + (scene::CanvasGroup::effectiveInteractable(*hit) ? "" : " (closed to touches)") +
           " at " + std::to_string(at.x) + "," + std::to_string(at.y);
  }

 private:
  static constexpr scene::Vec2 kCardPoints[] = {
      {-CardView::kContainerSize.x / 2 + 40, CardView::kContainerSize.y / 2 - 70},
      {CardView::kContainerSize.x / 2 - 40, CardView::kContainerSize.y / 2 - 70},
      {0, 0},
  };
  scene::Vec2 cardPoint(const CardView& card) const {
    for (const scene::Vec2 point : kCardPoints)
      if (hits(card.node(), point)) return point;
    return kCardPoints[0];
  }
  // A finger reaches the node only where a press there would reach it: input on, the node (or a
  // child) on top at that point, and no canvas group above it closed to touches.
  bool hits(const scene::Node& node, scene::Vec2 local) const {
    if (!events_.enabled()) return false;
    scene::Node* hit = events_.hitTest(screenOf(node, local));
    return hit && (hit == &node || node.isAncestorOf(hit)) && scene::CanvasGroup::effectiveInteractable(*hit);
  }
  bool tapAt(const scene::Node& node, scene::Vec2 local) {
    const bool onNode = hits(node, local);
    const scene::Vec2 at = screenOf(node, local);
    events_.pointerDown(input::EventSystem::kMousePointer, at);
    events_.pointerUp(input::EventSystem::kMousePointer, at);
    return onNode;
  }

  std::unique_ptr<input::EventSystem> owned_;
  input::EventSystem& events_;
};

}  // namespace tess::table::testing
