// A running game that loses its connection, against the test game server over real TLS: the player
// of testing/table_devserver_player.h plays with three bots; at a given moment the connection is cut (or
// the server stops listening for 10 s while the game goes on without the player); the hub
// reconnects, the server sends the room again and the welcome with the table as it stands, and the
// player finishes the game. What the table was handed back must be what the server sent, the turn
// that follows must be the server's, and from then on every check of the whole-game test holds:
// nothing doubled or lost, no move refused.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "testing/table_devserver_player.h"
#include "testing/shared_devserver.h"

namespace tess::table {
namespace {

using tess::testing::DevServer;
using tess::testing::TableContract;
using tess::testing::TableEvent;
using tess::testing::TableMove;
using tess::testing::TableSetup;
using testing::ScriptedTable;
using testing::TablePlayer;
using json = nlohmann::json;

constexpr int kPlayer = testing::kTablePlayer;

// Seat 0 holds the tierce a b c and the diamonds j l; seat 1 the diamonds i m.
const tess::testing::TableHands kDeal{{{"a", "b", "c", "j", "r", "z", "l", "t"},
                                       {"d", "e", "h", "i", "m", "q", "u", "y"},
                                       {"f", "g", "k", "o", "s", "w", "C", "D"},
                                       {"n", "p", "v", "x", "A", "B", "E", "F"}}};

// A moment to cut the connection at: the table's stage, the time scale up to the cut (1 where the
// moment must last: the deal's animation, a bot thinking, the round's score sheet), and the first
// state of the player's table that is the moment.
struct Moment {
  const char* name;
  TableSetup setup;
  double timeScale;
  bool actsBefore;  // the player acts before the cut (else only once the game is handed back)
  std::function<bool(const ScriptedTable&)> reached;
};

std::vector<Moment> moments() {
  const auto bazarTurnOf = [](bool mine) {
    return [mine](const ScriptedTable& t) {
      const bool myTurn = t.timerUser == t.player();
      return t.deals >= 1 && t.called("Next") && myTurn == mine && t.timerUser != 0 && t.bidSeen == !mine;
    };
  };
  return {
      {"during the deal", TableSetup{.seat = 1}, 1.0, true, [](const ScriptedTable& t) { return t.deals >= 1; }},
      {"in the bazar on the player's turn", TableSetup{.seat = 1, .dealer = 0}, 0.0, false, bazarTurnOf(true)},
      {"in the bazar on another's turn", TableSetup{.seat = 1, .dealer = 3, .moves = {TableMove::pass(0)}}, 1.0, true,
       bazarTurnOf(false)},
      {"mid-trick on the player's turn",
       TableSetup{.seat = 1,
                  .dealer = 2,
                  .deals = {kDeal},
                  .contract = TableContract{.seat = 3, .value = 8, .suit = 0},
                  .moves = {TableMove::card(3, "n"), TableMove::card(0, "j")}},
       0.0, false, [](const ScriptedTable& t) { return t.board.size() == 2 && t.called("ValidCards("); }},
      {"between two rounds",
       TableSetup{.seat = 1, .dealer = 2, .scoreEnd = 60, .contract = TableContract{.seat = 3}, .autoCards = 28}, 1.0,
       true, [](const ScriptedTable& t) { return t.called("UpdateGlobalScore(ended=false"); }},
  };
}

enum class Away { Cut, ServerGone };

class RejoinAgainstTheServer : public tess::testing::SharedDevServerTest,
                               public ::testing::WithParamInterface<std::tuple<int, Away>> {
 protected:
  void setUpWithServer() override { server().startListening(); }

  // The table's events after the last welcome the server sent the player, and that welcome's data.
  static std::pair<json, std::vector<TableEvent>> lastWelcome() {
    const auto events = server().tableEvents(kPlayer);
    auto it = std::find_if(events.rbegin(), events.rend(),
                           [](const TableEvent& e) { return e.payload.value("event", -1) == 14; });
    if (it == events.rend()) return {json(), {}};
    return {it->payload.value("data", json()), std::vector<TableEvent>(it.base(), events.end())};
  }
};

// What the table was handed back against what the server sent.
void expectTheWelcomesTable(const ScriptedTable& t, const json& data) {
  ASSERT_TRUE(data.is_object()) << "the welcome carried no running game";
  EXPECT_EQ(json(t.seats), data.at("users"));
  EXPECT_EQ(json(t.hand), data.at("cards"));
  EXPECT_EQ(json(t.board), data.at("currentHand"));
  if (!t.board.empty()) {
    EXPECT_EQ(t.sessionInfo.handStartFrom, data.at("handStartFrom"));
  }
  EXPECT_EQ(t.sessionInfo.roundScores[0], data.at("team0").at("score"));
  EXPECT_EQ(t.sessionInfo.roundScores[1], data.at("team1").at("score"));
  EXPECT_EQ(t.sessionInfo.globalScores[0], data.at("team0").at("globalScore"));
  EXPECT_EQ(t.sessionInfo.globalScores[1], data.at("team1").at("globalScore"));
  EXPECT_EQ(t.sessionInfo.state, data.at("state"));
  const json& b = data.at("bazarInfo");
  EXPECT_EQ(t.bazarInfo.bazarState, data.at("bazarState"));
  EXPECT_EQ(t.bazarInfo.user, b.at("user"));
  EXPECT_EQ(t.bazarInfo.talkNumber, b.at("talkNumber"));
  EXPECT_EQ(t.bazarInfo.cardType, b.at("cardType"));
  const auto sayer = [](const json& v) { return v.is_object() ? v.at("user").get<int>() : 0; };
  EXPECT_EQ(t.bazarInfo.contraUser, sayer(b.at("isContra")));
  EXPECT_EQ(t.bazarInfo.recontraUser, sayer(b.at("isRecontra")));
}

TEST_P(RejoinAgainstTheServer, TheRunningGameComesBackAsTheServerHasItAndThePlayerFinishesIt) {
  const auto [index, away] = GetParam();
  const Moment moment = moments().at(static_cast<std::size_t>(index));
  SCOPED_TRACE(moment.name);
  server().setGameSettings({.timeScale = moment.timeScale,
                            .turnTimeout = std::chrono::milliseconds(away == Away::ServerGone ? 4000 : 15000),
                            .seed = 11});
  TableSetup setup = moment.setup;
  if (!setup.scoreEnd) setup.scoreEnd = 30;
  server().setTableSetup(kPlayer, setup);

  TablePlayer player(server());
  player.table.acting = moment.actsBefore;
  player.table.bidFirst = true;
  // A bazar the setup plays out is the server's alone: a word of the player's would race its pass.
  player.table.bidding = !setup.contract;
  ASSERT_TRUE(player.sit("test"));
  ASSERT_TRUE(player.pumpUntil([&] { return moment.reached(player.table); }))
      << "never reached; calls: " << ::testing::PrintToString(player.table.calls);
  player.table.acting = false;
  player.table.bidding = true;
  player.table.actAfterRejoin = true;
  const std::size_t eventsAtCut = server().tableEvents(kPlayer).size();

  if (away == Away::Cut) {
    server().terminateConnections();
  } else {
    server().stopListening();
    // The game goes on without the player for 10 s; the client tries again every second.
    const auto back = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    player.pumpUntil([&] { return std::chrono::steady_clock::now() >= back; }, std::chrono::seconds(11));
    EXPECT_GT(server().tableEvents(kPlayer).size(), eventsAtCut) << "the game went on without him";
    server().startListening();
  }
  ASSERT_TRUE(player.pumpUntil([&] { return player.table.rejoins == 1 && player.called("setLastSessionBazarInfo"); },
                               std::chrono::seconds(20)))
      << "the game was not handed back; calls: " << ::testing::PrintToString(player.table.calls);
  EXPECT_EQ(player.welcomes, 2);
  auto [data, after] = lastWelcome();
  expectTheWelcomesTable(player.table, data);

  // The events that followed the welcome on the player's channel reached the table in order: the
  // last of them that names a seat sets the turn timer of that seat with the time left.
  ASSERT_TRUE(player.pumpUntil([&] { return player.hub->heldBackCount() == 0; }));
  player.frame();
  std::vector<std::string> expected;
  for (const TableEvent& e : after) {
    if (e.toUser != kPlayer) break;
    const json& p = e.payload;
    const float seconds = p.value("timeout", 0) / 1000.f;
    if (p.value("event", -1) == 30) {
      expected.push_back(fmt::format("Next(user={} start={} state={} timeout={}", p.at("userId").get<int>(),
                                     p.at("startFrom").get<int>(), data.at("state").get<int>(), seconds));
    } else if (p.value("event", -1) == 12) {
      expected.push_back(fmt::format("Talked(user={} ", p.at("userId").get<int>()));
    } else if (p.value("event", -1) == 5) {
      expected.push_back("ValidCards(");
    }
  }
  const auto& calls = player.table.calls;
  auto at = std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("setLastSessionBazarInfo"); });
  for (const auto& call : expected) {
    at = std::find_if(at, calls.end(), [&](const std::string& c) { return c.starts_with(call); });
    ASSERT_NE(at, calls.end()) << "no call " << call << " after the rejoin; calls: " << ::testing::PrintToString(calls);
  }

  server().setTimeScale(0);
  ASSERT_TRUE(player.pumpUntil([&] { return player.table.gameEnded; }, std::chrono::seconds(90)))
      << "the game did not end; last calls: " << ::testing::PrintToString(player.table.calls);
  const auto& t = player.table;
  EXPECT_TRUE(t.mismatches.empty()) << ::testing::PrintToString(t.mismatches);
  EXPECT_EQ(t.rejoins, 1);
  const auto table = server().tableState(kPlayer);
  EXPECT_TRUE(table.gameEnded);
  EXPECT_EQ(t.gameScore, std::vector<int>(table.scores.begin(), table.scores.end()));
  EXPECT_TRUE(table.rejected.empty() || table.rejected.is_null()) << table.rejected.dump();
}

std::string momentName(const ::testing::TestParamInfo<std::tuple<int, Away>>& info) {
  static const char* names[] = {"DuringTheDeal", "BazarOnThePlayersTurn", "BazarOnAnothersTurn",
                                "MidTrickOnThePlayersTurn", "BetweenRounds"};
  return std::string(names[std::get<0>(info.param)]) +
         (std::get<1>(info.param) == Away::Cut ? "_Cut" : "_ServerGoneFor10s");
}

INSTANTIATE_TEST_SUITE_P(FiveMoments, RejoinAgainstTheServer,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Values(Away::Cut, Away::ServerGone)),
                         momentName);

}  // namespace
}  // namespace tess::table
