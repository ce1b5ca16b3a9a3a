/*
 * Converts between server seats and screen places by their distance around the table, modulo 4;
 * the two location functions are inverses and must change together.
 */
#include "table/seat_mapping.h"

#include <cstddef>

namespace tess::table {
namespace {

// C++ keeps the sign in `%`, hence the second step: seat 0 seen from seat 3 is -3, which becomes
// 1, the left.
int mod4(int v) { return ((v % kSeatCount) + kSeatCount) % kSeatCount; }

}  // namespace

Location locationOfSeat(int seat, int playerSeat) {
  switch (mod4(seat - playerSeat)) {
    case 0: return Location::Bottom;
    case 1: return Location::Left;
    case 2: return Location::Top;
    default: return Location::Right;
  }
}

int seatAt(Location location, int playerSeat) {
  switch (location) {
    case Location::Bottom: return mod4(playerSeat);
    case Location::Left: return mod4(playerSeat + 1);
    case Location::Top: return mod4(playerSeat + 2);
    case Location::Right: return mod4(playerSeat + 3);
  }
  // Reached only by a value outside the enumerators.
  return mod4(playerSeat);
}

std::array<std::optional<Card>, kSeatCount> cardsBySeat(const CardList& trick, int startFrom) {
  std::array<std::optional<Card>, kSeatCount> out{};
  for (std::size_t i = 0; i < trick.size() && i < out.size(); ++i)
    out[static_cast<std::size_t>(mod4(startFrom + static_cast<int>(i)))] = trick[i];
  return out;
}

}  // namespace tess::table
