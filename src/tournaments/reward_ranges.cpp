/*
 * Groups a list of reward texts into ranges of places, looks places up in them, and prepares the
 * labels, text parts and cup index for showing them.
 */
#include "tournaments/reward_ranges.h"

#include <fmt/format.h>

namespace tess::tournaments {

RewardRanges rewardRanges(const std::vector<std::string>& rewards) {
  RewardRanges out;
  std::int32_t first = 1;
  std::size_t i = 0;
  while (i < rewards.size()) {
    std::size_t end = i + 1;
    while (end < rewards.size() && rewards[end] == rewards[i]) ++end;
    const auto length = static_cast<std::int32_t>(end - i);
    // The places of a run are first to first + length - 1: two equal texts from place 4 give (4,
    // 5), a single one (4, 0).
    out.push_back({{first, length == 1 ? 0 : first + length - 1}, rewards[i]});
    first += length;
    i = end;
  }
  return out;
}

bool contains(const PlaceRange& r, std::int32_t place) {
  // Without this case (2, 0) would hold no place, since 2 <= 0 is false.
  if (r.last == 0) return place == r.first;
  return r.first <= place && place <= r.last;
}

std::optional<std::string> rewardOfPlace(const RewardRanges& ranges, std::int32_t place) {
  for (const RewardRange& r : ranges)
    if (contains(r.range, place)) return r.reward;
  return std::nullopt;
}

std::string placeText(const PlaceRange& r) {
  if (r.last < 1) return fmt::format("{}", r.first);
  return fmt::format("{} - {}", r.first, r.last);
}

std::string compactPlaceText(const PlaceRange& r) {
  // Unlike placeText, a range (4, 4) becomes "4" here and not "4 - 4".
  if (r.last < 1 || r.last == r.first) return fmt::format("{}", r.first);
  return fmt::format("{}-{}", r.first, r.last);
}

namespace {

// The part must not be empty: find would match it at 0 forever.
std::string without(std::string text, std::string_view part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part)) text.erase(at, part.size());
  return text;
}

}  // namespace

RewardParts splitReward(std::string_view reward) {
  const bool lower = reward.find("vip") != std::string_view::npos;
  const bool upper = reward.find("Vip") != std::string_view::npos;
  if (!lower && !upper) return {std::string(reward), std::nullopt};
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t plus = reward.find('+'); plus != std::string_view::npos; plus = reward.find('+', start)) {
    pieces.emplace_back(reward.substr(start, plus - start));
    start = plus + 1;
  }
  pieces.emplace_back(reward.substr(start));
  RewardParts parts;
  parts.chips = pieces[0];
  // Pieces after the second are dropped. Without a "+" the whole text stays in chips and vip is
  // set but empty. When both spellings occur, only " vip" is removed.
  parts.vip = pieces.size() > 1 ? without(pieces[1], lower ? " vip" : " Vip") : std::string();
  return parts;
}

std::size_t cupIndex(int rowIndex, std::size_t cupCount) {
  if (cupCount == 0) return 0;
  // With 5 cups rows 0 to 3 keep their own index and row 7 gets 4; with 3 cups row 2 and later get
  // 2. A negative row also gets the last cup.
  if (rowIndex >= 0 && rowIndex <= 3 && static_cast<std::size_t>(rowIndex) < cupCount - 1)
    return static_cast<std::size_t>(rowIndex);
  return cupCount - 1;
}

}  // namespace tess::tournaments
