// The hub against the test game server over real TLS on loopback: handshake, token, "listen",
// welcome, held-back and live events, acknowledgements, certificate checks, the CONNECT proxy and a
// server that goes away and comes back.

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "link/server_client.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "testing/shared_devserver.h"
#include "testing/pump.h"

namespace tess::link {
namespace {

using tess::testing::DevServer;
using tess::testing::DevServerOptions;
using tess::testing::ReceivedFrame;
using nlohmann::json;

constexpr std::int64_t kPlayer = 42;

// One client session: the hub on the real transport, with this test's thread as its main thread and
// a frame loop on the real clock (the hub's reconnect timers run on it).
class Session {
 public:
  explicit Session(const DevServer& server, std::optional<net::HttpProxy> proxy = {}, std::string caFile = {}) {
    HubEnvironment env;
    env.factory = net::makeTlsWebSocket;
    env.dispatcher = &mainThread;
    env.caFile = caFile.empty() ? server.caFile() : caFile;
    env.proxy = proxy;
    env.socketAddress = [url = server.socketUrl()] { return url; };
    env.sessionToken = [token = server.mintToken(kPlayer)] { return token; };
    env.deviceFacts = [] { return DeviceFacts{"6.1", "android", "desk", "0.1.0", ""}; };
    hub = FrontEndManager::create(std::move(env));
    hub->setPlayerId(static_cast<int>(kPlayer));
    for (auto code : {EventType::GET_CARDS, EventType::PLAYED_CARD}) {
      hub->setHandler(code, [this, code](const PayloadMap& p) {
        // Parsed on the transport thread; the effect runs on the main thread, in arrival order.
        const int n = Convert_ToInt32(p.find("n"));
        mainThread.post([this, code, n] { seen.push_back(static_cast<int>(code) * 1000 + n); });
      });
    }
    hub->setWelcomeTask([this](const PayloadMap&, WelcomeDone done) {
      ++welcomes;
      seen.push_back(-1);
      done();
    });
    errors = hub->onConnectError.subscribe([this](const std::string&) { ++connectErrors; });
  }
  ~Session() {
    hub.reset();
    mainThread.clear();
  }

  // Runs main-thread frames until `condition` holds; false when it did not within the time limit.
  bool pumpUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(15)) {
    engine.frameFrom(clock);
    return tess::testing::pumpUntil(condition, limit, [this] {
      std::this_thread::yield();
      engine.frameFrom(clock);
    });
  }

  Dispatcher mainThread;
  Engine engine{EngineOptions{&mainThread}};
  RealClock clock;
  std::shared_ptr<FrontEndManager> hub;
  std::vector<int> seen;  // main thread
  int welcomes = 0;
  int connectErrors = 0;
  Subscription errors;
};

bool isEvent(const ReceivedFrame& f, const std::string& name) {
  const auto j = f.json();
  return j.is_object() && j.value("event", "") == name;
}

std::function<bool(const ReceivedFrame&)> publishOn(const std::string& channel) {
  return [channel](const ReceivedFrame& f) {
    const auto j = f.json();
    return isEvent(f, "#publish") && j["data"]["channel"] == channel;
  };
}

std::function<bool(const ReceivedFrame&)> subscribeTo(const std::string& channel) {
  return [channel](const ReceivedFrame& f) { return isEvent(f, "#subscribe") && f.json()["data"]["channel"] == channel; };
}

class HubEndToEnd : public tess::testing::SharedDevServerTest {
 protected:
  void setUpWithServer() override {
    server().setAnswerWelcome(true);
    server().startListening();
  }
};

TEST_F(HubEndToEnd, HandshakeTokenListenWelcomeAndEventsInOrder) {
  server().setAnswerWelcome(false);  // the test sends the welcome itself, after a held-back event
  Session session(server());
  session.hub->ConnectSocket();

  auto first = server().waitForFrame(kPlayer, [](const ReceivedFrame& f) { return isEvent(f, "MobileAuth"); });
  ASSERT_TRUE(first);
  EXPECT_EQ(first->json()["data"], 1);
  auto second = server().waitForFrame(kPlayer, [](const ReceivedFrame& f) {
    return isEvent(f, "MobileAuth") && f.json()["data"].is_object();
  });
  ASSERT_TRUE(second);
  EXPECT_EQ(second->json()["data"].size(), 5u);
  EXPECT_EQ(second->json()["data"]["device_model"], "desk");

  ASSERT_TRUE(server().waitForFrame(kPlayer, subscribeTo("user_42_client")));
  auto request = server().waitForFrame(kPlayer, publishOn("user_42_server"));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->json()["data"]["data"], json({{"event", 0}}));
  EXPECT_EQ(session.hub->socket()->authToken().has_value(), true);

  // Held back until the welcome has been handled, then replayed after it.
  server().push(kPlayer, {{"event", 7}, {"n", 1}});
  ASSERT_TRUE(session.pumpUntil([&] { return session.hub->heldBackCount() == 1; }));
  EXPECT_TRUE(session.seen.empty());
  server().push(kPlayer, {{"event", 14}, {"data", nullptr}});
  ASSERT_TRUE(session.pumpUntil([&] { return session.seen.size() == 2; }));
  EXPECT_EQ(session.seen, (std::vector<int>{-1, 7001}));
  EXPECT_TRUE(session.hub->welcomed());

  // Live events reach the main thread in the order the server sent them.
  for (int i = 0; i < 200; ++i) server().push(kPlayer, {{"event", i % 2 ? 4 : 7}, {"n", i}});
  ASSERT_TRUE(session.pumpUntil([&] { return session.seen.size() == 202; }));
  for (int i = 0; i < 200; ++i) EXPECT_EQ(session.seen[2 + i], (i % 2 ? 4000 : 7000) + i);

  // A publication with an acknowledgement gets its answer.
  std::atomic<int> acked{0};
  std::atomic<bool> errorWasNull{false};
  session.hub->socket()->Publish("e2e_plain", json::object({{"x", 1}}),
                                 [&](const std::string& name, const Json& error, const Json&) {
                                   errorWasNull = error.is_null() && name == "e2e_plain";
                                   ++acked;
                                 });
  ASSERT_TRUE(session.pumpUntil([&] { return acked.load() == 1; }));
  EXPECT_TRUE(errorWasNull.load());
  EXPECT_EQ(session.hub->socket()->pendingAcks(), 0u);
}

TEST_F(HubEndToEnd, AnEventNestedTooDeepIsDroppedWithOneLoggedErrorAtAnyDepth) {
  Session session(server());
  session.hub->ConnectSocket();
  ASSERT_TRUE(session.pumpUntil([&] { return session.welcomes == 1 && session.hub->welcomed(); }));
  ScopedLogCapture log(LogLevel::Warning);
  int n = 0;
  for (int depth : {65, 5000, 200000}) {
    SCOPED_TRACE(depth);
    log.sink().clear();
    const std::string nested = std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
    server().sendRaw(R"({"event":"#publish","data":{"channel":"user_42_client","data":{"event":7,"x":)" + nested + "}}}",
                     kPlayer);
    // The next event still arrives, after the dropped one.
    server().push(kPlayer, {{"event", 7}, {"n", ++n}});
    ASSERT_TRUE(session.pumpUntil([&] { return !session.seen.empty() && session.seen.back() == 7000 + n; }));
    const auto records = log.sink().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, "FrontEndManager: server event dropped: payload nested deeper than 64 levels");
  }
}

TEST_F(HubEndToEnd, TheServerGoingAwayAndBackReconnectsWithoutLosingOrDoublingEvents) {
  Session session(server());
  session.hub->ConnectSocket();
  ASSERT_TRUE(session.pumpUntil([&] { return session.welcomes == 1 && session.hub->welcomed(); }));
  server().push(kPlayer, {{"event", 7}, {"n", 1}});
  ASSERT_TRUE(session.pumpUntil([&] { return session.seen.size() == 2; }));

  server().stopListening();
  ASSERT_TRUE(session.pumpUntil([&] {
    auto s = session.hub->socket();
    return s && s->state() != net::WebSocketState::Open && s->state() != net::WebSocketState::Connecting;
  }));
  server().startListening();
  // The hub keeps trying; once the server is back, "listen" and the welcome run again.
  ASSERT_TRUE(session.pumpUntil([&] { return session.welcomes == 2 && session.hub->welcomed(); }));
  const auto connections = server().connections(kPlayer);
  ASSERT_GE(connections.size(), 2u);
  const auto& latest = connections.back();
  auto has = [&](const std::function<bool(const ReceivedFrame&)>& match) {
    return std::any_of(latest.frames.begin(), latest.frames.end(), match);
  };
  EXPECT_TRUE(has(subscribeTo("user_42_client")));
  EXPECT_TRUE(has(publishOn("user_42_server")));

  server().push(kPlayer, {{"event", 7}, {"n", 2}});
  ASSERT_TRUE(session.pumpUntil([&] { return session.seen.size() == 4; }));
  EXPECT_EQ(session.seen, (std::vector<int>{-1, 7001, -1, 7002}));
}

TEST_F(HubEndToEnd, AReconnectedSocketAnswersTheServersPings) {
  DevServerOptions options;
  options.pingInterval = std::chrono::milliseconds(50);
  DevServer server(options);
  Session session(server);
  session.hub->ConnectSocket();
  ASSERT_TRUE(session.pumpUntil([&] { return session.hub->welcomed(); }));
  server.dropConnections();
  ASSERT_TRUE(session.pumpUntil([&] { return session.welcomes == 2 && session.hub->welcomed(); }));
  // The server keeps its "#1" form; the new socket answers it, so the server keeps the connection.
  ASSERT_TRUE(server.waitUntil([&] {
    const auto c = server.connections(kPlayer);
    return c.size() >= 2 && std::any_of(c.back().frames.begin(), c.back().frames.end(),
                                        [](const ReceivedFrame& f) { return f.text == "#2"; });
  }));
  EXPECT_TRUE(server.connections(kPlayer).back().open);
}

// Leaving is a goodbye the server sees as such: a close frame with 1000, not a dropped connection.
TEST_F(HubEndToEnd, QuittingClosesTheConnectionWith1000) {
  Session session(server());
  session.hub->ConnectSocket();
  ASSERT_TRUE(session.pumpUntil([&] { return session.welcomes == 1 && session.hub->welcomed(); }));
  session.hub->Quit();
  ASSERT_TRUE(server().waitUntil([&] {
    const auto c = server().connections(kPlayer);
    return !c.empty() && !c.back().open;
  }));
  EXPECT_EQ(server().connections(kPlayer).back().closeCode, 1000);
}

// One dropped TCP connection is one line above Debug, however many layers hear of it.
TEST_F(HubEndToEnd, ADroppedConnectionIsLoggedOnce) {
  ScopedLogCapture log;
  Session session(server());
  session.hub->ConnectSocket();
  ASSERT_TRUE(session.pumpUntil([&] { return session.welcomes == 1 && session.hub->welcomed(); }));
  log.sink().clear();
  server().terminateConnections();
  ASSERT_TRUE(session.pumpUntil([&] { return session.welcomes == 2 && session.hub->welcomed(); }));
  std::vector<std::string> loud;
  for (const auto& r : log.sink().records()) {
    if (r.level >= LogLevel::Warning) loud.push_back(r.message);
  }
  ASSERT_EQ(loud.size(), 1u) << ::testing::PrintToString(loud);
  EXPECT_NE(loud[0].find("socket connection error"), std::string::npos) << loud[0];
}

// A server that stops talking while it keeps the connection (its websocket layer still answers the
// transport's keep-alive) is given up after the ping timeout its handshake announced: the client
// closes with 4000 and reconnects.
TEST(HubEndToEndSilence, ASilentServerIsGivenUpAfterItsPingTimeoutAndTheHubReconnects) {
  DevServer server;
  server.setPings({.interval = std::chrono::milliseconds(500), .timeout = std::chrono::milliseconds(3000)});
  Session session(server);
  session.hub->ConnectSocket();
  ASSERT_TRUE(session.pumpUntil([&] { return session.welcomes == 1 && session.hub->welcomed(); }));
  server.stopPings();
  ASSERT_TRUE(session.pumpUntil([&] { return session.welcomes == 2 && session.hub->welcomed(); },
                                std::chrono::seconds(20)));
  const auto connections = server.connections(kPlayer);
  ASSERT_GE(connections.size(), 2u);
  EXPECT_EQ(connections[0].closeCode, 4000);
}

TEST(HubEndToEndTls, ACertificateFromAnUnknownCaIsRefused) {
  DevServerOptions options;
  options.untrusted = true;
  DevServer server(options);
  Session session(server);  // trusts only the test CA
  session.hub->ConnectSocket();
  ASSERT_TRUE(session.pumpUntil([&] { return session.connectErrors >= 1; }));
  EXPECT_TRUE(session.seen.empty());
  for (const auto& c : server.connections()) EXPECT_TRUE(c.frames.empty());
}

TEST(HubEndToEndTls, ConnectsThroughALoopbackConnectProxy) {
  DevServerOptions options;
  options.proxy = true;
  DevServer server(options);
  Session session(server, net::HttpProxy{"127.0.0.1", server.proxyPort()});
  session.hub->ConnectSocket();
  ASSERT_TRUE(session.pumpUntil([&] { return session.welcomes == 1 && session.hub->welcomed(); }));
  EXPECT_GE(server.proxyTunnels(), 1);
}

}  // namespace
}  // namespace tess::link
