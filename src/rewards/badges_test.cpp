// The badge model: the first list builds the rows and the account's levels, later lists refresh
// progress (or rebuild once when allowed), and a faulty list changes nothing.
#include "rewards/badges.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace tess::rewards {
namespace {

using nlohmann::json;

json badge(const std::string& id, int level, int count, std::optional<int> next, int red = 0, int yellow = 0) {
  json b = {{"bage", id}, {"level", level}, {"count", count}};
  if (next) b["nextLevelCount"] = *next;
  json rewards = json::array();
  if (red) rewards.push_back({{"chip", red}, {"type", "red"}});
  if (yellow) rewards.push_back({{"chip", yellow}, {"type", "yellow"}});
  if (!rewards.empty()) b["nextLevelReward"] = rewards;
  return b;
}

struct BadgesTest : ::testing::Test {
  BadgesTest() { badges.account = &account; }
  link::Account account;
  Badges badges;
};

TEST_F(BadgesTest, TheFirstListBuildsRowsFocusAndTheAccountsLevels) {
  const json list = json::array({badge("don", 2, 3, 20, 500, 2), badge("sniper", 4, 1, 50), badge("napoleon", 4, 9, 50),
                                 badge("hasher", 5, 60, std::nullopt)});
  ASSERT_TRUE(badges.ParseBadges(list));
  ASSERT_EQ(badges.rows().size(), 4u);
  EXPECT_EQ(badges.focusIndex(), 3) << "the highest level; the first of equal ones wins";
  EXPECT_EQ(badges.rows()[0].redReward, 500);
  EXPECT_EQ(badges.rows()[0].yellowReward, 2);
  EXPECT_EQ(badges.rows()[3].required, 60) << "level 5 without a next count: the count itself";
  EXPECT_EQ(account.badgeLevelsDictionary.at("hasher"), 5);
  EXPECT_TRUE(badges.IsInitialized());
}

TEST_F(BadgesTest, LaterListsRefreshProgressOrRebuildOnceWhenAllowed) {
  ASSERT_TRUE(badges.ParseBadges(json::array({badge("don", 1, 3, 10, 500), badge("sniper", 5, 9, std::nullopt)})));
  ASSERT_TRUE(badges.ParseBadges(json::array({badge("don", 2, 4, 20, 0, 15), badge("sniper", 5, 99, std::nullopt)})));
  EXPECT_EQ(badges.rows()[0].level, 2);
  EXPECT_EQ(badges.rows()[0].required, 20);
  EXPECT_EQ(badges.rows()[0].redReward, 0) << "the next level's reward is the refresh's, not the first list's";
  EXPECT_EQ(badges.rows()[0].yellowReward, 15);
  EXPECT_EQ(badges.rows()[1].count, 9) << "a level-5 record leaves its row as it was";
  EXPECT_EQ(account.badgeLevelsDictionary.at("don"), 1) << "a refresh does not touch the account's levels";

  badges.ReInitializeAllowed = true;
  ASSERT_TRUE(badges.ParseBadges(json::array({badge("napoleon", 3, 1, 30)})));
  EXPECT_EQ(badges.rows().size(), 1u);
  EXPECT_FALSE(badges.ReInitializeAllowed);
  EXPECT_EQ(account.badgeLevelsDictionary.size(), 1u);
}

TEST_F(BadgesTest, AFaultyListChangesNothing) {
  ASSERT_TRUE(badges.ParseBadges(json::array({badge("don", 1, 3, 10), badge("sniper", 2, 1, 20)})));
  const auto before = badges.rows();
  ScopedLogCapture log;
  json twoReds = badge("don", 2, 4, 20, 100);
  twoReds["nextLevelReward"].push_back({{"chip", 5}, {"type", "red"}});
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
    ASSERT_EQ(badges.rows().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(badges.rows()[i].level, before[i].level) << f.dump();
      EXPECT_EQ(badges.rows()[i].count, before[i].count) << f.dump();
    }
  }
  EXPECT_FALSE(badges.ParseBadges(std::string("<html>")));
}

TEST_F(BadgesTest, SettingTheLevelAlwaysTellsItsListeners) {
  std::vector<int> seen;
  auto sub = badges.OnBadgesLevelChange.subscribe([&](int l) { seen.push_back(l); });
  badges.SetLevel(2);
  badges.SetLevel(2);
  EXPECT_EQ(seen, (std::vector<int>{2, 2}));
}

}  // namespace
}  // namespace tess::rewards
