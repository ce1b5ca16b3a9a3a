#pragma once
// The decisions the lobby's snapping carousels share (the table cards and the tournament cards):
// which card a released drag settles on and which card a tap beside the centre brings.

#include <optional>

namespace tess::shell::carousel_rules {

// `nearest` is the card nearest the centre, `offset` how far it stands right of the centre (world
// units; negative: left), `dragDelta` the content's movement over the drag (end minus start). A card
// standing more than `backDistance` past the centre against the drag gives way to its neighbour in
// the drag's direction, within first..last.
inline int snapTarget(int nearest, float offset, float dragDelta, int first, int last, float backDistance) {
  if (dragDelta > 0.f && offset > backDistance && nearest > first) return nearest - 1;
  if (dragDelta < 0.f && -offset > backDistance && nearest < last) return nearest + 1;
  return nearest;
}

// A tap left of the centre brings the card before `selected`, right of it the card after; at the
// ends and exactly at the centre nothing moves.
inline std::optional<int> tapTarget(int selected, float pressX, float centreX, int first, int last) {
  if (pressX < centreX) return selected > first ? std::optional<int>(selected - 1) : std::nullopt;
  if (pressX > centreX) return selected < last ? std::optional<int>(selected + 1) : std::nullopt;
  return std::nullopt;
}

}  // namespace tess::shell::carousel_rules
