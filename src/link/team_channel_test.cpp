// The team channel pair of the hub: one pair per connection, made at "listen" from the account's
// team (as the main thread published it) or by the teams controller, replaced after a reconnection.

#include <gtest/gtest.h>

#include <thread>

#include "link/fake_websocket.h"
#include "link/server_client.h"
#include "platform/core/log.h"

namespace tess::link {
namespace {

using testing::FakeTransports;

class TeamChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HubEnvironment env;
    env.factory = transports.factory();
    env.dispatcher = &mainThread;
    env.socketAddress = [] { return std::string("wss://game.test/?token="); };
    env.sessionToken = [] { return std::string("t"); };
    env.teamInfoTeamId = [this] { return controllerTeam; };
    hub = FrontEndManager::create(std::move(env));
    hub->setPlayerId(42);
    hub->setHandler(EventType::TEAM_CHAT, [this](const PayloadMap& p) { chats.push_back(Convert_ToString(p.find("message"))); });
  }

  void listen() {
    transports.last().serverOpens();
    transports.last().clearSent();
    transports.last().serverSends(R"({"event":"listen","data":null})");
  }
  // Channels named by the subscriptions sent since the last clear.
  std::vector<std::string> subscribed() {
    std::vector<std::string> out;
    for (const auto& f : transports.last().sentJson()) {
      if (f["event"] == "#subscribe") out.push_back(f["data"]["channel"]);
    }
    return out;
  }

  FakeTransports transports;
  Dispatcher mainThread;
  std::optional<int> controllerTeam;
  std::shared_ptr<FrontEndManager> hub;
  std::vector<std::string> chats;
  ScopedLogCapture log;
};

TEST_F(TeamChannelTest, ListenSubscribesOnlyTheTeamClientChannelAndMessagesGoToTheServerOne) {
  hub->setAccountTeamId(7);
  hub->ConnectSocket();
  listen();
  EXPECT_EQ(subscribed(), (std::vector<std::string>{"user_42_client", "7_team_game_client"}));
  transports.last().clearSent();
  hub->SendTeamChannelMessage(Json::object({{"message", "hi"}}));
  auto sent = transports.last().sentJson();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["event"], "#publish");
  EXPECT_EQ(sent[0]["data"].dump(), R"({"channel":"7_team_game_server","data":{"message":"hi"}})");
}

// "listen" arrives on the transport thread: it reads the team id the main thread published last,
// not main-thread state (the thread-check build aborts on any main-thread object touched there).
TEST_F(TeamChannelTest, ListenOnTheTransportThreadUsesTheTeamIdTheMainThreadPublished) {
  hub->setAccountTeamId(7);
  hub->setAccountTeamId(std::nullopt);  // the player left the team
  hub->setAccountTeamId(12);            // and joined another
  hub->ConnectSocket();
  transports.last().serverOpens();
  transports.last().clearSent();
  std::thread transport([this] { transports.last().serverSends(R"({"event":"listen","data":null})"); });
  transport.join();
  EXPECT_EQ(subscribed(), (std::vector<std::string>{"user_42_client", "12_team_game_client"}));
}

TEST_F(TeamChannelTest, WithoutATeamNothingIsSubscribedUntilTheControllerHasOne) {
  hub->ConnectSocket();
  listen();
  EXPECT_EQ(subscribed(), std::vector<std::string>{"user_42_client"});
  transports.last().clearSent();
  hub->SubscribeTeamChannel(false);
  EXPECT_TRUE(subscribed().empty());
  controllerTeam = 9;
  hub->SubscribeTeamChannel(false);
  hub->SubscribeTeamChannel(false);  // the pair of this connection exists: nothing more
  EXPECT_EQ(subscribed(), std::vector<std::string>{"9_team_game_client"});
  hub->SendTeamChannelMessage(1);
}

TEST_F(TeamChannelTest, AReconnectionGetsItsOwnPairAndTeamEventsKeepComing) {
  hub->setAccountTeamId(7);
  hub->ConnectSocket();
  listen();
  transports.last().serverCloses();
  mainThread.drain();
  ASSERT_EQ(transports.count(), 2u);
  listen();
  EXPECT_EQ(subscribed(), (std::vector<std::string>{"user_42_client", "7_team_game_client"}));
  EXPECT_TRUE(hub->channel_team_client()->isOn(hub->socket().get()));

  hub->ContinueDelayedData();  // open the gate as a finished welcome would
  transports.last().serverSends(
      R"({"event":"#publish","data":{"channel":"7_team_game_client","data":{"event":69,"message":"yo"}}})");
  EXPECT_EQ(chats, std::vector<std::string>{"yo"});
}

TEST_F(TeamChannelTest, UnsubscribeLeavesServerThenClientAndASecondSubscribeMakesANewPair) {
  hub->setAccountTeamId(7);
  hub->ConnectSocket();
  listen();
  transports.last().clearSent();
  hub->UnsubscribeTeamChannel();
  auto sent = transports.last().sentJson();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["data"], "7_team_game_server");
  EXPECT_EQ(sent[1]["data"], "7_team_game_client");
  EXPECT_FALSE(hub->channel_team_client());

  transports.last().clearSent();
  hub->SendTeamChannelMessage(1);  // no pair: logged and dropped
  EXPECT_TRUE(transports.last().sent().empty());
  EXPECT_TRUE(log.contains("no team channel"));

  controllerTeam = 8;
  hub->SubscribeTeamChannel(false);
  EXPECT_EQ(subscribed(), std::vector<std::string>{"8_team_game_client"});
}

}  // namespace
}  // namespace tess::link
