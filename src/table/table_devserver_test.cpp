// The table's events and messages against the test game server over real TLS: a player made of the
// handlers, the senders and a scripted controller plays with three bots. At every one of its turns it
// checks what it read from the events against the server's record of the table (hand, board, closed
// tricks, playable cards, the state its move must carry), and no move of it is ever refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "link/server_client.h"
#include "platform/core/log.h"
#include "platform/net/websocket.h"
#include "table/card_deserializer.h"
#include "table/table_event_handlers.h"
#include "table/table_events_recorder.h"
#include "table/table_messages.h"
#include "testing/shared_devserver.h"

namespace tess::table {
namespace {

using tess::testing::DevServer;
using tess::testing::TableContract;
using tess::testing::TableMove;
using tess::testing::TableSetup;

constexpr int kPlayer = 7001;

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::string letterOf(Card card) { return std::string(CardDeserializer::GetCard(card)); }

// The controller of the test: it records every call (TableEventsRecorder), keeps what a table would
// show, and acts when it is its turn: it passes in the bazar and plays its first playable card.
class ScriptedTable : public testing::TableEventsRecorder {
 public:
  ScriptedTable(const DevServer& server, const TableMessages& messages) : server_(server), messages_(messages) {}

  // What the player does at its next turn to play: nothing (the server plays for it after the turn
  // time), or answers with another card of the server's choosing.
  bool skipNextCard = false;
  bool replaceNextCard = false;
  // Whether the player speaks in the bazar; not when the table's setup plays the bazar for it.
  bool bidding = true;

  // Read from the events.
  std::string roomId;
  int state = 0;
  std::vector<std::string> hand;
  std::vector<std::string> board;
  std::vector<tess::testing::TableTrick> tricks;  // this round's closed tricks
  std::vector<int> gameScore{0, 0};
  int deals = 0;
  int turns = 0;
  bool gameEnded = false;
  std::vector<std::string> sent;    // the cards the player sent
  std::vector<std::string> played;  // the player's cards as the server played them
  std::vector<std::string> mismatches;

  void JoinedRoom(const std::string& id) override {
    TableEventsRecorder::JoinedRoom(id);
    roomId = id;
  }
  void CardsForPlayer(const std::vector<std::string>& cards, bool isStart) override {
    TableEventsRecorder::CardsForPlayer(cards, isStart);
    hand = cards;
    board.clear();
    tricks.clear();
    ++deals;
  }
  void Next(int userId, int startFrom, int s, float timeout, bool isBazar) override {
    TableEventsRecorder::Next(userId, startFrom, s, timeout, isBazar);
    state = s;
    if (isBazar && startFrom == kPlayer) pass();
  }
  void Talked(const Talk& t) override {
    TableEventsRecorder::Talked(t);
    state = t.state;
    const bool toBid = t.nextUsers[0] == kPlayer && t.nextUsers[1] == 0;
    const bool toAnswer = t.nextUsers[1] != 0 && (t.nextUsers[0] == kPlayer || t.nextUsers[1] == kPlayer);
    if (toBid || toAnswer) pass();
  }
  void ValidCards(const CardList& cards) override {
    TableEventsRecorder::ValidCards(cards);
    ++turns;
    std::vector<std::string> valid;
    for (const auto& c : cards) valid.push_back(letterOf(c));
    compareWithServer(valid);
    if (valid.empty()) {
      mismatches.push_back("a turn without playable cards");
      return;
    }
    if (std::exchange(skipNextCard, false)) return;
    if (std::exchange(replaceNextCard, false) && valid.size() > 1) server_.replaceNextCard(kPlayer, valid[1]);
    sent.push_back(valid[0]);
    if (!messages_.sendCard(*CardDeserializer::decode(valid[0]), MoveDefaults{roomId, state})) {
      mismatches.push_back("the card was not sent");
    }
  }
  void CardPlayed(Card card, int userId, int playState, bool isBot, int botCount) override {
    TableEventsRecorder::CardPlayed(card, userId, playState, isBot, botCount);
    state = playState;
    const std::string letter = letterOf(card);
    board.push_back(letter);
    if (userId == kPlayer) {
      played.push_back(letter);
      auto at = std::find(hand.begin(), hand.end(), letter);
      if (at == hand.end()) {
        mismatches.push_back(fmt::format("the server played {} for the player, who does not hold it", letter));
      } else {
        hand.erase(at);
      }
    }
  }
  void LastHandCards(const CardList& trick, int winnerUser, int startFrom) override {
    TableEventsRecorder::LastHandCards(trick, winnerUser, startFrom);
    tess::testing::TableTrick t;
    for (const auto& c : trick) t.cards.push_back(letterOf(c));
    t.winnerUser = winnerUser;
    t.startFrom = startFrom;
    if (t.cards != board)
      mismatches.push_back(
          fmt::format("the trick {} is not the board {}", fmt::join(t.cards, ""), fmt::join(board, "")));
    tricks.push_back(std::move(t));
    board.clear();
  }
  void UpdateGlobalScore(const GlobalScore& g) override {
    TableEventsRecorder::UpdateGlobalScore(g);
    if (g.score.size() == 2) gameScore = g.score;
    gameEnded = gameEnded || g.gameEnded;
  }

 private:
  void pass() {
    if (!bidding) return;
    if (!messages_.sendTalk(true, false, false, MoveDefaults{roomId, state})) mismatches.push_back("a pass not sent");
  }

  // At the player's turn the server waits for it, so its record stands still.
  void compareWithServer(const std::vector<std::string>& valid) {
    const tess::testing::TableState table = server_.tableState(kPlayer);
    auto differ = [&](const char* what, const auto& mine, const auto& theirs) {
      if (mine != theirs) {
        mismatches.push_back(fmt::format("turn {}: {} {} but the server has {}", turns, what, fmt::join(mine, ","),
                                         fmt::join(theirs, ",")));
      }
    };
    if (table.roomId != roomId) mismatches.push_back(fmt::format("room {} is {}", roomId, table.roomId));
    if (table.state != state) mismatches.push_back(fmt::format("turn {}: state {} is {}", turns, state, table.state));
    const tess::testing::TableSeat* seat = table.seatOf(kPlayer);
    if (!seat) {
      mismatches.push_back("the player has no seat");
      return;
    }
    differ("hand", sorted(hand), sorted(seat->hand));
    differ("playable", sorted(valid), sorted(table.validCards));
    std::vector<std::string> serverBoard;
    for (const auto& p : table.board) serverBoard.push_back(p.card);
    differ("board", board, serverBoard);
    if (tricks.size() != table.tricks.size()) {
      mismatches.push_back(fmt::format("turn {}: {} tricks, the server {}", turns, tricks.size(), table.tricks.size()));
    } else {
      for (std::size_t i = 0; i < tricks.size(); ++i) {
        differ("trick", tricks[i].cards, table.tricks[i].cards);
        differ("trick's leader and winner", std::vector<std::int64_t>{tricks[i].startFrom, tricks[i].winnerUser},
               std::vector<std::int64_t>{table.tricks[i].startFrom, table.tricks[i].winnerUser});
      }
    }
    differ("game score", gameScore, std::vector<int>(table.scores.begin(), table.scores.end()));
  }

  const DevServer& server_;
  const TableMessages& messages_;
};

// The player's client: the hub on the real transport, the table's handlers and senders, and the
// scripted controller; this test's thread is its main thread.
class Player {
 public:
  explicit Player(const DevServer& server) : table(server, messages) {
    link::HubEnvironment env;
    env.factory = net::makeTlsWebSocket;
    env.dispatcher = &mainThread;
    env.caFile = server.caFile();
    env.socketAddress = [url = server.socketUrl()] { return url; };
    env.sessionToken = [token = server.mintToken(kPlayer)] { return token; };
    env.deviceFacts = [] { return link::DeviceFacts{"6.1", "android", "desk", "0.1.0", ""}; };
    hub = link::FrontEndManager::create(std::move(env));
    hub->setPlayerId(kPlayer);
    messages = TableMessages(hub.get());
    TableEventHandlersEnvironment tenv;
    tenv.hub = hub;
    tenv.dispatcher = &mainThread;
    tenv.controller = [this] { return &table; };
    handlers = TableEventHandlers::create(std::move(tenv));
    handlers->registerHandlers();
  }
  ~Player() {
    handlers.reset();
    hub.reset();
    mainThread.clear();
  }

  // Connects, waits for the welcome and asks for a table.
  void sit(const std::string& roomType = "micro") {
    hub->ConnectSocket();
    ASSERT_TRUE(pumpUntil([&] { return hub->welcomed(); })) << "no welcome";
    ASSERT_TRUE(messages.sendFindRoom(roomType, std::nullopt, false));
  }

  bool pumpUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      mainThread.drain();
      if (condition()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool called(std::string_view prefix) const {
    return std::any_of(table.calls.begin(), table.calls.end(),
                       [&](const std::string& c) { return c.starts_with(prefix); });
  }

  Dispatcher mainThread;
  std::shared_ptr<link::FrontEndManager> hub;
  TableMessages messages;
  ScriptedTable table;
  std::shared_ptr<TableEventHandlers> handlers;
};

class TableAgainstTheServer : public tess::testing::SharedDevServerTest {
 protected:
  void setUpWithServer() override { server().setGameSettings({.timeScale = 0.0, .seed = 11}); }

  // Every line of the table's event layer at warning or above.
  std::vector<std::string> tableFaults() const {
    std::vector<std::string> out;
    for (const auto& r : log.sink().records()) {
      if (r.level >= LogLevel::Warning && r.message.find("PopUps") == std::string::npos) out.push_back(r.message);
    }
    return out;
  }
  void expectNoRefusedMove() {
    const auto table = server().tableState(kPlayer);
    EXPECT_TRUE(table.rejected.empty() || table.rejected.is_null()) << table.rejected.dump();
  }

  mutable ScopedLogCapture log{LogLevel::Warning};
};

TEST_F(TableAgainstTheServer, AWholeGameReadAndPlayedThroughTheEventsAndMessages) {
  server().setTableSetup(kPlayer, TableSetup{.seat = 1, .scoreEnd = 60});
  Player player(server());
  player.sit();
  ASSERT_TRUE(player.pumpUntil([&] { return player.table.gameEnded; }, std::chrono::seconds(60)))
      << "the game did not end; last calls: " << ::testing::PrintToString(player.table.calls);

  const auto& t = player.table;
  EXPECT_TRUE(t.mismatches.empty()) << ::testing::PrintToString(t.mismatches);
  EXPECT_GE(t.deals, 2) << "a game of one round";
  EXPECT_GE(t.turns, 16);
  EXPECT_EQ(t.sent, t.played);
  EXPECT_EQ(t.seating.usersList[1], kPlayer);
  EXPECT_EQ(player.handlers->playerTeam(), 1);
  const auto table = server().tableState(kPlayer);
  EXPECT_TRUE(table.gameEnded);
  EXPECT_EQ(t.gameScore, std::vector<int>(table.scores.begin(), table.scores.end()));
  EXPECT_EQ(t.globalScore.winnerTeam, table.winnerTeam.value_or(-1));
  expectNoRefusedMove();
  EXPECT_TRUE(tableFaults().empty()) << ::testing::PrintToString(tableFaults());
}

TEST_F(TableAgainstTheServer, AContraAndARecontraReachTheContractWithTheirSayers) {
  // Seat 1 bids, seat 2 says contra, seat 1 recontra; the player sits at seat 0.
  server().setTableSetup(kPlayer, TableSetup{.seat = 0,
                                             .dealer = 3,
                                             .contract = TableContract{
                                                 .seat = 1, .value = 9, .suit = 2, .contra = true, .recontra = true}});
  Player player(server());
  player.table.bidding = false;
  player.sit();
  ASSERT_TRUE(player.pumpUntil([&] { return player.called("FirstPlay"); }));
  const auto table = server().tableState(kPlayer);
  ASSERT_TRUE(table.contract);
  const Contract& c = player.table.contract;
  EXPECT_EQ(c.userId, table.contract->userId);
  EXPECT_EQ(c.talkNumber, 9);
  EXPECT_EQ(c.cardType, 2);
  EXPECT_TRUE(c.isContra);
  EXPECT_EQ(c.contraUser, table.seats[2].userId);
  EXPECT_TRUE(c.isRecontra);
  EXPECT_EQ(c.recontraUser, table.seats[1].userId);
  EXPECT_TRUE(player.called(
      fmt::format("Talked(user={} value=0 suit=0 capout=false pass=false contra=true", table.seats[2].userId)));
  EXPECT_TRUE(tableFaults().empty()) << ::testing::PrintToString(tableFaults());
}

TEST_F(TableAgainstTheServer, FourPassesEndTheBazarWithoutAContractAndTheCardsAreDealtAgain) {
  server().setTableSetup(
      kPlayer, TableSetup{.seat = 0,
                          .dealer = 3,
                          .moves = {TableMove::pass(0), TableMove::pass(1), TableMove::pass(2), TableMove::pass(3)}});
  Player player(server());
  player.table.bidding = false;
  player.sit();
  ASSERT_TRUE(player.pumpUntil([&] { return player.table.deals >= 2; }));
  EXPECT_TRUE(
      player.called("FirstPlay(user=0 value=0 suit=4 capout=false contra=false:0 recontra=false:0 "
                    "fourPass=true)"))
      << ::testing::PrintToString(player.table.calls);
  EXPECT_TRUE(tableFaults().empty()) << ::testing::PrintToString(tableFaults());
}

TEST_F(TableAgainstTheServer, ACardTheServerPlaysInsteadOfThePressedOneIsTheOneRead) {
  server().setTableSetup(kPlayer, TableSetup{.seat = 0, .dealer = 3, .contract = TableContract{.seat = 1}});
  Player player(server());
  player.table.replaceNextCard = true;
  player.table.bidding = false;
  player.sit();
  ASSERT_TRUE(player.pumpUntil([&] { return !player.table.played.empty(); }));
  const auto& t = player.table;
  ASSERT_EQ(t.sent.size(), 1u);
  EXPECT_NE(t.played[0], t.sent[0]);
  EXPECT_TRUE(t.mismatches.empty()) << ::testing::PrintToString(t.mismatches);
  expectNoRefusedMove();
}

TEST_F(TableAgainstTheServer, WhenTheTurnTimeRunsOutTheServersCardForThePlayerIsRead) {
  server().setGameSettings({.turnTimeout = std::chrono::milliseconds(300)});
  server().setTableSetup(kPlayer, TableSetup{.seat = 0, .dealer = 3, .contract = TableContract{.seat = 1}});
  Player player(server());
  player.table.skipNextCard = true;
  player.table.bidding = false;
  player.sit();
  ASSERT_TRUE(player.pumpUntil([&] { return !player.table.played.empty(); }));
  EXPECT_TRUE(player.table.sent.empty());
  // The play goes on: the player's next card carries the state after the server's.
  ASSERT_TRUE(player.pumpUntil([&] { return !player.table.sent.empty() && player.table.played.size() >= 2; }));
  EXPECT_TRUE(player.table.mismatches.empty()) << ::testing::PrintToString(player.table.mismatches);
  expectNoRefusedMove();
}

}  // namespace
}  // namespace tess::table
