// Events a hostile peer sends to a seated player, through the whole client against the test game
// server: a guest signs in, enters a training table from the lobby's card, and at each of his turns
// to play the server injects one event whose cards cannot be his (an unknown letter, a count no
// hand has, a card twice, a card he does not hold). Each is refused whole with one error line that
// names the event and the key; the hand and its playable marks stay as they were; the player then
// plays his next card through the screen and the server accepts it. One case for each of the
// player's eight turns of the round.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "app/account_test_world.h"
#include "link/server_client.h"
#include "shell/lobby.h"
#include "table/game_manager.h"
#include "testing/table_screen_player.h"

namespace tess::app_test {
namespace {

constexpr const char* kCards = "LobbyCanvas/Lobby/Main/Screens/GamePick/Carousel/Content/";

using nlohmann::json;
using tess::testing::TableChannel;
using tess::testing::TableContract;
using tess::testing::TableSetup;
using tess::testing::TableState;
using table::testing::lettersOf;
using table::testing::sortedLetters;
using table::testing::TableOnScreen;

// The client's time the test gives whatever else an event would set off before it reads the log.
constexpr double kAftermathWindow = 1.0;

// The hostile event, built from the table as the server has it at the player's turn.
struct HostileCase {
  const char* what;
  std::function<json(const TableState&, std::int64_t player)> payload;
  const char* logged;  // the start of the one error line
};

json letters(int n) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEF";
  json out = json::array();
  for (int i = 0; i < n; ++i) out.push_back(std::string(1, kLetters[static_cast<std::size_t>(i % 32)]));
  return out;
}

json handOf(const TableState& st, std::int64_t player) { return st.seatOf(player)->hand; }

// The first card letter that is not in the player's hand.
std::string notHeld(const TableState& st, std::int64_t player) {
  const std::vector<std::string>& hand = st.seatOf(player)->hand;
  for (const auto& l : letters(32))
    if (std::find(hand.begin(), hand.end(), l.get<std::string>()) == hand.end()) return l.get<std::string>();
  return {};
}

// The running game as the welcome carries it, with the player's hand and the trick on the board.
json welcome(const TableState& st, json cards, json currentHand) {
  json users = json::array();
  json usersInfo = json::array();
  for (const auto& s : st.seats) {
    users.push_back(s.userId);
    usersInfo.push_back({{"userId", s.userId}, {"isBot", s.bot}});
  }
  return {{"event", 14},
          {"data",
           {{"roomType", st.roomType}, {"users", users}, {"usersInfo", usersInfo}, {"cards", std::move(cards)},
            {"currentHand", std::move(currentHand)}, {"handStartFrom", 0}, {"state", st.state},
            {"bazarState", -1}}}};
}

std::vector<HostileCase> hostileCases() {
  return {
      {"a deal with a letter that is no card",
       [](const TableState&, std::int64_t) {
         json cards = letters(7);
         cards.push_back("G");
         return json{{"event", 4}, {"cards", cards}};
       },
       "GET_CARDS: \"cards\" holds \"G\", not a card letter"},
      {"a deal of nine cards",
       [](const TableState&, std::int64_t) { return json{{"event", 4}, {"cards", letters(9)}}; },
       "GET_CARDS: \"cards\" holds 9 cards, not 8"},
      {"a deal of a hundred cards",
       [](const TableState&, std::int64_t) { return json{{"event", 4}, {"cards", letters(100)}}; },
       "GET_CARDS: \"cards\" holds 100 cards, not 8"},
      {"a deal with a card twice",
       [](const TableState&, std::int64_t) {
         json cards = letters(7);
         cards.push_back("a");
         return json{{"event", 4}, {"cards", cards}};
       },
       "GET_CARDS: \"cards\" holds \"a\" twice"},
      {"playable cards of forty",
       [](const TableState&, std::int64_t) { return json{{"event", 5}, {"cards", letters(40)}}; },
       "VALID_CARDS: \"cards\" holds 40 cards, more than 8"},
      {"a playable card the player does not hold",
       [](const TableState& st, std::int64_t player) {
         return json{{"event", 5}, {"cards", json::array({notHeld(st, player)})}};
       },
       "CardsManager: suit"},
      {"a welcome whose hand holds a card twice",
       [](const TableState& st, std::int64_t player) {
         json cards = handOf(st, player);
         cards.push_back(cards.front());
         return welcome(st, cards, json::array());
       },
       "WELCOME_USER_CB: \"data.cards\" holds"},
      {"a welcome whose trick holds a letter that is no card",
       [](const TableState& st, std::int64_t player) {
         return welcome(st, handOf(st, player), json::array({"G"}));
       },
       "WELCOME_USER_CB: \"data.currentHand\" holds \"G\", not a card letter"},
  };
}

class HostileEventsAtASeatedPlayer : public AccountSession {
 protected:
  void SetUp() override {
    AccountSession::SetUp();
    start(LanguageManager::Language::English);
    ASSERT_NO_FATAL_FAILURE(signInNewGuest("Steadfast"));
    player_ = link_->hub().playerId();
    ASSERT_NE(player_, 0);
  }
  void TearDown() override {
    server().setAnswerWelcome(true);
    AccountSession::TearDown();
  }

  // A training table from the lobby's card, with the bazar played out by the server. The bots play
  // at once; the player's own turn waits for him as long as a case takes.
  void sitDown() {
    server().setGameSettings({.timeScale = 0.0, .turnTimeout = std::chrono::milliseconds(120000), .seed = 5});
    // The player holds no announcement: a hand the screen lifts for an offer is not at rest.
    const tess::testing::TableHands deal{{{"b", "d", "f", "h", "i", "k", "m", "n"},
                                          {"a", "c", "e", "g", "j", "l", "r", "t"},
                                          {"o", "p", "q", "s", "u", "v", "w", "x"},
                                          {"y", "z", "A", "B", "C", "D", "E", "F"}}};
    server().setTableSetup(player_, TableSetup{.seat = 1, .dealer = 0, .deals = {deal}, .scoreEnd = 500,
                                               .contract = TableContract{.seat = 3}});
    ASSERT_TRUE(inputEnabled());
    tap(std::string(kCards) + "Training");
    ASSERT_TRUE(until([&] { return shell::MenuManager::inGame; }, 15s)) << "the table from the lobby's card";
    table::GameManager* game = table::GameManager::instance();
    ASSERT_NE(game, nullptr);
    touch_ = std::make_unique<table::testing::TableTouch>(*events_);
    screen_ = TableOnScreen{game, game->cardsManager.get(), game->gameMenuManager.get(), touch_.get(), &clock_};
    me_ = std::make_unique<table::testing::ScreenPlayer>(screen_, server(), static_cast<int>(player_));
    me_->bidding = false;  // the server plays the bazar out to the contract
  }

  // Until the player's turn to play, with the hand at rest on the screen: the server's table then.
  TableState untilThePlayersTurn() {
    me_->playCards = false;
    TableState st;
    const bool turn = until(
        [&] {
          me_->look();
          st = server().tableState(player_);
          return st.turnKind == "card" && st.turnUserIds == std::vector<std::int64_t>{player_} &&
                 !screen_.playable().empty() && screen_.handAtRest();
        },
        30s);
    EXPECT_TRUE(turn) << "the player's turn; the server: " << st.phase << " " << st.turnKind << " "
                      << ::testing::PrintToString(st.turnUserIds) << ", the screen: playable "
                      << ::testing::PrintToString(screen_.playable())
                      << (screen_.handAtRest() ? ", at rest" : ", moving");
    return st;
  }

  // The player plays his next card through the screen; the server takes it.
  void playsHisNextCard() {
    const std::size_t played = cardsPlayedBy(player_);
    const std::size_t sent = me_->sentCards.size();
    me_->playCards = true;
    ASSERT_TRUE(until(
        [&] {
          me_->look();
          // One card: the server may hand him the lead again before it reports this one.
          if (me_->sentCards.size() > sent) me_->playCards = false;
          return cardsPlayedBy(player_) > played;
        },
        15s))
        << "the player's card did not reach the table";
    me_->playCards = false;
    const TableState after = server().tableState(player_);
    EXPECT_TRUE(after.rejected.empty() || after.rejected.is_null()) << after.rejected.dump();
    EXPECT_TRUE(me_->mismatches.empty()) << ::testing::PrintToString(me_->mismatches);
  }

  // The table as the player sees it, to compare before and after an event.
  struct Seen {
    std::vector<std::string> hand, playable, board;
    bool operator==(const Seen&) const = default;
  };
  Seen seen() const {
    return {lettersOf(screen_.cards->hand()), sortedLetters(screen_.playable()), lettersOf(screen_.cards->board())};
  }

  std::vector<std::string> errorsSince(std::size_t from) {
    std::vector<std::string> out;
    const auto records = log_.sink().records();
    for (std::size_t i = from; i < records.size(); ++i)
      if (records[i].level >= LogLevel::Error) out.push_back(records[i].message);
    return out;
  }
  std::size_t cardsPlayedBy(std::int64_t player) const {
    std::size_t n = 0;
    for (const auto& e : server().tableEvents(player))
      if (e.payload.value("event", 0) == 7 && e.payload.value("userId", std::int64_t{0}) == player && !e.toUser) ++n;
    return n;
  }

  std::int64_t player_ = 0;
  std::unique_ptr<table::testing::TableTouch> touch_;
  TableOnScreen screen_;
  std::unique_ptr<table::testing::ScreenPlayer> me_;
  ScopedLogCapture log_{LogLevel::Warning};
};

TEST_F(HostileEventsAtASeatedPlayer, EachIsRefusedWholeAndThePlayerPlaysOn) {
  ASSERT_NO_FATAL_FAILURE(sitDown());
  for (const HostileCase& c : hostileCases()) {
    SCOPED_TRACE(c.what);
    const TableState st = untilThePlayersTurn();
    ASSERT_FALSE(::testing::Test::HasFailure());
    const Seen before = seen();

    const std::size_t from = log_.sink().records().size();
    // Each goes on the player's own channel, as the server sends these events.
    server().injectTableEvent(player_, c.payload(st, player_), TableChannel::User);
    ASSERT_TRUE(until([&] { return !errorsSince(from).empty(); }, 15s)) << "no error was logged";
    // Whatever else the event would set off has run by now.
    advance(kAftermathWindow);
    const std::vector<std::string> errors = errorsSince(from);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_TRUE(errors[0].starts_with(c.logged)) << errors[0];
    EXPECT_EQ(seen(), before) << "the hand, its playable cards and the board as they were";
    EXPECT_TRUE(screen_.handAtRest());
    EXPECT_TRUE(shell::MenuManager::inGame) << "still at the table";
    EXPECT_FALSE(shown(kWaiting)) << "no waiting screen over the table";
    EXPECT_TRUE(link_->hub().welcomed());

    ASSERT_NO_FATAL_FAILURE(playsHisNextCard());
  }
  EXPECT_GE(me_->checkedTurns, static_cast<int>(hostileCases().size()));
}

// Back on a new connection, the welcome brings a running game whose hand holds a card twice: the
// rejoin is refused, and the welcome still ends: the gate opens, the waiting screen hides, and the
// event it held back (the player's playable cards) is replayed, so that he plays on.
TEST_F(HostileEventsAtASeatedPlayer, ARefusedRejoinStillEndsTheWelcome) {
  ASSERT_NO_FATAL_FAILURE(sitDown());
  const TableState st = untilThePlayersTurn();
  ASSERT_FALSE(::testing::Test::HasFailure());
  const Seen before = seen();
  // An empty list of playable cards locks the hand: what unlocks it below is the replayed list.
  server().push(player_, {{"event", 5}, {"cards", json::array()}});
  ASSERT_TRUE(until([&] { return screen_.playable().empty(); }, 5s)) << "the hand locked";

  // The connection is cut; the client comes back at once, and its welcome goes unanswered.
  server().setAnswerWelcome(false);
  const std::size_t connections = server().connections(player_).size();
  server().terminateConnections();
  ASSERT_TRUE(until([&] { return !link_->hub().welcomed() && server().connections(player_).size() > connections; },
                    15s))
      << "no new connection";
  ASSERT_TRUE(until([&] { return shown(kWaiting); }, 5s)) << "the waiting screen while the gate is closed";

  // The room again (it passes the gate), then the playable cards (held back), then the welcome.
  const std::size_t from = log_.sink().records().size();
  server().push(player_, {{"event", 2}, {"roomId", st.roomId}});
  ASSERT_TRUE(until(
      [&] {
        auto room = link_->hub().channel_game_client();
        return room && room->isOn(link_->hub().socket().get());
      },
      5s))
      << "the room's channels on the new connection";
  server().push(player_, {{"event", 5}, {"cards", st.validCards}});
  ASSERT_TRUE(until([&] { return link_->hub().heldBackCount() == 1; }, 5s)) << "the playable cards held back";
  json hand = handOf(st, player_);
  hand.push_back(hand.front());
  server().push(player_, welcome(st, hand, json::array()));

  ASSERT_TRUE(until([&] { return link_->hub().welcomed(); }, 15s)) << "the gate opens";
  advance(kAftermathWindow);
  const std::vector<std::string> errors = errorsSince(from);
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_TRUE(errors[0].starts_with("WELCOME_USER_CB: \"data.cards\" holds")) << errors[0];
  EXPECT_FALSE(shown(kWaiting)) << "the waiting screen hides";
  EXPECT_EQ(link_->hub().heldBackCount(), 0u);
  EXPECT_EQ(seen(), before) << "the hand as it was, and the replayed playable cards";
  EXPECT_EQ(seen().playable, sortedLetters(st.validCards));
  EXPECT_TRUE(shell::MenuManager::inGame);
  server().setAnswerWelcome(true);
  ASSERT_NO_FATAL_FAILURE(playsHisNextCard());
}

}  // namespace
}  // namespace tess::app_test
