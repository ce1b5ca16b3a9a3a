#pragma once
// The wheel data reply read whole: whether a roll is allowed now, the twelve sectors in wheel order
// and the server's winning sector. A reply that cannot be drawn (not twelve sectors, a segment out
// of 0..11, an unknown kind, a text that is not a text) or whose winner cannot be paid (a discount
// without a multiplier 1..4 or a positive duration) is refused whole, with the reason; the wheel
// and its button then stay as they were.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tess::rewards {

// A sector's prize kind, by the server's exact names.
enum class RewardType { red = 0, yellow = 1, green = 2, discount = 3 };
std::optional<RewardType> rewardTypeNamed(std::string_view name);
const char* rewardTypeName(RewardType type);

struct WheelSector {
  RewardType kind = RewardType::red;
  std::string text;
};

struct WheelData {
  static constexpr int kSectorCount = 12;
  bool allowed = false;  // false: nothing else was read
  int segment = 0;
  std::array<WheelSector, kSectorCount> sectors{};
  // The winning discount's store multiplier and how long it lasts from the collect (milliseconds).
  int discountMultiplier = 0;
  std::int64_t discountMilliseconds = 0;

  const WheelSector& winner() const { return sectors[static_cast<std::size_t>(segment)]; }
  // The winning chip sector's amount; nothing when its text is not a whole number.
  std::optional<int> winnerChips() const;
};

// The reply read whole, or nothing with the reason in `error`. "allowed" other than true gives a
// record with allowed false (the normal answer when no roll is due).
std::optional<WheelData> readWheelData(const nlohmann::json& reply, std::string& error);

}  // namespace tess::rewards
