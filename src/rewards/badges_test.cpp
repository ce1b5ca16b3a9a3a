// The badge model: the first list builds the rows and the account's levels, later lists refresh
// progress (or rebuild once when allowed), and a faulty list changes nothing.
#include "rewards/badges.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace tess::rewards {
namespace {

using nlohmann::json;

// Builds one wire record. An absent next leaves the nextLevelCount key out altogether rather than
// writing null, and a reward of 0 is left out too, so badge("don", 1, 3, 10) carries no
// nextLevelReward key at all.
json badge(const std::string& id, int level, int count, std::optional<int> next, int red = 0, int yellow = 0) {
  // The id key is spelt "bage" here and in every record below; the reader's own error texts use
  // the same spelling.
  json b = {{"bage", id}, {"level", level}, {"count", count}};
  if (next) b["nextLevelCount"] = *next;
  json rewards = json::array();
  if (red) rewards.push_back({{"chip", red}, {"type", "red"}});
  if (yellow) rewards.push_back({{"chip", yellow}, {"type", "yellow"}});
  if (!rewards.empty()) b["nextLevelReward"] = rewards;
  return b;
}

// Each test gets a fresh account and model. The constructor body runs after both members exist, so
// the pointer it stores is to a finished account.
struct BadgesTest : ::testing::Test {
  BadgesTest() { badges.account = &account; }
  // Declared before badges because the model holds a pointer to it: members are destroyed in
  // reverse order, so the account outlives its user.
  link::Account account;
  Badges badges;
};

// Rows keep the order of the list, so row 0 is don and row 3 is hasher. The focus is an index into
// those rows: levels 2, 4, 4, 5 give index 3.
TEST_F(BadgesTest, TheFirstListBuildsRowsFocusAndTheAccountsLevels) {
  const json list = json::array({badge("don", 2, 3, 20, 500, 2), badge("sniper", 4, 1, 50), badge("napoleon", 4, 9, 50),
                                 badge("hasher", 5, 60, std::nullopt)});
  ASSERT_TRUE(badges.ParseBadges(list));
  ASSERT_EQ(badges.rows().size(), 4u);
  EXPECT_EQ(badges.focusIndex(), 3) << "the highest level; the first of equal ones wins";
  // The two reward entries of don's record, told apart by their type, end up in separate fields of
  // one row.
  EXPECT_EQ(badges.rows()[0].redReward, 500);
  EXPECT_EQ(badges.rows()[0].yellowReward, 2);
  EXPECT_EQ(badges.rows()[3].required, 60) << "level 5 without a next count: the count itself";
  EXPECT_EQ(account.badgeLevelsDictionary.at("hasher"), 5);
  EXPECT_TRUE(badges.IsInitialized());
}

// The first call builds, the second refreshes the rows in place, and the third rebuilds because
// the flag was raised in between.
TEST_F(BadgesTest, LaterListsRefreshProgressOrRebuildOnceWhenAllowed) {
  ASSERT_TRUE(badges.ParseBadges(json::array({badge("don", 1, 3, 10, 500), badge("sniper", 5, 9, std::nullopt)})));
  // Don's reward changes from 500 red to 15 yellow. Red must drop to 0, which shows that a refresh
  // replaces both amounts and does not merge them with the earlier ones.
  ASSERT_TRUE(badges.ParseBadges(json::array({badge("don", 2, 4, 20, 0, 15), badge("sniper", 5, 99, std::nullopt)})));
  EXPECT_EQ(badges.rows()[0].level, 2);
  EXPECT_EQ(badges.rows()[0].required, 20);
  EXPECT_EQ(badges.rows()[0].redReward, 0) << "the next level's reward is the refresh's, not the first list's";
  EXPECT_EQ(badges.rows()[0].yellowReward, 15);
  EXPECT_EQ(badges.rows()[1].count, 9) << "a level-5 record leaves its row as it was";
  EXPECT_EQ(account.badgeLevelsDictionary.at("don"), 1) << "a refresh does not touch the account's levels";

  // The flag works once: the rebuild it permits clears it again. The new list names neither don
  // nor sniper, so a single row and a single account level show that the old ones were discarded,
  // not added to.
  badges.ReInitializeAllowed = true;
  ASSERT_TRUE(badges.ParseBadges(json::array({badge("napoleon", 3, 1, 30)})));
  EXPECT_EQ(badges.rows().size(), 1u);
  EXPECT_FALSE(badges.ReInitializeAllowed);
  EXPECT_EQ(account.badgeLevelsDictionary.size(), 1u);
}

// Refusal is all or nothing: a list with one bad record must leave even its good records
// unapplied.
TEST_F(BadgesTest, AFaultyListChangesNothing) {
  ASSERT_TRUE(badges.ParseBadges(json::array({badge("don", 1, 3, 10), badge("sniper", 2, 1, 20)})));
  const auto before = badges.rows();
  ScopedLogCapture log;
  // A reward list may hold one entry per colour. The helper can't write two reds, so the second is
  // pushed by hand.
  json twoReds = badge("don", 2, 4, 20, 100);
  twoReds["nextLevelReward"].push_back({{"chip", 5}, {"type", "red"}});
  // In order: not a list, the same badge twice, two red rewards, a badge that has no row, a level
  // below 5 without a next count, a level given as text, and a level above 5. Where a valid don
  // record at level 2 comes first, applying records one by one would already have moved don from
  // level 1 before the fault was met.
  const std::vector<json> faults = {
      json::object(),
      json::array({badge("don", 2, 4, 20), badge("don", 3, 4, 20)}),
      json::array({twoReds}),
      json::array({badge("don", 2, 4, 20), badge("ghost", 1, 1, 10)}),
      json::array({badge("don", 2, 4, 20), badge("sniper", 3, 1, std::nullopt)}),
      json::array({json{{"bage", "don"}, {"level", "high"}}}),
      json::array({badge("don", 9, 4, 20)}),
  };
  for (const auto& f : faults) {
    EXPECT_FALSE(badges.ParseBadges(f)) << f.dump();
    // ASSERT rather than EXPECT, since the loop below indexes the live rows by the old size.
    ASSERT_EQ(badges.rows().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(badges.rows()[i].level, before[i].level) << f.dump();
      EXPECT_EQ(badges.rows()[i].count, before[i].count) << f.dump();
    }
  }
  EXPECT_FALSE(badges.ParseBadges(std::string("<html>")));
}

// The wire forms of a badge and of a claim record: what each reads, and the reason a record is
// refused with (the list's error for badges, the log for claims).
TEST(BadgeRecords, BadgesAndClaimsReadTheirWireFormsAndNameWhatTheyRefuse) {
  // Writes each reward as amount, type and a comma, such as "5red,7yellow,". An empty list gives
  // an empty text, which stays distinct from the "-" used for an absent one.
  const auto rewards = [](const std::vector<RewardData>& list) {
    std::string out;
    for (const auto& r : list) out += std::to_string(r.chip) + r.type + ",";
    return out;
  };
  // Turns the outcome for one record into a single text, so that the table can compare values and
  // refusals alike. "-" marks an optional field that was not set.
  const auto readBadge = [&](const json& record) -> std::string {
    std::string error;
    auto list = readBadges(json::array({record}), error);
    if (!list) return "refused: " + error;
    const BadgeData& b = list->at(0);
    return b.bage + "/" + std::to_string(b.level) + "/" + std::to_string(b.count) + "/" +
           (b.nextLevel ? std::to_string(*b.nextLevel) : "-") + "/" +
           (b.nextLevelCount ? std::to_string(*b.nextLevelCount) : "-") + "/" +
           (b.nextLevelReward ? rewards(*b.nextLevelReward) : "-");
  };
  // Has three outcomes: "refused" when no list comes back, "dropped: " with the last logged
  // message when the list comes back empty, and otherwise the fields joined by slashes, with the
  // next level as count:rewards.
  const auto readClaimOf = [&](const json& record) -> std::string {
    // The capture has to be in place before the read, because a dropped claim gives its reason
    // only in the log.
    ScopedLogCapture log;
    // The predicate stands for the lookup of existing rows; "ghost" is the one id it rejects.
    auto list = readBadgeRewards(json::array({record}), [](const std::string& id) { return id != "ghost"; });
    if (!list) return "refused";
    if (list->empty()) {
      const auto lines = log.sink().records();
      return "dropped: " + (lines.empty() ? std::string() : lines.back().message);
    }
    const BadgeRewardData& c = list->at(0);
    return c.bage + "/" + std::to_string(c.level) + "/" + std::to_string(c.currentProgress) + "/" +
           std::to_string(c.nextLevel.count) + ":" + rewards(c.nextLevel.reward) + "/" + rewards(c.reward);
  };
  // The claim flag picks the reader; read is the exact text that reader must produce.
  struct Case {
    const char* what;
    bool claim;
    json record;
    std::string read;
  };
  const json red = {{"chip", 5}, {"type", "red"}};
  // The amount is a text on purpose: "7" must be read as the number 7.
  const json yellow = {{"chip", "7"}, {"type", "yellow"}};
  // The bare records pin the defaults: missing level and count read as 0, null counts as absent,
  // and "BAGE" is accepted for "bage". Among claims, "bagesLevelUp" may pass level 5 (9 is kept)
  // but not go below 0, while other ids stop at 5.
  const Case cases[] = {
      {"a full badge", false,
       {{"bage", "don"}, {"level", 2}, {"count", 4}, {"nextLevel", 3}, {"nextLevelCount", 20}, {"nextLevelReward", {red, yellow}}},
       "don/2/4/3/20/5red,7yellow,"},
      {"a bare badge", false, {{"BAGE", "don"}, {"nextLevel", nullptr}, {"nextLevelReward", nullptr}}, "don/0/0/-/-/-"},
      {"a badge without its id", false, {{"level", 1}}, "refused: bage: missing"},
      {"a badge past level 5", false, {{"bage", "don"}, {"level", 6}}, "refused: level: not 0 to 5"},
      {"a badge's count as a flag", false, {{"bage", "don"}, {"count", true}}, "refused: count: expected an integer"},
      {"rewards as an object", false, {{"bage", "don"}, {"nextLevelReward", red}}, "refused: nextLevelReward: expected a list"},
      {"a reward that is no object", false, {{"bage", "don"}, {"nextLevelReward", {5}}},
       "refused: nextLevelReward: an element is not an object"},
      {"a badge that is no object", false, json::array(), "refused: badge: expected an object"},
      {"a full claim", true,
       {{"bage", "don"}, {"level", 3}, {"currentProgress", 12}, {"nextLevel", {{"count", 30}, {"reward", {red}}}},
        {"reward", {red, yellow}}},
       "don/3/12/30:5red,/5red,7yellow,"},
      {"a bare claim", true, {{"bage", "don"}, {"level", 0}, {"currentProgress", nullptr}, {"nextLevel", nullptr}},
       "don/0/0/0:/"},
      {"the overall level past 5", true, {{"bage", "bagesLevelUp"}, {"level", 9}}, "bagesLevelUp/9/0/0:/"},
      {"a claim without its level", true, {{"bage", "don"}}, "dropped: badge rewards: record 0 dropped (without \"bage\" or \"level\")"},
      {"a claim with a null id", true, {{"bage", nullptr}, {"level", 1}},
       "dropped: badge rewards: record 0 dropped (without \"bage\" or \"level\")"},
      {"a claim with an empty id", true, {{"bage", ""}, {"level", 1}}, "dropped: badge rewards: record 0 dropped (bage: empty)"},
      {"a claim past level 5", true, {{"bage", "don"}, {"level", 6}}, "dropped: badge rewards: record 0 dropped (level: out of range)"},
      {"a negative level", true, {{"bage", "bagesLevelUp"}, {"level", -1}},
       "dropped: badge rewards: record 0 dropped (level: out of range)"},
      {"a badge without a row", true, {{"bage", "ghost"}, {"level", 1}},
       "dropped: badge rewards: record 0 dropped (ghost: no such badge)"},
      {"two red rewards", true, {{"bage", "don"}, {"level", 1}, {"reward", {red, red}}},
       "dropped: badge rewards: record 0 dropped (reward: two rewards of red)"},
      {"two red rewards of the next level", true, {{"bage", "don"}, {"level", 1}, {"nextLevel", {{"reward", {red, red}}}}},
       "dropped: badge rewards: record 0 dropped (reward: two rewards of red)"},
      {"the next level as a number", true, {{"bage", "don"}, {"level", 1}, {"nextLevel", 4}},
       "dropped: badge rewards: record 0 dropped (nextLevel: expected an object)"},
      {"a progress as a text", true, {{"bage", "don"}, {"level", 1}, {"currentProgress", "far"}},
       "dropped: badge rewards: record 0 dropped (currentProgress: expected an integer)"},
      {"a claim that is no object", true, "don", "dropped: badge rewards: record 0 dropped (claim: expected an object)"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure, since every row shares the one assertion below.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.claim ? readClaimOf(c.record) : readBadge(c.record), c.read);
  }
}

// Setting the same value again is still an event: two calls with 2 must give two notifications.
TEST_F(BadgesTest, SettingTheLevelAlwaysTellsItsListeners) {
  // Declared before the subscription, so the vector its callback refers to outlives it.
  std::vector<int> seen;
  auto sub = badges.OnBadgesLevelChange.subscribe([&](int l) { seen.push_back(l); });
  badges.SetLevel(2);
  badges.SetLevel(2);
  EXPECT_EQ(seen, (std::vector<int>{2, 2}));
}

}  // namespace
}  // namespace tess::rewards
