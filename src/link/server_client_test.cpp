#include "link/server_client.h"

#include <gtest/gtest.h>

#include "link/fake_websocket.h"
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

  FakeTransports transports;
  Dispatcher mainThread;
  std::optional<int> controllerTeam;
  std::shared_ptr<FrontEndManager> hub;
  std::vector<int> handled;
  std::vector<WelcomeDone> welcomeDone;
  std::vector<bool> waitingScreen;
  Subscription waiting;
  ScopedLogCapture log;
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
                                     std::string(R"({"event":null})"), R"({"event":7,"x":)" + deep + "}"}) {
    SCOPED_TRACE(payload);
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

TEST_F(HubTest, AReconnectedSocketNeverReconnectsByItselfAndAnswersBothPings) {
  connectAndListen();
  wire().serverCloses();
  mainThread.drain();
  wire().serverOpens();
  wire().clearSent();
  wire().serverSends("");
  wire().serverSends("#1");
  EXPECT_EQ(wire().sent(), (std::vector<std::string>{"", "#2"}));
  wire().serverCloses();
  EXPECT_EQ(wire().opens, 1);  // its strategy (1000, 0, 0) has no attempts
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
  hub->Disconnect();
  auto sent = wire().sentJson();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["data"], "user_42_client");
  EXPECT_EQ(sent[1]["data"], "room_77_client");
  EXPECT_TRUE(wire().disposed);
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

}  // namespace
}  // namespace tess::link
