// The hub's account and lobby requests against the test game server: what goes over the wire (path,
// query, headers, fields in order, content type), what comes back through the notifications, and
// how failures end.
#include "link/hub_requests.h"

#include <gtest/gtest.h>

#include <optional>

#include "link/link_test_session.h"

namespace tess::link {
namespace {

using namespace std::chrono_literals;
using testing::LinkSession;
using nlohmann::json;

// Gives the session one player, with the same id in the hub, the account and the token, so that
// ids in queries, bodies and tokens agree. The requests object is the one the session sets up.
class HubRequestsTest : public LinkSession {
 protected:
  void SetUp() override {
    LinkSession::SetUp();
    player_ = 1201;
    hub_->setPlayerId(player_);
    account_.userId = player_;
    tokens_.JWT = server().mintToken(player_);
  }
  // Returns the first request with this path, or null. The pointer leads into last_, which the
  // next call overwrites, so finish with one result before looking for another.
  const tess::testing::ReceivedRequest* find(const std::string& path) {
    last_ = server().requests();
    for (const auto& r : last_)
      if (r.path == path) return &r;
    return nullptr;
  }
  int player_ = 0;
  std::vector<tess::testing::ReceivedRequest> last_;
};

TEST_F(HubRequestsTest, UserInfoDuringAGameWaitsTenSecondsThenSendsAndSkipsTheLevelUpCheck) {
  server().updateAccount(player_, {{"red", 7777}, {"level", 9}});
  std::vector<std::pair<int, bool>> seen;  // red, inGameplayRequest
  // The listener checks the fields the reply leaves at zero or null as well as those set on the
  // account above, so a shift in the long argument list would show up.
  auto sub = hub_->onUserInfo.subscribe([&](float, int, int, int red, int, int, int lowedge, int, int, int level,
                                            int best, bool inGame, json notifications) {
    EXPECT_EQ(lowedge, 0);
    EXPECT_EQ(best, 0);
    EXPECT_EQ(level, 9);
    EXPECT_TRUE(notifications.is_null());
    seen.emplace_back(red, inGame);
  });
  requests_->post_userInfo(true, 10);
  drain();
  EXPECT_TRUE(server().requests().empty()) << "nothing is sent before the wait";
  clock_.advance(9.9);
  drain(100ms);
  EXPECT_TRUE(server().requests().empty());
  // 9.9 and 0.15 make 10.05 seconds, just past the wait of 10. The check before this step shows
  // that the request does not go out early.
  clock_.advance(0.15);
  ASSERT_TRUE(settle([&] { return !seen.empty(); }));
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{7777, true}}));
  EXPECT_EQ(requestPaths(), std::vector<std::string>{"POST /api/userUpdates/"});
  const auto* sent = find("/api/userUpdates/");
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->body, "userId=1201&platform=android");
  EXPECT_EQ(sent->headers.value("content-type", ""), "application/x-www-form-urlencoded");
}

TEST_F(HubRequestsTest, UserInfoInTheLobbyRunsTheLevelUpChainFirst) {
  int raised = 0;
  std::vector<std::string> requestsWhenRaised;
  auto sub = hub_->onUserInfo.subscribe([&](float, int, int, int, int, int, int, int, int, int, int, bool, json) {
    ++raised;
    // The paths are copied at the moment the event is raised. Reading them after the test has
    // settled could not tell whether the chain ran before the event or after it.
    requestsWhenRaised = requestPaths();
  });
  json badges;
  auto badgeSub = requests_->onUserBadges.subscribe([&](json b) { badges = std::move(b); });
  requests_->post_userInfo(false, 0);
  // Badges are waited for as well, since they arrive through a separate notification at the end of
  // the chain.
  ASSERT_TRUE(settle([&] { return raised == 1 && badges.is_array(); }));
  const std::vector<std::string> chain = {"POST /api/userUpdates/", "POST /api/checkLevelUp/",
                                          "POST /api/checkBagesLevelUp/", "POST /api/getUserBages/"};
  EXPECT_EQ(requestsWhenRaised, chain) << "the user info waits for the whole level-up check";
  EXPECT_EQ(badges.size(), 20u);
  const auto* levelUp = find("/api/checkLevelUp/");
  ASSERT_TRUE(levelUp);
  EXPECT_EQ(levelUp->body, "userId=1201&mobile=true");
  EXPECT_EQ(levelUp->headers.value("content-type", ""), "application/json") << "the form travels labelled JSON";
  EXPECT_EQ(levelUp->headers.value("jwt", ""), tokens_.JWT);
  const auto* rewards = find("/api/checkBagesLevelUp/");
  ASSERT_TRUE(rewards);
  // Unlike the level-up check, which sends a form, this request sends real JSON with the user id
  // as a number.
  EXPECT_EQ(rewards->body, R"({"userId":1201})");
  EXPECT_EQ(rewards->headers.value("jwt", ""), tokens_.JWT);
}

// The roll report keeps its form (doubled slash, query, form, token); any 2xx is delivered, an
// error is not, and nothing is sent again. The balance refresh raises the user info without the
// level-up chain.
TEST_F(HubRequestsTest, TheRollReportIsSentOnceAndAny2xxIsDeliveredAndTheRefreshSkipsTheChain) {
  struct Case {
    const char* name;
    tess::testing::HttpBehaviour behaviour;
    bool delivered;
  };
  // The error case is told by its status alone. The empty and unreadable cases keep the normal
  // status and spoil just the body, which the roll report does not need in order to count as
  // delivered.
  tess::testing::HttpBehaviour error, empty, html;
  error.status = 500;
  empty.body = tess::testing::HttpBehaviour::Body::Empty;
  html.body = tess::testing::HttpBehaviour::Body::NotJson;
  const Case cases[] = {{"normal", {}, true}, {"500", error, false}, {"empty", empty, true}, {"not JSON", html, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset starts each case with an empty request list, so the count below covers one roll.
    // The wheel is allowed again after it, with no cooldown left from the case before.
    server().reset();
    server().control("POST", "/wheel", {{"userId", player_}, {"allowed", true}, {"cooldownMs", 0}});
    server().setHttpBehaviour("/api/wheel_rolled//", c.behaviour);
    std::optional<bool> delivered;
    requests_->post_sendWheelRolled([&](bool d) { delivered = d; });
    ASSERT_TRUE(settle([&] { return delivered.has_value(); }));
    EXPECT_EQ(*delivered, c.delivered);
    // Gives a wrong second send time to arrive before the requests are counted. Without it a late
    // repeat would go unseen.
    drain(200ms);
    int sent = 0;
    for (const auto& r : server().requests()) {
      if (r.path != "/api/wheel_rolled//") continue;
      ++sent;
      EXPECT_EQ(r.query, "?userId=1201&platform=android");
      EXPECT_EQ(r.body, "userId=1201");
      EXPECT_EQ(r.headers.value("jwt", ""), tokens_.JWT);
    }
    EXPECT_EQ(sent, 1);
    server().setHttpBehaviour("/api/wheel_rolled//", {});
  }
  server().reset();
  server().updateAccount(player_, {{"red", 4321}});
  std::optional<bool> refreshed;
  int red = 0;
  // Subscribed after the loop, so the red value can come from the refresh alone. It is checked
  // right after the done callback, which is why the order of the two matters here.
  auto sub = hub_->onUserInfo.subscribe([&](float, int, int, int r, int, int, int, int, int, int, int, bool, json) { red = r; });
  requests_->post_refreshBalances([&](bool ok) { refreshed = ok; });
  ASSERT_TRUE(settle([&] { return refreshed.has_value(); }));
  EXPECT_TRUE(*refreshed);
  EXPECT_EQ(red, 4321) << "raised before done";
  EXPECT_EQ(requestPaths(), std::vector<std::string>{"POST /api/userUpdates/"}) << "no level-up chain";
}

TEST_F(HubRequestsTest, AReachedLevelRaisesTheLevelUpAndStopsTheChain) {
  // json::array is spelled out because a plain brace list of pairs that start with a string would
  // be turned into an object. The result is a list with one object, whose prize is again a list
  // with one object.
  const json bonus = json::array({{{"level", 11}, {"prize", json::array({{{"type", "red"}, {"amount", 100}}})}}});
  server().updateAccount(player_, {{"pendingLevelUp", bonus}});
  std::optional<json> levelUp;
  auto sub = hub_->onCheckLevelUp.subscribe([&](json j) { levelUp = std::move(j); });
  requests_->post_getLevelUp();
  ASSERT_TRUE(settle([&] { return levelUp.has_value(); }));
  EXPECT_EQ((*levelUp)["bonus"], bonus);
  // The drain gives the chain time to go on by mistake. With a level reached, the badge rewards
  // request must not follow by itself: it is left for the moment the popup closes.
  drain();
  EXPECT_EQ(requestPaths(), std::vector<std::string>{"POST /api/checkLevelUp/"});
}

// One check chain at a time: a check started while a reached level's popup holds the chain open
// waits, and runs once when that chain has reached its user-badges refresh.
TEST_F(HubRequestsTest, ASecondCheckWaitsForTheChainThatRunsAndRunsOnceAfterIt) {
  const json bonus = json::array({{{"level", 11}, {"prize", json::array()}}});
  server().updateAccount(player_, {{"pendingLevelUp", bonus}});
  int reached = 0;
  auto sub = hub_->onCheckLevelUp.subscribe([&](json) { ++reached; });
  requests_->post_getLevelUp();
  ASSERT_TRUE(settle([&] { return reached == 1; }));
  EXPECT_TRUE(requests_->checkChainRunning()) << "the level-up popup has the chain";
  // While the chain is held, a new check returns an empty task and is just remembered. Asking
  // twice leaves one check waiting, not two, as the single repeat of the chain at the end shows.
  EXPECT_FALSE(requests_->post_getLevelUp()) << "waits: no task of its own";
  EXPECT_FALSE(requests_->post_getLevelUp()) << "still one waiting";
  drain();
  auto count = [&](const std::string& path) {
    const auto all = requestPaths();
    return std::count(all.begin(), all.end(), path);
  };
  EXPECT_EQ(count("POST /api/checkLevelUp/"), 1);
  // Takes the held chain up again at its second request, which lets it reach the badges and so
  // frees the waiting check.
  requests_->post_getBadgeRewards();  // the popup has closed
  // The second chain runs to its end without another popup to close, so the server has handed over
  // the pending level once. Both conditions are needed, because the chain still has two requests
  // to go when the second check arrives.
  ASSERT_TRUE(settle([&] { return count("POST /api/checkLevelUp/") == 2 && !requests_->checkChainRunning(); }));
  drain();
  EXPECT_EQ(requestPaths(), (std::vector<std::string>{"POST /api/checkLevelUp/", "POST /api/checkBagesLevelUp/",
                                                     "POST /api/getUserBages/", "POST /api/checkLevelUp/",
                                                     "POST /api/checkBagesLevelUp/", "POST /api/getUserBages/"}))
      << "the waiting check ran once, after the first chain's end";
}

TEST_F(HubRequestsTest, ALevelReachedBeforeAnyoneListensIsKeptForTheLobby) {
  const json bonus = json::array({{{"level", 4}, {"prize", json::array()}}});
  server().updateAccount(player_, {{"pendingLevelUp", bonus}});
  EXPECT_FALSE(requests_->TakePendingLevelUp());
  // Nobody is subscribed to onCheckLevelUp in this test, so the reached level has no listener and
  // is stored. TakePendingLevelUp then hands it out and empties the store, as the second call
  // shows.
  auto task = requests_->post_getLevelUp();
  ASSERT_TRUE(settle([&] { return task.ended(); }));
  drain();
  std::optional<json> kept = requests_->TakePendingLevelUp();
  ASSERT_TRUE(kept);
  EXPECT_EQ((*kept)["bonus"], bonus);
  EXPECT_FALSE(requests_->TakePendingLevelUp()) << "once";
}

TEST_F(HubRequestsTest, UserInfoFailuresRaiseNothing) {
  using Body = tess::testing::HttpBehaviour::Body;
  const std::pair<Body, const char*> replies[] = {
      {Body::Empty, "user info: the reply is empty; the player's data stays as it was"},
      {Body::NotJson, "user info: the reply cannot be read"},
  };
  for (const auto& [body, logged] : replies) {
    SCOPED_TRACE(logged);
    // A fresh capture for each reply, so the message looked for cannot come from the round before.
    ScopedLogCapture log(LogLevel::Error);
    server().setHttpBehaviour("/api/userUpdates/", {.body = body});
    int raised = 0;
    auto sub = hub_->onUserInfo.subscribe([&](float, int, int, int, int, int, int, int, int, int, int, bool, json) {
      ++raised;
    });
    auto task = requests_->post_userInfo(false, 0);
    // No event is expected, so the test waits for the task's own end and then drains before it
    // trusts that raised is still 0.
    ASSERT_TRUE(settle([&] { return task.ended(); }));
    drain(100ms);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(log.contains(logged));
  }
  // Here the level-up chain would betray itself: had the failure been ignored, the last request
  // would be a level-up or badge request and not the user info.
  server().setHttpBehaviour("/api/userUpdates/", {.status = 500});
  auto task = requests_->post_userInfo(false, 0);
  ASSERT_TRUE(settle([&] { return task.ended(); }));
  EXPECT_EQ(requestPaths().back(), "POST /api/userUpdates/") << "no level-up check after a failure";
}

TEST_F(HubRequestsTest, GameConfigurationCarriesTheStoredKindThenAsksForTheFestivals) {
  std::vector<std::string> order;
  auto configSub = hub_->onGameConfig.subscribe([&](json config) {
    EXPECT_TRUE(config.contains("rooms"));
    order.push_back("config");
  });
  auto festivalSub = requests_->onFestivals.subscribe([&](json list) {
    EXPECT_TRUE(list.is_array());
    order.push_back("festivals");
  });
  // Two stored kinds are tried because the zone in the query is taken from the settings at each
  // call. The server and the order list are cleared per round, so sent[0] and sent[1] belong to
  // this round.
  for (auto kind : {Settings::AuthorizationType::None, Settings::AuthorizationType::Native}) {
    server().reset();
    order.clear();
    settings_.SetAuthType(kind);
    auto task = requests_->GetGameConfig();
    // The festivals are asked for after the configuration has been delivered, so the test waits
    // for both notifications as well as the task.
    ASSERT_TRUE(settle([&] { return task.ended() && order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"config", "festivals"}));
    const auto sent = server().requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].path, "/api/getGameConfig/");
    EXPECT_EQ(sent[0].query, "?userId=1201&zone=" + std::string(Settings::authorizationName(kind)) + "&platform=android");
    EXPECT_EQ(sent[0].headers.value("version", ""), "0.1.0");
    EXPECT_EQ(sent[1].path + sent[1].query, "/api/getEvents/?userId=1201");
  }
}

TEST_F(HubRequestsTest, AFailedGameConfigurationIsReportedAndHidesTheWaitingOverlay) {
  int hidden = 0;
  int configs = 0;
  auto hide = requests_->onHideWaitingScreen.subscribe([&] { ++hidden; });
  auto config = hub_->onGameConfig.subscribe([&](json) { ++configs; });
  // One failure by status and one by content: a 503, and a reply that arrives normally but is not
  // JSON. Both must end the same way, with one report and one hide each, hence the counts of 2
  // below.
  for (auto behaviour : {tess::testing::HttpBehaviour{.status = 503},
                         tess::testing::HttpBehaviour{.body = tess::testing::HttpBehaviour::Body::NotJson}}) {
    server().setHttpBehaviour("/api/getGameConfig/", behaviour);
    auto task = requests_->GetGameConfig();
    ASSERT_TRUE(settle([&] { return task.ended(); }));
  }
  EXPECT_EQ(hidden, 2);
  EXPECT_EQ(configs, 0);
  EXPECT_EQ(reports_.size(), 2u);
  for (const auto& r : requestPaths()) EXPECT_NE(r, "GET /api/getEvents/") << "no festivals after a failure";
}

TEST_F(HubRequestsTest, RegistrationCheckAndDeletionCarryTheSessionToken) {
  int required = 0;
  bool released = false;
  auto sub = requests_->onRegistrationRequired.subscribe([&] { ++required; });
  // The callback gives the input back to the player, so it has to run whatever the result is. The
  // second half of the test repeats the check with a 500 to prove it.
  auto check = requests_->PostRegistrationStandardCheck([&] { released = true; });
  ASSERT_TRUE(settle([&] { return check.ended(); }));
  EXPECT_TRUE(released);
  EXPECT_EQ(required, 0) << "the server says no registration is needed";

  server().setHttpBehaviour("/api/auth/standard-check/", {.status = 500});
  // Cleared so that the true left by the first check cannot pass for the second one.
  released = false;
  check = requests_->PostRegistrationStandardCheck([&] { released = true; });
  ASSERT_TRUE(settle([&] { return check.ended(); }));
  EXPECT_TRUE(released) << "the input is released after a failure too";

  std::string deletion;
  requests_->PostDeleteUser([&] { deletion = "ok"; }, [&] { deletion = "failed"; });
  ASSERT_TRUE(settle([&] { return !deletion.empty(); }));
  EXPECT_EQ(deletion, "ok");
  // Spoils the token so that the server turns the deletion down and the failure callback runs. The
  // request is still sent, with the bad token in its header.
  tokens_.JWT = "not a token";
  deletion.clear();
  requests_->PostDeleteUser([&] { deletion = "ok"; }, [&] { deletion = "failed"; });
  ASSERT_TRUE(settle([&] { return !deletion.empty(); }));
  EXPECT_EQ(deletion, "failed");

  // Covers both checks and both deletions at once. They carry an empty JSON object, so the player
  // is named by the token and not by the body.
  for (const auto& r : server().requests()) {
    EXPECT_EQ(r.body, "{}") << r.path;
    EXPECT_EQ(r.headers.value("content-type", ""), "application/json") << r.path;
    EXPECT_TRUE(r.headers.contains("jwt")) << r.path;
  }
}

TEST_F(HubRequestsTest, PicturesOfOtherPlayers) {
  std::vector<image::BitmapPtr> got;
  auto take = [&](image::BitmapPtr p) { got.push_back(std::move(p)); };
  // The second argument selects the default picture: 1 gives female_ and 0 gives male_. The size
  // is checked without waiting, so for these two addresses the callback must run inside the call
  // itself.
  requests_->DownloadAvatar("", 1, take);
  requests_->DownloadAvatar(server().httpsBase() + "/avatars/3.gif", 0, take);
  ASSERT_EQ(got.size(), 2u) << "no download for an empty address or a GIF";
  EXPECT_EQ(got[0], female_);
  EXPECT_EQ(got[1], male_);
  drain(100ms);
  EXPECT_TRUE(server().requests().empty());

  // A missing picture is found out by asking the server, so this answer comes later and has to be
  // waited for.
  requests_->DownloadAvatar(server().httpsBase() + "/avatars/nobody.png", 1, take);
  ASSERT_TRUE(settle([&] { return got.size() == 3; }));
  EXPECT_EQ(got[2], female_) << "a 404 gives the default picture";
  EXPECT_EQ(reports_.size(), 1u) << "and one crash report";

  requests_->DownloadAvatar(server().httpsBase() + "/avatars/3.png", 1, take);
  ASSERT_TRUE(settle([&] { return got.size() == 4; }));
  // A null picture must stop the test here, because the next line reads its width.
  ASSERT_TRUE(got[3]);
  EXPECT_EQ(got[3]->width(), 128);
}

TEST_F(HubRequestsTest, RewardedVideoChecksKeepTheirBodyOrderAndDoubledSlash) {
  // Puts gold on a wait of 45 minutes, which is 2700000 ms, and leaves red free, so the two
  // answers differ in every field.
  server().control("POST", "/videos", {{"userId", player_}, {"colour", "gold"}, {"nextInMs", 45 * 60 * 1000}});
  std::vector<std::tuple<bool, int, VideoType>> answers;
  auto sub = requests_->onTryViewVideo.subscribe([&](bool can, int ms, VideoType t) { answers.emplace_back(can, ms, t); });
  // The fields are given by position, in the order in which they must appear in the JSON body
  // checked below.
  TryViewVideoRequestBody body{player_, "android", "default", false, "firstLogin", "lobby"};
  requests_->post_tryViewVideo(body);
  requests_->post_tryViewVideo_gold(body);
  ASSERT_TRUE(settle([&] { return answers.size() == 2; }));
  // Both requests are under way together and may be answered in either order. Sorting by type puts
  // Red before Gold whatever came first.
  std::sort(answers.begin(), answers.end(), [](auto& a, auto& b) { return std::get<2>(a) < std::get<2>(b); });
  EXPECT_EQ(answers[0], std::make_tuple(true, 0, VideoType::Red));
  EXPECT_EQ(std::get<0>(answers[1]), false);
  // Time passes between setting the wait and the answer, so up to 5 seconds of difference are
  // accepted.
  EXPECT_NEAR(std::get<1>(answers[1]), 45 * 60 * 1000, 5000);
  EXPECT_EQ(std::get<2>(answers[1]), VideoType::Gold);
  for (const auto& r : server().requests()) {
    EXPECT_EQ(r.query, "?user_id=1201&platform=android");
    EXPECT_TRUE(r.path == "/api/try_view_video//" || r.path == "/api/try_view_video_gold//") << r.path;
    EXPECT_EQ(r.body, R"({"userId":1201,"platform":"android","type":"default","popup":false,"action":"firstLogin","screen":"lobby"})");
  }
}

TEST_F(HubRequestsTest, WatchedVideosAreReportedWithTheirQueryBodyAndToken) {
  // The event carries the new balance of one colour and 0 for the other. Red goes from 1000 to
  // 1500, and the account's yellow from 20 to 25, which is raised as gold.
  server().updateAccount(player_, {{"red", 1000}, {"yellow", 20}});
  std::vector<std::pair<int, int>> credits;
  auto sub = hub_->onVideoViewed.subscribe([&](int red, int gold) { credits.emplace_back(red, gold); });
  requests_->post_videoViewed();
  // The first credit is awaited before the second request goes out, which fixes the order of the
  // list compared below.
  ASSERT_TRUE(settle([&] { return credits.size() == 1; }));
  requests_->post_videoViewed_gold();
  ASSERT_TRUE(settle([&] { return credits.size() == 2; }));
  EXPECT_EQ(credits, (std::vector<std::pair<int, int>>{{1500, 0}, {0, 25}}));
  const auto* red = find("/api/video_viewed//");
  ASSERT_TRUE(red);
  EXPECT_EQ(red->query, "?userId=1201&platform=android");
  EXPECT_EQ(red->body, "userId=1201");
  EXPECT_EQ(red->headers.value("content-type", ""), "application/x-www-form-urlencoded");
  EXPECT_EQ(red->headers.value("jwt", ""), tokens_.JWT);
  const auto* gold = find("/api/video_viewed_gold//");
  ASSERT_TRUE(gold);
  // The two reports differ on the wire: gold uses user_id in the query and a JSON body with the id
  // as a string, while red uses userId and a form.
  EXPECT_EQ(gold->query, "?user_id=1201&platform=android");
  EXPECT_EQ(gold->body, R"({"userId":"1201"})");
  EXPECT_EQ(gold->headers.value("content-type", ""), "application/json");
  EXPECT_EQ(gold->headers.value("jwt", ""), tokens_.JWT);
}

TEST_F(HubRequestsTest, VideoCreditRepliesThatCreditNothingRaiseNothing) {
  using Body = tess::testing::HttpBehaviour::Body;
  struct Case {
    const char* name;
    tess::testing::HttpBehaviour behaviour;
    // An empty optional means that no event may come. A pair of zeros means that an event must
    // come, with nothing in it.
    std::optional<std::pair<int, int>> red, gold;  // what each request raises
  };
  // The two requests treat a missing credit differently. Red raises nothing when its amount is
  // zero or absent, while gold still raises (0, 0), as in the "refused" row. A red value that
  // cannot be read silences both.
  const Case cases[] = {
      {"credited", {.text = R"({"red":15400,"gold":35})"}, std::pair{15400, 0}, std::pair{0, 35}},
      {"red zero", {.text = R"({"red":0})"}, std::nullopt, std::pair{0, 0}},
      {"refused", {.text = R"({"error":true})"}, std::nullopt, std::pair{0, 0}},
      {"unreadable red", {.text = R"({"red":"x"})"}, std::nullopt, std::nullopt},
      {"server error", {.status = 500}, std::nullopt, std::nullopt},
      {"empty", {.body = Body::Empty}, std::nullopt, std::nullopt},
      {"not JSON", {.body = Body::NotJson}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().setHttpBehaviour("/api/video_viewed//", c.behaviour);
    server().setHttpBehaviour("/api/video_viewed_gold//", c.behaviour);
    std::vector<std::pair<int, int>> credits;
    auto sub = hub_->onVideoViewed.subscribe([&](int red, int gold) { credits.emplace_back(red, gold); });
    // The server is not reset between rows, so the wait below counts two requests more than there
    // were before.
    const auto before = server().requests().size();
    requests_->post_videoViewed();
    requests_->post_videoViewed_gold();
    // Waits for the requests and not for events, since several rows raise none. The drain that
    // follows gives the replies time to be handled.
    ASSERT_TRUE(settle([&] { return server().requests().size() == before + 2; }));
    drain(150ms);
    std::vector<std::pair<int, int>> expected;
    if (c.red) expected.push_back(*c.red);
    if (c.gold) expected.push_back(*c.gold);
    // Both reports run at the same time, so the credits are compared without regard to order.
    std::sort(credits.begin(), credits.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(credits, expected);
  }
}

TEST_F(HubRequestsTest, TheRedCheckWithCallbacksHandsOverTheReplyOrTheFailure) {
  TryViewVideoRequestBody body{player_, "android", "default", false, "default", "reward"};
  std::optional<std::string> success;
  std::optional<std::pair<int, std::string>> failure;
  requests_->PostTryViewVideo(body, [&](std::string text) { success = text; }, [&](int s, std::string t) { failure = {s, t}; });
  ASSERT_TRUE(settle([&] { return success.has_value(); }));
  // Compared as parsed JSON, so spacing and field order in the reply do not matter.
  EXPECT_EQ(json::parse(*success), (json{{"status", true}, {"ms", 0}}));
  EXPECT_EQ(server().requests().back().path + server().requests().back().query,
            "/api/try_view_video//?user_id=1201&platform=android");
  server().setHttpBehaviour("/api/try_view_video//", {.status = 503, .text = R"({"error":"busy"})"});
  requests_->PostTryViewVideo(body, [&](std::string text) { success = text; }, [&](int s, std::string t) { failure = {s, t}; });
  ASSERT_TRUE(settle([&] { return failure.has_value(); }));
  EXPECT_EQ(failure->first, 503);
  // On failure the caller gets the status and the body text unchanged, and can read the server's
  // own error from it.
  EXPECT_EQ(failure->second, R"({"error":"busy"})");
}

TEST_F(HubRequestsTest, NoOffersLeadToTheUserPopups) {
  std::optional<json> offers, popups;
  auto a = hub_->onOffers.subscribe([&](json j) { offers = std::move(j); });
  auto b = requests_->onUserPopups.subscribe([&](json j) { popups = std::move(j); });
  requests_->post_getOffers(AppState::AppLaunch);
  // The popups come last, so once they are here the offers must have been raised too. An empty
  // offer list is what makes the popups request go out.
  ASSERT_TRUE(settle([&] { return popups.has_value(); }));
  EXPECT_EQ(*offers, json::array());
  const auto sent = server().requests();
  ASSERT_EQ(sent.size(), 2u);
  // AppState::AppLaunch goes out as the number 3, here as state and in the popups query as action.
  EXPECT_EQ(sent[0].body, "userId=1201&state=3&platform=android&version=0.1.0&extend=bundle");
  EXPECT_EQ(sent[1].path + sent[1].query, "/api/usr/getPopups?platform=android&action=3&screen=lobby");
  EXPECT_EQ(sent[1].headers.value("jwt", ""), tokens_.JWT);
}

TEST_F(HubRequestsTest, TournamentListRepeatsOnceAfterAServerError) {
  int lists = 0;
  auto sub = hub_->onTournamentList.subscribe([&](json j) {
    EXPECT_TRUE(j.is_array());
    ++lists;
  });
  server().setHttpBehaviour("/api/tournament/v2/list/", {.status = 500});
  requests_->post_getTournamentList();
  // The first request fails with 500 and is repeated, and the repeat fails too. The repeat uses up
  // canRepeatListRequest, so a third request would break the count after the drain.
  ASSERT_TRUE(settle([&] { return server().requests().size() == 2; }));
  drain();
  EXPECT_EQ(server().requests().size(), 2u) << "one repeat, then silence";
  EXPECT_FALSE(hub_->canRepeatListRequest);
  server().clearHttpBehaviour("/api/tournament/v2/list/");
  // The flag is still false here, which blocks just the automatic repeat: a call made on purpose
  // is still sent.
  requests_->post_getTournamentList();
  ASSERT_TRUE(settle([&] { return lists == 1; }));
  EXPECT_TRUE(hub_->canRepeatListRequest) << "a delivered list allows a repeat again";
  EXPECT_EQ(server().requests().back().body, "gameVersion=0.1.0&userId=1201&platform=android");
}

TEST_F(HubRequestsTest, TournamentFormsRepeatOnceAfterTheFailuresTheirFlagsAllow) {
  using Body = tess::testing::HttpBehaviour::Body;
  struct Case {
    const char* what;
    const char* path;
    tess::testing::HttpBehaviour behaviour;
    std::function<void()> send;
    std::size_t requests;  // sent in all, the repeat included
  };
  // Each form has its own rule. getUser repeats after 503 or no reply but not after 404, top
  // repeats after 500 but not after 503, history repeats after 500, and join does not repeat.
  const std::vector<Case> cases = {
      {"getUser: 404 is not repeated", "/api/tournament/getUser/", {.status = 404},
       [&] { requests_->post_getTournamentGetUser(); }, 1},
      {"getUser: 503 is repeated once", "/api/tournament/getUser/", {.status = 503},
       [&] { requests_->post_getTournamentGetUser(); }, 2},
      {"getUser: no reply (status 0) is repeated once", "/api/tournament/getUser/", {.stall = true},
       [&] { requests_->post_getTournamentGetUser(); }, 2},
      {"top: 500 is repeated once", "/api/tournament/top/", {.status = 500},
       [&] { requests_->post_getTournamentTop("spring-cup", 10, 20); }, 2},
      {"top: 503 is not", "/api/tournament/top/", {.status = 503}, [&] { requests_->post_getTournamentTop("spring-cup", 0, 0); }, 1},
      {"history: 500 is repeated once", "/api/tournament/history/", {.status = 500},
       [&] { requests_->post_getTournamentHistory(); }, 2},
      {"join: never repeated", "/api/tournament/join/", {.status = 500}, [&] { requests_->post_getTournamentJoin("spring-cup"); }, 1},
      {"join: a reply that is not JSON", "/api/tournament/join/", {.body = Body::NotJson},
       [&] { requests_->post_getTournamentJoin("spring-cup"); }, 1},
  };
  // The stalled case ends by timeout, so the limit is cut to one second. Two tries then fit well
  // within the 8 seconds allowed below.
  web_.setSettings({.connectTimeout = 1s, .totalTimeout = 1s});
  int hidden = 0;
  auto sub = requests_->onHideWaitingScreen.subscribe([&] { ++hidden; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server().reset();
    // A repeat uses up its flag and a failure does not give it back, so without this line a later
    // row for the same form would see one request where two are expected.
    hub_->canRepeatGetUserRequest = hub_->canRepeatTopRequest = hub_->canRepeatHistoryRequest = true;
    server().setHttpBehaviour(c.path, c.behaviour);
    c.send();
    ASSERT_TRUE(settle([&] { return server().requests().size() == c.requests; }, 8s));
    // The stalled repeat is still open when the count is reached. 1500 ms outlasts its one second
    // timeout, so a wrong third try would be noticed.
    drain(c.behaviour.stall ? 1500ms : 300ms);
    EXPECT_EQ(server().requests().size(), c.requests) << "no more than one repeat";
    for (const auto& r : server().requests()) EXPECT_EQ(r.headers.value("jwt", ""), tokens_.JWT);
    server().clearHttpBehaviour(c.path);
  }
  // Two rows fail a join, one by status and one by an unreadable body. The other failed forms add
  // nothing to this count.
  EXPECT_EQ(hidden, 2) << "each failed join hides the waiting overlay";
  EXPECT_EQ(server().requests().back().body, "userId=1201&tourId=spring-cup&name=") << "the form's fields in order";
}

TEST_F(HubRequestsTest, TournamentFormRepliesReachTheirListenersAndThePlaceCarriesItsIndex) {
  std::vector<json> users, places;
  auto a = hub_->onTournamentGetUser.subscribe([&](json j) { users.push_back(j); });
  auto b = hub_->onTournamentUserPosition.subscribe([&](json j) { places.push_back(j); });
  // Set to false by hand, as if a repeat had been used up, so that the true seen after the reply
  // can come from its delivery alone.
  hub_->canRepeatGetUserRequest = false;
  requests_->post_getTournamentGetUser();
  ASSERT_TRUE(settle([&] { return users.size() == 1; }));
  EXPECT_EQ(users[0]["userId"], 1201);
  EXPECT_TRUE(hub_->canRepeatGetUserRequest) << "a delivered reply allows a repeat again";
  EXPECT_EQ(server().requests().back().body, "userId=1201&gameVersion=0.1.0");

  // This request is returned as work that has not been started, so it is handed to startTask. The
  // 3 given here comes back as index in the place, which lets a listener tell to which entry the
  // answer belongs.
  auto task = requests_->startTask(requests_->post_getTournamentUserPosition("spring-cup", 3));
  ASSERT_TRUE(settle([&] { return places.size() == 1; }));
  EXPECT_EQ(places[0]["index"], 3);
  EXPECT_EQ(places[0]["position"], 0) << "no member";

  // A reply without listeners is dropped and leaves the flag as it was.
  a.reset();
  hub_->canRepeatGetUserRequest = false;
  requests_->post_getTournamentGetUser();
  // The third request after the earlier user and place requests. The reply cannot be seen through
  // a listener, so the test waits for the request and then drains.
  ASSERT_TRUE(settle([&] { return server().requests().size() == 3; }));
  drain(200ms);
  EXPECT_FALSE(hub_->canRepeatGetUserRequest);
}

TEST_F(HubRequestsTest, EventFiftySevenAsksForTheListAgainOnTheMainThread) {
  tokens_.JWT = server().mintToken(player_);
  // Installed before the socket connects, so the handler is in place when the event arrives.
  requests_->InstallTournamentListEvent();
  int lists = 0;
  auto sub = hub_->onTournamentList.subscribe([&](json) { ++lists; });
  hub_->ConnectSocket();
  // The event goes to the player's own channel, so the push has to wait until the hub is welcomed
  // and that channel is there.
  ASSERT_TRUE(settle([&] { return hub_->welcomed() && hub_->channel_user_server().has_value(); }));
  server().push(player_, {{"event", 57}});
  ASSERT_TRUE(settle([&] { return lists == 1; }));
  EXPECT_EQ(requestPaths().back(), "POST /api/tournament/v2/list/");
  hub_->Disconnect();
}

}  // namespace
}  // namespace tess::link
