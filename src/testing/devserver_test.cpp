/*
 * Checks the test server from two sides at once: as a client over HTTPS or a websocket, and
 * through DevServer's control methods, which must report what the client did. DevServerTest cases
 * share the server returned by server(), while the other tests start their own because they need
 * start options, tables, fast-game state or its destruction. In the table tests BarePlayer is the
 * client: its constructor signs on, and its later reads discard frames that do not match, so
 * events have to be awaited in the order they arrive. A table's setup is sent before the player's
 * search, since it applies to his next table.
 */
#include "testing/shared_devserver.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <fmt/format.h>

#include "testing/tls_test_client.h"

namespace tess::testing {
namespace {

using json = nlohmann::json;

class DevServerTest : public tess::testing::SharedDevServerTest {
 protected:

  // `headers` is raw header text, so a caller must end each header line with \r\n itself.
  static HttpsReply get(const std::string& target, const std::string& headers = {}) {
    return httpsRequest(server().port(), server().caFile(), "GET", target, headers);
  }

};

TEST_F(DevServerTest, ReportsItsPortsAndTheTestCa) {
  EXPECT_GT(server().port(), 0);
  EXPECT_GT(server().controlPort(), 0);
  EXPECT_EQ(server().proxyPort(), 0);
  EXPECT_TRUE(std::filesystem::exists(server().caFile()));
  EXPECT_EQ(server().socketUrl("T"),
            "wss://127.0.0.1:" + std::to_string(server().port()) + "/socket/socketcluster/?token=T");
  EXPECT_EQ(server().httpsBase(), "https://127.0.0.1:" + std::to_string(server().port()));
}

TEST_F(DevServerTest, MintedTokensPassTheJwtCheckAndExpiredOnesDoNot) {
  const auto ok = get("/api/tournament/room?id=spring-cup", "jwt: " + server().mintToken(42) + "\r\n");
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(json::parse(ok.body).at("rooms").at(0).at("_id"), "spring-cup-micro");

  // Two different refusals follow: a request with no token, and one whose token is signed but out
  // of date. The lifetime of -60 seconds puts the expiry a minute in the past, which spares the
  // test a wait.
  EXPECT_EQ(get("/api/tournament/room?id=5").status, 401);
  const auto expired = server().mintToken(42, std::chrono::seconds{-60});
  EXPECT_EQ(get("/api/tournament/room?id=5", "jwt: " + expired + "\r\n").status, 401);
}

TEST_F(DevServerTest, RecordsEveryHttpsRequest) {
  httpsRequest(server().port(), server().caFile(), "POST", "/api/tournament/join/",
               "Content-Type: application/json\r\n", R"({"tournamentId":"t1"})");
  get("/api/tournament/room?id=9", "jwt: abc\r\n");

  const auto requests = server().requests();
  // An exact count works only if the shared server holds no requests from earlier tests when this
  // one starts.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/api/tournament/join/");
  EXPECT_EQ(requests[0].body, R"({"tournamentId":"t1"})");
  // The target "/api/tournament/room?id=9" is recorded in two parts, and the question mark stays
  // with the query.
  EXPECT_EQ(requests[1].path, "/api/tournament/room");
  EXPECT_EQ(requests[1].query, "?id=9");
  EXPECT_EQ(requests[1].headers.at("jwt"), "abc");
  // Not strictly less, because both requests can arrive within the same clock tick.
  EXPECT_LE(requests[0].time, requests[1].time);
}

TEST_F(DevServerTest, ErrorLogChecksTheSecretHeader) {
  const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
  // Sends the same form each time, so the Secret header alone decides between 403 and 200:
  // missing, wrong, then right.
  const auto post = [&](const std::string& headers) {
    return httpsRequest(server().port(), server().caFile(), "POST", "/api/error_log/", headers,
                        "userId=7&type=players_info&message=none");
  };
  EXPECT_EQ(post(form).status, 403);
  EXPECT_EQ(post(form + "Secret: ffffffffffffffffffffffffffffffff\r\n").status, 403);
  EXPECT_EQ(post(form + "Secret: " + DevServer::errorLogSecret() + "\r\n").status, 200);

  const auto log = server().errorLog();
  // Three posts but one entry: the two refused ones must leave nothing in the log.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].at("type"), "players_info");
}

TEST_F(DevServerTest, HttpBehavioursOverrideTheAnswerUntilCleared) {
  const std::string path = "/api/tournament/v2/list/";
  // `json` and `empty` are separate because an empty body and a non-JSON body both fail to parse;
  // `empty` tells them apart.
  struct Case {
    const char* name;
    HttpBehaviour behaviour;
    int status;
    bool json;
    bool empty;
  };
  const Case cases[] = {
      {"status 500", {.delay = {}, .status = 500, .body = HttpBehaviour::Body::Normal}, 500, true, false},
      {"empty body", {.delay = {}, .status = {}, .body = HttpBehaviour::Body::Empty}, 200, false, true},
      {"not JSON", {.delay = {}, .status = {}, .body = HttpBehaviour::Body::NotJson}, 200, false, false},
      {"slow", {.delay = std::chrono::milliseconds{50}, .status = {}, .body = HttpBehaviour::Body::Normal}, 200, true,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing is cleared between cases, so this also shows that a new behaviour replaces the old
    // one whole: the 500 of the first case must not survive into the second, which leaves the
    // status unset and expects 200.
    server().setHttpBehaviour(path, c.behaviour);
    const auto reply = get(path);
    EXPECT_EQ(reply.status, c.status);
    // With exceptions turned off, parse() returns a discarded value for bad text, so both outcomes
    // can be compared with the expected flag.
    EXPECT_EQ(!json::parse(reply.body, nullptr, false).is_discarded(), c.json);
    EXPECT_EQ(reply.body.empty(), c.empty);
  }
  server().clearHttpBehaviour(path);
  const auto normal = get(path);
  EXPECT_EQ(normal.status, 200);
  EXPECT_TRUE(json::parse(normal.body).is_array()) << "the list of tournaments";
}

TEST_F(DevServerTest, ReadsBackTheFramesAWebSocketClientSent) {
  BareWebSocket ws(server().port(), server().caFile(), "/socket/socketcluster/?token=" + server().mintToken(77));
  ws.sendText(R"({"event":"#handshake","data":{"authToken":null},"cid":1})");
  // The reads rely on the server's order: the reply to cid 1 first, then the token event. "listen"
  // comes only after both MobileAuth events, so they have to be sent before the third read.
  EXPECT_EQ(json::parse(ws.readText()).at("rid"), 1);
  EXPECT_EQ(json::parse(ws.readText()).at("event"), "#setAuthToken");
  ws.sendText(R"({"event":"MobileAuth","data":1})");
  ws.sendText(R"({"event":"MobileAuth","data":{"device_type":"android"}})");
  EXPECT_EQ(json::parse(ws.readText()).at("event"), "listen");

  // Published before the client has subscribed, so it must not be delivered: the next frame read
  // is the reply to cid 2, not this event.
  server().push(77, {{"event", 7}});
  ws.sendText(R"({"event":"#subscribe","data":{"channel":"user_77_client"},"cid":2})");
  EXPECT_EQ(json::parse(ws.readText()).at("rid"), 2);
  ws.sendText("#2");

  const auto pong = server().waitForFrame(77, [](const ReceivedFrame& f) { return f.text == "#2"; });
  ASSERT_TRUE(pong.has_value());
  // A timeout of zero asks about the frames already there, so the expected miss does not cost the
  // default ten seconds.
  EXPECT_FALSE(server().waitForFrame(77, [](const ReceivedFrame& f) { return f.text == "never sent"; },
                                     std::chrono::milliseconds{0}));
  // The five frames are the handshake, two MobileAuth events, the subscription and "#2", which
  // fixes the indexes used below. Index 2 is the second MobileAuth, the one whose data is an
  // object.
  ASSERT_TRUE(server().waitUntil([&] { return server().framesFrom(77).size() == 5; }));
  const auto frames = server().framesFrom(77);
  EXPECT_EQ(frames[0].json().at("event"), "#handshake");
  EXPECT_EQ(frames[2].json().at("data").at("device_type"), "android");
  EXPECT_EQ(frames[4].text, "#2");
  EXPECT_TRUE(frames[4].json().is_discarded());
  const auto conns = server().connections(77);
  ASSERT_FALSE(conns.empty());
  EXPECT_EQ(conns.back().userId, 77);
  EXPECT_TRUE(conns.back().open);
}

TEST_F(DevServerTest, StopListeningRefusesConnectionsAndStartListeningServesTheSamePort) {
  const int port = server().port();
  server().stopListening();
  // The status still answers because control commands go to a port of their own, which
  // stopListening leaves open.
  EXPECT_FALSE(server().status().at("listening").get<bool>());
  EXPECT_THROW(get("/api/tournament/v2/list/"), std::runtime_error);
  server().startListening();
  // port() returns a stored number, so this line alone proves little; the request after it shows
  // that the old port is served again.
  EXPECT_EQ(server().port(), port);
  EXPECT_EQ(get("/api/tournament/v2/list/").status, 200);
}

TEST_F(DevServerTest, RefusedControlCommandsThrow) {
  // Two kinds of refusal: a command that does not exist, and a known one whose userId is not a
  // number.
  EXPECT_THROW(server().control("POST", "/no-such-command"), DevServerError);
  EXPECT_THROW(server().control("POST", "/push", {{"userId", "x"}}), DevServerError);
}

TEST(DevServerOptionsTest, UntrustedServerFailsVerificationAgainstTheTestCa) {
  DevServer untrusted({.untrusted = true});
  try {
    // The client trusts caFile(), but this server's certificate comes from the unrelated CA, so
    // the constructor is expected to throw during the handshake. FAIL() is reached only if it does
    // not.
    TlsTestClient client(untrusted.port(), untrusted.caFile());
    FAIL() << "the handshake should have failed";
  } catch (const std::runtime_error& e) {
    // The text is checked because a refused connection could also surface as a runtime_error and
    // would otherwise pass for a failed verification.
    EXPECT_NE(std::string(e.what()).find("certificate verify failed"), std::string::npos) << e.what();
  }
}

TEST(DevServerOptionsTest, ProxyTunnelsReachTheServerAndAreCounted) {
  DevServer server({.proxy = true});
  ASSERT_GT(server.proxyPort(), 0);
  EXPECT_EQ(server.proxyTunnels(), 0);
  // The third argument sends the connection through the proxy. The request asks for "Connection:
  // close" because readUntilClose() needs the server to end the stream.
  TlsTestClient client(server.port(), server.caFile(), server.proxyPort());
  client.write("GET /api/tournament/v2/list/ HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  // rfind with position 0 can match only at the start, so this tests that the reply begins with
  // the status line.
  EXPECT_EQ(client.readUntilClose().rfind("HTTP/1.1 200", 0), 0u);
  EXPECT_EQ(server.proxyTunnels(), 1);
}

// A player on a bare websocket: signed on, with his own channel subscribed.
class BarePlayer {
 public:
  // Returns once the user's own channel is subscribed, so a test can publish straight away without
  // missing the answer.
  BarePlayer(const DevServer& server, std::int64_t userId)
      : id_(userId), ws_(server.port(), server.caFile(), "/socket/socketcluster/?token=" + server.mintToken(userId)) {
    ws_.sendText(R"({"event":"#handshake","data":{"authToken":null},"cid":1})");
    // The MobileAuth events are sent from inside the wait: they must follow the handshake reply,
    // and "listen", which ends the wait, does not come without them.
    readUntil([](const json& f) { return f.value("event", "") == "listen"; }, [&] {
      ws_.sendText(R"({"event":"MobileAuth","data":1})");
      ws_.sendText(R"({"event":"MobileAuth","data":{"device_type":"android"}})");
    });
    subscribe(fmt::format("user_{}_client", id_));
  }

  void subscribe(const std::string& channel) {
    // Numbers start at 11, clear of the handshake's 1. Waiting for the matching rid confirms the
    // subscription, but other frames that arrive before that reply are dropped.
    const int cid = ++cid_;
    ws_.sendText(json{{"event", "#subscribe"}, {"data", {{"channel", channel}}}, {"cid", cid}}.dump());
    readUntil([&](const json& f) { return f.value("rid", 0) == cid; });
  }

  void publish(const std::string& channel, const json& data) {
    // Does not wait for a reply. It still takes a fresh cid, so a late reply cannot be mistaken
    // for that of a later subscribe().
    ws_.sendText(json{{"event", "#publish"}, {"data", {{"channel", channel}, {"data", data}}}, {"cid", ++cid_}}.dump());
  }

  // The next publication carrying the event `code`: {"channel", "data"}. The reads time out.
  json nextEvent(int code) {
    // The name is tested first because other frames lack the nested "data" that at() would demand.
    // The result is the publication, so callers reach the event itself with one more at("data").
    return readUntil([&](const json& f) {
      return f.value("event", "") == "#publish" && f.at("data").at("data").value("event", -1) == code;
    }).at("data");
  }

 private:
  // Reads frames until one matches, for 10 s at most (the server's pings keep each read short);
  // `first` runs once the first frame (the handshake reply) is in.
  json readUntil(const std::function<bool(const json&)>& match, const std::function<void()>& first = {}) {
    // The deadline is looked at between reads and cannot interrupt one that blocks, so the wait
    // can overrun by the length of a read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{10};
    for (bool firstFrame = true;; firstFrame = false) {
      if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("no such frame came within 10 s");
      // A ping such as "#1" is not JSON and parses as discarded. The is_object() test below then
      // skips it, and also protects the matchers, whose value() calls throw on anything but an
      // object.
      const auto frame = json::parse(ws_.readText(), nullptr, false);
      if (firstFrame && first) first();
      if (frame.is_object() && match(frame)) return frame;
    }
  }

  std::int64_t id_;
  BareWebSocket ws_;
  int cid_ = 10;
};

TEST(DevServerGameTest, SeatsAPlayerAtAGivenStageAndReportsTheTable) {
  DevServer server({.timeScale = 0});
  // One row per seat, 32 different letters in all. Seat 1 holds "i" and "m", the two cards he may
  // answer "j" with. Dealer 3 in the setup below makes seat 0 the opener and the leader, as the
  // contract and the first card require.
  const TableHands deal{{{"a", "b", "c", "j", "r", "z", "l", "t"},
                         {"d", "e", "h", "i", "m", "q", "u", "y"},
                         {"f", "g", "k", "o", "s", "w", "C", "D"},
                         {"n", "p", "v", "x", "A", "B", "E", "F"}}};
  // Seat 0 bids 8 in hearts and leads the 8 of diamonds; the player at seat 1 must follow.
  server.setTableSetup(78, {.seat = 1,
                            .dealer = 3,
                            .deals = {deal},
                            .contract = TableContract{.seat = 0, .value = 8, .suit = 0},
                            .moves = {TableMove::card(0, "j")}});
  BarePlayer player(server, 78);
  player.publish("user_78_server", {{"event", 1}, {"tournament", false}, {"battle", false}, {"roomType", "test"}});
  EXPECT_EQ(player.nextEvent(21).at("data").at("allowPlay"), true);
  // The room's channel name is built from this id, so event 2 has to be read before the
  // subscription, and the cards after it.
  const auto roomId = player.nextEvent(2).at("data").at("roomId").get<std::string>();
  player.subscribe("room_" + roomId + "_client");
  EXPECT_EQ(player.nextEvent(4).at("data").at("cards"), json(deal[1]));
  EXPECT_EQ(player.nextEvent(5).at("data").at("cards"), json({"i", "m"}));

  auto table = server.tableState(78);
  EXPECT_EQ(table.roomId, roomId);
  EXPECT_EQ(table.roomType, "test");
  EXPECT_EQ(table.phase, "play");
  ASSERT_EQ(table.seats.size(), 4u);
  ASSERT_NE(table.seatOf(78), nullptr);
  EXPECT_EQ(table.seatOf(78)->seat, 1);
  EXPECT_EQ(table.seatOf(78)->hand, deal[1]);
  EXPECT_TRUE(table.seats[0].bot);
  EXPECT_EQ(table.turnKind, "card");
  EXPECT_EQ(table.turnUserIds, std::vector<std::int64_t>{78});
  EXPECT_EQ(table.validCards, (std::vector<std::string>{"i", "m"}));
  ASSERT_EQ(table.board.size(), 1u);
  EXPECT_EQ(table.board[0].card, "j");
  ASSERT_TRUE(table.contract.has_value());
  EXPECT_EQ(table.contract->userId, table.seats[0].userId);
  EXPECT_EQ(table.contract->value, 8);
  // Nobody said contra, which readTable reports as 0.
  EXPECT_EQ(table.contract->contraUser, 0);
  // Holds only when the optional has a value: an undecided trump would not equal suit 0.
  EXPECT_EQ(table.trump, 0);
  EXPECT_EQ(table.dealer, 3);
  // A range, because the turn clock keeps running: time scale 0 removes the server's waits but
  // does not scale the players' turn time.
  EXPECT_GT(table.turnTimeLeft.count(), 0);
  EXPECT_LE(table.turnTimeLeft, std::chrono::milliseconds{15000});
  ASSERT_EQ(table.bazarMoves.size(), 4u) << "the bid and three passes";
  EXPECT_EQ(table.bazarMoves[0].kind, "bid");
  EXPECT_EQ(table.bazarMoves[0].seat, 0);
  EXPECT_EQ(table.bazarMoves[0].value, 8);
  EXPECT_EQ(table.bazarMoves[3].kind, "pass");

  server.injectTableEvent(78, {{"event", 19}, {"userId", 78}, {"isBlot", "blot"}});
  // No channel was passed to injectTableEvent, so the default, the room's channel, must carry the
  // event.
  EXPECT_EQ(player.nextEvent(19).at("channel"), "room_" + roomId + "_client");

  // The replacement must outlast a refused move. The first publication carries an old state (one
  // less than the current) and is rejected; the second carries the current one and asks for "i",
  // but "m" is played.
  server.replaceNextCard(78, "m");
  player.publish("room_" + roomId + "_server",
                 {{"card", "i"}, {"roomId", roomId}, {"state", table.state - 1}, {"event", 8}});
  player.publish("room_" + roomId + "_server",
                 {{"card", "i"}, {"roomId", roomId}, {"state", table.state}, {"event", 8}});
  json played;
  // Event 7 also reports the other players' cards, so those are skipped until the user's own
  // comes.
  do {
    played = player.nextEvent(7).at("data");
  } while (played.at("userId") != 78);
  EXPECT_EQ(played.at("card"), "m") << "the server plays the replacement";

  // The earlier `table` is a snapshot, so the record is fetched again to see the rejection. One
  // entry means the second move was accepted.
  table = server.tableState(78);
  ASSERT_EQ(table.rejected.size(), 1u) << table.rejected.dump();
  EXPECT_NE(table.rejected[0].at("reason").get<std::string>().find("stale state"), std::string::npos);
  const auto events = server.tableEvents(78);
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[0].toUser, 78);
  EXPECT_EQ(events[0].payload.at("event"), 21);
  const auto seating = std::find_if(events.begin(), events.end(), [](const TableEvent& e) { return e.payload.at("event") == 16; });
  // Must stop the test here, because the next line dereferences the iterator.
  ASSERT_NE(seating, events.end());
  EXPECT_FALSE(seating->toUser.has_value());

  server.setGameSettings({.timeScale = 0.5, .turnTimeout = std::chrono::milliseconds{4000}, .seed = 9});
  // Posting the default empty object changes nothing and returns the settings, which makes it a
  // way to read them back.
  const auto settings = server.control("POST", "/game/settings").at("settings");
  EXPECT_EQ(settings.at("timeScale"), 0.5);
  EXPECT_EQ(settings.at("turnTimeoutMs"), 4000);
  // User 79 never searched for a table, so there is none to report. Seat 4 in the next line lies
  // outside the range 0 to 3.
  EXPECT_THROW(server.tableState(79), DevServerError);
  EXPECT_THROW(server.setTableSetup(79, {.seat = 4}), DevServerError);
}

TEST(DevServerGameTest, APlayerWhoComesBackIsSentTheRoomAgainAndTheTableAsItStands) {
  DevServer server({.timeScale = 0});
  // With dealer 0, seat 1 opens the bazar, bids 9 in suit 3 and leads, so the player at seat 2 is
  // next to play. No hands are given, which is why later checks compare with the server's record
  // and not with fixed letters.
  server.setTableSetup(81, {.seat = 2, .dealer = 0, .contract = TableContract{.seat = 1, .value = 9, .suit = 3}});
  std::string roomId;
  {
    BarePlayer player(server, 81);
    player.publish("user_81_server", {{"event", 1}, {"tournament", false}, {"battle", false}, {"roomType", "test"}});
    roomId = player.nextEvent(2).at("data").at("roomId").get<std::string>();
    player.subscribe("room_" + roomId + "_client");
    // Waits for his turn before leaving: at time scale 0 the table stands still only while it
    // waits for a player, and the comparisons below need it unchanged.
    player.nextEvent(5);
  }  // the connection is cut on his turn
  BarePlayer back(server, 81);
  back.publish("user_81_server", {{"event", 0}});
  EXPECT_EQ(back.nextEvent(2).at("data").at("roomId"), roomId);
  back.subscribe("room_" + roomId + "_client");
  // Unwraps two levels: the event inside the publication, then the welcome's own data inside the
  // event.
  const auto data = back.nextEvent(14).at("data").at("data");

  const auto table = server.tableState(81);
  ASSERT_NE(table.seatOf(81), nullptr);
  EXPECT_EQ(data.at("cards"), json(table.seatOf(81)->hand));
  EXPECT_EQ(data.at("state"), table.state);
  EXPECT_EQ(data.at("bazarState"), -1);
  EXPECT_EQ(data.at("bazarInfo").at("user"), table.contract->userId);
  EXPECT_EQ(data.at("bazarInfo").at("cardType"), 3);
  EXPECT_EQ(back.nextEvent(30).at("data").at("userId"), table.turnUserIds.at(0));
  // Compares just the number of playable cards, not the letters.
  EXPECT_EQ(back.nextEvent(5).at("data").at("cards").size(), table.validCards.size());
  const auto events = server.tableEvents(81);
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const TableEvent& e) { return e.payload.at("event") == 14; }))
      << "the welcome is recorded with the table's events";
}

TEST(DevServerGameTest, FastGameVideosAreStateThatTestsCanSet) {
  DevServer server;
  EXPECT_FALSE(server.fastGameState(90).holdsGame);
  server.setFastGameInterval(std::chrono::minutes{90});
  server.setFastGame(90, {.holdsGame = true, .nextVideoIn = std::chrono::seconds{30}});
  const auto state = server.fastGameState(90);
  EXPECT_TRUE(state.holdsGame);
  // The countdown has been running since it was set to 30 seconds, so the test allows up to five
  // seconds for the calls in between.
  EXPECT_GT(state.nextVideoIn, std::chrono::seconds{25});
  EXPECT_LE(state.nextVideoIn, std::chrono::seconds{30});
  EXPECT_EQ(state.interval, std::chrono::minutes{90});
  EXPECT_EQ(state.videosViewed, 0);
}

TEST(DevServerOptionsTest, DestroyingTheObjectStopsTheServer) {
  int pid = 0;
  {
    DevServer server;
    pid = server.pid();
    // Signal 0 delivers nothing and only tests whether the process exists. The pid is copied out
    // of the block because the object is gone by the second check.
    ASSERT_EQ(::kill(pid, 0), 0);
  }
  // A child that has exited but has not been waited for still counts as existing, so this passes
  // only if the destructor has also reaped the process.
  EXPECT_NE(::kill(pid, 0), 0);
}

}  // namespace
}  // namespace tess::testing
