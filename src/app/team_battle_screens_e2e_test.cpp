// The battle tab and the team greeting against the test game server through the client's screen:
// the congratulations after the introduction when the server asks for them; the my-team lists and
// the leaderboards answering badly (500, empty, not JSON, no answer, wrong kinds) with input free
// and what the controller keeps untouched; a leaderboard of 10,000 teams opened at the own team;
// and the past leaderboard, unchanged on a second opening (304), shown from the kept copy.
#include <gtest/gtest.h>

#include "app/team_test_world.h"
#include "link/network.h"
#include "teams/battle_tab.h"
#include "teams/team_congrats_screen.h"
#include "teams/team_intro_screen.h"
#include "testing/e2e_waits.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
using tess::testing::HttpBehaviour;

// A leaderboard's list fades out, is filled and fades in again.
constexpr double kLeaderboardSwap = 2 * teams::LeaderboardTab::kFadeSeconds;
// A stalled request has ended by the client's own time limit, a second of real time after it.
const std::chrono::milliseconds kStalledRequestEnds = network::RequestSettings{}.totalTimeout + std::chrono::seconds(1);

constexpr const char* kPaths[] = {"/tgapi/battle/myteam/current/", "/tgapi/battle/myteam/past/",
                                  "/tgapi/battle/leaderboard/current/", "/tgapi/battle/leaderboard/past/"};

class TeamBattleScreens : public TeamSession {
 protected:
  teams::BattleTab* battleTab() {
    return dashboard() ? dynamic_cast<teams::BattleTab*>(dashboard()->tabs()->battleTab()) : nullptr;
  }
  static std::string part(const std::string& path) { return std::string(kTeamDashboard) + "/" + path; }
  teams::CongratsScreen* congrats() {
    auto* host = teams::TeamScreens::instance();
    return host ? dynamic_cast<teams::CongratsScreen*>(host->screen(teams::TeamScreen::Congrats)) : nullptr;
  }
  void joinLions(const std::string& name) {
    start(Language::English);
    ASSERT_NO_FATAL_FAILURE(signInNewGuest(name));
    me_ = link_->hub().playerId();
    server().updateAccount(me_, {{"level", 24}});
    link::Account::current().level = 24;
    server().control("POST", "/teams/member", {{"action", "add"}, {"teamId", 7}, {"userId", me_}});
    ASSERT_TRUE(settle([&] { return textAt(kTeamRibbon) == "LIONS"; })) << "in LIONS";
  }
  std::size_t asked(const std::string& path) {
    std::size_t n = 0;
    for (const auto& r : server().requests()) n += r.path == path;
    return n;
  }
  // Opens the team screens on to the dashboard (through the introduction the first time).
  void openDashboard() {
    tap(kTeamButton);
    advance(wellPast(teams::TeamScreens::kCanvasFadeSeconds));
    if (shown(kTeamIntro)) {
      tap(std::string(kTeamIntro) + "/Card/Continue");
      advance(wellPast(teams::TeamIntroScreen::kFadeSeconds));
    }
    ASSERT_TRUE(until([&] { return dashboard() != nullptr; }, 10s)) << "the dashboard";
    advance(wellPast(teams::TeamDashboardScreen::kFadeSeconds));
  }
  void closeDashboard() {
    tap(part("TopPanel/Home"));
    ASSERT_TRUE(until([&] { return dashboard() == nullptr; }, 10s));
    advance(past(teams::TeamScreens::kCanvasFadeSeconds));
  }
  void openLeaderboard() {
    tap(part("Tabs/Pages/BattleTab/Header/Leaderboard"));
    advance(past(kLeaderboardSwap));
  }
  // Runs frames (the network only) for `span` of real time.
  void pumpFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    settle([&] { return std::chrono::steady_clock::now() >= end; }, span + 1s);
  }
  bool ownTeamInView(bool past) {
    for (auto* view : battleTab()->leaderboard()->list(past)->ViewCollection()) {
      auto* row = dynamic_cast<teams::LeaderboardItem*>(view);
      if (row && row->nameText() == "LIONS" && row->tint() > 0.f) return true;
    }
    return false;
  }
};

TEST_F(TeamBattleScreens, TheCongratulationsFollowTheIntroductionWhenTheServerAsksForThem) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Greeted"));
  me_ = link_->hub().playerId();
  server().updateAccount(me_, {{"level", 24}});
  link::Account::current().level = 24;
  // Accepted into LIONS: his team information asks for the congratulations.
  server().control("POST", "/teams/congratulate", {{"userId", me_}});
  server().control("POST", "/teams/member", {{"action", "add"}, {"teamId", 7}, {"userId", me_}});
  ASSERT_TRUE(settle([&] { return textAt(kTeamRibbon) == "LIONS"; })) << "in LIONS";
  tap(kTeamButton);
  ASSERT_TRUE(until([&] { return shown(kTeamIntro); }, 10s)) << "a first opening shows the introduction";
  advance(wellPast(teams::TeamIntroScreen::kFadeSeconds));
  tap(std::string(kTeamIntro) + "/Card/Continue");
  ASSERT_TRUE(until([&] { return congrats() != nullptr; }, 10s)) << "the congratulations after the introduction";
  EXPECT_FALSE(dashboard()) << "not the dashboard yet";
  ASSERT_TRUE(until([&] { return congrats()->shield()->nameText() == "LIONS"; }, 5s));
  advance(wellPast(teams::CongratsScreen::kFadeSeconds));
  shots("congratulations_after_intro");
  tap("TeamCanvas/CongratsScreen/Card/Continue");
  ASSERT_TRUE(until([&] { return dashboard() != nullptr && congrats() == nullptr; }, 10s)) << "on to the dashboard";
  EXPECT_TRUE(settle([&] {
    bool intro = false, greeting = false;
    for (const auto& r : server().requests()) {
      if (r.path != "/tgapi/user/seenIntro") continue;
      intro = intro || r.body.find("\"type\":1") != std::string::npos;
      greeting = greeting || r.body.find("\"type\":2") != std::string::npos;
    }
    return intro && greeting;
  })) << "both reported seen";
  advance(wellPast(teams::TeamDashboardScreen::kFadeSeconds + teams::TeamTab::kContentFadeSeconds));
  EXPECT_TRUE(inputEnabled());

  // Seen: the next opening goes straight to the dashboard.
  ASSERT_NO_FATAL_FAILURE(closeDashboard());
  tap(kTeamButton);
  ASSERT_TRUE(until([&] { return dashboard() != nullptr; }, 10s));
  EXPECT_FALSE(congrats());
}

TEST_F(TeamBattleScreens, BadBattleAnswersLeaveInputFreeAndTheKeptListsUntouched) {
  ASSERT_NO_FATAL_FAILURE(joinLions("Steady"));
  ASSERT_NO_FATAL_FAILURE(openDashboard());
  ASSERT_TRUE(until([&] { return !game().CurrentBattleData().empty(); }, 10s)) << "the current battle's rows";
  openLeaderboard();
  ASSERT_TRUE(until([&] { return !game().CurrentLeaderboardData.empty() && !game().PastLeaderboardData.empty(); }, 10s));
  advance(wellPast(kLeaderboardSwap));
  const auto rows = game().CurrentBattleData();
  const auto progress = game().BattleUpdates().value();
  const auto board = game().CurrentLeaderboardData;
  const auto pastBoard = game().PastLeaderboardData;
  const std::size_t currentShown = battleTab()->leaderboard()->list(false)->DataCollection()->size();
  ASSERT_NO_FATAL_FAILURE(closeDashboard());

  struct Case {
    const char* name;
    HttpBehaviour behaviour;
  };
  const Case cases[] = {
      {"500", {.status = 500}},
      {"empty", {.body = HttpBehaviour::Body::Empty}},
      {"not JSON", {.body = HttpBehaviour::Body::NotJson}},
      {"wrong kinds", {.text = R"([{"teamId":"seven","userId":[],"stars":"many","games":{}}])"}},
      {"no answer", {.stall = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* path : kPaths) server().setHttpBehaviour(path, c.behaviour);
    std::vector<std::size_t> before;
    for (const char* path : kPaths) before.push_back(asked(path));
    ASSERT_NO_FATAL_FAILURE(openDashboard());  // asks for both my-team lists
    openLeaderboard();                         // asks for both leaderboards
    tap(part("Tabs/Pages/BattleTab/Battles/Past"));
    advance(wellPast(teams::BattleTab::kSelectSeconds));
    tap(part("Tabs/Pages/BattleTab/Battles/Current"));  // asks for the current leaderboard again
    advance(wellPast(teams::BattleTab::kSelectSeconds));
    for (std::size_t i = 0; i < std::size(kPaths); ++i) {
      EXPECT_TRUE(settle([&] { return asked(kPaths[i]) > before[i]; })) << kPaths[i] << " asked";
    }
    // Every request has ended; a stalled one by the client's own time limit (15 s).
    if (c.behaviour.stall) pumpFor(kStalledRequestEnds);
    advance(wellPast(kLeaderboardSwap));
    EXPECT_TRUE(inputEnabled());
    EXPECT_TRUE(dashboard()) << "the dashboard stays";
    EXPECT_EQ(game().CurrentBattleData(), rows) << "the kept rows stay";
    EXPECT_EQ(game().BattleUpdates().value(), progress) << "the progress stays";
    EXPECT_EQ(game().CurrentLeaderboardData, board);
    EXPECT_EQ(game().PastLeaderboardData, pastBoard);
    EXPECT_FALSE(battleTab()->fillYourTeamShown());
    EXPECT_FALSE(battleTab()->justHoldShown());
    scene::Node* ring = find(part("Tabs/Pages/BattleTab/Content/MyTeam/Loader/Ring"));
    ASSERT_TRUE(ring);
    auto* ringImage = ring->getComponent<scene::Image>();
    EXPECT_TRUE(ringImage->fillAmount() == 0.f || ringImage->color().a == 0.f) << "the loading ring cancelled";
    for (const char* path : kPaths) server().clearHttpBehaviour(path);
    ASSERT_NO_FATAL_FAILURE(closeDashboard());
  }

  // Answered again: the lists come back.
  ASSERT_NO_FATAL_FAILURE(openDashboard());
  openLeaderboard();
  ASSERT_TRUE(until([&] {
    auto* list = battleTab()->leaderboard()->list(false);
    return list->DataCollection() && list->DataCollection()->size() == currentShown;
  }, 10s));
  EXPECT_TRUE(inputEnabled());
}

TEST_F(TeamBattleScreens, ALeaderboardOfTenThousandTeamsOpensAtTheOwnTeamAndThePastOneComesFromTheKeptCopyWhenUnchanged) {
  server().control("POST", "/battles/size", {{"count", 10000}});
  server().control("POST", "/battles/end", nlohmann::json::object());  // a past battle of every team
  server().control("POST", "/battles/size", {{"count", 10000}});  // and the new one's totals
  server().control("POST", "/battles/player", {{"userId", 501}, {"games", 4}, {"stars", 1500}});  // LIONS in the new one
  const std::size_t teams = server().control("POST", "/battles/size", {{"count", 10000}}).value("teams", std::size_t{0});
  ASSERT_GE(teams, 9990u);
  ASSERT_NO_FATAL_FAILURE(joinLions("Crowd"));
  ASSERT_NO_FATAL_FAILURE(openDashboard());
  openLeaderboard();
  ASSERT_TRUE(until([&] { return game().CurrentLeaderboardData.size() == teams; }, 15s)) << "every team";
  advance(wellPast(kLeaderboardSwap));
  auto* list = battleTab()->leaderboard()->list(false);
  ASSERT_TRUE(list->DataCollection());
  EXPECT_EQ(list->DataCollection()->size(), teams);
  int place = -1;
  for (std::size_t i = 0; i < game().CurrentLeaderboardData.size(); ++i)
    if (game().CurrentLeaderboardData[i].teamId == 7) place = static_cast<int>(i) + 1;
  EXPECT_GT(place, 10) << "LIONS is far down the list";
  EXPECT_TRUE(ownTeamInView(false)) << "opened at LIONS, tinted";
  EXPECT_TRUE(inputEnabled());
  shots("battle_leaderboard_10000");

  // The past leaderboard: once in full, then unchanged (304) on a second opening.
  tap(part("Tabs/Pages/BattleTab/Battles/Past"));
  ASSERT_TRUE(until([&] { return !game().PastLeaderboardData.empty(); }, 10s));
  advance(wellPast(kLeaderboardSwap));
  EXPECT_TRUE(ownTeamInView(true));
  const auto kept = game().PastLeaderboardData;
  ASSERT_NO_FATAL_FAILURE(closeDashboard());
  ASSERT_NO_FATAL_FAILURE(openDashboard());
  openLeaderboard();
  tap(part("Tabs/Pages/BattleTab/Battles/Past"));
  advance(wellPast(kLeaderboardSwap) + kReplyWindow);
  std::vector<tess::testing::ReceivedRequest> pasts;
  for (const auto& r : server().requests())
    if (r.path == "/tgapi/battle/leaderboard/past/") pasts.push_back(r);
  ASSERT_GE(pasts.size(), 2u);
  EXPECT_FALSE(pasts.back().headers.value("if-none-match", "").empty()) << "the second asks with the kept list's tag";
  auto* past = battleTab()->leaderboard()->list(true);
  ASSERT_TRUE(until([&] { return past->DataCollection() && past->DataCollection()->size() == kept.size(); }, 10s))
      << "the kept copy shown";
  EXPECT_EQ(game().PastLeaderboardData, kept);
  EXPECT_TRUE(ownTeamInView(true));
  shots("battle_leaderboard_past_kept");
}

}  // namespace
}  // namespace tess::app_test
