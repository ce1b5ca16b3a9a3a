// The views of joining teams made from their shipped templates over a scripted team server: the
// notifications' counter, rows and answers, a search row reused for another team, and the
// profile's team block dropping a check answered for a player no longer shown.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "link/account.h"
#include "localisation/language.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "shell/event_system_manager.h"
#include "shell/view_components.h"
#include "teams/team_components.h"
#include "teams/team_game.h"
#include "teams/team_notifications.h"
#include "teams/team_screens.h"
#include "teams/team_search.h"
#include "teams/team_test_support.h"
#include "teams/team_views_world.h"
#include "teams/team_texts.h"
#include "teams/user_info_team.h"
#include "testing/headless_world.h"

namespace tess::teams {
namespace {

using nlohmann::json;
namespace lm = LanguageManager;

// The scripted server also answers what joining teams sends.
class MemberRequests : public testing::FakeTeamRequests {
 public:
  using FakeTeamRequests::FakeTeamRequests;
  // Each override only records the call under a readable key and keeps both callbacks, so a test
  // decides when and how it is answered. The second argument is not part of the key:
  // "notifications 1" matches by page alone.
  void GetTeamNotifications(int page, int, Success s, Failure f) override {
    calls.push_back({fmt::format("notifications {}", page), std::move(s), std::move(f)});
  }
  // The bool is formatted as a word, so declining the invitation "i" is recorded as "invite i
  // false".
  void PostAcceptInvite(const link::MemberInviteAnswerBody& b, Success s, Failure f) override {
    calls.push_back({fmt::format("invite {} {}", b.inviteId, b.accept), std::move(s), std::move(f)});
  }
  void PostAcceptRequest(const link::LeaderJoinAnswerBody& b, Success s, Failure f) override {
    calls.push_back({fmt::format("request {} {}", b.requestId, b.accept), std::move(s), std::move(f)});
  }
  void PostCanInvite(int id, Success s, Failure f) override {
    calls.push_back({fmt::format("can {}", id), std::move(s), std::move(f)});
  }
};

// A page of notifications as the server sends it. The total is given apart from the rows, so a
// test can claim more stored notifications than the page carries.
json notes(int total, std::vector<std::pair<std::string, int>> rows) {
  json list = json::array();
  for (auto& [id, kind] : rows) list.push_back({{"_id", id}, {"type", kind}, {"userName", "Aram"}, {"teamName", "LIONS"}});
  return {{"total", total}, {"notifications", list}};
}

struct MemberViewsTest : ::testing::Test, testing::TeamViewsWorld<MemberRequests> {
  // The services are shared by the process and point into this fixture, so they are set here for
  // each test and cleared in the destructor; otherwise they would keep a pointer to a destroyed
  // requests object.
  MemberViewsTest() {
    teamNotificationsServices().requests = &requests;
    teamNotificationsServices().updateTeamMembers = [this] { ++membersRefreshed; };
  }
  ~MemberViewsTest() override {
    teamNotificationsServices() = {};
  }
  // Initialize only connects the button to the live event; the first page is requested by Refetch,
  // which stands for the welcome here. Callers then answer "notifications 1".
  TeamNotifications* button() {
    auto* b = make<TeamNotifications>("Team/TeamNotifications");
    if (b) {
      b->Initialize(&live);
      EXPECT_TRUE(requests.pending().empty()) << "nothing before the welcome";
      b->Refetch();
    }
    return b;
  }

  Event<std::string> live;
  int membersRefreshed = 0;
};

TEST_F(MemberViewsTest, TheCounterFollowsThePagesLiveNotificationsAndAnswers) {
  TeamNotifications* b = button();
  ASSERT_TRUE(b);
  // Three are stored and all three are fetched, but only the kinds 4 and 5 become rows, so the
  // counter shows 2.
  ASSERT_TRUE(requests.answer("notifications 1", notes(3, {{"a", 0}, {"i", 4}, {"r", 5}}).dump()));
  clock.step(2);
  EXPECT_TRUE(b->buttonShown());
  EXPECT_EQ(b->counterText(), "2") << "the kind 0 is never listed, so it is not counted";

  // Kind 2 is taken when it arrives live, although a page does not list it, and it goes above the
  // fetched rows.
  live.raise(json{{"_id", "left"}, {"type", 2}, {"userName", "Ani"}}.dump());
  clock.step(2);
  EXPECT_EQ(b->counterText(), "3");
  EXPECT_EQ(b->feed().Rows().front().id, "left");
  live.raise(R"({"_id": "odd", "type": 11})");
  live.raise("not json");
  EXPECT_EQ(b->counterText(), "3") << "unknown kinds and bad payloads are not listed";

  b->ShowPanel();
  // Gives the panel time to open before its rows are used.
  clock.advance(0.6);
  ASSERT_TRUE(b->panelOpen());
  // The request's answer: no reply keeps the row; a refusal and a success remove it.
  auto answerRow = [&](const std::string& id, bool accept) {
    // Returns right after the click, because a click can remove the row from the very collection
    // being walked, as the OK of "left" does. A false result means that no row with this id is
    // shown.
    for (auto* v : b->panel()->List()->ViewCollection()) {
      auto* row = dynamic_cast<TeamNotification*>(v);
      if (row && row->Id() == id) {
        accept ? row->GreenButtonListener() : row->RedButtonListener();
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(answerRow("r", true));
  // Status 0 means that no reply came. The row has to stay usable, so the same request can be sent
  // and answered once more below.
  ASSERT_TRUE(requests.fail("request r true", 0));
  EXPECT_EQ(b->counterText(), "3") << "no reply: the row stays";
  ASSERT_TRUE(answerRow("r", true));
  ASSERT_TRUE(requests.answer("request r true", "{}"));
  EXPECT_EQ(membersRefreshed, 1) << "an accepted request refreshes the members";
  EXPECT_EQ(b->counterText(), "2");
  ASSERT_TRUE(answerRow("i", false));
  // A refusal such as 409 is a final answer from the server, so the row goes just as it does after
  // a success: 2 becomes 1.
  ASSERT_TRUE(requests.fail("invite i false", 409));
  EXPECT_EQ(b->counterText(), "1") << "a refusal settles it";
  ASSERT_TRUE(answerRow("left", true));
  EXPECT_EQ(requests.pending().size(), 0u) << "OK dismisses without a request";
  // The last row is gone; the clock moves on so that the panel can finish closing before it is
  // checked.
  clock.advance(0.6);
  EXPECT_FALSE(b->buttonShown());
  EXPECT_FALSE(b->panelOpen()) << "the last answer closes the panel";
  EXPECT_FALSE(root->find("TeamNotifications/Backdrop")->activeSelf()) << "and the backdrop with it";
}

TEST_F(MemberViewsTest, TheCounterCapsAtNinetyNinePlusAndAReconnectionFetchesPageOneAgain) {
  TeamNotifications* b = button();
  ASSERT_TRUE(b);
  // One row is held and 99 more are stored, 100 in all, which is the first value shown as "99+".
  // With a total of 99 below, the number itself is shown.
  ASSERT_TRUE(requests.answer("notifications 1", notes(100, {{"a", 4}}).dump()));
  EXPECT_EQ(b->counterText(), "99+");
  // Forgets the earlier calls, so the answer below can only match a request made by this Refetch.
  // Its key shows that page 1 is asked for again, not page 2.
  requests.calls.clear();
  b->Refetch();
  ASSERT_TRUE(requests.answer("notifications 1", notes(99, {{"a", 4}}).dump()));
  EXPECT_EQ(b->counterText(), "99");
}

TEST_F(MemberViewsTest, ARowReusedForAnotherKindShowsThatKindsButtons) {
  auto* row = make<TeamNotification>("Team/TeamNotification");
  ASSERT_TRUE(row);
  // The second field is the kind: 0 has a single OK button, 4 has both buttons. Going from 0 to 4
  // shows that the hidden red button comes back on a reused row.
  NotificationData ok(link::NotificationBody{"1", 0, 0, 0, "Aram", "", false});
  NotificationData invite(link::NotificationBody{"2", 4, 0, 7, "Aram", "LIONS", false});
  row->Initialize(&ok);
  EXPECT_FALSE(row->redShown());
  EXPECT_EQ(row->greenText(), "OK");
  row->ReInitialize(&invite);
  EXPECT_TRUE(row->redShown());
  EXPECT_EQ(row->greenText(), "ACCEPT");
  lm::SetLanguage(lm::Language::Russian);
  EXPECT_NE(row->greenText(), "ACCEPT") << "the language follows";
  // The language is shared by the tests. The EXPECTs above do not end the test, so this line is
  // reached even when one fails.
  lm::SetLanguage(lm::Language::English);
}

TEST_F(MemberViewsTest, ASearchRowReusedForAnotherTeamSetsItsWholeLook) {
  auto* row = make<TeamItem>(TeamItem::kTemplate);
  ASSERT_TRUE(row);
  struct Case {
    int state;
    bool button, interactable, reason;
    std::string text;
  };
  // The order alternates between states with a reason and states with a button, and puts the
  // disabled button of state 2 before the enabled one of state 0, so anything left over from the
  // previous team shows up.
  const std::vector<Case> cases = {
      {6, false, false, true, "Max. number of members reached"},
      {1, true, true, false, "ACCEPT"},
      {4, false, false, true, "You have been fired from this team."},
      {2, true, false, false, "WAITING..."},
      {0, true, true, false, "JOIN"},
  };
  for (const auto& c : cases) {
    SearchResultData d;
    // A different team each time, 46, 41, 44, 42 and 40, as when a row is reused while scrolling.
    d.teamId = 40 + c.state;
    d.state = c.state;
    row->ReInitialize(&d);
    EXPECT_EQ(row->buttonShown(), c.button) << c.state;
    EXPECT_EQ(row->reasonShown(), c.reason) << c.state;
    // Only the part that is shown has its text checked; the hidden one may hold anything.
    if (c.button) {
      EXPECT_EQ(row->buttonInteractable(), c.interactable) << c.state;
      EXPECT_EQ(row->buttonText(), c.text) << c.state;
    } else {
      EXPECT_EQ(row->reasonText(), c.text) << c.state;
    }
  }
}

TEST_F(MemberViewsTest, AnInvitationCheckForAPlayerNoLongerShownIsDropped) {
  auto* block = make<UserInfoTeam>("Team/UserInfoTeam");
  ASSERT_TRUE(block);
  link::TeamUserInfoData a, b;
  a.userId = 601;
  b.userId = 602;
  block->Initialize(a);
  // The second player replaces the first while the check for 601 is still open. Its late success
  // must not bring up the invite button, since the check for 602 has no answer yet.
  block->Initialize(b);
  ASSERT_TRUE(requests.answer("can 601", "{}")) << "the first player's answer comes late";
  EXPECT_FALSE(block->inviteShown());
}

TEST_F(MemberViewsTest, TheInvitationChecksRefusalsShowWaitingOrTheReason) {
  auto* block = make<UserInfoTeam>("Team/UserInfoTeam");
  ASSERT_TRUE(block);
  struct Case {
    std::string body;
    bool invite, interactable, line;
    std::string text;
  };
  // Code 2 keeps the button but disables it, 8 and 16 replace it with a line of text, and 5 shows
  // neither.
  const std::vector<Case> cases = {
      {R"({"errorCode": 2})", true, false, false, "WAITING..."},
      {R"({"errorCode": 8})", false, false, true, "The team is full"},
      {R"({"errorCode": 16})", false, false, true, "Your request has been rejected"},
      {R"({"errorCode": 5})", false, false, false, ""},
  };
  for (const auto& c : cases) {
    link::TeamUserInfoData p;
    p.userId = 700;
    block->Initialize(p);
    // Taken out of the list before it is answered, so the callback does not run on an element of a
    // list that changes. Clearing the list makes the next back() the check sent by the next
    // Initialize, even though the player id is the same.
    auto call = std::move(requests.calls.back());
    requests.calls.clear();
    // The callback is called directly because the outcome depends on the errorCode in the body,
    // not on the status alone.
    call.failure(c.body, 409);
    EXPECT_EQ(block->inviteShown(), c.invite) << c.body;
    EXPECT_EQ(block->unavailableShown(), c.line) << c.body;
    if (c.invite) {
      EXPECT_EQ(block->inviteText(), c.text);
      EXPECT_EQ(block->inviteInteractable(), c.interactable);
    }
    if (c.line) {
      EXPECT_EQ(block->unavailableText(), c.text);
    }
  }
}

}  // namespace
}  // namespace tess::teams
