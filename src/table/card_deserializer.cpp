/*
 * Turns a card into its letter by position in one string, and a letter back into a card through a
 * table built at compile time, so decoding is one array read without a search.
 */
#include "table/card_deserializer.h"

#include <array>
#include <cstdint>

namespace tess::table {

namespace {

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEF";
constexpr int kRanks = 8;
constexpr int kSuits = 4;
static_assert(kLetters.size() == kSuits * kRanks);

// For every byte, the index of its letter in kLetters, or -1.
constexpr std::array<std::int8_t, 256> makeIndex() {
  std::array<std::int8_t, 256> index{};
  for (auto& i : index) i = -1;
  for (std::size_t i = 0; i < kLetters.size(); ++i) {
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    index[static_cast<unsigned char>(kLetters[i])] = static_cast<std::int8_t>(i);
  }
  return index;
}

constexpr auto kIndex = makeIndex();

}  // namespace

std::string_view CardDeserializer::GetCard(int cardType, int cardNumber) {
  if (cardType < 0 || cardType >= kSuits || cardNumber < 0 || cardNumber >= kRanks) return {};
  // Clubs rank 2 is 3 * 8 + 2 = 26, the letter "A". The view points into the constant string, so
  // it stays valid.
  return kLetters.substr(static_cast<std::size_t>(cardType * kRanks + cardNumber), 1);
}

bool CardDeserializer::GetNumbers(std::string_view card, int& cardType, int& cardNumber) {
  if (card.size() != 1) return false;
  const int i = kIndex[static_cast<unsigned char>(card.front())];
  if (i < 0) return false;
  // "x" has index 23: 23 / 8 = 2 (spades) and 23 % 8 = 7.
  cardType = i / kRanks;
  cardNumber = i % kRanks;
  return true;
}

std::optional<Card> CardDeserializer::decode(std::string_view card) {
  Card out;
  if (!GetNumbers(card, out.cardType, out.cardNumber)) return std::nullopt;
  return out;
}

}  // namespace tess::table
