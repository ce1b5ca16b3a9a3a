#pragma once
// The badges of the player: the records the server sends (one per badge, with its level, its
// progress and the next level's reward), the rows the badges screen shows built from them, the
// overall badges level, and the account's badge levels.
//
// A list is checked whole before anything changes: a reply that is not a list of badge records, a
// badge named twice, a reward list with two items of one colour, a refresh of a badge with no row
// or (below level 5) without the count of its next level leaves everything as it was, logged.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "link/account.h"
#include "platform/core/event.h"
#include "platform/scene/math.h"

namespace tess::link::fields {
template <class Record>
class FieldList;
}

namespace tess::rewards {

struct RewardData {
  std::int32_t chip = 0;
  std::string type;  // "red", "yellow" or "green"
};

struct BadgeData {
  std::int32_t count = 0;
  std::string bage;
  std::int32_t level = 0;
  std::optional<std::int32_t> nextLevel;
  std::optional<std::int32_t> nextLevelCount;
  std::optional<std::vector<RewardData>> nextLevelReward;
};

// One row of the badges screen.
struct BadgeRowData {
  std::string bage;
  std::int32_t level = 0;
  std::int32_t count = 0;
  std::int32_t required = 0;
  std::int32_t redReward = 0;
  std::int32_t yellowReward = 0;
};

// A badge level reached and waiting to be claimed; "bagesLevelUp" names the overall level's record.
struct BadgeNextLevelData {
  std::int32_t count = 0;
  std::vector<RewardData> reward;
};

struct BadgeRewardData {
  static constexpr const char* kOverallLevelUp = "bagesLevelUp";
  std::string bage;
  std::int32_t level = 0;
  std::int32_t currentProgress = 0;
  BadgeNextLevelData nextLevel;
  std::vector<RewardData> reward;
  bool overall() const { return bage == kOverallLevelUp; }
};

// The claim records of a badge-reward answer that can be claimed: each checked whole (an object
// with "bage" and a "level" of 0 to 5, rewards of one item per colour, a badge that `known` has,
// each level of a badge once, at most one "bagesLevelUp"); the others are dropped, each logged. Nothing when the answer is not
// a list.
std::optional<std::vector<BadgeRewardData>> readBadgeRewards(const nlohmann::json& json,
                                                            const std::function<bool(const std::string&)>& known);
// The number of badges among the records (the overall level's record does not count).
int GetRewardsCount(const std::vector<BadgeRewardData>& list);

// Each record's fields, for link/json_fields.h.
const link::fields::FieldList<RewardData>& fieldsOf(const RewardData&);
const link::fields::FieldList<BadgeData>& fieldsOf(const BadgeData&);
const link::fields::FieldList<BadgeNextLevelData>& fieldsOf(const BadgeNextLevelData&);
const link::fields::FieldList<BadgeRewardData>& fieldsOf(const BadgeRewardData&);

void from_json(const nlohmann::json& j, RewardData& v);
void from_json(const nlohmann::json& j, BadgeData& v);

// Reads a list of badge records; nothing (with `error`) when it does not fit.
std::optional<std::vector<BadgeData>> readBadges(const nlohmann::json& json, std::string& error);

class Badges {
 public:
  static Badges& instance();

  // A list of badge records: the first builds the rows, a later one refreshes their progress, or
  // rebuilds them once when re-initialisation was allowed. Returns whether it was taken.
  bool ParseBadges(const nlohmann::json& json);
  bool ParseBadges(const std::string& jsonText);

  void Initialize(const std::vector<BadgeData>& list);
  void ReInitialize(const std::vector<BadgeData>& list);
  bool UpdateProgress(const std::vector<BadgeData>& list);

  int Level() const { return level_; }
  // Stores the level and raises OnBadgesLevelChange, also when it is the same.
  void SetLevel(int level);
  bool ReInitializeAllowed = false;
  bool IsInitialized() const { return initialized_; }

  const std::vector<BadgeRowData>& rows() const { return rows_; }
  // The row of the highest level (the first of equal ones): where the strip turns to.
  int focusIndex() const { return focus_; }

  Event<int> OnBadgesLevelChange;
  // The list's scroll position (both axes), and its vertical one where a claim brings a row into view.
  Event<scene::Vec2> OnScrollValueChanged;
  Event<float> OnFocusBadgeToClaim;
  // The rows were built (first list or a rebuild), or their progress refreshed in place.
  Event<> OnRowsBuilt, OnRowsRefreshed;

  // The account whose badge levels are written (Account::current() when unset).
  link::Account* account = nullptr;

  // Forgets everything (tests, a new sign-in).
  void reset();

 private:
  link::Account& target() const { return account ? *account : link::Account::current(); }
  std::vector<BadgeRowData> rows_;
  bool initialized_ = false;
  int level_ = 0;
  int focus_ = 0;
};

}  // namespace tess::rewards
