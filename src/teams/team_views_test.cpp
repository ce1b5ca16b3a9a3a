// The team views made from their shipped templates over the teams controller and a scripted team
// server: the lobby button's shield, the introduction's level gate, the dashboard's top panel, tabs
// and member list, and the message popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "link/account.h"
#include "localisation/language.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/selectable.h"
#include "shell/event_system_manager.h"
#include "shell/view_components.h"
#include "teams/icon_sets.h"
#include "teams/team_components.h"
#include "teams/team_dashboard.h"
#include "teams/team_game.h"
#include "teams/team_intro_screen.h"
#include "teams/team_lobby_button.h"
#include "teams/team_screens.h"
#include "teams/team_shield.h"
#include "teams/team_test_support.h"
#include "teams/team_texts.h"
#include "testing/headless_world.h"

namespace tess::teams {
namespace {

using nlohmann::json;
using Pos = ShieldIconPosition;
namespace lm = LanguageManager;

// A member as the team server lists him.
json member(int id, int stars, bool leader = false) {
  return {{"userId", id}, {"name", fmt::format("M{}", id)}, {"level", 20 + id % 7}, {"stars", stars}, {"leader", leader}};
}

// LIONS (7) with `members`, room for 20, battles from 10 players.
std::string lions(const json& members, bool showIntro = false) {
  return json{{"teamData", {{"teamId", 7}, {"name", "LIONS"}, {"logo", {3, 25, 61}}}},
              {"teamUsers", members},
              {"configs", {{"maxMembersCount", 20}, {"minPlayerCount", 10}, {"maxGames", 40}}},
              {"FTUE", {{"showIntro", showIntro}, {"showCongrats", false}}}}
      .dump();
}

std::string noTeam(bool showIntro) {
  return json{{"teamData", nullptr}, {"FTUE", {{"showIntro", showIntro}}}}.dump();
}

// `count` members, the player (501) among them.
json team(int count, bool playerLeads) {
  json list = json::array({member(501, 3, playerLeads)});
  for (int i = 1; i < count; ++i) list.push_back(member(600 + i, i % 4, !playerLeads && i == 1));
  return list;
}

struct TeamViewsTest : ::testing::Test, tess::testing::HeadlessWorld {
  TeamViewsTest() : HeadlessWorld({.frameSeconds = 0.05, .sharedDrawing = true}) {
    scene::registerSceneComponents(registry);
    shell::registerViewComponents(registry);
    registerTeamTexts(registry);
    registerTeamViews(registry);
    lm::ApplyStoredLanguage(lm::Language::English);
    link::Account& a = link::Account::current();
    a = link::Account{};
    a.userId = 501;
    a.level = 24;
    root = scene.createRoot("Canvas");
    root->addComponent<scene::Canvas>();
    input = root->addComponent<EventSystemManager>();
    root->createChild("TeamCanvas")->addComponent<TeamScreens>();
    TeamGameEnvironment env;
    env.requests = &requests;
    env.account = &a;
    env.screens = &screens;
    env.tokenChanges = &tokens;
    env.battleUpdates = &battles;
    env.notifications = &notes;
    game = std::make_unique<TeamGame>(std::move(env));
  }
  ~TeamViewsTest() override {
    game.reset();
    link::Account::current() = link::Account{};
    lm::ApplyStoredLanguage(lm::Language::Armenian);
  }

  void signIn(const std::string& info) {
    game->Initialize();
    ASSERT_TRUE(requests.answer("info", info));
    requests.answer("icons", "[]");
    clock.step(2);
  }
  // The player opens the team screens; the screens' own requests stay pending.
  void open() {
    game->ShowTeamScreen();
    clock.advance(0.6);
  }
  TeamDashboardScreen* dashboard() const {
    auto* host = TeamScreens::instance();
    return host ? dynamic_cast<TeamDashboardScreen*>(host->screen(TeamScreen::Dashboard)) : nullptr;
  }
  TeamIntroScreen* intro() const {
    auto* host = TeamScreens::instance();
    return host ? dynamic_cast<TeamIntroScreen*>(host->screen(TeamScreen::Intro)) : nullptr;
  }
  // The lobby's team button: a button with the shared shield.
  TeamGameLobbyButton* lobbyButton() {
    scene::Node* button = root->createChild("Team");
    button->addComponent<scene::Button>();
    scene::TemplateError error;
    scene::Node* shield = templates.instantiate("Team/TeamShield", button, &error);
    EXPECT_NE(shield, nullptr) << error.text();
    if (shield) shield->setName("Shield");
    auto* b = button->addComponent<TeamGameLobbyButton>();
    clock.step(2);
    return b;
  }
  static std::vector<std::string> icons(const TeamShield& s) {
    std::vector<std::string> out;
    for (Pos p : {Pos::Left, Pos::Right, Pos::Bottom}) out.push_back(s.iconShown(p) ? s.iconName(p) : "-");
    return out;
  }
  std::vector<TeamMemberItem*> rows() const {
    std::vector<TeamMemberItem*> out;
    for (const auto& h : dashboard()->tabs()->teamTab()->items()) out.push_back(h.get());
    return out;
  }

  scene::Scene& scene = world.createScene("Main");
  scene::Node* root = nullptr;
  EventSystemManager* input = nullptr;
  link::ServerConfig config;
  link::RequestPaths paths{config, [] { return link::QuillonEnvironment::Local; }};
  testing::FakeTeamRequests requests{paths};
  SceneTeamScreens screens;
  Event<link::TeamJwtChangeBody> tokens;
  Event<link::BattleUpdates> battles;
  Event<std::string> notes;
  std::unique_ptr<TeamGame> game;
};

TEST(IconSets, EveryIdFindsItsOwnPictureInItsSet) {
  auto& drawing = tess::testing::Drawing::shared();
  IconSets sets(drawing.sprites);
  EXPECT_EQ(sets.MainSet().size(), 20u);
  EXPECT_EQ(sets.CoolSet().front().id, 61);
  for (int id : {1, 20, 21, 40, 41, 60, 61, 80}) {
    ASSERT_TRUE(sets.GetIconById(id)) << id;
    EXPECT_EQ(sets.GetIconById(id)->name, fmt::format("team/icon/{}", id));
  }
  tess::ScopedLogCapture log;
  EXPECT_FALSE(sets.GetIconById(81)) << "an id the catalogue lacks";
  EXPECT_FALSE(sets.GetIconById(0));
}

TEST_F(TeamViewsTest, TheLobbyButtonShowsTheLeagueOutOfATeamAndTheShieldInOne) {
  TeamGameLobbyButton* button = lobbyButton();
  TeamShield* shield = button->shield();
  ASSERT_TRUE(shield);
  EXPECT_EQ(shield->nameText(), "LEAGUE");
  EXPECT_EQ(icons(*shield), (std::vector<std::string>{"-", "-", "-"}));
  lm::SetLanguage(lm::Language::Russian);
  EXPECT_EQ(shield->nameText(), "ЛИГА") << "the league word follows the language";
  lm::SetLanguage(lm::Language::English);

  signIn(lions(team(12, true)));
  EXPECT_EQ(shield->nameText(), "LIONS");
  EXPECT_EQ(icons(*shield), (std::vector<std::string>{"team/icon/3", "team/icon/25", "team/icon/61"}));
  lm::SetLanguage(lm::Language::Russian);
  EXPECT_EQ(shield->nameText(), "LIONS") << "a team's name stays whatever the language";
  lm::SetLanguage(lm::Language::English);

  game->OnKick.raise();  // a member the player fired as leader
  EXPECT_EQ(shield->nameText(), "LIONS");

  tokens.raise({2, "removed"});
  requests.answer("info", noTeam(false));
  clock.step(2);
  EXPECT_EQ(shield->nameText(), "LEAGUE");
  EXPECT_EQ(icons(*shield), (std::vector<std::string>{"-", "-", "-"}));

  // Back in the same team: its logo shows again.
  tokens.raise({1, "joined"});
  requests.answer("info", lions(team(12, true)));
  clock.step(2);
  EXPECT_EQ(shield->nameText(), "LIONS");
  EXPECT_EQ(icons(*shield)[2], "team/icon/61");
}

TEST_F(TeamViewsTest, ALaterButtonShowsTheTeamAlreadyLoadedAndItsPressOpensTheTeamScreens) {
  signIn(lions(team(12, true)));
  TeamGameLobbyButton* button = lobbyButton();
  EXPECT_EQ(button->shield()->nameText(), "LIONS");
  EXPECT_EQ(icons(*button->shield())[0], "team/icon/3");
  button->node().getComponent<scene::Button>()->onClick.raise();
  clock.advance(0.6);
  EXPECT_TRUE(game->IsOpened());
  EXPECT_TRUE(dashboard());
}

TEST_F(TeamViewsTest, TheIntroductionOffersContinueFromLevelTwentyAndCloseBelow) {
  struct Case {
    int level;
    bool continueShown;
  };
  for (const Case c : {Case{19, false}, Case{20, true}}) {
    SCOPED_TRACE(c.level);
    link::Account::current().level = c.level;
    signIn(noTeam(true));
    game->ShowTeamScreen();
    clock.step(2);
    EXPECT_FALSE(input->inputEnabled()) << "no input while the introduction fades in";
    clock.advance(0.5);
    EXPECT_TRUE(input->inputEnabled());
    TeamIntroScreen* screen = intro();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->continueShown(), c.continueShown);
    EXPECT_EQ(screen->closeShown(), !c.continueShown);
    if (c.continueShown) {
      screen->ContinueButtonListener();
      EXPECT_EQ(requests.pending().back(), "seen 1") << "continue reports the introduction seen";
    } else {
      screen->CloseButtonListener();
    }
    clock.advance(1.0);
    EXPECT_FALSE(intro()) << "the introduction went";
    EXPECT_TRUE(input->inputEnabled());
    game->HideTeamScreen();
    clock.advance(1.0);
    game->Reset();
    requests.calls.clear();
  }
}

TEST_F(TeamViewsTest, TheDashboardShowsTheTeamAndListsItsMembersByStars) {
  // The server's order: 501 (3 stars, leader), then 601.. with 1, 2, 3, 0, 1, ... stars.
  signIn(lions(team(11, true)));
  open();
  TeamDashboardScreen* d = dashboard();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->topPanel()->titleText(), "LIONS");
  EXPECT_EQ(d->topPanel()->idText(), "ID: 7");
  EXPECT_EQ(d->topPanel()->shield()->nameText(), "LIONS");
  EXPECT_EQ(d->tabs()->membersText(), "11/20");
  const auto pending = requests.pending();
  EXPECT_NE(std::find(pending.begin(), pending.end(), "battle"), pending.end()) << "the battle details are asked for";

  const auto list = rows();
  ASSERT_EQ(list.size(), 12u) << "eleven members and a spacer";
  EXPECT_TRUE(list.back()->hidden());
  std::vector<int> order;
  for (std::size_t i = 0; i + 1 < list.size(); ++i) {
    order.push_back(list[i]->info().userId);
    EXPECT_EQ(list[i]->positionText(), std::to_string(i + 1));
  }
  // By stars, equal stars in the server's order.
  EXPECT_EQ(order, (std::vector<int>{501, 603, 607, 602, 606, 610, 601, 605, 609, 604, 608}));
  EXPECT_TRUE(list[0]->leaderShown());
  EXPECT_EQ(list[0]->roleText(), "Leadericon");
  EXPECT_FALSE(list[1]->leaderShown());
  EXPECT_EQ(list[1]->roleText(), "Member");
  lm::SetLanguage(lm::Language::Russian);
  EXPECT_EQ(list[0]->roleText(), "Лидерicon") << "the labels follow the language";
  EXPECT_EQ(list[1]->roleText(), "Участник");
  lm::SetLanguage(lm::Language::English);
  EXPECT_EQ(list[0]->starsText(), "3");
  EXPECT_FALSE(list[9]->starsShown()) << "no stars block for 0 stars";
  EXPECT_EQ(list[2]->nameText(), "M607");
  EXPECT_EQ(list[2]->levelText(), std::to_string(20 + 607 % 7));
  EXPECT_TRUE(d->tabs()->teamTab()->shareHintShown()) << "the leader of a team with room";
  EXPECT_FALSE(d->tabs()->teamTab()->fewPlayersHintShown()) << "eleven are enough";
}

TEST_F(TeamViewsTest, TheHintsOfASmallTeamShowOnlyToItsLeader) {
  struct Case {
    bool leads;
    bool hints;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.leads);
    signIn(lions(team(9, c.leads)));
    open();
    TeamDashboardScreen* d = dashboard();
    ASSERT_TRUE(d);
    EXPECT_EQ(rows().size(), 9u) << "no spacer for a short list";
    EXPECT_EQ(d->tabs()->teamTab()->shareHintShown(), c.hints);
    EXPECT_EQ(d->tabs()->teamTab()->fewPlayersHintShown(), c.hints);
    game->HideTeamScreen();
    clock.advance(1.0);
    game->Reset();
    requests.calls.clear();
  }
}

TEST_F(TeamViewsTest, TheTabsStartOnTheBattleAndTheMarkerMirrorsAtEachSwitch) {
  signIn(lions(team(12, true)));
  open();
  TeamTabs* tabs = dashboard()->tabs();
  const float x = tabs->markerX();
  EXPECT_NE(x, 0.f);
  EXPECT_TRUE(tabs->battleTabShown());
  tabs->BattleTabButtonListener();  // shown already: nothing moves
  clock.advance(0.6);
  EXPECT_FLOAT_EQ(tabs->markerX(), x);
  tabs->TeamTabButtonListener();
  clock.advance(0.6);
  EXPECT_FALSE(tabs->battleTabShown());
  EXPECT_FLOAT_EQ(tabs->markerX(), -x);
  EXPECT_TRUE(tabs->teamTab()->CanvasGroup()->blocksRaycasts());
  EXPECT_FALSE(tabs->battleTab()->CanvasGroup()->blocksRaycasts());
}

TEST_F(TeamViewsTest, MemberChangesRebuildTheListAndTheCount) {
  signIn(lions(team(12, true)));
  open();
  game->UpdateTeamMembers();
  ASSERT_TRUE(requests.fail("members", 500));
  clock.advance(1.0);
  EXPECT_EQ(dashboard()->tabs()->membersText(), "12/20") << "a failed reload keeps the list";
  EXPECT_EQ(rows().size(), 13u);
  game->UpdateTeamMembers();
  ASSERT_TRUE(requests.answer("members", json{{"teamUsers", team(13, true)}}.dump()));
  clock.advance(1.0);
  EXPECT_EQ(dashboard()->tabs()->membersText(), "13/20");
  EXPECT_EQ(rows().size(), 14u);
}

TEST(TeamDaysLeft, WholeDaysTowardZeroAndNoneOnceTheBattleEnded) {
  using namespace std::chrono;
  const system_clock::time_point now = sys_days{2026y / 12 / 30} + 10h;
  const auto at = [&](double daysAhead) {
    return time_point_cast<milliseconds>(now) + duration_cast<milliseconds>(duration<double, std::ratio<86400>>(daysAhead));
  };
  struct Case {
    double ahead;
    int days;
  };
  for (const Case c : {Case{2.9, 2}, Case{0.5, 0}, Case{7.0, 7}, Case{-1.5, 0}, Case{-0.2, 0}}) {
    EXPECT_EQ(TeamTabs::DaysLeft(at(c.ahead), now), c.days) << c.ahead;
  }
}

TEST_F(TeamViewsTest, TheBattleDetailsSetTheDaysLeftAndAFailureOrABadReplyKeepsThem) {
  using namespace std::chrono;
  TeamTabs::clock() = [] { return system_clock::time_point{sys_days{2026y / 12 / 30}}; };
  signIn(lions(team(12, true)));
  open();
  TeamTabs* tabs = dashboard()->tabs();
  const std::string before = tabs->daysLeftText();
  ASSERT_TRUE(requests.fail("battle", 500));
  EXPECT_EQ(tabs->daysLeftText(), before);
  tabs->BattleDetailsSuccess(R"({"endDate": "not a date"})");
  tabs->BattleDetailsSuccess("<html>");
  EXPECT_EQ(tabs->daysLeftText(), before);
  tabs->BattleDetailsSuccess(R"({"startDate": "2026-12-28T00:00:00.000Z", "endDate": "2027-01-02T18:00:00.000Z"})");
  EXPECT_EQ(tabs->daysLeftText(), "3");
  TeamTabs::clock() = nullptr;
}

TEST_F(TeamViewsTest, ThePlayButtonFollowsTheBattleAndExplainsWhyNoBattleStarts) {
  signIn(lions(team(8, true)));
  open();
  TeamGameTopPanel* top = dashboard()->topPanel();
  EXPECT_FALSE(top->playButtonRed()) << "grey until a battle state arrives";
  top->ShowJoinBattleDropdown();
  clock.advance(0.6);
  EXPECT_EQ(top->notEnoughPlayersPopup()->node().getComponent<scene::CanvasGroup>()->alpha(), 1.f)
      << "eight members are too few";

  int clicks = 0;
  auto sub = top->notEnoughPlayersPopup()->OnClick.subscribe([&] { ++clicks; });
  top->notEnoughPlayersPopup()->CloseButtonListener();
  clock.advance(0.6);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(top->notEnoughPlayersPopup()->node().getComponent<scene::CanvasGroup>()->alpha(), 0.f);

  battles.raise({501, 40, 40});
  clock.step(2);
  EXPECT_FALSE(top->playButtonRed());
  top->ShowJoinBattleDropdown();
  clock.advance(0.6);
  TeamMessagePoopup* maxed = top->maxGamesReachedPopup();
  EXPECT_EQ(maxed->node().getComponent<scene::CanvasGroup>()->alpha(), 1.f);
  auto sub2 = maxed->OnClick.subscribe([&] { ++clicks; });
  maxed->MainButtonListener();
  clock.advance(0.6);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(maxed->node().getComponent<scene::CanvasGroup>()->alpha(), 0.f);

  battles.raise({501, 40, 12});
  clock.step(2);
  EXPECT_TRUE(top->playButtonRed());
}

TEST_F(TeamViewsTest, HomeClosesTheDashboardAndInputComesBack) {
  signIn(lions(team(12, true)));
  open();
  ASSERT_TRUE(dashboard());
  dashboard()->HomeButtonListener();
  clock.advance(1.0);
  EXPECT_FALSE(game->IsOpened());
  EXPECT_FALSE(dashboard());
  EXPECT_TRUE(input->inputEnabled());
}

}  // namespace
}  // namespace tess::teams
