/*
 * Checks the card letters against a table written out separately, in both directions for all 32
 * cards, then the texts and cards that must be refused.
 */
#include "table/card_deserializer.h"

#include <gtest/gtest.h>

#include <string>

namespace tess::table {
namespace {

// The wire's letter table, row by row: hearts, diamonds, spades, clubs; ranks 0 to 7.
constexpr const char* kTable[4] = {"abcdefgh", "ijklmnop", "qrstuvwx", "yzABCDEF"};

TEST(CardDeserializer, EveryCardHasItsLetterAndBack) {
  for (int suit = 0; suit < 4; ++suit) {
    for (int rank = 0; rank < 8; ++rank) {
      const std::string letter(1, kTable[suit][rank]);
      SCOPED_TRACE(letter);
      EXPECT_EQ(CardDeserializer::GetCard(suit, rank), letter);
      // No card has -1, so an output that was not written fails the checks below.
      int t = -1, n = -1;
      ASSERT_TRUE(CardDeserializer::GetNumbers(letter, t, n));
      EXPECT_EQ(t, suit);
      EXPECT_EQ(n, rank);
      EXPECT_EQ(CardDeserializer::decode(letter), (Card{suit, rank}));
    }
  }
}

TEST(CardDeserializer, LettersAreCaseSensitive) {
  EXPECT_EQ(CardDeserializer::decode("a"), (Card{0, 0}));
  EXPECT_EQ(CardDeserializer::decode("A"), (Card{3, 2}));
  EXPECT_EQ(CardDeserializer::decode("F"), (Card{3, 7}));
  EXPECT_EQ(CardDeserializer::decode("x"), (Card{2, 7}));
  EXPECT_EQ(CardDeserializer::decode("y"), (Card{3, 0}));
}

TEST(CardDeserializer, AnythingElseIsNoCardAndLeavesTheOutputs) {
  // "G" and "Z" are letters outside the table, and the two-byte character fails on its length. The
  // zero byte needs its explicit length of 1; without it the view would be empty and repeat the ""
  // case.
  const std::string_view texts[] = {"G", "Z", "aa", "", " a", "1", "\xC3\xA1", std::string_view("\0", 1)};
  for (std::string_view text : texts) {
    SCOPED_TRACE(std::string(text));
    // 9 is neither a suit nor a rank, so any write would show.
    int t = 9, n = 9;
    EXPECT_FALSE(CardDeserializer::GetNumbers(text, t, n));
    EXPECT_EQ(t, 9);
    EXPECT_EQ(n, 9);
    EXPECT_FALSE(CardDeserializer::decode(text));
  }
}

TEST(CardDeserializer, NoLetterForACardOutsideTheDeck) {
  // Suit and rank must be checked one by one: {0, 8} would otherwise give position 8, which is
  // "i", the first diamond.
  for (auto [suit, rank] : {std::pair{4, 0}, {-1, 0}, {0, 8}, {0, -1}, {3, 8}}) {
    EXPECT_EQ(CardDeserializer::GetCard(suit, rank), "") << suit << "," << rank;
  }
}

}  // namespace
}  // namespace tess::table
