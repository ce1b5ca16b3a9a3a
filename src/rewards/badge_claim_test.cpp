// The claim of badge levels on the badges screen's templates, on a manual clock: the rows claimed
// in list order (each waiting for its own CLAIM), the chips held at the start and let go as each
// level's chips land, the overall level-up paid last, the records that cannot be claimed dropped
// before anything starts, two levels of one badge claimed in level order, and a level-5 row
// without the next panel.
#include "rewards/badge_claim.h"

#include <gtest/gtest.h>

#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "rewards/badge_row.h"
#include "rewards/badge_view.h"
#include "rewards/badges.h"
#include "rewards/badges_screen.h"
#include "shell/lobby_components.h"
#include "shell/view_components.h"
#include "testing/headless_world.h"

namespace tess::rewards {
namespace {

using nlohmann::json;

json twenty() {
  json list = json::array();
  for (const std::string& id : BadgeConfig::badgeIds())
    list.push_back({{"bage", id}, {"level", 1}, {"count", 3}, {"nextLevelCount", 10},
                    {"nextLevelReward", json::array({{{"chip", 100}, {"type", "red"}}})}});
  return list;
}

BadgeRewardData record(const std::string& id, int level, int red, int yellow, int nextCount = 25) {
  BadgeRewardData r;
  r.bage = id;
  r.level = level;
  r.currentProgress = 10;
  r.nextLevel.count = nextCount;
  r.nextLevel.reward = {{red * 2, "red"}, {yellow * 2, "yellow"}};
  if (red) r.reward.push_back({red, "red"});
  if (yellow) r.reward.push_back({yellow, "yellow"});
  return r;
}

BadgeRewardData overall(int level, int red, int yellow, int green) {
  BadgeRewardData r;
  r.bage = BadgeRewardData::kOverallLevelUp;
  r.level = level;
  r.reward = {{red, "red"}, {yellow, "yellow"}, {green, "green"}};
  return r;
}

struct Counts {
  int red = 0, green = 0, yellow = 0;
  float seconds = 0.f;
  bool operator==(const Counts&) const = default;
};

struct BadgeClaimTest : ::testing::Test, tess::testing::HeadlessWorld {
  scene::Scene& scene = world.createScene("Test");
  link::Account account;
  BadgesScreen* screen = nullptr;
  BadgeClaimFlow* flow = nullptr;
  std::vector<Counts> holds, releases;
  int balanceRefreshes = 0, rowRefreshes = 0;
  std::vector<bool> inputs;

  void SetUp() override {
    scene::registerSceneComponents(registry);
    shell::registerViewComponents(registry);
    shell::registerLobbyComponents(registry);
    registerBadgeView(registry);
    registerBadgeRow(registry);
    registerBadgesScreen(registry);
    registerBadgeClaim(registry);
    Badges::instance().reset();
    Badges::instance().account = &account;
    link::Account::current().badgeLevelsDictionary.clear();
    scene::Node* canvas = scene.createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
    canvas->transform().setSizeDelta({1560, 720});
    scene::TemplateError error;
    scene::Node* made = templates.instantiate("views/BadgesList", canvas, &error);
    ASSERT_NE(made, nullptr) << error.text();
    screen = made->getComponent<BadgesScreen>();
    ASSERT_TRUE(Badges::instance().ParseBadges(twenty()));
    clock.step(2);
    ASSERT_EQ(screen->rows().size(), 20u);
    flow = made->addComponent<BadgeClaimFlow>();
    auto& s = flow->services;
    s.hold = [this](int red, int green, int yellow) { holds.push_back({red, green, yellow, 0.f}); };
    s.release = [this](int red, int green, int yellow, float seconds) { releases.push_back({red, green, yellow, seconds}); };
    s.refreshBalances = [this] { ++balanceRefreshes; };
    s.refreshRows = [this] { ++rowRefreshes; };
    s.counterPoint = [](bool red) { return scene::Vec3{red ? 900.f : 1100.f, 700.f, 0.f}; };
    s.setInput = [this](bool on) { inputs.push_back(on); };
  }
  void TearDown() override {
    Badges::instance().reset();
    Badges::instance().account = nullptr;
    link::Account::current().badgeLevelsDictionary.clear();
  }
  BadgeRow& row(std::size_t i) { return *screen->rows().at(i).get(); }
  const std::string& id(std::size_t i) { return BadgeConfig::badgeIds().at(i); }
  // The row's claim button is inside the list's view.
  bool inView(std::size_t i) {
    scene::Node& button = row(i).claimView()->current()->claimButton()->node();
    const scene::Vec2 at = button.transform().localToScreen(button.transform().rect().center());
    return screen->scroll()->node().transform().containsScreenPoint(at);
  }
  void press(std::size_t i) {
    Claim* c = row(i).claimView();
    ASSERT_NE(c, nullptr);
    c->current()->claimButton()->onClick.raise();
  }
};

// Rows 7 and 2 with an overall level-up: row 2 first, each waiting for its own press; the chips
// held once at the start and let go row by row as they land, the overall level's last; the rows
// asked for again once, rebuilt because the overall level rose.
TEST_F(BadgeClaimTest, RowsAreClaimedInListOrderAndTheirChipsLetGoAsTheyLand) {
  flow->ShowClaim({record(id(7), 2, 500, 0), overall(3, 1000, 10, 50), record(id(2), 2, 200, 4)});
  EXPECT_EQ(holds, (std::vector<Counts>{{1700, 50, 14, 0.f}}));
  EXPECT_EQ(balanceRefreshes, 1);
  EXPECT_EQ(inputs, (std::vector<bool>{false}));
  EXPECT_EQ(flow->pending(), (std::vector<std::string>{id(2) + ":2", id(7) + ":2"}));
  EXPECT_EQ(link::Account::current().badgeLevelsDictionary[id(7)], 2);
  ASSERT_TRUE(row(2).claimView() && row(2).claimView()->shown());
  ASSERT_TRUE(row(7).claimView() && row(7).claimView()->shown());
  EXPECT_EQ(row(2).claimView()->current()->text("red"), "200");

  clock.advance(10.0);  // the focus is done; the claim waits for its press
  EXPECT_TRUE(releases.empty());
  EXPECT_TRUE(inView(2)) << "the list brought row 2 into view";
  EXPECT_FALSE(inView(7));
  EXPECT_EQ(row(2).Level(), 1);
  press(7);  // another row's button does not claim this one
  clock.advance(3.0);
  EXPECT_TRUE(releases.empty());

  press(2);
  clock.advance(1.3);  // the current panel's flow: the chips land and count in
  EXPECT_EQ(releases, (std::vector<Counts>{{200, 0, 4, CurrentBadgeRewardInfo::kCountUp}}));
  EXPECT_EQ(row(2).Level(), 2);
  EXPECT_EQ(row(2).BadgesCount(), 2);
  clock.advance(1.0);
  EXPECT_GT(row(2).claimView()->next()->alpha(), 0.9f);  // the next level's badge and task
  clock.advance(3.5);
  EXPECT_FALSE(row(2).claimView()->shown());
  EXPECT_TRUE(row(2).requirementShown());
  EXPECT_EQ(releases.size(), 1u);

  clock.advance(3.0);  // row 7 was pressed already: it plays once in view
  EXPECT_EQ(releases.size(), 2u);
  EXPECT_EQ(releases[1], (Counts{500, 0, 0, CurrentBadgeRewardInfo::kCountUp}));
  EXPECT_TRUE(inView(7)) << "then row 7";
  clock.advance(10.0);
  EXPECT_FALSE(flow->claiming());
  EXPECT_EQ(releases.back(), (Counts{1000, 50, 10, BadgeClaimFlow::kLevelUpCount}));
  EXPECT_EQ(rowRefreshes, 1);
  EXPECT_TRUE(Badges::instance().ReInitializeAllowed);
  EXPECT_EQ(Badges::instance().Level(), 3);
  EXPECT_EQ(inputs, (std::vector<bool>{false, true}));
}

// Checked whole before anything starts: a badge without a row, a level that cannot be reached and a
// level named twice are dropped; two levels of one badge are both claimed, the lower first.
TEST_F(BadgeClaimTest, RecordsThatCannotBeClaimedAreDroppedBeforeTheClaimStarts) {
  flow->ShowClaim({record("unknownBadge", 2, 100, 0), record(id(4), 0, 100, 0), record(id(4), 6, 100, 0), record(id(5), 3, 30, 0),
                   record(id(5), 2, 20, 0), record(id(5), 2, 999, 0)});
  EXPECT_EQ(flow->pending(), (std::vector<std::string>{id(5) + ":2", id(5) + ":3"}));
  EXPECT_EQ(holds, (std::vector<Counts>{{50, 0, 0, 0.f}}));
  EXPECT_FALSE(row(4).claimView() && row(4).claimView()->shown());
  EXPECT_EQ(link::Account::current().badgeLevelsDictionary[id(5)], 3);
  EXPECT_FALSE(link::Account::current().badgeLevelsDictionary.contains("unknownBadge"));
  clock.advance(3.0);
  press(5);
  clock.advance(12.0);
  EXPECT_EQ(row(5).Level(), 2);
  press(5);  // the second level waits for its own press
  clock.advance(12.0);
  EXPECT_EQ(row(5).Level(), 3);
  EXPECT_EQ(releases, (std::vector<Counts>{{20, 0, 0, CurrentBadgeRewardInfo::kCountUp}, {30, 0, 0, CurrentBadgeRewardInfo::kCountUp}}));
  EXPECT_FALSE(flow->claiming());
}

// A row whose new level is 5: the claim ends after the current panel; no next panel, no
// requirement line.
TEST_F(BadgeClaimTest, AClaimOfTheLastLevelEndsAfterTheCurrentPanel) {
  flow->ShowClaim({record(id(0), 5, 300, 20, 0)});
  clock.advance(3.0);
  press(0);
  clock.advance(1.3);
  EXPECT_EQ(releases.size(), 1u);
  clock.advance(0.5);
  EXPECT_FALSE(flow->claiming());
  EXPECT_FALSE(row(0).claimView()->shown());
  EXPECT_FLOAT_EQ(row(0).claimView()->next()->alpha(), 0.f);
  EXPECT_FALSE(row(0).requirementShown());
}

}  // namespace
}  // namespace tess::rewards
