// A running game that loses its connection, played through the whole client against the test game
// server: a guest signs in, enters a training table from the lobby's card and plays through the
// screen; at a given moment the connection is cut (or the server stops listening for 10 s); the
// lost-connection overlay shows while the server is away, the client comes back by itself, and the
// table shows the game as the server has it; the player then finishes the game through the screen.
// Screenshots of the rejoined tables are written under the build directory (screenshots/).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "app/account_test_world.h"
#include "shell/durations.h"
#include "shell/lobby.h"
#include "shell/popups.h"
#include "table/game_manager.h"
#include "table/durations.h"
#include "table/game_menu_manager.h"
#include "table/user.h"
#include "table/won_info.h"
#include "testing/e2e_waits.h"
#include "testing/table_screen_player.h"

namespace tess::app_test {
namespace {

constexpr const char* kCards = "LobbyCanvas/Lobby/Main/Screens/GamePick/Carousel/Content/";

using tess::testing::TableContract;
using tess::testing::TableMove;
using tess::testing::TableSetup;
using tess::testing::TableState;
using table::testing::TableOnScreen;

// The frames the client gets to take in what the server sends once it plays the bots at once.
constexpr double kTimeScaleTaken = 0.2;

enum class Away { Cut, ServerGone };

// A moment of a running game to lose the connection at: the table's stage, the server's time scale
// up to then (1 where the moment must last: a bot thinking, the round's score sheet), whether the
// player acts on the screen before it, and the first state of the server's record and the screen
// that is the moment.
struct RejoinMoment {
  const char* name;
  const char* testName;  // also names the screenshot after the rejoin: rejoined_<testName>_en.png
  TableSetup setup;
  double timeScale;
  bool actsBefore;
  Away away;
  std::function<bool(const TableState&, const TableOnScreen&, std::int64_t player)> reached;
};

bool playersTurn(const TableState& st, const std::string& kind, std::int64_t player) {
  return st.turnKind == kind && st.turnUserIds.size() == 1 && st.turnUserIds.front() == player;
}

// Seat 0 holds the tierce a b c and the diamonds j l; seat 1 the diamonds i m.
const tess::testing::TableHands kRejoinDeal{{{"a", "b", "c", "j", "r", "z", "l", "t"},
                                             {"d", "e", "h", "i", "m", "q", "u", "y"},
                                             {"f", "g", "k", "o", "s", "w", "C", "D"},
                                             {"n", "p", "v", "x", "A", "B", "E", "F"}}};

// The five moments with a cut connection, and the server gone for 10 s in the bazar on the
// player's turn (every moment with the server gone runs at the table's own level).
std::vector<RejoinMoment> rejoinMoments() {
  const auto bazarOnMyTurn = [](const TableState& st, const TableOnScreen& s, std::int64_t player) {
    return playersTurn(st, "bid", player) && s.menu->talkMenuOpen();
  };
  return {
      {"during the deal", "DuringTheDeal_Cut", TableSetup{.seat = 1, .dealer = 0}, 0.0, false, Away::Cut,
       [](const TableState&, const TableOnScreen& s, std::int64_t) {
         return s.cards->hand().size() == 8 && !s.handAtRest();
       }},
      {"in the bazar on the player's turn", "BazarOnThePlayersTurn_Cut", TableSetup{.seat = 1, .dealer = 0}, 0.0, false, Away::Cut, bazarOnMyTurn},
      {"in the bazar on another's turn", "BazarOnAnothersTurn_Cut", TableSetup{.seat = 1, .dealer = 3, .moves = {TableMove::pass(0)}}, 1.0, true,
       Away::Cut,
       [](const TableState& st, const TableOnScreen&, std::int64_t player) {
         const bool moved = std::any_of(st.bazarMoves.begin(), st.bazarMoves.end(),
                                        [&](const auto& m) { return m.userId == player; });
         return st.phase == "bazar" && st.turnKind == "bid" && moved && !playersTurn(st, "bid", player);
       }},
      {"mid-trick on the player's turn", "MidTrickOnThePlayersTurn_Cut",
       TableSetup{.seat = 1,
                  .dealer = 2,
                  .deals = {kRejoinDeal},
                  .contract = TableContract{.seat = 3, .value = 8, .suit = 0},
                  .moves = {TableMove::card(3, "n"), TableMove::card(0, "j")}},
       0.0, false, Away::Cut,
       [](const TableState& st, const TableOnScreen& s, std::int64_t player) {
         return playersTurn(st, "card", player) && st.board.size() == 2 && !s.playable().empty() && s.handAtRest() &&
                s.cards->board().size() == 2;
       }},
      {"between two rounds", "BetweenRounds_Cut",
       TableSetup{.seat = 1, .dealer = 2, .scoreEnd = 40, .contract = TableContract{.seat = 3}, .autoCards = 28}, 1.0,
       true, Away::Cut,
       [](const TableState& st, const TableOnScreen&, std::int64_t) {
         const table::Won_Info* sheet = table::Won_Info::instance();
         return st.round == 1 && st.phase != "play" && sheet && sheet->shown();
       }},
      {"in the bazar on the player's turn, the server gone for 10 s", "BazarOnThePlayersTurn_ServerGoneFor10s", TableSetup{.seat = 1, .dealer = 0}, 0.0, false,
       Away::ServerGone, bazarOnMyTurn},
  };
}

// A running game played through the screen loses its connection at a given moment: the lost
// connection shows when the server stays away, the client comes back by itself, and the table
// shows the game as the server has it (seats, hand, trick, scores, contract and trumps, the bid's
// minimum, whose turn with its timer, the playable cards); the player then finishes the game
// through the screen with every check of the whole-game test holding.
class RejoinThroughTheScreen : public AccountSession, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    AccountSession::SetUp();
    start(LanguageManager::Language::English);
    ASSERT_NO_FATAL_FAILURE(signInNewGuest("Rejoiner"));
  }
  void TearDown() override {
    server().startListening();
    AccountSession::TearDown();
  }

  void searchFromTheTrainingCard() {
    const auto before = server().searches().size();
    ASSERT_TRUE(inputEnabled());
    tap(std::string(kCards) + "Training");
    ASSERT_TRUE(settle([&] { return server().searches().size() > before; })) << "no search from the card";
  }

  int welcomesWithGame(int player) const {
    int n = 0;
    for (const auto& e : server().tableEvents(player))
      if (e.payload.value("event", -1) == 14 && e.toUser == player && e.payload.contains("data")) ++n;
    return n;
  }

  // The timer runs on the seat whose turn it is, and only there. The client's clock runs ahead of
  // the server's here: a turn that ends within the next second at the server is not looked at.
  void expectTheTurnsTimer(const table::GameManager& g, int player) {
    const auto st = server().tableState(player);
    if (!st.turnKind.empty() && st.turnTimeLeft < 1s) return;
    for (const auto& seat : st.seats) {
      const table::User* u = g.users[static_cast<std::size_t>(seat.seat)].get();
      ASSERT_NE(u, nullptr);
      const bool turn = !st.turnKind.empty() && st.turnUserIds.size() == 1 && st.turnUserIds.front() == seat.userId;
      EXPECT_EQ(u->timerRunning(), turn) << "the timer of seat " << seat.seat;
    }
  }

  // The screen against the server's record, once the rejoined table has settled.
  void expectTheServersTable(const TableOnScreen& screen, int player) {
    const auto st = server().tableState(player);
    const table::GameManager& g = *screen.game;
    for (const auto& seat : st.seats) EXPECT_EQ(g.usersIDs[static_cast<std::size_t>(seat.seat)], seat.userId);
    const auto* mine = st.seatOf(player);
    ASSERT_NE(mine, nullptr);
    using table::testing::lettersOf;
    using table::testing::sortedLetters;
    EXPECT_EQ(sortedLetters(lettersOf(screen.cards->hand())), sortedLetters(mine->hand)) << "the hand";
    std::vector<std::string> board;
    for (const auto& p : st.board) board.push_back(p.card);
    EXPECT_EQ(lettersOf(screen.cards->board()), board) << "the trick on the board";
    EXPECT_EQ(screen.shownScore(), st.scores) << "the game score";
    EXPECT_EQ(g.state, st.state);
    const bool myTurn = playersTurn(st, st.turnKind, player);
    if (st.turnKind == "card" && myTurn)
      EXPECT_EQ(sortedLetters(screen.playable()), sortedLetters(st.validCards)) << "the playable cards";
    else
      EXPECT_TRUE(screen.playable().empty()) << "nothing playable out of the player's turn";
    if (st.turnKind == "bid" && myTurn) {
      EXPECT_TRUE(screen.menu->talkMenuOpen()) << "the bidding panel on the player's turn";
      EXPECT_EQ(screen.menu->minNumber, st.contract ? st.contract->value + 1 : table::GameMenuManager::kMinBid)
          << "the bid's minimum";
      EXPECT_TRUE(inputEnabled()) << "the bidding panel takes taps";
    }
    // In the play the contract's sign on its holder's seat, and the trump suit's cards marked in the hand.
    if (st.phase == "play" && st.contract && st.contract->value > 0) {
      const int seat = g.getUserIndexById(static_cast<int>(st.contract->userId));
      ASSERT_GE(seat, 0);
      const table::User* holder = g.users[static_cast<std::size_t>(seat)].get();
      ASSERT_NE(holder, nullptr);
      EXPECT_TRUE(holder->talkedNumberGameobject->activeInHierarchy()) << "the contract's sign";
      EXPECT_EQ(holder->talkedNumberText->text(), std::to_string(st.contract->value));
    }
    if (st.phase == "play" && st.trump) {
      for (const auto& c : screen.cards->hand()) {
        const bool trump = c.cardType == *st.trump;
        EXPECT_EQ(screen.cards->card(c)->isTrump, trump) << table::testing::letterOf(c);
      }
    }
  }
};

TEST_P(RejoinThroughTheScreen, TheTableComesBackAsTheServerHasItAndThePlayerFinishesTheGame) {
  const RejoinMoment m = rejoinMoments().at(static_cast<std::size_t>(GetParam()));
  SCOPED_TRACE(m.name);
  const int player = link_->hub().playerId();
  ASSERT_NE(player, 0);
  server().setGameSettings({.timeScale = m.timeScale,
                            .turnTimeout = std::chrono::milliseconds(m.away == Away::ServerGone ? 4000 : 15000),
                            .seed = 7});
  TableSetup setup = m.setup;
  if (!setup.scoreEnd) setup.scoreEnd = 21;
  server().setTableSetup(player, setup);
  ASSERT_NO_FATAL_FAILURE(searchFromTheTrainingCard());
  ASSERT_TRUE(until([&] { return shell::MenuManager::inGame; }, 10s)) << "1 s wait and 0.6 s fade";

  table::GameManager* game = table::GameManager::instance();
  ASSERT_NE(game, nullptr);
  table::testing::TableTouch touch(*events_);
  TableOnScreen screen{game, game->cardsManager.get(), game->gameMenuManager.get(), &touch, &clock_};
  table::testing::ScreenPlayer table(screen, server(), player);
  // While the player is away, frames keep the real time, however long a frame takes on a loaded
  // machine: the client's silence count and its reconnection rhythm run against a server that
  // keeps its own time.
  auto lastFrame = std::chrono::steady_clock::now();
  auto frame = [&] {
    std::this_thread::sleep_for(16ms);
    const auto now = std::chrono::steady_clock::now();
    clock_.stepBy(std::min(0.25, std::chrono::duration<double>(now - lastFrame).count()));
    lastFrame = now;
  };

  // Up to the moment the player acts only where the moment says so, and leaves a bazar the setup
  // plays out to the server (a word of his would race its pass).
  table.bidding = !setup.contract;
  ASSERT_TRUE(until(
      [&] {
        if (m.actsBefore) table.look();
        return m.reached(server().tableState(player), screen, player);
      },
      30s))
      << "never reached";
  const int welcomes = welcomesWithGame(player);
  bool handedBack = false;
  Subscription rejoined = link_->hub().onContinueLastSession.subscribe([&] { handedBack = true; });
  const std::size_t eventsAtCut = server().tableEvents(player).size();
  shell::PopUps* popups = shell::PopUps::instance();
  ASSERT_NE(popups, nullptr);
  const auto lost = [&] { return popups->lostConnectionGameobject->activeInHierarchy(); };
  if (m.away == Away::Cut) {
    // The client sees its socket close and opens another at once, well within the silence that
    // would show the lost connection.
    server().terminateConnections();
  } else {
    server().stopListening();
    const auto back = std::chrono::steady_clock::now() + 10s;
    bool shownLost = false;
    while (std::chrono::steady_clock::now() < back) {
      frame();
      shownLost = shownLost || lost();
    }
    EXPECT_TRUE(shownLost) << "the lost connection shows after 7 s without a frame";
    EXPECT_GT(server().tableEvents(player).size(), eventsAtCut) << "the game went on without the player";
    server().startListening();
  }
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (!handedBack && std::chrono::steady_clock::now() < end) frame();
  ASSERT_TRUE(handedBack) << "the running game was not handed back";
  {
    const auto back = server().tableState(player);
    table.roundAway = back.round;
    table.tricksClosedAway = back.tricks.size();
  }
  EXPECT_EQ(welcomesWithGame(player), welcomes + 1) << "one welcome with the running game";
  // From here the server plays the bots at once: the rest of the game is the player's.
  table.bidding = true;
  server().setTimeScale(0);
  advance(kTimeScaleTaken);
  expectTheTurnsTimer(*game, player);
  // The table settles (the hand on its arc, the contract's sign, the panels), and the score strip
  // counts up to the game score in its 7 s.
  advance(wellPast(table::durations::kHandRiseDelay + table::durations::kHandRise));
  for (double t = 0; t < table::testing::kSettleSeconds && screen.shownScore() != server().tableState(player).scores;
       t += kSettle)
    advance(kSettle);
  // On a loaded machine the events of the bots' last moves may still be on their way: the table
  // first takes the server's last state, then its signs settle.
  if (until([&] { return game->state == server().tableState(player).state; }, 10s)) advance(past(table::durations::kBidRevealDelay));
  EXPECT_FALSE(lost());
  EXPECT_TRUE(shell::MenuManager::inGame) << "still at the table";
  EXPECT_TRUE(client_->tableSession().isContinuingLastSession);
  expectTheServersTable(screen, player);
  screenshot(std::string("rejoined_") + m.testName + "_en");

  // The player finishes the game from there.
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  std::uint64_t frames = 0;
  while (shell::MenuManager::inGame || shell::MenuManager::Instance()->InGame()) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the game did not end; turns " << table.checkedTurns;
    clock_.stepBy(kFrame);
    table.look();
    if (++frames % 64 == 0) std::this_thread::sleep_for(200us);
  }
  advance(wellPast(shell::durations::kScreenFade));
  EXPECT_TRUE(shown(kMain)) << "back in the lobby";
  EXPECT_TRUE(table.mismatches.empty()) << ::testing::PrintToString(table.mismatches);
  EXPECT_GE(table.checkedTurns, 4) << "the player played on through the screen";
  const auto st = server().tableState(player);
  EXPECT_TRUE(st.gameEnded);
  EXPECT_TRUE(st.rejected.empty() || st.rejected.is_null()) << st.rejected.dump();
}

std::string rejoinMomentName(const ::testing::TestParamInfo<int>& info) {
  return rejoinMoments().at(static_cast<std::size_t>(info.param)).testName;
}

INSTANTIATE_TEST_SUITE_P(Moments, RejoinThroughTheScreen, ::testing::Range(0, static_cast<int>(rejoinMoments().size())), rejoinMomentName);

}  // namespace
}  // namespace tess::app_test
