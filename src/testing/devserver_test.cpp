#include "testing/shared_devserver.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>

#include "testing/tls_test_client.h"

namespace tess::testing {
namespace {

using json = nlohmann::json;

class DevServerTest : public tess::testing::SharedDevServerTest {
 protected:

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
  const auto ok = get("/api/tournament/room?id=5", "jwt: " + server().mintToken(42) + "\r\n");
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(json::parse(ok.body).at("id"), "5");

  EXPECT_EQ(get("/api/tournament/room?id=5").status, 401);
  const auto expired = server().mintToken(42, std::chrono::seconds{-60});
  EXPECT_EQ(get("/api/tournament/room?id=5", "jwt: " + expired + "\r\n").status, 401);
}

TEST_F(DevServerTest, RecordsEveryHttpsRequest) {
  httpsRequest(server().port(), server().caFile(), "POST", "/api/tournament/join/",
               "Content-Type: application/json\r\n", R"({"tournamentId":"t1"})");
  get("/api/tournament/room?id=9", "jwt: abc\r\n");

  const auto requests = server().requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/api/tournament/join/");
  EXPECT_EQ(requests[0].body, R"({"tournamentId":"t1"})");
  EXPECT_EQ(requests[1].path, "/api/tournament/room");
  EXPECT_EQ(requests[1].query, "?id=9");
  EXPECT_EQ(requests[1].headers.at("jwt"), "abc");
  EXPECT_LE(requests[0].time, requests[1].time);
}

TEST_F(DevServerTest, ErrorLogChecksTheSecretHeader) {
  const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
  const auto post = [&](const std::string& headers) {
    return httpsRequest(server().port(), server().caFile(), "POST", "/api/error_log/", headers,
                        "userId=7&type=players_info&message=none");
  };
  EXPECT_EQ(post(form).status, 403);
  EXPECT_EQ(post(form + "Secret: ffffffffffffffffffffffffffffffff\r\n").status, 403);
  EXPECT_EQ(post(form + "Secret: " + DevServer::errorLogSecret() + "\r\n").status, 200);

  const auto log = server().errorLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].at("type"), "players_info");
}

TEST_F(DevServerTest, HttpBehavioursOverrideTheAnswerUntilCleared) {
  const std::string path = "/api/tournament/v2/list/";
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
    server().setHttpBehaviour(path, c.behaviour);
    const auto reply = get(path);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(!json::parse(reply.body, nullptr, false).is_discarded(), c.json);
    EXPECT_EQ(reply.body.empty(), c.empty);
  }
  server().clearHttpBehaviour(path);
  const auto normal = get(path);
  EXPECT_EQ(normal.status, 200);
  EXPECT_TRUE(json::parse(normal.body).contains("tournaments"));
}

TEST_F(DevServerTest, ReadsBackTheFramesAWebSocketClientSent) {
  BareWebSocket ws(server().port(), server().caFile(), "/socket/socketcluster/?token=" + server().mintToken(77));
  ws.sendText(R"({"event":"#handshake","data":{"authToken":null},"cid":1})");
  EXPECT_EQ(json::parse(ws.readText()).at("rid"), 1);
  EXPECT_EQ(json::parse(ws.readText()).at("event"), "#setAuthToken");
  ws.sendText(R"({"event":"MobileAuth","data":1})");
  ws.sendText(R"({"event":"MobileAuth","data":{"device_type":"android"}})");
  EXPECT_EQ(json::parse(ws.readText()).at("event"), "listen");

  server().push(77, {{"event", 7}});
  ws.sendText(R"({"event":"#subscribe","data":{"channel":"user_77_client"},"cid":2})");
  EXPECT_EQ(json::parse(ws.readText()).at("rid"), 2);
  ws.sendText("#2");

  const auto pong = server().waitForFrame(77, [](const ReceivedFrame& f) { return f.text == "#2"; });
  ASSERT_TRUE(pong.has_value());
  EXPECT_FALSE(server().waitForFrame(77, [](const ReceivedFrame& f) { return f.text == "never sent"; },
                                     std::chrono::milliseconds{0}));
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
  EXPECT_FALSE(server().status().at("listening").get<bool>());
  EXPECT_THROW(get("/api/tournament/v2/list/"), std::runtime_error);
  server().startListening();
  EXPECT_EQ(server().port(), port);
  EXPECT_EQ(get("/api/tournament/v2/list/").status, 200);
}

TEST_F(DevServerTest, RefusedControlCommandsThrow) {
  EXPECT_THROW(server().control("POST", "/no-such-command"), DevServerError);
  EXPECT_THROW(server().control("POST", "/push", {{"userId", "x"}}), DevServerError);
}

TEST(DevServerOptionsTest, UntrustedServerFailsVerificationAgainstTheTestCa) {
  DevServer untrusted({.untrusted = true});
  try {
    TlsTestClient client(untrusted.port(), untrusted.caFile());
    FAIL() << "the handshake should have failed";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("certificate verify failed"), std::string::npos) << e.what();
  }
}

TEST(DevServerOptionsTest, ProxyTunnelsReachTheServerAndAreCounted) {
  DevServer server({.proxy = true});
  ASSERT_GT(server.proxyPort(), 0);
  EXPECT_EQ(server.proxyTunnels(), 0);
  TlsTestClient client(server.port(), server.caFile(), server.proxyPort());
  client.write("GET /api/tournament/v2/list/ HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(client.readUntilClose().rfind("HTTP/1.1 200", 0), 0u);
  EXPECT_EQ(server.proxyTunnels(), 1);
}

TEST(DevServerOptionsTest, DestroyingTheObjectStopsTheServer) {
  int pid = 0;
  {
    DevServer server;
    pid = server.pid();
    ASSERT_EQ(::kill(pid, 0), 0);
  }
  EXPECT_NE(::kill(pid, 0), 0);
}

}  // namespace
}  // namespace tess::testing
