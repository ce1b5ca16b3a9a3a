#include "link/server_client.h"

#include <gtest/gtest.h>

#include "link/fake_websocket.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tess::link {
namespace {

using testing::FakeTransports;
using testing::FakeWire;

// A hub on fake transports, with player 42 signed in. The test plays the server.
class HubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HubEnvironment env;
    env.factory = transports.factory();
    env.dispatcher = &mainThread;
    env.socketAddress = [] { return std::string("wss://game.test/socket/socketcluster/?token="); };
    env.sessionToken = [] { return std::string("JWT42"); };
    env.deviceFacts = [] { return DeviceFacts{"13", "android", "Pixel", "1.2.3", "sig-1"}; };
    env.teamInfoTeamId = [this] { return controllerTeam; };
    env.clock = &clock;  // the frame loop's manual clock stands for real time
    hub = FrontEndManager::create(std::move(env));
    hub->setPlayerId(42);
    for (int code : {2, 4, 7, 67, 68, 69, 71}) {
      hub->setHandler(static_cast<EventType>(code), [this, code](const PayloadMap& p) {
        handled.push_back(code * 1000 + Convert_ToInt32(p.find("n")));
      });
    }
    hub->setWelcomeTask([this](const PayloadMap&, WelcomeDone done) { welcomeDone.push_back(std::move(done)); });
    waiting = hub->onSetWaitingScreen.subscribe([this](bool show) { waitingScreen.push_back(show); });
  }

  FakeWire& wire() { return transports.last(); }

  // Connects, answers the handshake and sends "listen"; forgets what was sent so far.
  void connectAndListen() {
    hub->ConnectSocket();
    openAndListen();
  }
  void openAndListen() {
    wire().serverOpens();
    wire().serverSends(R"({"rid":1,"data":{"id":"s","isAuthenticated":true}})");
    wire().serverSends(R"({"event":"listen","data":null})");
    mainThread.drain();
    wire().clearSent();
  }
  // Publishes `payload` on the player's client channel.
  void push(const std::string& payload) {
    wire().serverSends(R"({"event":"#publish","data":{"channel":"user_42_client","data":)" + payload + "}}");
  }
  void pushEvent(int code, int n) { push(fmt::format(R"({{"event":{},"n":{}}})", code, n)); }
  void welcome() {
    pushEvent(14, 0);
    mainThread.drain();
    ASSERT_FALSE(welcomeDone.empty());
    auto done = welcomeDone.back();
    welcomeDone.pop_back();
    done();
    mainThread.drain();
  }

  // Runs frames for `seconds` of the manual clock while the server answers every new connection
  // attempt with `answer`; returns the clock time of each attempt answered.
  std::vector<double> runFrames(double seconds, const std::function<void(FakeWire&)>& answer) {
    std::vector<double> attempts;
    const double end = clock.now() + seconds;
    for (;;) {
      while (answered < transports.count()) {
        attempts.push_back(clock.now());
        answer(transports.at(answered++));
      }
      if (clock.now() >= end - 1e-9) return attempts;
      clock.step();
    }
  }

  FakeTransports transports;
  std::size_t answered = 0;  // the attempts runFrames has answered
  Dispatcher mainThread;
  Engine engine{EngineOptions{&mainThread}};  // its frames drain mainThread and run the hub's timers
  ManualClock clock{engine, 1.0 / 60.0};
  std::optional<int> controllerTeam;
  std::shared_ptr<FrontEndManager> hub;
  std::vector<int> handled;
  std::vector<WelcomeDone> welcomeDone;
  std::vector<bool> waitingScreen;
  Subscription waiting;
  ScopedLogCapture log{LogLevel::Debug};  // frames are Debug lines
};

TEST_F(HubTest, ConnectSocketOpensTheFirstSocketWithTheTokenInTheQuery) {
  int firstLogins = 0;
  auto sub = hub->onFirstLogin.subscribe([&] { ++firstLogins; });
  hub->ConnectSocket();
  EXPECT_EQ(FrontEndManager::instance(), hub.get());
  EXPECT_EQ(wire().options.url, "wss://game.test/socket/socketcluster/?token=JWT42");
  EXPECT_EQ(wire().opens, 1);
  EXPECT_EQ(firstLogins, 1);
  EXPECT_EQ(hub->socket()->pingText(), "#1");
  EXPECT_FALSE(log.contains("refused"));  // certificate verification stays on without a complaint
}

TEST_F(HubTest, SetAuthTokenIsAnsweredWithTheTwoMobileAuthEvents) {
  hub->ConnectSocket();
  wire().serverOpens();
  wire().clearSent();
  wire().serverSends(R"({"event":"#setAuthToken","data":{"token":"T2"}})");
  EXPECT_EQ(hub->socket()->authToken(), "T2");
  ASSERT_EQ(wire().sent().size(), 2u);
  EXPECT_EQ(wire().sent()[0], "{\n  \"event\": \"MobileAuth\",\n  \"data\": 1\n}");
  EXPECT_EQ(wire().sentJson()[1].dump(),
            R"({"event":"MobileAuth","data":{"device_version":"13","device_type":"android","device_model":"Pixel",)"
            R"("game_version":"1.2.3","onesignalId":"sig-1"}})");
}

TEST_F(HubTest, TheSessionTokenNeverReachesTheLog) {
  // The address carries the session token (JWT42) in its query; the server's token frame carries
  // "plain-secret-7".
  hub->ConnectSocket();
  wire().serverOpens();
  wire().serverSends(R"({"event":"#setAuthToken","data":{"token":"plain-secret-7"}})");
  EXPECT_TRUE(log.contains("?token="));
  EXPECT_TRUE(log.contains("#setAuthToken"));
  EXPECT_FALSE(log.contains("JWT42"));
  EXPECT_FALSE(log.contains("plain-secret-7"));
}

TEST_F(HubTest, ListenSubscribesThePlayerChannelAndAsksForTheWelcome) {
  hub->ConnectSocket();
  wire().serverOpens();
  wire().serverSends(R"({"rid":1,"data":{"id":"s","isAuthenticated":true}})");
  wire().clearSent();
  wire().serverSends(R"({"event":"listen","data":null})");
  auto sent = wire().sentJson();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].dump(), R"({"event":"#subscribe","data":{"channel":"user_42_client"},"cid":2})");
  EXPECT_EQ(wire().sent()[1],
            "{\n  \"event\": \"#publish\",\n  \"data\": {\n    \"channel\": \"user_42_server\",\n    \"data\": {\n"
            "      \"event\": 0\n    }\n  },\n  \"cid\": 3\n}");
  EXPECT_FALSE(hub->welcomed());
  EXPECT_TRUE(waitingScreen.empty());  // queued for the main thread
  mainThread.drain();
  EXPECT_EQ(waitingScreen, std::vector<bool>{true});
  EXPECT_EQ(hub->channel_user_server()->GetChannelName(), "user_42_server");
}

TEST_F(HubTest, TheGateLetsOnlyRoomJoinedAndWelcomeThroughAndReplaysTheRestInOrder) {
  connectAndListen();
  pushEvent(7, 1);
  pushEvent(2, 2);  // handled at once
  pushEvent(4, 3);
  pushEvent(14, 0);  // starts the welcome task on the main thread
  pushEvent(7, 4);   // still held: the task has not ended
  EXPECT_EQ(handled, std::vector<int>{2002});
  EXPECT_EQ(hub->heldBackCount(), 3u);
  EXPECT_TRUE(welcomeDone.empty());
  mainThread.drain();
  ASSERT_EQ(welcomeDone.size(), 1u);
  EXPECT_FALSE(hub->welcomed());

  welcomeDone[0]();
  EXPECT_TRUE(hub->welcomed());
  EXPECT_EQ(handled, (std::vector<int>{2002, 7001, 4003, 7004}));
  mainThread.drain();
  EXPECT_EQ(waitingScreen, (std::vector<bool>{true, false}));

  pushEvent(4, 5);  // gate open: straight through
  EXPECT_EQ(handled.back(), 4005);
  EXPECT_EQ(hub->heldBackCount(), 0u);
}

TEST_F(HubTest, ASecondWelcomeReplaysNothingAgain) {
  connectAndListen();
  pushEvent(7, 1);
  welcome();
  welcome();
  EXPECT_EQ(handled, std::vector<int>{7001});
}

TEST_F(HubTest, EventsArrivingDuringTheReplayWaitForIt) {
  connectAndListen();
  // The first replayed event makes the server send another one meanwhile.
  hub->setHandler(EventType::PLAYED_CARD, [this](const PayloadMap& p) {
    const int n = Convert_ToInt32(p.find("n"));
    handled.push_back(7000 + n);
    if (n == 1) pushEvent(4, 9);
  });
  pushEvent(7, 1);
  pushEvent(7, 2);
  welcome();
  EXPECT_EQ(handled, (std::vector<int>{7001, 7002, 4009}));
  EXPECT_TRUE(hub->welcomed());
}

TEST_F(HubTest, AWelcomeTaskDroppedWithoutReportingStillOpensTheGate) {
  hub->setWelcomeTask([](const PayloadMap&, WelcomeDone) {});
  connectAndListen();
  pushEvent(7, 1);
  pushEvent(14, 0);
  mainThread.drain();  // the task runs and drops its completion
  mainThread.drain();  // the gate opens
  EXPECT_TRUE(hub->welcomed());
  EXPECT_EQ(handled, std::vector<int>{7001});
}

TEST_F(HubTest, AWelcomeOfAnEarlierListenOpensNothing) {
  connectAndListen();
  pushEvent(14, 0);
  mainThread.drain();
  ASSERT_EQ(welcomeDone.size(), 1u);
  wire().serverSends(R"({"event":"listen","data":null})");  // a new "listen" closes the gate again
  pushEvent(7, 1);
  welcomeDone[0]();
  EXPECT_FALSE(hub->welcomed());
  EXPECT_TRUE(handled.empty());
  welcome();
  EXPECT_EQ(handled, std::vector<int>{7001});
}

TEST_F(HubTest, CodesWithoutHandlerAreDroppedOpenOrClosed) {
  EXPECT_FALSE(hub->setHandler(EventType::TEAM_REQUEST_NOTIFICATION, [](const PayloadMap&) {}));
  EXPECT_FALSE(hub->setHandler(EventType::WELCOME_USER_CB, [](const PayloadMap&) {}));
  EXPECT_FALSE(hub->setHandler(static_cast<EventType>(3), [](const PayloadMap&) {}));
  connectAndListen();
  for (int code : {3, 70, 200, 5}) pushEvent(code, 1);  // 5 takes a handler, but none is registered
  EXPECT_EQ(hub->heldBackCount(), 4u);
  welcome();
  for (int code : {3, 70, 200, 5}) pushEvent(code, 2);
  EXPECT_TRUE(handled.empty());
  EXPECT_EQ(hub->heldBackCount(), 0u);
}

TEST(EventCodes, TheTableNamesAndRoutesCodes) {
  EXPECT_EQ(eventTypeName(7), "PLAYED_CARD");
  EXPECT_EQ(eventTypeName(57), "GET_TORUNAMENT_LIST");
  EXPECT_EQ(eventTypeName(3), "");
  EXPECT_EQ(eventTypeName(-1), "");
  EXPECT_EQ(eventTypeName(72), "");
  for (int code : {2, 4, 5, 6, 7, 11, 12, 16, 19, 21, 23, 24, 25, 26, 27, 30, 32, 35, 36, 57, 58, 59, 60, 61, 62, 67,
                   68, 69, 71}) {
    EXPECT_TRUE(takesHandler(code)) << code;
  }
  for (int code : {0, 1, 3, 8, 9, 14, 17, 31, 34, 56, 63, 64, 65, 66, 70, 72, -5}) {
    EXPECT_FALSE(takesHandler(code)) << code;
  }
}

TEST_F(HubTest, MalformedPayloadsAreLoggedAndDroppedBeforeTheGate) {
  connectAndListen();
  std::string deep;
  for (int i = 0; i < 80; ++i) deep += "{\"a\":";
  deep += "1";
  for (int i = 0; i < 80; ++i) deep += "}";
  for (const std::string& payload : {std::string("[1]"), std::string("7"), std::string(R"({"n":1})"),
                                     std::string(R"({"event":"7"})"), std::string(R"({"event":7.5})"),
                                     std::string(R"({"event":null})"), R"({"event":7,"x":)" + deep + "}",
                                     R"({"event":7,"x":)" + std::string(200000, '[') + std::string(200000, ']') + "}"}) {
    SCOPED_TRACE(payload.substr(0, 40));
    log.sink().clear();
    push(payload);
    EXPECT_TRUE(log.contains("server event dropped"));
  }
  EXPECT_EQ(hub->heldBackCount(), 0u);
  welcome();
  EXPECT_TRUE(handled.empty());
}

TEST_F(HubTest, TheCodeIsTheLowThirtyTwoBitsOfTheEvent) {
  connectAndListen();
  welcome();
  push(R"({"event":4294967303,"n":1})");  // 2^32 + 7
  EXPECT_EQ(handled, std::vector<int>{7001});
}

TEST_F(HubTest, PlainDataEventsGoThroughTheDispatcherToo) {
  connectAndListen();
  welcome();
  wire().serverSends(R"({"event":"data","data":{"event":4,"n":6}})");
  EXPECT_EQ(handled, std::vector<int>{4006});
}

TEST_F(HubTest, EveryFrameRelaysTheLivenessSignal) {
  int signals = 0;
  auto sub = hub->OnMessage.subscribe([&] { ++signals; });
  connectAndListen();  // handshake reply and "listen"
  wire().serverSends("#1");
  mainThread.drain();
  EXPECT_EQ(signals, 3);
}

TEST_F(HubTest, ReconnectDoesNothingWithoutASocketOrWhileOneIsConnectingOrOpen) {
  hub->ReconnectSocket(nullptr);
  EXPECT_EQ(transports.count(), 0u);
  hub->ConnectSocket();
  hub->ReconnectSocket(nullptr);  // connecting
  wire().serverOpens();
  hub->ReconnectSocket(nullptr);  // open
  EXPECT_EQ(transports.count(), 1u);
}

TEST_F(HubTest, ACloseLeadsToANewSocketThatRunsListenAndTheWelcomeAgain) {
  connectAndListen();
  welcome();
  clock.advance(6.0);  // a session that ended sooner would count as a failed attempt
  FakeWire& first = wire();
  auto old = hub->socket();
  first.serverCloses();
  EXPECT_EQ(transports.count(), 1u);  // the reconnection is queued for the main thread
  mainThread.drain();
  ASSERT_EQ(transports.count(), 2u);
  FakeWire& second = wire();
  EXPECT_TRUE(first.disposed);
  EXPECT_EQ(second.options.url, first.options.url);
  EXPECT_EQ(second.opens, 1);
  auto s = hub->socket();
  EXPECT_EQ(s->pingText(), "");
  EXPECT_TRUE(hub->welcomed());  // open until the new "listen"

  openAndListen();
  EXPECT_FALSE(hub->welcomed());
  EXPECT_TRUE(hub->channel_user_client()->isOn(s.get()));
  pushEvent(7, 1);
  welcome();
  EXPECT_EQ(handled, std::vector<int>{7001});

  // The retired socket runs nothing, even for a frame its transport had already on the way.
  old->OnWebsocketMessageReceived(R"({"event":"#publish","data":{"channel":"user_42_client","data":{"event":4}}})");
  old->OnWebsocketClosed(1006, "");
  mainThread.drain();
  EXPECT_EQ(handled, std::vector<int>{7001});
  EXPECT_EQ(transports.count(), 2u);
}

TEST_F(HubTest, AReconnectedSocketNeverReconnectsByItselfAndAnswersTheServersPingForm) {
  connectAndListen();
  clock.advance(6.0);
  wire().serverCloses();
  mainThread.drain();
  ASSERT_EQ(transports.count(), 2u);
  FakeWire& second = wire();
  second.serverOpens();
  second.clearSent();
  second.serverSends("#1");  // the server keeps its form, whatever the new socket's version says
  second.serverSends("");    // the new socket's own form is answered as well
  second.serverSends("#1");
  EXPECT_EQ(second.sent(), (std::vector<std::string>{"#2", "", "#2"}));
  second.serverCloses();
  EXPECT_EQ(second.opens, 1);  // its strategy (1000, 0, 0) has no attempts
}

TEST_F(HubTest, TheWatchdogsOnOpenRunsWhenTheNewSocketOpens) {
  connectAndListen();
  wire().serverCloses();
  int opened = 0;
  hub->ReconnectSocket([&] { ++opened; });
  mainThread.drain();  // the listener's own queued reconnection finds a connecting socket and stops
  EXPECT_EQ(transports.count(), 2u);
  wire().serverOpens();
  mainThread.drain();
  EXPECT_EQ(opened, 1);
}

TEST_F(HubTest, ConnectErrorsAreLoggedAndAnnouncedOnTheMainThread) {
  std::vector<std::string> errors;
  auto sub = hub->onConnectError.subscribe([&](const std::string& e) { errors.push_back(e); });
  hub->ConnectSocket();
  wire().transportFails("refused");
  EXPECT_TRUE(log.contains("socket connection error refused"));
  EXPECT_TRUE(errors.empty());
  mainThread.drain();
  EXPECT_EQ(errors, std::vector<std::string>{"refused"});
}

TEST_F(HubTest, DisconnectLeavesThePlayerAndTableChannelsThenDisposes) {
  connectAndListen();
  hub->JoinRoomChannels("77");
  EXPECT_EQ(wire().sentJson().back()["data"]["channel"], "room_77_client");
  wire().clearSent();
  wire().answersClose = true;
  hub->Disconnect();
  auto sent = wire().sentJson();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["data"], "user_42_client");
  EXPECT_EQ(sent[1]["data"], "room_77_client");
  // A goodbye, not a dropped connection: the close frame (1000) goes first, then the socket is
  // disposed, and nothing reconnects.
  EXPECT_EQ(wire().closeCodes, std::vector<std::uint16_t>{1000});
  EXPECT_TRUE(wire().disposed);
  clock.advance(3.0);
  EXPECT_EQ(transports.count(), 1u);
}

TEST_F(HubTest, QuitClosesWith1000AndWaitsOnlyBrieflyForTheServer) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "the server answers the close" : "the server never answers");
    connectAndListen();
    wire().answersClose = answers;
    const auto started = std::chrono::steady_clock::now();
    hub->Quit();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(wire().closeCodes, std::vector<std::uint16_t>{1000});
    EXPECT_TRUE(wire().disposed);
  }
  clock.advance(3.0);
  EXPECT_EQ(transports.count(), 2u);  // one per ConnectSocket, no reconnection
}

// The socket stays open while the server says nothing: the watchdog's reconnect requests cannot
// replace it, so the socket itself gives the connection up after the handshake's ping timeout, and
// the normal reconnection follows.
TEST_F(HubTest, ASilentServerIsGivenUpAfterItsPingTimeoutAndTheHubReconnects) {
  hub->ConnectSocket();
  wire().serverOpens();
  wire().serverSends(R"({"rid":1,"data":{"id":"s","isAuthenticated":true,"pingTimeout":20000}})");
  wire().serverSends(R"({"event":"listen","data":null})");
  welcome();
  clock.advance(19.5);
  hub->ReconnectSocket(nullptr);  // as the watchdog does every second: nothing, the socket is open
  EXPECT_EQ(transports.count(), 1u);
  EXPECT_TRUE(wire().closeCodes.empty());
  clock.advance(1.0);
  EXPECT_EQ(wire().closeCodes, std::vector<std::uint16_t>{4000});
  wire().serverCloses(4000);
  clock.step();
  ASSERT_EQ(transports.count(), 2u);
  EXPECT_EQ(wire().opens, 1);
}

TEST_F(HubTest, RoomChannelPublicationsReachTheDispatcher) {
  connectAndListen();
  welcome();
  hub->JoinRoomChannels("5");
  wire().serverSends(R"({"event":"#publish","data":{"channel":"room_5_client","data":{"event":4,"n":1}}})");
  EXPECT_EQ(handled, std::vector<int>{4001});
  hub->LeaveRoomChannels();
  EXPECT_FALSE(hub->channel_game_client());
  EXPECT_EQ(wire().sentJson().back()["event"], "#unsubscribe");
}

// ---- exception barrier ----------------------------------------------------------------------

TEST_F(HubTest, AHandlerThatThrowsIsLoggedAndTheNextEventIsStillHandled) {
  connectAndListen();
  welcome();
  int calls = 0;
  hub->setHandler(EventType::PLAYED_CARD, [&](const PayloadMap&) {
    ++calls;
    if (calls == 1) throw std::runtime_error("handler fault");
    if (calls == 2) throw 42;
  });
  EXPECT_NO_THROW(pushEvent(7, 1));
  EXPECT_TRUE(log.contains("the handler of 7 (PLAYED_CARD) failed: handler fault"));
  EXPECT_NO_THROW(pushEvent(7, 2));
  EXPECT_TRUE(log.contains("not a std::exception"));
  pushEvent(7, 3);
  EXPECT_EQ(calls, 3);
}

// ---- reconnect pacing ---------------------------------------------------------------------------

// A closed port used to get a new socket (and a TLS context, and two log lines) on every frame.
TEST_F(HubTest, ARefusedConnectionIsTriedAgainOnTheOneSecondRhythmNeverOnTheNextFrame) {
  std::vector<std::string> errors;
  auto sub = hub->onConnectError.subscribe([&](const std::string& e) { errors.push_back(e); });
  auto refuse = [](FakeWire& w) {
    w.transportFails("connection refused");
    w.serverCloses(1006);
  };
  hub->ConnectSocket();
  const auto attempts = runFrames(3.0, refuse);
  EXPECT_LE(attempts.size(), 4u);
  ASSERT_GE(attempts.size(), 3u) << "it keeps trying";
  for (std::size_t i = 1; i < attempts.size(); ++i) EXPECT_NEAR(attempts[i] - attempts[i - 1], 1.0, 0.05);
  EXPECT_EQ(errors.size(), attempts.size());  // each connection that could not be made is reported

  // A session that ran for five seconds and closes is replaced at once; the replacement that fails
  // waits again.
  runFrames(0.5, [](FakeWire& w) {
    w.serverOpens();
    w.serverSends(R"({"rid":1,"data":{"id":"s","isAuthenticated":true}})");
  });
  clock.advance(6.0);
  const std::size_t before = transports.count();
  wire().serverCloses();
  const auto after = runFrames(0.9, refuse);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(transports.count(), before + 1);
  EXPECT_EQ(runFrames(0.2, refuse).size(), 1u);
}

TEST_F(HubTest, AReconnectRequestWhileAPacedAttemptIsDueWaitsForItAndGetsItsOpen) {
  hub->ConnectSocket();
  wire().transportFails("connection refused");
  wire().serverCloses();
  clock.advance(0.5);
  int opened = 0;
  hub->ReconnectSocket([&] { ++opened; });  // the watchdog's request
  EXPECT_EQ(transports.count(), 1u);
  clock.advance(0.6);
  ASSERT_EQ(transports.count(), 2u);
  wire().serverOpens();
  mainThread.drain();
  EXPECT_EQ(opened, 1);
}

TEST_F(HubTest, RefusedHandshakesAreRetriedAtOnceThenEverySecondThenBackOffUpToThirtySeconds) {
  std::vector<std::string> errors;
  auto sub = hub->onConnectError.subscribe([&](const std::string& e) { errors.push_back(e); });
  // The server takes every connection and refuses its handshake.
  auto refuse = [](FakeWire& w) {
    w.serverOpens();
    w.serverSends(R"({"rid":1,"error":{"name":"BadConnectionError","message":"refused"}})");
    w.serverCloses(4008);
  };
  hub->ConnectSocket();
  auto attempts = runFrames(7.5, refuse);
  ASSERT_EQ(attempts.size(), 9u);
  EXPECT_LT(attempts[1] - attempts[0], 0.05);  // the first retry at once
  for (std::size_t i = 2; i < attempts.size(); ++i) EXPECT_NEAR(attempts[i] - attempts[i - 1], 1.0, 0.05);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(log.contains("the server refused the handshake"));

  // From the tenth refusal in a row the wait doubles, up to 30 s; each step is reported once.
  const auto later = runFrames(200.0, refuse);
  attempts.insert(attempts.end(), later.begin(), later.end());
  const double waits[] = {2, 4, 8, 16, 30, 30, 30, 30};
  ASSERT_GE(attempts.size(), 10u + std::size(waits));
  for (std::size_t i = 0; i < std::size(waits); ++i) {
    EXPECT_NEAR(attempts[10 + i] - attempts[9 + i], waits[i], 0.05) << "back-off step " << i + 1;
  }
  EXPECT_EQ(errors.size(), attempts.size() - 9);  // one per step, none for the attempts before
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0], "the server refused the connection 10 times in a row; the next attempt is in 2 s");

  // A session the server accepts ends the back-off: its close is followed at once, and a refusal
  // after it is again retried at once.
  hub->ReconnectSocket(nullptr);  // waits for the paced attempt
  const std::size_t before = transports.count();
  runFrames(31.0, [](FakeWire& w) {
    w.serverOpens();
    w.serverSends(R"({"rid":1,"data":{"id":"s","isAuthenticated":true}})");
  });
  ASSERT_EQ(transports.count(), before + 1);
  clock.advance(6.0);
  wire().serverCloses();
  const auto afterSession = runFrames(0.5, refuse);
  EXPECT_EQ(afterSession.size(), 2u);
}

// A server that accepts every session and kills it at once used to get a full reconnection (a
// handshake and a welcome) on every frame. A session shorter than five seconds is a failed attempt.
TEST_F(HubTest, SessionsKilledRightAfterTheirHandshakeAreRetriedEverySecondThenBackOff) {
  std::vector<std::string> errors;
  auto sub = hub->onConnectError.subscribe([&](const std::string& e) { errors.push_back(e); });
  auto acceptAndKill = [this](FakeWire& w) {
    w.serverOpens();
    w.serverSends(R"({"rid":1,"data":{"id":"s","isAuthenticated":true}})");
    w.serverSends(R"({"event":"listen","data":null})");
    mainThread.drain();  // the session has started on the main thread
    w.serverCloses(1006);
  };
  hub->ConnectSocket();
  auto attempts = runFrames(10.0, acceptAndKill);
  ASSERT_EQ(attempts.size(), 10u);
  for (std::size_t i = 1; i < attempts.size(); ++i) EXPECT_NEAR(attempts[i] - attempts[i - 1], 1.0, 0.05);
  ASSERT_EQ(errors.size(), 1u);  // the tenth short session starts the back-off
  EXPECT_EQ(errors[0], "the server refused the connection 10 times in a row; the next attempt is in 2 s");
  const auto later = runFrames(7.0, acceptAndKill);
  ASSERT_EQ(later.size(), 2u);
  EXPECT_NEAR(later[0] - attempts.back(), 2.0, 0.05);
  EXPECT_NEAR(later[1] - later[0], 4.0, 0.05);

  // A session that lives five seconds resets the count: its end is followed at once, and the next
  // short session waits one second again.
  clock.advance(6.5);  // the next attempt is due 8 s after the last
  ASSERT_EQ(transports.count(), answered + 1);
  FakeWire& lasting = transports.at(answered++);
  lasting.serverOpens();
  lasting.serverSends(R"({"rid":1,"data":{"id":"s","isAuthenticated":true}})");
  mainThread.drain();
  clock.advance(6.0);
  lasting.serverCloses(1006);
  const auto afterLasting = runFrames(1.5, acceptAndKill);
  ASSERT_EQ(afterLasting.size(), 2u);
  EXPECT_NEAR(afterLasting[1] - afterLasting[0], 1.0, 0.05);
}

// ---- the welcome that never ends ----------------------------------------------------------------

TEST_F(HubTest, AWelcomeThatNeverEndsOpensTheGateAfterFifteenSecondsWithAnErrorReport) {
  std::vector<std::string> reports;
  hub.reset();
  HubEnvironment env;
  env.factory = transports.factory();
  env.dispatcher = &mainThread;
  env.reportException = [&](const std::string& what) { reports.push_back(what); };
  hub = FrontEndManager::create(std::move(env));
  hub->setPlayerId(42);
  hub->setHandler(EventType::PLAYED_CARD,
                  [this](const PayloadMap& p) { handled.push_back(7000 + Convert_ToInt32(p.find("n"))); });
  hub->setWelcomeTask([this](const PayloadMap&, WelcomeDone done) { welcomeDone.push_back(std::move(done)); });

  connectAndListen();
  pushEvent(7, 1);
  clock.advance(10.0);
  pushEvent(14, 0);  // the welcome task starts and never ends: the wait counts from its start
  clock.advance(14.9);
  EXPECT_FALSE(hub->welcomed());
  EXPECT_TRUE(handled.empty());
  EXPECT_TRUE(reports.empty());
  clock.advance(0.2);
  EXPECT_TRUE(hub->welcomed());
  EXPECT_EQ(handled, std::vector<int>{7001});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "the welcome did not end within 15 s; the gate opens and 1 held-back event(s) are replayed");
  // The task's late end changes nothing.
  ASSERT_EQ(welcomeDone.size(), 1u);
  welcomeDone[0]();
  clock.advance(16.0);
  EXPECT_EQ(handled, std::vector<int>{7001});
  EXPECT_EQ(reports.size(), 1u);

  // No welcome reply at all after the next "listen": the gate opens 15 s after it.
  wire().serverSends(R"({"event":"listen","data":null})");
  pushEvent(7, 2);
  clock.advance(14.9);
  EXPECT_FALSE(hub->welcomed());
  clock.advance(0.2);
  EXPECT_TRUE(hub->welcomed());
  EXPECT_EQ(handled, (std::vector<int>{7001, 7002}));
  EXPECT_EQ(reports.size(), 2u);
}

}  // namespace
}  // namespace tess::link
