// The teams controller on the real hub, team requests and team events against the test game server:
// a player added to a team by the server gets its channel and its chat; removed, he loses them and
// keeps his past membership; a reconnection brings the team channel back on the new socket.
#include <gtest/gtest.h>

#include "link/account.h"
#include "link/link_test_session.h"
#include "link/team_events.h"
#include "link/team_requests.h"
#include "teams/team_game.h"

namespace tess::teams {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using tess::testing::ReceivedFrame;

constexpr int kPlayer = 503;

bool subscribes(const ReceivedFrame& f, const std::string& channel) {
  const json j = f.json();
  return j.is_object() && j.value("event", "") == "#subscribe" && j["data"].value("channel", "") == channel;
}
bool unsubscribes(const ReceivedFrame& f, const std::string& channel) {
  const json j = f.json();
  return j.is_object() && j.value("event", "") == "#unsubscribe" && j["data"] == channel;
}

class TeamGameLinkTest : public link::testing::LinkSession {
 protected:
  void SetUp() override {
    LinkSession::SetUp();
    server().control("POST", "/teams/reset", json::object());
    hub_->setPlayerId(kPlayer);
    account_.userId = kPlayer;
    account_.level = 30;
    account_.teamUserInfoData = link::TeamUserInfoData{};
    tokens_.JWT = server().mintToken(kPlayer);
    tokens_.TeamJwt = server().control("POST", "/teams/token", {{"userId", kPlayer}}).value("jwt", "");
    link::installTeamEvents(*hub_, dispatcher_, tokens_);

    link::TeamRequestsEnvironment env;
    env.paths = &paths_;
    env.web = &web_;
    env.tokens = &tokens_;
    env.account = &account_;
    teamRequests_ = std::make_unique<link::TeamRequests>(std::move(env));
    TeamGameEnvironment game;
    game.requests = teamRequests_.get();
    game.account = &account_;
    game.tokenChanges = &hub_->OnTeamJwtChange;
    game.battleUpdates = &hub_->OnBattleUpdates;
    game.notifications = &hub_->OnTeamNotification;
    game.subscribeTeamChannel = [this] { hub_->SubscribeTeamChannel(false); };
    game.unsubscribeTeamChannel = [this] { hub_->UnsubscribeTeamChannel(); };
    game.accountTeamIdChanged = [this](std::optional<int> id) { hub_->setAccountTeamId(id); };
    game_ = std::make_unique<TeamGame>(std::move(game));
    teamInfoTeamId = [this]() -> std::optional<int> {
      const auto* team = game_ ? game_->TeamInfo() : nullptr;
      return team ? std::optional<int>(team->teamId) : std::nullopt;
    };
    chat_ = hub_->OnChatMessage.subscribe([this](const link::ChatMessageReceive& m) { lines_.push_back(m.message); });
  }
  void TearDown() override {
    chat_.reset();
    game_.reset();
    teamRequests_.reset();
    LinkSession::TearDown();
  }

  bool sent(const std::function<bool(const ReceivedFrame&)>& match) {
    return settle([&] {
      for (const auto& f : server().framesFrom(kPlayer))
        if (match(f)) return true;
      return false;
    });
  }

  std::unique_ptr<link::TeamRequests> teamRequests_;
  std::unique_ptr<TeamGame> game_;
  Subscription chat_;
  std::vector<std::string> lines_;
};

TEST_F(TeamGameLinkTest, AddedByTheServerThenRemovedWithTheChannelFollowing) {
  game_->Initialize();
  ASSERT_TRUE(settle([&] { return !game_->RequestIsPending(); }));
  EXPECT_EQ(game_->TeamState(), TeamGame::State::NotInTeam);
  hub_->ConnectSocket();
  ASSERT_TRUE(settle([&] { return hub_->welcomed(); }));

  server().control("POST", "/teams/member", {{"action", "add"}, {"teamId", 8}, {"userId", kPlayer}});
  ASSERT_TRUE(settle([&] { return game_->TeamInfo() && game_->TeamInfo()->teamId == 8; }));
  ASSERT_TRUE(sent([](const ReceivedFrame& f) { return subscribes(f, "8_team_game_client"); }));
  EXPECT_EQ(account_.teamUserInfoData->teamId, 8) << "the team information updated the account";
  EXPECT_EQ(game_->MembersCount(), 10);

  server().control("POST", "/teams/say", {{"teamId", 8}, {"userId", 1000080}, {"message", "Welcome!"}});
  ASSERT_TRUE(settle([&] { return !lines_.empty() && lines_.back() == "Welcome!"; }));

  // The connection drops: the new socket subscribes the team channel again, and a line said in the
  // gap is in the history.
  server().dropConnections();
  server().control("POST", "/teams/say", {{"teamId", 8}, {"userId", 1000081}, {"message", "While away"}});
  // The hub's reconnection waits run on the frame clock: it moves while the test waits.
  ASSERT_TRUE(settle(
      [&] {
        clock_.advance(0.05);
        return server().connections(kPlayer).size() >= 2 && hub_->welcomed();
      },
      15s));
  ASSERT_TRUE(sent([](const ReceivedFrame& f) { return subscribes(f, "8_team_game_client"); }));
  bool done = false;
  std::string history;
  teamRequests_->GetChatHistory([&](std::string text, int) { history = std::move(text), done = true; },
                                [&](std::string, int) { done = true; });
  ASSERT_TRUE(settle([&] { return done; }));
  EXPECT_NE(history.find("While away"), std::string::npos);

  int removed = 0;
  auto sub = game_->OnRemoved.subscribe([&] { ++removed; });
  server().control("POST", "/teams/member", {{"action", "remove"}, {"userId", kPlayer}});
  ASSERT_TRUE(settle([&] { return removed == 1; }));
  ASSERT_TRUE(sent([](const ReceivedFrame& f) { return unsubscribes(f, "8_team_game_client"); }));
  EXPECT_EQ(game_->TeamState(), TeamGame::State::NotInTeam);
  EXPECT_FALSE(account_.teamUserInfoData->teamId);
  EXPECT_TRUE(account_.teamUserInfoData->wasInTeam);
  // The token of the removal is the current one: the requests go on being answered.
  ASSERT_TRUE(settle([&] { return game_->TeamData() && !game_->TeamData()->teamData; }));
}

}  // namespace
}  // namespace tess::teams
