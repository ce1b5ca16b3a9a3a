#pragma once
// A playing card of the table's data model: a suit and a rank index.

#include <vector>

namespace tess::table {

// cardType: 0 hearts, 1 diamonds, 2 spades, 3 clubs (4 names no trump in bidding, never a card).
// cardNumber: the rank index 0 to 7 within the suit, shared with the server as an opaque number.
struct Card {
  int cardType = 0;
  int cardNumber = 0;

  bool operator==(const Card&) const = default;
};

using CardList = std::vector<Card>;

inline constexpr int kNoTrump = 4;

}  // namespace tess::table
