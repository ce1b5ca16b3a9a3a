// The tournament store fed by the requests: each reply replaces its part whole; per-tournament
// entries are cleared by a new request and a superseded reply is dropped; the typed requests and the
// join and leaderboard helpers over a scripted request service.
#include "tournaments/tournament_store.h"

#include <gtest/gtest.h>

#include "link/account.h"
#include "platform/core/log.h"
#include "tournaments/tournament_helpers.h"
#include "tournaments/tournament_model.h"
#include "tournaments/tournament_requests.h"
#include "tournaments/tournament_test_support.h"

namespace tess::tournaments {
namespace {

using network::RequestType;
using nlohmann::json;
using testing::ScriptedService;
using testing::scoresJson;
using testing::tournamentJson;

// Request bodies carry the player's id and name, and both come from the process-wide current
// account. The fixture therefore sets a known player before each test and puts a default account
// back afterwards, so no player leaks into tests that run later in the same process.
struct StoreTest : ::testing::Test {
  StoreTest() {
    // The whole account is replaced before the two fields are set, so nothing an earlier test left
    // in the other fields can reach a request.
    link::Account::current() = link::Account{};
    link::Account::current().userId = 1201;
    link::Account::current().username = "Lusine";
  }
  ~StoreTest() override { link::Account::current() = link::Account{}; }

  ScriptedService service;
  // Built from `service`, so it has to stay declared below it: members are constructed in
  // declaration order.
  TournamentRequests requests{service};
  TournamentStore store;
};

// Runs one model through three rounds on the same store: good replies, then a failed and two
// unreadable ones, then a repeat of the joined reply. The counters go on adding up over the
// rounds.
TEST_F(StoreTest, TheModelsStartingRequestsFillTheStoreAndFailuresKeepIt) {
  Tournament model(service, store);
  int lists = 0, points = 0, joinedPushes = 0;
  auto a = store.onListChanged.subscribe([&] { ++lists; });
  auto b = store.onPointsChanged.subscribe([&] { ++points; });
  auto c = store.JoinedTournaments().subscribeChanges([&](const TournamentStore::JoinedValue&) { ++joinedPushes; });
  model.Initialize();
  // An ASSERT, because the next lines index the vector and would read past its end if fewer
  // requests had been sent.
  ASSERT_EQ(service.requests.size(), 3u);
  // Bodies are compared as text, so the order of the keys and the missing spaces are part of the
  // check too.
  EXPECT_EQ(service.requests[0].body, R"({"platform":"android","userId":1201,"gameVersion":""})");
  EXPECT_EQ(service.requests[1].body, R"({"userId":1201,"gameVersion":""})");
  EXPECT_EQ(service.requests[2].type, RequestType::TournamentCalculationPoints);

  // `reply` finds a request by its type and takes the oldest unanswered one, so the answers need
  // not follow the order of sending.
  service.reply(RequestType::TournamentList, json::array({tournamentJson("a"), tournamentJson("b")}));
  service.reply(RequestType::TournamentGetUser,
                json{{"tournaments", {tournamentJson("b")}}, {"toursGameScores", {scoresJson("b", {4})}}});
  service.reply(RequestType::TournamentCalculationPoints, std::string(R"({"win": 10, "capot": 20})"));
  EXPECT_EQ(store.Tournaments().size(), 2u);
  EXPECT_TRUE(model.TournamentJoined("b"));
  EXPECT_FALSE(model.TournamentJoined("a"));
  ASSERT_TRUE(store.Points());
  // "win" stands first although "capot" sorts before it, so the points are not in alphabetical key
  // order, which is how a plain nlohmann::json object would list them.
  EXPECT_EQ(store.Points()->front().first, ItemType::win);
  // One reply of each kind gives one signal each. A joined count of 1 also shows that subscribing
  // with `subscribeChanges` did not itself call the handler.
  EXPECT_EQ((std::tuple{lists, points, joinedPushes}), (std::tuple{1, 1, 1}));

  // A failed or unreadable reply keeps what the store holds.
  model.Initialize();
  // The first three requests are marked done, so these answers reach the ones sent by the second
  // `Initialize`. They cover a server error, text that is not JSON, and valid JSON of the wrong
  // shape.
  service.fail(RequestType::TournamentList, 500);
  service.reply(RequestType::TournamentGetUser, std::string("<html>"));
  service.reply(RequestType::TournamentCalculationPoints, std::string("[]"));
  EXPECT_EQ(store.Tournaments().size(), 2u);
  EXPECT_TRUE(model.TournamentJoined("b"));
  EXPECT_EQ(store.Points()->size(), 2u);
  // Still 1 from the first round: an unreadable reply raises no push.
  EXPECT_EQ(joinedPushes, 1);

  // Every getUser reply is pushed, even an unchanged one.
  model.UpdateGetUser();
  service.reply(RequestType::TournamentGetUser,
                json{{"tournaments", {tournamentJson("b")}}, {"toursGameScores", {scoresJson("b", {4})}}});
  EXPECT_EQ(joinedPushes, 2);
}

// Three joined tournaments meet the score records b, a, b, which gives one record for a, two for b
// and none for c.
TEST_F(StoreTest, AJoinedTournamentNeedsExactlyOneScoreRecord) {
  ScopedLogCapture log;
  std::string error;
  store.ReplaceJoined(*readGetUser({{"tournaments", {tournamentJson("a"), tournamentJson("b"), tournamentJson("c")}},
                                    {"toursGameScores", {scoresJson("b", {1}), scoresJson("a", {}), scoresJson("b", {2})}}},
                                   error));
  ASSERT_TRUE(store.ScoresOf("a"));
  // A record with an empty score list still counts as the one record; only a wrong number of
  // records gives null.
  EXPECT_TRUE(store.ScoresOf("a")->Scores.empty());
  EXPECT_EQ(store.ScoresOf("b"), nullptr) << "two records";
  EXPECT_EQ(store.ScoresOf("c"), nullptr) << "none";
  EXPECT_TRUE(log.contains("exactly one is needed"));
}

// `BeginStanding` and `BeginRooms` hand out a ticket, and the matching setter returns whether a
// reply with that ticket was taken. One newest ticket counts across all tournaments, while the
// entries themselves are kept per tournament.
TEST_F(StoreTest, PlacesAndRoomsAreKeptPerTournamentAndASupersededReplyIsDropped) {
  // A place per tournament: another tournament's screen never shows it.
  const auto a1 = store.BeginStanding("a");
  EXPECT_FALSE(store.StandingOf("a"));
  EXPECT_TRUE(store.SetStanding("a", a1, {7, 120}));
  EXPECT_EQ(store.StandingOf("a")->position, 7);
  EXPECT_FALSE(store.StandingOf("b"));
  const auto a2 = store.BeginStanding("a");
  EXPECT_FALSE(store.StandingOf("a")) << "a new request clears the entry";
  // Starting a request for b makes a2 outdated, even though it belongs to another tournament.
  const auto b1 = store.BeginStanding("b");
  EXPECT_FALSE(store.SetStanding("a", a2, {9, 1})) << "a late reply for another tournament";
  // The dropped reply leaves the entry empty. The earlier place 7 does not come back, as it was
  // cleared when a2 was begun.
  EXPECT_FALSE(store.StandingOf("a"));
  EXPECT_TRUE(store.SetStanding("b", b1, {3, 40}));
  // Changes the place alone: {3, 40} becomes {2, 40}.
  store.UpdatePosition("b", 2);
  EXPECT_EQ(*store.StandingOf("b"), (TournamentStore::Standing{2, 40}));
  EXPECT_FALSE(store.SetStanding("b", b1, {5, 5})) << "a reply comes once";

  // Rooms: one room gives its type; none or several none; a pending request shows none.
  const std::pair<std::vector<TournamentRoomsListData>, std::string> cases[] = {
      {{{"a-micro", "micro", 200, "tournament"}}, "micro"},
      {{}, ""},
      {{{"x", "micro", 200, ""}, {"y", "big", 900, ""}}, ""},
  };
  // All rounds use the same tournament, so the empty type checked right after `BeginRooms` in the
  // second round also shows that "micro" from the first was cleared.
  for (const auto& [rooms, type] : cases) {
    const auto t = store.BeginRooms("a");
    EXPECT_EQ(store.RoomTypeOf("a"), "");
    // An empty list or a list of two is still an accepted reply, so this is true in every round;
    // only the type stays empty.
    EXPECT_TRUE(store.SetRooms("a", t, rooms));
    EXPECT_EQ(store.RoomTypeOf("a"), type);
  }
  const auto t1 = store.BeginRooms("a");
  const auto t2 = store.BeginRooms("b");
  EXPECT_FALSE(store.SetRooms("a", t1, {{"a-micro", "micro", 200, ""}})) << "superseded by the request for b";
  EXPECT_EQ(store.RoomTypeOf("a"), "");
  EXPECT_TRUE(store.SetRooms("b", t2, {{"b-big", "big", 900, ""}}));
  EXPECT_EQ(store.RoomTypeOf("b"), "big");
}

TEST_F(StoreTest, TheModelsRoomsRequestKeepsTheTypeOfItsOwnTournamentOnly) {
  ScopedLogCapture log;
  Tournament model(service, store);
  model.GetToutnamentRooms("a");
  EXPECT_EQ(service.requests.back().query, (network::QueryParams{{"id", "a"}}));
  // The room carries just an id and a type, and that is enough for the model to give its type.
  service.reply(RequestType::TournamentRooms, json{{"rooms", {{{"_id", "a-micro"}, {"roomType", "micro"}}}}});
  EXPECT_EQ(model.GetGameType(), "micro");
  EXPECT_EQ(model.GetTourID(), "a");

  // A failed request for another tournament leaves it without a room type: the game cell opens
  // the table choice instead of starting a's room type.
  model.GetToutnamentRooms("b");
  service.fail(RequestType::TournamentRooms, 500, "down");
  // The model's tournament id moves to b although the request for it failed; only the room type is
  // left empty.
  EXPECT_EQ(model.GetTourID(), "b");
  EXPECT_EQ(model.GetGameType(), "");
  EXPECT_TRUE(log.contains("XXX response fail 500 down"));
}

// ---- the join --------------------------------------------------------------------------------------------

struct JoinTest : StoreTest {
  // Runs a join and answers its request with `reply`; returns what was raised.
  std::string join(const std::function<void()>& answer) {
    // Each callback adds a word and a space, so comparing the whole string checks which callbacks
    // ran, how often and in what order.
    std::string raised;
    JoinRefusalActions refusal;
    refusal.hideScreen = [&] { raised += "hide "; };
    refusal.showRichUnavailable = [&] { raised += "rich "; };
    auto helper = JoinTournamentHelper::Create(this, requests, "cup", refusal);
    SubscriptionBag subs;
    subs += helper->OnSuccess.subscribe([&](TournamentGetUserResponseBody user) {
      raised += "success(" + std::to_string(user.Tournaments.size()) + ") ";
    });
    subs += helper->OnFail.subscribe([&] { raised += "fail "; });
    // Runs after the subscriptions are in place and before `answer`, which needs the request to be
    // waiting in the service.
    helper->Execute();
    helper.reset();  // its own pending requests keep it alive
    answer();
    return raised;
  }
};

TEST_F(JoinTest, AJoinAsksForThePlayersTournamentsOrEndsInItsFailure) {
  EXPECT_EQ(join([&] {
              EXPECT_EQ(service.requests.back().body, R"({"userId":1201,"tourId":"cup","name":"Lusine"})");
              // The tournaments request goes out while this reply is being handled, so the next
              // line already finds it waiting.
              service.reply(RequestType::TournamentJoin, json{{"success", true}});
              service.reply(RequestType::TournamentGetUser, json{{"tournaments", {tournamentJson("cup")}}});
            }),
            "success(1) ");
  struct Case {
    const char* what;
    std::function<void()> answer;
    std::string raised;
  };
  // Message 6 raises the two refusal actions and no "fail"; the other cases raise "fail" alone.
  const Case cases[] = {
      {"paying players only", [&] { service.reply(RequestType::TournamentJoin, json{{"success", false}, {"message", 6}}); },
       "hide rich "},
      {"under the level", [&] { service.reply(RequestType::TournamentJoin, json{{"success", false}, {"message", 2}}); },
       "fail "},
      {"refused without a message", [&] { service.reply(RequestType::TournamentJoin, json{{"success", false}}); }, "fail "},
      {"a server error", [&] { service.fail(RequestType::TournamentJoin, 500); }, "fail "},
      {"an unreadable reply", [&] { service.reply(RequestType::TournamentJoin, std::string("")); }, "fail "},
      {"the tournaments after it fail",
       [&] {
         // The join itself succeeds here, but the helper reports success only once the tournaments
         // have arrived, so the second request's failure ends it.
         service.reply(RequestType::TournamentJoin, json{{"success", true}});
         service.fail(RequestType::TournamentGetUser, 0);
       },
       "fail "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new helper on the same service. The requests of earlier cases are done, so
    // the answers reach the new ones.
    EXPECT_EQ(join(c.answer), c.raised);
  }
}

// ---- the leaderboard ------------------------------------------------------------------------------------------

struct LeaderboardTest : StoreTest {
  // Records the three signals as text in the order they come, and keeps the rows of the latest
  // reply for closer checks.
  LeaderboardTest() {
    LeaderboardTabData data;
    data.tourId = "cup";
    data.position = 45;
    data.rewardsCount = 10;
    data.gamesCount = 30;
    helper = GetTournamentLeaderboardHelper::Create(requests, data);
    subs += helper->Success.subscribe([this](LeaderboardRows r) {
      // The size is noted before the rows are moved away on the next line.
      events.push_back("rows " + std::to_string(r.size()));
      rows = std::move(r);
    });
    subs += helper->Fail.subscribe([this] { events.push_back("fail"); });
    subs += helper->SetPosition.subscribe([this](std::int32_t p) { events.push_back("place " + std::to_string(p)); });
  }
  static json row(int userId, int score) {
    // Both "username" and "userName" are sent with different values; the check for "p1" further
    // down shows that the first one is read.
    return {{"username", "p" + std::to_string(userId)}, {"userName", "x"}, {"score", score}, {"userId", userId}, {"gameCount", 4}};
  }
  std::vector<int> places() const {
    std::vector<int> out;
    for (const auto& r : rows) out.push_back(r->position);
    return out;
  }
  std::shared_ptr<GetTournamentLeaderboardHelper> helper;
  LeaderboardRows rows;
  std::vector<std::string> events;
  // Declared last and so destroyed first, before the rows and events that its callbacks write to.
  SubscriptionBag subs;
};

TEST_F(LeaderboardTest, RowsAroundThePlayerAreNumberedFromTheStartPlaceAndThePlaceComesFirst) {
  helper->Execute();
  EXPECT_EQ(service.requests.back().query, (network::QueryParams{{"tournamentId", "cup"}}));
  // Numbering starts at startPosition, so three rows from 41 get 41, 42 and 43. The player's own
  // 42 is raised separately, before the rows.
  service.reply(RequestType::TournamentLeaderBoard,
                json{{"leaderboard", {row(1, 90), row(2, 80), row(3, 70)}}, {"userPosition", 42}, {"startPosition", 41}});
  EXPECT_EQ(events, (std::vector<std::string>{"place 42", "rows 3"}));
  EXPECT_EQ(places(), (std::vector<int>{41, 42, 43}));
  // 30 and 10 come from the tab data given to the helper, 4 from the row's own gameCount.
  for (const auto& r : rows) EXPECT_EQ(std::tuple(r->gamesCount, r->rewardedPositionsCount, r->playedGames), std::tuple(30, 10, 4));
  EXPECT_EQ(rows[0]->username, "p1");

  helper->GetLeaderBoard();
  // An empty board is a valid answer and still raises the rows signal, with no rows in it.
  service.reply(RequestType::TournamentLeaderBoard, json{{"leaderboard", json::array()}, {"userPosition", 0}, {"startPosition", 1}});
  EXPECT_EQ(events.back(), "rows 0");
}

TEST_F(LeaderboardTest, TheFirstPlacesComeInOneReplyNumberedFromOne) {
  helper->GetLeaderBoard();
  // Leaves the helper with a start place of 500, which the numbering of the first places must not
  // pick up.
  service.reply(RequestType::TournamentLeaderBoard, json{{"leaderboard", {row(1, 9)}}, {"userPosition", 500}, {"startPosition", 500}});
  helper->GetLeaderBoardTop();
  EXPECT_EQ(service.requests.back().body, R"({"tourId":"cup","skip":0,"limit":0})");
  json top = json::array();
  // Ids run from 1 to 100 and scores from 1000 down to 901, already in ranking order.
  for (int i = 0; i < 100; ++i) top.push_back(row(i + 1, 1000 - i));
  service.reply(RequestType::TournamentTop, top);
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(places().front(), 1);
  EXPECT_EQ(places().back(), 100);
  EXPECT_EQ(service.count(RequestType::TournamentTop), 1) << "one reply, no paging";
}

TEST_F(LeaderboardTest, FailuresRaiseFailAndOnlyTheLatestRequestsAnswerCounts) {
  ScopedLogCapture log;
  helper->GetLeaderBoard();
  service.fail(RequestType::TournamentLeaderBoard, 503, "busy");
  helper->GetLeaderBoardTop();
  service.reply(RequestType::TournamentTop, std::string("{not json"));
  // A server error and an unreadable body each raise one "fail", and neither raises rows.
  EXPECT_EQ(events, (std::vector<std::string>{"fail", "fail"}));
  EXPECT_TRUE(log.contains("leaderboard response fail 503 busy"));

  // "top", then "navigation" before the first places came: the late first places are dropped.
  events.clear();
  helper->GetLeaderBoardTop();
  helper->GetLeaderBoard();
  service.reply(RequestType::TournamentTop, json::array({row(1, 5)}));
  EXPECT_TRUE(events.empty());
  // The user id is 7 and the start place 9, so the 9 below can only be the start place.
  service.reply(RequestType::TournamentLeaderBoard, json{{"leaderboard", {row(7, 1)}}, {"userPosition", 9}, {"startPosition", 9}});
  EXPECT_EQ(events, (std::vector<std::string>{"place 9", "rows 1"}));
  EXPECT_EQ(places(), std::vector<int>{9});
}

}  // namespace
}  // namespace tess::tournaments
