// The badges screen on its templates, on a manual clock: the rows a list builds and refreshes, the
// badge pictures, the focus on a row, the spring back to the top, the header's collapse, and the
// profile strip's entries and turn.
#include "rewards/badges_screen.h"

#include <gtest/gtest.h>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "rewards/badge_row.h"
#include "rewards/badge_view.h"
#include "rewards/badges.h"
#include "shell/lobby_components.h"
#include "shell/view_components.h"
#include "testing/e2e_waits.h"
#include "testing/headless_world.h"

namespace tess::rewards {
namespace {

using nlohmann::json;
using tess::testing::past;

// Builds one record as the server would send it. An absent next count and zero rewards leave their
// keys out altogether, and with both rewards at zero there is no "nextLevelReward" at all.
json badge(const std::string& id, int level, int count, std::optional<int> next, int red = 0, int yellow = 0) {
  json b = {{"bage", id}, {"level", level}, {"count", count}};
  if (next) b["nextLevelCount"] = *next;
  json rewards = json::array();
  if (red) rewards.push_back({{"chip", red}, {"type", "red"}});
  if (yellow) rewards.push_back({{"chip", yellow}, {"type", "yellow"}});
  if (!rewards.empty()) b["nextLevelReward"] = rewards;
  return b;
}

// All twenty badges, level `levels[i]` (0 when short), count 1, next count 10.
json twenty(std::vector<int> levels = {}) {
  json list = json::array();
  const auto& ids = BadgeConfig::badgeIds();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // A level below 5 has to bring the count of its next level or a refresh with the list is
    // refused; level 5 has none to bring.
    const int level = i < levels.size() ? levels[i] : 0;
    list.push_back(badge(ids[i], level, 1, level < 5 ? std::optional<int>(10) : std::nullopt, 100, 2));
  }
  return list;
}

// Sets up the real templates in a headless world. The model is a singleton shared by all tests, so
// it is reset on both sides of each one, and it writes to the fixture's own account instead of the
// current one.
struct BadgesScreenTest : ::testing::Test, tess::testing::HeadlessWorld {
  scene::Scene& scene = world.createScene("Test");
  scene::Node* canvas = nullptr;
  link::Account account;
  BadgesScreen* screen = nullptr;

  void SetUp() override {
    // The components are registered first, since the template instantiated below is built from
    // them.
    scene::registerSceneComponents(registry);
    shell::registerViewComponents(registry);
    shell::registerLobbyComponents(registry);
    registerBadgeView(registry);
    registerBadgeRow(registry);
    registerBadgesScreen(registry);
    Badges::instance().reset();
    Badges::instance().account = &account;
    canvas = scene.createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
    canvas->transform().setSizeDelta({1560, 720});
    scene::TemplateError error;
    scene::Node* made = templates.instantiate("views/BadgesList", canvas, &error);
    ASSERT_NE(made, nullptr) << error.text();
    screen = made->getComponent<BadgesScreen>();
    ASSERT_NE(screen, nullptr);
    clock.step(1);
  }
  void TearDown() override {
    Badges::instance().reset();
    // The singleton outlives the fixture, so a pointer left here would refer to a destroyed
    // account in the next test.
    Badges::instance().account = nullptr;
  }
  BadgeRow& row(std::size_t i) { return *screen->rows().at(i).get(); }
};

TEST_F(BadgesScreenTest, AListBuildsOneRowPerBadgeWithItsPicturesStarsBarAndRewards) {
  ASSERT_TRUE(Badges::instance().ParseBadges(twenty({3, 5, 0})));
  clock.step(1);
  ASSERT_EQ(screen->rows().size(), 20u);
  EXPECT_EQ(screen->content()->childCount(), 39u) << "twenty rows and nineteen dividers";
  BadgeRow& third = row(0);
  // Draws the row directly, past the model, to fix the numbers checked below: 7 of 10 makes a bar
  // of 0.7 and the text "7/10".
  third.Initialize(3, 7, 10, "napoleon");
  EXPECT_EQ(third.BadgesCount(), 3);
  for (int l = 0; l < 3; ++l) {
    Badge* b = third.badges()[static_cast<std::size_t>(l)].get();
    ASSERT_NE(b, nullptr);
    // A row shows one picture for each level reached, so slot 0 holds level 1 and slot 2 holds
    // level 3.
    EXPECT_EQ(b->Level(), l + 1);
    EXPECT_EQ(b->node().transform().anchoredPosition(), third.slot(l)->transform().anchoredPosition()) << "slot " << l;
  }
  EXPECT_EQ(third.colouredStars(), 3);
  EXPECT_FLOAT_EQ(third.progressValue(), 0.7f);
  EXPECT_EQ(third.progressText(), "7/10");
  EXPECT_TRUE(third.progressShown());
  EXPECT_EQ(third.title(), LanguageManager::Badges_Title("napoleon"));
  EXPECT_EQ(third.description(), LanguageManager::Badges_Description("napoleon", 10));

  third.Initialize(4, 8, 20, "napoleon");
  EXPECT_EQ(third.BadgesCount(), 4) << "only the missing picture is added";

  // The second record is at level 5, where nothing is left to reach: five pictures and no
  // progress.
  BadgeRow& top = row(1);
  EXPECT_EQ(top.BadgesCount(), 5);
  EXPECT_FALSE(top.progressShown());
  EXPECT_FALSE(top.requirementShown()) << "no bar, text or requirement at level 5";
  EXPECT_EQ(row(2).BadgesCount(), 0);
  EXPECT_EQ(row(2).rewardText(true), "100");
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(BadgesScreenTest, RewardsHideAtZeroAndShowAgainWhenARefreshBringsAnAmount) {
  ASSERT_TRUE(Badges::instance().ParseBadges(twenty()));
  BadgeRow& r = row(0);
  // Changes the row alone; the model still holds its 100 red and 2 yellow, which the refresh
  // further down replaces.
  r.SetReward(0, 50);
  EXPECT_FALSE(r.rewardShown(true));
  EXPECT_TRUE(r.rewardShown(false));
  EXPECT_EQ(r.rewardText(false), "50");
  r.SetReward(100, 50);
  EXPECT_EQ(r.rewardText(true), "100");
  EXPECT_TRUE(r.rewardShown(true));

  // A refresh through the model: the row follows its record (level, count, reward) in place.
  json next = twenty();
  // Level 2 with 4 of 30, 700 red and no yellow, so the refresh has to change the pictures, the
  // bar and both rewards of the first row.
  next[0] = badge("napoleon", 2, 4, 30, 700, 0);
  ASSERT_TRUE(Badges::instance().ParseBadges(next));
  // Checked before r is used again: a rebuild would have destroyed the row that r refers to.
  EXPECT_EQ(screen->rows().front().get(), &r) << "refreshed in place, not rebuilt";
  EXPECT_EQ(r.BadgesCount(), 2);
  EXPECT_EQ(r.progressText(), "4/30");
  EXPECT_EQ(r.rewardText(true), "700");
  EXPECT_FALSE(r.rewardShown(false));
}

TEST_F(BadgesScreenTest, BadgePicturesFollowTheirLevelAndTheLookTable) {
  // A badge on its own, without a row, so the look is checked apart from the list.
  scene::Node* made = templates.instantiate("views/Badge", canvas);
  Badge* b = made->getComponent<Badge>();
  ASSERT_NE(b, nullptr);
  b->Initialize(5, "don");
  EXPECT_EQ(b->shownStars(), 5);
  EXPECT_EQ(b->logoPosition(), (scene::Vec2{4.5f, 27.6f}));
  EXPECT_EQ(made->find("RibbonFront")->getComponent<scene::Image>()->spriteName(), "badge/ribbon_front_yellow");
  EXPECT_EQ(made->find("Shield")->getComponent<scene::Image>()->spriteName(), "badge/shield5");
  EXPECT_EQ(made->find("RibbonFront/Stars/Star4")->transform().anchoredPosition(), (scene::Vec2{50, 1}));
  // Going down from 5 to 3 has to take stars away and swap the ribbon, not just add to what is
  // there.
  b->Initialize(3, "don");
  EXPECT_EQ(b->shownStars(), 3);
  EXPECT_EQ(made->find("RibbonBack")->getComponent<scene::Image>()->spriteName(), "badge/ribbon_back_red");
  // The colour table starts at level 1, so level 3 uses index 2.
  EXPECT_EQ(made->find("Shield/Logo")->getComponent<scene::Image>()->color(), BadgeConfig::shared().colors[2]);
  for (const std::string& id : BadgeConfig::badgeIds()) EXPECT_TRUE(sprites.find("badge/logo/" + id)) << id;

  // Two refusals in a row: 6 is beyond the top level, and "nobody" is no badge although level 2
  // could be drawn. The badge stays at the level 3 set above.
  b->Initialize(6, "don");
  b->Initialize(2, "nobody");
  EXPECT_EQ(b->Level(), 3) << "a level or id that cannot be drawn changes nothing";
}

TEST_F(BadgesScreenTest, FocusGoesToTheRowBeforeAndADragNearTheTopSpringsBack) {
  ASSERT_TRUE(Badges::instance().ParseBadges(twenty()));
  struct Case {
    int index;
    float expected;
  };
  // Both ends are clamped: rows 0 and 1 share position 0, and row 19 counts as 18, so (18 - 1) *
  // 300 = 5100.
  for (const Case c : {Case{0, 0.f}, Case{1, 0.f}, Case{2, 300.f}, Case{19, 5100.f}})
    EXPECT_FLOAT_EQ(BadgesScreen::focusedPosition(c.index, 20), c.expected) << c.index;
  screen->SetFocusedRow(BadgeConfig::badgeIds()[2]);
  // Runs beyond the length of the tween, so the position is read after it has come to rest.
  clock.advance(past(BadgesScreen::kFocusSeconds));
  EXPECT_NEAR(screen->content()->transform().anchoredPosition().y, 300.f, 0.5f);

  // One value on each side of kSpringBackAbove, 0.95: the first returns to the top, the second
  // stays where the drag left it.
  for (const auto& [at, springs] : {std::pair{0.97f, true}, std::pair{0.9f, false}}) {
    screen->scroll()->setVerticalNormalizedPosition(at);
    clock.step(1);
    screen->EndDrag();
    clock.advance(past(BadgesScreen::kSpringBackSeconds));
    EXPECT_NEAR(screen->scroll()->normalizedPosition().y, springs ? 1.f : at, 0.01f) << at;
  }
}

TEST_F(BadgesScreenTest, TheHeaderCollapsesAsTheListLeavesTheTopAndShowsTheOverallLevel) {
  BadgesHeader* h = screen->header();
  ASSERT_NE(h, nullptr);
  Badges::instance().SetLevel(0);
  EXPECT_FALSE(h->ribbonShown());
  EXPECT_EQ(h->iconSprite(), h->_iconSprites[0]);
  EXPECT_EQ(h->descriptionIconSprite(), h->_iconSprites[1]);
  // With six icons this is level 5. Level 6 would be the next, but it has no icon, so the
  // description repeats the last one.
  Badges::instance().SetLevel(static_cast<int>(h->_iconSprites.size()) - 1);
  EXPECT_TRUE(h->ribbonShown());
  EXPECT_EQ(h->descriptionIconSprite(), h->_iconSprites.back()) << "past the end: the last icon";

  // (1 - 0.975) * 20 = 0.5, so the icon, title and border are half way. The note runs four times
  // as fast, reaches 2 and is clamped to its end, which is why it can be compared exactly.
  Badges::instance().OnScrollValueChanged.raise({0.f, 0.975f});
  const scene::Vec2 half{(h->iconStart().x + BadgesHeader::kIconEnd.x) / 2, (h->iconStart().y + BadgesHeader::kIconEnd.y) / 2};
  EXPECT_NEAR(h->iconPosition().x, half.x, 0.01f);
  EXPECT_NEAR(h->iconPosition().y, half.y, 0.01f);
  EXPECT_NEAR(h->headerTextPosition().x, (h->headerTextStart().x + BadgesHeader::kHeaderTextEnd.x) / 2, 0.01f);
  EXPECT_EQ(h->notePosition(), BadgesHeader::kNoteEnd) << "the note has left";
  // The border starts as white with alpha 0 and ends opaque, so half way the alpha is 0.5.
  EXPECT_NEAR(h->borderColor().a, 0.5f, 0.01f);
  // Back at the top, the parts return exactly to their start positions, with no drift from the
  // earlier move.
  Badges::instance().OnScrollValueChanged.raise({0.f, 1.f});
  EXPECT_EQ(h->iconPosition(), h->iconStart());
  EXPECT_EQ(h->notePosition(), h->noteStart());
}

TEST_F(BadgesScreenTest, TheStripShowsAPlayersLevelsInRowOrderTurnedAroundTheHighest) {
  struct Turn {
    int focus, moved;
  };
  // For 20 entries the middle is 10: 3 is before it and moves 3 + 10 + 1 = 14, 15 is after it and
  // moves 15 - 10 = 5, and 10 needs no turn.
  for (const Turn t : {Turn{3, 14}, Turn{15, 5}, Turn{10, 0}}) EXPECT_EQ(stripTurn(20, t.focus), t.moved) << t.focus;

  ASSERT_TRUE(Badges::instance().ParseBadges(twenty()));
  scene::Node* strip = canvas->createChild("Strip");
  const auto& ids = BadgeConfig::badgeIds();
  std::vector<std::string> pressed;
  // A bare node without "Viewport/Content", so the entries go straight under it and no centring
  // takes place. Level 4 at index 3 is the highest and sets the turn of 14.
  SetUserInfoBadges(*strip, {{ids[3], 4}, {ids[1], 2}}, [&](const std::string& id) { pressed.push_back(id); });
  ASSERT_EQ(strip->childCount(), 20u);
  EXPECT_EQ(strip->child(0)->name(), ids[14]) << "entries 0 to 13 moved to the end";
  // Entries 14 to 19 fill the first six places, so entry 0 comes seventh, and the focused entry 3
  // stands at index 9.
  EXPECT_EQ(strip->child(6)->name(), ids[0]);
  BadgeUserInfo* best = strip->findChild(ids[3])->getComponent<BadgeUserInfo>();
  EXPECT_EQ(best->badge()->Level(), 4);
  EXPECT_TRUE(best->badge()->node().activeSelf());
  EXPECT_FALSE(strip->findChild(ids[0])->getComponent<BadgeUserInfo>()->badge()->node().activeSelf());
  best->button()->onClick.raise();
  EXPECT_EQ(pressed, std::vector<std::string>{ids[3]});

  // Another player: his levels alone, in the same entries, none of the last player's left.
  SetUserInfoBadges(*strip, {{ids[10], 1}}, {});
  EXPECT_EQ(strip->childCount(), 20u);
  // The highest is now at index 10, the middle itself. Entry 0 in front shows that the turn of the
  // first call was undone before the new one was worked out.
  EXPECT_EQ(strip->child(0)->name(), ids[0]) << "focus 10 of 20: no turn";
  EXPECT_FALSE(strip->findChild(ids[3])->getComponent<BadgeUserInfo>()->badge()->node().activeSelf());

  // The entry shines every four seconds while it can be pressed.
  const float before = best->shineOffset();
  // Half a sweep after the first update starts it, so the offset has left the -1 where it rests.
  clock.advance(BadgeUserInfo::kShineSeconds / 2);
  EXPECT_NE(best->shineOffset(), before);
  clock.advance(past(BadgeUserInfo::kShineSeconds / 2));
  EXPECT_FLOAT_EQ(best->shineOffset(), -1.f);
  // The cooldown was set to 4 when the sweep began and about one second has passed, so roughly 3
  // should remain.
  EXPECT_GT(best->cooldown, 2.f);
}

}  // namespace
}  // namespace tess::rewards
