// Whole games on the client as the executable builds it, against the test game server and its
// three bots: a new guest signs in, takes a table from the lobby's carousel, and a test player that
// sees only the table's screen acts only through pointer events on it (the bidding panel's buttons,
// the hand's cards, found by node and position). At every one of its turns to play, when the server
// waits for it, it checks that the board, the hand, the playable marks, the last trick and the game
// score the client shows are what the server recorded.
//
// The server runs without its waits (time scale 0); the client's clock is stepped frame by frame as
// fast as the test can, so the deal and every animation run their full course in client time.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "app/account_test_world.h"
#include "localisation/texts.h"
#include "shell/lobby.h"
#include "shell/durations.h"
#include "table/card_deserializer.h"
#include "table/durations.h"
#include "table/game_end.h"
#include "table/game_manager.h"
#include "table/table_touch.h"
#include "table/won_info.h"
#include "testing/e2e_waits.h"
#include "testing/table_screen_player.h"

namespace tess::app_test {
namespace {

using tess::testing::TableContract;
using tess::testing::TableMove;
using tess::testing::TableSetup;
using table::CardsManager;
using table::GameEnd;
using table::User;
using table::Won_Info;
using table::testing::ScreenPlayer;
using table::testing::TableOnScreen;
using table::testing::TableTouch;
using table::testing::cardPicture;
using table::testing::lettersOf;
using table::testing::sortedLetters;

// A seat's bid circle once the contract is known: its delay, its growth and a capout's two steps.
constexpr double kBidCircleShown = table::durations::kBidRevealDelay + table::durations::kBidCircleGrow +
                                   2 * table::durations::kBidCircleStep;

constexpr const char* kCards = "LobbyCanvas/Lobby/Main/Screens/GamePick/Carousel/Content/";

class TableScreenAgainstTheServer : public AccountSession {
 protected:
  void SetUp() override {
    AccountSession::SetUp();
    server().setGameSettings({.timeScale = 0.0, .seed = 23});
    start(LanguageManager::Language::English);
    ASSERT_NO_FATAL_FAILURE(signInNewGuest("Screen_1"));
    player = link_->hub().playerId();
    ASSERT_NE(player, 0);
    sheets_ = engine_.addHook(FramePhase::Render, [this, was = false](const Time&) mutable {
      const Won_Info* sheet = Won_Info::instance();
      const bool now = sheet && sheet->shown();
      if (now && !was) ++sheetsShown;
      was = now;
    });
  }
  void TearDown() override {
    sheets_.reset();
    screen.reset();
    touch.reset();
    AccountSession::TearDown();
  }

  // Takes a table of the carousel card `card` ("Training" is in the middle after the first run's
  // intro; a tap beside the middle moves the carousel one card on) with the server's `setup`.
  void sit(const std::string& card, const TableSetup& setup) {
    server().setTableSetup(player, setup);
    const std::size_t before = server().searches().size();
    for (int i = 0; i < 4 && server().searches().size() == before; ++i) {
      tap(std::string(kCards) + card);
      advance(past(shell::durations::kCarouselFocus));
      settle([&] { return server().searches().size() > before; }, std::chrono::seconds(1));
    }
    ASSERT_GT(server().searches().size(), before) << "no search from the " << card << " card";
    ASSERT_TRUE(until([&] { return shell::MenuManager::inGame; }, std::chrono::seconds(10))) << "the fade into the table";
    table::GameManager* game = table::GameManager::instance();
    ASSERT_NE(game, nullptr);
    touch = std::make_unique<TableTouch>(*events_);
    screen = std::make_unique<TableOnScreen>(
        TableOnScreen{game, game->cardsManager.get(), game->gameMenuManager.get(), touch.get(), &clock_});
    screenPlayer = std::make_unique<ScreenPlayer>(*screen, server(), player);
  }

  // Steps client frames, with `each` after every frame, until `done` holds or `limit` of real time
  // has passed.
  bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit, const std::function<void()>& each = {}) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      clock_.stepBy(kFrame);
      if (each) each();
      // Now and then give the transport a moment, so that waiting for the server costs no spin.
      if (++frames_ % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  std::function<void()> looking() {
    return [this] { screenPlayer->look(); };
  }

  bool gameEndShown() const {
    const GameEnd* end = GameEnd::instance();
    return end && end->shown();
  }
  bool inLobby() const { return !shell::MenuManager::inGame && !shell::MenuManager::Instance()->InGame(); }

  // The server's record of the player's table, or nothing while it has none yet.
  std::optional<tess::testing::TableState> tableNow() const {
    try {
      return server().tableState(player);
    } catch (const tess::testing::DevServerError&) {
      return std::nullopt;
    }
  }
  // The cards the server recorded as played by `userId`, in order.
  std::vector<std::string> playedFor(int userId) const {
    std::vector<std::string> out;
    for (const auto& e : server().tableEvents(player))
      if (e.payload.value("event", 0) == 7 && e.payload.value("userId", 0) == userId && !e.toUser)
        out.push_back(e.payload.value("card", ""));
    return out;
  }
  void expectNoRefusedMove() const {
    const auto table = server().tableState(player);
    EXPECT_TRUE(table.rejected.empty() || table.rejected.is_null()) << table.rejected.dump();
  }

  // Plays a whole game through the screen and checks it against the server as it goes, then checks
  // what the end of the game shows: every round's sheet came, and the game end screen shows the
  // server's score and verdict.
  void playAWholeGame() {
    ASSERT_TRUE(runUntil([&] { return gameEndShown(); }, std::chrono::seconds(60), looking()))
        << "the game did not end on the screen; turns checked: " << screenPlayer->checkedTurns;
    EXPECT_TRUE(screenPlayer->mismatches.empty()) << ::testing::PrintToString(screenPlayer->mismatches);
    const auto table = server().tableState(player);
    EXPECT_GE(table.round, 2) << "a game of one round";
    EXPECT_GE(screenPlayer->checkedTurns, 8 * (table.round - 1));
    ASSERT_TRUE(table.gameEnded);
    ASSERT_TRUE(table.winnerTeam);

    // One sheet for every end of a round the server sent, the last with the game's end.
    int roundEnds = 0;
    for (const auto& e : server().tableEvents(player))
      if (e.payload.value("event", 0) == 6 && !e.toUser) ++roundEnds;
    EXPECT_GE(roundEnds, 1);
    EXPECT_EQ(sheetsShown, roundEnds);

    const GameEnd* end = GameEnd::instance();
    const int team = screen->game->playerTeam();
    EXPECT_EQ(end->won, *table.winnerTeam == team ? 1 : 0);
    const auto w = static_cast<std::size_t>(end->won);
    EXPECT_EQ(end->scoreTexts1[w]->text(), std::to_string(table.scores[static_cast<std::size_t>(team)]));
    EXPECT_EQ(end->scoreTexts2[w]->text(), std::to_string(table.scores[static_cast<std::size_t>(1 - team)]));
  }

  // The summary runs its course and ends on the replay question.
  bool untilTheReplayQuestion() {
    return runUntil(
        [&] {
          const GameEnd* end = GameEnd::instance();
          return end->stage() == GameEnd::Stage::Replay && touch->touchable(end->replayCancelButton->node());
        },
        std::chrono::seconds(20));
  }

  int player = 0;
  int sheetsShown = 0;
  std::unique_ptr<TableTouch> touch;
  std::unique_ptr<TableOnScreen> screen;
  std::unique_ptr<ScreenPlayer> screenPlayer;

 private:
  Subscription sheets_;
  std::uint64_t frames_ = 0;
};

TEST_F(TableScreenAgainstTheServer, AWholeGameShowsEveryRoundsSheetAndTheGameEndAndANewGameFollows) {
  ASSERT_NO_FATAL_FAILURE(sit("Micro", TableSetup{.seat = 2, .scoreEnd = 60}));
  ASSERT_NO_FATAL_FAILURE(playAWholeGame());
  EXPECT_EQ(screenPlayer->sentCards, playedFor(player)) << "the server never played for the player";
  expectNoRefusedMove();
  const std::string firstRoom = server().tableState(player).roomId;

  // No to playing again with the partner, yes to a new game: the new game is seated and dealt.
  ASSERT_TRUE(untilTheReplayQuestion());
  GameEnd* end = GameEnd::instance();
  EXPECT_TRUE(touch->tap(end->replayCancelButton->node()));
  ASSERT_TRUE(runUntil([&] { return touch->touchable(end->partnerYesButton->node()); }, std::chrono::seconds(5)));
  EXPECT_TRUE(touch->tap(end->partnerYesButton->node()));
  EXPECT_FALSE(end->shown());
  ASSERT_TRUE(runUntil(
      [&] {
        auto t = tableNow();
        return t && t->roomId != firstRoom && screen->cards->hand().size() == 8 && screen->handAtRest();
      },
      std::chrono::seconds(20)))
      << "no new game followed";
  EXPECT_EQ(server().searches().back().roomType, "micro");
  EXPECT_EQ(screen->game->bottomUser->id, player);
  EXPECT_TRUE(shell::MenuManager::inGame) << "still at a table";
  EXPECT_EQ(end->stage(), GameEnd::Stage::Hidden) << "the wait for the next game ended with it";
}

TEST_F(TableScreenAgainstTheServer, AfterAWholeGameNoAndNoGoBackToTheLobby) {
  ASSERT_NO_FATAL_FAILURE(sit("Micro", TableSetup{.seat = 1, .scoreEnd = 40}));
  ASSERT_NO_FATAL_FAILURE(playAWholeGame());
  ASSERT_TRUE(untilTheReplayQuestion());
  GameEnd* end = GameEnd::instance();
  EXPECT_TRUE(touch->tap(end->replayCancelButton->node()));
  ASSERT_TRUE(runUntil([&] { return touch->touchable(end->partnerNoButton->node()); }, std::chrono::seconds(5)));
  EXPECT_TRUE(touch->tap(end->partnerNoButton->node()));
  EXPECT_FALSE(end->shown());
  ASSERT_TRUE(runUntil([&] { return inLobby(); }, std::chrono::seconds(10))) << "back to the lobby";
}

// The player, second to speak, says contra through the bid panel on the opener's bid; the opener,
// holding every high spade, answers recontra. The screen shows both signs and the score sheet the
// fourfold order.
TEST_F(TableScreenAgainstTheServer, AContraPressedOnTheScreenAndTheBiddersRecontra) {
  const tess::testing::TableHands hands{{
      {"u", "s", "x", "t", "w", "v", "h", "p"},  // seat 0: J 9 A 10 K Q of spades, two aces
      {"a", "b", "i", "j", "y", "z", "A", "B"},  // seat 1: the player
      {"c", "d", "e", "f", "g", "k", "l", "m"},
      {"q", "r", "n", "o", "C", "D", "E", "F"},
  }};
  ASSERT_NO_FATAL_FAILURE(
      sit("Training", TableSetup{.seat = 1, .dealer = 3, .deals = {hands}, .moves = {TableMove::bid(0, 9, 2)}}));
  screenPlayer->bidOnce = false;
  screenPlayer->contraWhenOffered = true;
  ASSERT_TRUE(runUntil(
      [&] {
        auto t = tableNow();
        return t && t->phase == "play";
      },
      std::chrono::seconds(20), looking()));
  clock_.advance(wellPast(kBidCircleShown));
  const auto table = server().tableState(player);
  ASSERT_TRUE(table.contract);
  EXPECT_EQ(table.contract->contraUser, player) << "the contra the player pressed";
  ASSERT_NE(table.contract->recontraUser, 0) << "the bidder's recontra";
  User* bidder = screen->game->getUserById(static_cast<int>(table.contract->userId));
  ASSERT_NE(bidder, nullptr);
  EXPECT_EQ(bidder, screen->game->RightUser()) << "seat 0 sits on the right of seat 1";
  EXPECT_TRUE(screen->game->bottomUser->contraSignGameobject->activeSelf());
  EXPECT_TRUE(bidder->recontraSignGameobject->activeSelf());
  EXPECT_TRUE(bidder->talkedGameobject->activeSelf()) << "the contract sign";
  EXPECT_TRUE(screen->cards->card({2, 4})->isTrump);

  // The round is played out; its sheet carries the fourfold order.
  ASSERT_TRUE(runUntil([&] { return Won_Info::instance()->shown(); }, std::chrono::seconds(20), looking()));
  EXPECT_TRUE(Won_Info::instance()->obj_redText->activeSelf());
  EXPECT_NE(Won_Info::instance()->txt_redText->text().find(" x 4 = "), std::string::npos)
      << Won_Info::instance()->txt_redText->text();
  EXPECT_TRUE(screenPlayer->mismatches.empty()) << ::testing::PrintToString(screenPlayer->mismatches);
  expectNoRefusedMove();
}

TEST_F(TableScreenAgainstTheServer, FourPassesAndTheCardsAreDealtAgainOnTheScreen) {
  // The player speaks last: three passes, then its own on the panel.
  ASSERT_NO_FATAL_FAILURE(sit(
      "Training", TableSetup{.seat = 3, .dealer = 3, .moves = {TableMove::pass(0), TableMove::pass(1), TableMove::pass(2)}}));
  screenPlayer->bidOnce = false;
  ASSERT_TRUE(runUntil(
      [&] {
        auto t = tableNow();
        return t && t->round >= 2;
      },
      std::chrono::seconds(20), looking()));
  // The new deal runs its course on the screen and shows the server's new hand.
  clock_.advance(CardsManager::kDealSeconds + 0.5);
  const auto table = server().tableState(player);
  EXPECT_EQ(sortedLetters(lettersOf(screen->cards->hand())), sortedLetters(table.seatOf(player)->hand));
  // No trumps come from the four passes; the bots may have fixed the new deal's contract meanwhile
  // (a slow build gives them the time), and then its suit is trump.
  const User* holder = nullptr;
  for (User* u : {screen->game->bottomUser.get(), screen->game->leftUser.get(), screen->game->topUser.get(),
                  screen->game->rightUser.get()})
    if (u && u->talkedGameobject->activeSelf()) holder = u;
  for (const table::Card& c : screen->cards->hand())
    EXPECT_EQ(screen->cards->card(c)->isTrump, holder && table.contract && c.cardType == table.contract->suit);
  EXPECT_TRUE(screenPlayer->mismatches.empty()) << ::testing::PrintToString(screenPlayer->mismatches);
  expectNoRefusedMove();
}

TEST_F(TableScreenAgainstTheServer, ACardTheServerPlaysInsteadOfThePressedOneGoesToTheBoardAndThePressedOneBack) {
  ASSERT_NO_FATAL_FAILURE(sit("Training", TableSetup{.seat = 0, .dealer = 3, .contract = TableContract{.seat = 1}}));
  std::string replacement;
  screenPlayer->beforeCard = [&](const std::vector<std::string>& valid) {
    if (!replacement.empty() || valid.size() < 2) return;
    replacement = valid[1];
    server().replaceNextCard(player, replacement);
  };
  // The player leads the first trick; it closes at once (the bots do not think here), and the screen
  // shows it in the last trick strip with the server's card at the player's seat.
  ASSERT_TRUE(runUntil([&] { return screen->lastTrickShown().first[0] != "card/back"; }, std::chrono::seconds(20), [&] {
    if (screenPlayer->checkedTurns == 0) screenPlayer->look();
  }));
  clock_.advance(past(table::durations::kLastTrickStrip));
  ASSERT_FALSE(replacement.empty());
  const int seat = table::GameManager::instance()->getUserIndexById(player);
  EXPECT_EQ(screen->lastTrickShown().first[static_cast<std::size_t>(seat)], cardPicture(replacement));
  const std::vector<std::string> hand = lettersOf(screen->cards->hand());
  EXPECT_NE(std::find(hand.begin(), hand.end(), screenPlayer->sentCards[0]), hand.end()) << "the pressed card is back";
  EXPECT_EQ(std::find(hand.begin(), hand.end(), replacement), hand.end());
  const auto table = server().tableState(player);
  ASSERT_FALSE(table.tricks.empty());
  EXPECT_EQ(table.tricks[0].cards[0], replacement);
  EXPECT_EQ(sortedLetters(hand), sortedLetters(table.seatOf(player)->hand));
  EXPECT_TRUE(screen->handAtRest());
  EXPECT_FALSE(screen->cards->pendingCard());
  EXPECT_TRUE(screenPlayer->mismatches.empty()) << ::testing::PrintToString(screenPlayer->mismatches);
}

TEST_F(TableScreenAgainstTheServer, WhenThePlayersTimeRunsOutTheServersCardLeavesTheHand) {
  // The bots think as they do in play, so that the player's next turn comes seconds after his
  // first one timed out: by then his turns are long again, and the server plays for him only once.
  server().setGameSettings({.timeScale = 1.0, .turnTimeout = std::chrono::milliseconds(300)});
  ASSERT_NO_FATAL_FAILURE(sit("Training", TableSetup{.seat = 0, .dealer = 3, .contract = TableContract{.seat = 1}}));
  screenPlayer->playCards = false;
  bool timedOut = false;
  int frames = 0;
  const auto restoreOnceTimedOut = [&] {
    if (timedOut || playedFor(player).empty()) return;
    timedOut = true;
    server().setGameSettings({.turnTimeout = std::chrono::milliseconds(15000)});
  };
  ASSERT_TRUE(runUntil([&] { return screen->lastTrickShown().first[0] != "card/back"; }, std::chrono::seconds(30), [&] {
    screenPlayer->look();
    if (++frames % 20 == 0) restoreOnceTimedOut();
  }));
  restoreOnceTimedOut();
  ASSERT_TRUE(timedOut) << "the server never played for the player";
  clock_.advance(past(table::durations::kLastTrickStrip));
  const std::vector<std::string> played = playedFor(player);
  ASSERT_EQ(played.size(), 1u);
  const int seat = table::GameManager::instance()->getUserIndexById(player);
  EXPECT_EQ(screen->lastTrickShown().first[static_cast<std::size_t>(seat)], cardPicture(played[0]));
  EXPECT_FALSE(screen->cards->pendingCard());
  EXPECT_EQ(screen->cards->hand().size(), 7u);
  EXPECT_TRUE(screen->handAtRest());
  EXPECT_TRUE(screenPlayer->sentCards.empty());
  const auto table = server().tableState(player);
  EXPECT_EQ(sortedLetters(lettersOf(screen->cards->hand())), sortedLetters(table.seatOf(player)->hand));
}

}  // namespace
}  // namespace tess::app_test
