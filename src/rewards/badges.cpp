/*
 * Turns JSON into badge records and claims, and keeps the rows built from the badges. The field
 * tables say how each record is read and which values are refused. A badge list is taken whole or
 * not at all: after readBadges accepts it, ParseBadges builds, rebuilds or refreshes the rows, and
 * an event is raised once they are in place. A claim list is more lenient, as a bad record is
 * logged and dropped while the rest are kept.
 */
#include "rewards/badges.h"

#include <set>

#include "link/json_fields.h"
#include "platform/core/log.h"

namespace tess::rewards {

using link::fields::RecordError;

using link::fields::field;
using link::fields::FieldList;

namespace {

// A refusal of a reward list that names one colour twice.
template <auto Member>
std::string twoOfAColour(const decltype(link::fields::detail::recordOf(Member))& record) {
  // Returns the reason for the refusal, blank when no colour repeats: red, yellow, red gives "two
  // rewards of red".
  std::set<std::string> colours;
  for (const auto& r : record.*Member)
    if (!colours.insert(r.type).second) return "two rewards of " + r.type;
  return {};
}

}  // namespace

const FieldList<RewardData>& fieldsOf(const RewardData&) {
  using R = RewardData;
  // The list is allocated once and never deleted, so it can still be used while other static
  // objects are destroyed at exit. The parameter has no name because it only selects the overload
  // by its type.
  static const FieldList<R>& list = *new FieldList<R>{"reward", {field<&R::chip>("chip"), field<&R::type>("type")}};
  return list;
}

const FieldList<BadgeData>& fieldsOf(const BadgeData&) {
  using R = BadgeData;
  static const FieldList<R>& list = *new FieldList<R>{
      "badge",
      {field<&R::count>("count"),
       field<&R::bage>("bage", {.refusal = [](const R& b) -> std::string { return b.bage.empty() ? "missing" : ""; }}),
       field<&R::level>("level", {.refusal = [](const R& b) -> std::string {
                          return b.level < 0 || b.level > 5 ? "not 0 to 5" : "";
                        }}),
       field<&R::nextLevel>("nextLevel"), field<&R::nextLevelCount>("nextLevelCount"),
       field<&R::nextLevelReward>("nextLevelReward")}};
  return list;
}

const FieldList<BadgeNextLevelData>& fieldsOf(const BadgeNextLevelData&) {
  using R = BadgeNextLevelData;
  static const FieldList<R>& list = *new FieldList<R>{
      "nextLevel", {field<&R::count>("count"), field<&R::reward>("reward", {.refusal = twoOfAColour<&R::reward>})}};
  return list;
}

const FieldList<BadgeRewardData>& fieldsOf(const BadgeRewardData&) {
  using R = BadgeRewardData;
  static const FieldList<R>& list = *new FieldList<R>{
      "claim",
      {field<&R::bage>("bage", {.refusal = [](const R& c) -> std::string { return c.bage.empty() ? "empty" : ""; }}),
       field<&R::level>("level", {.refusal = [](const R& c) -> std::string {
                          // The upper limit holds for badge claims only: level 6 is refused for a
                          // badge but accepted for an overall level-up. A negative level is
                          // refused for both.
                          return c.level < 0 || (!c.overall() && c.level > 5) ? "out of range" : "";
                        }}),
       field<&R::currentProgress>("currentProgress"), field<&R::nextLevel>("nextLevel"),
       field<&R::reward>("reward", {.refusal = twoOfAColour<&R::reward>})}};
  return list;
}

TESS_RECORD_FROM_JSON(RewardData)
TESS_RECORD_FROM_JSON(BadgeData)

namespace {

// No reward list and no reward of this colour both give 0, the amount that BadgeRow::SetReward
// hides.
std::int32_t rewardOf(const BadgeData& b, const std::string& colour) {
  if (!b.nextLevelReward) return 0;
  for (const auto& r : *b.nextLevelReward)
    if (r.type == colour) return r.chip;
  return 0;
}

}  // namespace

// One bad element rejects the list: its message goes into error and the records read so far are
// discarded. An empty list is valid and differs from nullopt.
std::optional<std::vector<BadgeData>> readBadges(const nlohmann::json& json, std::string& error) {
  if (!json.is_array()) {
    error = "the badges are not a list";
    return std::nullopt;
  }
  std::vector<BadgeData> out;
  std::set<std::string> seen;
  try {
    for (const auto& element : json) {
      BadgeData b;
      from_json(element, b);
      // Ids must be unique because UpdateProgress finds a row by its id alone.
      if (!seen.insert(b.bage).second) throw RecordError(b.bage + ": named twice");
      // The field table puts no refusal on nextLevelReward, so repeated colours are caught here;
      // rewardOf would otherwise use the first and ignore the second.
      if (b.nextLevelReward) {
        std::set<std::string> colours;
        for (const auto& r : *b.nextLevelReward)
          if (!colours.insert(r.type).second) throw RecordError(b.bage + ": two rewards of " + r.type);
      }
      out.push_back(std::move(b));
    }
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  return out;
}

namespace {

BadgeRewardData readClaim(const nlohmann::json& j) {
  link::fields::requireObject(j, "claim");
  // A key whose value is null counts as absent, so {"bage": "don", "level": null} is refused
  // before the fields are read.
  auto has = [&j](const char* key) {
    const nlohmann::json* v = link::fields::find(j, key);
    return v && !v->is_null();
  };
  if (!has("bage") || !has("level")) throw RecordError("without \"bage\" or \"level\"");
  BadgeRewardData v;
  link::fields::readRecord(j, v);
  return v;
}

}  // namespace

// Gives nullopt only when the answer is not a list; a list whose records were all dropped comes
// back empty. If known holds no function, badge ids are not checked.
std::optional<std::vector<BadgeRewardData>> readBadgeRewards(const nlohmann::json& json,
                                                            const std::function<bool(const std::string&)>& known) {
  if (!json.is_array()) {
    Log::error("badge rewards: the answer is not a list");
    return std::nullopt;
  }
  std::vector<BadgeRewardData> out;
  // Two levels of one badge (reached at once) are two claims; one level named twice is one.
  std::set<std::pair<std::string, std::int32_t>> seen;
  for (std::size_t i = 0; i < json.size(); ++i) {
    // The try stands inside the loop so that a failure costs one record and reading goes on with
    // the next.
    try {
      BadgeRewardData claim = readClaim(json[i]);
      if (!claim.overall() && known && !known(claim.bage)) throw RecordError(claim.bage + ": no such badge");
      // An overall claim is entered as level 0 whatever its own level, so overall levels 7 and 8
      // in one answer collide and the second is dropped. For a badge, levels 2 and 3 are separate
      // entries.
      if (!seen.insert({claim.bage, claim.overall() ? 0 : claim.level}).second)
        throw RecordError(claim.overall() ? std::string("a second overall level-up") : claim.bage + ": that level named twice");
      out.push_back(std::move(claim));
    } catch (const std::exception& e) {
      Log::error("badge rewards: record {} dropped ({})", i, e.what());
    }
  }
  return out;
}

int GetRewardsCount(const std::vector<BadgeRewardData>& list) {
  int n = 0;
  for (const auto& r : list)
    if (!r.overall()) ++n;
  return n;
}

Badges& Badges::instance() {
  static Badges badges;
  return badges;
}

// With initialized_ false again, the next accepted list goes to Initialize instead of being
// matched against old rows. No event is raised here.
void Badges::reset() {
  rows_.clear();
  initialized_ = false;
  level_ = 0;
  focus_ = 0;
  ReInitializeAllowed = false;
}

bool Badges::ParseBadges(const std::string& jsonText) {
  // The last argument turns exceptions off, so text that is not JSON comes back as a discarded
  // value to test for.
  nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
  if (j.is_discarded()) {
    Log::error("badges: the list is not JSON; the badges stay as they were");
    return false;
  }
  return ParseBadges(j);
}

// The first accepted list builds the rows, and later ones only refresh them unless
// ReInitializeAllowed is set. That permission is good for one rebuild; a list refused by
// readBadges does not use it up.
bool Badges::ParseBadges(const nlohmann::json& json) {
  std::string error;
  auto list = readBadges(json, error);
  if (!list) {
    Log::error("badges: {}; the badges stay as they were", error);
    return false;
  }
  if (!initialized_) {
    Initialize(*list);
  } else if (ReInitializeAllowed) {
    ReInitializeAllowed = false;
    ReInitialize(*list);
  } else {
    return UpdateProgress(*list);
  }
  return true;
}

// Everything is gathered in locals first and the event is raised last, so listeners find the new
// rows, focus and level dictionary together.
void Badges::Initialize(const std::vector<BadgeData>& list) {
  std::vector<BadgeRowData> rows;
  std::map<std::string, std::int32_t> levels;
  int highest = -1;
  int focus = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const BadgeData& b = list[i];
    // A badge without a next level count gets its own count as the required one: 30 becomes 30 of
    // 30, a full bar.
    BadgeRowData row{b.bage, b.level, b.count, b.nextLevelCount.value_or(b.count), rewardOf(b, "red"), rewardOf(b, "yellow")};
    rows.push_back(row);
    levels[b.bage] = b.level;
    // The strict comparison keeps the first of equal levels: 2, 4, 4 puts the focus on index 1.
    // Starting from -1 lets a badge of level 0 take it too.
    if (b.level > highest) {
      highest = b.level;
      focus = static_cast<int>(i);
    }
  }
  rows_ = std::move(rows);
  focus_ = focus;
  target().badgeLevelsDictionary = std::move(levels);
  initialized_ = true;
  OnRowsBuilt.raise();
}

void Badges::ReInitialize(const std::vector<BadgeData>& list) {
  rows_.clear();
  Initialize(list);
}

// Refreshes rows in place and never adds or removes one. Badges absent from the list keep their
// values.
bool Badges::UpdateProgress(const std::vector<BadgeData>& list) {
  // Checked whole first: one bad record keeps every row as it was.
  std::vector<std::pair<std::size_t, const BadgeData*>> changes;
  for (const auto& b : list) {
    // The number of rows stands for "not found", as no valid index can equal it.
    std::size_t found = rows_.size();
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].bage == b.bage) found = i;
    if (found == rows_.size()) {
      Log::error("badges: no row for the badge {}; the badges stay as they were", b.bage);
      return false;
    }
    // A badge at level 5 must still have a row, but its values are not copied and it may come
    // without a next level count.
    if (b.level > 4) continue;
    // The copying loop below dereferences this optional without a test, so a missing count has to
    // be refused here.
    if (!b.nextLevelCount) {
      Log::error("badges: {} below level 5 without the count of its next level; the badges stay as they were", b.bage);
      return false;
    }
    changes.emplace_back(found, &b);
  }
  for (const auto& [index, b] : changes) {
    rows_[index].level = b->level;
    rows_[index].count = b->count;
    rows_[index].required = *b->nextLevelCount;
    // The next level's reward comes with the refresh too (a colour that was 0 may not be now).
    rows_[index].redReward = rewardOf(*b, "red");
    rows_[index].yellowReward = rewardOf(*b, "yellow");
  }
  // Raised after every accepted list, even when it held only level 5 badges and no row changed.
  OnRowsRefreshed.raise();
  return true;
}

// Listeners are called on each call, also when the level is the same as before.
void Badges::SetLevel(int level) {
  level_ = level;
  OnBadgesLevelChange.raise(level);
}

}  // namespace tess::rewards
