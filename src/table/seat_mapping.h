#pragma once
// Where the server's seats sit on the screen, and which team each belongs to.
//
// With the local player at server seat p, seat p is drawn at the bottom, p + 1 on the left, p + 2
// (the partner) at the top and p + 3 on the right, all modulo 4. Seats 0 and 2 form team 0, seats 1
// and 3 team 1. Turn order runs upward through the server's seats (3 is followed by 0).

#include <array>
#include <optional>

#include "table/card.h"

namespace tess::table {

enum class Location { Right = 0, Left = 1, Top = 2, Bottom = 3 };

inline constexpr int kSeatCount = 4;

// The screen place of server seat `seat` (0 to 3) for a local player at server seat `playerSeat`.
Location locationOfSeat(int seat, int playerSeat);
// The server seat shown at `location`.
int seatAt(Location location, int playerSeat);
constexpr int teamOfSeat(int seat) { return seat % 2; }

// A closed trick's cards, given in the order of play with server seat `startFrom` leading, put at
// the index of the seat that played each (index k holds seat k's card). Cards beyond four, and the
// places of a trick shorter than four, stay empty.
std::array<std::optional<Card>, kSeatCount> cardsBySeat(const CardList& trick, int startFrom);

}  // namespace tess::table
