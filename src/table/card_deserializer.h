#pragma once
// The card letters of the wire. Every card that crosses between the table server and the client is
// one letter: the character at position 8 * suit + rank of "a".."z" followed by "A".."F" (hearts "a"
// to "h", diamonds "i" to "p", spades "q" to "x", clubs "y", "z", "A" to "F"). Letters are
// case-sensitive: "a" is hearts rank 0, "A" clubs rank 2.

#include <optional>
#include <string_view>

#include "table/card.h"

namespace tess::table {

class CardDeserializer {
 public:
  // The letter of a card; the empty text for a suit outside 0..3 or a rank outside 0..7.
  static std::string_view GetCard(int cardType, int cardNumber);
  static std::string_view GetCard(Card card) { return GetCard(card.cardType, card.cardNumber); }

  // The suit and rank of one of the 32 letters. Any other text (empty, longer than one character,
  // another character) writes nothing, so both outputs keep what the caller put there, and answers
  // false. Costs the same for every letter.
  static bool GetNumbers(std::string_view card, int& cardType, int& cardNumber);

  // The card of a letter, or nothing for a text that is not one of the 32 letters.
  static std::optional<Card> decode(std::string_view card);
};

}  // namespace tess::table
