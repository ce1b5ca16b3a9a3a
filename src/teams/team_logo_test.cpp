// The logo editor made from its shipped template over the teams controller and a scripted team
// server: choosing icons per position, the random choice, the tabs and the scroll, the editor of a
// team's logo starting from it.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "economy/instant_purchase.h"
#include "economy/store_popup_item.h"
#include "link/account.h"
#include "localisation/language.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/selectable.h"
#include "shell/event_system_manager.h"
#include "shell/view_components.h"
#include "teams/team_components.h"
#include "teams/team_game.h"
#include "teams/team_logo.h"
#include "teams/team_test_support.h"
#include "teams/team_views_world.h"
#include "teams/team_texts.h"
#include "testing/headless_world.h"

namespace tess::teams {
namespace {

using nlohmann::json;
using Pos = ShieldIconPosition;
namespace lm = LanguageManager;

// Set i holds the twenty ids from i * 20 + 1 to i * 20 + 20, so "brutal-set" (i = 1) has 21 to 40
// and no set has an id above 80. The main set is always purchased, the brutal one on request, the
// other two never.
std::string sets(bool brutalOwned) {
  json list = json::array();
  const char* names[] = {"main-set", "brutal-set", "gentleman-set", "cool-set"};
  for (int i = 0; i < 4; ++i) {
    json icons = json::array();
    for (int id = 1; id <= 20; ++id) icons.push_back(i * 20 + id);
    list.push_back({{"name", names[i]}, {"setIcon", i * 20 + 1}, {"setId", i + 1},
                    {"purchased", i == 0 || (i == 1 && brutalOwned)}, {"price", i * 100}, {"icons", icons}});
  }
  return list.dump();
}

struct TeamLogoTest : ::testing::Test, testing::TeamViewsWorld<> {
  TeamLogoTest() {
    economy::registerInstantPurchaseComponents(registry);
    // The current account outlives a single test, so its level goes back to the default before
    // each one.
    link::Account::current().level = link::Account{}.level;
    root->transform().setSizeDelta({1920, 1080});
  }
  // Answers the team info first, then the icon sets; an empty setList leaves the icons request
  // open. A failed ASSERT leaves only this function, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop as well. The default logo takes one icon each from the main,
  // brutal and cool ranges.
  void signIn(const std::string& setList, std::vector<int> logo = {3, 25, 61}) {
    game->Initialize();
    json info = {{"teamData", {{"teamId", 7}, {"name", "LIONS"}, {"logo", logo}, {"leader", true}}}};
    ASSERT_TRUE(requests.answer("info", info.dump()));
    if (!setList.empty()) {
      ASSERT_TRUE(requests.answer("icons", setList));
    }
    clock.step(2);
  }
  template <class T>
  T* page(const char* name) {
    scene::TemplateError error;
    scene::Node* made = templates.instantiate(name, root, &error);
    EXPECT_NE(made, nullptr) << error.text();
    T* logo = made ? made->getComponent<T>() : nullptr;
    if (logo) {
      // Replaced before Initialize, so that no draw comes from the default engine. The counter
      // makes draws repeatable: 0, 1, 2 and so on, each reduced modulo n to stay in [0, n).
      logo->random = [this](int n) { return next++ % n; };
      logo->Initialize();
    }
    clock.step(2);
    return logo;
  }
  // The ids in the order left, right, bottom. 0 stands for an empty position, which cannot be
  // mistaken for an icon because ids start at 1.
  static std::vector<int> ids(const TeamLogo& logo) {
    std::vector<int> out;
    for (Pos p : {Pos::Left, Pos::Right, Pos::Bottom}) out.push_back(logo.selected(p) ? logo.selected(p)->Id() : 0);
    return out;
  }

  int next = 0;
};

TEST_F(TeamLogoTest, IconsGoToTheChosenPositionOnceAndLockedSetsGiveNone) {
  ASSERT_NO_FATAL_FAILURE(signIn(sets(false)));
  auto* logo = page<TeamLogo>("Team/TeamLogo");
  ASSERT_TRUE(logo);
  ASSERT_EQ(logo->sets().size(), 4u);
  IconSet* main = logo->set(SetType::Main);
  IconSet* brutal = logo->set(SetType::Brutal);
  ASSERT_TRUE(main && brutal);
  EXPECT_TRUE(brutal->buyShown());
  EXPECT_EQ(brutal->icons()[0]->state(), SetIcon::State::Inactive);
  EXPECT_EQ(main->nameText(), "MAIN ICON SET");

  // No position has been chosen yet, so the click goes to Left, the position selected at the
  // start.
  main->icons()[4]->ButtonListener();  // id 5 to the left
  logo->OnPositionChange(Pos::Right, true);
  main->icons()[4]->ButtonListener();  // already on the shield: nothing
  EXPECT_EQ(ids(*logo), (std::vector<int>{5, 0, 0}));
  main->icons()[6]->ButtonListener();
  EXPECT_EQ(ids(*logo), (std::vector<int>{5, 7, 0}));
  main->icons()[7]->ButtonListener();  // replaces 7, which is free again
  EXPECT_EQ(ids(*logo), (std::vector<int>{5, 8, 0}));
  EXPECT_EQ(main->icons()[6]->state(), SetIcon::State::Active);
  EXPECT_EQ(main->icons()[7]->state(), SetIcon::State::Selected);
  // This is id 21 of a set that is not purchased; Right is still the selected position and has to
  // keep 8.
  brutal->icons()[0]->ButtonListener();
  EXPECT_EQ(ids(*logo), (std::vector<int>{5, 8, 0})) << "a locked set's icon is not taken";
  EXPECT_EQ(logo->shield()->iconName(Pos::Right), "team/icon/8");

  // The empty bottom is filled from the owned icons that are not on the shield yet.
  const std::vector<std::int32_t> chosen = logo->GetSelectedIconIds();
  ASSERT_EQ(chosen.size(), 3u);
  EXPECT_EQ(chosen[0], 5);
  EXPECT_EQ(chosen[1], 8);
  // Only the main set is owned here, so the drawn id must be from 1 to 20. The test fixes the
  // range and the two exclusions, not the exact icon.
  EXPECT_LE(chosen[2], 20);
  EXPECT_NE(chosen[2], 5);
  EXPECT_NE(chosen[2], 8);
}

TEST_F(TeamLogoTest, TheRandomChoiceTakesThreeNewOwnedIconsEvenWithTheWorstLuck) {
  ASSERT_NO_FATAL_FAILURE(signIn(sets(true)));
  auto* logo = page<TeamLogo>("Team/TeamLogo");
  ASSERT_TRUE(logo);
  // Always index 0: the three draws differ only because icons already taken are left out before
  // each draw, giving 1, then 2, then 3.
  logo->random = [](int) { return 0; };
  logo->OnRandom(true);
  EXPECT_EQ(ids(*logo), (std::vector<int>{1, 2, 3}));
  logo->OnRandom(true);
  EXPECT_EQ(ids(*logo), (std::vector<int>{4, 5, 6})) << "none of the icons on the shield again";
  // The highest index picks the last owned set and its last free icon, so the draws are 40, 39 and
  // 38; an id above 40 would come from a set that is not owned.
  logo->random = [](int n) { return n - 1; };
  logo->OnRandom(true);
  for (int id : ids(*logo)) EXPECT_TRUE(id <= 40) << id << ": owned sets only";
  logo->OnRandom(false);
  EXPECT_EQ(ids(*logo), (std::vector<int>{40, 39, 38})) << "switching off changes nothing";
}

TEST_F(TeamLogoTest, WithoutTheServersListTheFreeSetStillGivesIcons) {
  ASSERT_NO_FATAL_FAILURE(signIn(""));  // the icon sets never answered
  auto* logo = page<TeamLogo>("Team/TeamLogo");
  ASSERT_TRUE(logo);
  ASSERT_EQ(logo->sets().size(), 1u);
  EXPECT_TRUE(logo->sets()[0]->IsActive());
  logo->OnRandom(true);
  // Three distinct ids with no 0 among them mean that each position was filled with its own icon.
  std::set<int> distinct;
  for (int id : ids(*logo)) distinct.insert(id);
  EXPECT_EQ(distinct.size(), 3u);
  EXPECT_FALSE(distinct.count(0));
}

TEST_F(TeamLogoTest, TabsScrollBySetsAndTheScrollMovesTheTab) {
  ASSERT_NO_FATAL_FAILURE(signIn(sets(false)));
  auto* logo = page<TeamLogo>("Team/TeamLogo");
  ASSERT_TRUE(logo);
  scene::Node* content = logo->node().find("Sets/Viewport/Content");
  ASSERT_TRUE(content);
  // One set takes its height of 858 plus the gap of 120, that is 978, so tab 2 rests at 2 * 978 =
  // 1956.
  logo->TabButtonListener(2);
  EXPECT_FALSE(EventSystemManager::Instance()->inputEnabled()) << "input waits for the list";
  // The move lasts 0.75 seconds, so a full second is enough to finish it and give the input back.
  clock.advance(1.0);
  EXPECT_NEAR(content->transform().anchoredPosition().y, 1956.f, 0.5f);
  EXPECT_TRUE(EventSystemManager::Instance()->inputEnabled());
  // Both sides of the first border: 977 is still tab 0 and 978 is tab 1. The last tab starts at 3
  // * 978 = 2934.
  for (auto [y, tab] : {std::pair{977.f, 0}, std::pair{978.f, 1}, std::pair{2934.f, 3}}) {
    content->transform().setAnchoredPosition({content->transform().anchoredPosition().x, y});
    logo->OnScroll();
    EXPECT_EQ(logo->tabIndex(), tab) << y;
  }
}

TEST_F(TeamLogoTest, TheTeamsEditorStartsFromItsLogoAndLeavesAnUnknownIconEmpty) {
  ASSERT_NO_FATAL_FAILURE(signIn(sets(false), {3, 25, 99}));
  auto* edit = page<LogoEdit>("Team/LogoEdit");
  ASSERT_TRUE(edit);
  // 25 is shown although the brutal set is not owned: the starting logo does not depend on what
  // the player has bought. 99 would fall in the cool range by its number, but that set's list ends
  // at 80.
  EXPECT_EQ(ids(*edit), (std::vector<int>{3, 25, 0})) << "99 is in no set";
  EXPECT_EQ(edit->set(SetType::Main)->icons()[2]->state(), SetIcon::State::Selected);
  EXPECT_EQ(edit->shield()->nameText(), "LIONS");
  EXPECT_FALSE(edit->shield()->iconShown(Pos::Bottom));
}

}  // namespace
}  // namespace tess::teams
