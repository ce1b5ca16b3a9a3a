// Granted chips and badge claims through the whole client against the test game server, acting
// through the screen: a grant in the lobby (one colour, three, a VIP pack, two at once) opens one
// add-resources popup per notification, whose chips count in to the server's balance only when
// tapped; a grant made while the player was away comes with the next sign-in; a notification check
// that fails or brings nothing usable shows nothing and leaves input free; a claim of two badge
// rows and the overall level goes row by row, in list order, each on its own CLAIM, and ends on the
// server's balances with the rows rebuilt; screenshots in the three languages.
#include <gtest/gtest.h>

#include "app/account_test_world.h"
#include "link/account.h"
#include "localisation/texts.h"
#include "rewards/add_resources.h"
#include "rewards/badge_claim.h"
#include "rewards/badge_popup.h"
#include "rewards/badge_row.h"
#include "rewards/badges.h"
#include "rewards/badges_screen.h"

namespace tess::app_test {
namespace {

using nlohmann::json;
using tess::testing::HttpBehaviour;
namespace lm = LanguageManager;

constexpr const char* kPopupHit = "LobbyCanvas/Lobby/AddResources/AddResourcesPopup/ChestPanel/HitZone";
constexpr const char* kBadgesScreen = "LobbyCanvas/Lobby/Main/Screens/Badges";
constexpr const char* kBadgePopupOk = "PopupCanvas/PopupsLayer/BadgePopups/BadgePopup/Card/Buttons/Ok";
constexpr const char* kCheckNotifications = "/api/checkNotifications/";
// Frames for the replies to what a grant or a sign-in asked (the notifications, the balances).
constexpr double kRepliesFrames = 1.0;
constexpr double kRefreshFrames = 2.0;
// Windows in which nothing more may be counted: a second count of a grant, chips before a CLAIM;
// a second row's chips before its own CLAIM.
constexpr double kNothingMoreWithin = 3.0;
constexpr double kUnclaimedWithin = 6.0;
// Moments for the screenshots: into the collect's flight; the badges screen waiting for its CLAIM,
// then each step of the claim.
constexpr double kIntoTheCollect = 2.4;
constexpr double kClaimShotFrames = 3.5;
constexpr double kClaimShotStep = 1.0;

json chip(int amount, const char* colour) { return {{"type", "chip"}, {"amount", amount}, {"chips", colour}}; }

class GrantsThroughTheLobby : public AccountSession {
 protected:
  void signIn(lm::Language language = lm::Language::English) {
    start(language);
    ASSERT_NO_FATAL_FAILURE(signInNewGuest("Granted_1"));
    player_ = link_->hub().playerId();
  }
  int requestsTo(const std::string& path) {
    int n = 0;
    for (const auto& r : server().requests()) n += r.path == path;
    return n;
  }
  int counter(const char* name) {
    try {
      return std::stoi(textAt(std::string(kUpper) + name + "/Amount"));
    } catch (...) {
      return -1;
    }
  }
  int balance(const char* colour) { return server().account(player_)[colour].get<int>(); }
  std::size_t popups() {
    auto* m = rewards::MenuAddResourcesManager::instance();
    return m ? m->popups().size() : 0;
  }
  // The counters as the top bar shows them: red and gold (green has no counter on screen).
  std::pair<int, int> shownBalances() { return {counter("Red"), counter("Gold")}; }
  std::pair<int, int> serverBalances() { return {balance("red"), balance("yellow")}; }
  void grant(const json& notifications) {
    server().control("POST", "/grant", {{"userId", player_}, {"notifications", notifications}});
  }
  // Taps the popup on top and waits for it to go.
  void collectOne() {
    const std::size_t before = popups();
    ASSERT_GT(before, 0u);
    advance(past(rewards::MenuAddResourcesPopup::kOpenSeconds, 2));  // opened
    tap(kPopupHit);
    ASSERT_TRUE(until([&] { return popups() < before; }, 20s)) << "the popup closes after its chips land";
  }
  scene::Node* claimButton(const std::string& badge) {
    rewards::BadgesScreen* s = rewards::BadgesScreen::instance();
    rewards::BadgeRow* row = s ? s->row(badge) : nullptr;
    rewards::Claim* claim = row ? row->claimView() : nullptr;
    return claim && claim->current() && claim->current()->claimButton() ? &claim->current()->claimButton()->node() : nullptr;
  }
  std::string pathOf(const scene::Node* n) {
    std::string path;
    for (; n && n->parent(); n = n->parent()) path = path.empty() ? n->name() : n->name() + "/" + path;
    return path;
  }

  int player_ = 0;
};

// One popup per usable notification; nothing shows before the tap, also after the refresh brought
// the credited balance; every popup's tap counts in to the server's balance, credited once.
TEST_F(GrantsThroughTheLobby, GrantsInTheLobbyOpenAPopupEachAndCountInToTheServersBalance) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  struct Case {
    const char* name;
    json notifications;
    std::size_t popups;
    bool vip;
  };
  const Case cases[] = {
      {"one colour", json::array({chip(300, "red")}), 1, false},
      {"three colours", json::array({chip(100, "red"), chip(20, "green"), chip(5, "yellow")}), 3, false},
      {"two at once", json::array({chip(50, "red"), chip(70, "red")}), 2, false},
      {"a VIP pack", json::array({{{"type", "vip"}, {"vipId", 1}, {"amount", 0}, {"chips", ""}, {"days", 7}}}), 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = serverBalances();
    ASSERT_EQ(shownBalances(), before);
    const int checks = requestsTo(kCheckNotifications);
    grant(c.notifications);
    ASSERT_TRUE(until([&] { return requestsTo(kCheckNotifications) > checks && popups() == c.popups; }, 10s)) << "the popups";
    advance(kRefreshFrames);  // the refresh lands
    EXPECT_EQ(shownBalances(), before) << "held until the chips land";
    for (std::size_t i = 0; i < c.popups; ++i) ASSERT_NO_FATAL_FAILURE(collectOne());
    ASSERT_TRUE(until([&] { return shownBalances() == serverBalances(); }, 10s));
    EXPECT_NE(serverBalances(), before) << "credited";
    if (c.vip) {
      EXPECT_TRUE(link::Account::current().isVIP);
      EXPECT_TRUE(server().account(player_)["vip"].get<bool>());
    }
    EXPECT_EQ(requestsTo(kCheckNotifications), checks + 1);
    EXPECT_TRUE(inputEnabled());
  }
}

// A notification check that fails, stalls or brings nothing usable shows nothing; the next refresh
// shows the server's balance once; then a good grant is shown.
TEST_F(GrantsThroughTheLobby, ANotificationCheckThatBringsNothingUsableShowsNothing) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  struct Case {
    const char* name;
    HttpBehaviour behaviour;
    json notifications;
  };
  const json one = json::array({chip(100, "red")});
  const Case cases[] = {
      {"500", HttpBehaviour{.status = 500}, one},
      {"empty", HttpBehaviour{.body = HttpBehaviour::Body::Empty}, one},
      {"not JSON", HttpBehaviour{.body = HttpBehaviour::Body::NotJson}, one},
      {"stalled", HttpBehaviour{.stall = true}, one},
      {"success not a boolean", HttpBehaviour{.text = R"({"success": "yes", "notifications": [{"type": "chip", "amount": 5, "chips": "red"}]})"}, one},
      {"amounts x, 0, -5", HttpBehaviour{}, json::array({{{"type", "chip"}, {"amount", "x"}, {"chips", "red"}}, chip(0, "red"), chip(-5, "yellow")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().setHttpBehaviour(kCheckNotifications, c.behaviour);
    const int checks = requestsTo(kCheckNotifications);
    grant(c.notifications);
    ASSERT_TRUE(settle([&] { return requestsTo(kCheckNotifications) > checks; }, 10s));
    advance(kRefreshFrames);
    // A stalled check ends by the client's own time limit (real time), not by the server.
    if (c.behaviour.stall) settle([] { return false; }, 6s);
    EXPECT_EQ(popups(), 0u);
    EXPECT_TRUE(inputEnabled());
    server().clearHttpBehaviour(kCheckNotifications);
    session_->requests().post_refreshBalances({});
    ASSERT_TRUE(until([&] { return shownBalances() == serverBalances(); }, 10s))
        << "the server's balance, once: shown " << counter("Red") << "/" << counter("Gold") << ", server " << balance("red") << "/"
        << balance("yellow");
  }
  const int red = balance("red");
  grant(json::array({chip(40, "red")}));
  ASSERT_TRUE(until([&] { return popups() == 1; }, 10s)) << "the next grant is shown";
  ASSERT_NO_FATAL_FAILURE(collectOne());
  ASSERT_TRUE(until([&] { return counter("Red") == red + 40; }, 10s));
}

// A grant fetched while the player is at a table is dropped (the lobby's at-table flag stands for
// the table here); the next user info shows the server's balance, and nothing of it later.
TEST_F(GrantsThroughTheLobby, AGrantFetchedAtATableIsDroppedAndTheNextUserInfoShowsTheBalance) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  const int checks = requestsTo(kCheckNotifications);
  shell::MenuManager::inGame = true;
  grant(json::array({chip(250, "red")}));
  const bool fetched = settle([&] { return requestsTo(kCheckNotifications) > checks; }, 10s);
  settle([] { return false; }, 1s);  // its answer is in
  advance(kRepliesFrames);
  shell::MenuManager::inGame = false;
  ASSERT_TRUE(fetched);
  EXPECT_EQ(popups(), 0u);
  session_->requests().post_refreshBalances({});
  ASSERT_TRUE(until([&] { return counter("Red") == balance("red"); }, 10s));
  advance(kNothingMoreWithin);
  EXPECT_EQ(popups(), 0u) << "not kept for later";
}

// A grant made while the player was away comes with his next sign-in: the balance shown is the
// server's less it until its chips land.
TEST_F(GrantsThroughTheLobby, AGrantMadeWhileAwayComesWithTheNextSignIn) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  server().control("POST", "/grant", {{"userId", player_}, {"atSignIn", true}, {"notifications", json::array({chip(700, "red")})}});
  stop();
  start(lm::Language::English);
  ASSERT_NO_FATAL_FAILURE(waitForLobby());
  ASSERT_TRUE(until([&] { return popups() == 1; }, 10s)) << "the sign-in's grant";
  advance(kRepliesFrames);
  EXPECT_EQ(counter("Red"), balance("red") - 700);
  EXPECT_EQ(link::Account::current().red, balance("red")) << "the account keeps the server's balance";
  ASSERT_NO_FATAL_FAILURE(collectOne());
  ASSERT_TRUE(until([&] { return counter("Red") == balance("red"); }, 10s));
}

// Two rows (list places 7 and 2) and the overall level: the popup's claim leads to the badges
// screen; row 2 first, each waiting for its own CLAIM; the counters move only as each row's chips
// land and end on the server's balances; the header shows the new level and the rows are rebuilt.
TEST_F(GrantsThroughTheLobby, AClaimOfTwoRowsAndTheOverallLevelGoesRowByRowToTheServersValues) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  ASSERT_TRUE(until([&] { return rewards::Badges::instance().rows().size() == 20; }, 10s));
  const std::string second = rewards::Badges::instance().rows()[2].bage, seventh = rewards::Badges::instance().rows()[7].bage;
  auto reached = [](const std::string& id, int level, int red, int yellow) {
    return json{{"bage", id}, {"level", level}, {"currentProgress", 10 * level},
                {"reward", json::array({{{"chip", red}, {"type", "red"}}, {{"chip", yellow}, {"type", "yellow"}}})}};
  };
  server().control("POST", "/badges",
                   {{"userId", player_},
                    {"reached", json::array({reached(seventh, 2, 700, 0), reached(second, 2, 300, 6),
                                             {{"bage", "bagesLevelUp"}, {"level", 1},
                                              {"reward", json::array({{{"chip", 1000}, {"type", "red"}}, {{"chip", 10}, {"type", "yellow"}}})}}})}});
  const auto before = shownBalances();
  session_->requests().post_userInfo(false, 0.f);
  ASSERT_TRUE(until([&] { return rewards::BadgePopupManager::instance() && rewards::BadgePopupManager::instance()->shown(); }, 10s));
  advance(past(rewards::BadgePopup::kShowSeconds, 4));
  tap(kBadgePopupOk);
  advance(past(kScreenIn, 3));
  ASSERT_TRUE(shown(kBadgesScreen));
  rewards::BadgeClaimFlow* flow = rewards::BadgeClaimFlow::instance();
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->pending(), (std::vector<std::string>{second + ":2", seventh + ":2"}));
  advance(kNothingMoreWithin);
  EXPECT_EQ(shownBalances(), before) << "nothing counted before a CLAIM, also after the refresh";

  ASSERT_NE(claimButton(second), nullptr);
  tap(pathOf(claimButton(second)));
  ASSERT_TRUE(until([&] { return counter("Red") == before.first + 300 && counter("Gold") == before.second + 6; }, 10s))
      << "the first row's chips: " << counter("Red") << "/" << counter("Gold") << " from " << before.first << "/" << before.second;
  advance(kUnclaimedWithin);
  EXPECT_EQ(counter("Red"), before.first + 300) << "the second row waits for its CLAIM";
  ASSERT_NE(claimButton(seventh), nullptr);
  tap(pathOf(claimButton(seventh)));
  ASSERT_TRUE(until([&] { return !flow->claiming(); }, 20s));
  ASSERT_TRUE(until([&] { return shownBalances() == serverBalances(); }, 10s)) << "the server's balances";
  EXPECT_EQ(serverBalances(), std::make_pair(before.first + 2000, before.second + 16)) << "credited once";
  EXPECT_EQ(rewards::Badges::instance().Level(), 1);
  ASSERT_TRUE(until([&] {
    rewards::BadgesScreen* s = rewards::BadgesScreen::instance();
    return s && s->row(second) && s->row(second)->BadgesCount() == 2 && !rewards::Badges::instance().ReInitializeAllowed;
  }, 10s)) << "the rows rebuilt from the server";
}

TEST_F(GrantsThroughTheLobby, ScreenshotsInThreeLanguages) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  const std::pair<lm::Language, const char*> languages[] = {
      {lm::Language::Armenian, "hy"}, {lm::Language::English, "en"}, {lm::Language::Russian, "ru"}};
  for (const auto& [language, tag] : languages) {
    SCOPED_TRACE(tag);
    lm::SetLanguage(language);
    grant(json::array({json{{"type", "vip"}, {"vipId", 1}, {"amount", 0}, {"chips", ""}}}));
    ASSERT_TRUE(until([&] { return popups() == 1; }, 10s));
    advance(past(rewards::MenuAddResourcesPopup::kOpeningSeconds, 7));
    screenshot(std::string("grant_popup_") + tag);
    tap(kPopupHit);
    advance(kIntoTheCollect);
    screenshot(std::string("grant_popup_") + tag + "_collect");
    ASSERT_TRUE(until([&] { return popups() == 0; }, 20s));

    ASSERT_TRUE(until([&] { return rewards::Badges::instance().rows().size() == 20 && !session_->requests().checkChainRunning(); }, 10s));
    const std::string id = rewards::Badges::instance().rows()[1].bage;
    const int level = rewards::Badges::instance().rows()[1].level + 1;
    server().control("POST", "/badges", {{"userId", player_}, {"reached", json::array({{{"bage", id}, {"level", level}, {"currentProgress", 12},
        {"reward", json::array({{{"chip", 400}, {"type", "red"}}, {{"chip", 8}, {"type", "yellow"}}})}}})}});
    session_->requests().post_userInfo(false, 0.f);
    ASSERT_TRUE(until([&] { return rewards::BadgePopupManager::instance()->shown(); }, 10s));
    advance(past(rewards::BadgePopup::kShowSeconds, 4));
    tap(kBadgePopupOk);
    advance(kClaimShotFrames);
    screenshot(std::string("claim_waiting_") + tag);
    ASSERT_NE(claimButton(id), nullptr);
    tap(pathOf(claimButton(id)));
    advance(kClaimShotStep);
    screenshot(std::string("claim_flight_") + tag);
    advance(kClaimShotStep);
    screenshot(std::string("claim_next_") + tag);
    ASSERT_TRUE(until([&] { return !rewards::BadgeClaimFlow::instance()->claiming(); }, 20s));
    ASSERT_TRUE(until([&] { return !session_->requests().checkChainRunning(); }, 10s));
    shell::MenuManager::StaticSwitchMenuElement("GamePick");
    advance(past(kScreenIn, 3));
  }
}

}  // namespace
}  // namespace tess::app_test
