#pragma once
// Tests against the test game server: a player made of the hub on the real transport, the table's
// handlers and senders, and a scripted controller that keeps what a table would show and acts at
// its turns. At every card it is asked for, it checks what it read from the events against the
// server's record of the table (hand, board, closed tricks, playable cards, the state its move must
// carry, the game score). It also follows the rejoin of a running game: the welcome's seats, hand,
// trick, scores and bazar, and the events after it.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "link/server_client.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/net/websocket.h"
#include "table/card_deserializer.h"
#include "table/table_event_handlers.h"
#include "table/table_events_recorder.h"
#include "table/table_messages.h"
#include "testing/devserver.h"
#include "testing/pump.h"

namespace tess::table::testing {

inline constexpr int kTablePlayer = 7001;

inline std::vector<std::string> sortedLetters(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

inline std::string letterOf(Card card) { return std::string(CardDeserializer::GetCard(card)); }

// The controller of the tests: it records every call (TableEventsRecorder), keeps what a table
// would show, and acts when it is its turn: it passes in the bazar (or bids once, when asked to)
// and plays its first playable card.
class ScriptedTable : public TableEventsRecorder {
 public:
  ScriptedTable(const tess::testing::DevServer& server, const TableMessages& messages, int player = kTablePlayer)
      : server_(server), messages_(messages), me_(player) {}

  // What the player does at its turns. `acting` false: it only watches (the server plays for it
  // when its turn time runs out). `skipNextCard`: it lets one card go so. `replaceNextCard`: its
  // next card is answered with another of the server's choosing. `bidding` false: it never speaks
  // in the bazar (the table's setup plays the bazar for it). `bidFirst`: its first word in each
  // bazar is a bid of 8 in no trump when nobody has bid yet.
  bool acting = true;
  // The player starts acting once a running game has been handed back to it.
  bool actAfterRejoin = false;
  bool skipNextCard = false;
  bool replaceNextCard = false;
  bool bidding = true;
  bool bidFirst = false;

  // Read from the events.
  std::string roomId;
  int state = 0;
  std::array<int, 4> seats{};
  std::vector<std::string> hand;
  std::vector<std::string> board;
  std::vector<tess::testing::TableTrick> tricks;  // this round's closed tricks (since the rejoin, after one)
  std::vector<int> gameScore{0, 0};
  std::array<int, 2> roundScore{};
  int deals = 0;
  int turns = 0;
  bool gameEnded = false;
  bool bidSeen = false;  // a number bid in this bazar
  // The seat whose turn timer runs, with its time, from the last Next, Talked or Play.
  int timerUser = 0;
  float timerSeconds = 0;
  std::vector<std::string> sent;    // the cards the player sent
  std::vector<std::string> played;  // the player's cards as the server played them
  std::vector<std::string> mismatches;
  // The rejoins of a running game; with one, the tricks closed before it are not known.
  int rejoins = 0;

  void JoinedRoom(const std::string& id) override {
    TableEventsRecorder::JoinedRoom(id);
    roomId = id;
  }
  void setUsers(const Seating& s) override {
    TableEventsRecorder::setUsers(s);
    seats = s.usersList;
  }
  void CardsForPlayer(const std::vector<std::string>& cards, bool isStart) override {
    TableEventsRecorder::CardsForPlayer(cards, isStart);
    hand = cards;
    board.clear();
    tricks.clear();
    roundScore = {};
    if (isStart) {
      ++deals;
      bidSeen = false;
      bidSpoken_ = false;
    }
  }
  void setLastSessionInfo(const LastSessionInfo& info) override {
    TableEventsRecorder::setLastSessionInfo(info);
    ++rejoins;
    if (actAfterRejoin) acting = true;
    state = info.state;
    board.clear();
    for (const auto& c : info.currentHand) board.push_back(letterOf(c));
    roundScore = info.roundScores;
    gameScore = {info.globalScores[0], info.globalScores[1]};
  }
  void setLastSessionBazarInfo(const LastSessionBazarInfo& b) override {
    TableEventsRecorder::setLastSessionBazarInfo(b);
    bidSeen = b.bazarState != -1 && b.user != 0 && b.talkNumber != -1;
    bidSpoken_ = true;
  }
  void Next(int userId, int startFrom, int s, float timeout, bool isBazar) override {
    TableEventsRecorder::Next(userId, startFrom, s, timeout, isBazar);
    state = s;
    timerUser = userId;
    timerSeconds = timeout;
    if (isBazar && startFrom == me_) speak();
  }
  void Talked(const Talk& t) override {
    TableEventsRecorder::Talked(t);
    state = t.state;
    if (t.talkNumber >= 8 && !t.Pass && !t.isContra && !t.isRecontra) bidSeen = true;
    if (t.nextUsers[0] != 0) {
      timerUser = t.nextUsers[0];
      timerSeconds = t.timeout;
    }
    const bool toBid = t.nextUsers[0] == me_ && t.nextUsers[1] == 0;
    const bool toAnswer = t.nextUsers[1] != 0 && (t.nextUsers[0] == me_ || t.nextUsers[1] == me_);
    if (toBid || toAnswer) speak();
  }
  void Play(int nextUser, float timeout) override {
    TableEventsRecorder::Play(nextUser, timeout);
    timerUser = nextUser;
    timerSeconds = timeout;
  }
  void ValidCards(const CardList& cards) override {
    TableEventsRecorder::ValidCards(cards);
    if (state == actedAt_) return;  // the same turn told again (after a rejoin)
    ++turns;
    std::vector<std::string> valid;
    for (const auto& c : cards) valid.push_back(letterOf(c));
    compareWithServer(valid);
    if (valid.empty()) {
      mismatches.push_back("a turn without playable cards");
      return;
    }
    if (!acting || std::exchange(skipNextCard, false)) return;
    if (std::exchange(replaceNextCard, false) && valid.size() > 1) server_.replaceNextCard(me_, valid[1]);
    actedAt_ = state;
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
    if (userId == me_) {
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
  void UpdateRoundScore(const std::vector<int>& score) override {
    TableEventsRecorder::UpdateRoundScore(score);
    if (score.size() == 2) roundScore = {score[0], score[1]};
  }
  void UpdateGlobalScore(const GlobalScore& g) override {
    TableEventsRecorder::UpdateGlobalScore(g);
    if (g.score.size() == 2) gameScore = g.score;
    roundScore = {};
    gameEnded = gameEnded || g.gameEnded;
  }

  int player() const { return me_; }
  bool called(std::string_view prefix) const {
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(prefix); });
  }

 private:
  // A word in the bazar, when the server's record says it is the player's (after a rejoin the
  // events that bring the bazar back may name him where it is no longer his turn).
  void speak() {
    if (!bidding || !acting) return;
    const tess::testing::TableState table = server_.tableState(me_);
    const bool mine = std::find(table.turnUserIds.begin(), table.turnUserIds.end(), me_) != table.turnUserIds.end();
    if (!mine || table.state != state) return;
    bool ok;
    if (bidFirst && !bidSeen && !bidSpoken_ && table.turnKind == "bid") {
      ok = messages_.sendTalk(8, 4, false, MoveDefaults{roomId, state});
    } else {
      ok = messages_.sendTalk(true, false, false, MoveDefaults{roomId, state});
    }
    bidSpoken_ = true;
    if (!ok) mismatches.push_back("a word of the bazar not sent");
  }

  // At the player's turn the server waits for it, so its record stands still.
  void compareWithServer(const std::vector<std::string>& valid) {
    const tess::testing::TableState table = server_.tableState(me_);
    auto differ = [&](const char* what, const auto& mine, const auto& theirs) {
      if (mine != theirs) {
        mismatches.push_back(fmt::format("turn {}: {} {} but the server has {}", turns, what, fmt::join(mine, ","),
                                         fmt::join(theirs, ",")));
      }
    };
    if (table.roomId != roomId) mismatches.push_back(fmt::format("room {} is {}", roomId, table.roomId));
    if (table.state != state) mismatches.push_back(fmt::format("turn {}: state {} is {}", turns, state, table.state));
    const tess::testing::TableSeat* seat = table.seatOf(me_);
    if (!seat) {
      mismatches.push_back("the player has no seat");
      return;
    }
    differ("hand", sortedLetters(hand), sortedLetters(seat->hand));
    differ("playable", sortedLetters(valid), sortedLetters(table.validCards));
    std::vector<std::string> serverBoard;
    for (const auto& p : table.board) serverBoard.push_back(p.card);
    differ("board", board, serverBoard);
    // After a rejoin in the middle of a round the tricks before it are not known: the last ones match.
    const bool partRound = rejoins > 0 && tricks.size() < table.tricks.size();
    if (tricks.size() != table.tricks.size() && !partRound) {
      mismatches.push_back(fmt::format("turn {}: {} tricks, the server {}", turns, tricks.size(), table.tricks.size()));
    } else {
      const std::size_t offset = table.tricks.size() - tricks.size();
      for (std::size_t i = 0; i < tricks.size(); ++i) {
        const auto& theirs = table.tricks[offset + i];
        differ("trick", tricks[i].cards, theirs.cards);
        differ("trick's leader and winner", std::vector<std::int64_t>{tricks[i].startFrom, tricks[i].winnerUser},
               std::vector<std::int64_t>{theirs.startFrom, theirs.winnerUser});
      }
    }
    std::vector<int> points;
    for (int p : table.roundPoints) points.push_back(static_cast<int>(std::lround(p / 10.0)));
    if (!tricks.empty() || rejoins > 0) differ("round score", std::vector<int>(roundScore.begin(), roundScore.end()), points);
    differ("game score", gameScore, std::vector<int>(table.scores.begin(), table.scores.end()));
  }

  const tess::testing::DevServer& server_;
  const TableMessages& messages_;
  int me_;
  int actedAt_ = -1;  // the state at the player's last card
  bool bidSpoken_ = false;
};

// The player's client: the hub on the real transport with the table's handlers and senders, the
// scripted controller, and a frame loop on the real clock (the hub's reconnect timers run on it);
// this test's thread is its main thread. A welcome with a running game is handed to the table.
class TablePlayer {
 public:
  explicit TablePlayer(const tess::testing::DevServer& server, int player = kTablePlayer)
      : table(server, messages, player) {
    link::HubEnvironment env;
    env.factory = net::makeTlsWebSocket;
    env.dispatcher = &mainThread;
    env.caFile = server.caFile();
    env.socketAddress = [url = server.socketUrl()] { return url; };
    env.sessionToken = [token = server.mintToken(player)] { return token; };
    env.deviceFacts = [] { return link::DeviceFacts{"6.1", "android", "desk", "0.1.0", ""}; };
    hub = link::FrontEndManager::create(std::move(env));
    hub->setPlayerId(player);
    messages = TableMessages(hub.get());
    TableEventHandlersEnvironment tenv;
    tenv.hub = hub;
    tenv.dispatcher = &mainThread;
    tenv.controller = [this] { return &table; };
    handlers = TableEventHandlers::create(std::move(tenv));
    handlers->registerHandlers();
    hub->setWelcomeTask([this](const link::PayloadMap& payload, link::WelcomeDone done) {
      ++welcomes;
      if (const link::PayloadValue* data = payload.find("data"); data && data->asMap()) {
        handlers->continueLastSession(*data->asMap());
      }
      done();
    });
  }
  ~TablePlayer() {
    handlers.reset();
    hub.reset();
    mainThread.clear();
  }

  // Connects, waits for the welcome and asks for a table.
  bool sit(const std::string& roomType = "micro") {
    hub->ConnectSocket();
    if (!pumpUntil([&] { return hub->welcomed(); })) return false;
    return messages.sendFindRoom(roomType, std::nullopt, false);
  }

  // Runs frames until `condition` holds; false when it did not within `limit`.
  bool pumpUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(30)) {
    engine.frameFrom(clock);
    return ::tess::testing::pumpUntil(condition, limit, [this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      engine.frameFrom(clock);
    });
  }
  bool called(std::string_view prefix) const { return table.called(prefix); }
  // One frame: what the dispatcher holds runs.
  void frame() { engine.frameFrom(clock); }

  Dispatcher mainThread;
  Engine engine{EngineOptions{&mainThread}};
  RealClock clock;
  std::shared_ptr<link::FrontEndManager> hub;
  TableMessages messages;
  ScriptedTable table;
  std::shared_ptr<TableEventHandlers> handlers;
  int welcomes = 0;
};

}  // namespace tess::table::testing
