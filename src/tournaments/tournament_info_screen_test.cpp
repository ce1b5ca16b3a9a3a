// The information screen made from its shipped template by the model, over a scripted request
// service: texts and countdown, first prize and reward rows, the lock, the tabs, joining (one join at
// a time, every answer frees the screen) and the screen of a joined tournament.
#include "tournaments/tournament_info_screen.h"

#include <gtest/gtest.h>

#include "link/account.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/template_library.h"
#include "platform/scene/template_snapshot.h"
#include "platform/scene/world.h"
#include "shell/view_components.h"
#include "table/table_components.h"
#include "tournaments/tournament_clock.h"
#include "tournaments/tournament_components.h"
#include "tournaments/tournament_dashboard.h"
#include "tournaments/tournament_model.h"
#include "tournaments/tournament_rewards.h"
#include "tournaments/tournament_screen_test_world.h"
#include "tournaments/tournament_test_support.h"
#include "tournaments/tournament_texts.h"

namespace tess::tournaments {
namespace {

using network::RequestType;
using nlohmann::json;
using State = TournamentInfoScreen::State;
using testing::ScriptedService;
using testing::scoresJson;
using testing::tournamentJson;
namespace lm = LanguageManager;

// Milliseconds since the epoch. It has to change together with the end date in tournamentJson, as
// the expected countdown texts are measured from it.
constexpr std::int64_t kEnd = 1'900'000'000'000LL + 9'000'000LL;  // tournamentJson's end

// Runs the real model and store over scripted replies, with two separate times: now is the
// calendar time the countdown measures from, and clock drives fades, slides and waits. Advancing
// only clock therefore leaves the remaining time unchanged.
struct InfoScreenTest : testing::TournamentScreenWorld {
  InfoScreenTest() : TournamentScreenWorld({1920, 1080}) {
    link::Account& a = link::Account::current();
    a.userId = 1201;
    a.level = 25;
    // 1 day, 2 hours, 3 minutes and 4 seconds before the end.
    now = std::chrono::system_clock::time_point(std::chrono::milliseconds(kEnd - 93'784'000LL));
    // Reads the member at each call, so a test changes the time simply by assigning now.
    tournamentClock() = [this] { return now; };
    // Both services write into one list, which lets a test check their order as well as whether
    // they ran.
    model.services.showRichUnavailable = [this] { calls.push_back("rich"); };
    model.services.showTeamNotificationsButton = [this] { calls.push_back("show button"); };
  }
  // The clock function is global and captures this fixture, so it must be cleared before the
  // fixture is gone.
  ~InfoScreenTest() override { tournamentClock() = nullptr; }

  // Fills the store directly, without a request. The parsed result is dereferenced unchecked, so
  // the JSON given here has to be readable.
  void list(const json& tournaments) {
    std::string error;
    store.ReplaceList(*readTournamentList(tournaments, error));
  }
  // Makes the player a member of the tournament with an empty score entry, also without a request,
  // so join counts stay untouched.
  void joinedTo(const json& tournament) {
    std::string error;
    store.ReplaceJoined(*readGetUser({{"tournaments", {tournament}}, {"toursGameScores", {scoresJson(tournament["_id"], {})}}}, error));
  }
  // Half a second lets the opening fade finish, which takes the overlay down. The result is null
  // when the model shows something other than this screen, for example the dashboard of a joined
  // tournament, so tests assert it first.
  TournamentInfoScreen* open(const std::string& id) {
    model.TournamentSelected(id);
    clock.advance(0.5);
    return dynamic_cast<TournamentInfoScreen*>(model.currentScreen());
  }
  // The calendar moves before the clock, so the countdown step fired by the clock already sees the
  // new second. Going one second at a time gives every step its own tick.
  void tick(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      now += std::chrono::seconds(1);
      clock.advance(1.0);
    }
  }
  // A child without the row component is returned as null, so the size counts all children of the
  // list.
  std::vector<RewardItem*> rows(TournamentInfoScreen* s) {
    std::vector<RewardItem*> out;
    if (scene::Node* content = s->node().find("Panel/Pages/Rewards/List/Viewport/Content"))
      for (scene::Node* child : content->children()) out.push_back(child->getComponent<RewardItem>());
    return out;
  }
  float x(TournamentInfoScreen* s, std::string_view path) {
    scene::Node* n = s->node().find(path);
    // The value for a missing node lies far from 0 and from any page width, so a wrong path fails
    // such a comparison.
    return n ? n->transform().anchoredPosition().x : -1e9f;
  }

  ScriptedService service;
  TournamentStore store;
  // Takes the service and the store, so it is declared after them and destroyed before them.
  Tournament model{service, store};
  std::chrono::system_clock::time_point now;
  std::vector<std::string> calls;
};

TEST_F(InfoScreenTest, OpensWithItsTextsCountdownFirstPrizeAndRewardRows) {
  json t = tournamentJson("cup", 12);
  // Places 2 and 3 carry the same reward and must share one row, so four rewards give three rows.
  t["rewards"] = {"1000+7 vip", "500", "500", "100"};
  list(json::array({t}));
  TournamentInfoScreen* s = open("cup");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->text("Panel/Header/Name"), "Cup cup");
  EXPECT_EQ(s->text("Panel/Header/Description"), "Short");
  EXPECT_EQ(s->text("Panel/Pages/Intro/Prize"), "Fund");
  EXPECT_EQ(s->text("Panel/Pages/Conditions/Text"), "Info");
  EXPECT_EQ(s->text("Panel/Header/Games/Value"), "12");
  EXPECT_EQ(s->text("Panel/Tabs/Rewards/Text"), lm::Tournament_Rewards());
  EXPECT_EQ(s->text("Panel/Locked/Unlock"), lm::Tournament_Unlock_Level(20));
  EXPECT_EQ(s->joinText(), lm::Tournament_Join());
  EXPECT_TRUE(s->closeShown());
  // Opening advanced the animation clock but not now, so the full 93784 seconds are still left.
  EXPECT_EQ(s->timerText(), "01 : 02 : 03 : 04");

  EXPECT_EQ(s->chipsText(), "175000") << "the fund in red chips";
  EXPECT_TRUE(s->vipShown());
  EXPECT_EQ(s->vipText(), "7");
  // A second number of 0 marks a range of a single place.
  EXPECT_EQ(s->ranges(), (std::vector<PlaceRange>{{1, 0}, {2, 3}, {4, 0}}));
  const auto r = rows(s);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1]->placeText(), "2 - 3");
  EXPECT_EQ(r[1]->chipsText(), "500");
  EXPECT_EQ(r[0]->vipText(), "7");
  EXPECT_EQ(store.RangesOf("cup").size(), 3u) << "the ranges are kept for the tournament";

  // Every step measures from the end instant; at the end the countdown stays at zero.
  tick(4);
  // Four ticks bring 93784 down to 93780 seconds, which is 1 day, 2 hours and 3 minutes exactly.
  EXPECT_EQ(s->timerText(), "01 : 02 : 03 : 00");
  // From 1.5 seconds before the end the ticks find 0.5, then -0.5. The second stops the countdown
  // and the third has nothing left to change.
  now = std::chrono::system_clock::time_point(std::chrono::milliseconds(kEnd - 1500));
  tick(3);
  EXPECT_EQ(s->timerText(), "00 : 00 : 00 : 00");
}

// Covers rounding down, the floor at zero and a day count wider than two digits.
TEST(InfoScreenTimer, DaysHoursMinutesSeconds) {
  const std::pair<double, const char*> cases[] = {
      {93'784, "01 : 02 : 03 : 04"}, {59.9, "00 : 00 : 00 : 59"}, {0, "00 : 00 : 00 : 00"},
      {-5, "00 : 00 : 00 : 00"},     {100 * 86'400.0, "100 : 00 : 00 : 00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(TournamentInfoScreen::TimerText(seconds), text) << seconds;
}

TEST_F(InfoScreenTest, RewardsThatSayNothingGiveNoRowsNoVipAndAZeroFund) {
  json none = tournamentJson("none");
  none["rewards"] = json::array();
  // Without a fund in the reply the chips text must still be a number, 0.
  none.erase("tournamentFund");
  json noPlus = tournamentJson("noplus");
  // Names VIP but has no plus. The two rewards differ, so they still make two rows.
  noPlus["rewards"] = {"1 month vip", "500"};
  list(json::array({none, noPlus}));

  TournamentInfoScreen* s = open("none");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(rows(s).empty());
  EXPECT_FALSE(s->vipShown());
  EXPECT_EQ(s->chipsText(), "0");

  s = open("noplus");
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->vipShown()) << "\"vip\" without \"+\": no VIP part";
  EXPECT_EQ(rows(s).size(), 2u);
}

TEST_F(InfoScreenTest, TheJoinButtonOpensFromLevelTwenty) {
  json t = tournamentJson("cup");
  t["minLevel"] = 20;
  list(json::array({t}));
  // Tries both sides of the limit and both far ends. The screen is opened anew for each level
  // because the lock is decided once, in Initialize.
  for (const auto& [level, locked] : {std::pair{19, true}, {20, false}, {1, true}, {300, false}}) {
    link::Account::current().level = level;
    TournamentInfoScreen* s = open("cup");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->locked(), locked) << level;
    EXPECT_NE(s->node().find("Panel/Unlocked")->activeSelf(), locked) << level;
  }
}

TEST_F(InfoScreenTest, TabsPlaceThePagesAndTheMarker) {
  list(json::array({tournamentJson("cup")}));
  joinedTo(tournamentJson("cup"));
  // For a joined tournament this opens the dashboard, whose rewards button then leads to the
  // information screen on its second tab.
  model.TournamentSelected("cup");  // the dashboard
  clock.advance(0.5);
  model.currentDashboard()->RewardsButtonListener();
  clock.advance(0.5);
  auto* s = dynamic_cast<TournamentInfoScreen*>(model.currentScreen());
  ASSERT_NE(s, nullptr);
  // Taken from the layout, so the test does not depend on a particular page width.
  const float w = s->node().find("Panel/Pages/Intro")->transform().size().x;
  ASSERT_GT(w, 0.f);
  EXPECT_EQ(s->state(), State::Rewards);
  // State -1 puts page 0 one width to the left, page 1 in view and page 2 one width to the right.
  EXPECT_FLOAT_EQ(x(s, "Panel/Pages/Intro"), -w);
  EXPECT_FLOAT_EQ(x(s, "Panel/Pages/Rewards"), 0.f);
  EXPECT_FLOAT_EQ(x(s, "Panel/Pages/Conditions"), w);
  EXPECT_FLOAT_EQ(x(s, "Panel/Tabs/Slider"), x(s, "Panel/Tabs/Rewards"));

  s->ConditionsButtonListener();
  clock.advance(0.1);
  // After a tenth of a second the page must still be short of its goal, which shows that a tab
  // press slides the pages instead of placing them.
  EXPECT_GT(x(s, "Panel/Pages/Conditions"), 0.f) << "on its way";
  clock.advance(0.4);
  // State -2 leaves page 0 two widths to the left.
  EXPECT_FLOAT_EQ(x(s, "Panel/Pages/Intro"), -2 * w);
  EXPECT_FLOAT_EQ(x(s, "Panel/Pages/Conditions"), 0.f);
  EXPECT_FLOAT_EQ(x(s, "Panel/Tabs/Slider"), x(s, "Panel/Tabs/Conditions"));
  s->IntroButtonListener();
  clock.advance(0.5);
  EXPECT_FLOAT_EQ(x(s, "Panel/Pages/Intro"), 0.f);
  EXPECT_FLOAT_EQ(x(s, "Panel/Tabs/Slider"), x(s, "Panel/Tabs/Intro"));
}

TEST_F(InfoScreenTest, AJoinedTournamentsScreenReadsOkAndLeadsBackToItsDashboard) {
  list(json::array({tournamentJson("cup")}));
  joinedTo(tournamentJson("cup"));
  model.TournamentSelected("cup");
  clock.advance(0.5);
  model.currentDashboard()->topPanel()->NameClickListener();
  clock.advance(0.5);
  auto* s = dynamic_cast<TournamentInfoScreen*>(model.currentScreen());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->state(), State::Intro) << "the name opens the intro";
  EXPECT_EQ(s->joinText(), lm::Common_OK());
  EXPECT_FALSE(s->closeShown());
  // Counted before the press and compared afterwards, so the check holds whatever number of joins
  // came earlier.
  const int joins = service.count(RequestType::TournamentJoin);
  // The dashboard takes this screen's place here, so s is not used again below.
  s->JoinButtonListener();
  clock.advance(0.5);
  ASSERT_NE(model.currentDashboard(), nullptr);
  EXPECT_EQ(model.currentDashboard()->data().tournament.Id, "cup");
  EXPECT_EQ(service.count(RequestType::TournamentJoin), joins) << "no join for a joined tournament";
}

TEST_F(InfoScreenTest, OneJoinAtATimeAndEveryAnswerFreesTheScreen) {
  list(json::array({tournamentJson("cup")}));
  TournamentInfoScreen* s = open("cup");
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->overlayOn());

  // A refusal other than 6: input back, no text, the screen stays; another press joins again.
  s->JoinButtonListener();
  // Called directly, so the overlay cannot stop it; what holds the second join back is the
  // joining_ flag.
  s->JoinButtonListener();
  EXPECT_TRUE(s->overlayOn());
  EXPECT_EQ(service.count(RequestType::TournamentJoin), 1) << "a second press waits for the answer";
  service.reply(RequestType::TournamentJoin, json{{"success", false}, {"message", 2}});
  EXPECT_FALSE(s->overlayOn());
  EXPECT_FALSE(s->joining());
  EXPECT_EQ(model.currentScreen(), s);
  // Neither the popup nor the notifications button is touched by an ordinary refusal.
  EXPECT_TRUE(calls.empty());

  // A failed request (as when it runs out of time): the same.
  s->JoinButtonListener();
  service.fail(RequestType::TournamentJoin, 500);
  EXPECT_FALSE(s->overlayOn());
  EXPECT_TRUE(log.contains("fail"));

  // Joined: the player's tournaments are read again, then his dashboard replaces this screen.
  s->JoinButtonListener();
  service.reply(RequestType::TournamentJoin, json{{"success", true}});
  // The overlay still being up shows that JoinSuccess has not run: a positive reply alone does not
  // complete the join.
  EXPECT_TRUE(s->overlayOn()) << "still waiting for his tournaments";
  json user = {{"tournaments", {tournamentJson("cup")}}, {"toursGameScores", {scoresJson("cup", {})}}};
  service.reply(RequestType::TournamentGetUser, user);
  clock.advance(0.5);
  ASSERT_NE(model.currentDashboard(), nullptr);
  EXPECT_EQ(model.currentDashboard()->data().tournament.Id, "cup");
  // The membership comes from the second reply, not from the join's own answer.
  EXPECT_TRUE(model.TournamentJoined("cup"));
}

TEST_F(InfoScreenTest, AnUnreadableJoinReplyFreesTheScreenAndJoinsNothing) {
  list(json::array({tournamentJson("cup")}));
  TournamentInfoScreen* s = open("cup");
  ASSERT_NE(s, nullptr);
  // Replies that are no JSON, have the wrong outer type, or give a field as text where another
  // type is expected.
  for (const char* reply : {"", "not json", "[]", R"({"success": "yes"})", R"({"success": false, "message": "six"})"}) {
    SCOPED_TRACE(reply);
    // The same screen is pressed in every round, so a joining_ flag left up by the previous reply
    // would make this press do nothing and fail the next check.
    s->JoinButtonListener();
    ASSERT_TRUE(s->overlayOn());
    service.reply(RequestType::TournamentJoin, std::string(reply));
    EXPECT_FALSE(s->overlayOn());
    EXPECT_FALSE(s->joining());
    EXPECT_EQ(model.currentScreen(), s);
  }
  // The player's tournaments are read after a successful join, so no such request means that no
  // reply was taken for a success.
  EXPECT_EQ(service.count(RequestType::TournamentGetUser), 0);
  EXPECT_FALSE(model.TournamentJoined("cup"));
}

TEST_F(InfoScreenTest, ARefusalForPayingPlayersClosesTheScreenWithTheRichPopup) {
  list(json::array({tournamentJson("rich")}));
  TournamentInfoScreen* s = open("rich");
  ASSERT_NE(s, nullptr);
  s->JoinButtonListener();
  service.reply(RequestType::TournamentJoin, json{{"success", false}, {"message", 6}});
  // Gives the closing fade time to end; the node is destroyed only after it.
  clock.advance(0.5);
  EXPECT_EQ(model.currentScreen(), nullptr);
  EXPECT_FALSE(model.IsOpened());
  // The notifications button comes back before the popup is shown, and each happens once.
  EXPECT_EQ(calls, (std::vector<std::string>{"show button", "rich"}));
  EXPECT_EQ(scene.roots().front()->find("Screens")->children().size(), 0u);
}

// For a tournament not joined, closing goes through HideScreen and no dashboard takes over.
TEST_F(InfoScreenTest, CloseLeavesTheTournamentScreens) {
  list(json::array({tournamentJson("cup")}));
  TournamentInfoScreen* s = open("cup");
  ASSERT_NE(s, nullptr);
  s->CancelButtonListener();
  clock.advance(0.5);
  EXPECT_EQ(model.currentScreen(), nullptr);
  // Checks the node itself and not just the model's pointer, so a screen that was hidden but not
  // destroyed would be noticed.
  EXPECT_EQ(scene.roots().front()->find("Screens")->children().size(), 0u);
}

}  // namespace
}  // namespace tess::tournaments
