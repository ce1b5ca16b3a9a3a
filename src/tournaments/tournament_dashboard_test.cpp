// The tournament screens made from their shipped templates by the model, over a scripted request
// service: the screen mechanism, the games grid and the three cells, the countdown's colours, the
// player panel with its reward hint, the leaderboard tab, the point table and the table choice.
#include "tournaments/tournament_dashboard.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "link/account.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/render/sprites.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/template_library.h"
#include "platform/scene/template_snapshot.h"
#include "platform/scene/world.h"
#include "shell/view_components.h"
#include "table/table_components.h"
#include "tournaments/tournament_components.h"
#include "tournaments/tournament_info_screen.h"
#include "tournaments/tournament_model.h"
#include "tournaments/tournament_screen_test_world.h"
#include "tournaments/tournament_test_support.h"
#include "tournaments/tournament_texts.h"

namespace tess::tournaments {
namespace {

using network::RequestType;
using nlohmann::json;
using testing::ScriptedService;
using testing::scoresJson;
using testing::tournamentJson;
namespace lm = LanguageManager;

// Every test gets its own request service, store and model over the scene world. Replies are
// scripted and time passes only through `clock.advance`, so a test decides whether a reply arrives
// before or after a fade or a tick.
struct DashboardTest : testing::TournamentScreenWorld {
  DashboardTest() : TournamentScreenWorld({1280, 720}) {
    // The last loop of the table choice test writes another level through the same `current()`, so
    // the account is filled in again here for each test. Level 12 lies below `kProfessionalLevel`
    // (50), which keeps the professional table locked unless a test raises it.
    link::Account& a = link::Account::current();
    a.userId = 1201;
    a.level = 12;
    a.bets[link::GameType::Micro] = {20, 180};
    a.bets[link::GameType::Big] = {100, 900};
    a.bets[link::GameType::Prof] = {500, 4500};
    // The three hooks write into one list, so tests can check the order of the button changes and
    // the game start as well as their count.
    model.services.hideTeamNotificationsButton = [this] { calls.push_back("hide button"); };
    model.services.showTeamNotificationsButton = [this] { calls.push_back("show button"); };
    model.services.startTournamentGame = [this](const std::string& room, const std::string& tour) {
      calls.push_back(fmt::format("game {} {}", room, tour));
    };
  }
  // The player joined to `tournament` with `scores`; the list holds it too.
  void joined(const json& tournament, const std::vector<int>& scores, json more = json::array()) {
    // `json::array` is spelled out so that a single tournament still becomes a list of one. The
    // second list carries the scores and is matched to the first by the tournament's id.
    json list = json::array({tournament});
    json all = json::array({scoresJson(tournament["_id"], scores)});
    // The extra tournaments are joined too, but with no game played. By default there are none and
    // the loop does nothing.
    for (const auto& extra : more) {
      list.push_back(extra);
      all.push_back(scoresJson(extra["_id"], {}));
    }
    // The results of both readers are dereferenced without a check, so a tournament given to this
    // helper has to be one they accept. `error` is only there to satisfy their signature.
    std::string error;
    store.ReplaceList(*readTournamentList(list, error));
    store.ReplaceJoined(*readGetUser({{"tournaments", list}, {"toursGameScores", all}}, error));
  }
  // Half a second is taken as enough for the opening fade, so callers get a dashboard that has
  // settled. The place reply is still outstanding then; `answerPlace` or `service.fail` delivers
  // it.
  TournamentDashboardScreen* open(const std::string& id) {
    model.TournamentSelected(id);
    clock.advance(0.5);
    return model.currentDashboard();
  }
  // Needs an open dashboard whose place request is waiting. The reply starts the player panel and
  // the leaderboard, so a leaderboard request is pending afterwards, and the half second lets the
  // panel fade in.
  void answerPlace(int position, int score) {
    service.reply(RequestType::TournamentUserPosition, json{{"position", position}, {"score", score}});
    clock.advance(0.5);
  }
  // Null both when the path leads nowhere and when the node lacks the component.
  template <class T>
  T* at(TournamentDashboardScreen* d, std::string_view path) {
    scene::Node* n = d->node().find(path);
    return n ? n->getComponent<T>() : nullptr;
  }
  // The node's parents count too: a node under an inactive parent is not active. A path that leads
  // nowhere also gives false, so false alone does not prove that the node exists.
  bool active(TournamentDashboardScreen* d, std::string_view path) {
    scene::Node* n = d->node().find(path);
    return n && n->activeInHierarchy();
  }

  // The order of these members matters: `model` holds on to `service` and `store`, so both have to
  // be constructed before it and destroyed after it.
  ScriptedService service;
  TournamentStore store;
  Tournament model{service, store};
  std::vector<std::string> calls;
};

TEST_F(DashboardTest, AJoinedTournamentOpensItsDashboardAndOneScreenReplacesAnother) {
  joined(tournamentJson("cup"), {5}, json::array({tournamentJson("other")}));
  std::string error;
  // Comes after `joined`, which writes the list as well and would drop "open" again. Now "open" is
  // listed but not joined, the one case that has to lead to the information screen.
  store.ReplaceList(*readTournamentList(json::array({tournamentJson("cup"), tournamentJson("other"), tournamentJson("open")}), error));
  TournamentDashboardScreen* first = open("cup");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(model.IsOpened());
  EXPECT_EQ(first->topPanel()->nameText(), "Cup cup");
  // Opening sends two requests without waiting for a reply: first the player's place, with the
  // user id as a string, then one that carries only the tournament's id. The checks by index fix
  // that order.
  ASSERT_EQ(service.requests.size(), 2u);
  EXPECT_EQ(service.requests[0].body, R"({"userId":"1201","tourId":"cup"})");
  EXPECT_EQ(service.requests[1].query, (network::QueryParams{{"id", "cup"}}));

  TournamentDashboardScreen* second = open("other");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  // Gives the replaced screen time to fade out and go. From here on `first` must not be used.
  clock.advance(0.5);
  // Comparing the whole list also proves that replacing a screen does not bring the button back in
  // between.
  EXPECT_EQ(calls, std::vector<std::string>{"hide button"}) << "hidden once, when the first screen opened";
  EXPECT_EQ(scene.roots().front()->find("Screens")->children().size(), 1u) << "the first one is gone";

  second->RewardsButtonListener();
  auto* info = dynamic_cast<TournamentInfoScreen*>(model.currentScreen());
  ASSERT_NE(info, nullptr) << "the rewards button: the information screen";
  EXPECT_EQ(info->tournamentId(), "other");
  EXPECT_EQ(info->state(), TournamentInfoScreen::State::Rewards);
  clock.advance(0.5);
  model.TournamentSelected("open");
  // The model names the new screen at once, before any fade ends, so no clock step is needed here.
  // The pointer has to be fetched again because the earlier information screen is being replaced.
  info = dynamic_cast<TournamentInfoScreen*>(model.currentScreen());
  ASSERT_NE(info, nullptr) << "not joined: the information screen";
  EXPECT_EQ(info->tournamentId(), "open");
  EXPECT_EQ(info->state(), TournamentInfoScreen::State::Intro);
  model.TournamentSelected("nowhere");
  EXPECT_EQ(model.currentScreen(), info) << "an unknown id opens nothing";
  clock.advance(0.5);

  info->CancelButtonListener();
  clock.advance(0.5);
  EXPECT_FALSE(model.IsOpened());
  EXPECT_EQ(calls.back(), "show button");
  EXPECT_EQ(model.currentScreen(), nullptr);
  // A second close must not report "show button" again, as the hook belongs to the change from
  // open to closed.
  const auto before = calls.size();
  model.HideScreen();
  EXPECT_EQ(calls.size(), before) << "nothing to close";
}

TEST_F(DashboardTest, TheGridShowsEveryEntryAsPlayedLightsTheNextAndScrollsToItsRow) {
  // Seven entries for twelve games. The number of entries decides what was played, not their
  // values, so the 0 and the -5 count and the game at index 7 is next.
  joined(tournamentJson("cup", 12), {30, 0, -5, 12, 7, 1, 40});
  TournamentDashboardScreen* d = open("cup");
  ASSERT_NE(d, nullptr);
  TournamentGames* games = d->games();
  EXPECT_FALSE(games->threeCells());
  EXPECT_TRUE(active(d, "Games/Grid"));
  EXPECT_FALSE(active(d, "Games/Three"));
  EXPECT_EQ(games->progressText(), "7/12");
  EXPECT_FLOAT_EQ(games->progress(), 7.f / 12.f);
  const auto& cells = games->content()->items();
  ASSERT_EQ(cells.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    TournamentGameItem* cell = cells[static_cast<std::size_t>(i)].get();
    ASSERT_NE(cell, nullptr);
    // Cells after the lit one are in the `Play` state as well; what sets them apart is that they
    // are neither highlighted nor clickable.
    EXPECT_EQ(cell->state(), i < 7 ? TournamentGameItem::State::Played : TournamentGameItem::State::Play);
    EXPECT_EQ(cell->highlighted(), i == 7);
    EXPECT_EQ(cell->clickable(), i == 7) << "only the lit cell takes a press";
  }
  EXPECT_EQ(cells[1]->scoreText(), "<size=46>0</size>\n<size=24>pts</size>") << "a 0-point game was played";
  EXPECT_EQ(cells[2]->scoreText(), "<size=46>0</size>\n<size=24>pts</size>") << "a negative score shows as 0";
  EXPECT_EQ(cells[8]->numberText(), "9");
  auto* grid = dynamic_cast<TournamentContentOfGrid*>(games->content());
  ASSERT_NE(grid, nullptr);
  // 1 is the top of the grid and smaller values lie further down. The expected number is what rows
  // of five give: index 7 is in row 1 counted from 0, twelve games fill 12 / 5 = 2.4 rows, and 1 -
  // 1 / 2.4 is about 0.583.
  EXPECT_NEAR(grid->verticalPosition(), 1.f - 1.f / 2.4f, 1e-4);

  // The next reply after a game: the cells are built again, the next one lit.
  std::string error;
  // Only the store is changed, yet the open dashboard shows the new state without being opened
  // again and without a clock step. The cells are asked for again below because the old ones were
  // replaced.
  store.ReplaceJoined(*readGetUser({{"tournaments", {tournamentJson("cup", 12)}},
                                    {"toursGameScores", {scoresJson("cup", {30, 0, -5, 12, 7, 1, 40, 22})}}},
                                   error));
  EXPECT_EQ(games->progressText(), "8/12");
  EXPECT_EQ(games->content()->highlighted(), 8);
  EXPECT_EQ(games->content()->items()[7]->scoreText(), "<size=46>22</size>\n<size=24>pts</size>");
}

TEST_F(DashboardTest, GridAndThreeCellsAtTheEdges) {
  struct Case {
    const char* what;
    int games;
    std::vector<int> scores;
    bool three;
    std::string progress;
    float fill;
    // Index of the lit cell, or -1 when no game is left to play.
    int lit;
    float position;
  };
  // Exactly three games use the three-cell layout; none, one and twelve use the grid. With no
  // games the progress has to be 0 and not the result of dividing by zero. The position is
  // compared for the grid only.
  const Case cases[] = {
      {"three games, one played", 3, {0}, true, "1/3", 1.f / 3.f, 1, 1.f},
      {"three games, all played", 3, {5, 6, 7}, true, "3/3", 1.f, -1, 1.f},
      {"no games", 0, {}, false, "0/0", 0.f, -1, 1.f},
      {"every game played: the grid at its top", 12, std::vector<int>(12, 3), false, "12/12", 1.f, -1, 1.f},
      {"one game", 1, {}, false, "0/1", 0.f, 0, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    joined(tournamentJson("cup", c.games), c.scores);
    TournamentDashboardScreen* d = open("cup");
    ASSERT_NE(d, nullptr);
    TournamentGames* games = d->games();
    EXPECT_EQ(games->threeCells(), c.three);
    EXPECT_EQ(active(d, "Games/Three"), c.three);
    EXPECT_EQ(games->progressText(), c.progress);
    EXPECT_FLOAT_EQ(games->progress(), c.fill);
    EXPECT_EQ(games->content()->highlighted(), c.lit);
    if (c.three && !c.scores.empty()) {
      // The three cells write the score in larger type than the grid does: 52 and 32 instead of 46
      // and 24.
      EXPECT_EQ(games->content()->items()[0]->scoreText(), fmt::format("<size=52>{}</size>\n<size=32>pts</size>", c.scores[0]));
    }
    if (auto* grid = dynamic_cast<TournamentContentOfGrid*>(games->content())) {
      EXPECT_FLOAT_EQ(grid->verticalPosition(), c.position);
    }
  }
  EXPECT_FLOAT_EQ(gridScrollPosition(7, 12), 1.f - 1.f / 2.4f);
  // With no lit cell the grid stays at its top.
  EXPECT_FLOAT_EQ(gridScrollPosition(-1, 12), 1.f);
}

TEST_F(DashboardTest, TheCountdownTurnsFromGreenToYellowToRed) {
  using S = TournamentDashboardTopPanel::TimerState;
  // Of 9000 s a third is 3000 and two thirds are 6000. Each limit belongs to the better colour, so
  // exactly 3000 is yellow and exactly 6000 is green. A time already past counts as red.
  const std::pair<double, S> cases[] = {{2999, S::Red}, {3000, S::Yellow}, {5999, S::Yellow}, {6000, S::Green}, {-5, S::Red}};
  for (const auto& [remaining, state] : cases) EXPECT_EQ(TournamentDashboardTopPanel::StateFor(9000, remaining), state) << remaining;

  joined(tournamentJson("cup"), {});
  TournamentDashboardScreen* d = open("cup");
  ASSERT_NE(d, nullptr);
  TournamentDashboardTopPanel* top = d->topPanel();
  // A fixed instant is handed in as `now`, so the result does not depend on the day the test runs.
  const auto start = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'900'000'000'000LL));
  TournamentDashboardTopPanel::DataContainer data{"Cup", 1'900'000'000'000LL, 1'900'000'000'000LL + 9'000'000LL, "cup", ""};
  // 3002 s left: the first tick comes at once with one second less, then one every second.
  top->Initialize(data, start + std::chrono::seconds(5998));
  EXPECT_EQ(top->timerState(), S::Yellow);
  EXPECT_EQ(top->timerText(), "00:00:50:01");
  // 3001 s were shown as 50:01. This tick brings 3000, still yellow because the limit is included,
  // and the next one brings 2999, or 49:59, the first red value.
  clock.advance(1.0);
  EXPECT_EQ(top->timerState(), S::Yellow);
  EXPECT_EQ(top->timerText(), "00:00:50:00");
  clock.advance(1.0);
  EXPECT_EQ(top->timerState(), S::Red);
  EXPECT_EQ(top->timerText(), "00:00:49:59");

  // Ended: red at once, and no tick writes the text.
  const std::string before = top->timerText();
  // 100 s after the end. The unchanged text also shows that the countdown started earlier has
  // stopped; otherwise the three seconds below would have written new values.
  top->Initialize(data, start + std::chrono::seconds(9100));
  EXPECT_EQ(top->timerState(), S::Red);
  clock.advance(3.0);
  EXPECT_EQ(top->timerText(), before);
}

TEST_F(DashboardTest, ThePlaceStartsThePlayerPanelAndTheLeaderboardAndTheirRowsFollowTheServer) {
  joined(tournamentJson("cup"), {10, 20});  // rewards 1000, 500, 100, 100, 100
  TournamentDashboardScreen* d = open("cup");
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->positionReceived());
  EXPECT_FLOAT_EQ(at<scene::CanvasGroup>(d, "Player")->alpha(), 0.f) << "hidden until the place came";
  // Place 3 of the five rewarded ones, hence the hint "100". The total shown is the score from
  // this reply; it is not added up from the player's games.
  answerPlace(3, 30);
  ASSERT_TRUE(d->positionReceived());
  TournamentUserInfo* panel = d->userInfo();
  EXPECT_EQ(panel->placeText(), "3");
  EXPECT_EQ(panel->totalText(), "30");
  EXPECT_EQ(panel->levelText(), "12");
  EXPECT_EQ(panel->levelHolderShown(), 0u);
  EXPECT_FLOAT_EQ(at<scene::CanvasGroup>(d, "Player")->alpha(), 1.f);
  ASSERT_TRUE(panel->rewardHintShown());
  EXPECT_EQ(panel->rewardHint()->text(), "100");
  // At most 3.6 s have passed since the reply: after the first turn of the hint and before the
  // second one at 6 s.
  clock.advance(3.1);
  EXPECT_TRUE(panel->rewardHint()->your()) << "the hint turns every 3 s";
  EXPECT_EQ(model.UserPosition(), 3);

  TournamentLeaderboardTab* tab = d->leaderboard();
  EXPECT_EQ(service.requests.back().query, (network::QueryParams{{"tournamentId", "cup"}}));
  json rows = json::array();
  // With `startPosition` 5, row i stands at place 5 + i. The player, id 1201, is row 2 and so at
  // place 7, which agrees with `userPosition`.
  for (int i = 0; i < 10; ++i)
    rows.push_back({{"username", fmt::format("p{}", i)}, {"score", 100 - i}, {"userId", i == 2 ? 1201 : 9000 + i}, {"gameCount", i}});
  service.reply(RequestType::TournamentLeaderBoard, json{{"leaderboard", rows}, {"userPosition", 7}, {"startPosition", 5}});
  clock.advance(0.5);
  EXPECT_EQ(panel->placeText(), "7") << "the leaderboard's place goes to the panel";
  EXPECT_FALSE(panel->rewardHintShown()) << "no reward for place 7";
  // An index into the received rows, not a place.
  EXPECT_EQ(tab->PlayerIndex(), 2);
  const auto& views = tab->list()->ViewCollection();
  ASSERT_FALSE(views.empty());
  int marked = 0;
  // Rows are looked up by their place text, so the order of the views does not matter. The count
  // of marked rows after the loop makes sure that the player's row was really among them.
  for (auto* v : views) {
    auto* row = dynamic_cast<TournamentLeaderboardItem*>(v);
    ASSERT_NE(row, nullptr);
    marked += row->marked() ? 1 : 0;
    if (row->placeText() == "7") {
      EXPECT_TRUE(row->marked());
      EXPECT_EQ(row->gamesText(), "2/30");
      EXPECT_EQ(row->rankShown(), 4u) << "place 7 of 5 rewarded places";
    }
    if (row->placeText() == "5") {
      // Place 5 is the last rewarded one: it gets the picture for rewarded places after the third,
      // while place 7 gets the one for places without a reward.
      EXPECT_EQ(row->rankShown(), 3u);
    }
  }
  EXPECT_EQ(marked, 1);

  // "top", then "navigation": the neighbourhood again, with the top button showing.
  tab->TopButtonListener();
  EXPECT_TRUE(tab->navigationShown());
  EXPECT_FALSE(tab->topShown());
  // The old rows go as soon as the button is pressed, before the reply with the first places.
  EXPECT_TRUE(tab->list()->ViewCollection().empty());
  EXPECT_EQ(service.requests.back().body, R"({"tourId":"cup","skip":0,"limit":0})");
  // Pressed while the request for the first places is still unanswered. Its reply then arrives
  // late, with a single row, and must not get into the neighbourhood that was asked for
  // afterwards.
  tab->NavigationButtonHandler();
  service.reply(RequestType::TournamentTop, json::array({rows[0]}));
  service.reply(RequestType::TournamentLeaderBoard, json{{"leaderboard", rows}, {"userPosition", 7}, {"startPosition", 5}});
  clock.advance(0.5);
  EXPECT_TRUE(tab->topShown());
  EXPECT_EQ(tab->rows().size(), 10u) << "the late first places were dropped";
  EXPECT_EQ(tab->rows().front()->position, 5);
}

TEST_F(DashboardTest, AFailedPlaceLeavesThePanelHiddenAndTheLeaderboardUnstarted) {
  joined(tournamentJson("cup"), {});
  TournamentDashboardScreen* d = open("cup");
  ASSERT_NE(d, nullptr);
  service.fail(RequestType::TournamentUserPosition, 500);
  clock.advance(0.5);
  EXPECT_FALSE(d->positionReceived());
  EXPECT_FLOAT_EQ(at<scene::CanvasGroup>(d, "Player")->alpha(), 0.f);
  // The leaderboard is requested only after a successful place reply, so a failure must leave the
  // count at zero.
  EXPECT_EQ(service.count(RequestType::TournamentLeaderBoard), 0);
}

TEST_F(DashboardTest, PicturesOfThePanelAndTheLeaderboardByLevelAndPlace) {
  // Both sides of each level limit. The last entry shows that VIP outranks the level: level 3
  // still gets picture 4.
  const std::tuple<int, bool, std::size_t> holders[] = {{50, false, 0}, {51, false, 1}, {100, false, 1}, {101, false, 2},
                                                        {500, false, 2}, {501, false, 3}, {3, true, 4}};
  for (const auto& [level, vip, index] : holders) EXPECT_EQ(TournamentUserInfo::LevelHolderIndex(level, vip), index) << level;
  // Place, number of rewarded places, picture. The first three places keep their own pictures even
  // when fewer are rewarded, as with place 3 of 2. Place 0 is treated like a place without a
  // reward.
  const std::tuple<int, int, std::size_t> ranks[] = {{1, 10, 0}, {2, 10, 1}, {3, 10, 2}, {10, 10, 3}, {11, 10, 4},
                                                     {3, 2, 2},  {4, 2, 4},  {0, 10, 4}};
  for (const auto& [place, rewarded, index] : ranks) EXPECT_EQ(rankPictureIndex(place, rewarded), index) << place;
}

TEST_F(DashboardTest, ThePointTableListsTheStoresEntriesInItsOrderEachTimeItOpens) {
  // An entry worth 0 points is listed like the others.
  store.ReplacePoints({{ItemType::win, 10}, {ItemType::capot, 20}, {ItemType::roundWin, 0}});
  joined(tournamentJson("cup"), {});
  TournamentDashboardScreen* d = open("cup");
  ASSERT_NE(d, nullptr);
  TournamentCalculationsPopup* popup = d->calculationsPopup();
  // Closing empties the list and opening fills it again; without the emptying, the second round
  // would find six rows.
  for (int opening = 0; opening < 2; ++opening) {
    d->CalculationsButtonListener();
    clock.advance(0.5);
    ASSERT_EQ(popup->items().size(), 3u) << "once, not twice";
    EXPECT_EQ(popup->items()[0]->titleText(), "1. Win");
    EXPECT_EQ(popup->items()[1]->titleText(), "2. Capot");
    EXPECT_EQ(popup->items()[2]->titleText(), "3. Round win");
    EXPECT_EQ(popup->items()[2]->pointsText(), "0 pts");
    popup->CloseButtonListener();
    clock.advance(0.5);
    EXPECT_TRUE(popup->items().empty());
  }
  store.Clear();
  d->CalculationsButtonListener();
  clock.advance(0.5);
  EXPECT_TRUE(popup->items().empty()) << "no table, no rows";
}

TEST_F(DashboardTest, ACellStartsTheSingleRoomOrOpensTheTableChoice) {
  joined(tournamentJson("cup"), {4});
  TournamentDashboardScreen* d = open("cup");
  ASSERT_NE(d, nullptr);
  // With one room there is nothing to choose, so the press starts the game directly. Cell 1 is the
  // lit one, since one game has been played.
  service.reply(RequestType::TournamentRooms, json{{"rooms", {{{"_id", "cup-micro"}, {"roomType", "micro"}}}}});
  d->games()->content()->items()[1]->ButtonListener();
  clock.advance(0.5);
  // Being the last entry, the game start comes after anything that closing the dashboard recorded.
  EXPECT_EQ(calls.back(), "game micro cup");
  EXPECT_EQ(store.CurrentId(), "cup");
  EXPECT_FALSE(model.IsOpened()) << "the dashboard closes before the game";

  // The first dashboard has closed, so `d` is fetched again. No game of "crown" has been played,
  // which makes cell 0 the lit one.
  joined(tournamentJson("crown", 3), {});
  d = open("crown");
  ASSERT_NE(d, nullptr);
  service.reply(RequestType::TournamentRooms,
                json{{"rooms", {{{"roomType", "micro"}}, {{"roomType", "big"}}, {{"roomType", "professional"}}}}});
  d->games()->content()->items()[0]->ButtonListener();
  clock.advance(0.5);
  EXPECT_TRUE(model.IsOpened());
  EXPECT_FLOAT_EQ(at<scene::CanvasGroup>(d, "ChooseTable")->alpha(), 1.f) << "the table choice opened";
  auto* micro = at<TournamentRoomItem>(d, "ChooseTable/Panel/Items/Micro");
  auto* big = at<TournamentRoomItem>(d, "ChooseTable/Panel/Items/Big");
  auto* prof = at<TournamentRoomItem>(d, "ChooseTable/Panel/Items/Professional");
  ASSERT_TRUE(micro && big && prof);
  EXPECT_EQ(micro->betText(), lm::Dashboard_BetText(200));
  EXPECT_EQ(big->winText(), "WIN 1800");
  EXPECT_EQ(prof->state(), TournamentRoomItem::State::Locked) << "level 12";
  const auto before = calls.size();
  prof->PlayButtonListener();
  EXPECT_EQ(calls.size(), before) << "a locked table only shakes";
  big->PlayButtonListener();
  EXPECT_EQ(calls.back(), "game big crown");
  EXPECT_EQ(store.CurrentId(), "crown");

  // Level 50 itself unlocks the table. Each opening reads the account's level anew, and the same
  // room item shows the new state without a clock step.
  for (const auto& [level, state] : {std::pair{49, TournamentRoomItem::State::Locked}, std::pair{50, TournamentRoomItem::State::Unlocked}}) {
    link::Account::current().level = level;
    d->ShowChooseTablePopup();
    EXPECT_EQ(prof->state(), state) << level;
  }
}

TEST_F(DashboardTest, RewardRowsShowTheirPlacesChipsVipPartAndThePlayersMarker) {
  scene::Node* list = scene.roots().front()->createChild("Rewards");
  struct Case {
    int index;
    PlaceRange range;
    std::string reward;
    std::int32_t place;
    std::string placeText, chips;
    std::optional<std::string> vip;
    std::size_t cup;
    bool marked;
  };
  // A range whose second number is 0 is a single place. The reward is split at the plus sign and
  // the word "vip" is dropped in either spelling, while the spaces beside the plus stay: "500000 "
  // and " 1 month". In the last case the player has place 0, which must not match the 0 that ends
  // the range.
  const Case cases[] = {
      {0, {1, 0}, "500000 + 1 month vip", 1, "1", "500000 ", " 1 month", 0, true},
      {3, {4, 10}, "50000", 7, "4 - 10", "50000", std::nullopt, 3, true},
      {5, {11, 100}, "5000", 7, "11 - 100", "5000", std::nullopt, 4, false},
      {1, {2, 0}, "250000 + 1 Vip week", 0, "2", "250000 ", " 1 week", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placeText);
    // Set before the row is initialised, because the marker is checked straight after
    // `Initialize`.
    RewardItem::playerPlace() = [&c] { return c.place; };
    scene::Node* n = scene::instantiate(world, "Tournament/RewardItem", list);
    ASSERT_NE(n, nullptr);
    auto* row = n->getComponent<RewardItem>();
    RewardItem::DataContainer data;
    data.index = c.index;
    data.range = c.range;
    data.reward = c.reward;
    row->Initialize(&data);
    EXPECT_EQ(row->placeText(), c.placeText);
    EXPECT_EQ(row->chipsText(), c.chips);
    EXPECT_EQ(row->vipShown(), c.vip.has_value());
    if (c.vip) {
      EXPECT_EQ(row->vipText(), *c.vip);
    }
    EXPECT_EQ(row->cupShown(), c.cup);
    EXPECT_EQ(row->markerShown(), c.marked);
  }
  // The function is shared by all reward rows and refers to an element of `cases`, so it must not
  // remain set once this test has ended.
  RewardItem::playerPlace() = nullptr;

  // The older list: runs of equal values become its rows, with the place colours and pictures.
  scene::Node* older = scene.roots().front()->createChild("Older");
  // The rows are placed under this path, so it has to exist before the list is filled.
  older->createChild("Viewport")->createChild("Content");
  auto* manager = older->addComponent<Reward_Manager>();
  manager->colors = {render::Color::rgb(0xE8C36A), render::Color::rgb(0xC9D1D9), render::Color::rgb(0xC8814A),
                     render::Color::rgb(0x123428)};
  // The number 7 forms a run like the strings do and becomes the text "7". Places count from 1:
  // the two A give "1-2", while the lone B gives "3" without a dash.
  manager->InitScroller(json::array({"A", "A", "B", "C", "C", 7, 7}));
  EXPECT_EQ(manager->rewardIndices, (std::vector<std::string>{"1-2", "3", "4-5", "6-7"}));
  EXPECT_EQ(manager->rewardCombined, (std::vector<std::string>{"A", "B", "C", "7"}));
  // The colour index counts from 0, so 3 is the fourth colour.
  EXPECT_EQ(manager->Get_Place_Color(3), render::Color::rgb(0x123428));
  EXPECT_EQ(manager->Get_Place_Color(1), render::Color::rgb(0xC9D1D9));
  scene::Node* content = older->find("Viewport/Content");
  ASSERT_EQ(content->children().size(), 4u);
  auto* third = content->children()[2]->getComponent<Reward_Item>();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->placeText(), "4-5");
  EXPECT_EQ(third->rewardText(), "C");
}

}  // namespace
}  // namespace tess::tournaments
