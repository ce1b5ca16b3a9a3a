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
#include "table/game_end.h"
#include "table/game_manager.h"
#include "table/table_popups.h"
#include "testing/table_screen_player.h"
#include "table/table_touch.h"
#include "tournaments/tournament_dashboard.h"
#include "tournaments/tournament_model.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
using nlohmann::json;
namespace lm = LanguageManager;

constexpr const char* kDashboard = "TournamentCanvas/TournamentDashboardScreen";

class Tournaments : public AccountSession {
 protected:
  void SetUp() override {
    AccountSession::SetUp();
    server().control("POST", "/tournaments", {{"reset", true}});
  }

  tournaments::Tournament& model() { return session_->tournaments().model(); }
  tournaments::TournamentStore& store() { return model().store(); }
  tournaments::TournamentDashboardScreen* dashboard() { return model().currentDashboard(); }
  static std::string part(const std::string& path) { return std::string(kDashboard) + "/" + path; }

  // Signs a new guest in; his level is `level`.
  void signIn(const std::string& name, int level = 12) {
    start(Language::English);
    ASSERT_NO_FATAL_FAILURE(signInNewGuest(name));
    me_ = link_->hub().playerId();
    server().updateAccount(me_, {{"level", level}});
    link::Account::current().level = level;
  }
  // The control makes him a member; event 57 makes the client ask again.
  void joinByControl(const std::string& tourId, const json& scores = json::array()) {
    server().control("POST", "/tournament/member", {{"tourId", tourId}, {"userId", me_}, {"scores", scores}});
    server().control("POST", "/tournament/notify");
    ASSERT_TRUE(settle([&] {
      const auto* s = store().ScoresOf(tourId);
      return s && s->Scores.size() == scores.size();
    })) << "the player's tournaments after event 57";
  }
  json standing(const std::string& tourId) {
    return server().control("GET", fmt::format("/tournament/standings?tourId={}&userId={}", tourId, me_))["standing"];
  }
  // Opens the dashboard and waits for the place and the leaderboard.
  void openDashboard(const std::string& tourId) {
    model().TournamentSelected(tourId);
    advance(0.6);
    ASSERT_TRUE(shown(kDashboard));
    ASSERT_TRUE(settle([&] { return dashboard() && dashboard()->positionReceived(); })) << "the player's place";
    ASSERT_TRUE(settle([&] { return !dashboard()->leaderboard()->rows().empty(); })) << "the leaderboard";
    advance(0.5);
  }
  tournaments::TournamentGameItem* cell(int index) {
    const auto& items = dashboard()->games()->content()->items();
    return index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)].get() : nullptr;
  }

  // Plays the table through the screen until the game end is shown.
  void playToTheGameEnd() {
    ASSERT_TRUE(until([&] { return shell::MenuManager::inGame; }, 10s)) << "into the table";
    table::GameManager* game = table::GameManager::instance();
    ASSERT_NE(game, nullptr);
    touch_ = std::make_unique<table::testing::TableTouch>(*events_);
    screen_ = {game, game->cardsManager.get(), game->gameMenuManager.get(), touch_.get(), &clock_};
    player_ = std::make_unique<table::testing::ScreenPlayer>(screen_, server(), me_);
    table::GameEnd* end = table::GameEnd::instance();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(run([&] { return end->shown(); }, 60s)) << "the game did not end";
    EXPECT_TRUE(player_->mismatches.empty()) << ::testing::PrintToString(player_->mismatches);
  }
  bool run(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::uint64_t frames = 0;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      clock_.stepBy(1.0 / 60.0);
      if (player_) player_->look();
      if (++frames % 64 == 0) std::this_thread::sleep_for(200us);
    }
    return true;
  }
  // The points the server gave him in the last game's end.
  int serverPoints() {
    int points = -1000;
    for (const auto& e : server().tableEvents(me_)) {
      if (e.payload.value("event", 0) != 6 || !e.payload.value("gameEnded", false)) continue;
      for (const auto& entry : e.payload["usersInfo"]["tournamentResult"])
        if (entry["userId"] == me_) points = entry["score"]["score"].get<int>();
    }
    return points;
  }

  int me_ = 0;
  std::unique_ptr<table::testing::TableTouch> touch_;
  table::testing::TableOnScreen screen_;
  std::unique_ptr<table::testing::ScreenPlayer> player_;
};

TEST_F(Tournaments, TheDashboardShowsTheServersStandingsAndTheFirstPlacesAndPointTable) {
  ASSERT_NO_FATAL_FAILURE(signIn("Cup_One"));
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
  EXPECT_EQ(tab->rows()[static_cast<std::size_t>(tab->PlayerIndex())]->position, place);
  EXPECT_EQ(tab->rows().size(), 50u);
  EXPECT_TRUE(inputEnabled());
  screenshot("tournament_dashboard_grid_en");

  tap(part("Leaderboard/Top"));
  ASSERT_TRUE(settle([&] { return tab->rows().size() == 100 && tab->rows().front()->position == 1; })) << "the first places";
  advance(0.5);
  EXPECT_TRUE(shown(part("Leaderboard/Navigation")));
  const json first = server().control(
      "GET", fmt::format("/tournament/standings?tourId=spring-cup&userId={}", tab->rows().front()->userId))["standing"];
  EXPECT_EQ(first["row"]["position"], 1) << "the server's first place";
  tap(part("Leaderboard/Navigation"));
  ASSERT_TRUE(settle([&] { return tab->PlayerIndex() >= 0; })) << "back around him";
  advance(0.5);
  EXPECT_TRUE(shown(part("Leaderboard/Top")));

  tap(part("Buttons/Calculations"));
  advance(0.6);
  auto* points = dashboard()->calculationsPopup();
  ASSERT_EQ(points->items().size(), 12u);
  EXPECT_EQ(points->items()[0]->titleText(), "1. Opponent left the game");
  EXPECT_EQ(points->items()[0]->pointsText(), "5 pts");
  screenshot("tournament_points_en");
  tap(part("Calculations/Panel/Close"));
  advance(0.6);
  EXPECT_TRUE(points->items().empty());

  tap(part("Buttons/Home"));
  advance(0.6);
  EXPECT_FALSE(shown(kDashboard));
  EXPECT_FALSE(model().IsOpened());
}

TEST_F(Tournaments, TheLitGameCountsItsPointsAndBackInTheLobbyTheCellHoldsThem) {
  ASSERT_NO_FATAL_FAILURE(signIn("Cup_Two"));
  ASSERT_NO_FATAL_FAILURE(joinByControl("spring-cup"));
  ASSERT_NO_FATAL_FAILURE(openDashboard("spring-cup"));
  ASSERT_TRUE(settle([&] { return model().GetGameType() == "micro"; })) << "the cup's one room";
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
  const auto w = static_cast<std::size_t>(end->won);
  ASSERT_TRUE(end->pointsTexts[w]);
  EXPECT_EQ(end->pointsTexts[w]->text(), std::to_string(points));
  EXPECT_TRUE(end->tourPointsGameobjects[w]->activeSelf()) << "the tournament's points show";
  EXPECT_EQ(standing("spring-cup")["scores"], json::array({points})) << "counted at once";

  // No replay, no new game: back in the lobby the dashboard holds the points.
  ASSERT_TRUE(run([&] { return end->stage() == table::GameEnd::Stage::Replay && touch_->touchable(end->replayCancelButton->node()); }, 30s));
  touch_->tap(end->replayCancelButton->node());
  ASSERT_TRUE(run([&] { return touch_->touchable(end->partnerNoButton->node()); }, 5s));
  touch_->tap(end->partnerNoButton->node());
  player_.reset();
  ASSERT_TRUE(run([&] { return !shell::MenuManager::inGame && !shell::MenuManager::Instance()->InGame(); }, 10s));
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
  ASSERT_TRUE(settle([&] {
    for (const auto& r : server().requests())
      if (r.path == "/api/tournament/room") return true;
    return false;
  }));
  settle([] { return false; }, 300ms);
  EXPECT_EQ(model().GetGameType(), "") << "three rooms";
  tap(part("Games/Three/Cell1"));
  advance(0.6);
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
  auto join = [&](const std::string& id) {
    outcome.clear();
    model().JoinTournament(id, [&] { outcome.push_back("success"); }, [&] { outcome.push_back("fail"); });
  };
  join("masters");
  ASSERT_TRUE(settle([&] { return !outcome.empty(); }));
  EXPECT_EQ(outcome, std::vector<std::string>{"fail"}) << "under level 30";
  EXPECT_TRUE(inputEnabled());

  server().updateAccount(me_, {{"level", 40}});
  join("masters");
  auto* rich = table::RichGameUnavailablePopup::instance();
  ASSERT_NE(rich, nullptr);
  ASSERT_TRUE(until([&] { return rich->node().getComponent<scene::CanvasGroup>()->alpha() > 0.5f; }, 10s))
      << "paying players only: the rich-game-unavailable popup";
  advance(0.6);
  EXPECT_TRUE(outcome.empty()) << "neither callback";
  screenshot("tournament_paying_only_en");
  tap("PopupCanvas/RichGameUnavailablePopup/Panel/BuyChips");
  advance(0.6);
  EXPECT_TRUE(shown(kWaiting) || shell::MenuManager::Instance()->CurrentMenuElementName() == "BuyChips")
      << "the store (its waiting overlay while it is not ready)";

  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  server().updateAccount(me_, {{"lastPurchaseAt", now.count() - 3600000}});
  join("masters");
  ASSERT_TRUE(settle([&] { return !outcome.empty(); }));
  EXPECT_EQ(outcome, std::vector<std::string>{"success"});
  advance(0.6);
  EXPECT_TRUE(shown(kDashboard)) << "joined: its dashboard";
  EXPECT_EQ(dashboard()->data().tournament.Id, "masters");
}

TEST_F(Tournaments, EventFiftySevenBringsANewTournamentTheControlJoinedHimTo) {
  ASSERT_NO_FATAL_FAILURE(signIn("Late_One"));
  ASSERT_TRUE(settle([&] { return store().listReceived(); }));
  EXPECT_EQ(store().Tournament("late-cup"), nullptr);
  server().control("POST", "/tournaments",
                   {{"tournament", {{"_id", "late-cup"}, {"gameCount", 8}, {"name", {"Ուշ գավաթ", "Поздний кубок", "Late Cup"}}}}});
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
    advance(0.6);
    ASSERT_TRUE(settle([&] { return server().requests().size() >= before + 5; }));
    settle([] { return false; }, 300ms);
    advance(0.5);
    EXPECT_TRUE(store().IsJoined("spring-cup")) << "his tournaments are kept";
    EXPECT_EQ(store().Tournaments().size(), 5u) << "the list is kept";
    EXPECT_EQ(*store().Points(), points) << "the point table is kept";
    ASSERT_TRUE(dashboard());
    EXPECT_FALSE(dashboard()->positionReceived()) << "the player panel stays hidden";
    EXPECT_EQ(model().GetGameType(), "") << "no room type: a cell opens the table choice";
    EXPECT_TRUE(inputEnabled());
    model().HideScreen();
    advance(0.6);
    for (const auto& [path, wrong] : routes) server().clearHttpBehaviour(path);
  }

  // A leaderboard that never answers: the request's time limit ends it, the list stays empty.
  server().setHttpBehaviour("/api/tournament/leaderboard", {.stall = true});
  model().TournamentSelected("spring-cup");
  advance(0.6);
  ASSERT_TRUE(settle([&] { return dashboard() && dashboard()->positionReceived(); }));
  settle([] { return false; }, 6s);
  advance(0.5);
  EXPECT_TRUE(dashboard()->leaderboard()->rows().empty());
  EXPECT_EQ(dashboard()->userInfo()->placeText(), std::to_string(standing("spring-cup")["row"]["position"].get<int>()));
  EXPECT_TRUE(inputEnabled());
  server().clearHttpBehaviour("/api/tournament/leaderboard");
}

// The dashboard, the point table and the table choice in each language, for a look.
TEST_F(Tournaments, ScreenshotsInThreeLanguages) {
  ASSERT_NO_FATAL_FAILURE(signIn("Lang_One"));
  ASSERT_NO_FATAL_FAILURE(joinByControl("spring-cup", {35, 12, 0, 41, 7, 22, 18}));
  ASSERT_NO_FATAL_FAILURE(joinByControl("triple-crown", {28}));
  const std::pair<Language, const char*> languages[] = {{Language::Armenian, "hy"}, {Language::Russian, "ru"}, {Language::English, "en"}};
  for (const auto& [language, code] : languages) {
    lm::SetLanguage(language);
    ASSERT_NO_FATAL_FAILURE(openDashboard("spring-cup"));
    screenshot(fmt::format("tournament_grid_{}", code));
    tap(part("Buttons/Calculations"));
    advance(0.6);
    screenshot(fmt::format("tournament_points_{}", code));
    tap(part("Calculations/Panel/Close"));
    advance(0.6);
    ASSERT_NO_FATAL_FAILURE(openDashboard("triple-crown"));
    screenshot(fmt::format("tournament_three_{}", code));
    tap(part("Buttons/Tables"));
    advance(0.6);
    screenshot(fmt::format("tournament_tables_{}", code));
    model().HideScreen();
    advance(0.6);
  }
}

}  // namespace
}  // namespace tess::app_test
