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
#include "shell/lobby_components.h"
#include "shell/view_components.h"
#include "teams/battle_dropdown.h"
#include "teams/battle_tab.h"
#include "teams/icon_sets.h"
#include "teams/rules_and_tips.h"
#include "teams/team_congrats_screen.h"
#include "teams/team_components.h"
#include "teams/team_dashboard.h"
#include "teams/team_game.h"
#include "teams/team_intro_screen.h"
#include "teams/team_lobby_button.h"
#include "teams/team_screens.h"
#include "teams/team_shield.h"
#include "teams/team_test_support.h"
#include "teams/team_views_world.h"
#include "teams/team_texts.h"
#include "testing/headless_world.h"

namespace tess::teams {
namespace {

using nlohmann::json;
using Pos = ShieldIconPosition;
namespace lm = LanguageManager;

// A member as the team server lists him.
json member(int id, int stars, bool leader = false) {
  // The level follows from the id and stays within 20 to 26, so a row can be checked without a
  // table: 607 % 7 is 5, which makes M607 level 25.
  return {{"userId", id}, {"name", fmt::format("M{}", id)}, {"level", 20 + id % 7}, {"stars", stars}, {"leader", leader}};
}

// LIONS (7) with `members`, room for 20, battles from 10 players.
std::string lions(const json& members, bool showIntro = false) {
  // The three logo ids fill the shield's left, right and bottom places in that order. A test that
  // needs other limits or battle figures parses this text, changes the fields and signs in with
  // the result.
  return json{{"teamData", {{"teamId", 7}, {"name", "LIONS"}, {"logo", {3, 25, 61}}}},
              {"teamUsers", members},
              {"configs", {{"maxMembersCount", 20}, {"minPlayerCount", 10}, {"maxGames", 40}}},
              {"FTUE", {{"showIntro", showIntro}, {"showCongrats", false}}}}
      .dump();
}

// A null teamData is how the server's answer says that the player is in no team. The configs are
// left out here, so the controller must read such an answer without them.
std::string noTeam(bool showIntro) {
  return json{{"teamData", nullptr}, {"FTUE", {{"showIntro", showIntro}}}}.dump();
}

// `count` members, the player (501) among them.
json team(int count, bool playerLeads) {
  // The player comes first with 3 stars, and member 600 + i has i % 4 stars. If the player does
  // not lead, 601 does, so a team of two or more has exactly one leader. team(11, true) gives 501
  // and 601 to 610, with 1, 2, 3, 0, 1, 2, 3, 0, 1, 2 stars after the player's 3.
  json list = json::array({member(501, 3, playerLeads)});
  for (int i = 1; i < count; ++i) list.push_back(member(600 + i, i % 4, !playerLeads && i == 1));
  return list;
}

// The controller, the scripted server and the clock live as long as one test. A test that goes
// through several cases therefore has to close the screens and empty the recorded calls itself
// between them.
struct TeamViewsTest : ::testing::Test, testing::TeamViewsWorld<> {
  TeamViewsTest() : TeamViewsWorld({.screens = true}) {}

  // Initialize has to come first, since it makes the info request that is answered here. The icons
  // answer goes unchecked, so signing in also works when no such request is waiting. A failed
  // ASSERT leaves only this helper, not the test that called it.
  void signIn(const std::string& info) {
    game->Initialize();
    ASSERT_TRUE(requests.answer("info", info));
    requests.answer("icons", "[]");
    clock.step(2);
  }
  // The player opens the team screens; the screens' own requests stay pending.
  void open() {
    // The wait is long enough for the screen's opening fade, so that tests begin with a screen
    // that takes input.
    game->ShowTeamScreen();
    clock.advance(0.6);
  }
  // Null while no screens are open and also when the dashboard is not among them, so a test can
  // use it to check that the dashboard is gone. Ask again after a reopening, because closing
  // destroys the screen.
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
    // The shield is made and named before TeamGameLobbyButton is added, so the component finds its
    // child in place from its first moment. EXPECT is used because ASSERT cannot return from a
    // function that gives back a value.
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
  // Gives the pictures in the order of the logo's ids, with a dash for a place whose icon is
  // hidden. A whole shield can then be compared in one step.
  static std::vector<std::string> icons(const TeamShield& s) {
    std::vector<std::string> out;
    for (Pos p : {Pos::Left, Pos::Right, Pos::Bottom}) out.push_back(s.iconShown(p) ? s.iconName(p) : "-");
    return out;
  }
  // The pointers belong to the team tab's items. A change of members rebuilds the list, so take
  // the rows again after one instead of keeping these.
  std::vector<TeamMemberItem*> rows() const {
    std::vector<TeamMemberItem*> out;
    for (const auto& h : dashboard()->tabs()->teamTab()->items()) out.push_back(h.get());
    return out;
  }

};

// The ids are the two ends of each run of twenty from 1 to 80, where a lookup that is off by one
// would give a neighbour's picture. 0 and 81 lie just outside and must give nothing.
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

// One button is followed through the player's whole path: no team, a team, removal, and the team
// again. The shield is never made anew, so each state has to undo what the one before it left
// showing.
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

  // Raised without a token change or a new info answer: the player is still in the team, so firing
  // somebody else must not turn the shield back to the league.
  game->OnKick.raise();  // a member the player fired as leader
  EXPECT_EQ(shield->nameText(), "LIONS");

  // The token change makes the controller ask for the info again, and the answer without a team is
  // what the shield is checked against. Both are needed before the league word can be expected.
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
  // These are the same logo ids the shield had before the player was removed. A shield that
  // skipped a logo because its ids had not changed would still have its icons hidden here.
  EXPECT_EQ(icons(*shield)[2], "team/icon/61");
}

// The team is loaded before the button exists, so no load event will reach it later. It has to
// read the controller's present state when it starts, or it would go on showing the league.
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
    // Set before signing in, so that the level is in place when the introduction is made and
    // chooses its button. 19 and 20 are the two sides of the gate.
    link::Account::current().level = c.level;
    signIn(noTeam(true));
    game->ShowTeamScreen();
    clock.step(2);
    // Checked after two steps, while the fade is still running. Half a second later the block must
    // be lifted again, or the player could press neither button.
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
    // The next level runs in the same fixture. The screens are hidden, given time to go, and the
    // controller reset, and the calls are emptied so that a request left from this pass cannot
    // take the next pass's answer.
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
  // Kept in a local so that both iterators given to find come from the same container.
  const auto pending = requests.pending();
  EXPECT_NE(std::find(pending.begin(), pending.end(), "battle"), pending.end()) << "the battle details are asked for";

  const auto list = rows();
  ASSERT_EQ(list.size(), 12u) << "eleven members and a spacer";
  EXPECT_TRUE(list.back()->hidden());
  std::vector<int> order;
  // Stops one short of the end to leave out the spacer, which has no member behind it. Positions
  // count from 1 while the index counts from 0.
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
  // The tenth row is 604, which has 4 % 4 = 0 stars. A member without stars shows no block at all
  // rather than a zero.
  EXPECT_FALSE(list[9]->starsShown()) << "no stars block for 0 stars";
  EXPECT_EQ(list[2]->nameText(), "M607");
  EXPECT_EQ(list[2]->levelText(), std::to_string(20 + 607 % 7));
  // Eleven members leave room under the limit of 20, so the leader is asked to share the team. The
  // same eleven meet the minimum of 10 for a battle, so the other hint stays away.
  EXPECT_TRUE(d->tabs()->teamTab()->shareHintShown()) << "the leader of a team with room";
  EXPECT_FALSE(d->tabs()->teamTab()->fewPlayersHintShown()) << "eleven are enough";
}

// Nine members are one short of the ten a battle needs and also leave room in the team, so both
// hints apply. Only the leader's view may show them, so the two cases differ in nothing but who
// leads.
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

// The marker has two places that mirror each other about the middle. The check that x is not 0
// matters, because at 0 the mirrored place would be the same and the later comparison would prove
// nothing.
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
  // The hidden page must stop taking presses as well as disappear. Otherwise it would catch
  // presses meant for the page that replaced it.
  EXPECT_TRUE(tabs->teamTab()->CanvasGroup()->blocksRaycasts());
  EXPECT_FALSE(tabs->battleTab()->CanvasGroup()->blocksRaycasts());
}

TEST_F(TeamViewsTest, MemberChangesRebuildTheListAndTheCount) {
  signIn(lions(team(12, true)));
  open();
  // The first reload fails and must leave twelve members and their spacer, 13 rows. The second
  // brings thirteen members, which makes 14 rows, so the list is replaced and not added to.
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

// A part of a day is dropped: 2.9 days give 2 and 0.5 gives 0, while exactly 7 must stay 7. Past
// ends give 0, not a negative count: -1.5 would otherwise come out as -1, and rounding down would
// turn -0.2 into -1.
TEST(TeamDaysLeft, WholeDaysTowardZeroAndNoneOnceTheBattleEnded) {
  using namespace std::chrono;
  const system_clock::time_point now = sys_days{2026y / 12 / 30} + 10h;
  const auto at = [&](double daysAhead) {
    // A double counted in days of 86400 seconds lets the cases name fractions of a day. It is cast
    // to milliseconds to match the precision of the time point.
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
  // The clock belongs to TeamTabs as a whole and not to one instance, so it can be fixed before
  // the dashboard exists. It has to be set this early for the dates below to give the same count
  // on any day.
  TeamTabs::clock() = [] { return system_clock::time_point{sys_days{2026y / 12 / 30}}; };
  signIn(lions(team(12, true)));
  open();
  TeamTabs* tabs = dashboard()->tabs();
  const std::string before = tabs->daysLeftText();
  ASSERT_TRUE(requests.fail("battle", 500));
  EXPECT_EQ(tabs->daysLeftText(), before);
  // The request has been used up by the failure above, so these replies go straight to the
  // handler. One is good JSON with a date that cannot be read, the other is not JSON at all;
  // neither may touch the text.
  tabs->BattleDetailsSuccess(R"({"endDate": "not a date"})");
  tabs->BattleDetailsSuccess("<html>");
  EXPECT_EQ(tabs->daysLeftText(), before);
  tabs->BattleDetailsSuccess(R"({"startDate": "2026-12-28T00:00:00.000Z", "endDate": "2027-01-02T18:00:00.000Z"})");
  // From midnight on 30 December to 18:00 on 2 January is 3 days and 18 hours, which counts as 3.
  // The span crosses the end of the year, so subtracting day numbers would not do.
  EXPECT_EQ(tabs->daysLeftText(), "3");
  // The fixed clock would outlast this test, so it is taken out again.
  TeamTabs::clock() = nullptr;
}

// Two separate reasons can stop a battle, too few members and no games left, and each has its own
// popup. The team keeps eight members throughout, so what changes between the steps is only the
// battle state.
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
  // Closing is not accepting: the popup goes but OnClick stays silent. The main button further
  // down does both, which is why the counter is shared by the two popups.
  top->notEnoughPlayersPopup()->CloseButtonListener();
  clock.advance(0.6);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(top->notEnoughPlayersPopup()->node().getComponent<scene::CanvasGroup>()->alpha(), 0.f);

  // The second number is the games allowed and the third the games played. 40 of 40 leaves none,
  // so the button stays grey and the press explains the limit, although the team is also too
  // small.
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

  // With 12 of 40 games played the button turns red, even though the team still has only eight
  // members. Its colour follows the games left; the number of members matters when it is pressed.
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


// A member's row of a battle.
json progress(int userId, int stars, bool active, int games = 2, int prize = 0) {
  // The row allows 10 games, so the expected fill is the games divided by 10. A prize of 0 stands
  // for no prize.
  return {{"teamId", 7}, {"userId", userId}, {"battleId", "b1"}, {"active", active}, {"games", games},
          {"stars", stars}, {"prize", prize}, {"maxGames", 10}};
}

// 2 of 5 gives 0.4. A maximum of 0 or below gives 0 instead of a division, 12 of 10 is held at 1,
// and a negative count of games is held at 0.
TEST(BattleRecords, FillsStayBetweenZeroAndOne) {
  struct Case {
    int games, maxGames;
    float fill;
  };
  for (const Case& c : {Case{2, 5, 0.4f}, Case{0, 0, 0.f}, Case{3, 0, 0.f}, Case{3, -2, 0.f}, Case{12, 10, 1.f},
                        Case{-1, 10, 0.f}}) {
    EXPECT_FLOAT_EQ(link::battleFill(c.games, c.maxGames), c.fill) << c.games << "/" << c.maxGames;
  }
  link::LeaderboardTeamData team = json{{"teamId", 3}, {"stars", 9}}.get<link::LeaderboardTeamData>();
  EXPECT_EQ(team.maxGames, 200) << "a team without maxGames plays out of 200";
}

// Members 2 and 4 both have 9 stars, but 4 is inactive and so comes after 3, which has only 7. The
// places are given in that listed order and travel with the rows: in star order they read 1, 3, 2,
// 4.
TEST(BattleRows, ActiveMembersFirstEachPartByStarsNumberedFromOne) {
  std::vector<link::MemberProgressData> rows;
  for (const json& r : {progress(1, 5, false), progress(2, 9, true), progress(3, 7, true), progress(4, 9, false)})
    rows.push_back(r.get<link::MemberProgressData>());
  std::vector<link::MemberProgressData> starOrder;
  const auto listed = MyTeamTab::Order(rows, &starOrder);
  auto ids = [](const std::vector<link::MemberProgressData>& v) {
    std::vector<std::pair<int, int>> out;
    for (const auto& r : v) out.emplace_back(r.userId, r.position);
    return out;
  };
  EXPECT_EQ(ids(listed), (std::vector<std::pair<int, int>>{{2, 1}, {3, 2}, {4, 3}, {1, 4}}));
  EXPECT_EQ(ids(starOrder), (std::vector<std::pair<int, int>>{{2, 1}, {4, 3}, {3, 2}, {1, 4}}))
      << "the controller's rows: star order, the same places";
}

TEST_F(TeamViewsTest, TheBattleChoiceShowsTheProgressTheBetsAndTheExtraStarsAndLocksProfessionalBelowFifty) {
  link::Account& a = link::Account::current();
  // The bet shown is the sum of the pair: 10 + 100 gives 110 and 50 + 1000 gives 1050. The account
  // has to hold the pairs before the choice is opened, because its items take their texts from
  // there.
  a.bets[link::GameType::Micro] = {10, 100};
  a.bets[link::GameType::Big] = {10, 100};
  a.bets[link::GameType::Prof] = {50, 1000};
  for (int level : {49, 50}) {
    SCOPED_TRACE(level);
    a.level = level;
    requests.calls.clear();
    signIn(lions(team(12, true)));
    open();
    ASSERT_TRUE(dashboard());
    TeamGameTopPanel* top = dashboard()->topPanel();
    // Two of five games are played and the team has twelve members, so neither popup stands in the
    // way and the press opens the choice itself.
    battles.raise({501, 5, 2});
    clock.step(2);
    ASSERT_TRUE(top->playButtonRed());
    top->ShowJoinBattleDropdown();
    clock.advance(0.6);
    JoinBattelDropdown* d = top->joinBattleDropdown();
    ASSERT_TRUE(d && d->shown()) << ::testing::PrintToString(errors());
    ASSERT_TRUE(d->item(JoinBattleItem::RoomType::micro) && d->item(JoinBattleItem::RoomType::professional))
        << ::testing::PrintToString(errors());
    EXPECT_EQ(d->progressText(), "2 / 5");
    EXPECT_FLOAT_EQ(d->progressFill(), 0.4f);
    using RT = JoinBattleItem::RoomType;
    EXPECT_EQ(d->item(RT::big)->BetText(), "red-chip BET 110");
    EXPECT_EQ(d->item(RT::professional)->BetText(), "red-chip BET 1050");
    EXPECT_FALSE(d->item(RT::micro)->additionalStarsShown());
    EXPECT_EQ(d->item(RT::big)->additionalStarsText(), "+ 150");
    EXPECT_EQ(d->item(RT::professional)->additionalStarsText(), "+ 300");
    EXPECT_EQ(d->item(RT::professional)->locked(), level < 50);
    EXPECT_FALSE(d->item(RT::big)->locked());
    // The choice listens only while it is shown. The update to 3 arrives in time, but the one to 4
    // comes after Hide, so the text stays at the last value seen.
    battles.raise({501, 5, 3});
    EXPECT_EQ(d->progressText(), "3 / 5") << "it follows the progress while shown";
    d->Hide();
    clock.advance(0.6);
    battles.raise({501, 5, 4});
    EXPECT_EQ(d->progressText(), "3 / 5") << "and stops once hidden";
    dashboard()->HomeButtonListener();
    clock.advance(1.0);
  }
}

TEST_F(TeamViewsTest, TheBattleTabListsTheTeamGivesTheProgressAndShowsThePastPrizes) {
  signIn(lions(team(12, true)));
  open();
  auto* battle = dynamic_cast<BattleTab*>(dashboard()->tabs()->battleTab());
  ASSERT_TRUE(battle);
  // The rows come in mixed order, and 9999 is not in the team. Listed, they become 501 and 602 as
  // the active ones, then 9999 with 9 stars and 601 with 5, so 9999 is third although it ties for
  // the most stars.
  json current = {progress(601, 5, false), progress(501, 9, true, 3), progress(602, 7, true), progress(9999, 9, false)};
  ASSERT_TRUE(requests.answer("myteam current", current.dump()));
  clock.advance(1.0);
  // The tab looks up the player's row in the answer and passes its 3 of 10 games to the
  // controller. That is what turns the play button red below, with no battle event raised.
  EXPECT_EQ(game->BattleUpdates().value(), (link::BattleUpdates{0, 10, 3})) << "the player's own row";
  EXPECT_TRUE(dashboard()->topPanel()->playButtonRed());
  shell::VerticalScrollView* list = battle->myTeam()->list(false);
  ASSERT_EQ(list->DataCollection()->size(), 4u);
  ASSERT_GE(list->ViewCollection().size(), 1u);
  auto* first = dynamic_cast<MemberProgressItem*>(list->ViewCollection()[0]);
  EXPECT_EQ(first->placeText(), "1");
  EXPECT_EQ(first->gamesText(), "3 / 10");
  EXPECT_FLOAT_EQ(first->gamesFill(), 0.3f);
  EXPECT_EQ(first->roleText(), "Leadericon");
  EXPECT_TRUE(first->starsChips()->disabled()) << "no prize: no chips part";
  auto* third = dynamic_cast<const MemberProgressRow*>((*list->DataCollection())[2].get());
  EXPECT_EQ(third->row.userId, 9999) << "the inactive after the active";

  // A row of a member who left the team.
  scene::TemplateError error;
  // Made directly from the row template, outside the list, so that a departed member can be looked
  // at without depending on what the list has in view.
  scene::Node* node = templates.instantiate(MyTeamTab::kRowTemplate, root, &error);
  ASSERT_TRUE(node) << error.text();
  auto* departed = node->getComponent<MemberProgressItem>();
  // The item is given the address of this row, so the row has to live at least as long as the
  // item. The node is destroyed further down while the row is still in scope.
  MemberProgressRow left;
  left.row = progress(9999, 9, false).get<link::MemberProgressData>();
  departed->Initialize(&left);
  EXPECT_EQ(departed->nameText(), "Left User");
  EXPECT_EQ(departed->roleText(), "Leave");
  EXPECT_TRUE(departed->UserLeft());
  departed->ButtonListener();  // nothing to open
  node->destroy();
  EXPECT_FALSE(battle->fillYourTeamShown());

  // The team's reward is the sum of its members' prizes, 100 + 50 + 0 = 150. The member with no
  // prize adds nothing but is still listed and counted among the three past rows.
  json past = {progress(501, 30, true, 10, 100), progress(602, 20, true, 10, 50), progress(601, 5, true, 1, 0)};
  ASSERT_TRUE(requests.answer("myteam past", past.dump()));
  clock.advance(1.0);
  battle->PastButtonListener();
  clock.advance(0.6);
  EXPECT_TRUE(battle->pastSelected());
  EXPECT_TRUE(battle->myTeam()->pastShown());
  EXPECT_TRUE(battle->myTeam()->rewardShown());
  EXPECT_EQ(battle->myTeam()->rewardText(), "150 CHIPS");
  auto* winner = dynamic_cast<MemberProgressItem*>(battle->myTeam()->list(true)->ViewCollection()[0]);
  EXPECT_EQ(winner->prizeText(), "100");
  const float starsBefore = winner->starsChips()->starsAlpha();
  // Longer than the 3 seconds between two changes, so at least one cross-fade has begun and the
  // stars can no longer have their first alpha.
  clock.advance(3.6);
  EXPECT_NE(winner->starsChips()->starsAlpha(), starsBefore) << "a prize cross-fades with the stars every 3 s";
  EXPECT_EQ(game->PastBattleData.size(), 3u);

  battle->CurrentButtonListener();
  EXPECT_EQ(requests.pending().back(), "myteam current") << "back to current asks again";
  ASSERT_TRUE(requests.fail("myteam current", 500));
  clock.advance(1.0);
  EXPECT_EQ(battle->myTeam()->list(false)->DataCollection()->size(), 4u) << "a failure keeps the list";
  EXPECT_TRUE(input->inputEnabled());
}

// An empty list is the answer for a team without a battle. With nine members the leader is told to
// fill the team and the others to hold on; with ten neither hint applies and the normal content
// shows.
TEST_F(TeamViewsTest, ASmallTeamThatNeverBattledSeesItsHintUntilATenthMember) {
  struct Case {
    int members;
    bool leads;
    bool fill, hold;
  };
  for (const Case& c : {Case{9, true, true, false}, Case{9, false, false, true}, Case{10, true, false, false}}) {
    SCOPED_TRACE(fmt::format("{} members, leads {}", c.members, c.leads));
    requests.calls.clear();
    signIn(lions(team(c.members, c.leads)));
    open();
    ASSERT_TRUE(dashboard());
    auto* battle = dynamic_cast<BattleTab*>(dashboard()->tabs()->battleTab());
    ASSERT_TRUE(requests.answer("myteam current", "[]"));
    clock.advance(1.0);
    EXPECT_EQ(battle->fillYourTeamShown(), c.fill);
    EXPECT_EQ(battle->justHoldShown(), c.hold);
    // The condition covers both hints, since || binds tighter than ?:. While either one is up the
    // content behind it must be fully faded out.
    EXPECT_FLOAT_EQ(battle->contentAlpha(), c.fill || c.hold ? 0.f : 1.f);
    dashboard()->HomeButtonListener();
    clock.advance(1.0);
    requests.calls.clear();
  }
}

TEST_F(TeamViewsTest, TheLeaderboardsNumberTheTeamsInTheirOrderAndTintTheOwn) {
  signIn(lions(team(12, true)));
  open();
  auto* battle = dynamic_cast<BattleTab*>(dashboard()->tabs()->battleTab());
  const float headerBefore = battle->headerX();
  battle->LeaderboardButtoListener();
  clock.advance(0.6);
  EXPECT_FALSE(battle->myTeamShown());
  EXPECT_FLOAT_EQ(battle->headerX(), -headerBefore) << "the highlight mirrors";
  json board = json::array();
  // The stars rise with the index, so an order by stars would turn the board upside down. That
  // makes it visible that the places come from the server's order.
  for (int i = 0; i < 40; ++i) board.push_back({{"teamId", 100 + i}, {"stars", 10 * i}, {"games", i}, {"usersCount", 5}, {"name", fmt::format("T{}", i)}});
  // The own team sits at index 30 with a single star, so its place is 31. Its 250 games exceed its
  // maximum of 200: the text shows both numbers as they are, while the bar stops at full.
  board[30] = {{"teamId", 7}, {"stars", 1}, {"games", 250}, {"maxGames", 200}, {"usersCount", 12}, {"name", "LIONS"}, {"prize", 0}};
  ASSERT_TRUE(requests.answer("board current", board.dump()));
  clock.advance(1.0);
  shell::VerticalScrollView* list = battle->leaderboard()->list(false);
  // The range holds indexes counted from 0, so 30 is the own team. It lies far below the first
  // screenful and can only be in range if the list scrolled to it.
  const auto [firstShown, lastShown] = list->VisibleRange();
  EXPECT_LE(firstShown, 30);
  EXPECT_GE(lastShown, 30) << "the own team is brought into view";
  // The list has views just for the rows in or near sight, so the loop could pass without ever
  // meeting the own team. The flag rules that out.
  bool sawOwn = false;
  for (auto* view : list->ViewCollection()) {
    auto* row = dynamic_cast<LeaderboardItem*>(view);
    if (row->nameText() == "LIONS") {
      sawOwn = true;
      EXPECT_EQ(row->placeText(), "31") << "places follow the answer, not the stars";
      EXPECT_EQ(row->gamesText(), "250 / 200");
      EXPECT_FLOAT_EQ(row->gamesFill(), 1.f);
      EXPECT_NEAR(row->tint(), LeaderboardItem::kOwnAlpha, 1e-4);
      EXPECT_TRUE(row->starsChips()->disabled());
    } else {
      EXPECT_EQ(row->tint(), 0.f);
    }
  }
  EXPECT_TRUE(sawOwn);
  EXPECT_EQ(game->CurrentLeaderboardData.size(), 40u);

  json past = {{{"teamId", 3}, {"stars", 9}, {"name", "P"}, {"usersCount", 2}, {"prize", 5000}}};
  // The answer is accepted before the past button is pressed, so opening the leaderboard has
  // already asked for both boards. The press then only has to show what has arrived.
  ASSERT_TRUE(requests.answer("board past", past.dump()));
  battle->PastButtonListener();
  clock.advance(1.0);
  auto* pastRow = dynamic_cast<LeaderboardItem*>(battle->leaderboard()->list(true)->ViewCollection().at(0));
  // The answer names neither games nor maxGames, so the row falls back to 0 played out of 200.
  EXPECT_EQ(pastRow->gamesText(), "0 / 200");
  EXPECT_EQ(pastRow->playersText(), "2 players");
  EXPECT_FALSE(pastRow->starsChips()->disabled());

  // Back to current twice: only the later answer fills the list.
  battle->CurrentButtonListener();
  battle->PastButtonListener();
  battle->CurrentButtonListener();
  // One team in the first answer and forty in the second, so the size of the list tells which of
  // them it ended up with.
  ASSERT_TRUE(requests.answer("board current", json::array({board[0]}).dump()));
  ASSERT_TRUE(requests.answer("board current", board.dump()));
  clock.advance(1.0);
  EXPECT_EQ(battle->leaderboard()->list(false)->DataCollection()->size(), 40u);
  EXPECT_TRUE(input->inputEnabled());
}

// The token change comes before the info answer, so the congratulation is made while the team's
// logo is still unknown. Its shield has to fill in when the load arrives, or it would stay without
// name and icons.
TEST_F(TeamViewsTest, AJoinWhileTheScreensAreOpenIsGreetedWithTheShieldAndContinuesToTheDashboard) {
  signIn(noTeam(false));
  open();
  tokens.raise({1, "joined"});
  // The shield's icons come with the load, after the screen was made from the token change.
  ASSERT_TRUE(requests.answer("info", lions(team(12, false))));
  clock.advance(0.6);
  auto* host = TeamScreens::instance();
  auto* congrats = host ? dynamic_cast<CongratsScreen*>(host->screen(TeamScreen::Congrats)) : nullptr;
  ASSERT_TRUE(congrats) << ::testing::PrintToString(errors());
  EXPECT_EQ(congrats->shield()->nameText(), "LIONS");
  EXPECT_EQ(icons(*congrats->shield()), (std::vector<std::string>{"team/icon/3", "team/icon/25", "team/icon/61"}));
  congrats->ContinueToDashboardButtonListener();
  clock.advance(1.0);
  // Continuing reports the congratulation as seen under its own number, 2, where the introduction
  // reports 1. The report is made along with the move to the dashboard, in the same open screens.
  EXPECT_EQ(requests.pending().front(), "seen 2");
  EXPECT_TRUE(dashboard());
  EXPECT_FALSE(host->screen(TeamScreen::Congrats));
  EXPECT_TRUE(input->inputEnabled());
}

TEST_F(TeamViewsTest, TheBattleWidgetShowsTheTeamsStarsAndGamesAndSwapsThemOnAPress) {
  // The usual answer is extended rather than rebuilt. Raising maxGames from 40 to 200 matters for
  // the bar: 30 of 200 gives 0.15, where 30 of 40 would give 0.75.
  json info = json::parse(lions(team(12, true)));
  info["battleInfo"] = {{"games", 30}, {"stars", 4500}};
  info["configs"]["maxGames"] = 200;
  signIn(info.dump());
  open();
  scene::Node* widget = dashboard()->node().find("TopPanel/BattleStars");
  ASSERT_TRUE(widget);
  auto* stars = widget->getComponent<BattleStars>();
  EXPECT_EQ(stars->starsText(), "4500");
  EXPECT_EQ(stars->battleText(), "30 / 200");
  EXPECT_FLOAT_EQ(stars->battleFill(), 0.15f);
  // The events carry the player's own games and change only the colour, grey at 3 of 3 and red at
  // 1 of 3. The texts checked above are the whole team's figures from the info answer.
  battles.raise({501, 3, 3});
  EXPECT_EQ(stars->battleBackground(), BattleStars::kGray) << "no game left: grey";
  battles.raise({501, 3, 1});
  EXPECT_EQ(stars->battleBackground(), BattleStars::kRed);

  scene::Node* starsIcon = widget->find("StarsIcon");
  scene::Node* battleIcon = widget->find("BattleIcon");
  // Both places are copied before the press, since the swap is checked by each icon standing where
  // the other one was. A second press has to bring them back exactly.
  const scene::Vec2 starsAt = starsIcon->transform().anchoredPosition();
  const scene::Vec2 battleAt = battleIcon->transform().anchoredPosition();
  stars->OnButtonClick();
  // A second press during the swap would start from icons that are halfway between their places,
  // so input is off until the movement ends.
  EXPECT_FALSE(input->inputEnabled()) << "input waits for the swap";
  clock.advance(0.6);
  EXPECT_TRUE(input->inputEnabled());
  EXPECT_TRUE(stars->starsInFront());
  EXPECT_EQ(starsIcon->transform().anchoredPosition(), battleAt);
  EXPECT_EQ(battleIcon->transform().anchoredPosition(), starsAt);
  EXPECT_FLOAT_EQ(starsIcon->transform().localScale().x, 1.f);
  EXPECT_NEAR(battleIcon->transform().localScale().x, StarsChips::kBackIconScale, 1e-4);
  stars->OnButtonClick();
  clock.advance(0.6);
  EXPECT_FALSE(stars->starsInFront());
  EXPECT_EQ(starsIcon->transform().anchoredPosition(), starsAt);

  // Gone mid-swap: the input block goes with it.
  stars->OnButtonClick();
  // The dashboard is destroyed while the swap still holds the input block. The widget's end has to
  // release it, because the code that would do so after the animation no longer runs.
  dashboard()->HomeButtonListener();
  clock.advance(1.0);
  EXPECT_TRUE(input->inputEnabled());
}

// A tips page of `count` tips in a list 400 high, each tip 200 high.
RulesAndTips* tipsPage(scene::Node& parent, int count) {
  // Built by hand so that the number of tips can vary. The content is tied to the top edge with
  // its pivot there, so its y is 0 at the top and grows as the list scrolls down. Four tips make
  // it 800 high in a view of 400, which leaves 400 to scroll.
  scene::Node* page = parent.createChild("Rules");
  scene::Node* list = page->createChild("List");
  list->transform().setSizeDelta({600, 400});
  auto* scroll = list->addComponent<scene::ScrollRect>();
  scene::Node* viewport = list->createChild("Viewport");
  viewport->transform().setAnchors({0, 0}, {1, 1});
  scene::Node* content = viewport->createChild("Content");
  content->transform().setAnchors({0, 1}, {1, 1});
  content->transform().setPivot({0.5f, 1.f});
  content->transform().setSizeDelta({0, 200.f * count});
  scroll->content = content;
  scroll->viewport = viewport;
  scroll->movementType = scene::ScrollRect::Movement::Clamped;
  for (int i = 0; i < count; ++i) content->createChild(fmt::format("Tip{}", i))->addComponent<scene::CanvasGroup>();
  page->createChild("Next")->addComponent<scene::Button>();
  page->createChild("Progress")->addComponent<scene::Text>();
  auto* tips = page->addComponent<RulesAndTips>();
  // Called last, when the list, the tips, the button and the progress text are all in place for it
  // to find.
  tips->Initialize();
  return tips;
}

TEST_F(TeamViewsTest, TheTipsEndWhenTheLastIsHighlightedForAnyNumberOfTips) {
  for (int count = 1; count <= 5; ++count) {
    SCOPED_TRACE(fmt::format("{} tips", count));
    RulesAndTips* tips = tipsPage(*root, count);
    int ended = 0;
    auto sub = tips->OnTipsEnded.subscribe([&] { ++ended; });
    EXPECT_EQ(tips->progressText(), fmt::format("1 of {}", count));
    if (count == 1) {
      EXPECT_TRUE(tips->ended()) << "one tip is the last at once";
      // With a single tip the end was already reached inside tipsPage, before anything could
      // subscribe. Running it again lets the listener count that end, so the check for exactly one
      // holds for each count.
      tips->Initialize();  // again, now that the end is listened to
      clock.advance(0.5);
    }
    std::vector<float> scrolls;
    // The first tip is current from the start, so count - 1 presses reach the last one. After
    // press n the text reads n + 1: with three tips, "2 of 3" and then "3 of 3".
    for (int press = 1; press < count; ++press) {
      EXPECT_FALSE(tips->ended());
      tips->NextTip();
      EXPECT_EQ(tips->progressText(), fmt::format("{} of {}", press + 1, count));
      clock.advance(0.5);
      EXPECT_TRUE(input->inputEnabled());
      scrolls.push_back(tips->node().find("List/Viewport/Content")->transform().anchoredPosition().y);
      EXPECT_FLOAT_EQ(tips->tips()[static_cast<std::size_t>(press)]->alpha(), 1.f);
    }
    clock.advance(0.5);  // the last fade in full
    EXPECT_TRUE(tips->ended());
    EXPECT_FALSE(tips->nextShown());
    EXPECT_TRUE(tips->freeScrolling());
    for (const auto& tip : tips->tips()) EXPECT_FLOAT_EQ(tip->alpha(), 1.f);
    // Four tips are the case where all three kinds of press differ: the first stays at 0, the
    // second moves one step, and the third goes to the bottom at 800 - 400 = 400.
    if (count == 4) {
      scene::Node* content = tips->node().find("List/Viewport/Content");
      scene::Node* viewport = tips->node().find("List/Viewport");
      const float bottom = content->transform().rect().h - viewport->transform().rect().h;
      ASSERT_EQ(scrolls.size(), 3u);
      EXPECT_NEAR(scrolls[0], 0.f, 0.01f) << "the first press does not scroll";
      EXPECT_NEAR(scrolls[1], RulesAndTips::kStep, 0.01f) << "the second one step";
      EXPECT_NEAR(scrolls[2], bottom, 0.01f) << "the last to the bottom";
    }
    EXPECT_EQ(ended, 1);
    tips->NextTip();
    EXPECT_EQ(ended, 1) << "nothing after the end";
    // The next page is built under the same root, so this one is destroyed and the clock stepped
    // once for it to go before the loop continues.
    tips->node().destroy();
    clock.step(1);
  }
}

// Both lists are first filled with one good row, since an empty list could not show that a bad
// answer left it alone. The team has nine members led by the player, the very case where an empty
// list brings up the hint, so a bad answer taken for an empty one would be noticed.
TEST_F(TeamViewsTest, BadBattleAnswersKeepTheListsHideTheHintsAndFreeTheInput) {
  struct Case {
    const char* name;
    // Above 0 the request fails with this status, and at -1 it is never answered at all.
    int status;         // 0 with a text: answered with it
    const char* text;
  };
  const Case cases[] = {{"500", 500, ""},     {"no answer", -1, ""},       {"empty", 0, ""},
                        {"not JSON", 0, "<html>"}, {"not a list", 0, R"({"rows": 1})"},
                        {"wrong kinds", 0, R"([{"userId": "501", "stars": "many"}])"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    requests.calls.clear();
    signIn(lions(team(9, true)));
    open();
    auto* battle = dynamic_cast<BattleTab*>(dashboard()->tabs()->battleTab());
    ASSERT_TRUE(requests.answer("myteam current", json::array({progress(501, 9, true, 3)}).dump()));
    clock.advance(1.0);
    ASSERT_EQ(battle->myTeam()->list(false)->DataCollection()->size(), 1u);
    ASSERT_TRUE(requests.answer("board current", json::array({{{"teamId", 7}, {"name", "LIONS"}}}).dump()));
    clock.advance(1.0);
    // Both lists asked again, both answered badly.
    battle->PastButtonListener();
    // Returning to the current battle is what makes a tab ask again. Going to the past and back on
    // the member list and then on the leaderboard therefore leaves one new request waiting for
    // each.
    battle->CurrentButtonListener();
    battle->LeaderboardButtoListener();
    battle->PastButtonListener();
    battle->CurrentButtonListener();
    for (const char* op : {"myteam current", "board current"}) {
      if (c.status == -1) continue;  // never answered
      if (c.status > 0) {
        EXPECT_TRUE(requests.fail(op, c.status)) << op;
      } else {
        EXPECT_TRUE(requests.answer(op, c.text)) << op;
      }
    }
    clock.advance(1.0);
    EXPECT_EQ(battle->myTeam()->list(false)->DataCollection()->size(), 1u) << "the member list stays";
    EXPECT_EQ(battle->leaderboard()->list(false)->DataCollection()->size(), 1u) << "the leaderboard stays";
    // The 3 of 10 games come from the first, good answer. Resetting them on a bad one would change
    // the play button although nothing is known to have changed.
    EXPECT_EQ(game->BattleUpdates().value(), (link::BattleUpdates{0, 10, 3})) << "the progress stays";
    EXPECT_FALSE(battle->fillYourTeamShown());
    // This matters most when no answer ever comes: input must not be held until a request is
    // finished.
    EXPECT_TRUE(input->inputEnabled());
    dashboard()->HomeButtonListener();
    clock.advance(1.0);
  }
}

}  // namespace
}  // namespace tess::teams

namespace tess::teams {
namespace {

// Success and failure run through the same steps, because the ring has to go in both. A ring that
// waited for rows would turn forever after a failure.
TEST_F(TeamViewsTest, TheMyTeamTabRingsWhileItsListsLoadAndTheHeaderTakesEachBattlesPicture) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the lists fail" : "the lists come");
    requests.calls.clear();
    signIn(lions(team(12, true)));
    open();
    auto* battle = dynamic_cast<BattleTab*>(dashboard()->tabs()->battleTab());
    // Looked up again in each pass, since leaving through the home button destroys the dashboard
    // and the next opening makes a new ring.
    scene::Node* ringNode = dashboard()->node().find("Tabs/Pages/BattleTab/Content/MyTeam/Loader/Ring");
    ASSERT_TRUE(ringNode);
    auto* ring = ringNode->getComponent<scene::Image>();
    clock.advance(0.4);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.5f) << "half a ring while the lists load";
    // The two lists are answered one after the other with time between them, so the ring is
    // checked only when both have come to an end.
    for (const char* op : {"myteam current", "myteam past"}) {
      if (fails) {
        ASSERT_TRUE(requests.fail(op, 500)) << op;
      } else {
        ASSERT_TRUE(requests.answer(op, json::array({progress(501, 9, true, 3)}).dump())) << op;
      }
      clock.advance(0.8);
    }
    clock.advance(1.0);
    // Either an empty ring or a fully transparent one counts as gone, so the check does not depend
    // on how the loader hides it.
    EXPECT_TRUE(ring->fillAmount() == 0.f || ring->color().a == 0.f) << "the ring goes once the lists are in or failed";
    EXPECT_TRUE(input->inputEnabled());

    // The header follows the chosen battle, red for the current one and cream for the past one. It
    // does so in the failing pass as well, so the picture cannot depend on a list having loaded.
    EXPECT_EQ(battle->headerSpriteName(), "team/header/red");
    battle->PastButtonListener();
    clock.advance(0.6);
    EXPECT_EQ(battle->headerSpriteName(), "team/header/cream");
    battle->CurrentButtonListener();
    clock.advance(0.6);
    EXPECT_EQ(battle->headerSpriteName(), "team/header/red");
    dashboard()->HomeButtonListener();
    clock.advance(1.0);
  }
}

}  // namespace
}  // namespace tess::teams
