// Joining teams, the rules without a screen: the notifications' counter and paging, the rows'
// looks by kind, the team list's paging, the search key, and the texts of the server's refusals.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "localisation/language.h"
#include "platform/core/log.h"
#include "teams/invite_member_popup.h"
#include "teams/notification_feed.h"
#include "teams/team_notifications.h"
#include "teams/team_search.h"
#include "teams/user_info_team.h"

namespace tess::teams {
namespace {

namespace lm = LanguageManager;

// Only the fields that the feed and the rows' texts need here are set; the rest keep their
// defaults.
link::NotificationBody note(const std::string& id, int type, std::string user = "Aram", std::string team = "LIONS") {
  link::NotificationBody n;
  n.id = id;
  n.type = type;
  n.userName = std::move(user);
  n.teamName = std::move(team);
  return n;
}

// Ids are the prefix and the position in the page, and unlisted kinds use up a number too: page(3,
// {0, 4, 5}) makes n0, n1 and n2, of which only n1 and n2 become rows.
link::TeamNotificationsResponseBody page(int total, std::initializer_list<int> kinds, const std::string& prefix = "n") {
  link::TeamNotificationsResponseBody p;
  p.total = total;
  int i = 0;
  for (int k : kinds) p.notifications.push_back(note(fmt::format("{}{}", prefix, i++), k));
  return p;
}

// For tests that compare texts. The language is shared by the process, so the destructor sets
// Armenian again, also after a test that switched to another language itself.
struct English : ::testing::Test {
  English() { lm::ApplyStoredLanguage(lm::Language::English); }
  ~English() override { lm::ApplyStoredLanguage(lm::Language::Armenian); }
};

TEST(NotificationFeed, TheCounterShowsRowsHeldAndStoredOnesNotFetchedYet) {
  struct Case {
    const char* what;
    int total;
    std::vector<int> kinds;
    int rows, count;
  };
  // The counter is the rows held plus the stored ones not fetched yet, where unlisted kinds count
  // as fetched. For the second case, 45 stored less 5 fetched leaves 40, and 3 of the 5 are
  // listed, so it is 43.
  const std::vector<Case> cases = {
      // A kind 0 is counted by the server but never listed: the counter cannot stay at 3 for ever.
      {"every stored one fetched", 3, {0, 4, 5}, 2, 2},
      {"more stored than fetched", 45, {4, 4, 5, 2, 1}, 3, 3 + 40},
      {"only unlisted kinds", 2, {0, 3}, 0, 0},
  };
  for (const auto& c : cases) {
    NotificationFeed feed;
    link::TeamNotificationsResponseBody p;
    p.total = c.total;
    int i = 0;
    for (int k : c.kinds) p.notifications.push_back(note(fmt::format("n{}", i++), k));
    // StartFetch returns the generation of the request, and ApplyPage takes the page only with a
    // generation that is still current.
    ASSERT_TRUE(feed.ApplyPage(feed.StartFetch(), p)) << c.what;
    EXPECT_EQ(static_cast<int>(feed.Rows().size()), c.rows) << c.what;
    EXPECT_EQ(feed.Count(), c.count) << c.what;
  }
}

TEST(NotificationFeed, AnsweringEveryRowBringsTheCounterToZero) {
  NotificationFeed feed;
  // All three stored ones are fetched and n0 is not listed, so two rows are held; the live one
  // makes it three.
  ASSERT_TRUE(feed.ApplyPage(feed.StartFetch(), page(3, {0, 4, 5})));
  ASSERT_TRUE(feed.Push(note("live", 2)));
  EXPECT_EQ(feed.Count(), 3);
  EXPECT_EQ(feed.Rows().front().id, "live") << "a live one goes on top";
  for (const char* id : {"n1", "live", "n2"}) EXPECT_TRUE(feed.Remove(id)) << id;
  // Removing an id that is no longer held reports false and leaves the counter alone, so it cannot
  // drop below zero.
  EXPECT_FALSE(feed.Remove("n2")) << "answered already";
  EXPECT_EQ(feed.Count(), 0);
}

TEST(NotificationFeed, PagesAreAskedForPastHalfTheRowsAndNeverAfterAnEmptyPage) {
  NotificationFeed feed;
  link::TeamNotificationsResponseBody first;
  first.total = 60;
  for (int i = 0; i < 20; ++i) first.notifications.push_back(note(fmt::format("a{}", i), 4));
  ASSERT_TRUE(feed.ApplyPage(feed.StartFetch(), first));
  EXPECT_EQ(feed.Page(), 2);
  struct Case {
    int last;
    bool fetch;
  };
  // With 20 rows the border lies at half of them: a last shown row of 9 does not ask for more, 10
  // does.
  for (const Case& c : std::vector<Case>{{0, false}, {5, false}, {9, false}, {10, true}, {19, true}})
    EXPECT_EQ(feed.WantsNextPage(c.last), c.fetch) << "last shown " << c.last;

  // From here a fetch is open, and it blocks further ones until its page is applied.
  const auto generation = feed.StartFetch();
  EXPECT_FALSE(feed.WantsNextPage(19)) << "one page at a time";
  link::TeamNotificationsResponseBody empty;
  empty.total = 60;
  // False means that no rows came, but the feed still changes: it is marked as exhausted, and the
  // 40 that the server claims beyond the held rows are no longer counted, so 60 becomes 20.
  EXPECT_FALSE(feed.ApplyPage(generation, empty));
  EXPECT_TRUE(feed.Exhausted());
  EXPECT_FALSE(feed.WantsNextPage(19)) << "the list has ended";
  EXPECT_EQ(feed.Page(), 2) << "an empty page does not move the page";
  EXPECT_EQ(feed.Count(), 20) << "nothing more will come";
}

TEST(NotificationFeed, AnAnswerFromBeforeAReconnectionIsDroppedAndPageOneReplacesTheStoredRows) {
  NotificationFeed feed;
  const auto old = feed.StartFetch();
  // Starts a new generation, so the answer to the fetch begun before it is refused and adds no
  // rows.
  feed.Restart();
  EXPECT_FALSE(feed.ApplyPage(old, page(1, {4}, "old")));
  EXPECT_TRUE(feed.Rows().empty());
  ASSERT_TRUE(feed.ApplyPage(feed.StartFetch(), page(1, {4}, "a")));
  // Kind 3 arrives only live. Page 1 could not bring it back after a restart, so it has to survive
  // the replacement, while the stored row a0 gives way to b0 and b1.
  ASSERT_TRUE(feed.Push(note("kicked", 3)));
  feed.Restart();
  ASSERT_TRUE(feed.ApplyPage(feed.StartFetch(), page(2, {5, 4}, "b")));
  std::vector<std::string> ids;
  for (const auto& r : feed.Rows()) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"kicked", "b0", "b1"})) << "a live row of a kind pages never list stays";
}

TEST(NotificationFeed, RowsAlreadyHeldAreNotListedTwiceAndUnknownKindsNotAtAll) {
  NotificationFeed feed;
  // Push reports whether the notification was taken as a row.
  ASSERT_TRUE(feed.Push(note("x", 4)));
  ASSERT_TRUE(feed.ApplyPage(feed.StartFetch(), page(1, {4}, "x")));
  // Page 1 replaces stored kinds: the pushed one comes back from the page once.
  EXPECT_EQ(feed.Rows().size(), 1u);
  // 9 and -1 lie on either side of the known kinds 0 to 5, so both ends of the range are checked.
  EXPECT_FALSE(feed.Push(note("y", 9)));
  EXPECT_FALSE(feed.Push(note("z", -1)));
  EXPECT_EQ(feed.Rows().size(), 1u);
}

TEST_F(English, EachKindOfNotificationHasItsTextAndButtons) {
  struct Case {
    int kind;
    std::string text, green;
    bool red;
  };
  // Only the kinds 4 and 5 ask the player something, so only they have a red button to decline
  // with. The texts are compared exactly, including the space at the end of kind 2.
  const std::vector<Case> cases = {
      {0, "Aram joined the team", "OK", false},
      {1, "LIONS accepted your join request", "OK", false},
      {2, "Aram has just left your team. ", "OK", false},
      {3, "You have been kicked from team", "OK", false},
      {4, "Aram invites you to join the team LIONS", "ACCEPT", true},
      {5, "Aram wants to join your team.", "ACCEPT", true},
  };
  for (const auto& c : cases) {
    auto look = notificationLook(note("id", c.kind));
    ASSERT_TRUE(look) << c.kind;
    EXPECT_EQ(look->text, c.text) << c.kind;
    EXPECT_EQ(look->greenText, c.green) << c.kind;
    EXPECT_EQ(look->redShown, c.red) << c.kind;
  }
  // 6 is the first number past the known kinds and has no look at all, so the result is empty
  // instead of a row with default texts.
  EXPECT_FALSE(notificationLook(note("id", 6)));
}

TEST(SearchPaging, APageMovesOnOnlyWhenReadAndAnEmptyOrNoContentPageEndsTheList) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    SearchPaging::Outcome outcome;
    int page;
    bool ended;
  };
  const std::string one = R"([{"teamId": 1, "name": "EAGLES 1", "usersCount": 1, "joinConditions": [{"param": "level", "value": 3}], "logo": [2], "state": 0}])";
  // Three outcomes are kept apart. Rows move the page from 1 to 2. End leaves the page and marks
  // the list as finished. Unreadable leaves both alone, so the same page can be asked for again.
  // The last case exceeds the largest 32-bit int, 2147483647, and must be refused, not cut down to
  // some other team's id.
  const std::vector<Case> cases = {
      {"rows", 200, one, SearchPaging::Outcome::Rows, 2, false},
      {"no content", 204, "", SearchPaging::Outcome::End, 1, true},
      {"an empty body", 200, "", SearchPaging::Outcome::End, 1, true},
      {"an empty list", 200, "[]", SearchPaging::Outcome::End, 1, true},
      {"not JSON", 200, "<html>", SearchPaging::Outcome::Unreadable, 1, false},
      {"a wrong type", 200, R"([{"teamId": "seven"}])", SearchPaging::Outcome::Unreadable, 1, false},
      {"a value beyond int", 200, R"([{"teamId": 99999999999}])", SearchPaging::Outcome::Unreadable, 1, false},
  };
  for (const auto& c : cases) {
    SearchPaging paging;
    paging.Start();
    std::vector<SearchResultData> rows;
    tess::ScopedLogCapture log;
    EXPECT_EQ(paging.Answer(c.status, c.body, rows), c.outcome) << c.what;
    EXPECT_EQ(paging.Page(), c.page) << c.what;
    EXPECT_EQ(paging.Exhausted(), c.ended) << c.what;
    // The request is closed by whatever answer came; if a bad one left it pending, no further page
    // could be asked for.
    EXPECT_FALSE(paging.Pending()) << c.what;
  }
}

TEST(SearchPaging, TheNextPageIsAskedForOnceTheLastRowPassesHalfTheRowsLoaded) {
  SearchPaging paging;
  std::vector<SearchResultData> rows;
  // A JSON list of the team ids 1 to 10, with a comma before each element but the first.
  const std::string ten = [] {
    std::string s = "[";
    for (int i = 1; i <= 10; ++i) s += fmt::format("{}{{\"teamId\": {}}}", i > 1 ? "," : "", i);
    return s + "]";
  }();
  paging.Start();
  ASSERT_EQ(paging.Answer(200, ten, rows), SearchPaging::Outcome::Rows);
  // Half of 10 rows is 5, and the last row must be beyond it: 5 does not ask, 6 does. The
  // notification feed already asks at half, so the two borders differ by one.
  EXPECT_FALSE(paging.WantsNextPage(5));
  EXPECT_TRUE(paging.WantsNextPage(6));
  paging.Start();
  EXPECT_FALSE(paging.WantsNextPage(9)) << "one request at a time";
  // The same ten ids are counted again, so 20 rows are loaded and the border moves to 10. Repeated
  // teams are not filtered out at this level.
  ASSERT_EQ(paging.Answer(200, ten, rows), SearchPaging::Outcome::Rows);
  EXPECT_FALSE(paging.WantsNextPage(10));
  EXPECT_TRUE(paging.WantsNextPage(11));
}

TEST(SearchKey, LengthsAreCountedInCharactersAndThePatternSeesTheUpperCaseForm) {
  tess::ScopedLogCapture log;
  // The class holds only capitals, digits, the underscore and the space, so "lions 7" passes
  // because it is matched as "LIONS 7".
  const auto pattern = compileNamePattern("^[0-9A-Z_ ]{3,16}$");
  ASSERT_TRUE(pattern);
  // The missing bracket gives an empty result instead of an exception. validSearchKey then checks
  // the length alone, which is why "li-ons" passes in the second column.
  const auto broken = compileNamePattern("^[A-Z");
  EXPECT_FALSE(broken) << "a pattern that does not compile";
  struct Case {
    std::string key;
    bool withPattern, withoutPattern;
  };
  const std::vector<Case> cases = {
      {"ab", false, false},
      {"abc", true, true},
      {"lions 7", true, true},
      {"li-ons", false, true},
      {"аб", false, false},     // two letters, four bytes
      {"абв", false, true},     // three letters: long enough, but not in this pattern
  };
  // A count in bytes would let the two Cyrillic letters through, since their 4 bytes exceed the
  // minimum of 3.
  for (const auto& c : cases) {
    EXPECT_EQ(validSearchKey(c.key, pattern), c.withPattern) << c.key;
    EXPECT_EQ(validSearchKey(c.key, broken), c.withoutPattern) << c.key;
  }
}

TEST_F(English, TheServersRefusalsHaveTheirTexts) {
  struct Check {
    int code;
    bool waiting;
    std::string reason;
  };
  // Code 2 is not a reason but a state, waiting. The codes 5 and 3 give neither, which leaves the
  // view with nothing to show.
  for (const Check& c : std::vector<Check>{{2, true, ""},
                                           {6, false, "Removed from team/left team"},
                                           {8, false, "The team is full"},
                                           {12, false, "Max request limit reached"},
                                           {16, false, "Your request has been rejected"},
                                           {5, false, ""},
                                           {3, false, ""}}) {
    const CanInviteOutcome o = canInviteOutcome(c.code);
    // An absent reason is compared as an empty string, so the table can write "" for it.
    EXPECT_EQ(o.waiting, c.waiting) << c.code;
    EXPECT_EQ(o.reason.value_or(""), c.reason) << c.code;
  }
  struct Invite {
    int code;
    std::string text;
  };
  // These texts differ from the reasons above even for the same code: 8 is "the team is full" here
  // and "The team is full" there. Code 3 has no text of its own and gets the general one.
  for (const Invite& c : std::vector<Invite>{{1, "This player already wants to join your team"},
                                             {2, "You already invited this player"},
                                             {5, "the player is already in team"},
                                             {6, "unavailable: removed from team/ left team"},
                                             {7, "ID doesn't exist"},
                                             {8, "the team is full"},
                                             {12, "max request limit reached"},
                                             {16, "the player has rejected your request"},
                                             {18, "Not enough level"},
                                             {3, "Something went wrong. Please, check user ID"}})
    EXPECT_EQ(inviteErrorMessage(c.code), c.text) << c.code;
  // Switched in the middle of the test to show that these messages do not follow the language; the
  // fixture's destructor sets it back.
  lm::ApplyStoredLanguage(lm::Language::Russian);
  EXPECT_EQ(inviteErrorMessage(18), "Not enough level") << "English in every language";
}

}  // namespace
}  // namespace tess::teams
