// The team chat: which entries make which items, the dates in the device's zone, the history read
// from a reply, and the chat window of the dashboard (made from its templates) over the teams
// controller and a scripted team server: the history's order and stack, a 304, live lines, the
// reload after a new connection, sending, and answers it cannot use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <fmt/format.h>

#include "link/account.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "shell/event_system_manager.h"
#include "shell/lobby_components.h"
#include "shell/view_components.h"
#include "teams/chat_entries.h"
#include "teams/team_chat.h"
#include "teams/team_components.h"
#include "teams/team_dashboard.h"
#include "teams/team_game.h"
#include "teams/team_screens.h"
#include "teams/team_test_support.h"
#include "teams/team_views_world.h"
#include "teams/team_texts.h"
#include "testing/headless_world.h"

namespace tess::teams {
namespace {

using nlohmann::json;
using Entry = link::ChatMessageReceive;
namespace lm = LanguageManager;

// Builds one entry as the server sends it. Lists of these are dumped into a reply's text, single
// ones go through record() to the live event; the default date serves tests that do not care about
// order.
json entry(int type, int userId, const std::string& message, const std::string& date = "2026-03-01T10:15:00Z") {
  return {{"event", 69}, {"message", message}, {"userId", userId}, {"messageType", type}, {"date", date}};
}

Entry record(const json& j) { return j.get<Entry>(); }

std::vector<std::string> loggedErrors(ScopedLogCapture& log) {
  std::vector<std::string> out;
  for (const LogRecord& r : log.sink().records()) {
    if (r.level == LogLevel::Error) out.push_back(r.message);
  }
  return out;
}

link::TeamTime at(const std::string& iso) { return record(entry(0, 1, "", iso)).date; }

// ---- rules without a screen -----------------------------------------------------------------------------------

TEST(ChatEntries, HistoryAndLiveItemsByType) {
  using K = chat::ItemKind;
  // Type 4 is the one row where the two answers differ: it makes an item from the history but none
  // when it comes live. Types 3, 5 and -1 make no item either way.
  struct Case {
    int type;
    std::optional<K> history, live;
  };
  const Case cases[] = {
      {0, K::Message, K::Message}, {1, K::Join, K::Join},         {2, K::Leave, K::Leave},
      {3, std::nullopt, std::nullopt}, {4, K::Administration, std::nullopt}, {5, std::nullopt, std::nullopt},
      {-1, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    ScopedLogCapture log;
    const Entry e = record(entry(c.type, 7, "x"));
    EXPECT_EQ(chat::historyItem(e), c.history) << c.type;
    EXPECT_EQ(chat::liveItem(e), c.live) << c.type;
    // Only a missing history item must be logged. Type 4 gets nothing from liveItem() as well, yet
    // its row demands an empty error log, so the live skip has to stay silent.
    const bool skipped = !c.history;
    EXPECT_EQ(!loggedErrors(log).empty(), skipped) << "a history entry without an item is logged: " << c.type;
  }
}

// The date text in zones given as POSIX rules (no zone files needed), summer and winter.
TEST(ChatEntries, DatesFollowTheZonesRulesIncludingSummerTimeAndHalfHours) {
  struct Case {
    const char* zone;
    const char* utc;
    const char* shown;
  };
  // POSIX rules count the offset westwards, so CET-1 is one hour ahead of UTC and <-03>3 is three
  // hours behind. 20:45 at +5:30 makes 26:15, shown as 02:15 of the next day.
  const Case cases[] = {
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2026-07-01T12:05:00Z", "Jul 1, 14:05"},   // summer: +2
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2026-01-15T12:05:00Z", "Jan 15, 13:05"},  // winter: +1
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2026-03-29T00:59:00Z", "Mar 29, 01:59"},  // the hour before the change
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2026-03-29T01:00:00Z", "Mar 29, 03:00"},  // and after it
      {"<+04>-4", "2026-12-31T21:30:00Z", "Jan 1, 01:30"},                      // +4 over the new year
      {"<+0530>-5:30", "2026-07-01T20:45:00Z", "Jul 2, 02:15"},                 // +5:30
      {"<+0530>-5:30", "2026-01-09T00:00:00Z", "Jan 9, 05:30"},
      {"<-03>3", "2026-05-01T01:00:00Z", "Apr 30, 22:00"},
  };
  // setenv may invalidate the pointer from getenv, so the old value is copied first; the pointer
  // is afterwards only asked whether there was a value at all.
  const char* before = std::getenv("TZ");
  const std::string saved = before ? before : "";
  for (const Case& c : cases) {
    setenv("TZ", c.zone, 1);
    tzset();
    EXPECT_EQ(chat::dateText(at(c.utc)), c.shown) << c.zone << " " << c.utc;
  }
  // Puts the process back as it was, with an unset TZ unset again rather than left empty; later
  // tests would otherwise run in the last zone of the table.
  if (before) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
  // A caller's own offset function replaces the device's zone. With a zero offset the text is
  // plain UTC, and the 59 seconds are cut off, not rounded up to 04:06.
  EXPECT_EQ(chat::dateText(at("2026-02-03T04:05:59Z"), [](std::chrono::sys_seconds) { return std::chrono::seconds{0}; }),
            "Feb 3, 04:05");
}

TEST(ChatEntries, TheHistoryIsReadOldestFirstOrNotAtAll) {
  const json list = json::array({entry(0, 1, "newest", "2026-03-03T00:00:00Z"), entry(1, 2, "Ani", "2026-03-02T00:00:00Z"),
                                 entry(0, 3, "oldest", "2026-03-01T00:00:00Z")});
  auto read = chat::readHistory(list.dump());
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 3u);
  EXPECT_EQ(read->front().message, "oldest");
  EXPECT_EQ(read->back().message, "newest");
  // An empty list is a valid history with no entries; the empty text below is not.
  EXPECT_TRUE(chat::readHistory("[]"));
  // One bad element refuses the whole reply: a number instead of an object, a wrong type for
  // userId or a date that cannot be parsed gives no history and an error in the log.
  for (const std::string bad : {"", "not json", "{}", "[1]", R"([{"userId":{}}])", R"([{"date":"yesterday"}])"}) {
    ScopedLogCapture log;
    EXPECT_FALSE(chat::readHistory(bad)) << bad;
    EXPECT_FALSE(loggedErrors(log).empty()) << bad;
  }
}

TEST(ChatEntries, StackFromTheBottom) {
  // Heights go in oldest first and positions count up from the bottom: the 30 stands at 0, the 50
  // on top of it at 30, the 100 at 30 + 50 = 80, and the total is 180.
  const chat::Stack s = chat::stackFromBottom({100, 50, 30});
  EXPECT_EQ(s.y, (std::vector<float>{80, 30, 0})) << "the newest at the bottom, each older one on top";
  EXPECT_EQ(s.height, 180);
  EXPECT_EQ(chat::stackFromBottom({}).height, 0);
}

// ---- the chat window --------------------------------------------------------------------------------------------

json member(int id, bool leader) {
  return {{"userId", id}, {"name", fmt::format("M{}", id)}, {"level", 25}, {"stars", 0}, {"leader", leader}};
}

// The team behind the chat tests: 502 leads, 501 and 503 are plain members. Ids 504 and 9999,
// which appear in entries below, are not in it.
std::string lions() {
  return json{{"teamData", {{"teamId", 7}, {"name", "LIONS"}, {"logo", {3, 25, 61}}}},
              {"teamUsers", {member(501, false), member(502, true), member(503, false)}},
              {"configs", {{"maxMembersCount", 20}, {"minPlayerCount", 10}, {"maxGames", 40}}},
              {"FTUE", {{"showIntro", false}, {"showCongrats", false}}}}
      .dump();
}

struct TeamChatTest : ::testing::Test, testing::TeamViewsWorld<> {
  TeamChatTest() : TeamViewsWorld({.screens = true}) {
    root->transform().setSizeDelta({1920, 1080});
    TeamChatLink& link = TeamChatLink::instance();
    // The link is a process-wide singleton that now points into this fixture, so the destructor
    // has to undo both settings.
    link.messages = &live;
    link.publish = [this](const nlohmann::ordered_json& data) { published.push_back(data.dump()); };
  }
  ~TeamChatTest() override {
    // The members live and published die right after this body, while the singleton lives on;
    // without the reset it would keep a dangling pointer and a callback into a dead fixture.
    TeamChatLink::instance().messages = nullptr;
    TeamChatLink::instance().publish = nullptr;
  }

  // Signs in to LIONS and opens the dashboard; its chat's history request stays pending.
  void openDashboard() {
    // The info answer puts the player in the team before the screen is asked for. An ASSERT in
    // here ends only this helper, so the calling test goes on after a failure.
    game->Initialize();
    ASSERT_TRUE(requests.answer("info", lions()));
    requests.answer("icons", "[]");
    clock.step(2);
    game->ShowTeamScreen();
    clock.advance(0.6);
    ASSERT_TRUE(chat());
  }
  TeamChat* chat() const {
    // Looked up afresh at each call, because closing and reopening the screen may give another
    // chat; null while there is no dashboard.
    auto* host = TeamScreens::instance();
    auto* d = host ? dynamic_cast<TeamDashboardScreen*>(host->screen(TeamScreen::Dashboard)) : nullptr;
    return d ? d->chat() : nullptr;
  }
  void answerHistory(const json& list, int status = 200) {
    requests.chatStatus = status;
    // A 304 carries an empty body whatever list was given. The status is set first, so that it is
    // in place when the answer is delivered.
    ASSERT_TRUE(requests.answer("chat", status == 304 ? std::string() : list.dump()));
  }
  int pendingHistories() const {
    int n = 0;
    for (const auto& op : requests.pending()) n += op == "chat";
    return n;
  }
  // The items' texts, oldest first: a line's "name: text", a join's or leave's description.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const auto& h : chat()->history()) {
      // A handle whose item is gone gives null; the casts below then all fail and the result is
      // "?", so a stale entry shows up as a wrong text instead of a crash.
      const BaseChatItem* item = h.get();
      if (auto* m = dynamic_cast<const ChatMessage*>(item)) out.push_back(m->usernameText() + ": " + m->messageText());
      else if (auto* n = dynamic_cast<const ChatNotification*>(item)) out.push_back(n->descriptionText());
      else if (auto* a = dynamic_cast<const ChatAdminMessage*>(item)) out.push_back(a->usernameText());
      else out.push_back("?");
    }
    return out;
  }
  // The items' heights above the bottom, oldest first, checked against their heights.
  void expectStacked() const {
    const auto& items = chat()->history();
    float above = 0.f;
    // Goes from newest to oldest, as the expected position of an item is the summed height of the
    // newer ones. Testing i before the decrement lets the unsigned index end at 0 and skips an
    // empty list.
    for (std::size_t i = items.size(); i-- > 0;) {
      const BaseChatItem* item = items[i].get();
      ASSERT_TRUE(item);
      EXPECT_FLOAT_EQ(item->node().transform().anchoredPosition().y, above) << i;
      EXPECT_TRUE(item->visible()) << i;
      above += item->height();
    }
    EXPECT_FLOAT_EQ(chat()->contentHeight(), above);
  }
  std::size_t liveItems() const {
    std::size_t n = 0;
    // Counts nodes in the scene rather than entries of history(), so an item dropped from the list
    // but left on screen is noticed.
    for (scene::Node* c : chat()->node().find("History/Viewport/Content")->children()) n += c->getComponent<BaseChatItem>() != nullptr;
    return n;
  }

  Event<Entry> live;
  std::vector<std::string> published;
};

// Newest first, as a reply has it. Five of the seven make items; types 3 and 9 do not. 9999 is no
// member of LIONS, and the text of the type 4 entry differs from what must be shown.
const json kHistory = json::array({
    entry(0, 502, "Good game, everyone!", "2026-03-01T10:15:00Z"),
    entry(3, 502, "announcement", "2026-03-01T10:10:00Z"),
    entry(0, 9999, "I was here", "2026-03-01T10:05:00Z"),
    entry(2, 504, "Bot", "2026-03-01T10:00:00Z"),
    entry(1, 503, "M503", "2026-03-01T09:55:00Z"),
    entry(9, 503, "from a newer server", "2026-03-01T09:54:00Z"),
    entry(4, 0, "ignored text", "2026-03-01T09:50:00Z"),
});

TEST_F(TeamChatTest, TheHistoryIsShownOldestAtTheTopAndNewestAtTheBottomSkippingWhatItCannotShow) {
  openDashboard();
  EXPECT_EQ(pendingHistories(), 1);
  EXPECT_TRUE(chat()->loading());
  ScopedLogCapture log;
  answerHistory(kHistory);
  EXPECT_EQ(shown(), (std::vector<std::string>{"TESSARINE", "M503 joined the team", "Bot left the team",
                                               "Deleted user: I was here", "M502: Good game, everyone!"}));
  EXPECT_EQ(loggedErrors(log).size(), 2u) << "the announcement and the unknown type are logged: " << ::testing::PrintToString(loggedErrors(log));
  EXPECT_EQ(chat()->historyAlpha(), 0.f) << "invisible until laid out";
  clock.step(1);
  expectStacked();
  clock.step(1);
  clock.advance(0.6);
  EXPECT_EQ(chat()->historyAlpha(), 1.f) << "faded in, although two entries were skipped";
  EXPECT_FALSE(chat()->loading());
  ASSERT_TRUE(game->ChatHistory);
  EXPECT_EQ(game->ChatHistory->size(), 7u) << "the controller keeps the whole reply";
  EXPECT_EQ(game->ChatHistory->front().messageType, 4) << "oldest first";

  const auto& items = chat()->history();
  // Indexes follow the shown order, oldest first: 0 the welcome, 1 the join, 2 the leave, 3 the
  // former member, 4 the leader.
  auto* leader = dynamic_cast<const ChatMessage*>(items[4].get());
  ASSERT_TRUE(leader);
  EXPECT_EQ(leader->roleText(), "Leader") << "the member list says he leads, whatever the entry said";
  EXPECT_FALSE(leader->leftUser());
  auto* former = dynamic_cast<const ChatMessage*>(items[3].get());
  EXPECT_EQ(former->roleText(), "Member");
  EXPECT_TRUE(former->leftUser());
  auto* admin = dynamic_cast<const ChatAdminMessage*>(items[0].get());
  EXPECT_EQ(admin->messageText(), lm::ChatAdminMessage()) << "the welcome is the catalogue's, not the server's text";
  EXPECT_EQ(admin->roleText(), "Administration");
  auto* left = dynamic_cast<const ChatNotification*>(items[2].get());
  EXPECT_EQ(left->titleText(), "BYE-BYE!");
  EXPECT_EQ(dynamic_cast<const ChatNotification*>(items[1].get())->titleText(), "WELCOME!");

  // The same item objects are read before and after the switch, so their texts must change in
  // place, without a new history.
  lm::SetLanguage(lm::Language::Russian);
  EXPECT_EQ(leader->roleText(), "Лидер");
  EXPECT_EQ(left->descriptionText(), "Bot покинул команду");
  EXPECT_EQ(admin->roleText(), "Администрация");
  lm::SetLanguage(lm::Language::English);
}

TEST_F(TeamChatTest, ALongLineMakesATallerItemAndTheStackMakesRoomForIt) {
  openDashboard();
  std::string longLine;
  for (int i = 0; i < 30; ++i) longLine += "words that wrap ";
  // Listed newest first, so the long line, being the older one, becomes items[0].
  answerHistory(json::array({entry(0, 502, "short", "2026-03-01T10:15:00Z"), entry(0, 503, longLine, "2026-03-01T10:10:00Z")}));
  clock.step(2);
  const auto& items = chat()->history();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_GT(items[0]->height(), items[1]->height() + 40.f) << "the wrapped line is taller";
  // The stack is computed from height(), so the node must really have that size or neighbouring
  // items would overlap.
  EXPECT_FLOAT_EQ(items[0]->node().transform().sizeDelta().y, items[0]->height());
  expectStacked();
}

TEST_F(TeamChatTest, ASecondOpeningAnswered304ShowsTheKeptCopyWithoutReadingTheEmptyBody) {
  openDashboard();
  answerHistory(kHistory);
  clock.advance(1);
  const auto first = shown();
  game->HideTeamScreen();
  clock.advance(1);
  game->ShowTeamScreen();
  clock.advance(0.6);
  ASSERT_TRUE(chat());
  ASSERT_TRUE(requests.chatHistoryKept && requests.chatHistoryKept()) << "the tag goes out only with a kept copy";
  ScopedLogCapture log;
  // The list argument is not sent with a 304; what appears can come only from the controller's
  // kept copy.
  answerHistory(json(), 304);
  clock.advance(1);
  EXPECT_EQ(shown(), first);
  EXPECT_EQ(chat()->historyAlpha(), 1.f);
  // Other errors are allowed, because the kept copy still holds the two entries that make no item.
  for (const auto& e : loggedErrors(log)) EXPECT_EQ(e.find("cannot be read"), std::string::npos) << e;
}

TEST_F(TeamChatTest, LiveLinesSlideInAtTheBottomAndOnlyMessagesJoinsAndLeavesShow) {
  openDashboard();
  answerHistory(json::array({entry(0, 502, "first")}));
  clock.advance(1);
  const float before = chat()->contentHeight();
  live.raise(record(entry(0, 503, "hello", "2026-03-01T11:00:00Z")));
  live.raise(record(entry(4, 0, "welcome", "2026-03-01T11:00:01Z")));
  live.raise(record(entry(3, 502, "announcement", "2026-03-01T11:00:02Z")));
  live.raise(record(entry(1, 504, "Newcomer", "2026-03-01T11:00:03Z")));
  // One step is enough to add the items but not to finish the slide, which leaves the newest still
  // below zero.
  clock.step(1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"M502: first", "M503: hello", "Newcomer joined the team"}));
  const BaseChatItem* newest = chat()->history().back().get();
  EXPECT_LT(newest->node().transform().anchoredPosition().y, 0.f) << "it starts below the bottom";
  clock.advance(1);
  expectStacked();
  EXPECT_GT(chat()->contentHeight(), before);
  EXPECT_EQ(game->ChatHistory->size(), 1u) << "live lines are not added to the kept history";
}

TEST_F(TeamChatTest, ALiveLineThatBeatsTheHistoryComesAfterItAndOnlyOnce) {
  openDashboard();
  const json early = entry(0, 503, "said while the history was on its way", "2026-03-01T11:00:00Z");
  const json held = entry(0, 502, "said just before the reply", "2026-03-01T10:59:00Z");
  // Both lines arrive while the history request is open, the later-dated one first. The reply
  // repeats only held, so that line must appear once, from the reply, and early must follow it.
  live.raise(record(early));
  live.raise(record(held));
  clock.step(1);
  EXPECT_TRUE(chat()->history().empty());
  answerHistory(json::array({held, entry(0, 502, "old")}));
  clock.advance(1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"M502: old", "M502: said just before the reply",
                                               "M503: said while the history was on its way"}));
  expectStacked();
}

TEST_F(TeamChatTest, EveryNewConnectionReloadsTheHistoryReplacingTheItemsOnScreen) {
  openDashboard();
  answerHistory(json::array({entry(0, 502, "one", "2026-03-01T10:00:00Z")}));
  clock.advance(1);
  live.raise(record(entry(0, 503, "two", "2026-03-01T10:01:00Z")));
  clock.advance(1);
  ASSERT_EQ(liveItems(), 2u);

  TeamChatLink::instance().reconnected.raise();
  EXPECT_EQ(pendingHistories(), 1);
  live.raise(record(entry(0, 502, "during the gap's reload", "2026-03-01T10:03:00Z")));
  // "one" and "two" are in the reply and already on screen; replacing the items rather than adding
  // to them is what keeps the count at 4 instead of 6.
  answerHistory(json::array({entry(0, 503, "three", "2026-03-01T10:02:00Z"), entry(0, 503, "two", "2026-03-01T10:01:00Z"),
                             entry(0, 502, "one", "2026-03-01T10:00:00Z")}));
  clock.advance(1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"M502: one", "M503: two", "M503: three", "M502: during the gap's reload"}));
  EXPECT_EQ(liveItems(), 4u) << "the old items are gone, none is left behind";
  expectStacked();

  // A reload that fails keeps what is shown.
  TeamChatLink::instance().reconnected.raise();
  ScopedLogCapture log;
  ASSERT_TRUE(requests.fail("chat", 500));
  clock.advance(1);
  EXPECT_EQ(shown().size(), 4u);
  EXPECT_EQ(chat()->historyAlpha(), 1.f);
}

TEST_F(TeamChatTest, UnusableHistoryAnswersLeaveTheChatAsItWasAndLiveLinesStillCome) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool fails;
  };
  const Case cases[] = {
      {"server error", 500, "oops", true}, {"no reply", 0, "", true},         {"empty", 200, "", false},
      {"not JSON", 200, "<html>", false}, {"not a list", 200, "{}", false}, {"wrong types", 200, R"([{"userId":"x"}])", false},
      {"304 without a copy", 304, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openDashboard();
    // Drops the copy so that the 304 row has nothing to fall back on.
    game->ChatHistory.reset();
    ScopedLogCapture log;
    requests.chatStatus = c.status;
    if (c.fails) ASSERT_TRUE(requests.fail("chat", c.status));
    else ASSERT_TRUE(requests.answer("chat", c.body));
    clock.advance(1);
    EXPECT_TRUE(chat()->history().empty());
    EXPECT_FALSE(loggedErrors(log).empty());
    EXPECT_FALSE(game->ChatHistory) << "nothing half-kept";
    live.raise(record(entry(0, 502, "still here")));
    clock.advance(1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"M502: still here"}));
    game->HideTeamScreen();
    clock.advance(1);
    // The next row starts with a new controller. Resetting first ends the old one before the new
    // one is made; plain assignment would have both alive for a moment.
    game.reset();
    TeamGameEnvironment env;
    env.requests = &requests;
    env.account = &link::Account::current();
    env.screens = &screens;
    env.tokenChanges = &tokens;
    env.battleUpdates = &battles;
    env.notifications = &notifications;
    game = std::make_unique<TeamGame>(std::move(env));
    // Clears the recorded calls, so the next round's answers go to the new controller's requests
    // and not to one left over.
    requests.calls.clear();
  }
}

TEST_F(TeamChatTest, SendingPublishesTheLineAsTypedAndShowsItOnlyWhenItComesBack) {
  openDashboard();
  answerHistory(json::array());
  clock.advance(1);
  scene::InputField* field = chat()->inputField();
  ASSERT_TRUE(field);
  chat()->SendChatMessage();
  EXPECT_TRUE(published.empty()) << "an empty line sends nothing";
  field->setText(" hi");
  chat()->SendChatMessage();
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(published[0], R"({"message":" hi"})") << "not trimmed";
  EXPECT_EQ(field->text(), "");
  clock.advance(1);
  EXPECT_TRUE(chat()->history().empty()) << "nothing is added locally";
}

}  // namespace
}  // namespace tess::teams
