// The team events: what each of 67, 68, 69 and 71 hands the main thread, the token rule by channel,
// and that no team token reaches the log.
#include "link/team_events.h"

#include <gtest/gtest.h>

#include "link/fake_websocket.h"
#include "platform/core/log.h"

namespace tess::link {
namespace {

using testing::FakeTransports;

// Drives a hub over a fake transport. Handlers run inside publish, on the test's own thread, while
// the tasks they post wait for mainThread.drain(), so a test can look at the state between the
// two.
class TeamEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HubEnvironment env;
    env.factory = transports.factory();
    env.dispatcher = &mainThread;
    env.socketAddress = [] { return std::string("wss://game.test/?token="); };
    env.sessionToken = [] { return std::string("t"); };
    hub = FrontEndManager::create(std::move(env));
    hub->setPlayerId(42);
    installTeamEvents(*hub, mainThread, tokens);
    // Must be set before listen arrives: that is when the hub subscribes 7_team_game_client, which
    // the tests publish on.
    hub->setAccountTeamId(7);
    hub->ConnectSocket();
    transports.last().serverOpens();
    transports.last().serverSends(R"({"event":"listen","data":null})");
    hub->ContinueDelayedData();
    hub->JoinRoomChannels("r1");
    subs.push_back(hub->OnTeamJwtChange.subscribe([this](const TeamJwtChangeBody& c) {
      changes.push_back(c);
      // Copied during the raise, to show that the token was stored before the receivers ran.
      tokenWhenRaised.push_back(tokens.TeamJwt);
    }));
    subs.push_back(hub->OnChatMessage.subscribe([this](const ChatMessageReceive& m) { chats.push_back(m); }));
    subs.push_back(hub->OnBattleUpdates.subscribe([this](const BattleUpdates& b) { battles.push_back(b); }));
    subs.push_back(hub->OnTeamNotification.subscribe([this](const std::string& t) { notes.push_back(t); }));
  }

  void publish(const std::string& channel, const std::string& data) {
    // The data goes in as raw JSON, not as a quoted string, so the caller must pass a complete
    // JSON value.
    transports.last().serverSends(R"({"event":"#publish","data":{"channel":")" + channel + R"(","data":)" + data + "}}");
  }

  FakeTransports transports;
  Dispatcher mainThread;
  SessionTokens tokens{"session", "old.team.token"};
  std::shared_ptr<FrontEndManager> hub;
  // Declared after the hub, so the subscriptions are destroyed before it, and the hub before the
  // tokens and the dispatcher its handlers point to.
  std::vector<Subscription> subs;
  std::vector<TeamJwtChangeBody> changes;
  std::vector<std::string> tokenWhenRaised;
  std::vector<ChatMessageReceive> chats;
  std::vector<BattleUpdates> battles;
  std::vector<std::string> notes;
  ScopedLogCapture log;
};

TEST_F(TeamEventsTest, EachEventReachesItsListOnTheMainThread) {
  publish("7_team_game_client",
          R"({"event":69,"message":"Բարև","userId":502,"messageType":0,"date":"2026-03-01T10:15:00Z"})");
  publish("user_42_client", R"({"event":71,"userId":42,"maxGames":5,"games":3})");
  publish("user_42_client",
          R"({"event":68,"_id":"n1","type":2,"userId":9001,"teamId":7,"userName":"Bot","teamName":"LIONS","seen":false})");
  publish("user_42_client", R"({"event":70,"type":1})");
  EXPECT_TRUE(chats.empty() && battles.empty() && notes.empty()) << "nothing runs on the receiving thread";
  mainThread.drain();
  ASSERT_EQ(chats.size(), 1u);
  EXPECT_EQ(chats[0].evnt, 69);
  EXPECT_EQ(chats[0].message, "Բարև");
  // Milliseconds since 1970: 1772323200 s for midnight of 2026-03-01 plus 36900 s for 10:15, times
  // 1000.
  EXPECT_EQ(chats[0].date.time_since_epoch().count(), 1772360100000);
  EXPECT_EQ(battles, (std::vector<BattleUpdates>{{42, 5, 3}}));
  ASSERT_EQ(notes.size(), 1u);
  const auto note = nlohmann::json::parse(notes[0]);
  EXPECT_EQ(note["_id"], "n1");
  EXPECT_EQ(note["type"], 2);
  EXPECT_TRUE(changes.empty());
}

TEST_F(TeamEventsTest, TheTokenChangesOnlyFromTheServersOwnChannels) {
  struct Case {
    const char* channel;
    const char* data;
    bool counts;
    const char* tokenAfter;
  };
  // The rows run in order on one hub and the token carries over, so a refused row expects the
  // token of the row before it. The count told goes 1, 2, 2, 3, 4, 4.
  const Case cases[] = {
      {"user_42_client", R"({"event":67,"type":1,"jwt":"own.channel.token"})", true, "own.channel.token"},
      {"7_team_game_client", R"({"event":67,"type":0,"jwt":"team.channel.token"})", true, "team.channel.token"},
      {"room_r1_client", R"({"event":67,"type":1,"jwt":"peer.forged.token"})", false, "team.channel.token"},
      // No text token: the token stays, the change is still told (a removal must run).
      {"user_42_client", R"({"event":67,"type":2})", true, "team.channel.token"},
      {"user_42_client", R"({"event":67,"type":3,"jwt":null})", true, "team.channel.token"},
      // A payload of the wrong kind changes nothing.
      {"user_42_client", R"({"event":67,"type":"left","jwt":"bad.kind.token"})", false, "team.channel.token"},
  };
  std::size_t told = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    publish(c.channel, c.data);
    mainThread.drain();
    if (c.counts) ++told;
    // Fatal on purpose: back() below needs a non-empty list, and a wrong count would spoil the
    // rows that follow.
    ASSERT_EQ(changes.size(), told);
    EXPECT_EQ(tokens.TeamJwt, c.tokenAfter);
    if (c.counts) {
      EXPECT_EQ(tokenWhenRaised.back(), c.tokenAfter) << "stored before the receivers run";
    }
  }
  EXPECT_TRUE(log.contains("channel other clients publish on"));
  // Stored and refused tokens alike must stay out of the log, warnings and read errors included.
  for (const char* secret : {"own.channel.token", "team.channel.token", "peer.forged.token", "bad.kind.token"}) {
    EXPECT_FALSE(log.contains(secret)) << secret;
  }
}

TEST_F(TeamEventsTest, WithoutReceiversTheTokenIsStillStoredAndBadPayloadsAreDropped) {
  subs.clear();
  publish("user_42_client", R"({"event":67,"type":1,"jwt":"quiet.token"})");
  publish("7_team_game_client", R"({"event":69,"message":5})");
  // The message fits here; parseTeamTime refuses the date, from_json throws, and the whole entry
  // is dropped.
  publish("7_team_game_client", R"({"event":69,"message":"x","date":"not a date"})");
  publish("user_42_client", R"({"event":71,"games":"many"})");
  // Needed for the token, which is stored by a posted task. The chat and battle payloads were
  // already refused and logged while publish ran.
  mainThread.drain();
  EXPECT_EQ(tokens.TeamJwt, "quiet.token");
  EXPECT_TRUE(log.contains("the team chat event cannot be read"));
  EXPECT_TRUE(log.contains("the battle update event cannot be read"));
}

}  // namespace
}  // namespace tess::link
