// The lobby tab's tournament panels over the store: what is asked after a list and the player's
// tournaments, places and points kept by id, the standings' skip, the join, the history; and the
// game-list panel's two lists.
#include "tournaments/tournament_lobby.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "tournaments/tournament_history_list.h"
#include "tournaments/tournament_lobby_lists.h"

namespace tess::tournaments {
namespace {

using nlohmann::json;

TournamentDto tour(const std::string& id, std::vector<std::string> rewards = {}, int games = 5) {
  TournamentDto t;
  t.Id = id;
  t.Name = {"hy " + id, "ru " + id, "en " + id};
  t.Rewards = std::move(rewards);
  t.GameCount = games;
  return t;
}

struct TournamentLobbyTest : ::testing::Test {
  TournamentStore store;
  TournamentLobby lobby{store};
  std::vector<std::string> calls;
  ScopedLogCapture log;

  void SetUp() override {
    auto& f = lobby.forms;
    f.getUser = [this] { calls.push_back("getUser"); };
    f.history = [this] { calls.push_back("history"); };
    f.join = [this](const std::string& id) { calls.push_back("join " + id); };
    f.top = [this](const std::string& id, int skip, int limit) {
      calls.push_back(fmt::format("top {} {} {}", id, skip, limit));
    };
    f.userPosition = [this](const std::string& id, int index) {
      calls.push_back(fmt::format("position {} #{}", id, index));
    };
    f.waitingOverlay = [this](bool on) { calls.push_back(on ? "overlay on" : "overlay off"); };
    lobby.startGame = [this](const std::string& room, const std::string& id) {
      calls.push_back("play " + room + " " + id);
    };
    store.ReplaceList({tour("a", {"1000", "500"}), tour("b"), tour("c", {"5000", "2000", "2000", "100"}, 10)});
  }
  void joined(std::vector<std::string> ids, std::vector<ToursGameScore> scores = {}) {
    TournamentGetUserResponseBody r;
    for (auto& id : ids) r.Tournaments.push_back(tour(id));
    r.ToursGameScores = std::move(scores);
    store.ReplaceJoined(std::move(r));
    lobby.OnTournamentGetUser();
  }
  void position(int index, int place, int score) {
    lobby.OnTournamentUserPosition(json{{"index", index}, {"position", place}, {"score", score}});
  }
  std::vector<std::string> take() { return std::exchange(calls, {}); }
};

// Each joined tournament the list holds once gets one place request; one missing from the list or
// joined twice is skipped and the others go on. The overlay comes down in every case.
TEST_F(TournamentLobbyTest, ThePlayersTournamentsAskTheirPlacesOnceEachListedOne) {
  joined({"c", "gone", "a", "b", "b"});
  EXPECT_EQ(take(), (std::vector<std::string>{"position a #0", "position c #1", "overlay off"}));
  EXPECT_TRUE(log.contains("the joined tournament b is listed 1 times and joined 2 times"));
  EXPECT_TRUE(log.contains("the joined tournament gone is listed 0 times"));
}

// A place reply lands on the tournament it was asked for, whatever its list index is by then; one
// for no awaited request, without an index or unreadable changes nothing.
TEST_F(TournamentLobbyTest, PlacesAreKeptByTheAskedTournamentNotByListIndex) {
  joined({"a", "c"});
  take();
  store.ReplaceList({tour("c", {"5000"}), tour("a", {"1000", "500"})});  // the order changed meanwhile
  position(1, 4, 70);  // asked for c
  position(0, 2, 90);  // asked for a
  ASSERT_TRUE(store.StandingOf("c"));
  EXPECT_EQ(store.StandingOf("c")->position, 4);
  EXPECT_EQ(store.StandingOf("a")->score, 90);

  position(0, 9, 9);                                               // already answered
  lobby.OnTournamentUserPosition(json{{"position", 1}});           // no index
  lobby.OnTournamentUserPosition(json::array());                   // not an object
  EXPECT_EQ(store.StandingOf("a")->position, 2);
  EXPECT_TRUE(log.contains("a place reply of no awaited request (0) is dropped"));
  EXPECT_TRUE(log.contains("a place reply without its index is dropped"));

  // The dashboard's request for one tournament is not superseded by the lobby's for others.
  const auto ticket = store.BeginStanding("b");
  joined({"a", "c"});
  EXPECT_TRUE(store.SetStanding("b", ticket, {3, 1}));
  // A newer request for the same tournament supersedes the lobby's older one.
  joined({"a"});
  position(2, 8, 8);  // the first of the two for a
  EXPECT_FALSE(store.StandingOf("a"));
}

TEST_F(TournamentLobbyTest, TheRewardOfAPlaceIsZeroWithoutOne) {
  const TournamentDto a = tour("a", {"1000"});
  struct Case {
    int place;
    const char* reward;
  } cases[] = {{1, "1000"}, {2, "0"}, {0, "0"}, {-3, "0"}};
  for (const auto& c : cases) EXPECT_EQ(TournamentLobby::RewardAt(a, c.place), c.reward) << c.place;
}

TEST_F(TournamentLobbyTest, TheStandingsStartAroundAPlayerBeyondPlace300) {
  struct Case {
    int place, skip;
  } cases[] = {{450, 300}, {301, 151}, {300, 0}, {1, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(TournamentLobby::TopSkip(c.place), c.skip) << c.place;
}

// GAMES: a joined tournament opens the game list at once, asks his place again and, with it, the
// standings around him; the top rows are numbered from the skip and read "userName" or "username".
TEST_F(TournamentLobbyTest, GamesOfAJoinedTournamentOpensTheGameListWithItsStandings) {
  joined({"c"}, {{"c", {{30}, {0}}}});
  take();
  lobby.OpenFor("c");
  EXPECT_EQ(lobby.panel(), TournamentLobby::Panel::GameList);
  EXPECT_EQ(store.CurrentId(), "c");
  EXPECT_EQ(take(), (std::vector<std::string>{"position c #1"}));
  position(1, 450, 120);
  EXPECT_EQ(take(), (std::vector<std::string>{"top c 300 300"}));
  EXPECT_EQ(lobby.placeText(), "450");
  EXPECT_EQ(lobby.scoreText(), "120");
  EXPECT_EQ(lobby.rewardText(), "0");

  lobby.OnTournamentTop(json::array({{{"userName", "Ani"}, {"score", 200}, {"gameCount", 3}},
                                     {{"username", "Gor"}, {"score", 190}, {"gameCount", 10}}}));
  const auto& s = lobby.standings();
  ASSERT_EQ(s.rows.size(), 2u);
  EXPECT_EQ(s.rows[0].name, "Ani");
  EXPECT_EQ(s.rows[0].place, 301);
  EXPECT_EQ(s.rows[1].name, "Gor");
  EXPECT_EQ(s.rows[1].games, 10);
  EXPECT_EQ(s.maxGames, 10);

  lobby.OnTournamentTop(json{{"rows", 1}});  // not a list: the standings stay
  EXPECT_EQ(lobby.standings().rows.size(), 2u);
  EXPECT_EQ(TournamentLobby::PlayedPoints(store, "c"), (std::vector<std::string>{"30", "0"}));
  EXPECT_TRUE(TournamentLobby::PlayedPoints(store, "a").empty());
}

// Not joined: the join panel; JOIN raises the overlay and sends the join; an accepted join asks
// for the player's tournaments, whose reply opens the game list; a refusal only lowers the overlay.
TEST_F(TournamentLobbyTest, JoiningFromTheJoinPanelOpensTheGameListAfterThePlayersTournaments) {
  lobby.OpenFor("b");
  EXPECT_EQ(lobby.panel(), TournamentLobby::Panel::Join);
  lobby.JoinTournament();
  EXPECT_EQ(take(), (std::vector<std::string>{"overlay on", "join b"}));
  for (const json& refused : {json{{"success", false}}, json{{"error", 2}}, json("x"), json::array()}) {
    lobby.OnTournamentJoin(refused);
    EXPECT_EQ(take(), (std::vector<std::string>{"overlay off"})) << refused.dump();
    EXPECT_EQ(lobby.panel(), TournamentLobby::Panel::Join);
  }
  lobby.JoinTournament();
  take();
  lobby.OnTournamentJoin(json{{"success", true}});
  EXPECT_EQ(take(), (std::vector<std::string>{"getUser"}));
  joined({"b"});
  EXPECT_EQ(lobby.panel(), TournamentLobby::Panel::GameList);
  EXPECT_FALSE(lobby.joinWait());
  EXPECT_EQ(take(), (std::vector<std::string>{"position b #0", "position b #1", "overlay off"}));
  position(0, 500, 3);  // superseded by #1: no standings from it
  EXPECT_TRUE(take().empty());
  position(1, 480, 4);
  EXPECT_EQ(take(), (std::vector<std::string>{"top b 330 300"}));
  lobby.OnTournamentTop(json::array({{{"username", "X"}, {"score", 1}}}));
  EXPECT_EQ(lobby.standings().rows[0].place, 331) << "numbered from the skip that was sent";

  lobby.OpenGamePick();
  lobby.PlayGame("micro");
  EXPECT_EQ(lobby.panel(), TournamentLobby::Panel::None);
  EXPECT_EQ(take(), (std::vector<std::string>{"play micro b"}));
}

TEST_F(TournamentLobbyTest, APanelWhoseTournamentLeavesTheListCloses) {
  lobby.OpenFor("b");
  lobby.OpenFor("nowhere");  // not listed: nothing changes
  EXPECT_EQ(lobby.panel(), TournamentLobby::Panel::Join);
  store.ReplaceList({tour("a")});
  lobby.OnTournamentList();
  EXPECT_EQ(lobby.panel(), TournamentLobby::Panel::None);
}

// The history is asked at each opening; before a reply it is empty (played 0). Entries give the name
// in the current language, the end date, and place and reward only when sent.
TEST_F(TournamentLobbyTest, TheHistoryIsAskedAtEachOpeningAndShowsWhatTheServerSent) {
  lobby.OpenHistory();
  EXPECT_EQ(lobby.historyGamesCount(), 0);
  lobby.Close();
  lobby.OpenHistory();
  EXPECT_EQ(take(), (std::vector<std::string>{"history", "history"}));

  lobby.OnTournamentHistory(json::parse(R"([
    {"tourId":{"_id":"h1","name":["hy","ru","Autumn cup"],"endDate":1700000000000},"position":7,"reward":"5000"},
    {"tourId":{"_id":"h2","name":["hy","ru","Spring"],"endDate":1600000000000}},
    {"tourId":"h3"},
    {"tourId":{"_id":"h4","endDate":0},"reward":300}])"));
  const auto h = lobby.history();
  ASSERT_EQ(h.size(), 3u) << "the entry without its tournament's object is left out";
  EXPECT_EQ(h[0].date, "14.11.2023");
  EXPECT_EQ(h[0].place, 7);
  EXPECT_EQ(h[0].reward, "5000");
  EXPECT_EQ(h[1].place, 0);
  EXPECT_EQ(h[1].reward, "");
  EXPECT_EQ(h[2].reward, "300");
  EXPECT_EQ(h[2].date, "");

  lobby.OnTournamentHistory(json{{"entries", 1}});
  EXPECT_EQ(lobby.historyGamesCount(), 3) << "an unreadable reply keeps the rows";
}

// ---- the game-list panel's lists ----------------------------------------------------------------

TEST(TournamentGameCells, PlayedNextAndLaterGamesAndTheCentre) {
  using K = GameCell::Kind;
  auto kinds = [](const std::vector<GameCell>& cells) {
    std::vector<K> out;
    for (const auto& c : cells) out.push_back(c.kind);
    return out;
  };
  const auto five = gameCells({"30", "12"}, 5);
  EXPECT_EQ(kinds(five), (std::vector<K>{K::Played, K::Played, K::Play, K::Empty, K::Empty}));
  EXPECT_EQ(five[1].points, "12");
  EXPECT_EQ(five[4].number, 5);
  EXPECT_EQ(centreCell(five), 2);

  const auto all = gameCells({"1", "2", "3"}, 3);
  EXPECT_EQ(kinds(all), (std::vector<K>{K::Played, K::Played, K::Played}));
  EXPECT_EQ(centreCell(all), 2) << "all played: the last, and no play button";

  EXPECT_EQ(gameCells({"1", "2", "3"}, 2).size(), 2u) << "more scores than games";
  EXPECT_TRUE(gameCells({"1"}, 0).empty());
  EXPECT_EQ(centreCell({}), -1);
}

TEST(TournamentGameCells, ACellGrowsNearTheCentre) {
  struct Case {
    float d, scale;
  } cases[] = {{0, 1.16f}, {2, 1.08f}, {-2, 1.08f}, {4, 1.f}, {7, 1.f}};
  for (const auto& c : cases) EXPECT_NEAR(cellScale(c.d), c.scale, 1e-5f) << c.d;
}

TEST(TournamentStandingsRows, PlaceClassAndOpeningPosition) {
  const RewardRanges groups = rewardRanges({"5000", "2000", "2000", "100", "50", "50"});
  struct Case {
    int place, cls;
  } cases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 3}, {7, -1}, {0, -1}};
  for (const auto& c : cases) EXPECT_EQ(placeClass(groups, c.place), c.cls) << c.place;

  EXPECT_FLOAT_EQ(standingsOpenPosition(300, 350, 500), 1.f - 149.f / 300.f);
  EXPECT_FLOAT_EQ(standingsOpenPosition(300, 350, 351), 1.f);
  EXPECT_FLOAT_EQ(standingsOpenPosition(300, 350, 20), 1.f) << "not among the rows: the top";
  EXPECT_FLOAT_EQ(standingsOpenPosition(0, 0, 1), 1.f);
}

TEST(TournamentHistoryRows, PlacesOneToThreeHaveTheirOwnPictureAndColour) {
  struct Case {
    int place;
    std::size_t entry;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {7, 3}, {0, 3}};
  for (const auto& c : cases) EXPECT_EQ(historyPlaceEntry(c.place), c.entry) << c.place;
}

}  // namespace
}  // namespace tess::tournaments
