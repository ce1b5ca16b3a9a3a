#pragma once
// What a tournament pays per place, as the client groups it: neighbouring places with the same
// reward text form one range. The client does not compute rewards; it only groups the server's texts
// (one per rewarded place, place 1 first) and finds the range of a place.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tess::tournaments {

// Places first to last; last 0 stands for the single place `first`.
struct PlaceRange {
  std::int32_t first = 0;
  std::int32_t last = 0;
  bool operator==(const PlaceRange&) const = default;
};

struct RewardRange {
  PlaceRange range;
  std::string reward;
  bool operator==(const RewardRange&) const = default;
};

// Lowest places first.
using RewardRanges = std::vector<RewardRange>;

// Runs of equal texts (compared byte for byte) become ranges: 1000, 500, 100, 100, 100 give
// (1, 0) 1000, (2, 0) 500, (3, 5) 100. No texts, no ranges.
RewardRanges rewardRanges(const std::vector<std::string>& rewards);

// Place p lies in (a, b) when b is 0 and p is a, or when a <= p <= b.
bool contains(const PlaceRange& range, std::int32_t place);

// The reward of the first range holding `place`; nothing when none does.
std::optional<std::string> rewardOfPlace(const RewardRanges& ranges, std::int32_t place);

// "1" for a single place (last below 1), "4 - 10" for a range.
std::string placeText(const PlaceRange& range);

// The labels of the older rewards list: "1" for a single place, "3-5" for a range.
std::string compactPlaceText(const PlaceRange& range);

// A reward text split into its chip amount and its VIP part: a text holding "vip" or "Vip" is cut
// at each "+"; the chips are the first piece and the VIP amount the second without " vip" (or
// " Vip"); "5000 + 1 month vip" gives "5000 " and " 1 month". Any other text is chips alone.
struct RewardParts {
  std::string chips;
  std::optional<std::string> vip;  // shown only when set
  bool operator==(const RewardParts&) const = default;
};
RewardParts splitReward(std::string_view reward);

// The cup picture of a rewards row: rows 0 to 3 have their own, every later row the last one.
std::size_t cupIndex(int rowIndex, std::size_t cupCount);

}  // namespace tess::tournaments
