// The team requests against the test game server: what goes over the wire for each operation (method,
// address, content type, body bytes, the team token), the account update of the team information,
// the chat history's entity tag, the creation's token, and how failures end.
#include "link/team_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "link/account.h"
#include "link/link_test_session.h"
#include "platform/core/log.h"

namespace tess::link {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::LinkSession;

// Filled by whichever callback ends a request. The status stays -1 until then, so it cannot pass
// for the 0 expected of a stalled request.
struct Outcome {
  bool done = false;
  bool succeeded = false;
  std::string text;
  int status = -1;
};

// Builds a TeamRequests on the session's own objects. It receives raw pointers to them, so they
// have to outlive it.
class TeamRequestsTest : public LinkSession {
 protected:
  void SetUp() override {
    LinkSession::SetUp();
    // Runs before signInAs asks the same server for a token, so the token belongs to the state the
    // test then works on.
    server().control("POST", "/teams/reset", json::object());
    config_.setTeamHost(TeamServer::Test, "127.0.0.1:" + std::to_string(server().port()));
    TeamRequestsEnvironment env;
    env.paths = &paths_;
    env.web = &web_;
    env.tokens = &tokens_;
    env.account = &account_;
    env.appVersion = [] { return std::string("0.1.0"); };
    // Keeps only the exception's text, so tests can count the reports and search them. Tests that
    // expect an exact count clear the list first when earlier requests may have added to it.
    env.report = [this](const std::exception& e) { reports_.push_back(e.what()); };
    teams_ = std::make_unique<TeamRequests>(std::move(env));
    signInAs(501);
  }
  void TearDown() override {
    // Goes first because teams_ points at members that the base class takes down.
    teams_.reset();
    LinkSession::TearDown();
  }

  // Switches user id and token together but leaves account_.teamUserInfoData alone, so a test that
  // depends on the stored record sets it itself. A reply without "jwt" gives an empty token.
  void signInAs(int userId) {
    account_.userId = userId;
    tokens_.TeamJwt = server().control("POST", "/teams/token", {{"userId", userId}}).value("jwt", "");
  }

  // Callbacks that fill `out`.
  TeamRequests::Success ok(Outcome& out) {
    // This callback receives no status, so the 200 is filled in here. After a success through
    // ok(), out.status says nothing about the wire; okWithStatus() passes on the real one. The
    // Outcome is held by reference and must live until the request has ended.
    return [&out](std::string text) { out = {true, true, std::move(text), 200}; };
  }
  TeamRequests::SuccessWithStatus okWithStatus(Outcome& out) {
    return [&out](std::string text, int status) { out = {true, true, std::move(text), status}; };
  }
  // The read lists' callbacks: the text is the number of rows.
  template <class Record>
  std::function<void(std::vector<Record>)> rows(Outcome& out) {
    // The row type cannot be deduced from the Outcome, so callers name it, as in
    // rows<MemberProgressData>(o). The 200 is filled in here as well.
    return [&out](std::vector<Record> list) { out = {true, true, std::to_string(list.size()), 200}; };
  }
  TeamRequests::Failure failed(Outcome& out) {
    return [&out](std::string text, int status) { out = {true, false, std::move(text), status}; };
  }
  // True means that a callback ran, not that the request succeeded; tests check out.succeeded
  // separately.
  bool wait(const Outcome& out, std::chrono::milliseconds limit = 10s) {
    return settle([&] { return out.done; }, limit);
  }
  // Each match overwrites the one before, so the newest request to the path is returned, or
  // nothing if there was none. The path is compared without the query, which the server records
  // separately.
  std::optional<tess::testing::ReceivedRequest> last(const std::string& path) const {
    std::optional<tess::testing::ReceivedRequest> found;
    for (auto& r : server().requests())
      if (r.path == path) found = r;
    return found;
  }

  std::unique_ptr<TeamRequests> teams_;
};

TEST_F(TeamRequestsTest, EachOperationKeepsItsMethodAddressBodyAndToken) {
  struct Case {
    std::function<void(Outcome&)> send;
    std::string method, path, query, contentType, body;
  };
  const std::string form = "application/x-www-form-urlencoded", jsonType = "application/json";
  // Each operation has its own signature, so a lambda hides the call and leaves the loop a single
  // Outcome to wait on. PostLeaveTeam stands last because leaving can make the token stale for
  // whatever follows. The search key shows the form encoding: "LIO NS" goes out as key=LIO%20NS.
  std::vector<Case> cases = {
      {[&](Outcome& o) { teams_->PostJoinTeam(12, ok(o), failed(o)); }, "POST", "/tgapi/user/request/", "", form,
       "requestTeamId=12"},
      {[&](Outcome& o) { teams_->PostAcceptInvite({"inv-1", true}, ok(o), failed(o)); }, "POST",
       "/tgapi/user/acceptInvite", "", jsonType, R"({"inviteId":"inv-1","accept":true})"},
      {[&](Outcome& o) { teams_->PostAcceptRequest({"req-2", false}, ok(o), failed(o)); }, "POST",
       "/tgapi/team/acceptRequest", "", jsonType, R"({"requestId":"req-2","accept":false})"},
      {[&](Outcome& o) { teams_->GetTeamMembers(ok(o), failed(o)); }, "GET", "/tgapi/team/members/", "", "", ""},
      {[&](Outcome& o) { teams_->GetLeaderBoardCurrent(rows<LeaderboardTeamData>(o), failed(o)); }, "GET",
       "/tgapi/battle/leaderboard/current/", "", "", ""},
      {[&](Outcome& o) { teams_->GetBattleDetails(ok(o), failed(o)); }, "GET", "/tgapi/battle/details", "", "", ""},
      {[&](Outcome& o) { teams_->GetMyTeamPast(rows<MemberProgressData>(o), failed(o)); }, "GET", "/tgapi/battle/myteam/past/", "", "", ""},
      {[&](Outcome& o) { teams_->GetMyTeamCurrent(rows<MemberProgressData>(o), failed(o)); }, "GET", "/tgapi/battle/myteam/current/", "",
       "", ""},
      {[&](Outcome& o) { teams_->GetTeamSearchResult("LIO NS", ok(o), failed(o)); }, "POST", "/tgapi/team/search/",
       "", form, "key=LIO%20NS"},
      {[&](Outcome& o) {
         // This success callback takes the status before the text, the reverse of
         // SuccessWithStatus, so okWithStatus() does not fit here.
         teams_->GetTeamSearchList(
             2, 20, [&o](int status, std::string text) { o = {true, true, std::move(text), status}; }, failed(o));
       },
       "GET", "/tgapi/team/list/", "?page=2&limit=20", "", ""},
      {[&](Outcome& o) { teams_->PostInvitePlayer(77, ok(o), failed(o)); }, "POST", "/tgapi/team/invite/", "", jsonType,
       R"({"invitedUserId":77})"},
      {[&](Outcome& o) { teams_->PostEditLogo({1, json::array({3, 25})}, ok(o), failed(o)); }, "POST",
       "/tgapi/team/edit/", "", jsonType, R"({"type":1,"param":[3,25]})"},
      {[&](Outcome& o) { teams_->PostValidateCreationTerms({2, "ԱՌՅՈՒԾ"}, ok(o), failed(o)); }, "POST",
       "/tgapi/team/create/validate/", "", jsonType, "{\"type\":2,\"param\":\"\xD4\xB1\xD5\x8C\xD5\x85\xD5\x88\xD5\x92\xD4\xBE\"}"},
      {[&](Outcome& o) { teams_->PostValidateCreationTerms({1, {}}, ok(o), failed(o)); }, "POST",
       "/tgapi/team/create/validate/", "", jsonType, R"({"type":1,"param":null})"},
      {[&](Outcome& o) { teams_->PostGetIcons(ok(o), failed(o)); }, "GET", "/tgapi/getIcons/", "", "", ""},
      {[&](Outcome& o) { teams_->GetTeamNotifications(1, 10, ok(o), failed(o)); }, "GET", "/tgapi/team/notifications/",
       "?page=1&limit=10&gameVersion=0.1.0", "", ""},
      {[&](Outcome& o) { teams_->PostKickUser(9010, ok(o), failed(o)); }, "POST", "/tgapi/team/disqualify/", "", form,
       "memberId=9010"},
      {[&](Outcome& o) { teams_->PostCanInvite(88, ok(o), failed(o)); }, "POST", "/tgapi/team/canInvite/", "", jsonType,
       R"({"invitedUserId":88})"},
      {[&](Outcome& o) { teams_->PostSeenIntro({1}, ok(o), failed(o)); }, "POST", "/tgapi/user/seenIntro", "", jsonType,
       R"({"type":1})"},
      {[&](Outcome& o) { teams_->PostBuyIconSet({3}, ok(o), failed(o)); }, "POST", "/tgapi/user/purchaseIconSet", "",
       jsonType, R"({"setId":3})"},
      {[&](Outcome& o) { teams_->PostLeaveTeam(ok(o), failed(o)); }, "POST", "/tgapi/user/leave/", "", form, "="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Outcome out;
    c.send(out);
    // Either ending will do: the test compares what was sent, not how the server answered.
    ASSERT_TRUE(wait(out));
    // The creation check appears twice with the same path; taking the newest request keeps the
    // second case from being compared with the first one's body.
    auto sent = last(c.path);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, c.method);
    EXPECT_EQ(sent->query, c.query);
    EXPECT_EQ(sent->body, c.body);
    EXPECT_EQ(sent->headers.value("jwt", ""), tokens_.TeamJwt);
    // For the GET cases the expected value is empty, which a missing header also yields through
    // the fallback.
    EXPECT_EQ(sent->headers.value("content-type", ""), c.contentType);
    // None of these operations may ask conditionally; the entity tag belongs to the chat history
    // and the past leaderboard.
    EXPECT_FALSE(sent->headers.contains("if-none-match"));
  }
}

TEST_F(TeamRequestsTest, TheTeamInformationUpdatesTheAccountBeforeTheCaller) {
  Outcome out;
  std::optional<TeamUserInfoData> seenByCaller;
  teams_->GetTeamUserInfo([&](std::string text) {
    // The copy is taken inside the callback on purpose. Reading the account after the wait would
    // also pass if the update came after the caller had been told.
    seenByCaller = account_.teamUserInfoData;
    out = {true, true, std::move(text), 200};
  }, failed(out));
  ASSERT_TRUE(wait(out));
  ASSERT_TRUE(out.succeeded) << out.text;
  // An operation with no fields still sends a form body, a lone "=", as PostLeaveTeam does.
  EXPECT_EQ(last("/tgapi/user/info/")->body, "=");
  ASSERT_TRUE(seenByCaller);
  EXPECT_EQ(seenByCaller->teamId, 7);
  EXPECT_EQ(seenByCaller->name, "LIONS");
  EXPECT_TRUE(seenByCaller->leader);
  EXPECT_EQ(seenByCaller->userId, 501);
  EXPECT_EQ(seenByCaller->logo, (std::vector<std::int32_t>{3, 25, 61}));
  EXPECT_GT(seenByCaller->totalStars, 0);
  // The signed-in token stays in tokens_ and is not copied into the account's record.
  EXPECT_TRUE(seenByCaller->jwt.empty());
  EXPECT_FALSE(seenByCaller->wasInTeam);

  // A player who was never in a team keeps his record as it was.
  signInAs(503);
  // Has no team id. The 4 games serve as a mark: if the record were rebuilt from the reply, the
  // comparison below would show it.
  TeamUserInfoData never;
  never.userId = 503;
  never.totalGames = 4;
  account_.teamUserInfoData = never;
  // Without this reset, done would still be true from the previous request and wait() would return
  // before the new one had ended.
  out = {};
  teams_->GetTeamUserInfo(ok(out), failed(out));
  ASSERT_TRUE(wait(out));
  EXPECT_TRUE(out.succeeded);
  EXPECT_EQ(account_.teamUserInfoData, never);

  // One removed while away loses the team id and is marked a former member.
  TeamUserInfoData former = never;
  // The player and the server's answer are the same as before; only the stored team id differs. So
  // it is the old record that decides between "never in a team" and "former member".
  former.teamId = 7;
  former.name = "LIONS";
  account_.teamUserInfoData = former;
  out = {};
  teams_->GetTeamUserInfo(ok(out), failed(out));
  ASSERT_TRUE(wait(out));
  EXPECT_FALSE(account_.teamUserInfoData->teamId);
  EXPECT_TRUE(account_.teamUserInfoData->wasInTeam);
}

TEST_F(TeamRequestsTest, TeamInformationFailuresKeepTheAccountAndCarryTheirStatus) {
  // The fields status and reported are the expected ending: the number given to the failure
  // callback, and whether the crash reporter hears of it.
  struct Case {
    const char* name;
    tess::testing::HttpBehaviour behaviour;
    int status;
    bool reported;
  };
  tess::testing::HttpBehaviour status500;
  status500.status = 500;
  tess::testing::HttpBehaviour empty;
  empty.body = tess::testing::HttpBehaviour::Body::Empty;
  tess::testing::HttpBehaviour notJson;
  notJson.body = tess::testing::HttpBehaviour::Body::NotJson;
  tess::testing::HttpBehaviour stalled;
  stalled.stall = true;
  // Two kinds of failure are told apart. An HTTP error or a timeout is reported, with the server's
  // status or with 0 when no reply came. A 200 whose body cannot be used fails with 200 and is not
  // reported.
  const Case cases[] = {
      {"500", status500, 500, true},
      {"empty", empty, 200, false},
      {"not JSON", notJson, 200, false},
      {"stalled", stalled, 0, true},
  };
  // The stalled case ends only through this limit, so it has to stay well below the 10 seconds
  // that wait() allows.
  web_.setSettings({.connectTimeout = 1s, .totalTimeout = 1s});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TeamUserInfoData before;
    before.teamId = 7;
    before.userId = 501;
    account_.teamUserInfoData = before;
    // Otherwise the report from the "500" case would be counted in the cases that expect none.
    reports_.clear();
    server().setHttpBehaviour("/tgapi/user/info/", c.behaviour);
    Outcome out;
    teams_->GetTeamUserInfo(ok(out), failed(out));
    ASSERT_TRUE(wait(out));
    server().clearHttpBehaviour("/tgapi/user/info/");
    EXPECT_FALSE(out.succeeded);
    EXPECT_EQ(out.status, c.status);
    EXPECT_FALSE(out.text.empty());
    EXPECT_EQ(account_.teamUserInfoData, before);
    // An ASSERT, because the next check reads reports_[0].
    ASSERT_EQ(reports_.size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_NE(reports_[0].find("GetTeamUser request failed with exception . Message : "), std::string::npos);
    }
  }
}

TEST_F(TeamRequestsTest, TeamInformationOfTheWrongKindsChangesNothing) {
  // Each reply is valid JSON with one value of the wrong kind, or an array where an object
  // belongs. The second and third carry a good teamId of 7 next to the bad value, so they catch an
  // update that is applied halfway.
  const json replies[] = {
      {{"teamData", {{"teamId", "seven"}}}},
      {{"teamData", {{"teamId", 7}, {"logo", {1, "x"}}}}},
      {{"teamData", {{"teamId", 7}}}, {"teamUsers", {{{"userId", 501}, {"leader", "yes"}}}}},
      {{"FTUE", {{"showIntro", 1}}}},
      json::array({1, 2}),
  };
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply.dump());
    TeamUserInfoData before;
    // Differs from the 7 in the replies, so a team id written before the bad value was found would
    // show up in the comparison.
    before.teamId = 3;
    account_.teamUserInfoData = before;
    server().control("POST", "/http", {{"path", "/tgapi/user/info/"}, {"body", "json"}, {"json", reply}});
    Outcome out;
    teams_->GetTeamUserInfo(ok(out), failed(out));
    ASSERT_TRUE(wait(out));
    EXPECT_FALSE(out.succeeded);
    // The reply did arrive, so the failure carries its status and not 0.
    EXPECT_EQ(out.status, 200);
    EXPECT_EQ(account_.teamUserInfoData, before);
  }
  server().clearHttpBehaviour("/tgapi/user/info/");
}

TEST_F(TeamRequestsTest, TheChatHistoryAsksWithItsTagAndAsksAgainWithoutACopy) {
  bool kept = true;
  // Captured by reference, so changing kept later in the test changes the answer the next request
  // gets.
  teams_->chatHistoryKept = [&] { return kept; };
  Outcome out;
  teams_->GetChatHistory(okWithStatus(out), failed(out));
  ASSERT_TRUE(wait(out));
  EXPECT_EQ(out.status, 200);
  EXPECT_EQ(json::parse(out.text)[0]["message"], "Good game, everyone!");
  EXPECT_FALSE(last("/tgapi/team/chat/history/")->headers.contains("if-none-match"));
  const std::string tag = teams_->chatHistoryTag();
  // An empty tag would make the comparison below pass even with no header sent, since the fallback
  // there is also "".
  ASSERT_FALSE(tag.empty());

  out = {};
  teams_->GetChatHistory(okWithStatus(out), failed(out));
  ASSERT_TRUE(wait(out));
  EXPECT_EQ(last("/tgapi/team/chat/history/")->headers.value("if-none-match", ""), tag);
  EXPECT_EQ(out.status, 304);
  // On a 304 the caller gets no text and has to go on using its own copy.
  EXPECT_EQ(out.text, "");

  // The copy is gone: a 304 is followed by a request without the tag, which brings the list.
  kept = false;
  // The tag is still remembered here; only the answer of chatHistoryKept has changed since the 304
  // above.
  out = {};
  teams_->GetChatHistory(okWithStatus(out), failed(out));
  ASSERT_TRUE(wait(out));
  EXPECT_EQ(out.status, 200);
  EXPECT_FALSE(out.text.empty());
  const auto requests = server().requests();
  ASSERT_GE(requests.size(), 2u);
  // Looks at the last request the server saw, which is the repeated one. The caller is told only
  // of its 200, not of the 304 before it.
  EXPECT_FALSE(requests.back().headers.contains("if-none-match"));

  teams_->ForgetTeamCaches();
  EXPECT_EQ(teams_->chatHistoryTag(), "");
  // The copy counts as kept again, so the missing header below can only come from the forgotten
  // tag.
  kept = true;
  out = {};
  teams_->GetChatHistory(okWithStatus(out), failed(out));
  ASSERT_TRUE(wait(out));
  EXPECT_FALSE(last("/tgapi/team/chat/history/")->headers.contains("if-none-match"));

  // A failure reaches the crash reporter in the members' format.
  tess::testing::HttpBehaviour broken;
  broken.status = 503;
  server().setHttpBehaviour("/tgapi/team/chat/history/", broken);
  reports_.clear();
  out = {};
  teams_->GetChatHistory(okWithStatus(out), failed(out));
  ASSERT_TRUE(wait(out));
  EXPECT_FALSE(out.succeeded);
  EXPECT_EQ(out.status, 503);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_NE(reports_[0].find("GetTeamMembers request failed with exception"), std::string::npos);
}

TEST_F(TeamRequestsTest, TheBattleListsArriveReadOnTheMainThreadAndThePastBoardKeepsItsTag) {
  const auto mainThread = std::this_thread::get_id();
  // Optionals tell "not answered yet" from "answered with no rows", which an empty vector alone
  // could not.
  std::optional<std::vector<LeaderboardTeamData>> current, past;
  std::optional<std::vector<MemberProgressData>> members;
  int pastStatus = 0;
  std::thread::id ranOn;
  // Shared by the three requests that run at once; any of them failing leaves its text here for
  // the messages below.
  Outcome failure;
  teams_->GetLeaderBoardCurrent([&](std::vector<LeaderboardTeamData> teams) {
    ranOn = std::this_thread::get_id();
    current = std::move(teams);
  }, failed(failure));
  teams_->GetMyTeamCurrent([&](std::vector<MemberProgressData> list) { members = std::move(list); }, failed(failure));
  // False while past is empty and true once the first reply has filled it, so the second request
  // may be answered with a bare 304.
  teams_->pastLeaderboardKept = [&] { return past.has_value(); };
  teams_->GetLeaderboardPast([&](std::vector<LeaderboardTeamData> teams, int status) {
    past = std::move(teams);
    pastStatus = status;
  }, failed(failure));
  // Waits for the successes only. If one request fails, this runs into its limit and prints the
  // failure's text.
  ASSERT_TRUE(settle([&] { return current && members && past; }, 10s)) << failure.text;
  EXPECT_FALSE(failure.done) << failure.text;
  EXPECT_EQ(ranOn, mainThread);
  ASSERT_FALSE(current->empty());
  // Found by id, so the test does not depend on the order of the board.
  const auto lions = std::find_if(current->begin(), current->end(), [](auto& t) { return t.teamId == 7; });
  ASSERT_NE(lions, current->end());
  EXPECT_EQ(lions->name, "LIONS");
  EXPECT_FALSE(members->empty());
  EXPECT_EQ(pastStatus, 200);
  ASSERT_FALSE(past->empty());
  EXPECT_FALSE(teams_->leaderboardPastTag().empty());

  // Unchanged while the copy is kept: no rows to read, only the status.
  bool answered = false;
  teams_->GetLeaderboardPast([&](std::vector<LeaderboardTeamData> teams, int status) {
    answered = true;
    // The empty list means "unchanged", not "no teams", so past is deliberately left as it was and
    // only the status is taken.
    EXPECT_TRUE(teams.empty());
    pastStatus = status;
  }, failed(failure));
  ASSERT_TRUE(settle([&] { return answered || failure.done; }, 10s));
  EXPECT_EQ(pastStatus, 304);
  EXPECT_FALSE(failure.done) << failure.text;
}

// Runs each of the four lists against each of the four bad replies, 16 requests in all.
TEST_F(TeamRequestsTest, BattleListsThatCannotBeReadAreLoggedFailuresWithTheirStatus) {
  struct List {
    const char* path;
    const char* what;
    // The second argument is set only by the success callback, which must not run, not even with
    // an empty list.
    std::function<void(Outcome&, bool&)> send;
  };
  const List lists[] = {
      {"/tgapi/battle/leaderboard/current/", "leaderboard",
       [&](Outcome& o, bool& reached) {
         teams_->GetLeaderBoardCurrent([&reached](auto) { reached = true; }, failed(o));
       }},
      {"/tgapi/battle/leaderboard/past/", "past leaderboard",
       [&](Outcome& o, bool& reached) {
         teams_->GetLeaderboardPast([&reached](auto, int) { reached = true; }, failed(o));
       }},
      {"/tgapi/battle/myteam/current/", "current battle rows",
       [&](Outcome& o, bool& reached) {
         teams_->GetMyTeamCurrent([&reached](auto) { reached = true; }, failed(o));
       }},
      {"/tgapi/battle/myteam/past/", "past battle rows",
       [&](Outcome& o, bool& reached) {
         teams_->GetMyTeamPast([&reached](auto) { reached = true; }, failed(o));
       }},
  };
  // No value stands for a body that is not JSON. The others are JSON of the wrong shape: an object
  // in place of the list, a row with a text id, and a list holding a numeric name and a bare 5.
  const std::optional<json> replies[] = {
      std::nullopt,  // not JSON at all
      json::object({{"teamId", 7}}),
      json::array({{{"teamId", "seven"}, {"userId", 1}}}),
      json::array({{{"teamId", 7}, {"name", 12}, {"battleId", 3}}, 5}),
  };
  for (const auto& list : lists) {
    for (const auto& reply : replies) {
      SCOPED_TRACE(std::string(list.path) + " " + (reply ? reply->dump() : "not JSON"));
      if (reply) {
        server().control("POST", "/http", {{"path", list.path}, {"body", "json"}, {"json", *reply}});
      } else {
        tess::testing::HttpBehaviour notJson;
        notJson.body = tess::testing::HttpBehaviour::Body::NotJson;
        server().setHttpBehaviour(list.path, notJson);
      }
      // A new capture for each run, so a line logged for an earlier reply cannot satisfy this one.
      ScopedLogCapture capture;
      Outcome out;
      bool reached = false;
      list.send(out, reached);
      ASSERT_TRUE(wait(out));
      server().clearHttpBehaviour(list.path);
      EXPECT_FALSE(reached) << "no rows from a reply that cannot be read";
      EXPECT_FALSE(out.succeeded);
      EXPECT_EQ(out.status, 200);
      // For the second list this gives "the past leaderboard cannot be read". The caller's text
      // has to contain it, and the log has to hold it after "teams: ".
      const std::string says = std::string("the ") + list.what + " cannot be read";
      EXPECT_NE(out.text.find(says), std::string::npos) << out.text;
      EXPECT_TRUE(capture.contains("teams: " + says));
    }
  }
}

TEST_F(TeamRequestsTest, ACreationReplacesTheTokenBeforeTheCallerHearsOfIt) {
  // This player has no team, so a creation is possible, and the team name read back later can only
  // come from it.
  signInAs(503);
  server().updateAccount(503, {{"level", 30}, {"red", 2000}});  // enough to create a team
  const std::string before = tokens_.TeamJwt;
  ScopedLogCapture capture;
  Outcome out, next;
  teams_->PostSubmitCreation({"LION CUBS", {20, 0}, {1, 2, 3}}, [&](std::string text) {
    out = {true, true, std::move(text), 200};
    // A request made from the callback carries the new token.
    teams_->GetTeamUserInfo(ok(next), failed(next));
  }, failed(out));
  ASSERT_TRUE(wait(out));
  ASSERT_TRUE(out.succeeded) << out.text;
  EXPECT_NE(tokens_.TeamJwt, before);
  EXPECT_EQ(tokens_.TeamJwt, json::parse(out.text)["token"]);
  // The inner request is sent from the first callback and ends later, so it needs a wait of its
  // own.
  ASSERT_TRUE(wait(next));
  EXPECT_TRUE(next.succeeded) << next.text;
  EXPECT_EQ(last("/tgapi/user/info/")->headers.value("jwt", ""), tokens_.TeamJwt);
  // Filled by the inner GetTeamUserInfo; the creation's callback does not touch the account
  // itself.
  EXPECT_EQ(account_.teamUserInfoData->name, "LION CUBS");
  EXPECT_FALSE(capture.contains(tokens_.TeamJwt)) << "the team token never reaches the log";
  EXPECT_FALSE(capture.contains(before));

  // An unreadable creation reply is a failure with its status and keeps the token.
  signInAs(77777);
  const std::string current = tokens_.TeamJwt;
  tess::testing::HttpBehaviour notJson;
  notJson.status = 200;  // whatever the server decided
  notJson.body = tess::testing::HttpBehaviour::Body::NotJson;
  server().setHttpBehaviour("/tgapi/team/create/submit/", notJson);
  out = {};
  teams_->PostSubmitCreation({"OTHER", {1, 0}, {2}}, ok(out), failed(out));
  ASSERT_TRUE(wait(out));
  EXPECT_FALSE(out.succeeded);
  EXPECT_EQ(out.status, 200);
  // With no readable token in the reply the old one stays, and later requests can still identify
  // the player.
  EXPECT_EQ(tokens_.TeamJwt, current);
}

TEST_F(TeamRequestsTest, WithoutATeamTokenNoHeaderIsSentAndTheRefusalIsTheBody) {
  // An empty token means that the header is left out, not sent empty.
  tokens_.TeamJwt.clear();
  Outcome out;
  teams_->PostLeaveTeam(ok(out), failed(out));
  ASSERT_TRUE(wait(out));
  EXPECT_FALSE(out.succeeded);
  EXPECT_EQ(out.status, 401);
  // The failure text is the server's body unchanged, so a caller can parse the reason out of it.
  EXPECT_EQ(json::parse(out.text)["error"], "unauthorized");
  EXPECT_FALSE(last("/tgapi/user/leave/")->headers.contains("jwt"));

  // A stale token is refused the same way.
  const std::string old = tokens_.TeamJwt = server().control("POST", "/teams/token", {{"userId", 502}}).value("jwt", "");
  // Leaving on the server's side makes the token just issued stale, while the client still holds
  // it and sends it.
  server().control("POST", "/teams/member", {{"action", "leave"}, {"userId", 502}});
  out = {};
  teams_->GetTeamMembers(ok(out), failed(out));
  ASSERT_TRUE(wait(out));
  EXPECT_EQ(out.status, 401);
  // The list was not cleared between the two refusals, so a single entry means that only one of
  // them was reported.
  EXPECT_EQ(reports_.size(), 1u);
}

}  // namespace
}  // namespace tess::link
