// The fast game's requests: what the fast-game data says, and the report of a watched video against
// the test game server (a PUT of the player's id; only an answer with "status" true counts).
#include <gtest/gtest.h>

#include "link/hub_requests.h"
#include "link/link_test_session.h"

namespace tess::link {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Kind = FastGameData::Kind;

TEST(FastGameDataTest, VideoFirstThenAHeldGameThenTheCountdown) {
  struct Case {
    const char* data;
    Kind kind;
    int ms;
  };
  const Case cases[] = {
      {R"({"game":{"allowed":false,"willBeAvailableIn":60000},"video":{"allowed":false}})", Kind::Countdown, 60000},
      {R"({"game":{"allowed":true,"willBeAvailableIn":60000},"video":{"allowed":true}})", Kind::VideoNow, 0},
      {R"({"game":{"allowed":true},"video":{"allowed":false}})", Kind::GameHeld, 0},
      {R"({"game":{"allowed":false},"video":{"allowed":false}})", Kind::Nothing, 0},
      {R"({"game":{"allowed":false,"willBeAvailableIn":60000}})", Kind::Nothing, 0},
      {R"({"game":{"allowed":false,"willBeAvailableIn":"soon"},"video":{"allowed":false}})", Kind::Nothing, 0},
      {R"({"game":[],"video":{"allowed":true}})", Kind::Nothing, 0},
      {"null", Kind::Nothing, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    const FastGameData d = readFastGameData(json::parse(c.data));
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.milliseconds, c.ms);
  }
}

class FastGameVideoTest : public testing::LinkSession {
 protected:
  void SetUp() override {
    LinkSession::SetUp();
    hub_->setPlayerId(kPlayer);
    account_.userId = kPlayer;
    tokens_.JWT = server().mintToken(kPlayer);
    sub_ = requests_->onFastGameVideoViewed.subscribe([this] { ++viewed; });
  }
  static constexpr int kPlayer = 1401;
  int viewed = 0;
  Subscription sub_;
};

TEST_F(FastGameVideoTest, AWatchedVideoIsReportedAndOnlyATakenOneCounts) {
  requests_->post_fastGameVideoViewed();
  ASSERT_TRUE(settle([&] { return viewed == 1; }));
  const auto requests = server().requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().method, "PUT");
  EXPECT_EQ(requests.back().path, "/api/fast_game_video_viewed/");
  EXPECT_EQ(requests.back().body, R"({"userId":1401})");
  EXPECT_TRUE(server().fastGameState(kPlayer).holdsGame);

  // The next video is not due yet: the server answers "status" false, and nothing is raised.
  requests_->post_fastGameVideoViewed();
  ASSERT_TRUE(settle([&] { return server().requests().size() == requests.size() + 1; }));
  drain(200ms);
  EXPECT_EQ(viewed, 1);
  server().setHttpBehaviour("/api/fast_game_video_viewed/", {.status = 500});
  server().setFastGame(kPlayer, {.nextVideoIn = std::chrono::milliseconds(0)});
  requests_->post_fastGameVideoViewed();
  drain(300ms);
  EXPECT_EQ(viewed, 1) << "a failed report counts nothing";
}

}  // namespace
}  // namespace tess::link
