// The welcome task against the test game server: a running game goes to the table once the game
// configuration has been read, and the table raises the room's permission itself; without a table
// the task raises it; a welcome without a running game tells the table after the held-back events
// have been replayed.

#include "link/welcome.h"

#include "link/link_test_session.h"

namespace tess::link::testing {
namespace {

struct WelcomeTask : LinkSession {
  void SetUp() override {
    LinkSession::SetUp();
    hub_->setPlayerId(kPlayer);
    account_.userId = kPlayer;
    tokens_.JWT = server().mintToken(kPlayer);
    subs_ += hub_->onAllowPlay.subscribe([this](bool allow, std::string roomType, int, bool fromWelcome,
                                                std::optional<std::chrono::system_clock::time_point>) {
      calls.push_back(fmt::format("onAllowPlay {} {} {}", allow, roomType, fromWelcome));
    });
    subs_ += hub_->onContinueLastSession.subscribe([this] { calls.push_back("onContinueLastSession"); });
  }

  void install(bool withTable) {
    installWelcomeTask(*hub_, *requests_, dispatcher_, [this, withTable] {
      WelcomeHandOver h;
      if (!withTable) return h;
      h.runningGame = [this](const PayloadMap& game) {
        const bool configRead = server().waitUntil([&] {
          for (const auto& r : server().requests())
            if (r.path == "/api/getGameConfig/") return true;
          return false;
        }, std::chrono::milliseconds(1));
        calls.push_back(fmt::format("table {} config={}", Convert_ToString(game.find("roomType")), configRead));
      };
      h.noRunningGame = [this] { calls.push_back(fmt::format("table no game, welcomed={}", hub_->welcomed())); };
      return h;
    });
  }

  static constexpr int kPlayer = 1301;
  std::vector<std::string> calls;
  SubscriptionBag subs_;
};

TEST_F(WelcomeTask, ARunningGameGoesToTheTableAfterTheGameConfiguration) {
  install(true);
  server().setWelcomeGame(kPlayer, nlohmann::json{{"roomType", "micro"}, {"users", {1, 2, 3, kPlayer}}});
  hub_->ConnectSocket();
  ASSERT_TRUE(settle([&] { return hub_->welcomed(); }));
  EXPECT_EQ(calls, std::vector<std::string>{"table micro config=true"}) << "the table raises the permission itself";
}

TEST_F(WelcomeTask, WithoutATableTheTaskRaisesThePermissionAndTheContinuation) {
  install(false);
  server().setWelcomeGame(kPlayer, nlohmann::json{{"roomType", "big"}, {"users", {1, 2, 3, kPlayer}}});
  hub_->ConnectSocket();
  ASSERT_TRUE(settle([&] { return hub_->welcomed(); }));
  drain(100ms);
  EXPECT_EQ(calls, (std::vector<std::string>{"onAllowPlay true big true", "onContinueLastSession"}));
}

TEST_F(WelcomeTask, AWelcomeWithoutAGameTellsTheTableOnceTheGateIsOpen) {
  install(true);
  hub_->ConnectSocket();
  ASSERT_TRUE(settle([&] { return !calls.empty(); }));
  EXPECT_EQ(calls, std::vector<std::string>{"table no game, welcomed=true"});
}

}  // namespace
}  // namespace tess::link::testing
