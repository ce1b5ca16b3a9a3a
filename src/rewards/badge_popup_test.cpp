// The badge popups on their templates, on a manual clock: what an answer's records make of a
// popup (its texts, the records it claims, the ones it drops), the dimming background, and a second
// answer waiting in the queue until the first popup has gone.
#include "rewards/badge_popup.h"

#include <gtest/gtest.h>

#include "localisation/texts.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "rewards/badge_row.h"
#include "rewards/badge_view.h"
#include "rewards/chest.h"
#include "shell/lobby_components.h"
#include "shell/view_components.h"
#include "testing/e2e_waits.h"
#include "testing/headless_world.h"

namespace tess::rewards {
namespace {

using nlohmann::json;
using tess::testing::past;
namespace lm = LanguageManager;

// A claim shrinks the badge after a delay; the claim is sent once it has.
constexpr double kClaimShrink = BadgePopup::kShrinkDelay + BadgePopup::kShrinkSeconds;

// A complete, valid record in which just the id and the level vary, so a case that expects a
// record to be dropped has to spoil one of those or write its own.
json claim(const std::string& id, int level) {
  return {{"bage", id}, {"level", level}, {"currentProgress", 12}, {"reward", json::array({{{"chip", 100}, {"type", "red"}}})},
          {"nextLevel", {{"count", 20}, {"reward", json::array()}}}};
}

// Puts recorders in place of the manager's callbacks, so the tests can check what was sent, how
// often and in which order, without a lobby or a badges screen.
struct BadgePopupTest : ::testing::Test, tess::testing::HeadlessWorld {
  scene::Scene& scene = world.createScene("Test");
  BadgePopupManager* manager = nullptr;
  // One inner list of badge ids for each call of claim; two calls with one record each would
  // differ from one call with two.
  std::vector<std::vector<std::string>> claims;
  std::vector<std::string> screens;
  std::vector<bool> refreshes;

  // The component types are registered before the template is instantiated, since the template's
  // nodes are built from them. The callbacks are set before any answer is parsed.
  void SetUp() override {
    scene::registerSceneComponents(registry);
    shell::registerViewComponents(registry);
    shell::registerLobbyComponents(registry);
    registerBadgeView(registry);
    registerChest(registry);
    registerBadgePopups(registry);
    scene::Node* canvas = scene.createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
    scene::TemplateError error;
    scene::Node* made = templates.instantiate("views/BadgePopups", canvas, &error);
    ASSERT_NE(made, nullptr) << error.text();
    manager = made->getComponent<BadgePopupManager>();
    ASSERT_NE(manager, nullptr);
    manager->claim = [this](const std::vector<BadgeRewardData>& records) {
      std::vector<std::string> ids;
      for (const auto& r : records) ids.push_back(r.bage);
      claims.push_back(ids);
    };
    manager->switchScreen = [this](const std::string& name) { screens.push_back(name); };
    manager->refresh = [this](bool overall) { refreshes.push_back(overall); };
    // Accepts the configured ids, so "nobody" is turned down while "don" passes.
    manager->knownBadge = [](const std::string& id) {
      const auto& ids = BadgeConfig::badgeIds();
      return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    clock.step(1);
  }
  // Acts on whichever popup is shown at that moment and raises the click event itself. A failed
  // assertion leaves just this helper, and the test goes on.
  void press() {
    BadgePopup* p = manager->shown();
    ASSERT_NE(p, nullptr);
    p->okButton()->onClick.raise();
  }
};

TEST_F(BadgePopupTest, AnAnswersRecordsMakeOnePopupThatClaimsTheGoodOnes) {
  // The count and the claimed ids are kept apart because they can differ: three badges with an
  // overall level-up show "3" but claim four records.
  struct Case {
    const char* name;
    json answer;
    std::string count, word, button, sentence;
    std::vector<std::string> claimed;
  };
  // The last case mixes several faults: of two overall records one is kept, the unknown id, the
  // level given as text and the bare number 7 are dropped, and "napoleon" is left as the single
  // badge to count.
  const Case cases[] = {
      {"one badge", json::array({claim("don", 2)}), "1", lm::Badges_BadgesTextSingular(), lm::Badges_ClaimRewardsButtonSingular(),
       lm::Badges_RewardsCountTextSingular(), {"don"}},
      {"three and the overall level",
       json::array({claim("don", 2), claim("sniper", 1), {{"bage", "bagesLevelUp"}, {"level", 2}}, claim("hasher", 5)}), "3",
       lm::Badges_BadgesTextPlural(), lm::Badges_ClaimRewardsButtonPlural(), lm::Badges_RewardsCountTextPlural(3),
       {"don", "sniper", "bagesLevelUp", "hasher"}},
      {"a first record without a level, a second with",
       json::array({{{"bage", "don"}}, claim("sniper", 3)}), "1", lm::Badges_BadgesTextSingular(),
       lm::Badges_ClaimRewardsButtonSingular(), lm::Badges_RewardsCountTextSingular(), {"sniper"}},
      {"two overall records, an unknown badge, wrong types",
       json::array({{{"bage", "bagesLevelUp"}, {"level", 1}}, {{"bage", "bagesLevelUp"}, {"level", 2}}, claim("nobody", 1),
                    {{"bage", "don"}, {"level", "maybe"}}, claim("napoleon", 1), 7}),
       "1", lm::Badges_BadgesTextSingular(), lm::Badges_ClaimRewardsButtonSingular(), lm::Badges_RewardsCountTextSingular(),
       {"bagesLevelUp", "napoleon"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    claims.clear();
    screens.clear();
    manager->ParseRewards(c.answer);
    BadgePopup* p = manager->shown();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->text("count"), c.count);
    EXPECT_EQ(p->text("badges"), c.word);
    EXPECT_EQ(p->text("button"), c.button);
    EXPECT_EQ(p->text("workedHard"), c.sentence);
    EXPECT_EQ(p->text("description"), lm::Badges_PopupDescription());
    // By the end of the opening the background's 0.3 s fade is long over, so its alpha can be
    // compared with the full value.
    clock.advance(past(BadgePopup::kShowSeconds));
    EXPECT_NEAR(manager->backgroundAlpha(), BadgePopupManager::kBackgroundAlpha, 0.01f);
    press();
    press();  // a second press claims nothing more
    clock.advance(past(kClaimShrink));
    // Comparing the whole list proves both the records' order and that two presses made a single
    // call.
    EXPECT_EQ(claims, std::vector<std::vector<std::string>>{c.claimed});
    EXPECT_EQ(screens, std::vector<std::string>{"Badges"});
    // The popup has to be gone before the next case, whose answer would otherwise wait in the
    // queue while shown() still returned this one.
    clock.advance(past(BadgePopup::kHideSeconds, 1));
    EXPECT_EQ(manager->shown(), nullptr) << "faded and gone";
    EXPECT_FALSE(manager->backgroundActive());
  }
  EXPECT_TRUE(refreshes.empty());
}

TEST_F(BadgePopupTest, AnAnswerWithNothingToAnnounceRefreshesTheRowsInstead) {
  // In the first answer one record lacks a level and the other an id, so none is left. The second
  // keeps its overall record, which gives true although there is no badge to count.
  for (const auto& [answer, overall] : {std::pair{json::array({{{"bage", "don"}}, {{"level", 3}}}), false},
                                         std::pair{json::array({{{"bage", "bagesLevelUp"}, {"level", 3}}}), true},
                                         std::pair{json::array(), false}}) {
    refreshes.clear();
    manager->ParseRewards(answer);
    EXPECT_EQ(manager->shown(), nullptr);
    EXPECT_FALSE(manager->backgroundActive());
    EXPECT_EQ(refreshes, std::vector<bool>{overall});
  }
  refreshes.clear();
  // An empty list still refreshes the rows, but an object is not read as an answer, so neither a
  // popup nor a refresh follows.
  manager->ParseRewards(json::object({{"bage", "don"}}));
  EXPECT_TRUE(refreshes.empty()) << "not a list: nothing at all";
}

TEST_F(BadgePopupTest, ASecondAnswerWaitsUntilTheFirstPopupHasGone) {
  manager->ParseRewards(json::array({claim("don", 2)}));
  BadgePopup* first = manager->shown();
  clock.advance(past(BadgePopup::kShowSeconds));
  manager->ParseRewards(json::array({claim("sniper", 1), claim("hasher", 1)}));
  EXPECT_EQ(manager->shown(), first);
  // The shown popup is not part of the queue, so the count is 1 with two popups in existence.
  EXPECT_EQ(manager->queued(), 1u);
  press();
  // Far enough for the first claim to be sent, but not for its popup to fade out; the decision to
  // keep the background falls at this point.
  clock.advance(past(kClaimShrink));
  EXPECT_TRUE(manager->backgroundActive()) << "a popup still waits";
  clock.advance(past(BadgePopup::kHideSeconds, 1));
  BadgePopup* second = manager->shown();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->text("count"), "2");
  // The second popup opens over a background that stayed at full strength, as the first claim
  // found the queue not empty.
  EXPECT_NEAR(manager->backgroundAlpha(), BadgePopupManager::kBackgroundAlpha, 0.01f);
  press();
  // Shrink and fade-out are passed in one go for the last popup. Its claim finds the queue empty,
  // so this time the background goes too.
  clock.advance(past(kClaimShrink + BadgePopup::kHideSeconds, 4));
  EXPECT_EQ(manager->shown(), nullptr);
  EXPECT_FALSE(manager->backgroundActive());
  // One claim for each answer: the waiting records were not merged into the first popup.
  EXPECT_EQ(claims.size(), 2u);
}

}  // namespace
}  // namespace tess::rewards
