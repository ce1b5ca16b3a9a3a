// Joining teams against the test game server through the client's screen: a level-20 guest pages
// through the 600 teams of the search, searches by keyword, meets the conditions popup, asks to
// join and is accepted by the bot leader; a bot leader's invitation counts on the notifications'
// button and is accepted from its row; the profile's team block in its three states with the
// invitation check; a leader invites by id (each refusal's text) and fires a member. Requests that
// fail (500, not JSON, stalled) leave the screens usable. Screenshots under screenshots/.
#include <gtest/gtest.h>

#include "app/team_test_world.h"
#include "link/account.h"
#include "shell/lobby.h"
#include "shell/overlays.h"
#include "shell/popups.h"
#include "shell/user_info_panel.h"
#include "teams/invite_member_popup.h"
#include "teams/join_conditions.h"
#include "teams/team_congrats_screen.h"
#include "teams/team_notifications.h"
#include "teams/team_search.h"
#include "teams/user_info_team.h"
#include "testing/e2e_waits.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
using tess::testing::HttpBehaviour;

// The notifications' button is mirrored at once and its glow fades
// (shell::ButtonGlowAnimation::kFadeSeconds); the screenshots after the mirroring keep this margin
// of the test's own over that.
constexpr double kMirrorSettle = 0.6;

inline constexpr const char* kSearch = "TeamCanvas/TeamSearchScreen";
// The tests append "/Button" and "/Button/Count" to this path, so it has to match the place where
// the wiring puts the notifications in the scene.
inline constexpr const char* kNotifications = "TeamNotificationsCanvas/TeamNotifications";

// Fixture of all the tests here. It adds no state of its own: the client, the test server and me_
// come from TeamSession, and the helpers below find widgets or count requests afresh on every
// call. A typical test signs in, changes the server's world through control(), then polls the
// client with until or settle before it checks anything.
class TeamMembers : public TeamSession {
 protected:
  // Signs in a new guest and leaves him with the given level and no team request under way. The
  // fatal assertions in here return from this function alone, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop the test as well.
  void signIn(const std::string& name, int level) {
    start(Language::English);
    ASSERT_NO_FATAL_FAILURE(signInNewGuest(name));
    me_ = link_->hub().playerId();
    server().updateAccount(me_, {{"level", level}});
    // The server's account was changed after the sign-in, so the client's copy is set by hand to
    // the same value; the search's level service reads this copy.
    link::Account::current().level = level;
    // Waits for the team request of the sign-in to end, so that a late reply cannot change the
    // team state in the middle of a test.
    ASSERT_TRUE(settle([&] { return !game().RequestIsPending(); })) << "the team information at sign-in";
    // The introduction was seen: the teams open on the search.
    server().control("POST", "/teams/token", {{"userId", me_}});
  }
  teams::TeamSearchScreen* search() { return teams::TeamSearchScreen::Instance(); }
  // What the teams logged as going wrong, for a failure's message.
  std::string teamErrors() {
    std::string out;
    // The wiring's own errors begin with "teams:", so this picks them out together with any other
    // record that mentions teams.
    for (const auto& r : log_.sink().records())
      if (r.message.find("teams") != std::string::npos) out += r.message + "\n";
    return out;
  }
  teams::TeamNotifications* notifications() { return teams::TeamNotifications::Instance(); }
  // Opens the team screens past the introduction.
  void openSearch() {
    // The introduction is tapped away if it shows and skipped otherwise, so the helper works on
    // either path. It returns once the first page has rows and the screen has faded in; the tests
    // that call searchFor do this first.
    tap(kTeamButton);
    advance(wellPast(teams::TeamScreens::kCanvasFadeSeconds));
    if (shown(kTeamIntro)) {
      tap(std::string(kTeamIntro) + "/Card/Continue");
      advance(wellPast(teams::TeamIntroScreen::kFadeSeconds));
    }
    // The order of the conditions matters: the screen and its list may not exist yet on the early
    // polls, and each is checked before it is used.
    ASSERT_TRUE(until([&] { return search() && search()->list() && !search()->list()->ViewCollection().empty(); }, 20s))
        << "the search's first page";
    advance(wellPast(teams::TeamSearchScreen::kFadeSeconds));
  }
  // Collects the team rows of a list in view order. Views of another type are left out by the
  // cast, and a null list gives an empty result, so this can be polled before the list is made.
  std::vector<teams::TeamItem*> rows(shell::VerticalScrollView* list) {
    std::vector<teams::TeamItem*> out;
    if (!list) return out;
    for (auto* v : list->ViewCollection())
      if (auto* r = dynamic_cast<teams::TeamItem*>(v)) out.push_back(r);
    return out;
  }
  // Null means that the team has no visible row at this moment, which makes the function usable as
  // a wait's condition. A switched-off view can still carry a team's id, so inactive nodes do not
  // count.
  teams::TeamItem* row(shell::VerticalScrollView* list, int teamId) {
    for (auto* r : rows(list))
      if (r->teamId() == teamId && r->node().activeInHierarchy()) return r;
    return nullptr;
  }
  // Counts over the server's whole request log by exact path, trailing slash included. The log is
  // not emptied between steps, so a step that needs its own number takes the count before it acts
  // and compares afterwards.
  std::size_t requestsTo(const std::string& path) {
    std::size_t n = 0;
    for (const auto& r : server().requests()) n += r.path == path ? 1 : 0;
    return n;
  }
  // Types the key and presses the button through the panel, without waiting for the reply. The
  // search screen must exist, and the caller waits for the row or the error it expects.
  void searchFor(const std::string& key) {
    teams::TeamSearchPanel* panel = search()->panel();
    panel->setInputText(key);
    panel->SearchButtonListener();
  }
};

TEST_F(TeamMembers, AGuestPagesSearchesMeetsTheConditionsAndJoinsWhenTheBotLeaderAccepts) {
  ASSERT_NO_FATAL_FAILURE(signIn("Seeker", 20));
  // The bot's yes is held back for 400 ms, which leaves a gap in which the row can be seen as
  // WAITING... before the acceptance arrives.
  server().control("POST", "/teams/policy", {{"answer", "accept"}, {"delayMs", 400}});
  ASSERT_NO_FATAL_FAILURE(openSearch());
  teams::TeamSearchScreen* s = search();
  auto first = rows(s->list());
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front()->nameText(), "EAGLES 1");
  ASSERT_TRUE(row(s->list(), 1));
  EXPECT_EQ(row(s->list(), 1)->buttonText(), "JOIN");
  shots("search_rows");

  // Paging through the 600 teams: one page at a time, each asked for once, none after the last.
  for (int i = 0; i < 4000 && !s->paging().Exhausted(); ++i) {
    // Each pass drags the list and runs one frame. The limit of 4000 passes ends the loop if the
    // paging never finishes, and the assertion after it then reports the failure.
    s->list()->DragBy({0.f, 900.f});
    advance(kFrame);
    // Every twentieth pass lets a page that is under way arrive; on the other passes the dragging
    // goes on while a request is pending, which is when a page could be asked for twice.
    if (i % 20 == 0) settle([&] { return !s->paging().Pending(); }, 5s);
  }
  ASSERT_TRUE(s->paging().Exhausted()) << "the list reached its end";
  // 600 is an exact multiple of ten, so page 60 is full and does not yet show the end. The empty
  // page 61 does, hence 61 here and 61 requests below, with the 600 rows unchanged.
  EXPECT_EQ(s->paging().Page(), 61) << "sixty pages of ten";
  EXPECT_EQ(s->list()->DataCollection()->size(), 600u);
  EXPECT_EQ(requestsTo("/tgapi/team/list/"), 61u) << "every page once, and one empty page";

  // A keyword: the results replace the list; two letters are refused without a request.
  const std::size_t searches = requestsTo("/tgapi/team/search/");
  // The two-letter key is refused inside the button's listener, so the error and the unchanged
  // request count can be checked at once, without running a frame.
  searchFor("ti");
  EXPECT_TRUE(s->panel()->errorShown());
  EXPECT_EQ(requestsTo("/tgapi/team/search/"), searches);
  searchFor("wolves");
  ASSERT_TRUE(until([&] { return s->resultsShown() && row(s->results(), 9); }, 10s)) << "the results";
  EXPECT_EQ(row(s->results(), 9)->reasonText(), "Max. number of members reached");
  searchFor("titans");
  // The results were already showing after the search before, so resultsShown() alone would pass
  // on the old list. Waiting for team 10's row proves that the new reply has replaced it.
  ASSERT_TRUE(until([&] { return s->resultsShown() && row(s->results(), 10); }, 10s)) << "the results";
  EXPECT_FALSE(s->panel()->errorShown());
  advance(past(teams::TeamSearchScreen::kContentFadeSeconds));
  shots("search_results");

  // TITANS asks for level 60 and 90%: the conditions popup.
  row(s->results(), 10)->ButtonListener();
  // Full alpha means that the popup has finished fading in, so the texts and the screenshot are
  // taken from its final state.
  ASSERT_TRUE(until([&] { return s->joinConditionsPopup()->node().getComponent<scene::CanvasGroup>()->alpha() >= 1.f; }, 10s));
  EXPECT_EQ(s->joinConditionsPopup()->levelInfo()->valueText(), "60");
  // The guest was signed in at level 20 and the team asks for 60; 20 is below 60, so the level
  // line reads MISMATCH.
  EXPECT_EQ(s->joinConditionsPopup()->levelInfo()->matchText(), "MISMATCH");
  EXPECT_EQ(s->joinConditionsPopup()->rateInfo()->valueText(), "90%");
  shots("conditions_popup");
  s->joinConditionsPopup()->ButtonListener();
  advance(wellPast(teams::ConditionsMetPopup::kFadeSeconds));

  // Nothing found: the error row names the key.
  searchFor("nothing here");
  // The error row was checked as hidden after the search for "titans", so its showing now belongs
  // to this key and not to the two-letter refusal.
  ASSERT_TRUE(until([&] { return s->panel()->errorShown(); }, 10s));
  EXPECT_EQ(s->panel()->errorText(), "Sorry, nothing found by keyword ''nothing here''");

  // A team he meets: WAITING..., then the bot leader's yes brings the congratulations.
  searchFor("EAGLES 17");
  ASSERT_TRUE(until([&] { return row(s->results(), 17) != nullptr; }, 10s));
  row(s->results(), 17)->ButtonListener();
  // The row is looked up again on every poll, not kept as a pointer, and checked for null before
  // its text is read, because the list may change its views when the reply comes.
  ASSERT_TRUE(until([&] { return row(s->results(), 17) && row(s->results(), 17)->buttonText() == "WAITING..."; }, 10s));
  EXPECT_FALSE(row(s->results(), 17)->buttonInteractable());
  shots("search_waiting");
  // The team's data is read only after IsInTeam() holds. The id is compared as well, so that the
  // test cannot pass on another team.
  ASSERT_TRUE(until([&] { return game().IsInTeam() && game().TeamInfo()->teamId == 17; }, 20s)) << "accepted";
  ASSERT_TRUE(until([&] { return game().Exists(teams::TeamScreen::Congrats); }, 10s)) << "the congratulations";
  ASSERT_TRUE(until([&] { return notifications()->NotificationsCount() >= 1; }, 10s)) << "the accepted request";
  EXPECT_EQ(notifications()->feed().Rows().front().type, 1);
}

TEST_F(TeamMembers, ABotLeadersInvitationCountsOnTheButtonAndIsAcceptedFromItsRow) {
  ASSERT_NO_FATAL_FAILURE(signIn("Invited", 22));
  teams::TeamNotifications* n = notifications();
  ASSERT_TRUE(n);
  EXPECT_FALSE(n->buttonShown()) << "nothing to show";
  // Two invitations, so that both answers can be tried: team 21's is rejected further down and
  // team 22's is accepted.
  server().control("POST", "/teams/invite", {{"teamId", 21}, {"userId", me_}});
  server().control("POST", "/teams/invite", {{"teamId", 22}, {"userId", me_}});
  ASSERT_TRUE(until([&] { return n->NotificationsCount() == 2; }, 10s)) << "the live notifications";
  advance(kReplyWindow);
  EXPECT_TRUE(n->buttonShown());
  EXPECT_EQ(n->counterText(), "2");
  // A reference to the live transform, taken once. The checks after each mirroring read the new
  // values through it, also while the button stands on the left.
  const auto& right = find(std::string(kNotifications) + "/Button")->transform();
  EXPECT_EQ(right.anchorMin().x, 1.f) << "bottom right in the lobby";
  shots("notifications_button");
  n->NotificationsButtonListener();
  advance(past(teams::NotificationsPanel::kSlideSeconds) + kReplyWindow);
  EXPECT_TRUE(n->panelOpen());
  shots("notifications_panel");

  // At a table the button is mirrored on the left; back in the lobby it returns.
  shell::MenuManager::Instance()->services.teamGameEntry(true);
  // teamGameEntry(true) turns the panel to the left and hides the glow, and false undoes both. The
  // time is given before the checks and the screenshot so that the glow's fade does not show in
  // it.
  advance(kMirrorSettle);
  EXPECT_EQ(right.anchorMin().x, 0.f);
  EXPECT_EQ(right.anchoredPosition().x, 158.f);
  EXPECT_EQ(right.localScale().x, -1.f);
  // The count lies under the button, whose x scale is now -1. Its own -1 cancels that, (-1) * (-1)
  // = 1, so the digits are not drawn mirrored.
  EXPECT_EQ(find(std::string(kNotifications) + "/Button/Count")->transform().localScale().x, -1.f) << "readable digits";
  shots("notifications_left");
  shell::MenuManager::Instance()->services.teamGameEntry(false);
  advance(kMirrorSettle);
  EXPECT_EQ(right.anchorMin().x, 1.f);

  // The search lists team 22's row as ACCEPT.
  n->HidePanel();
  advance(wellPast(teams::NotificationsPanel::kSlideSeconds));
  ASSERT_NO_FATAL_FAILURE(openSearch());
  searchFor("sharks 22");
  ASSERT_TRUE(until([&] { return row(search()->results(), 22) != nullptr; }, 10s));
  EXPECT_EQ(row(search()->results(), 22)->buttonText(), "ACCEPT");

  // A reject that gets no answer (a server fault) keeps its row; a second try goes.
  auto* panelList = n->panel()->List();
  // A row's view knows the notification's id but is not asked for its team, so the team is found
  // through the feed entry with the same id. Null means that no active row belongs to that team.
  // It is called anew before each press, since answering a row changes the list.
  auto rowOf = [&](int teamId) -> teams::TeamNotification* {
    for (auto* v : panelList->ViewCollection()) {
      auto* r = dynamic_cast<teams::TeamNotification*>(v);
      if (!r || !r->node().activeInHierarchy()) continue;
      for (const auto& b : n->feed().Rows())
        if (b.id == r->Id() && b.teamId == teamId) return r;
    }
    return nullptr;
  };
  ASSERT_TRUE(rowOf(21));
  EXPECT_TRUE(rowOf(21)->redShown());
  EXPECT_EQ(rowOf(21)->greenText(), "ACCEPT");
  server().setHttpBehaviour("/tgapi/user/acceptInvite", HttpBehaviour{.status = 500});
  rowOf(21)->RedButtonListener();
  // The request's arrival is awaited first. Without this the count of 2 below would also hold
  // before the press had done anything, and the check would prove nothing.
  ASSERT_TRUE(until([&] { return requestsTo("/tgapi/user/acceptInvite") == 1; }, 10s));
  advance(kReplyWindow);
  EXPECT_EQ(n->NotificationsCount(), 2) << "the row stays";
  server().clearHttpBehaviour("/tgapi/user/acceptInvite");
  // The same row is pressed again with the fault removed. This works only if the failed answer
  // left its button usable, and the count then falls from 2 to 1.
  rowOf(21)->RedButtonListener();
  ASSERT_TRUE(until([&] { return n->NotificationsCount() == 1; }, 10s));

  // Accepting team 22's invitation joins it.
  ASSERT_TRUE(rowOf(22));
  rowOf(22)->GreenButtonListener();
  ASSERT_TRUE(until([&] { return game().IsInTeam() && game().TeamInfo()->teamId == 22; }, 20s));
  // Joining the team and losing the invitation's row are separate changes, so the second has its
  // own wait: it holds once the feed has no entry of type 4 left.
  ASSERT_TRUE(until([&] {
    for (const auto& r : n->feed().Rows())
      if (r.type == 4) return false;
    return true;
  }, 10s)) << "both invitations answered";
  // What is left are the team's news (his own join): dismissed with OK, the button goes.
  while (!n->feed().Rows().empty()) n->AnswerDialog(n->feed().Rows().front().id);
  advance(wellPast(teams::NotificationsPanel::kSlideSeconds));
  EXPECT_EQ(n->NotificationsCount(), 0);
  EXPECT_FALSE(n->buttonShown());
}

TEST_F(TeamMembers, TheProfilesTeamBlockInItsThreeStatesWithTheInvitationCheck) {
  ASSERT_NO_FATAL_FAILURE(signIn("Profile", 24));
  auto* panel = shell::UserInfoPanel::instance();
  ASSERT_TRUE(panel);

  // Never in a team: LEAGUE and the join button; the check refuses (no team to invite into).
  panel->ShowPlayerPanel();
  advance(past(shell::UserInfoPanel::kCoverFadeSeconds));
  teams::UserInfoTeam* block = teams::UserInfoTeam::Instance();
  // The same block serves every player shown in this test. The wiring sets the panel's services to
  // initialise it again with new data, so the pointer is taken once and the checks below read its
  // current state.
  ASSERT_TRUE(block) << teamErrors();
  EXPECT_EQ(block->state(), teams::UserInfoTeam::State::NotInTeam);
  EXPECT_EQ(block->teamNameText(), "LEAGUE");
  EXPECT_TRUE(block->joinShown());
  EXPECT_FALSE(block->visitShown());
  // The invite button is also hidden before the check has been answered. Waiting for the request
  // and then for the reply makes the check below a statement about the refusal.
  ASSERT_TRUE(settle([&] { return requestsTo("/tgapi/team/canInvite/") >= 1; }));
  advance(kReplyWindow);
  EXPECT_FALSE(block->inviteShown());
  shots("block_never");
  panel->Close();
  advance(past(shell::UserInfoPanel::kCoverFadeSeconds));

  // He leads team 30 (its bot leader leaves): his own block shows the team and VIEW MY TEAM.
  server().control("POST", "/teams/member", {{"action", "add"}, {"teamId", 30}, {"userId", me_}});
  // The bot leaders that leave in these tests have the team's id added to 2000000: 2000030 for
  // team 30 here, and 2000031 for team 31 in the last test.
  server().control("POST", "/teams/member", {{"action", "leave"}, {"userId", 2000030}});
  ASSERT_TRUE(until([&] { return game().IsInTeam(); }, 20s));
  // Every try fetches the members again and gives the reply time to arrive, so an answer from
  // before the change of leader does not end the wait.
  ASSERT_TRUE(settle([&] {
    game().UpdateTeamMembers();
    advance(kReplyWindow);
    return game().IsLeader();
  })) << "the leadership passed to him";
  // Checked before the panel opens, so that a summary missing from the account fails here and not
  // as a puzzling state of the block.
  auto& summary = link::Account::current().teamUserInfoData;
  ASSERT_TRUE(summary && summary->teamId);
  panel->ShowPlayerPanel();
  advance(past(shell::UserInfoPanel::kCoverFadeSeconds));
  EXPECT_EQ(block->state(), teams::UserInfoTeam::State::InTeam);
  EXPECT_TRUE(block->isInTeam);
  EXPECT_TRUE(block->visitShown());
  shots("block_in_team");
  panel->Close();
  advance(past(shell::UserInfoPanel::kCoverFadeSeconds));

  // Another player, never in a team: the check allows INVITE; the invitation turns it to WAITING...
  link::TeamUserInfoData other;
  // Only the id is filled in. With no team id and wasInTeam left at its default this is a player
  // who was never in a team, unlike "former" below, which sets wasInTeam.
  other.userId = 503;
  panel->ShowUserPanel(503, "p503", "Davit", 10, 8, nullptr, false, {}, 0.f, other);
  // Both conditions are needed, because the button can be visible and still not accept a press.
  ASSERT_TRUE(until([&] { return block->inviteShown() && block->inviteInteractable(); }, 10s)) << "INVITE";
  EXPECT_EQ(block->inviteText(), "INVITE");
  block->InviteButtonListener();
  ASSERT_TRUE(until([&] { return block->inviteText() == "WAITING..." && !block->inviteInteractable(); }, 10s));
  shots("block_waiting");
  panel->Close();
  advance(past(shell::UserInfoPanel::kCoverFadeSeconds));

  // A player who left a team: the empty shield, his statistics, and why he cannot be invited.
  server().control("POST", "/teams/member", {{"action", "add"}, {"teamId", 30}, {"userId", 1000300}});
  // Joining and leaving are played on the server too, because the invitation check asks the
  // server. The data given to the panel has to tell the same story as the server's.
  server().control("POST", "/teams/member", {{"action", "leave"}, {"userId", 1000300}});
  link::TeamUserInfoData former;
  former.userId = 1000300;
  former.wasInTeam = true;
  former.totalStars = 42;
  panel->ShowUserPanel(1000300, "p", "Former", 10, 30, nullptr, false, {}, 0.f, former);
  ASSERT_TRUE(until([&] { return block->unavailableShown(); }, 10s));
  EXPECT_EQ(block->state(), teams::UserInfoTeam::State::WasInTeam);
  EXPECT_EQ(block->unavailableText(), "Removed from team/left team");
  EXPECT_FALSE(block->inviteShown());
  EXPECT_TRUE(block->joinShown());
  shots("block_former");
  panel->Close();
  advance(past(shell::UserInfoPanel::kCoverFadeSeconds));

  // A member's row: the leader may fire him, confirmed.
  server().control("POST", "/teams/member", {{"action", "add"}, {"teamId", 30}, {"userId", 1000301}});
  // The new member is known to the client once a fetched member list contains him, so each poll
  // fetches again, until GetMemberInfo gives him.
  ASSERT_TRUE(until([&] {
    game().UpdateTeamMembers();
    advance(kReplyWindow);
    return game().GetMemberInfo(1000301) != nullptr;
  }, 20s));
  // The pointer may be dereferenced here because the wait above ended on its being non-null and no
  // frame has run since. This overload takes a member's record where the earlier calls took a
  // summary.
  panel->ShowUserPanel(*game().GetMemberInfo(1000301), {});
  advance(past(shell::UserInfoPanel::kCoverFadeSeconds));
  EXPECT_TRUE(block->kickShown());
  // Pressing the block's button brings up the confirmation; he is still a member until the popup's
  // own button is pressed below.
  block->KickPlayerButtonListener();
  advance(wellPast(teams::KickPlayerPopup::kFadeSeconds));
  ASSERT_TRUE(block->_kickPlayerPopup);
  EXPECT_NE(block->_kickPlayerPopup->description().find("player1000301"), std::string::npos);
  shots("kick_popup");
  block->_kickPlayerPopup->KickButtonListener();
  ASSERT_TRUE(until([&] { return game().GetMemberInfo(1000301) == nullptr; }, 20s)) << "fired";
  advance(past(shell::UserInfoPanel::kCoverFadeSeconds));
  // The test does not call Close() this time: a confirmed firing is expected to close the profile
  // by itself.
  EXPECT_FALSE(panel->isShown());
}

TEST_F(TeamMembers, ALeaderInvitesByIdAndReadsEachRefusal) {
  ASSERT_NO_FATAL_FAILURE(signIn("Inviter", 24));
  server().control("POST", "/teams/member", {{"action", "add"}, {"teamId", 40}, {"userId", me_}});
  ASSERT_TRUE(until([&] { return game().IsInTeam(); }, 20s));
  tap(kTeamButton);
  advance(wellPast(teams::TeamScreens::kCanvasFadeSeconds));
  if (shown(kTeamIntro)) {
    tap(std::string(kTeamIntro) + "/Card/Continue");
    advance(wellPast(teams::TeamIntroScreen::kFadeSeconds));
  }
  // The dashboard can exist before its invitation popup, which the wiring adds from a hook at the
  // end of a frame. Waiting for the popup's node covers both.
  ASSERT_TRUE(until([&] { return dashboard() != nullptr && find(std::string(kTeamDashboard) + "/InviteMemberPopup"); }, 20s));
  advance(past(teams::TeamDashboardScreen::kFadeSeconds + teams::TeamTab::kContentFadeSeconds));
  auto* popup = component<teams::InviteMemberPopup>(std::string(kTeamDashboard) + "/InviteMemberPopup");
  ASSERT_TRUE(popup);
  tap(std::string(kTeamDashboard) + "/Tabs/Buttons/InviteButton");
  // The popup must be fully faded in and input free before the input's height is taken as the
  // baseline.
  ASSERT_TRUE(until([&] { return alphaOf(std::string(kTeamDashboard) + "/InviteMemberPopup") >= 1.f && inputEnabled(); }, kShownLimit));
  // The resting height, taken before any refusal. The shift under an error and the return after a
  // success are both measured against it.
  const float y = popup->inputY();

  // One refused invitation: the id that is typed and the text expected under the input.
  struct Case {
    std::string id;
    std::string text;
  };
  // The refusals follow each other without closing the popup, so the second arrives while the
  // first one's line still shows and has to replace its text in place.
  for (const Case& c : std::vector<Case>{{"123456789", "ID doesn't exist"}, {"502", "the player is already in team"}}) {
    popup->setInputText(c.id);
    popup->InvitePlayer();
    ASSERT_TRUE(until([&] { return !popup->busy(); }, 10s)) << c.id;
    advance(wellPast(teams::InviteMemberPopup::kErrorSeconds));
    EXPECT_EQ(popup->errorText(), c.text) << c.id;
    EXPECT_TRUE(inputEnabled()) << "input free again";
  }
  // Two refusals, one shift: 56 + 12 = 68 above the baseline. Had the second refusal moved the
  // input again, it would stand at 136.
  EXPECT_FLOAT_EQ(popup->inputY(), y + 56.f + 12.f) << "moved up once, by the line's height and 12";
  shots("invite_refused");

  // A server fault shows nothing under the input and frees input.
  server().setHttpBehaviour("/tgapi/team/invite/", HttpBehaviour{.status = 500, .body = HttpBehaviour::Body::NotJson});
  popup->setInputText("123");
  popup->InvitePlayer();
  ASSERT_TRUE(until([&] { return !popup->busy(); }, 10s));
  EXPECT_EQ(popup->errorText(), "the player is already in team") << "the last refusal stays";
  server().clearHttpBehaviour("/tgapi/team/invite/");

  // A success empties the input and hides the earlier refusal.
  popup->setInputText("503");
  popup->InvitePlayer();
  ASSERT_TRUE(until([&] { return !popup->busy(); }, 10s));
  advance(wellPast(teams::InviteMemberPopup::kErrorSeconds));
  EXPECT_EQ(popup->inputText(), "");
  EXPECT_FALSE(popup->errorShown());
  // The shift of 68 has been taken back together with the hidden line, so a later refusal would
  // start from the same baseline.
  EXPECT_FLOAT_EQ(popup->inputY(), y);
  popup->setInputText("");
  popup->InvitePlayer();
  // Checked without running a frame: an invitation that had started would show as busy right after
  // the call.
  EXPECT_FALSE(popup->busy()) << "an empty input sends nothing";
}

TEST_F(TeamMembers, AJoinThatFailsLeavesTheRowUsableAndSaysSoAfterANoReplyOrAServerFault) {
  using Body = HttpBehaviour::Body;
  // One way for the join request to fail. The name labels a failure's trace, and toast tells
  // whether the player should be shown a message.
  struct Case {
    const char* name;
    HttpBehaviour behaviour;
    bool toast;
  };
  // A server fault and a missing reply are told to the player. A refusal that arrives but cannot
  // be read gives the row back without a toast.
  const Case cases[] = {
      {"server error", {.status = 500}, true},
      {"a refusal not JSON", {.body = Body::NotJson}, false},
      {"a refusal of wrong types", {.text = R"({"errorCode": "nine", "requirements": 3})"}, false},
      {"stalled", {.stall = true}, true},
  };
  ASSERT_NO_FATAL_FAILURE(signIn("Failing", 20));
  ASSERT_NO_FATAL_FAILURE(openSearch());
  // Team 10 suits repeated presses: at level 20 its conditions are not met, so a proper answer
  // opens the conditions popup and joins nobody. A popup that stays hidden therefore shows that no
  // failed reply was taken for a real answer.
  searchFor("titans");
  ASSERT_TRUE(until([&] { return row(search()->results(), 10) != nullptr; }, 10s));
  // Gives an empty string when there is no popup hub or no toast view, so "no toast" reads the
  // same in every case.
  auto toastText = [] {
    auto* hub = shell::PopUps::instance();
    return hub && hub->toast ? hub->toast->current() : std::string();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().setHttpBehaviour("/tgapi/user/request/", c.behaviour);
    // Earlier cases have already sent requests to this path, so the count is taken anew for each
    // case.
    const std::size_t sent = requestsTo("/tgapi/user/request/");
    row(search()->results(), 10)->ButtonListener();
    ASSERT_TRUE(until([&] { return requestsTo("/tgapi/user/request/") > sent; }, 10s));
    // With the first request hanging, a second press must not send another, so the count stays at
    // sent + 1 after the reply window.
    if (c.behaviour.stall) {
      row(search()->results(), 10)->ButtonListener();
      advance(kReplyWindow);
      EXPECT_EQ(requestsTo("/tgapi/user/request/"), sent + 1) << "one press, one request while it runs";
    }
    // The limit is longer than for the other waits here because a stalled request gets no reply:
    // the client itself has to give up before the button comes back.
    ASSERT_TRUE(until([&] { return row(search()->results(), 10)->buttonInteractable(); }, 15s)) << "usable again";
    advance(kReplyWindow);
    EXPECT_EQ(row(search()->results(), 10)->buttonText(), "JOIN");
    // The two sides agree when a toast is expected and its text is not empty, or when none is
    // expected and the text is empty.
    EXPECT_EQ(toastText().empty(), !c.toast) << toastText();
    EXPECT_LT(search()->joinConditionsPopup()->node().getComponent<scene::CanvasGroup>()->alpha(), 0.01f);
    EXPECT_TRUE(inputEnabled());
    server().clearHttpBehaviour("/tgapi/user/request/");
    // Runs through the toast's whole life, fading in, showing and fading out, so that its text is
    // gone before the next case looks for one.
    advance(past(shell::ToastView::kFadeSeconds + shell::ToastView::kShowSeconds + shell::ToastView::kFadeSeconds));
  }
  // After four failures in a row the same button still works: a real answer now brings up the
  // conditions popup.
  row(search()->results(), 10)->ButtonListener();
  ASSERT_TRUE(until([&] { return search()->joinConditionsPopup()->node().getComponent<scene::CanvasGroup>()->alpha() >= 1.f; }, 10s))
      << "the server's answer once it answers";
}

TEST_F(TeamMembers, ALeaderAcceptsAJoinRequestFromTheNotifications) {
  ASSERT_NO_FATAL_FAILURE(signIn("Leader", 24));
  server().control("POST", "/teams/member", {{"action", "add"}, {"teamId", 31}, {"userId", me_}});
  server().control("POST", "/teams/member", {{"action", "leave"}, {"userId", 2000031}});
  ASSERT_TRUE(until([&] { return game().IsInTeam(); }, 20s));
  teams::TeamNotifications* n = notifications();
  ASSERT_TRUE(until([&] { return n->NotificationsCount() == 0 || !n->feed().Rows().empty(); }, 10s));
  while (!n->feed().Rows().empty()) n->AnswerDialog(n->feed().Rows().front().id);
  // The server's reply carries the id of the new request. It tells this row from other news in the
  // feed, and the checks below go by it.
  const auto asked = server().control("POST", "/teams/request", {{"teamId", 31}, {"userId", 1000501}});
  const std::string requestId = asked.value("requestId", "");
  ASSERT_FALSE(requestId.empty());
  ASSERT_TRUE(until([&] { return !n->feed().Rows().empty() && n->feed().Rows().front().id == requestId; }, 10s));
  EXPECT_EQ(n->counterText(), "1");

  // A new connection: page 1 again, the stored request listed once.
  const std::size_t pages = requestsTo("/tgapi/team/notifications/");
  // The wiring fetches the notifications again when the waiting screen closes after a
  // reconnection. The stored request then comes a second time, and the feed must recognise it by
  // its id and not list it twice.
  server().dropConnections();
  ASSERT_TRUE(until([&] { return requestsTo("/tgapi/team/notifications/") > pages; }, 30s)) << "page 1 after the welcome";
  // The request being counted does not mean that its reply has been read. Without this wait the
  // checks below could look at the feed as it was before the refetch.
  ASSERT_TRUE(settle([&] { return !n->feed().Pending(); }));
  EXPECT_EQ(n->counterText(), "1");
  EXPECT_EQ(n->feed().Rows().size(), 1u);
  n->ShowPanel();
  advance(past(teams::NotificationsPanel::kSlideSeconds) + kReplyWindow);
  auto* list = n->panel()->List();
  // This local hides the fixture's row() helper, which looks for team items and would not find
  // notifications.
  teams::TeamNotification* row = nullptr;
  for (auto* v : list->ViewCollection())
    if (auto* r = dynamic_cast<teams::TeamNotification*>(v); r && r->Id() == requestId) row = r;
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(), "Bot 1000501 wants to join your team.");
  shots("notifications_request");
  row->GreenButtonListener();
  ASSERT_TRUE(until([&] { return game().GetMemberInfo(1000501) != nullptr; }, 20s)) << "a member, the members fetched again";
  // The feed need not become empty: news about the new member may take the place of the answered
  // request, so a different id at the front is enough.
  EXPECT_TRUE(until([&] { return n->feed().Rows().empty() || n->feed().Rows().front().id != requestId; }, 10s));
}

}  // namespace
}  // namespace tess::app_test
