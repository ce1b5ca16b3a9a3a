// Tournaments against the test game server through the client's screen: a player the control joined
// to a tournament opens its dashboard and finds the server's standings, the first places and back,
// the point table; he plays the lit game and finds its points on the game end and in the cell, the
// next one lit and his place as the server's; the three-game tournament through the table choice
// and a new game that stays in it; joins refused for the level and for paying players; event 57
// bringing a new tournament; and every request of the dashboard failing in every way. Screenshots
// under screenshots/.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "app/account_test_world.h"
#include "localisation/texts.h"
#include "platform/scene/image.h"
#include "shell/extensions.h"
#include "shell/popups.h"
#include "table/game_end.h"
#include "table/game_manager.h"
#include "table/table_popups.h"
#include "testing/table_screen_player.h"
#include "table/table_touch.h"
#include "tournaments/tournament_carousel.h"
#include "tournaments/tournament_clock.h"
#include "tournaments/tournament_dashboard.h"
#include "tournaments/reward_ranges.h"
#include "tournaments/tournament_info_screen.h"
#include "tournaments/tournament_lobby.h"
#include "tournaments/tournament_lobby_panels.h"
#include "tournaments/tournament_games_carousel.h"
#include "tournaments/tournament_standings_list.h"
#include "tournaments/tournament_rewards.h"
#include "tournaments/tournament_history_list.h"
#include "tournaments/tournament_manager.h"
#include "tournaments/tournament_model.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
using nlohmann::json;
namespace lm = LanguageManager;

constexpr const char* kDashboard = "TournamentCanvas/TournamentDashboardScreen";
constexpr const char* kInfo = "TournamentCanvas/TournamentInfoScreen";
// This path and the next end in a slash, so a child's path is appended as it stands. The two above
// do not, and part and infoPart put the slash in: part("TopPanel/Name") gives
// TournamentCanvas/TournamentDashboardScreen/TopPanel/Name.
constexpr const char* kTab = "LobbyCanvas/Lobby/Main/Screens/Tournament/";
constexpr const char* kPanels = "LobbyCanvas/Lobby/Main/Screens/Tournament/LobbyPanels/Card/";
// The tab's panels switch at once, with no animation: frames for the tap, the switch and its lists drawn.
constexpr double kPanelSwitch = 0.3;

// A signed-in guest on the client's screen, with the test server's controls beside him. signIn
// comes first, since it sets me_, which the membership, standing and points helpers send to the
// server. Helpers that hold ASSERT lines end just themselves when one fails, so the tests wrap
// them in ASSERT_NO_FATAL_FAILURE to stop as well. playToTheGameEnd leaves player_ set, and a test
// that goes back to the lobby resets it first.
class Tournaments : public AccountSession {
 protected:
  void SetUp() override {
    AccountSession::SetUp();
    // Puts the server's tournaments back to the fixture, so that one added by a test, such as
    // late-cup, does not change the count of 7 that another test expects.
    server().control("POST", "/tournaments", {{"reset", true}});
  }

  tournaments::Tournament& model() { return session_->tournaments().model(); }
  tournaments::TournamentStore& store() { return model().store(); }
  tournaments::TournamentDashboardScreen* dashboard() { return model().currentDashboard(); }
  static std::string part(const std::string& path) { return std::string(kDashboard) + "/" + path; }
  static std::string infoPart(const std::string& path) { return std::string(kInfo) + "/" + path; }
  tournaments::TournamentLobby& panelsModel() { return *tournaments::TournamentLobby::instance(); }
  // Null when no screen is open and also when the open one is the dashboard, because the cast
  // fails then. The tests assert that kInfo is shown before they read from it.
  tournaments::TournamentInfoScreen* info() { return dynamic_cast<tournaments::TournamentInfoScreen*>(model().currentScreen()); }

  // Signs a new guest in; his level is `level`.
  void signIn(const std::string& name, int level = 12) {
    start(Language::English);
    ASSERT_NO_FATAL_FAILURE(signInNewGuest(name));
    // The id is known once the sign-in is through. The level is then written in two places, the
    // server's account and the client's own copy, since setting one does not change the other
    // here.
    me_ = link_->hub().playerId();
    server().updateAccount(me_, {{"level", level}});
    link::Account::current().level = level;
  }
  // The control makes him a member; event 57 makes the client ask again.
  void joinByControl(const std::string& tourId, const json& scores = json::array()) {
    // The wait compares the number of scores, not their values. With no scores given it ends as
    // soon as the client knows the membership, because ScoresOf is null until then; with {35, 0,
    // 12} it needs three entries. If the client already holds that many, it ends at once.
    server().control("POST", "/tournament/member", {{"tourId", tourId}, {"userId", me_}, {"scores", scores}});
    server().control("POST", "/tournament/notify");
    ASSERT_TRUE(settle([&] {
      const auto* s = store().ScoresOf(tourId);
      return s && s->Scores.size() == scores.size();
    })) << "the player's tournaments after event 57";
  }
  json standing(const std::string& tourId) {
    // Asks the server directly, past the client's store, so that a test can compare the screen
    // with an independent source. The player's line is under "row" and his game points under
    // "scores". The result is a copy, as the reply it is taken from is gone after this line.
    return server().control("GET", fmt::format("/tournament/standings?tourId={}&userId={}", tourId, me_))["standing"];
  }
  // Opens the dashboard and waits for the place and the leaderboard.
  void openDashboard(const std::string& tourId) {
    // Works for a tournament the player has joined: for another one the same call opens the
    // information screen, and the kDashboard check below fails. The place and the leaderboard come
    // in separate replies, so they are waited for one after the other, and the last step lets the
    // player panel finish its fade.
    model().TournamentSelected(tourId);
    advance(past(tournaments::TournamentDashboardScreen::kFadeSeconds, 1));
    ASSERT_TRUE(shown(kDashboard));
    ASSERT_TRUE(settle([&] { return dashboard() && dashboard()->positionReceived(); })) << "the player's place";
    ASSERT_TRUE(settle([&] { return !dashboard()->leaderboard()->rows().empty(); })) << "the leaderboard";
    advance(past(tournaments::TournamentUserInfo::kFadeSeconds));
  }
  tournaments::TournamentGameItem* cell(int index) {
    // Counts from 0, while the nodes in the grid count from 1: cell(0) is the node Game1. An index
    // past the end gives null; a negative one must not be passed.
    const auto& items = dashboard()->games()->content()->items();
    return index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)].get() : nullptr;
  }

  // Plays the table through the screen until the game end is shown.
  void playToTheGameEnd() {
    // The order matters. The table's managers are asked for once the client is in the game, touch_
    // is made before screen_ takes its pointer, and player_ is made from the filled screen_. The
    // pointers in screen_ belong to this one table, so a second game needs this method again.
    ASSERT_TRUE(until([&] { return shell::MenuManager::inGame; }, 10s)) << "into the table";
    table::GameManager* game = table::GameManager::instance();
    ASSERT_NE(game, nullptr);
    touch_ = std::make_unique<table::testing::TableTouch>(*events_);
    screen_ = {game, game->cardsManager.get(), game->gameMenuManager.get(), touch_.get(), &clock_};
    player_ = std::make_unique<table::testing::ScreenPlayer>(screen_, server(), me_);
    table::GameEnd* end = table::GameEnd::instance();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(run([&] { return end->shown(); }, 60s)) << "the game did not end";
    // The player gathers what differs between the screen and the server during the game, and the
    // list is judged here at the end. A difference fails the test but lets the caller's further
    // checks run.
    EXPECT_TRUE(player_->mismatches.empty()) << ::testing::PrintToString(player_->mismatches);
  }
  bool run(const std::function<bool()>& done, std::chrono::seconds limit) {
    // The limit is real time, while the frames step the game's clock by 1/60 s as fast as they can
    // be computed, so 60 s may cover far more than a minute of play. The condition is tested
    // before the first frame: if it holds already, nothing moves.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::uint64_t frames = 0;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      clock_.stepBy(1.0 / 60.0);
      // After player_ is reset the loop still steps frames, but nobody plays. That is how the
      // tests wait for the lobby after a game.
      if (player_) player_->look();
      // A pause of 200 microseconds once in 64 frames, about 1.07 s of game time, gives work
      // outside this loop a chance to run.
      if (++frames % 64 == 0) std::this_thread::sleep_for(200us);
    }
    return true;
  }
  // The points the server gave him in the last game's end.
  int serverPoints() {
    // -1000 means that no entry was found, and the callers assert a greater value. The loop does
    // not stop at the first match: a later game end overwrites an earlier one, so the last game
    // counts.
    int points = -1000;
    for (const auto& e : server().tableEvents(me_)) {
      // Events without an "event" number or a "gameEnded" flag fall to the defaults 0 and false
      // and are skipped. The fields read next are not checked, so call this after a tournament
      // game.
      if (e.payload.value("event", 0) != 6 || !e.payload.value("gameEnded", false)) continue;
      for (const auto& entry : e.payload["usersInfo"]["tournamentResult"])
        if (entry["userId"] == me_) points = entry["score"]["score"].get<int>();
    }
    return points;
  }

  int me_ = 0;
  std::unique_ptr<table::testing::TableTouch> touch_;
  // Holds plain pointers, one of them to touch_. Members are destroyed from the last to the first,
  // so player_ goes before screen_, and touch_ outlives both.
  table::testing::TableOnScreen screen_;
  std::unique_ptr<table::testing::ScreenPlayer> player_;
};

TEST_F(Tournaments, TheDashboardShowsTheServersStandingsAndTheFirstPlacesAndPointTable) {
  ASSERT_NO_FATAL_FAILURE(signIn("Cup_One"));
  // Three games with a 0 in the middle: the total is 35 + 0 + 12 = 47 and the progress 3/30.
  // cell(1) has to count as played in spite of its 0 points, and cell(3), the fourth game, is the
  // next one and lit.
  ASSERT_NO_FATAL_FAILURE(joinByControl("spring-cup", {35, 0, 12}));
  ASSERT_NO_FATAL_FAILURE(openDashboard("spring-cup"));
  const json mine = standing("spring-cup")["row"];
  ASSERT_TRUE(mine.is_object());
  auto* panel = dashboard()->userInfo();
  EXPECT_EQ(panel->placeText(), std::to_string(mine["position"].get<int>()));
  EXPECT_EQ(panel->totalText(), "47");
  EXPECT_EQ(textAt(part("TopPanel/Name")), "Spring Cup");
  EXPECT_EQ(dashboard()->games()->progressText(), "3/30");
  EXPECT_EQ(cell(1)->state(), tournaments::TournamentGameItem::State::Played) << "a 0-point game was played";
  EXPECT_TRUE(cell(3)->highlighted());

  auto* tab = dashboard()->leaderboard();
  const int place = mine["position"].get<int>();
  ASSERT_GE(tab->PlayerIndex(), 0) << "his row is among the fifty around him";
  // PlayerIndex is his index among the loaded rows, not his place. The row found there must carry
  // the place the server gave; the assertion above keeps a negative index, for a player not among
  // the rows, out of the cast.
  EXPECT_EQ(tab->rows()[static_cast<std::size_t>(tab->PlayerIndex())]->position, place);
  EXPECT_EQ(tab->rows().size(), 50u);
  EXPECT_TRUE(inputEnabled());
  screenshot("tournament_dashboard_grid_en");

  tap(part("Leaderboard/Top"));
  ASSERT_TRUE(settle([&] { return tab->rows().size() == 100 && tab->rows().front()->position == 1; })) << "the first places";
  advance(past(2 * tournaments::TournamentLeaderboardTab::kFadeSeconds));
  EXPECT_TRUE(shown(part("Leaderboard/Navigation")));
  // The client numbers its first row 1, which alone proves little. So the server is asked for the
  // standing of the very user shown there, and must put him first too.
  const json first = server().control(
      "GET", fmt::format("/tournament/standings?tourId=spring-cup&userId={}", tab->rows().front()->userId))["standing"];
  EXPECT_EQ(first["row"]["position"], 1) << "the server's first place";
  tap(part("Leaderboard/Navigation"));
  ASSERT_TRUE(settle([&] { return tab->PlayerIndex() >= 0; })) << "back around him";
  advance(past(2 * tournaments::TournamentLeaderboardTab::kFadeSeconds));
  EXPECT_TRUE(shown(part("Leaderboard/Top")));

  tap(part("Buttons/Calculations"));
  advance(past(tournaments::TournamentCalculationsPopup::kFadeSeconds, 1));
  auto* points = dashboard()->calculationsPopup();
  ASSERT_EQ(points->items().size(), 12u);
  EXPECT_EQ(points->items()[0]->titleText(), "1. Opponent left the game");
  EXPECT_EQ(points->items()[0]->pointsText(), "5 pts");
  screenshot("tournament_points_en");
  tap(part("Calculations/Panel/Close"));
  advance(past(tournaments::TournamentCalculationsPopup::kFadeSeconds, 1));
  // The popup's pointer was taken while it was open and is still used after the closing: the popup
  // stays, its twelve rows are gone.
  EXPECT_TRUE(points->items().empty());

  tap(part("Buttons/Home"));
  advance(past(tournaments::TournamentDashboardScreen::kFadeSeconds, 1));
  EXPECT_FALSE(shown(kDashboard));
  EXPECT_FALSE(model().IsOpened());
}

TEST_F(Tournaments, TheLitGameCountsItsPointsAndBackInTheLobbyTheCellHoldsThem) {
  ASSERT_NO_FATAL_FAILURE(signIn("Cup_Two"));
  ASSERT_NO_FATAL_FAILURE(joinByControl("spring-cup"));
  ASSERT_NO_FATAL_FAILURE(openDashboard("spring-cup"));
  // With the room type known, a tap on a cell starts the search at once. While it is still empty
  // the tap opens the table choice, and the wait for a search below would run out.
  ASSERT_TRUE(settle([&] { return model().GetGameType() == "micro"; })) << "the cup's one room";
  // The server needs the game's settings and the table's set-up before the tap, because the tap
  // already starts the search.
  server().setGameSettings({.timeScale = 0.0, .seed = 11});
  server().setTableSetup(me_, tess::testing::TableSetup{.scoreEnd = 21});
  tap(part("Games/Grid/Viewport/Content/Game1"));
  ASSERT_TRUE(settle([&] { return !server().searches().empty(); }));
  const auto search = server().searches().back();
  EXPECT_EQ(search.roomType, "micro");
  EXPECT_EQ(search.tournament, "spring-cup");
  EXPECT_FALSE(search.battle);
  ASSERT_NO_FATAL_FAILURE(playToTheGameEnd());

  const int points = serverPoints();
  ASSERT_GT(points, -1000) << "the end carried his points";
  table::GameEnd* end = table::GameEnd::instance();
  // The game end keeps its texts and point nodes in arrays indexed by the outcome, so won, turned
  // into an index, picks the set this end shows.
  const auto w = static_cast<std::size_t>(end->won);
  ASSERT_TRUE(end->pointsTexts[w]);
  EXPECT_EQ(end->pointsTexts[w]->text(), std::to_string(points));
  EXPECT_TRUE(end->tourPointsGameobjects[w]->activeSelf()) << "the tournament's points show";
  // He joined with no scores, so the server's list must now be exactly this one game. The same
  // number has been found in the table event and on the game end's text.
  EXPECT_EQ(standing("spring-cup")["scores"], json::array({points})) << "counted at once";

  // No replay, no new game: back in the lobby the dashboard holds the points.
  ASSERT_TRUE(run([&] { return end->stage() == table::GameEnd::Stage::Replay && touch_->touchable(end->replayCancelButton->node()); }, 30s));
  touch_->tap(end->replayCancelButton->node());
  // The question about the partner follows the refused replay, so its button is waited for until
  // it takes a touch.
  ASSERT_TRUE(run([&] { return touch_->touchable(end->partnerNoButton->node()); }, 5s));
  touch_->tap(end->partnerNoButton->node());
  // Must come before the next run: with player_ set, each frame would go on looking at the table
  // through the managers' pointers while the client leaves it.
  player_.reset();
  ASSERT_TRUE(run([&] { return !shell::MenuManager::inGame && !shell::MenuManager::Instance()->InGame(); }, 10s));
  // The store gets the new score by a request after the game. Opening the dashboard before it
  // arrives could show the first cell as not yet played.
  ASSERT_TRUE(settle([&] {
    const auto* s = store().ScoresOf("spring-cup");
    return s && s->Scores.size() == 1;
  })) << "the player's tournaments after the game";
  ASSERT_NO_FATAL_FAILURE(openDashboard("spring-cup"));
  EXPECT_EQ(cell(0)->state(), tournaments::TournamentGameItem::State::Played);
  EXPECT_EQ(cell(0)->scoreText(), tournaments::playedScoreText(points, false));
  EXPECT_TRUE(cell(1)->highlighted()) << "the next game is lit";
  const json mine = standing("spring-cup")["row"];
  EXPECT_EQ(dashboard()->userInfo()->placeText(), std::to_string(mine["position"].get<int>()));
  EXPECT_EQ(dashboard()->userInfo()->totalText(), std::to_string(points));
}

TEST_F(Tournaments, TheThreeGameTournamentGoesThroughTheTableChoiceAndANewGameStaysInIt) {
  ASSERT_NO_FATAL_FAILURE(signIn("Crown_One", 60));
  link::Account::current().bets[link::GameType::Big] = {100, 900};
  ASSERT_NO_FATAL_FAILURE(joinByControl("triple-crown"));
  ASSERT_NO_FATAL_FAILURE(openDashboard("triple-crown"));
  EXPECT_TRUE(shown(part("Games/Three")));
  EXPECT_FALSE(shown(part("Games/Grid")));
  screenshot("tournament_dashboard_three_en");
  // An empty room type can mean two things: no answer yet, or more than one room. The test first
  // sees the request at the server and then gives the reply time, so that the empty value checked
  // below stands for the three rooms.
  ASSERT_TRUE(settle([&] {
    for (const auto& r : server().requests())
      if (r.path == "/api/tournament/room") return true;
    return false;
  }));
  // A condition that is never true makes settle a plain wait of 300 ms; its false result is meant
  // to be ignored.
  settle([] { return false; }, 300ms);
  EXPECT_EQ(model().GetGameType(), "") << "three rooms";
  tap(part("Games/Three/Cell1"));
  advance(past(table::FadingTablePopup::kFadeSeconds, 1));
  EXPECT_FLOAT_EQ(alphaOf(part("ChooseTable")), 1.f) << "three rooms: the table choice";
  screenshot("tournament_table_choice_en");
  server().setGameSettings({.timeScale = 0.0, .seed = 3});
  server().setTableSetup(me_, tess::testing::TableSetup{.scoreEnd = 21});
  tap(part("ChooseTable/Panel/Items/Big/Play"));
  ASSERT_TRUE(settle([&] { return !server().searches().empty(); }));
  EXPECT_EQ(server().searches().back().roomType, "big");
  EXPECT_EQ(server().searches().back().tournament, "triple-crown");
  ASSERT_NO_FATAL_FAILURE(playToTheGameEnd());
  EXPECT_FALSE(model().IsOpened()) << "the game took the tournament screen away";

  table::GameEnd* end = table::GameEnd::instance();
  ASSERT_TRUE(run([&] { return end->stage() == table::GameEnd::Stage::Replay && touch_->touchable(end->replayCancelButton->node()); }, 30s));
  touch_->tap(end->replayCancelButton->node());
  ASSERT_TRUE(run([&] { return touch_->touchable(end->partnerYesButton->node()); }, 5s));
  // Taken before the tap. The first game's search is still in the list, so a test for a list that
  // is not empty would pass at once; the new game shows as one search more.
  const auto before = server().searches().size();
  touch_->tap(end->partnerYesButton->node());
  ASSERT_TRUE(settle([&] { return server().searches().size() > before; })) << "a new game";
  EXPECT_EQ(server().searches().back().roomType, "big");
  EXPECT_EQ(server().searches().back().tournament, "triple-crown") << "the new game stays in the tournament";
  EXPECT_FALSE(server().searches().back().battle);
}

TEST_F(Tournaments, JoinsRefusedForTheLevelAndForPayingPlayersAndOneThatOpensTheDashboard) {
  ASSERT_NO_FATAL_FAILURE(signIn("Master_One", 12));
  std::vector<std::string> outcome;
  // Clears the record before each call, so what is in it afterwards belongs to the last join. The
  // callbacks write to outcome by reference, and it has to live until the answer is in.
  auto join = [&](const std::string& id) {
    outcome.clear();
    model().JoinTournament(id, [&] { outcome.push_back("success"); }, [&] { outcome.push_back("fail"); });
  };
  join("masters");
  ASSERT_TRUE(settle([&] { return !outcome.empty(); }));
  EXPECT_EQ(outcome, std::vector<std::string>{"fail"}) << "under level 30";
  EXPECT_TRUE(inputEnabled());

  // Raised on the server alone; the client's own copy stays at 12. That the join now gets past the
  // level of 30 shows that the server's account decides it. What still refuses him is the rule for
  // paying players.
  server().updateAccount(me_, {{"level", 40}});
  join("masters");
  auto* rich = table::RichGameUnavailablePopup::instance();
  ASSERT_NE(rich, nullptr);
  ASSERT_TRUE(until([&] { return rich->node().getComponent<scene::CanvasGroup>()->alpha() > 0.5f; }, 10s))
      << "paying players only: the rich-game-unavailable popup";
  advance(past(table::FadingTablePopup::kFadeSeconds, 1));
  // Checked after the popup has come and its fade is over, which leaves a late callback time to be
  // noticed.
  EXPECT_TRUE(outcome.empty()) << "neither callback";
  screenshot("tournament_paying_only_en");
  tap("PopupCanvas/RichGameUnavailablePopup/Panel/BuyChips");
  advance(past(kScreenIn));
  EXPECT_TRUE(shown(kWaiting) || shell::MenuManager::Instance()->CurrentMenuElementName() == "BuyChips")
      << "the store (its waiting overlay while it is not ready)";

  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  // 3600000 ms is one hour, so his last purchase lies an hour before now and he counts as a paying
  // player. Both numbers are milliseconds since the clock's epoch.
  server().updateAccount(me_, {{"lastPurchaseAt", now.count() - 3600000}});
  join("masters");
  ASSERT_TRUE(settle([&] { return !outcome.empty(); }));
  EXPECT_EQ(outcome, std::vector<std::string>{"success"});
  advance(past(tournaments::TournamentDashboardScreen::kFadeSeconds, 1));
  EXPECT_TRUE(shown(kDashboard)) << "joined: its dashboard";
  EXPECT_EQ(dashboard()->data().tournament.Id, "masters");
}

TEST_F(Tournaments, EventFiftySevenBringsANewTournamentTheControlJoinedHimTo) {
  ASSERT_NO_FATAL_FAILURE(signIn("Late_One"));
  // Without this wait the check below would also pass on a store that has not received its list,
  // and would say nothing about late-cup.
  ASSERT_TRUE(settle([&] { return store().listReceived(); }));
  EXPECT_EQ(store().Tournament("late-cup"), nullptr);
  server().control("POST", "/tournaments",
                   {{"tournament", {{"_id", "late-cup"}, {"gameCount", 8}, {"name", {"Ուշ գավաթ", "Поздний кубок", "Late Cup"}}}}});
  // The tournament and the membership are both in place before the one notification, so a single
  // event has to bring the two. They reach the store as separate data, and the wait below asks for
  // both.
  server().control("POST", "/tournament/member", {{"tourId", "late-cup"}, {"userId", me_}});
  server().control("POST", "/tournament/notify");
  ASSERT_TRUE(settle([&] { return store().Tournament("late-cup") && store().IsJoined("late-cup"); }))
      << "the list and his tournaments again";
  ASSERT_NO_FATAL_FAILURE(openDashboard("late-cup"));
  EXPECT_EQ(textAt(part("TopPanel/Name")), "Late Cup");
  EXPECT_EQ(dashboard()->games()->progressText(), "0/8");
}

TEST_F(Tournaments, EveryDashboardRequestFailingLeavesTheStoreAndInputAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(signIn("Broken_One"));
  ASSERT_NO_FATAL_FAILURE(joinByControl("spring-cup", {10}));
  // The failures below can only be seen to keep data if there is some. The point table is then
  // copied, so later turns compare with the state before the failures and not with the store
  // itself.
  ASSERT_TRUE(settle([&] { return store().Points().has_value() && store().listReceived(); }));
  const auto points = *store().Points();
  // Each route's reply of the wrong kinds: a list where an object belongs, or the other way round.
  const std::vector<std::pair<std::string, json>> routes = {
      {"/api/tournament/userPosition/", {{"position", "first"}, {"score", json::array()}}},
      {"/api/tournament/room", {{"rooms", "micro"}}},
      {"/api/tournament/v2/list/", {{"tournaments", json::array()}}},
      {"/api/tournament/getUser/", {{"tournaments", "all"}}},
      {"/api/tournament/calculation-points/", json::array({1, 2})},
  };
  // Each turn breaks all five routes in one way, opens the dashboard on them and repairs them at
  // the end. The four kinds use different keys of the server's control: a status, two values of
  // "body", and the route's own reply of wrong kinds as "json".
  for (const char* what : {"500", "empty", "not JSON", "wrong kinds"}) {
    SCOPED_TRACE(what);
    const std::size_t before = server().requests().size();
    for (const auto& [path, wrong] : routes) {
      json behaviour = {{"path", path}};
      if (std::string(what) == "500") behaviour["status"] = 500;
      if (std::string(what) == "empty") behaviour["body"] = "empty";
      if (std::string(what) == "not JSON") behaviour["body"] = "not-json";
      if (std::string(what) == "wrong kinds") behaviour["json"] = wrong;
      server().control("POST", "/http", behaviour);
    }
    model().Initialize();
    model().TournamentSelected("spring-cup");
    advance(past(tournaments::TournamentDashboardScreen::kFadeSeconds, 1));
    // Waits for as many new requests as there are broken routes, counted from before, and then 300
    // ms for the replies. Checking at once would find the old data in place just because no
    // failure had arrived.
    ASSERT_TRUE(settle([&] { return server().requests().size() >= before + 5; }));
    settle([] { return false; }, 300ms);
    advance(past(tournaments::TournamentUserInfo::kFadeSeconds));
    EXPECT_TRUE(store().IsJoined("spring-cup")) << "his tournaments are kept";
    EXPECT_EQ(store().Tournaments().size(), 7u) << "the list is kept";
    EXPECT_EQ(*store().Points(), points) << "the point table is kept";
    ASSERT_TRUE(dashboard());
    EXPECT_FALSE(dashboard()->positionReceived()) << "the player panel stays hidden";
    EXPECT_EQ(model().GetGameType(), "") << "no room type: a cell opens the table choice";
    EXPECT_TRUE(inputEnabled());
    model().HideScreen();
    advance(past(tournaments::TournamentDashboardScreen::kFadeSeconds, 1));
    // Without this the replies set in one turn would still be there in the next, and the last part
    // of the test, which needs the player's place, could not receive it.
    for (const auto& [path, wrong] : routes) server().clearHttpBehaviour(path);
  }

  // A leaderboard that never answers: the request's time limit ends it, the list stays empty.
  server().setHttpBehaviour("/api/tournament/leaderboard", {.stall = true});
  model().TournamentSelected("spring-cup");
  advance(past(tournaments::TournamentDashboardScreen::kFadeSeconds, 1));
  // The place has to arrive although the leaderboard hangs, so one request must not hold up the
  // other. openDashboard cannot be used here, since it asserts a leaderboard with rows.
  ASSERT_TRUE(settle([&] { return dashboard() && dashboard()->positionReceived(); }));
  settle([] { return false; }, 6s);
  advance(past(tournaments::TournamentUserInfo::kFadeSeconds));
  EXPECT_TRUE(dashboard()->leaderboard()->rows().empty());
  EXPECT_EQ(dashboard()->userInfo()->placeText(), std::to_string(standing("spring-cup")["row"]["position"].get<int>()));
  EXPECT_TRUE(inputEnabled());
  server().clearHttpBehaviour("/api/tournament/leaderboard");
}

// A tournament he has not joined opens its information screen; JOIN leads to its dashboard, whose
// name comes back here, now with OK; a tournament for paying players closes the screen.
TEST_F(Tournaments, TheInformationScreenJoinsAndLeadsToTheDashboardAndBack) {
  ASSERT_NO_FATAL_FAILURE(signIn("Info_One", 25));
  ASSERT_TRUE(settle([&] { return store().listReceived(); }));
  // Points into the store, so it is read only up to the join below, which changes the player's
  // tournaments.
  const tournaments::TournamentDto* spring = store().Tournament("spring-cup");
  ASSERT_NE(spring, nullptr);
  model().TournamentSelected("spring-cup");
  advance(past(tournaments::TournamentInfoScreen::kFadeSeconds, 1));
  ASSERT_TRUE(shown(kInfo));
  EXPECT_EQ(textAt(infoPart("Panel/Header/Name")), "Spring Cup");
  EXPECT_EQ(textAt(infoPart("Panel/Header/Games/Value")), std::to_string(spring->GameCount));
  // The time left is worked out after the screen drew its text, and a second may have passed
  // between them. If the text was made with 100 s left and left is now 99, left + 1 still matches.
  const double left = QuillonExtensions::ToRemainingSeconds(spring->EndDate);
  EXPECT_TRUE(info()->timerText() == tournaments::TournamentInfoScreen::TimerText(left) ||
              info()->timerText() == tournaments::TournamentInfoScreen::TimerText(left + 1))
      << info()->timerText() << " with " << left << " s left";
  EXPECT_FALSE(info()->locked());
  EXPECT_EQ(info()->ranges().size(), tournaments::rewardRanges(spring->Rewards).size());
  tap(infoPart("Panel/Tabs/Rewards"));
  advance(past(tournaments::TournamentInfoScreen::kTabSeconds, 1));
  EXPECT_EQ(info()->state(), tournaments::TournamentInfoScreen::State::Rewards);
  screenshot("tournament_info_join_en");
  tap(infoPart("Panel/Unlocked/Join"));
  ASSERT_TRUE(settle([&] { return dashboard() != nullptr; })) << "joined: the dashboard";
  advance(past(tournaments::TournamentDashboardScreen::kFadeSeconds, 1));
  EXPECT_TRUE(store().IsJoined("spring-cup"));
  EXPECT_TRUE(inputEnabled());

  tap(part("TopPanel/Name"));
  advance(past(tournaments::TournamentInfoScreen::kFadeSeconds, 1));
  ASSERT_TRUE(shown(kInfo));
  // The same button node serves both cases: JOIN before, OK now that he is a member. There is no
  // close button here, so the tap on Join below is the way back to the dashboard.
  EXPECT_EQ(info()->joinText(), lm::Common_OK());
  EXPECT_FALSE(info()->closeShown());
  tap(infoPart("Panel/Unlocked/Join"));
  advance(past(tournaments::TournamentDashboardScreen::kFadeSeconds, 1));
  ASSERT_NE(dashboard(), nullptr) << "OK: back to the dashboard";
  EXPECT_EQ(dashboard()->data().tournament.Id, "spring-cup");

  // For paying players only: the screen closes and the rich-game-unavailable popup opens.
  server().updateAccount(me_, {{"level", 40}});
  // With 40 on both sides the level no longer stands in the way, and the refusal that follows
  // comes from the rule for paying players.
  link::Account::current().level = 40;
  model().TournamentSelected("masters");
  advance(past(tournaments::TournamentInfoScreen::kFadeSeconds, 1));
  ASSERT_TRUE(shown(kInfo));
  tap(infoPart("Panel/Unlocked/Join"));
  auto* rich = table::RichGameUnavailablePopup::instance();
  ASSERT_NE(rich, nullptr);
  ASSERT_TRUE(until([&] { return rich->node().getComponent<scene::CanvasGroup>()->alpha() > 0.5f; }, 10s));
  advance(past(table::FadingTablePopup::kFadeSeconds, 1));
  EXPECT_EQ(model().currentScreen(), nullptr);
}

// The lobby's tab: the server's tournaments as cards in its order, each in the state the clock gives
// it; the centre card opens its tournament; a language change renames the cards.
TEST_F(Tournaments, TheLobbysTabShowsTheServersTournamentsAsACarousel) {
  ASSERT_NO_FATAL_FAILURE(signIn("Tab_One", 25));
  ASSERT_TRUE(settle([&] { return store().listReceived(); }));
  tap("LobbyCanvas/Lobby/Main/Submenu1/Tournament");
  advance(past(kTabScreenIn, 4));
  tournaments::Scroller_Tour* carousel = tournaments::Scroller_Tour::Instance();
  ASSERT_NE(carousel, nullptr);
  const json state = server().control("GET", "/tournaments");
  const json& list = state["tournaments"];
  ASSERT_EQ(carousel->cards().size(), list.size());
  // The expected states are worked out with the time from the same reply as the dates, so the
  // comparison does not depend on how long the loop takes.
  const auto now = std::chrono::system_clock::time_point(std::chrono::milliseconds(state["now"].get<std::int64_t>()));
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(list[i]["_id"].get<std::string>());
    auto* card = carousel->cards()[i].get();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(carousel->ids()[i], list[i]["_id"]);
    // The server's names come in the order Armenian, Russian, English, so index 2 is the English
    // one and index 1, used after the language change, the Russian.
    EXPECT_EQ(card->nameText(), list[i]["name"][2]);
    EXPECT_EQ(card->timerState(), tournaments::Item_Effect_Tour::StateAt(list[i]["startDate"], list[i]["endDate"], now));
  }
  screenshot("tournament_carousel_en");
  lm::SetLanguage(Language::Russian);
  // No frame is stepped after the language change: the cards have to be renamed within the
  // SetLanguage call.
  EXPECT_EQ(carousel->cards()[0]->nameText(), list[0]["name"][1]);
  screenshot("tournament_carousel_ru");
  lm::SetLanguage(Language::Armenian);
  screenshot("tournament_carousel_hy");
  lm::SetLanguage(Language::English);

  ASSERT_TRUE(carousel->cards()[0]->pressable()) << "the first tournament runs";
  tap("LobbyCanvas/Lobby/Main/Screens/Tournament/Card/List/Carousel/Viewport/Content/CarouselCard");
  advance(past(tournaments::TournamentInfoScreen::kFadeSeconds, 1));
  ASSERT_TRUE(shown(kInfo)) << "not joined: its information screen";
  EXPECT_EQ(info()->tournamentId(), list[0]["_id"]);
}

// The tab's GAMES and HISTORY through the screen: the join panel of the centre tournament, MORE,
// JOIN, the game list with the server's place and the standings around him, the room choice (big
// locked below its level), a micro game to its end, its points in the game list; his history with an
// ended tournament the control put him in. A tournament the control starts in 10 s turns pressable,
// and a joined tournament the list does not hold is skipped.
TEST_F(Tournaments, TheTabsGamesAndHistoryLeadToACountedGameAndBack) {
  ASSERT_NO_FATAL_FAILURE(signIn("Panels_One", 25));
  ASSERT_TRUE(settle([&] { return store().listReceived(); }));
  tap("LobbyCanvas/Lobby/Main/Submenu1/Tournament");
  advance(past(kTabScreenIn, 4));
  auto* panels = tournaments::TournamentLobbyPanels::Instance();
  ASSERT_NE(panels, nullptr);
  auto panel = [](const std::string& path) { return std::string(kPanels) + path; };
  EXPECT_FALSE(shown(panel("Join")));
  EXPECT_EQ(textAt(std::string(kTab) + "Card/List/Games/Label"), lm::Tournament_Games());

  // GAMES of the centre card, the spring cup: not joined, its join panel.
  tournaments::Scroller_Tour* carousel = tournaments::Scroller_Tour::Instance();
  ASSERT_NE(carousel, nullptr);
  // The texts checked next are the spring cup's, and GAMES acts on the centre card, so a different
  // centre has to stop the test here.
  ASSERT_EQ(carousel->centreId(), "spring-cup");
  tap(std::string(kTab) + "Card/List/Games");
  advance(kPanelSwitch);
  ASSERT_TRUE(shown(panel("Join")));
  EXPECT_EQ(textAt(panel("Title")), "Spring Cup");
  EXPECT_EQ(textAt(panel("Join/Description")), "30 games at the micro table");
  // The timer's value changes while the test runs, so just its form is compared: days, hours,
  // minutes and seconds make 11 characters.
  EXPECT_EQ(textAt(panel("Timer")).size(), std::string("04:23:59:59").size());
  screenshot("tournament_join_en");
  // The other languages: each panel renamed in place.
  auto inOtherLanguages = [&](const std::string& shot, const std::string& path, const std::string& english) {
    for (const auto& [language, code] : {std::pair{Language::Russian, "ru"}, std::pair{Language::Armenian, "hy"}}) {
      lm::SetLanguage(language);
      advance(kFrames);
      // The text must change with the language. An empty english leaves this check out and takes
      // the screenshots alone.
      if (!english.empty()) {
        EXPECT_NE(textAt(panel(path)), english) << path << " in " << code;
      }
      screenshot(fmt::format("{}_{}", shot, code));
    }
    // Back to English, because the checks after each use of this helper expect English texts.
    lm::SetLanguage(Language::English);
    advance(kFrames);
  };
  inOtherLanguages("tournament_join", "Join/Description", "30 games at the micro table");
  tap(panel("Join/More"));
  advance(kPanelSwitch);
  ASSERT_TRUE(shown(panel("About/JoinButton"))) << "MORE from the join panel offers JOIN";
  EXPECT_EQ(textAt(panel("About/Info")), "Play all the games");
  screenshot("tournament_about_en");
  inOtherLanguages("tournament_about", "About/Info", "Play all the games");

  // JOIN: the game list after his tournaments, with the server's place and the rows around him.
  tap(panel("About/JoinButton"));
  ASSERT_TRUE(settle([&] { return shown(panel("GameList")); })) << "the game list after the join";
  EXPECT_TRUE(store().IsJoined("spring-cup"));
  ASSERT_TRUE(settle([&] { return !model().store().Tournaments().empty() && tournaments::TournamentLobby::instance()->standings().rows.size() == 300; }))
      << "the standings around him";
  const json mine = standing("spring-cup")["row"];
  const int place = mine["position"].get<int>();
  EXPECT_EQ(textAt(panel("GameList/Place")), fmt::format("{}: {}", lm::Tournament_GameList_Position(), place));
  const auto& rows = tournaments::TournamentLobby::instance()->standings();
  // From place 301 on, the 300 rows start 150 before his place; up to 300 they start at the first.
  // Place 1000 gives a start of 850 and index 1000 - 850 - 1 = 149, the row of place 850 + 149 + 1
  // = 1000. Place 20 gives a start of 0 and index 19.
  EXPECT_EQ(rows.startPosition, place > 300 ? place - 150 : 0);
  const auto at = static_cast<std::size_t>(place - rows.startPosition - 1);
  // Also catches a start at or after his place: the difference would be negative and turn into a
  // huge unsigned index.
  ASSERT_LT(at, rows.rows.size());
  EXPECT_EQ(rows.rows[at].name, mine["name"]) << "his row, as the server ranks him";
  tap(panel("GameList/Tabs/Standings"));
  advance(kPanelSwitch);
  EXPECT_TRUE(shown(panel("GameList/Pages/Standings")));
  auto* list = panels->node().find("Card/GameList/Pages/Standings/List")->getComponent<tournaments::Position_Manager>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->rowCount(), 300);
  EXPECT_EQ(list->userRow(), static_cast<int>(at)) << "his row is the one marked";
  // The list knows 300 rows, but what is in view has to be read from its row nodes. So the active
  // ones are searched for the mark, and the marked one must carry his name.
  bool markedInView = false;
  for (scene::Node* row : panels->node().find("Card/GameList/Pages/Standings/List")->children())
    if (auto* item = row->getComponent<tournaments::Position_Item>(); item && item->marked() && row->activeSelf())
      markedInView = item->nameText() == mine["name"];
  EXPECT_TRUE(markedInView) << "the list opens with his row in view";
  screenshot("tournament_standings_en");
  inOtherLanguages("tournament_standings", "GameList/Tabs/Standings/Label", lm::Tournament_GameList_Position());
  // The scroll-up button: back to the first row.
  auto firstRowInView = [&] {
    for (scene::Node* row : panels->node().find("Card/GameList/Pages/Standings/List")->children())
      if (auto* item = row->getComponent<tournaments::Position_Item>(); item && row->activeSelf())
        if (item->placeText() == std::to_string(rows.startPosition + 1)) return true;
    return false;
  };
  // The first row may be in view at the opening just when his own row is among the first five.
  // With index 3 it must be there, with index 149 it must not, so the check holds wherever the
  // server ranks him.
  EXPECT_EQ(firstRowInView(), at < 5) << "the list opened at his row";
  tap(panel("GameList/Pages/Standings/ScrollUp"));
  advance(kPanelSwitch);
  EXPECT_TRUE(firstRowInView()) << "scrolled up to place " << rows.startPosition + 1;

  // The rewards: a row with its picture for each range of places.
  tap(panel("GameList/Tabs/Rewards"));
  advance(kPanelSwitch);
  {
    const auto* spring = store().Tournament("spring-cup");
    ASSERT_NE(spring, nullptr);
    const auto groups = tournaments::rewardRanges(spring->Rewards);
    scene::Node* content = panels->node().find("Card/GameList/Pages/Rewards/List/Viewport/Content");
    ASSERT_NE(content, nullptr);
    std::vector<std::string> places, amounts;
    for (scene::Node* row : content->children())
      if (auto* item = row->getComponent<tournaments::Reward_Item>(); item && !row->destroying()) {
        places.push_back(item->placeText());
        amounts.push_back(item->rewardText());
      }
    // Equal sizes, together with the next assertion, also make sure that places and amounts are
    // not empty before front and back are read.
    ASSERT_EQ(places.size(), groups.size());
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(places.front(), "1");
    EXPECT_EQ(amounts.front(), groups.front().reward);
    EXPECT_EQ(places.back(), tournaments::compactPlaceText(groups.back().range));
  }
  screenshot("tournament_rewards_en");
  tap(panel("GameList/Tabs/Games"));
  advance(kPanelSwitch);
  screenshot("tournament_game_list_en");

  // PLAY: the room choice; a micro game of the cup to its end.
  auto* games = panels->node().find("Card/GameList/Pages/Games/Carousel")->getComponent<tournaments::Status_Scroller>();
  ASSERT_NE(games, nullptr);
  ASSERT_EQ(games->cells().size(), 30u);
  EXPECT_EQ(games->centred(), 0) << "nothing played: the first game is centred";
  EXPECT_TRUE(games->cells()[0]->playEnabled());
  EXPECT_FALSE(games->cells()[1]->playShown());
  tap(panel("GameList/Pages/Games/Carousel/Viewport/Content/Game1/Play"));
  advance(kPanelSwitch);
  ASSERT_TRUE(shown(panel("GamePick")));
  const auto big = tournaments::TournamentGamePick::room("big");
  ASSERT_TRUE(big);
  // He signed in at level 25, so the lock must show exactly when the big room asks for more. The
  // level comes from the room itself, and the check stays right if the fixture's level changes.
  EXPECT_EQ(shown(panel("GamePick/Big/Lock")), 25 < big->minimumLevel);
  {
    // A locked choice is tinted and shakes its lock when pressed; nothing is searched.
    const auto professional = tournaments::TournamentGamePick::room("professional");
    ASSERT_TRUE(professional);
    // The rest of this block needs a locked room, so a fixture that opened it at level 25 stops
    // the test here.
    ASSERT_GT(professional->minimumLevel, 25) << "the fixture locks the professional tables at level 25";
    auto color = [&](const std::string& path) {
      return panels->node().find("Card/" + path)->getComponent<scene::Image>()->color();
    };
    EXPECT_EQ(color("GamePick/Professional/Picture"), (render::Color{0.7f, 0.7f, 0.7f, 1.f}));
    EXPECT_EQ(color("GamePick/Micro/Picture"), render::Color::white());
    scene::Node* lock = panels->node().find("Card/GamePick/Professional/Lock");
    // The number of searches before the tap. Together with the panel still being shown it tells
    // that the locked choice did nothing but shake.
    const std::size_t searched = server().searches().size();
    tap(panel("GamePick/Professional"));
    advance(kFrames);
    // Looked at a few frames after the tap, while the shake is still on. After kLockShakeSeconds
    // the angle has to be exactly back at 0, or the lock would stay crooked.
    EXPECT_NE(lock->transform().localEulerAngles().z, 0.f) << "the lock shakes";
    advance(past(tournaments::TournamentLobbyPanels::kLockShakeSeconds));
    EXPECT_FLOAT_EQ(lock->transform().localEulerAngles().z, 0.f) << "and comes to rest";
    EXPECT_TRUE(shown(panel("GamePick")));
    EXPECT_EQ(server().searches().size(), searched) << "a locked choice starts no game";
  }
  screenshot("tournament_game_pick_en");
  server().setGameSettings({.timeScale = 0.0, .seed = 11});
  server().setTableSetup(me_, tess::testing::TableSetup{.scoreEnd = 21});
  tap(panel("GamePick/Micro"));
  ASSERT_TRUE(settle([&] { return !server().searches().empty(); }));
  EXPECT_EQ(server().searches().back().tournament, "spring-cup");
  EXPECT_EQ(server().searches().back().roomType, "micro");
  EXPECT_FALSE(shown(panel("GamePick"))) << "the panels close for the game";
  ASSERT_NO_FATAL_FAILURE(playToTheGameEnd());
  const int points = serverPoints();
  ASSERT_GT(points, -1000);
  table::GameEnd* end = table::GameEnd::instance();
  ASSERT_TRUE(run([&] { return end->stage() == table::GameEnd::Stage::Replay && touch_->touchable(end->replayCancelButton->node()); }, 30s));
  touch_->tap(end->replayCancelButton->node());
  ASSERT_TRUE(run([&] { return touch_->touchable(end->partnerNoButton->node()); }, 5s));
  touch_->tap(end->partnerNoButton->node());
  player_.reset();
  ASSERT_TRUE(run([&] { return !shell::MenuManager::inGame && !shell::MenuManager::Instance()->InGame(); }, 10s));
  ASSERT_TRUE(settle([&] {
    const auto* s = store().ScoresOf("spring-cup");
    return s && s->Scores.size() == 1;
  }));
  tap("LobbyCanvas/Lobby/Main/Submenu1/Tournament");
  advance(past(kTabScreenIn, 4));
  // The list that came after the game, while the tab was hidden, shows its names and timers.
  carousel = tournaments::Scroller_Tour::Instance();
  ASSERT_NE(carousel, nullptr);
  ASSERT_FALSE(carousel->cards().empty());
  EXPECT_EQ(carousel->cards()[0]->nameText(), "Spring Cup");
  EXPECT_FALSE(carousel->cards()[0]->timerText().empty());
  tap(std::string(kTab) + "Card/List/Games");
  ASSERT_TRUE(settle([&] { return shown(panel("GameList")); }));
  advance(kPanelSwitch);
  games = panels->node().find("Card/GameList/Pages/Games/Carousel")->getComponent<tournaments::Status_Scroller>();
  ASSERT_EQ(games->cells().size(), 30u);
  // A game can end with fewer than 1 point, and the list shows 0 for it: -5 becomes 0, while 12
  // stays 12. The game end's own text, in the earlier test, is compared with the number as it is.
  EXPECT_EQ(games->cells()[0]->pointsText(), fmt::format("{} {}", points < 1 ? 0 : points, lm::Pts()))
      << "the counted game shows its points";
  EXPECT_EQ(games->centred(), 1) << "the next game is centred";
  EXPECT_TRUE(games->cells()[1]->playEnabled());
  EXPECT_FALSE(games->cells()[0]->playShown());
  screenshot("tournament_game_list_played_en");
  tap(panel("Close"));
  advance(kPanelSwitch);

  // HISTORY: an ended tournament the control put him in.
  server().control("POST", "/tournament/member", {{"tourId", "winter-final"}, {"userId", me_}, {"scores", {60, 60, 60}}});
  tap(std::string(kTab) + "Card/List/History");
  // No notification was sent after the control made him a member, so opening HISTORY has to ask
  // the server by itself. The count is 1 and not 2 because the spring cup he has just played is
  // still running.
  ASSERT_TRUE(settle([&] { return tournaments::TournamentLobby::instance()->historyGamesCount() == 1; }));
  advance(kPanelSwitch);
  ASSERT_TRUE(shown(panel("History")));
  EXPECT_EQ(textAt(panel("History/Played")), lm::Tournament_History_PlayedGames(1));
  {
    auto* history = panels->node().find("Card/History/List")->getComponent<tournaments::History_Manager>();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->rowCount(), 1);
    // His place in the ended tournament is taken from the server and not written down here, since
    // it depends on the other players of the fixture.
    const json winter = standing("winter-final")["row"];
    bool found = false;
    for (scene::Node* row : panels->node().find("Card/History/List")->children())
      if (auto* item = row->getComponent<tournaments::History_Item>(); item && row->activeSelf())
        found = item->nameText() == "Winter Final" && item->positionText() == std::to_string(winter["position"].get<int>()) &&
                item->placeEntry() == 3;
    EXPECT_TRUE(found) << "his place in the ended tournament, the common colour";
  }
  screenshot("tournament_history_en");
  // Each turn begins on the history panel, goes through the game list and the room choice, and
  // opens the history again at its end for the next language. Without that last tap the second
  // turn would not find its text.
  for (const auto& [language, code] : {std::pair{Language::Russian, "ru"}, std::pair{Language::Armenian, "hy"}}) {
    lm::SetLanguage(language);
    advance(kFrames);
    EXPECT_EQ(textAt(panel("History/Played")), lm::Tournament_History_PlayedGames(1)) << code;
    EXPECT_NE(panelsModel().history().at(0).name, "Winter Final") << "renamed in " << code;
    screenshot(fmt::format("tournament_history_{}", code));
    tap(panel("Close"));
    advance(kPanelSwitch);
    tap(std::string(kTab) + "Card/List/Games");
    ASSERT_TRUE(settle([&] { return shown(panel("GameList")); }));
    advance(kPanelSwitch);
    screenshot(fmt::format("tournament_game_list_{}", code));
    // Game2, because the first game has been played and shows no play button any more.
    tap(panel("GameList/Pages/Games/Carousel/Viewport/Content/Game2/Play"));
    advance(kPanelSwitch);
    EXPECT_TRUE(shown(panel("GamePick"))) << code;
    screenshot(fmt::format("tournament_game_pick_{}", code));
    tap(panel("Close"));
    advance(kPanelSwitch);
    tap(std::string(kTab) + "Card/List/History");
    advance(kPanelSwitch);
  }
  lm::SetLanguage(Language::English);
  tap(panel("Close"));
  advance(kPanelSwitch);

  // The dash starts in 10 s: its card turns pressable when the device's clock passes the start.
  server().control("POST", "/tournament/start-in", {{"tourId", "autumn-dash"}, {"ms", 10000}});
  // The new start is the server's time at the control plus 10000 ms. As the server's clock only
  // moves on, that start stays within now + 10000, while a start further off does not. Set at
  // 1000000 it is 1010000; asked at 1000500 the limit is 1010500.
  ASSERT_TRUE(settle([&] {
    const auto* t = store().Tournament("autumn-dash");
    return t && t->StartDate <= server().control("GET", "/tournaments")["now"].get<std::int64_t>() + 10000;
  })) << "event 57 brought the new start";
  carousel = tournaments::Scroller_Tour::Instance();
  const auto& ids = carousel->ids();
  // ids and cards run in the same order, so the index found in one is used in the other. A missing
  // id gives the size of the list, which the assertion below stops.
  const auto dash = static_cast<std::size_t>(std::find(ids.begin(), ids.end(), "autumn-dash") - ids.begin());
  ASSERT_LT(dash, ids.size());
  const std::int64_t start = store().Tournament("autumn-dash")->StartDate;
  tournaments::tournamentClock() = [start] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(start - 1000)); };
  // The device's clock is replaced, so the test need not wait the 10 s. It stands one second
  // before the start here and exactly at the start next, which must already count as running. The
  // cards look at the clock on their ticks, so one tick has to pass after each change.
  advance(past(tournaments::Item_Effect_Tour::kTickSeconds));
  EXPECT_EQ(carousel->cards()[dash]->timerState(), tournaments::Item_Effect_Tour::TimerState::BeforeStart);
  tournaments::tournamentClock() = [start] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(start)); };
  advance(past(tournaments::Item_Effect_Tour::kTickSeconds));
  EXPECT_EQ(carousel->cards()[dash]->timerState(), tournaments::Item_Effect_Tour::TimerState::Running)
      << carousel->cards()[dash]->timerText() << " active " << carousel->cards()[dash]->node().activeInHierarchy()
      << " start " << start << " list " << carousel->cards().size() << " / " << ids.size();
  // The clock is shared by all that use tournamentClock and has stood still since it was replaced;
  // it must be given back before the test goes on.
  tournaments::tournamentClock() = nullptr;

  // A joined tournament the list does not hold: skipped, the others go on.
  server().control("POST", "/tournaments", {{"tournament", {{"_id", "hidden-cup"}, {"unlisted", true}}}});
  server().control("POST", "/tournament/member", {{"tourId", "hidden-cup"}, {"userId", me_}});
  server().control("POST", "/tournament/notify");
  // Once the membership has arrived, a null from Tournament means that the list lacks the cup, not
  // that the answer is still on its way.
  ASSERT_TRUE(settle([&] { return store().IsJoined("hidden-cup"); }));
  EXPECT_EQ(store().Tournament("hidden-cup"), nullptr);
  EXPECT_TRUE(settle([&] { return store().StandingOf("spring-cup").has_value(); })) << "the listed one still asks its place";
}

// The panels' forms failing in every way (500, empty, not JSON, wrong kinds, a stall): the overlay
// comes down, input stays on, and what the panels showed stays.
TEST_F(Tournaments, EveryPanelRequestFailingKeepsWhatThePanelsShowed) {
  ASSERT_NO_FATAL_FAILURE(signIn("Panel_Fails", 25));
  ASSERT_NO_FATAL_FAILURE(joinByControl("spring-cup", {10}));
  server().control("POST", "/tournament/member", {{"tourId", "winter-final"}, {"userId", me_}, {"scores", {5}}});
  tap("LobbyCanvas/Lobby/Main/Submenu1/Tournament");
  advance(past(kTabScreenIn, 4));
  auto* lobby = tournaments::TournamentLobby::instance();
  ASSERT_NE(lobby, nullptr);
  auto panel = [](const std::string& path) { return std::string(kPanels) + path; };
  // Good data first.
  tap(std::string(kTab) + "Card/List/Games");
  // The full standings and the one history entry have to be loaded while the routes still work.
  // The turns below look for the same 300 rows and 1 game, which an emptied panel could not show.
  ASSERT_TRUE(settle([&] { return lobby->standings().rows.size() == 300; }));
  tap(panel("Close"));
  advance(kPanelSwitch);
  tap(std::string(kTab) + "Card/List/History");
  ASSERT_TRUE(settle([&] { return lobby->historyGamesCount() == 1; }));
  tap(panel("Close"));
  advance(kPanelSwitch);

  const std::vector<std::pair<std::string, json>> routes = {
      {"/api/tournament/userPosition/", {{"position", "first"}}},
      {"/api/tournament/top/", {{"rows", 1}}},
      {"/api/tournament/history/", {{"entries", json::array()}}},
      {"/api/tournament/join/", json::array()},
  };
  for (const char* what : {"500", "empty", "not JSON", "wrong kinds", "stall"}) {
    SCOPED_TRACE(what);
    for (const auto& [path, wrong] : routes) {
      json behaviour = {{"path", path}};
      if (std::string(what) == "500") behaviour["status"] = 500;
      if (std::string(what) == "empty") behaviour["body"] = "empty";
      if (std::string(what) == "not JSON") behaviour["body"] = "not-json";
      if (std::string(what) == "wrong kinds") behaviour["json"] = wrong;
      if (std::string(what) == "stall") behaviour["stall"] = true;
      server().control("POST", "/http", behaviour);
    }
    tap(std::string(kTab) + "Card/List/Games");
    advance(kPanelSwitch);
    ASSERT_TRUE(shown(panel("GameList")));
    tap(panel("GameList/Tabs/Standings"));
    advance(kPanelSwitch);
    EXPECT_EQ(lobby->standings().rows.size(), 300u) << "the standings stay";
    EXPECT_TRUE(inputEnabled());
    tap(panel("Close"));
    advance(kPanelSwitch);
    tap(std::string(kTab) + "Card/List/History");
    advance(kPanelSwitch);
    ASSERT_TRUE(shown(panel("History")));
    // Time for the failed reply to arrive and be handled. Without it the count could be read
    // before the failure had a chance to clear the history.
    settle([] { return false; }, 300ms);
    EXPECT_EQ(lobby->historyGamesCount(), 1) << "the history stays";
    tap(panel("Close"));
    advance(kPanelSwitch);
    // JOIN of a tournament he is not in: the overlay comes down with the answer or the time limit.
    tournaments::TournamentStore::current().SetCurrentId("triple-crown");
    // Opens the join panel for the tournament whose id has just been made current, so the id has
    // to be set before this call.
    lobby->OpenJoin();
    advance(kPanelSwitch);
    // The server keeps the requests of the earlier turns, which hold joins too. The search below
    // therefore starts at this index and finds this turn's join alone.
    const std::size_t beforeJoin = server().requests().size();
    tap(panel("Join/JoinButton"));
    ASSERT_TRUE(settle([&] {
      const auto all = server().requests();
      for (std::size_t i = beforeJoin; i < all.size(); ++i)
        if (all[i].path == "/api/tournament/join/") return true;
      return false;
    })) << "the join went out";
    auto overlayUp = [] {
      shell::PopUps* p = shell::PopUps::instance();
      // A missing popup object or node counts as no overlay, so the lambda can be called at any
      // moment.
      scene::Node* n = p ? p->waitingGameobject.get() : nullptr;
      return n && n->activeSelf();
    };
    // Just the stall guarantees that the overlay is still up at this point. The other failures
    // answer at once and may have taken it down before the check.
    if (std::string(what) == "stall") {
      EXPECT_TRUE(overlayUp()) << "the overlay waits for the answer";
    }
    // A stalled join comes back when the request's time limit ends it, so it gets up to 60 s; an
    // answered one gets 5 s.
    ASSERT_TRUE(until([&] { return !overlayUp(); }, std::string(what) == "stall" ? 60s : 5s))
        << "the overlay came down";
    EXPECT_TRUE(inputEnabled());
    EXPECT_FALSE(store().IsJoined("triple-crown"));
    EXPECT_TRUE(shown(panel("Join"))) << "the join panel stays for another try";
    tap(panel("Close"));
    advance(kPanelSwitch);
    for (const auto& [path, wrong] : routes) server().clearHttpBehaviour(path);
  }
}

// The information screen in each language: the intro, the rewards, and locked below level 20.
TEST_F(Tournaments, InformationScreenshotsInThreeLanguages) {
  ASSERT_NO_FATAL_FAILURE(signIn("Info_Lang", 19));
  ASSERT_TRUE(settle([&] { return store().listReceived(); }));
  // English comes last, so the client is back in its usual language when the loop ends.
  const std::pair<Language, const char*> languages[] = {{Language::Armenian, "hy"}, {Language::Russian, "ru"}, {Language::English, "en"}};
  for (const auto& [language, code] : languages) {
    // The language is set before the screen opens, so the screen comes up with its texts in it.
    // The same tournament is opened in each turn, which is why the turn ends by closing it.
    lm::SetLanguage(language);
    model().TournamentSelected("spring-cup");
    advance(past(tournaments::TournamentInfoScreen::kFadeSeconds, 1));
    ASSERT_TRUE(shown(kInfo));
    // He is at 19 and the tournament opens at 20, so he is one level short and the text must name
    // 20. The tabs still work while it is locked.
    EXPECT_TRUE(info()->locked()) << "level 19";
    EXPECT_EQ(textAt(infoPart("Panel/Locked/Unlock")), lm::Tournament_Unlock_Level(20));
    screenshot(fmt::format("tournament_info_locked_{}", code));
    tap(infoPart("Panel/Tabs/Rewards"));
    advance(past(tournaments::TournamentInfoScreen::kTabSeconds, 1));
    screenshot(fmt::format("tournament_info_rewards_{}", code));
    tap(infoPart("Panel/Tabs/Conditions"));
    advance(past(tournaments::TournamentInfoScreen::kTabSeconds, 1));
    screenshot(fmt::format("tournament_info_conditions_{}", code));
    tap(infoPart("Panel/Close"));
    advance(past(tournaments::TournamentInfoScreen::kFadeSeconds, 1));
    EXPECT_EQ(model().currentScreen(), nullptr);
  }
}

// The dashboard, the point table and the table choice in each language, for a look.
TEST_F(Tournaments, ScreenshotsInThreeLanguages) {
  ASSERT_NO_FATAL_FAILURE(signIn("Lang_One"));
  // Seven games with different points, a 0 among them, give the grid both played cells and open
  // ones to show.
  ASSERT_NO_FATAL_FAILURE(joinByControl("spring-cup", {35, 12, 0, 41, 7, 22, 18}));
  ASSERT_NO_FATAL_FAILURE(joinByControl("triple-crown", {28}));
  const std::pair<Language, const char*> languages[] = {{Language::Armenian, "hy"}, {Language::Russian, "ru"}, {Language::English, "en"}};
  for (const auto& [language, code] : languages) {
    lm::SetLanguage(language);
    ASSERT_NO_FATAL_FAILURE(openDashboard("spring-cup"));
    screenshot(fmt::format("tournament_grid_{}", code));
    tap(part("Buttons/Calculations"));
    advance(past(tournaments::TournamentCalculationsPopup::kFadeSeconds, 1));
    screenshot(fmt::format("tournament_points_{}", code));
    tap(part("Calculations/Panel/Close"));
    advance(past(tournaments::TournamentCalculationsPopup::kFadeSeconds, 1));
    // The grid's dashboard is still open here; choosing the other tournament has to put its own
    // dashboard in that place without a closing in between.
    ASSERT_NO_FATAL_FAILURE(openDashboard("triple-crown"));
    screenshot(fmt::format("tournament_three_{}", code));
    tap(part("Buttons/Tables"));
    advance(past(table::FadingTablePopup::kFadeSeconds, 1));
    screenshot(fmt::format("tournament_tables_{}", code));
    // Closes the dashboard with the table choice still open on it, so the next language starts
    // from no screen at all.
    model().HideScreen();
    advance(past(tournaments::TournamentDashboardScreen::kFadeSeconds, 1));
  }
}

}  // namespace
}  // namespace tess::app_test
