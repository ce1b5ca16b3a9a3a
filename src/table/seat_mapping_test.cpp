/*
 * Checks the seat geometry against hand-written tables, then the return of a trick from play order
 * to seat order.
 */
#include "table/seat_mapping.h"

#include <gtest/gtest.h>

namespace tess::table {
namespace {

TEST(SeatMapping, ThePartnerSitsAtTheTopAndTurnsRunUpwardThroughTheSeats) {
  struct Case {
    int playerSeat;
    std::array<Location, 4> bySeat;  // where server seats 0..3 are drawn
  };
  const Case cases[] = {
      {0, {Location::Bottom, Location::Left, Location::Top, Location::Right}},
      {1, {Location::Right, Location::Bottom, Location::Left, Location::Top}},
      {3, {Location::Left, Location::Top, Location::Right, Location::Bottom}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerSeat);
    for (int seat = 0; seat < 4; ++seat) {
      EXPECT_EQ(locationOfSeat(seat, c.playerSeat), c.bySeat[static_cast<std::size_t>(seat)]) << seat;
      // The inverse is checked on the same pair, so the two functions can't drift apart.
      EXPECT_EQ(seatAt(c.bySeat[static_cast<std::size_t>(seat)], c.playerSeat), seat);
    }
  }
  EXPECT_EQ(teamOfSeat(0), teamOfSeat(2));
  EXPECT_EQ(teamOfSeat(1), teamOfSeat(3));
  EXPECT_NE(teamOfSeat(0), teamOfSeat(1));
}

TEST(SeatMapping, ATrickIsPutBackInSeatOrder) {
  const Card c0{0, 0}, c1{1, 1}, c2{2, 2}, c3{3, 3};
  // Seat 2 leads, so the cards land at 2, 3, then 4 and 5 wrapped to 0 and 1.
  auto bySeat = cardsBySeat({c2, c3, c0, c1}, 2);
  EXPECT_EQ(bySeat[0], c0);
  EXPECT_EQ(bySeat[1], c1);
  EXPECT_EQ(bySeat[2], c2);
  EXPECT_EQ(bySeat[3], c3);

  // A short trick leaves the places it does not reach empty; a leader outside 0..3 wraps.
  bySeat = cardsBySeat({c3, c0}, 7);
  // Leader 7 wraps to seat 3, and the next card, at 8, to seat 0.
  EXPECT_EQ(bySeat[3], c3);
  EXPECT_EQ(bySeat[0], c0);
  EXPECT_FALSE(bySeat[1]);
  EXPECT_FALSE(bySeat[2]);
}

}  // namespace
}  // namespace tess::table
