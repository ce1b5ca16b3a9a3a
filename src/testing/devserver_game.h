#pragma once
// The records of the test server's game (tools/devserver/RULES.md) that the DevServer's game
// methods take and give: the settings, the stage a test's table starts at, and the server's record
// of a table. Seats are the server's order 0..3 (seats 0 and 2 are team 0); cards are their letters.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tess::testing {

struct GameSettings {
  // Multiplies every wait of the server's pacing and the bots' thinking; 0: no waits.
  std::optional<double> timeScale{};
  // The players' turn time (not scaled); the server passes or plays for a player after it.
  std::optional<std::chrono::milliseconds> turnTimeout{};
  // Seeds the next tables' deals, seats and thinking times.
  std::optional<std::uint32_t> seed{};
};

// One move of a table's setup, played at once after the deal.
struct TableMove {
  int seat = 0;
  nlohmann::json fields;  // {"bid": {...}}, {"pass": true}, {"card": "a"} ...

  static TableMove bid(int seat, int value, int suit, bool capout = false);
  static TableMove pass(int seat);
  static TableMove contra(int seat);
  static TableMove recontra(int seat);
  static TableMove card(int seat, const std::string& letter);
  static TableMove announce(int seat, bool declare);
};

// A bazar that ends in this contract: the seats before the bidder pass, the bidder bids, the others
// pass; with `contra` the next seat says it and the pair passes, or with `recontra` the bidder says it.
struct TableContract {
  int seat = 0;
  int value = 8;
  int suit = 0;  // 4: no trump
  bool capout = false;
  bool contra = false;
  bool recontra = false;
};

using TableHands = std::array<std::vector<std::string>, 4>;

// The stage the user's next table starts at. Unset members are left to the server.
struct TableSetup {
  std::optional<int> seat{};    // the player's seat
  std::optional<int> dealer{};  // the seat after the dealer opens the bazar and leads
  std::vector<TableHands> deals{};  // the first deals, eight letters per seat
  std::optional<std::array<int, 2>> scores{};  // the game score before the first round
  std::optional<int> scoreEnd{};               // instead of the room type's target
  std::optional<TableContract> contract{};
  std::vector<TableMove> moves{};  // after the contract's moves
  int autoCards = 0;               // then that many cards of the bots' choice (28: the last trick)
};

// Where an injected event goes: the user's table channel ("room_<id>_client") or own channel.
enum class TableChannel { Room, User };

struct TableSeat {
  int seat = 0;
  std::int64_t userId = 0;
  bool bot = false;
  bool left = false;
  std::vector<std::string> hand;
};

struct TablePlay {
  int seat = 0;
  std::int64_t userId = 0;
  std::string card;
};

struct TableTrick {
  std::vector<std::string> cards;  // in the order of play
  int startFrom = 0;               // the seat that led
  std::int64_t winnerUser = 0;
  int points = 0;
};

// One move of the round's bazar, in order.
struct TableBazarMove {
  int seat = 0;
  std::int64_t userId = 0;
  std::string kind;  // "bid", "pass", "contra" or "recontra"
  int value = 0;     // a bid's number and suit
  int suit = 0;
  bool capout = false;
};

struct TableContractState {
  std::int64_t userId = 0;
  int value = 0;
  int suit = 0;
  bool capout = false;
  std::int64_t contraUser = 0;    // 0: none
  std::int64_t recontraUser = 0;  // 0: none
};

// The server's record of a table (GET /game/state).
struct TableState {
  std::string roomId;
  std::string roomType;
  // "waiting", "seated", "dealing", "bazar", "contract", "play", "roundEnd", "roundScore", "redeal",
  // "ended" or "closed".
  std::string phase;
  int scoreEnd = 0;
  int state = 0;  // the state value the next move must carry
  int round = 0;  // deals so far
  int dealer = 0;
  std::vector<TableSeat> seats;
  // Who is to act: "bid", "recontra" or "card"; empty when nobody is.
  std::string turnKind;
  std::vector<std::int64_t> turnUserIds;
  std::vector<std::string> validCards;  // for "card"
  std::chrono::milliseconds turnTimeLeft{0};  // of the turn time shown to the players
  std::vector<TableBazarMove> bazarMoves;     // this round's
  // The contract; in the bazar the last number bid so far, with the contra once said.
  std::optional<TableContractState> contract;
  std::optional<int> trump;  // from the contract on; 4: no trump
  std::vector<TablePlay> board;    // the current trick
  std::vector<TableTrick> tricks;  // this round's closed tricks
  std::array<int, 2> roundPoints{};  // card points this round
  std::array<int, 2> scores{};       // the game score
  bool gameEnded = false;
  std::optional<int> winnerTeam;
  nlohmann::json rejected;  // the refused moves: {"t", "userId", "message", "reason"}
  nlohmann::json raw;       // the whole record

  // The seat of `userId`, or nullptr.
  const TableSeat* seatOf(std::int64_t userId) const;
};

// The fast room's video state of a player (tools/devserver/lib/fast-game.js).
struct FastGameState {
  bool holdsGame = false;  // a watched video paid for one fast game not yet played
  std::chrono::milliseconds nextVideoIn{0};
  int videosViewed = 0;
  std::chrono::milliseconds interval{0};  // the time between two videos
};

// What setFastGame changes; unset members stay.
struct FastGameChange {
  std::optional<bool> holdsGame{};
  std::optional<std::chrono::milliseconds> nextVideoIn{};
};

// One event a table sent.
struct TableEvent {
  double time = 0;                    // ms since the epoch
  std::optional<std::int64_t> toUser;  // nullopt: to every seat (the room channel)
  nlohmann::json payload;
};

}  // namespace tess::testing
