// Creating a team against the test game server through the client's screen: the create button's
// checks, the wizard's pages with the server's refusals (a name in use, locked sets, conditions out
// of range), the set bought with gold and the one the gold does not reach, the submission, the tips
// and the new team's dashboard, both debits in the wallet. Then the leader's information screen
// saves the conditions and the logo, and a member sees them read-only. Screenshots under
// screenshots/ in the three languages.
#include <gtest/gtest.h>

#include "app/team_test_world.h"
#include "economy/instant_purchase.h"
#include "link/account.h"
#include "platform/scene/input_field.h"
#include "shell/durations.h"
#include "shell/widgets.h"
#include "teams/invite_ftue.h"
#include "teams/invite_member_popup.h"
#include "teams/join_conditions.h"
#include "teams/rules_and_tips.h"
#include "teams/team_creation.h"
#include "teams/team_info_screen.h"
#include "teams/team_logo.h"
#include "teams/team_search.h"
#include "teams/user_info_team.h"
#include "testing/e2e_waits.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
using teams::TeamScreen;

// Drives the creation wizard and the team information screen by node paths and direct listener
// calls, then compares the widgets with the client's team state and the server's records. The
// fixture signs a guest in, writes his level and chips on the server and keeps his id in me_ for
// later account changes. The order is signIn, then openTeams, then the creation start;
// throughToConditions runs the last two itself. Steps usually wait with until or settle for an
// answer, then advance the clock past a fade or slide before the page is read.
constexpr const char* kCreation = "TeamCanvas/TeamCreation";
constexpr const char* kInfo = "TeamCanvas/TeamInfoScreen";

class TeamCreate : public TeamSession {
 protected:
  // Looks the hint up under the dashboard's path on each call instead of keeping a pointer. The
  // result can be null, so the first use in a test checks it before asking shown().
  teams::InviteFtue* inviteHint() { return component<teams::InviteFtue>(std::string(kTeamDashboard) + "/InviteFtue"); }
  // The account can be changed only after the guest exists, because his id is not known earlier.
  // The level is written on the server and on the client's account; the chips go to the server
  // only, so a later look at the client's wallet has to wait for it.
  void signIn(const std::string& name, int level, int red, int gold) {
    start(Language::English);
    // A fatal failure inside a helper returns from that helper only. The wrapper checks for it and
    // returns here too, which is why the tests wrap their calls to signIn, openTeams and next the
    // same way.
    ASSERT_NO_FATAL_FAILURE(signInNewGuest(name));
    me_ = link_->hub().playerId();
    server().updateAccount(me_, {{"level", level}, {"red", red}, {"yellow", gold}});
    link::Account::current().level = level;
    // The sign-in's own team request has to end first, so that a test starts with no team request
    // in flight.
    ASSERT_TRUE(settle([&] { return !game().RequestIsPending(); })) << "the team information at sign-in";
  }
  // Gives null in three cases: the team screens do not exist yet, the asked screen is not there,
  // or it is of another type. The tests rely on this and use null as the sign that a screen has
  // closed.
  template <class T>
  T* screen(TeamScreen which) {
    auto* host = teams::TeamScreens::instance();
    return host ? dynamic_cast<T*>(host->screen(which)) : nullptr;
  }
  teams::TeamCreation* creation() { return screen<teams::TeamCreation>(TeamScreen::Creation); }
  teams::TeamInfoScreen* info() { return screen<teams::TeamInfoScreen>(TeamScreen::TeamInfo); }
  // Opens the team screens past the introduction (to the search, which is not this test's).
  // A new guest always sees the introduction first; it comes once the team information is loaded
  // again, which takes the server's time.
  void openTeams() {
    tap(kTeamButton);
    // Input is part of the condition because the next step is a tap; seeing the introduction alone
    // would not show that the tap can be taken.
    ASSERT_TRUE(until([&] { return shown(kTeamIntro) && inputEnabled(); }, 10s)) << "the introduction";
    advance(wellPast(teams::TeamIntroScreen::kFadeSeconds));
    tap(std::string(kTeamIntro) + "/Card/Continue");
    // Waits only for the introduction to go, not for the screen that follows. A guest who is
    // already in a team can therefore use this helper too and wait for his dashboard himself.
    ASSERT_TRUE(until([&] { return !shown(kTeamIntro) && inputEnabled(); }, 10s)) << "past the introduction";
    advance(past(teams::TeamSearchScreen::kFadeSeconds));
  }
  void setField(const std::string& path, const std::string& text) {
    // Sets the text on the component directly, without typing. The short advance afterwards gives
    // the page time to react, so callers can read the marks and the error at once.
    auto* f = component<scene::InputField>(path);
    ASSERT_TRUE(f) << path;
    f->setText(text);
    advance(kSettle);
  }
  // Presses the wizard's confirm and lets the server answer and the pages slide.
  void next() {
    tap(std::string(kCreation) + "/Buttons/Next");
    // Input comes back after a refusal as well as after a success, so this does not tell which one
    // happened. The callers compare flowIndex() afterwards: it grows by one when the page was
    // accepted and stays when it was not.
    ASSERT_TRUE(until([&] { return inputEnabled(); }, 10s)) << "input comes back after the press";
    advance(wellPast(teams::TeamCreation::kSlideSeconds));
  }
  // From the team button to the wizard's conditions page with the name `name` and a random logo.
  void throughToConditions(const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(openTeams());
    int confirmations = 0;
    // Only the first callback is given; the other three are empty. This path is therefore for
    // accounts that meet the level and have the chips for a team.
    teams::TeamCreationStart start({[&] { ++confirmations; }, {}, {}, {}});
    start.CreateButtonListener();
    // The check is answered by the server, so ConfirmListener must wait until the confirmation
    // callback has run.
    ASSERT_TRUE(settle([&] { return confirmations == 1; }));
    start.ConfirmListener();
    ASSERT_TRUE(until([&] { return creation() != nullptr; }, 10s));
    advance(wellPast(teams::TeamCreation::kFadeSeconds));
    setField(std::string(kCreation) + "/Pages/Title/Input", name);
    ASSERT_NO_FATAL_FAILURE(next());
    ASSERT_EQ(creation()->flowIndex(), 1);
    // Leaves the logo page without touching it, so the logo is the one the page already holds.
    ASSERT_NO_FATAL_FAILURE(next());
    ASSERT_EQ(creation()->flowIndex(), 2);
    // 10 is the lowest join level the page accepts, and a win rate of 0 is not marked either.
    // Tests that go on from here expect exactly these two values in the team's conditions.
    setField(std::string(kCreation) + "/Pages/Conditions/Level/Input", "10");
    setField(std::string(kCreation) + "/Pages/Conditions/WinRate/Input", "0");
  }
  std::size_t requestsTo(const std::string& path) {
    std::size_t n = 0;
    // The server's log keeps growing through a test and the path must match exactly, trailing
    // slash included. Callers take the count before a step and compare it after, so earlier
    // requests do not matter.
    for (const auto& r : server().requests()) n += r.path == path ? 1 : 0;
    return n;
  }
};

TEST_F(TeamCreate, APlayerCreatesATeamThroughTheWizardAndFindsItsDashboardAndBothDebits) {
  // The amounts decide the sums at the end: 2000 red less 500 for the team leaves 1500, and 150
  // gold less 100 for the brutal set leaves 50. The cool set at 500 gold is out of reach
  // throughout.
  ASSERT_NO_FATAL_FAILURE(signIn("Maker", 30, 2000, 150));
  ASSERT_NO_FATAL_FAILURE(openTeams());

  // The create button: a yes shows the confirmation; confirming opens the wizard.
  int confirmations = 0;
  teams::TeamCreationStart start({[&] { ++confirmations; }, {}, {}, {}});
  start.CreateButtonListener();
  ASSERT_TRUE(settle([&] { return confirmations == 1; })) << "the creation check says yes";
  start.ConfirmListener();
  ASSERT_TRUE(until([&] { return creation() != nullptr; }, 10s)) << "confirming opens the creation";
  advance(wellPast(teams::TeamCreation::kFadeSeconds));
  // This pointer serves until the last confirm. After that press the test asks creation() again
  // and expects null.
  teams::TeamCreation* wizard = creation();
  ASSERT_TRUE(wizard);
  EXPECT_EQ(wizard->flowIndex(), 0);

  // The name: capitals on the field and the shield, the rule's mark until it fits, the server's
  // refusal of a name in use.
  const std::string input = std::string(kCreation) + "/Pages/Title/Input";
  setField(input, "red");
  teams::TeamTitile* title = wizard->titlePage();
  EXPECT_EQ(title->TeamName(), "RED");
  EXPECT_EQ(title->shield()->nameText(), "RED");
  EXPECT_TRUE(title->errorShown()) << "three letters are too few";
  shots("create_name_rule");
  setField(input, "лиса");
  // The capitals appear although the name is refused, so the upper-casing covers Cyrillic and does
  // not depend on the rule.
  EXPECT_EQ(title->TeamName(), "ЛИСА") << "upper-cased letter by letter";
  EXPECT_TRUE(title->errorShown()) << "outside the server's pattern";
  setField(input, "lions");
  // The device finds nothing wrong with this name. That it is taken is known only to the server,
  // so the error appears after the press and not while the field is being filled.
  EXPECT_FALSE(title->errorShown());
  ASSERT_NO_FATAL_FAILURE(next());
  EXPECT_EQ(wizard->flowIndex(), 0) << "a name in use stays";
  EXPECT_EQ(title->errorText(), "This name is already in use. Please try another one");
  shots("create_name_in_use");
  setField(input, "red fox");
  ASSERT_NO_FATAL_FAILURE(next());
  ASSERT_EQ(wizard->flowIndex(), 1);

  // The logo: the random switch fills three positions from the free set; a locked set's icons do
  // nothing; the brutal set is bought with gold (100 of 150), the cool one (500) opens the gold popup.
  teams::TeamLogo* logo = wizard->logoPage();
  ASSERT_EQ(logo->sets().size(), 4u);
  tap(std::string(kCreation) + "/Pages/Logo/Random");
  // The toggle waits before it fades, so both times are added before the icons are read.
  advance(wellPast(shell::RandomToggle::kFadeDelay + shell::RandomToggle::kFadeSeconds));
  // A set drops duplicates, so a size of 3 after the loop proves that the three positions hold
  // three different icons.
  std::set<std::int32_t> chosen;
  for (auto p : {teams::ShieldIconPosition::Left, teams::ShieldIconPosition::Right, teams::ShieldIconPosition::Bottom}) {
    ASSERT_TRUE(logo->selected(p));
    EXPECT_LE(logo->selected(p)->Id(), 20) << "from the free set only";
    chosen.insert(logo->selected(p)->Id());
  }
  EXPECT_EQ(chosen.size(), 3u);
  teams::IconSet* brutal = logo->set(teams::SetType::Brutal);
  ASSERT_TRUE(brutal);
  EXPECT_TRUE(brutal->buyShown());
  // Calls the icon's listener directly. Id 21 is the first icon of the brutal set, just above the
  // free set's highest, 20, so the selection must still hold something other than 21.
  brutal->icons()[0]->ButtonListener();
  EXPECT_NE(logo->selected(logo->selectedPosition())->Id(), 21) << "a locked set's icon is not taken";
  shots("create_logo");
  brutal->BuyButtonListener();
  // The purchase is done only when the server has answered. An icon pressed before the set is
  // active would be ignored, as the press above was.
  ASSERT_TRUE(until([&] { return brutal->IsActive(); }, 10s)) << "the set is bought";
  EXPECT_FALSE(brutal->buyShown());
  brutal->icons()[0]->ButtonListener();
  // The same press now replaces the icon at the selected position, so 21 becomes part of the logo
  // that is submitted later.
  EXPECT_EQ(logo->selected(logo->selectedPosition())->Id(), 21);
  tap(std::string(kCreation) + "/Pages/Logo/Tabs/Tab1");
  advance(wellPast(teams::TeamLogo::kTabSwitchSeconds));
  // Tab indices count from 0, so Tab1 is the second tab.
  EXPECT_EQ(logo->tabIndex(), 1) << "the list follows the tab";
  shots("create_logo_bought_set");
  teams::IconSet* cool = logo->set(teams::SetType::Cool);
  ASSERT_TRUE(cool);
  cool->BuyButtonListener();
  // After the first purchase 50 gold is left against a price of 500, so the press brings up the
  // popup. Closing it must leave the set locked, which is checked below.
  ASSERT_TRUE(until([&] { return logo->goldPopup() != nullptr; }, 10s)) << "too little gold opens the gold popup";
  advance(wellPast(economy::InstantPurchasePopup::kFadeSeconds));
  shots("create_gold_popup");
  logo->goldPopup()->CloseButtonListener();
  advance(wellPast(economy::InstantPurchasePopup::kFadeSeconds));
  EXPECT_FALSE(cool->IsActive());
  // Taken after the last icon change and before the page is left. These ids are compared later
  // with the new team's logo and with the starting state of the logo editor.
  const std::vector<std::int32_t> ids = logo->GetSelectedIconIds();
  ASSERT_NO_FATAL_FAILURE(next());
  ASSERT_EQ(wizard->flowIndex(), 2);

  // The conditions: marked on the device and nothing sent while out of range.
  teams::JoinConditions* conditions = wizard->conditionsPage();
  const std::string fields = std::string(kCreation) + "/Pages/Conditions/";
  setField(fields + "Level/Input", "9");
  EXPECT_TRUE(conditions->levelMarked()) << "below the lowest join level (10)";
  // Puts the level right first, so that the win rate alone holds the page back on the press below.
  setField(fields + "Level/Input", "12");
  setField(fields + "WinRate/Input", "101");
  EXPECT_TRUE(conditions->winRateMarked());
  // Compared with the count from before the press and not with zero, because earlier steps may
  // have called the same path.
  const std::size_t checks = requestsTo("/tgapi/team/create/validate/");
  ASSERT_NO_FATAL_FAILURE(next());
  EXPECT_EQ(wizard->flowIndex(), 2);
  EXPECT_EQ(requestsTo("/tgapi/team/create/validate/"), checks) << "nothing sent";
  shots("create_conditions_marked");
  setField(fields + "WinRate/Input", "40");
  EXPECT_FALSE(conditions->winRateMarked());

  // The submission: on to the tips, the cancel button gone, the confirm unusable until the tips end.
  tap(std::string(kCreation) + "/Buttons/Next");
  // The press does not go through next(), since input coming back would not tell a created team
  // from a refused one. submitted() does.
  ASSERT_TRUE(until([&] { return wizard->submitted(); }, 10s)) << "the team is created";
  advance(wellPast(teams::TeamCreation::kSlideSeconds));
  EXPECT_EQ(wizard->flowIndex(), 3);
  EXPECT_FALSE(wizard->cancelShown());
  EXPECT_FALSE(wizard->buttonsUsable());
  // The team's data has its own wait because submitted() says nothing about whether the client's
  // team state is filled in yet.
  ASSERT_TRUE(until([&] { return game().IsInTeam(); }, 10s)) << "the new team's data";
  EXPECT_EQ(game().TeamName(), "RED FOX");
  // The vectors are compared as a whole, so the order of the positions must survive the trip to
  // the server and back, not just the ids.
  EXPECT_EQ(game().TeamInfo()->logo, ids);
  EXPECT_TRUE(game().IsLeader());
  teams::RulesAndTips* tips = wizard->rulesPage();
  shots("create_tips");
  // At most ten calls, each with time to scroll. If the tips have not ended by then, the assertion
  // after the loop fails instead of the test looping on.
  for (int i = 0; i < 10 && !tips->ended(); ++i) {
    tips->NextTip();
    advance(past(teams::RulesAndTips::kScrollSeconds));
  }
  ASSERT_TRUE(tips->ended());
  // The confirm button comes back with a movement of its own after the last tip, so it is read and
  // pressed only when that is over.
  advance(wellPast(teams::TeamCreation::kButtonsInSeconds));
  EXPECT_TRUE(wizard->buttonsUsable());
  tap(std::string(kCreation) + "/Buttons/Next");
  // Both halves are needed: the dashboard must be there and the wizard gone before the test goes
  // on with the dashboard's controls.
  ASSERT_TRUE(until([&] { return dashboard() != nullptr && creation() == nullptr; }, 10s)) << "the dashboard";
  advance(past(teams::TeamDashboardScreen::kFadeSeconds + teams::TeamTab::kContentFadeSeconds));
  EXPECT_EQ(dashboard()->topPanel()->titleText(), "RED FOX");

  // Alone in the new team: the hint points to the invite button, and its frame there opens the
  // invitation.
  ASSERT_TRUE(until([&] { return inviteHint() && inviteHint()->shown(); }, 5s)) << "the invitation hint";
  shots("create_dashboard_invite_hint");
  tap(std::string(kTeamDashboard) + "/InviteFtue/Target");
  advance(wellPast(teams::InviteMemberPopup::kFadeSeconds));
  EXPECT_FALSE(inviteHint()->shown());
  auto* invite = component<teams::InviteMemberPopup>(std::string(kTeamDashboard) + "/InviteMemberPopup");
  ASSERT_TRUE(invite);
  // Whether the popup is open is read from its group's alpha, which has reached 1 once the fade is
  // over.
  EXPECT_FLOAT_EQ(invite->node().getComponent<scene::CanvasGroup>()->alpha(), 1.f) << "the invitation is open";
  invite->CloseButton();
  advance(wellPast(teams::InviteMemberPopup::kFadeSeconds));

  // Both debits: 500 red for the team and 100 gold for the set, in the server's and the wallet's.
  const auto account = server().account(me_);
  // A field missing from the account would read as 0 and fail the comparison.
  EXPECT_EQ(account.value("red", 0), 1500);
  EXPECT_EQ(account.value("yellow", 0), 50);
  // The client hears of the debits later than the server books them, so the wallet gets time to
  // follow while the server's account is read at once.
  EXPECT_TRUE(settle([&] { return link::Account::current().red == 1500 && link::Account::current().yellow == 50; }))
      << "the wallet follows the server";
  shots("create_dashboard");

  // The leader's information: statistics, the conditions saved, the logo saved.
  tap(std::string(kTeamDashboard) + "/TopPanel/InfoButton");
  ASSERT_TRUE(until([&] { return info() != nullptr; }, 10s)) << "the shield opens the information";
  advance(wellPast(teams::TeamInfoScreen::kFadeSeconds));
  teams::TeamInfoScreen* screen = info();
  EXPECT_EQ(screen->text("Pages/Main/Area/Statistics/Name"), "RED FOX");
  EXPECT_EQ(screen->text("Pages/Main/Area/Statistics/Players"), "playerIcon 1");
  EXPECT_TRUE(screen->editLogoShown());
  EXPECT_FALSE(screen->mainPage()->leaveShown()) << "a leader does not leave from here";
  shots("info_leader_statistics");
  tap(std::string(kInfo) + "/Pages/Main/Tabs/Conditions");
  advance(wellPast(teams::StatisticsAndConditions::kMarkerSeconds));
  teams::ConditionsTab* tab = screen->mainPage()->conditionsTab();
  EXPECT_TRUE(tab->leaderShown());
  const std::string editor = std::string(kInfo) + "/Pages/Main/Area/Conditions/Leader/Editor/";
  // The editor starts from the saved conditions: 12 is the level submitted in the wizard.
  EXPECT_EQ(component<scene::InputField>(editor + "Level/Input")->text(), "12");
  setField(editor + "Level/Input", "15");
  setField(editor + "WinRate/Input", "45");
  tap(std::string(kInfo) + "/Pages/Main/Area/Conditions/Leader/Save");
  // The order of the two waits matters. SAVED is on the button only while saving() is still true;
  // once it ends the label is SAVE again, so waiting for the end first would miss it.
  ASSERT_TRUE(until([&] { return tab->saveText() == "SAVED"; }, 10s));
  shots("info_leader_conditions_saved");
  ASSERT_TRUE(until([&] { return !tab->saving(); }, 10s));
  EXPECT_EQ(tab->saveText(), "SAVE");
  EXPECT_EQ(game().TeamInfo()->joinConditions.level, 15);
  EXPECT_EQ(game().TeamInfo()->joinConditions.winRate, 45);

  tap(std::string(kInfo) + "/Pages/Main/EditLogo");
  advance(wellPast(shell::durations::kFlowSlide));
  teams::LogoEdit* edit = screen->logoPage();
  ASSERT_TRUE(edit->selected(teams::ShieldIconPosition::Left));
  // Index 0 of the ids is the left position. The check on logo[2] further down shows in the same
  // way that index 2 is the bottom one.
  EXPECT_EQ(edit->selected(teams::ShieldIconPosition::Left)->Id(), ids[0]) << "the editor starts from the logo";
  EXPECT_TRUE(edit->set(teams::SetType::Brutal)->IsActive()) << "the bought set stays bought";
  tap(std::string(kInfo) + "/Pages/Logo/Toggles/Bottom");
  EXPECT_EQ(edit->selectedPosition(), teams::ShieldIconPosition::Bottom);
  // The press changes the position chosen by the toggle, here the bottom. The set's icons()[0] has
  // id 21, so icons()[5] has 26, the number expected at logo[2] after the save.
  edit->set(teams::SetType::Brutal)->icons()[5]->ButtonListener();
  shots("info_logo_edit");
  tap(std::string(kInfo) + "/Pages/Logo/Save");
  // Saving the logo closes the information screen without a tap on a close button, so its
  // disappearance is the sign that the save is through.
  ASSERT_TRUE(until([&] { return info() == nullptr && dashboard() != nullptr; }, 15s)) << "back to the dashboard";
  EXPECT_EQ(game().TeamInfo()->logo[2], 26);
  EXPECT_EQ(link::Account::current().teamUserInfoData->logo[2], 26) << "the account's copy of the logo";
}

TEST_F(TeamCreate, TheCreateButtonExplainsALowLevelAndOffersRedChipsWhenThePriceIsNotThere) {
  // Level 21 is above the 15 that the check asks for, so at first only the chips stand in the way:
  // 100 red against a price of 500.
  ASSERT_NO_FATAL_FAILURE(signIn("Shorty", 21, 100, 0));
  ASSERT_NO_FATAL_FAILURE(openTeams());
  // The callbacks write to these locals by reference, so the locals are declared before start and
  // outlive it.
  int confirmations = 0, conditions = 0, purchases = 0;
  link::ConditionsNotMetBody::Requirements shownRequirements;
  scene::Node* canvas = find("TeamCanvas");
  ASSERT_TRUE(canvas);
  shell::BaseView* red = nullptr;
  teams::ConditionsMetPopup* popup = nullptr;
  // The callbacks go by position: confirmation, conditions not met, red chips missing. The last
  // one stays empty.
  teams::TeamCreationStart start({[&] { ++confirmations; },
                                  [&](const link::ConditionsNotMetBody::Requirements& r) {
                                    ++conditions;
                                    shownRequirements = r;
                                    popup = teams::TeamCreationStart::ShowCreateConditions(*canvas, r);
                                  },
                                  [&] {
                                    ++purchases;
                                    red = teams::TeamCreationStart::ShowRedPurchase(*canvas);
                                  },
                                  {}});
  // Too few red chips (reason 5): the confirmation still shows; confirming offers the red chips.
  start.CreateButtonListener();
  ASSERT_TRUE(settle([&] { return confirmations == 1; }));
  start.ConfirmListener();
  ASSERT_TRUE(settle([&] { return purchases == 1; }));
  // The press on confirm led to the purchase instead of the wizard, so no creation screen may
  // exist.
  EXPECT_EQ(creation(), nullptr);
  ASSERT_TRUE(red) << "the red chips popup of the instant purchase";
  advance(wellPast(economy::InstantPurchasePopup::kFadeSeconds));
  shots("create_red_chips_popup");
  // static_cast does not check the type at run time. It holds only as long as ShowRedPurchase
  // builds this kind of popup.
  static_cast<economy::InstantPurchasePopupRed*>(red)->CloseButtonListener();
  advance(wellPast(economy::InstantPurchasePopup::kFadeSeconds));
  EXPECT_TRUE(inputEnabled());
  // Too low a level (reason 6): the creation-conditions popup with the level needed.
  server().updateAccount(me_, {{"level", 12}});
  // The chips are still short here as well, yet the level is what gets reported: confirmations
  // stays at 1, as the sum at the end of the test shows.
  start.CreateButtonListener();
  ASSERT_TRUE(settle([&] { return conditions == 1; }));
  EXPECT_FALSE(shownRequirements.level.match);
  EXPECT_EQ(shownRequirements.level.conditionValue, 15);
  ASSERT_TRUE(popup);
  advance(wellPast(teams::ConditionsMetPopup::kFadeSeconds));
  EXPECT_EQ(popup->levelInfo()->valueText(), "15");
  EXPECT_EQ(popup->levelInfo()->matchText(), "MISMATCH");
  shots("create_conditions_popup");
  popup->ButtonListener();
  advance(wellPast(teams::ConditionsMetPopup::kFadeSeconds));
  // A failed check (500) shows nothing and leaves input free.
  server().setHttpBehaviour("/tgapi/team/create/validate/", {.status = 500});
  start.CreateButtonListener();
  // No callback runs after a failed check, so the end of the pending request is what the test can
  // wait for.
  ASSERT_TRUE(settle([&] { return !start.pending(); }));
  advance(kReplyWindow);
  // The 3 is one confirmation, one conditions popup and one purchase from the steps above. The
  // reply window before it gives a late callback the chance to turn up and make it 4.
  EXPECT_EQ(confirmations + conditions + purchases, 3);
  EXPECT_TRUE(inputEnabled());
}

TEST_F(TeamCreate, AFailedSubmissionKeepsThePageAndALostReplyStillMovesOnWithTheTokenEvent) {
  ASSERT_NO_FATAL_FAILURE(signIn("Unlucky", 30, 2000, 0));
  ASSERT_NO_FATAL_FAILURE(throughToConditions("blue owl"));
  teams::TeamCreation* wizard = creation();

  // Refused (the chips went meanwhile): input free, the page and the cancel button stay.
  server().updateAccount(me_, {{"red", 100}});
  // The check at the start passed with 2000 red; now the server holds 100 against a price of 500
  // and refuses the submission itself.
  ASSERT_NO_FATAL_FAILURE(next());
  EXPECT_EQ(wizard->flowIndex(), 2);
  EXPECT_FALSE(wizard->submitted());
  EXPECT_TRUE(wizard->cancelShown());
  EXPECT_TRUE(inputEnabled());
  EXPECT_FALSE(game().IsInTeam());

  // Created, but the reply cannot be read: the token event moves the wizard on, once.
  server().updateAccount(me_, {{"red", 2000}});
  // Only the reply's body is spoiled. The server still creates the team and takes the chips, as
  // the 1500 red below shows.
  server().setHttpBehaviour("/tgapi/team/create/submit/", {.body = tess::testing::HttpBehaviour::Body::NotJson});
  tap(std::string(kCreation) + "/Buttons/Next");
  ASSERT_TRUE(until([&] { return wizard->submitted() && game().IsInTeam(); }, 10s)) << "the token event";
  advance(wellPast(teams::TeamCreation::kSlideSeconds));
  // The wizard was on page 2, so 3 means it moved exactly one page.
  EXPECT_EQ(wizard->flowIndex(), 3);
  EXPECT_EQ(game().TeamName(), "BLUE OWL");
  EXPECT_EQ(server().account(me_).value("red", 0), 1500);
  server().clearHttpBehaviour("/tgapi/team/create/submit/");
  game().TeamInfoToDashboardTransition();  // nothing to do: no information screen is open
  EXPECT_EQ(wizard->flowIndex(), 3);
}

TEST_F(TeamCreate, EveryFailedCheckLeavesTheWizardOnItsPageWithInputFree) {
  ASSERT_NO_FATAL_FAILURE(signIn("Careful", 30, 2000, 0));
  ASSERT_NO_FATAL_FAILURE(throughToConditions("careful"));
  teams::TeamCreation* wizard = creation();
  using Body = tess::testing::HttpBehaviour::Body;
  // The create button's check uses this path too, so the failures are set only after
  // throughToConditions has finished.
  const std::string validate = "/tgapi/team/create/validate/";
  // The two rows with a JSON text differ only in the type of message, a string in one and a number
  // in the other. Both must end like the plain failures.
  struct Case {
    const char* name;
    tess::testing::HttpBehaviour behaviour;
  } cases[] = {
      {"500", {.status = 500}},
      {"empty", {.status = 502, .body = Body::Empty}},
      {"not JSON", {.status = 409, .body = Body::NotJson}},
      {"a reason of the wrong type", {.status = 409, .text = R"({"errorCode": 3, "response": {"message": "3"}})"}},
      {"valid-looking conditions refused", {.status = 409, .text = R"({"errorCode": 3, "response": {"message": 3}})"}},
      {"stalled", {.stall = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().setHttpBehaviour(validate, c.behaviour);
    const std::size_t submissions = requestsTo("/tgapi/team/create/submit/");
    tap(std::string(kCreation) + "/Buttons/Next");
    // Longer than the usual 10 seconds because of the stalled row, where no answer arrives and the
    // client has to give up by itself.
    ASSERT_TRUE(until([&] { return inputEnabled(); }, 20s)) << "input comes back";
    server().clearHttpBehaviour(validate);
    advance(wellPast(teams::TeamCreation::kSlideSeconds));
    EXPECT_EQ(wizard->flowIndex(), 2);
    EXPECT_EQ(requestsTo("/tgapi/team/create/submit/"), submissions) << "nothing submitted";
    // The fields hold 10 and 0, which the device accepts, so a refusal by the server must not mark
    // them.
    EXPECT_FALSE(wizard->conditionsPage()->levelMarked()) << "both fields pass the local rule";
    EXPECT_FALSE(wizard->conditionsPage()->winRateMarked());
  }
  // The edit-logo control on the conditions page goes back to the logo.
  tap(std::string(kCreation) + "/Pages/Conditions/EditLogo");
  advance(wellPast(teams::TeamCreation::kSlideSeconds));
  ASSERT_EQ(wizard->flowIndex(), 1);
  EXPECT_FALSE(game().IsInTeam());
}

TEST_F(TeamCreate, ALeadersFailedSaveShowsTheErrorAndKeepsTheConditions) {
  ASSERT_NO_FATAL_FAILURE(signIn("Keeper", 30, 2000, 0));
  ASSERT_NO_FATAL_FAILURE(throughToConditions("keepers"));
  ASSERT_NO_FATAL_FAILURE(next());
  ASSERT_TRUE(until([&] { return game().IsInTeam(); }, 10s));
  // Goes through the tips as a player would, because the confirm button cannot be used until they
  // have ended.
  for (int i = 0; i < 10 && !creation()->rulesPage()->ended(); ++i) {
    creation()->rulesPage()->NextTip();
    advance(past(teams::RulesAndTips::kScrollSeconds));
  }
  advance(wellPast(teams::TeamCreation::kButtonsInSeconds));
  tap(std::string(kCreation) + "/Buttons/Next");
  ASSERT_TRUE(until([&] { return dashboard() != nullptr && creation() == nullptr; }, 10s));
  advance(past(teams::TeamDashboardScreen::kFadeSeconds + teams::TeamTab::kContentFadeSeconds));
  ASSERT_TRUE(inviteHint() && inviteHint()->shown());
  tap(std::string(kTeamDashboard) + "/InviteFtue/Dimmer");  // a tap beside the hint puts it away
  advance(past(teams::FadeOverlay::kFadeSeconds, 3));
  EXPECT_FALSE(inviteHint()->shown());
  tap(std::string(kTeamDashboard) + "/TopPanel/InfoButton");
  ASSERT_TRUE(until([&] { return info() != nullptr; }, 10s));
  advance(wellPast(teams::TeamInfoScreen::kFadeSeconds));
  tap(std::string(kInfo) + "/Pages/Main/Tabs/Conditions");
  advance(wellPast(teams::StatisticsAndConditions::kMarkerSeconds));
  teams::ConditionsTab* tab = info()->mainPage()->conditionsTab();
  const std::string editor = std::string(kInfo) + "/Pages/Main/Area/Conditions/Leader/Editor/";

  struct Case {
    const char* name;
    tess::testing::HttpBehaviour behaviour;
  } cases[] = {
      {"500", {.status = 500}},
      {"empty", {.status = 502, .body = tess::testing::HttpBehaviour::Body::Empty}},
      {"stalled", {.stall = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().setHttpBehaviour("/tgapi/team/edit/", c.behaviour);
    // Filled in again for each row. The level is valid and the win rate is not a number, yet the
    // save is still sent and it is the server's failure that shows the error.
    setField(editor + "Level/Input", "30");
    setField(editor + "WinRate/Input", "-");
    tap(std::string(kInfo) + "/Pages/Main/Area/Conditions/Leader/Save");
    ASSERT_TRUE(until([&] { return !tab->saving(); }, 20s));
    server().clearHttpBehaviour("/tgapi/team/edit/");
    EXPECT_TRUE(tab->errorShown());
    EXPECT_EQ(tab->errorText(), "Something went wrong. Please try again");
    EXPECT_EQ(tab->saveText(), "SAVE");
    EXPECT_TRUE(tab->editor()->winRateMarked()) << "a malformed value is marked on this tab's own editor";
    EXPECT_TRUE(inputEnabled());
    // 10 is the level the team was created with; a failed save must not leave the typed 30 in the
    // client's team data.
    EXPECT_EQ(game().TeamInfo()->joinConditions.level, 10) << "the kept conditions stay";
  }
  shots("info_leader_save_failed");
  // The next save goes through and hides the error; the malformed win rate sends the kept one.
  tap(std::string(kInfo) + "/Pages/Main/Area/Conditions/Leader/Save");
  // The fields still hold 30 and the dash from the last round. The save therefore stores level 30
  // and leaves the win rate at the 0 given in the wizard.
  ASSERT_TRUE(until([&] { return tab->saveText() == "SAVED"; }, 10s));
  EXPECT_FALSE(tab->errorShown());
  EXPECT_EQ(game().TeamInfo()->joinConditions.level, 30);
  EXPECT_EQ(game().TeamInfo()->joinConditions.winRate, 0);
}

TEST_F(TeamCreate, AMemberSeesTheConditionsReadOnlyAndLeavesAfterConfirming) {
  ASSERT_NO_FATAL_FAILURE(signIn("Eagle", 30, 2000, 0));
  server().control("POST", "/teams/member", {{"action", "add"}, {"teamId", 8}, {"userId", me_}});
  // The server adds him without any action in the client, so the test waits until the client has
  // learned of the team before it opens the screens.
  ASSERT_TRUE(until([&] { return game().IsInTeam(); }, 10s));
  ASSERT_NO_FATAL_FAILURE(openTeams());
  ASSERT_TRUE(until([&] { return dashboard() != nullptr; }, 10s));
  advance(past(teams::TeamDashboardScreen::kFadeSeconds + teams::TeamTab::kContentFadeSeconds));
  tap(std::string(kTeamDashboard) + "/TopPanel/InfoButton");
  ASSERT_TRUE(until([&] { return info() != nullptr; }, 10s));
  advance(wellPast(teams::TeamInfoScreen::kFadeSeconds));
  teams::TeamInfoScreen* screen = info();
  EXPECT_FALSE(screen->editLogoShown());
  EXPECT_TRUE(screen->mainPage()->leaveShown());
  // The ten members include the guest who was just added.
  EXPECT_EQ(screen->text("Pages/Main/Area/Statistics/Players"), "playerIcon 10");
  shots("info_member_statistics");
  tap(std::string(kInfo) + "/Pages/Main/Tabs/Conditions");
  advance(wellPast(teams::StatisticsAndConditions::kMarkerSeconds));
  teams::ConditionsTab* tab = screen->mainPage()->conditionsTab();
  EXPECT_TRUE(tab->memberShown());
  EXPECT_FALSE(tab->leaderShown());
  // Level 1 is lower than the wizard would accept, so this value comes from the server's own team
  // and not from a default of the editor.
  EXPECT_EQ(screen->text("Pages/Main/Area/Conditions/Member/Level"), "1");
  EXPECT_EQ(screen->text("Pages/Main/Area/Conditions/Member/WinRate"), "0%");
  // Pressing the conditions tab again changes nothing.
  tap(std::string(kInfo) + "/Pages/Main/Tabs/Conditions");
  advance(wellPast(teams::StatisticsAndConditions::kMarkerSeconds));
  EXPECT_TRUE(screen->mainPage()->conditionsMode());
  shots("info_member_conditions");
  tap(std::string(kInfo) + "/Pages/Main/Leave");
  advance(wellPast(teams::LeaveTheTeamPopup::kFadeSeconds));
  shots("info_member_leave");
  tap(std::string(kInfo) + "/Pages/Main/LeavePopup/Card/Leave");
  ASSERT_TRUE(until([&] { return !game().IsInTeam() && info() == nullptr; }, 10s)) << "left, the screens closed";
  // Searches the server's whole team list as text for the player's id, so he must be gone from it
  // on the server and not just on the client's screens.
  EXPECT_EQ(server().control("GET", "/teams", {}).dump().find(std::to_string(me_)), std::string::npos);
}

}  // namespace
}  // namespace tess::app_test
