// Whole games on the client's own table screen against the test game server and its three bots: a
// test player sees only the screen and acts only through pointer events on it (the bidding panel's
// buttons, the hand's cards, found by node and position). At every one of its turns to play, when
// the server waits for it, it checks that the board, the hand, the playable marks, the last trick
// and the game score the client shows are what the server recorded.
//
// The server runs without its waits (time scale 0); the client's clock is stepped frame by frame as
// fast as the test can, so the deal and every animation run their full course in client time.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "link/server_client.h"
#include "localisation/texts.h"
#include "platform/net/websocket.h"
#include "table/card_deserializer.h"
#include "table/game_end.h"
#include "table/table_event_handlers.h"
#include "table/table_test_world.h"
#include "testing/table_screen_player.h"
#include "table/table_touch.h"
#include "table/won_info.h"
#include "testing/shared_devserver.h"
#include "testing/pump.h"

namespace tess::table::testing {
namespace {

using tess::testing::DevServer;
using tess::testing::TableContract;
using tess::testing::TableMove;
using tess::testing::TableSetup;

constexpr int kPlayer = 7101;

// The client: the hub on the real transport, the table's handlers, the table screen whose controller
// they drive, and the hub's senders for its moves. The test's thread is its main thread.
class ScreenClient : public TableScreen {
 public:
  explicit ScreenClient(const DevServer& server) : touch(world) {
    screen.touch = &touch;
    screen.clock = &clock;
    link::HubEnvironment env;
    env.factory = net::makeTlsWebSocket;
    env.dispatcher = &dispatcher;
    env.caFile = server.caFile();
    env.socketAddress = [url = server.socketUrl()] { return url; };
    env.sessionToken = [token = server.mintToken(kPlayer)] { return token; };
    env.deviceFacts = [] { return link::DeviceFacts{"6.1", "android", "desk", "0.1.0", ""}; };
    hub = link::FrontEndManager::create(std::move(env));
    hub->setPlayerId(kPlayer);
    sender = std::make_unique<HubTableSender>(TableMessages(hub.get()));
    TableEventHandlersEnvironment tenv;
    tenv.hub = hub;
    tenv.dispatcher = &dispatcher;
    tenv.controller = [this]() -> TableEvents* { return game; };
    handlers = TableEventHandlers::create(std::move(tenv));
    handlers->registerHandlers();
    GameManager::playerId = kPlayer;
    // What the lobby's reader of the game configuration gives the table.
    GameMenuManager::roomScoreEndValues()["test"] = 21;
    LanguageManager::ApplyStoredLanguage(LanguageManager::Language::English);
  }
  ~ScreenClient() {
    GameEnd::services().goMenuFromGame = {};
    GameEnd::services().afterGameOffers = {};
    GameMenuManager::services().goMenuFromGame = {};
    handlers.reset();
    hub.reset();
    dispatcher.clear();
  }

  // Builds the table, connects, waits for the welcome and asks for a table of `roomType`, entering
  // it as the lobby does when the server allows play.
  void sit(const std::string& roomType) {
    std::string failure;
    ASSERT_TRUE(build(&failure)) << failure;
    game->setSender(sender.get());
    screen.game = game;
    screen.cards = cards;
    screen.menu = menu;
    // The lobby's way back is where the test sees the player leave the table.
    GameEnd::services().goMenuFromGame = [this] { ++leftToLobby; };
    GameEnd::services().afterGameOffers = [](bool) {};
    GameMenuManager::services().goMenuFromGame = [this] { ++leftToLobby; };
    // Every round's sheet, counted as it comes.
    sheets = onSheet();
    hub->ConnectSocket();
    ASSERT_TRUE(runUntil([&] { return hub->welcomed(); }, std::chrono::seconds(20))) << "no welcome";
    ASSERT_TRUE(TableMessages(hub.get()).sendFindRoom(roomType, std::nullopt, false));
    game->StartWaiting(roomType, false, false);
  }

  // Steps client frames, with `each` after every frame, until `done` holds or `limit` of real time
  // has passed.
  bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit,
                const std::function<void()>& each = {}) {
    return ::tess::testing::pumpUntil(done, limit, [&] {
      clock.step(1);
      if (each) each();
      // Now and then give the transport a moment, so that waiting for the server costs no spin.
      if (++frames_ % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
  }

  // Counts the round sheets the screen shows: one each time the panel appears.
  Subscription onSheet() {
    return engine.addHook(FramePhase::Render, [this, was = false](const Time&) mutable {
      const Won_Info* sheet = Won_Info::instance();
      const bool now = sheet && sheet->shown();
      if (now && !was) ++sheetsShown;
      was = now;
    });
  }
  bool gameEndShown() const {
    const GameEnd* end = GameEnd::instance();
    return end && end->shown();
  }

  std::shared_ptr<link::FrontEndManager> hub;
  std::unique_ptr<HubTableSender> sender;
  std::shared_ptr<TableEventHandlers> handlers;
  TableTouch touch;
  TableOnScreen screen;
  Subscription sheets;
  int leftToLobby = 0;
  int sheetsShown = 0;

 private:
  std::uint64_t frames_ = 0;
};

class TableScreenAgainstTheServer : public tess::testing::SharedDevServerTest {
 protected:
  void setUpWithServer() override { server().setGameSettings({.timeScale = 0.0, .seed = 23}); }

  std::vector<std::string> problems() const {
    std::vector<std::string> out;
    for (const auto& r : log.sink().records())
      if (r.level >= LogLevel::Warning && r.message.find("PopUps") == std::string::npos) out.push_back(r.message);
    return out;
  }
  // The server's record of the player's table, or nothing while it has none yet.
  static std::optional<tess::testing::TableState> tableNow() {
    try {
      return server().tableState(kPlayer);
    } catch (const tess::testing::DevServerError&) {
      return std::nullopt;
    }
  }

  // The cards the server recorded as played by `userId`, in order.
  std::vector<std::string> playedFor(int userId) const {
    std::vector<std::string> out;
    for (const auto& e : server().tableEvents(kPlayer))
      if (e.payload.value("event", 0) == 7 && e.payload.value("userId", 0) == userId && !e.toUser)
        out.push_back(e.payload.value("card", ""));
    return out;
  }
  void expectNoRefusedMove() {
    const auto table = server().tableState(kPlayer);
    EXPECT_TRUE(table.rejected.empty() || table.rejected.is_null()) << table.rejected.dump();
  }

  mutable ScopedLogCapture log{LogLevel::Warning};
};

// Plays a whole game through the screen and checks it against the server as it goes, then checks
// what the end of the game shows: every round's sheet came, and the game end screen shows the
// server's score and verdict.
void playAWholeGame(ScreenClient& client, ScreenPlayer& player, const DevServer& server) {
  ASSERT_TRUE(client.runUntil([&] { return client.gameEndShown(); }, std::chrono::seconds(50), [&] { player.look(); }))
      << "the game did not end on the screen; turns checked: " << player.checkedTurns;
  EXPECT_TRUE(player.mismatches.empty()) << ::testing::PrintToString(player.mismatches);
  const auto table = server.tableState(kPlayer);
  EXPECT_GE(table.round, 2) << "a game of one round";
  EXPECT_GE(player.checkedTurns, 8 * (table.round - 1));
  ASSERT_TRUE(table.gameEnded);
  ASSERT_TRUE(table.winnerTeam);

  // One sheet for every end of a round the server sent, the last with the game's end.
  int roundEnds = 0;
  for (const auto& e : server.tableEvents(kPlayer))
    if (e.payload.value("event", 0) == 6 && !e.toUser) ++roundEnds;
  EXPECT_GE(roundEnds, 1);
  EXPECT_EQ(client.sheetsShown, roundEnds);

  const GameEnd* end = GameEnd::instance();
  const int team = client.game->playerTeam();
  EXPECT_EQ(end->won, *table.winnerTeam == team ? 1 : 0);
  const auto w = static_cast<std::size_t>(end->won);
  EXPECT_EQ(end->scoreTexts1[w]->text(), std::to_string(table.scores[static_cast<std::size_t>(team)]));
  EXPECT_EQ(end->scoreTexts2[w]->text(), std::to_string(table.scores[static_cast<std::size_t>(1 - team)]));
}

// The summary runs its course and ends on the replay question.
bool untilTheReplayQuestion(ScreenClient& client) {
  return client.runUntil(
      [&] {
        const GameEnd* end = GameEnd::instance();
        return end->stage() == GameEnd::Stage::Replay && client.touch.touchable(end->replayCancelButton->node());
      },
      std::chrono::seconds(20));
}

TEST_F(TableScreenAgainstTheServer, AWholeGameShowsEveryRoundsSheetAndTheGameEndAndANewGameFollows) {
  server().setTableSetup(kPlayer, TableSetup{.seat = 2, .scoreEnd = 60});
  ScreenClient client(server());
  ScreenPlayer player(client.screen, server(), kPlayer);
  client.sit("test");
  playAWholeGame(client, player, server());
  EXPECT_EQ(player.sentCards, playedFor(kPlayer)) << "the server never played for the player";
  expectNoRefusedMove();
  const std::string firstRoom = server().tableState(kPlayer).roomId;

  // No to playing again with the partner, yes to a new game: the new game is seated and dealt.
  ASSERT_TRUE(untilTheReplayQuestion(client));
  GameEnd* end = GameEnd::instance();
  EXPECT_TRUE(client.touch.tap(end->replayCancelButton->node()));
  ASSERT_TRUE(client.runUntil([&] { return client.touch.touchable(end->partnerYesButton->node()); },
                              std::chrono::seconds(5)));
  EXPECT_TRUE(client.touch.tap(end->partnerYesButton->node()));
  EXPECT_FALSE(end->shown());
  ASSERT_TRUE(client.runUntil(
      [&] {
        auto t = tableNow();
        return t && t->roomId != firstRoom && client.cards->hand().size() == 8 && client.screen.handAtRest();
      },
      std::chrono::seconds(20)))
      << "no new game followed";
  EXPECT_EQ(client.game->bottomUser->id, kPlayer);
  EXPECT_EQ(client.leftToLobby, 0);
  EXPECT_EQ(end->stage(), GameEnd::Stage::Hidden) << "the wait for the next game ended with it";
  EXPECT_TRUE(problems().empty()) << ::testing::PrintToString(problems());
}

TEST_F(TableScreenAgainstTheServer, AfterAWholeGameNoAndNoGoBackToTheLobby) {
  server().setTableSetup(kPlayer, TableSetup{.seat = 1, .scoreEnd = 40});
  ScreenClient client(server());
  ScreenPlayer player(client.screen, server(), kPlayer);
  client.sit("test");
  playAWholeGame(client, player, server());
  ASSERT_TRUE(untilTheReplayQuestion(client));
  GameEnd* end = GameEnd::instance();
  EXPECT_TRUE(client.touch.tap(end->replayCancelButton->node()));
  ASSERT_TRUE(client.runUntil([&] { return client.touch.touchable(end->partnerNoButton->node()); },
                              std::chrono::seconds(5)));
  EXPECT_TRUE(client.touch.tap(end->partnerNoButton->node()));
  EXPECT_EQ(client.leftToLobby, 1);
  EXPECT_FALSE(end->shown());
  EXPECT_TRUE(problems().empty()) << ::testing::PrintToString(problems());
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
  server().setTableSetup(kPlayer, TableSetup{.seat = 1, .dealer = 3, .deals = {hands}, .moves = {TableMove::bid(0, 9, 2)}});
  ScreenClient client(server());
  ScreenPlayer player(client.screen, server(), kPlayer);
  player.bidOnce = false;
  player.contraWhenOffered = true;
  client.sit("test");
  ASSERT_TRUE(client.runUntil([&] {
    auto t = tableNow();
    return t && t->phase == "play";
  }, std::chrono::seconds(20),
                              [&] { player.look(); }));
  client.clock.advance(2.0);
  const auto table = server().tableState(kPlayer);
  ASSERT_TRUE(table.contract);
  EXPECT_EQ(table.contract->contraUser, kPlayer) << "the contra the player pressed";
  ASSERT_NE(table.contract->recontraUser, 0) << "the bidder's recontra";
  User* bidder = client.game->getUserById(static_cast<int>(table.contract->userId));
  ASSERT_NE(bidder, nullptr);
  EXPECT_EQ(bidder, client.game->RightUser()) << "seat 0 sits on the right of seat 1";
  EXPECT_TRUE(client.game->bottomUser->contraSignGameobject->activeSelf());
  EXPECT_TRUE(bidder->recontraSignGameobject->activeSelf());
  EXPECT_TRUE(bidder->talkedGameobject->activeSelf()) << "the contract sign";
  EXPECT_TRUE(client.cards->card({2, 4})->isTrump);

  // The round is played out; its sheet carries the fourfold order.
  ASSERT_TRUE(client.runUntil([&] { return Won_Info::instance()->shown(); }, std::chrono::seconds(20),
                              [&] { player.look(); }));
  EXPECT_TRUE(Won_Info::instance()->obj_redText->activeSelf());
  EXPECT_NE(Won_Info::instance()->txt_redText->text().find(" x 4 = "), std::string::npos)
      << Won_Info::instance()->txt_redText->text();
  EXPECT_TRUE(player.mismatches.empty()) << ::testing::PrintToString(player.mismatches);
  expectNoRefusedMove();
}

TEST_F(TableScreenAgainstTheServer, FourPassesAndTheCardsAreDealtAgainOnTheScreen) {
  // The player speaks last: three passes, then its own on the panel.
  server().setTableSetup(
      kPlayer, TableSetup{.seat = 3, .dealer = 3, .moves = {TableMove::pass(0), TableMove::pass(1), TableMove::pass(2)}});
  ScreenClient client(server());
  ScreenPlayer player(client.screen, server(), kPlayer);
  player.bidOnce = false;
  client.sit("test");
  ASSERT_TRUE(client.runUntil([&] {
    auto t = tableNow();
    return t && t->round >= 2;
  }, std::chrono::seconds(20),
                              [&] { player.look(); }));
  // The new deal runs its course on the screen and shows the server's new hand.
  client.clock.advance(CardsManager::kDealSeconds + 0.5);
  const auto table = server().tableState(kPlayer);
  EXPECT_EQ(sortedLetters(lettersOf(client.cards->hand())), sortedLetters(table.seatOf(kPlayer)->hand));
  // No trumps come from the four passes; the bots may have fixed the new deal's contract meanwhile
  // (a slow build gives them the time), and then its suit is trump.
  const User* holder = nullptr;
  for (User* u : {client.game->bottomUser.get(), client.game->leftUser.get(), client.game->topUser.get(),
                  client.game->rightUser.get()})
    if (u && u->talkedGameobject->activeSelf()) holder = u;
  for (const Card& c : client.cards->hand())
    EXPECT_EQ(client.cards->card(c)->isTrump, holder && table.contract && c.cardType == table.contract->suit);
  EXPECT_TRUE(player.mismatches.empty()) << ::testing::PrintToString(player.mismatches);
  expectNoRefusedMove();
}

TEST_F(TableScreenAgainstTheServer, ACardTheServerPlaysInsteadOfThePressedOneGoesToTheBoardAndThePressedOneBack) {
  server().setTableSetup(kPlayer, TableSetup{.seat = 0, .dealer = 3, .contract = TableContract{.seat = 1}});
  ScreenClient client(server());
  ScreenPlayer player(client.screen, server(), kPlayer);
  std::string replacement;
  player.beforeCard = [&](const std::vector<std::string>& valid) {
    if (!replacement.empty() || valid.size() < 2) return;
    replacement = valid[1];
    server().replaceNextCard(kPlayer, replacement);
  };
  client.sit("test");
  // The player leads the first trick; it closes at once (the bots do not think here), and the screen
  // shows it in the last trick strip with the server's card at the player's seat.
  ASSERT_TRUE(client.runUntil([&] { return client.screen.lastTrickShown().first[0] != "card/back"; }, std::chrono::seconds(20),
                              [&] {
                                if (player.checkedTurns == 0) player.look();
                              }));
  client.clock.advance(1.0);
  ASSERT_FALSE(replacement.empty());
  EXPECT_EQ(client.screen.lastTrickShown().first[0], cardPicture(replacement));
  const std::vector<std::string> hand = lettersOf(client.cards->hand());
  EXPECT_NE(std::find(hand.begin(), hand.end(), player.sentCards[0]), hand.end()) << "the pressed card is back";
  EXPECT_EQ(std::find(hand.begin(), hand.end(), replacement), hand.end());
  const auto table = server().tableState(kPlayer);
  ASSERT_FALSE(table.tricks.empty());
  EXPECT_EQ(table.tricks[0].cards[0], replacement);
  EXPECT_EQ(sortedLetters(hand), sortedLetters(table.seatOf(kPlayer)->hand));
  EXPECT_TRUE(client.screen.handAtRest());
  EXPECT_FALSE(client.cards->pendingCard());
  EXPECT_TRUE(player.mismatches.empty()) << ::testing::PrintToString(player.mismatches);
}

TEST_F(TableScreenAgainstTheServer, WhenThePlayersTimeRunsOutTheServersCardLeavesTheHand) {
  server().setGameSettings({.turnTimeout = std::chrono::milliseconds(300)});
  server().setTableSetup(kPlayer, TableSetup{.seat = 0, .dealer = 3, .contract = TableContract{.seat = 1}});
  ScreenClient client(server());
  ScreenPlayer player(client.screen, server(), kPlayer);
  player.playCards = false;
  client.sit("test");
  ASSERT_TRUE(client.runUntil([&] { return client.screen.lastTrickShown().first[0] != "card/back"; }, std::chrono::seconds(20),
                              [&] { player.look(); }));
  client.clock.advance(1.0);
  const std::vector<std::string> played = playedFor(kPlayer);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(client.screen.lastTrickShown().first[0], cardPicture(played[0]));
  EXPECT_FALSE(client.cards->pendingCard());
  EXPECT_EQ(client.cards->hand().size(), 7u);
  EXPECT_TRUE(client.screen.handAtRest());
  EXPECT_TRUE(player.sentCards.empty());
  const auto table = server().tableState(kPlayer);
  EXPECT_EQ(sortedLetters(lettersOf(client.cards->hand())), sortedLetters(table.seatOf(kPlayer)->hand));
}

}  // namespace
}  // namespace tess::table::testing
