// The DevServer's game methods: the control commands under /game/ and the reading of the table's record.
#include <fmt/format.h>

#include "testing/devserver.h"

namespace tess::testing {
namespace {

using json = nlohmann::json;

// Joins a seat with a move's fields for the factories below. The seat stays out of the fields
// until setupBody merges the two for sending.
TableMove moveOf(int seat, json fields) { return TableMove{seat, std::move(fields)}; }

// Builds the body of /game/setup. Unset optionals, empty lists and a zero autoCards are left out,
// so a setup with just seat 2 and dealer 0 for user 81 becomes {"userId": 81, "seat": 2, "dealer":
// 0}.
json setupBody(std::int64_t userId, const TableSetup& setup) {
  json body{{"userId", userId}};
  if (setup.seat) body["seat"] = *setup.seat;
  if (setup.dealer) body["dealer"] = *setup.dealer;
  if (!setup.deals.empty()) {
    json deals = json::array();
    // Adds four arrays of letters, one per seat. A single deal therefore still travels as an array
    // of deals, three levels deep.
    for (const auto& hands : setup.deals) deals.push_back(json(hands));
    body["deals"] = std::move(deals);
  }
  if (setup.scores) body["scores"] = *setup.scores;
  if (setup.scoreEnd) body["scoreEnd"] = *setup.scoreEnd;
  if (setup.contract) {
    const auto& c = *setup.contract;
    // A contract is sent whole, defaults included: seat 1, value 9, suit 3 also carries capout,
    // contra and recontra as false.
    body["contract"] = {{"seat", c.seat},     {"value", c.value},   {"suit", c.suit},
                        {"capout", c.capout}, {"contra", c.contra}, {"recontra", c.recontra}};
  }
  if (!setup.moves.empty()) {
    json moves = json::array();
    for (const auto& m : setup.moves) {
      // Works on a copy because the setup is const. The seat joins the same object, so card(0,
      // "j") is sent as {"card": "j", "seat": 0}, and a "seat" already among the fields would be
      // overwritten.
      json move = m.fields;
      move["seat"] = m.seat;
      moves.push_back(std::move(move));
    }
    body["moves"] = std::move(moves);
  }
  if (setup.autoCards > 0) body["autoCards"] = setup.autoCards;
  return body;
}

// Turns null, or anything else that is not an integer, into 0, the value TableContractState uses
// for "none". The callers' at() still requires the key itself to be there.
std::int64_t idOf(const json& value) { return value.is_number_integer() ? value.get<std::int64_t>() : 0; }

// Copies the reply field by field. A missing key read with at(), or a wrong type, throws
// json::exception, which tableState converts, so no half-read table gets out. The turn, bazar,
// contract, trump and winnerTeam keys must exist too, but may hold null, which leaves the member
// at its default.
TableState readTable(const json& t) {
  TableState table;
  table.raw = t;
  table.roomId = t.at("roomId").get<std::string>();
  table.roomType = t.at("roomType").get<std::string>();
  table.phase = t.at("phase").get<std::string>();
  table.scoreEnd = t.at("scoreEnd").get<int>();
  table.state = t.at("state").get<int>();
  table.round = t.at("round").get<int>();
  table.dealer = t.at("dealer").get<int>();
  for (const auto& s : t.at("seats")) {
    // The values follow the member order of TableSeat. Swapping bot and left would still compile,
    // so keep both lists in step.
    table.seats.push_back({s.at("seat").get<int>(), s.at("userId").get<std::int64_t>(), s.at("bot").get<bool>(),
                           s.at("left").get<bool>(), s.at("hand").get<std::vector<std::string>>()});
  }
  if (const auto& turn = t.at("turn"); turn.is_object()) {
    table.turnKind = turn.at("kind").get<std::string>();
    table.turnUserIds = turn.at("userIds").get<std::vector<std::int64_t>>();
    if (turn.contains("validCards")) table.validCards = turn.at("validCards").get<std::vector<std::string>>();
    table.turnTimeLeft = std::chrono::milliseconds{turn.at("timeLeftMs").get<std::int64_t>()};
  }
  if (const auto& bazar = t.at("bazar"); bazar.is_object()) {
    for (const auto& m : bazar.at("moves")) {
      // value() supplies the default for a missing key, which lets a move without a number read as
      // 0, 0, false. A key that is present but null would throw instead.
      table.bazarMoves.push_back({m.at("seat").get<int>(), m.at("userId").get<std::int64_t>(),
                                  m.at("kind").get<std::string>(), m.value("value", 0), m.value("suit", 0),
                                  m.value("capout", false)});
    }
    // The contract is nested in the bazar, so a table whose bazar is null has no contract either.
    if (const auto& c = bazar.at("contract"); c.is_object()) {
      table.contract = TableContractState{idOf(c.at("userId")), c.at("value").get<int>(), c.at("suit").get<int>(),
                                          c.at("capout").get<bool>(), idOf(c.at("contraUser")),
                                          idOf(c.at("recontraUser"))};
    }
  }
  // Suit 0 is a real trump, so "not decided yet" has to be nullopt and cannot be 0. The same goes
  // for winnerTeam below, where 0 is a team.
  if (t.at("trump").is_number_integer()) table.trump = t.at("trump").get<int>();
  for (const auto& p : t.at("board")) {
    table.board.push_back({p.at("seat").get<int>(), p.at("userId").get<std::int64_t>(), p.at("card").get<std::string>()});
  }
  for (const auto& tr : t.at("tricks")) {
    table.tricks.push_back({tr.at("cards").get<std::vector<std::string>>(), tr.at("startFrom").get<int>(),
                            tr.at("winnerUser").get<std::int64_t>(), tr.at("points").get<int>()});
  }
  // Reading into a fixed array throws when the server sends fewer than two numbers.
  table.roundPoints = t.at("roundPoints").get<std::array<int, 2>>();
  table.scores = t.at("scores").get<std::array<int, 2>>();
  table.gameEnded = t.at("gameEnded").get<bool>();
  if (t.at("winnerTeam").is_number_integer()) table.winnerTeam = t.at("winnerTeam").get<int>();
  table.rejected = t.at("rejected");
  return table;
}

}  // namespace

TableMove TableMove::bid(int seat, int value, int suit, bool capout) {
  return moveOf(seat, {{"bid", {{"value", value}, {"suit", suit}, {"capout", capout}}}});
}
TableMove TableMove::pass(int seat) { return moveOf(seat, {{"pass", true}}); }
TableMove TableMove::contra(int seat) { return moveOf(seat, {{"contra", true}}); }
TableMove TableMove::recontra(int seat) { return moveOf(seat, {{"recontra", true}}); }
TableMove TableMove::card(int seat, const std::string& letter) { return moveOf(seat, {{"card", letter}}); }
// A false `declare` is sent as {"announce": false}, which is not the same as sending no announce
// move.
TableMove TableMove::announce(int seat, bool declare) { return moveOf(seat, {{"announce", declare}}); }

// The pointer leads into `seats`: it dangles once this TableState is destroyed or its seats
// change, so keep the state in a variable rather than calling this on a temporary.
const TableSeat* TableState::seatOf(std::int64_t userId) const {
  for (const auto& seat : seats) {
    if (seat.userId == userId) return &seat;
  }
  return nullptr;
}

void DevServer::setGameSettings(const GameSettings& settings) const {
  json body = json::object();
  // The test is on the optional, not on its value, so a time scale of 0 is sent. With no member
  // set the body is an empty object.
  if (settings.timeScale) body["timeScale"] = *settings.timeScale;
  if (settings.turnTimeout) body["turnTimeoutMs"] = settings.turnTimeout->count();
  if (settings.seed) body["seed"] = *settings.seed;
  control("POST", "/game/settings", body);
}

void DevServer::setTableSetup(std::int64_t userId, const TableSetup& setup) const {
  control("POST", "/game/setup", setupBody(userId, setup));
}

void DevServer::injectTableEvent(std::int64_t userId, const json& payload, TableChannel channel) const {
  control("POST", "/game/inject",
          {{"userId", userId}, {"payload", payload}, {"channel", channel == TableChannel::Room ? "room" : "user"}});
}

void DevServer::replaceNextCard(std::int64_t userId, const std::string& card) const {
  control("POST", "/game/replace-card", {{"userId", userId}, {"card", card}});
}

TableState DevServer::tableState(std::int64_t userId) const {
  // Stays outside the try block: errors from control() pass through as they are, and the catch
  // below handles just a reply of unexpected shape.
  const auto reply = control("GET", fmt::format("/game/state?userId={}", userId));
  try {
    return readTable(reply.at("table"));
  } catch (const json::exception& e) {
    throw DevServerError(fmt::format("DevServer: unexpected table record: {}", e.what()));
  }
}

std::vector<TableEvent> DevServer::tableEvents(std::int64_t userId) const {
  const auto reply = control("GET", fmt::format("/game/events?userId={}", userId));
  std::vector<TableEvent> events;
  try {
    for (const auto& e : reply.at("events")) {
      const auto& to = e.at("to");
      // An integer "to" names one user; any other value, such as null, becomes nullopt, meaning
      // the room channel.
      events.push_back({e.at("t").get<double>(),
                        to.is_number_integer() ? std::optional<std::int64_t>(to.get<std::int64_t>()) : std::nullopt,
                        e.at("payload")});
    }
  } catch (const json::exception& e) {
    throw DevServerError(fmt::format("DevServer: unexpected table events: {}", e.what()));
  }
  return events;
}

FastGameState DevServer::fastGameState(std::int64_t userId) const {
  const auto reply = control("GET", fmt::format("/fast-game?userId={}", userId));
  try {
    const auto& f = reply.at("fastGame");
    return {f.at("holdsGame").get<bool>(), std::chrono::milliseconds{f.at("nextVideoInMs").get<std::int64_t>()},
            f.at("videosViewed").get<int>(), std::chrono::milliseconds{f.at("intervalMs").get<std::int64_t>()}};
  } catch (const json::exception& e) {
    throw DevServerError(fmt::format("DevServer: unexpected fast-game state: {}", e.what()));
  }
}

void DevServer::setFastGame(std::int64_t userId, const FastGameChange& change) const {
  json body{{"userId", userId}};
  if (change.holdsGame) body["holdsGame"] = *change.holdsGame;
  if (change.nextVideoIn) body["nextVideoInMs"] = change.nextVideoIn->count();
  control("POST", "/fast-game", body);
}

// Uses the same path as setFastGame but sends no userId, so the interval is not tied to one
// player.
void DevServer::setFastGameInterval(std::chrono::milliseconds interval) const {
  control("POST", "/fast-game", {{"intervalMs", interval.count()}});
}

}  // namespace tess::testing
