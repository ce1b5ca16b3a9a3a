// The account's team id reaches the hub's "listen" (on the transport thread) only through what the
// main thread published at the end of a frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/server_link.h"
#include "link/account.h"
#include "link/fake_websocket.h"
#include "link/server_client.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"

namespace tess::app {
namespace {

struct AccountTeamTest : ::testing::Test {
  AccountTeamTest() {
    link::HubEnvironment env;
    env.factory = transports.factory();
    env.dispatcher = &dispatcher;
    env.socketAddress = [] { return std::string("wss://game.test/?token="); };
    env.sessionToken = [] { return std::string("t"); };
    env.deviceFacts = [] { return link::DeviceFacts{}; };
    hub = link::FrontEndManager::create(std::move(env));
    hub->setPlayerId(42);
  }

  void joinTeam(int id) {
    link::TeamUserInfoData info;
    info.teamId = id;
    account.teamUserInfoData = info;
  }
  // Connects and delivers "listen" from a transport thread; returns the channels subscribed.
  std::vector<std::string> listenOnTransportThread() {
    hub->ConnectSocket();
    auto& wire = transports.last();
    wire.serverOpens();
    wire.clearSent();
    std::thread([&wire] { wire.serverSends(R"({"event":"listen","data":null})"); }).join();
    std::vector<std::string> out;
    for (const auto& f : wire.sentJson())
      if (f["event"] == "#subscribe") out.push_back(f["data"]["channel"]);
    hub->Disconnect();
    return out;
  }

  link::testing::FakeTransports transports;
  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  ManualClock clock{engine, 0.05};
  link::Account account;
  std::shared_ptr<link::FrontEndManager> hub;
};

TEST_F(AccountTeamTest, TheTeamOfTheAccountIsPublishedAtTheEndOfTheFrameItChangedIn) {
  joinTeam(7);
  AccountTeamPublisher publisher(engine, *hub, account);  // publishes what the account has now
  EXPECT_EQ(listenOnTransportThread(), (std::vector<std::string>{"user_42_client", "7_team_game_client"}));

  joinTeam(9);
  EXPECT_EQ(listenOnTransportThread(), (std::vector<std::string>{"user_42_client", "7_team_game_client"}))
      << "nothing is published before the frame ends";
  clock.step();
  EXPECT_EQ(listenOnTransportThread(), (std::vector<std::string>{"user_42_client", "9_team_game_client"}));

  account.teamUserInfoData.reset();
  clock.step();
  EXPECT_EQ(listenOnTransportThread(), std::vector<std::string>{"user_42_client"});
}

}  // namespace
}  // namespace tess::app
