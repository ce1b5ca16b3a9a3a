// The teams against the test game server through the client's screen: a guest the server adds to
// LIONS finds its shield on the lobby's team button, passes the introduction and finds the
// dashboard with the team's members by stars; the server removes him with the dashboard open and
// the button says "LEAGUE" again. A team information that fails at sign-in (500, empty, not JSON,
// no answer) leaves the button working once the server answers. Screenshots under screenshots/.
#include <gtest/gtest.h>

#include "app/team_test_world.h"
#include "shell/user_info_panel.h"
#include "shell/views.h"
#include "teams/team_dashboard.h"
#include "teams/team_game.h"
#include "teams/team_intro_screen.h"
#include "teams/team_lobby_button.h"
#include "teams/team_screens.h"
#include "testing/e2e_waits.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
using tess::testing::HttpBehaviour;

// Moves a guest into and out of a team from the server's side and checks that the lobby button,
// the introduction and the dashboard follow without a reload. The fixture writes his level on the
// server and the client and keeps his id in me_, which the member changes and the row checks use.
// signIn does not wait for the team information, so the tests wait for it themselves. A failure
// meant for that first load must be set before signIn.
class Teams : public TeamSession {
 protected:
  void signIn(const std::string& name, int level) {
    start(Language::English);
    ASSERT_NO_FATAL_FAILURE(signInNewGuest(name));
    me_ = link_->hub().playerId();
    server().updateAccount(me_, {{"level", level}});
    link::Account::current().level = level;
  }

  // Counts the team information requests in the server's log so far. The log is not reset between
  // presses, so a caller compares with an earlier count.
  std::size_t infoRequests() {
    std::size_t n = 0;
    for (const auto& r : server().requests()) n += r.path == "/tgapi/user/info/" ? 1 : 0;
    return n;
  }
};

TEST_F(Teams, AMemberFindsHisTeamOnTheButtonAndTheDashboardUntilTheServerRemovesHim) {
  ASSERT_NO_FATAL_FAILURE(signIn("Lion", 24));
  ASSERT_TRUE(settle([&] { return !game().RequestIsPending(); })) << "the team information at sign-in";
  EXPECT_EQ(textAt(kTeamRibbon), "LEAGUE");
  shots("button_out");

  server().control("POST", "/teams/member", {{"action", "add"}, {"teamId", 7}, {"userId", me_}});
  // No screen is opened here; the text on the button has to change from the server's message
  // alone.
  ASSERT_TRUE(settle([&] { return textAt(kTeamRibbon) == "LIONS"; })) << "the shield after the join";
  advance(kReplyWindow);
  shots("button_in");

  tap(kTeamButton);
  advance(wellPast(teams::TeamScreens::kCanvasFadeSeconds));
  ASSERT_TRUE(shown(kTeamIntro)) << "a first opening shows the introduction";
  auto* intro = component<teams::TeamIntroScreen>(kTeamIntro);
  ASSERT_TRUE(intro);
  // At level 24 the introduction offers continue and no close; the level 1 guest in the next test
  // gets the opposite.
  EXPECT_TRUE(intro->continueShown());
  EXPECT_FALSE(intro->closeShown());
  shots("intro_open");
  tap(std::string(kTeamIntro) + "/Card/Continue");
  ASSERT_TRUE(until([&] { return dashboard() != nullptr; }, 10s)) << "continue opens the dashboard";
  advance(past(teams::TeamDashboardScreen::kFadeSeconds + teams::TeamTab::kContentFadeSeconds));
  EXPECT_TRUE(settle([&] {
    // Looks at the first report of this kind in the log and judges its body. While there is none
    // yet the result is false, and settle tries again.
    for (const auto& r : server().requests())
      if (r.path == "/tgapi/user/seenIntro") return r.body.find("\"type\":1") != std::string::npos;
    return false;
  })) << "continue reports the introduction seen";

  teams::TeamDashboardScreen* d = dashboard();
  EXPECT_EQ(d->topPanel()->titleText(), "LIONS");
  EXPECT_EQ(d->topPanel()->idText(), "ID: 7");
  EXPECT_EQ(d->tabs()->membersText(), "13/20") << "501, 502, ten bots and the guest";
  // The dash stands there until the battle's data has arrived.
  ASSERT_TRUE(settle([&] { return d->tabs()->daysLeftText() != "-"; })) << "the battle's days left";
  tap(std::string(kTeamDashboard) + "/Tabs/Buttons/Team");
  advance(wellPast(shell::Tab::kDuration));
  const auto& items = d->tabs()->teamTab()->items();
  ASSERT_EQ(items.size(), 14u) << "thirteen members and the spacer";
  // Starts at 2 to the power of 30, so that the first row passes and each later one is compared
  // with the row before it. Equal stars are allowed.
  int previous = 1 << 30;
  // Stops one short of the end because the last item is the spacer, which is not a member.
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    EXPECT_LE(items[i]->info().stars, previous) << "by stars";
    previous = items[i]->info().stars;
  }
  ASSERT_TRUE(settle([&] {
    // The clock is advanced inside the condition, so each try gives the pictures more time to
    // load.
    advance(kSettle);
    return items[0]->avatar() != nullptr;
  })) << "the members' pictures arrive";
  shots("dashboard");

  // A row opens that member's profile; the player's own row his own.
  auto* panel = shell::UserInfoPanel::instance();
  ASSERT_TRUE(panel);
  int opened = 0;
  for (const auto& item : items) {
    if (!item || item->hidden()) continue;
    const int id = item->info().userId;
    // Only two rows are pressed, the player's own and that of 502. The count after the loop makes
    // sure both were found, since a missing row would otherwise pass unnoticed.
    if (id != me_ && id != 502) continue;
    item->ButtonListener();
    ++opened;
    advance(past(shell::UserInfoPanel::kCoverFadeSeconds));
    EXPECT_TRUE(panel->isShown());
    EXPECT_EQ(panel->userId, id);
    // The panel is closed between the rows, so the second profile is a fresh opening and not a
    // leftover of the first.
    panel->Close();
    advance(past(shell::UserInfoPanel::kCoverFadeSeconds));
  }
  EXPECT_EQ(opened, 2) << "the player's row and 502's";

  // The connection drops with the dashboard open: the new socket subscribes the team channel again.
  const std::size_t connections = server().connections(me_).size();
  server().dropConnections();
  ASSERT_TRUE(until([&] {
    const auto all = server().connections(me_);
    // The list still counts the dropped connection, so a longer list means that a new one has been
    // made. The newest is at the back.
    if (all.size() <= connections) return false;
    for (const auto& f : all.back().frames) {
      const auto j = f.json();
      // Frames that are not JSON objects are skipped before their fields are read. The 7 at the
      // start of the channel is the id of LIONS.
      if (j.is_object() && j.value("event", "") == "#subscribe" && j["data"].value("channel", "") == "7_team_game_client")
        return true;
    }
    return false;
  }, 30s)) << "the team channel on the new connection";
  EXPECT_TRUE(dashboard()) << "the dashboard stays";

  // Removed by the server with the dashboard open.
  server().control("POST", "/teams/member", {{"action", "remove"}, {"userId", me_}});
  ASSERT_TRUE(settle([&] { return textAt(kTeamRibbon) == "LEAGUE"; })) << "the button after the removal";
  advance(past(teams::TeamScreens::kCanvasFadeSeconds) + kReplyWindow);
  // Nothing was tapped; the removal alone has to close the dashboard.
  EXPECT_FALSE(dashboard());
  ASSERT_TRUE(link::Account::current().teamUserInfoData);
  // The account keeps its team record after the removal: the team id is empty, while wasInTeam
  // stays true.
  EXPECT_FALSE(link::Account::current().teamUserInfoData->teamId);
  EXPECT_TRUE(link::Account::current().teamUserInfoData->wasInTeam) << "a former member";
}

TEST_F(Teams, BelowLevelTwentyTheIntroductionOnlyCloses) {
  ASSERT_NO_FATAL_FAILURE(signIn("Cub", 1));
  ASSERT_TRUE(settle([&] { return !game().RequestIsPending(); }));
  tap(kTeamButton);
  advance(wellPast(teams::TeamScreens::kCanvasFadeSeconds));
  auto* intro = component<teams::TeamIntroScreen>(kTeamIntro);
  ASSERT_TRUE(intro && shown(kTeamIntro));
  EXPECT_FALSE(intro->continueShown());
  EXPECT_TRUE(intro->closeShown());
  shots("intro_gate");
  tap(std::string(kTeamIntro) + "/Card/Close");
  // Waits for three things together: the introduction hidden, the team screens closed and input
  // free again.
  ASSERT_TRUE(until([&] { return !shown(kTeamIntro) && !game().IsOpened() && inputEnabled(); }, kShownLimit));
  EXPECT_FALSE(shown(kTeamIntro));
  EXPECT_FALSE(game().IsOpened());
  EXPECT_TRUE(inputEnabled());
}

TEST_F(Teams, AFailedTeamInformationLeavesTheButtonWorkingOnceTheServerAnswers) {
  server().setHttpBehaviour("/tgapi/user/info/", {.status = 500});
  ASSERT_NO_FATAL_FAILURE(signIn("Failing", 24));
  // The load counts as over when it fails too; a request left pending would block this wait.
  ASSERT_TRUE(settle([&] { return !game().RequestIsPending(); }, 30s)) << "the failure ends the load";
  EXPECT_EQ(textAt(kTeamRibbon), "LEAGUE");
  // With nothing loaded each press asks again; each way of failing frees input and opens nothing.
  struct Case {
    const char* what;
    HttpBehaviour behaviour;
  };
  const Case cases[] = {
      {"500", {.status = 500}},
      {"empty", {.body = HttpBehaviour::Body::Empty}},
      {"not JSON", {.body = HttpBehaviour::Body::NotJson}},
      {"no answer", {.stall = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server().setHttpBehaviour("/tgapi/user/info/", c.behaviour);
    // Taken before the press, so the check below sees that this press sent a request of its own.
    const std::size_t asked = infoRequests();
    tap(kTeamButton);
    ASSERT_TRUE(settle([&] { return infoRequests() == asked + 1; })) << "the press asks again";
    // The limit is longer than usual for the row with no answer, where the request ends only when
    // the client gives up.
    ASSERT_TRUE(settle([&] { return !game().RequestIsPending(); }, 30s));
    advance(kSettle);
    EXPECT_TRUE(inputEnabled());
    EXPECT_FALSE(game().IsOpened());
  }
  server().clearHttpBehaviour("/tgapi/user/info/");
  tap(kTeamButton);  // loads the team information
  ASSERT_TRUE(settle([&] { return !game().RequestIsPending(); }, 30s));
  advance(kSettle);
  EXPECT_TRUE(inputEnabled()) << "input comes back after the load";
  // The press before this one only loaded the information. With the data there, this second press
  // opens the screens.
  tap(kTeamButton);
  advance(wellPast(teams::TeamScreens::kCanvasFadeSeconds));
  EXPECT_TRUE(shown(kTeamIntro)) << "the team screens open";
}

}  // namespace
}  // namespace tess::app_test
