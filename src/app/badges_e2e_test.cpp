// The badges through the whole client against the test game server, acting through the screen:
// the profile panel's strip opens the badges screen at the pressed badge's row; a badge level the
// server reports after a refresh shows its popup, whose claim leads to the badges screen with the
// rows and balances on the server's values; a badge check that fails in any way shows nothing and
// leaves the next chain working; screenshots in the three languages.
#include <gtest/gtest.h>

#include "app/account_test_world.h"
#include "link/account.h"
#include "localisation/texts.h"
#include "rewards/badge_claim.h"
#include "rewards/badge_popup.h"
#include "rewards/badge_row.h"
#include "rewards/badges.h"
#include "rewards/badges_screen.h"
#include "shell/user_info_panel.h"

namespace tess::app_test {
namespace {

using nlohmann::json;
using tess::testing::HttpBehaviour;
namespace lm = LanguageManager;

constexpr const char* kBadgesScreen = "LobbyCanvas/Lobby/Main/Screens/Badges";
constexpr const char* kStrip = "AccountCanvas/UserInfoPanel/Main/Badges/Viewport/Content/";
constexpr const char* kPopupOk = "PopupCanvas/PopupsLayer/BadgePopups/BadgePopup/Card/Buttons/Ok";
constexpr const char* kCheck = "/api/checkBagesLevelUp/";
// Frames for what a reply or a scroll brings into the rows.
constexpr double kRepliesFrames = 0.5;
// A claim's flight and count, before the next row's CLAIM.
constexpr double kClaimFrames = 6.0;
// Windows in which nothing may happen: a count before the CLAIM; a popup after a failed check.
constexpr double kUnclaimedWithin = 3.0;
constexpr double kNothingShownWithin = 1.0;

class BadgesThroughTheLobby : public AccountSession {
 protected:
  void signIn(lm::Language language = lm::Language::English) {
    start(language);
    ASSERT_NO_FATAL_FAILURE(signInNewGuest("Badger_1"));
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
  rewards::BadgesScreen* screen() { return rewards::BadgesScreen::instance(); }
  rewards::BadgePopupManager* popups() { return rewards::BadgePopupManager::instance(); }
  // A refresh of the player's data outside a game: the check chain runs.
  void refresh() { session_->requests().post_userInfo(false, 0.f); }
  // Sets the player's badges on the server and has the client ask for them (a chain's end).
  // An overall level-up alone makes the client rebuild its rows (and the profile's levels).
  void seed(const json& badges, int overall) {
    server().control("POST", "/badges", {{"userId", player_}, {"badges", badges}, {"overall", overall},
                                         {"reached", json::array({{{"bage", "bagesLevelUp"}, {"level", overall}}})}});
    // The rows were already built at sign-in: wait for the rebuild this level-up brings, or a slow
    // reply would change the levels under the test's next taps.
    bool rebuilt = false;
    Subscription rows = rewards::Badges::instance().OnRowsBuilt.subscribe([&] { rebuilt = true; });
    refresh();
    ASSERT_TRUE(until([&] { return rebuilt && rewards::Badges::instance().rows().size() == 20 && !session_->requests().checkChainRunning(); }, 10s))
        << "the rows rebuilt on the server's badges";
    advance(kRepliesFrames);
  }
  // The claim on the badges screen: CLAIM tapped on each row as it comes into view, to its end.
  void claimEach() {
    rewards::BadgeClaimFlow* flow = nullptr;
    ASSERT_TRUE(until([&] { return (flow = rewards::BadgeClaimFlow::instance()) && flow->claiming(); }, 5s)) << "the claim";
    for (const std::string& entry : flow->pending()) {
      advance(past(rewards::BadgeClaimFlow::kFocusSeconds, 4));
      rewards::BadgeRow* row = screen()->row(entry.substr(0, entry.find(':')));
      ASSERT_NE(row, nullptr) << entry;
      std::string path;
      for (const scene::Node* n = &row->claimView()->current()->claimButton()->node(); n && n->parent(); n = n->parent())
        path = path.empty() ? n->name() : n->name() + "/" + path;
      tap(path);
      advance(kClaimFrames);
    }
    ASSERT_TRUE(until([&] { return !flow->claiming(); }, 20s));
  }
  void openProfile() {
    tap(std::string(kUpper) + "Avatar");
    advance(past(shell::UserInfoPanel::kCoverFadeSeconds));
    ASSERT_TRUE(shell::UserInfoPanel::instance()->isShown()) << "the profile panel";
  }

  int player_ = 0;
};

TEST_F(BadgesThroughTheLobby, AStripBadgeOpensTheBadgesScreenAtItsRowWithTheServersLevels) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  ASSERT_NO_FATAL_FAILURE(seed(json::array({{{"bage", "hasher"}, {"level", 4}, {"count", 33}, {"nextLevelCount", 50}},
                                            {{"bage", "sniper"}, {"level", 5}, {"count", 90}}}),
                               0));
  ASSERT_NO_FATAL_FAILURE(openProfile());
  ASSERT_TRUE(shown(std::string(kStrip) + "sniper"));
  tap(std::string(kStrip) + "sniper");  // the highest badge, in the middle of the strip
  advance(past(kScreenIn, 3));
  ASSERT_TRUE(shown(kBadgesScreen)) << "the badges screen";
  ASSERT_NE(screen(), nullptr);
  EXPECT_FALSE(shell::UserInfoPanel::instance()->isShown()) << "the panel has gone";
  const int index = 9;  // sniper's place in the server's order
  EXPECT_NEAR(screen()->content()->transform().anchoredPosition().y, rewards::BadgesScreen::focusedPosition(index, 20), 1.f);
  const json state = server().control("GET", "/badges?userId=" + std::to_string(player_))["badges"];
  ASSERT_EQ(screen()->rows().size(), state.size());
  for (std::size_t i = 0; i < state.size(); ++i) {
    rewards::BadgeRow* row = screen()->rows()[i].get();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Id(), state[i]["bage"].get<std::string>());
    EXPECT_EQ(row->BadgesCount(), state[i]["level"].get<int>()) << row->Id();
  }
  EXPECT_EQ(screen()->row("hasher")->progressText(), "33/50");
  EXPECT_FALSE(screen()->row("sniper")->progressShown());
}

TEST_F(BadgesThroughTheLobby, ABadgeLevelReachedShowsItsPopupAndTheClaimEndsOnTheServersValues) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  ASSERT_NO_FATAL_FAILURE(seed(json::array(), 0));
  const int red = counter("Red");
  server().control("POST", "/badges",
                   {{"userId", player_},
                    {"reached", json::array({{{"bage", "don"}, {"level", 2}, {"currentProgress", 20},
                                              {"reward", json::array({{{"chip", 500}, {"type", "red"}}})}},
                                             {{"bage", "bagesLevelUp"}, {"level", 1}}})}});
  const int checks = requestsTo(kCheck);
  refresh();
  ASSERT_TRUE(until([&] { return popups() && popups()->shown(); }, 10s)) << "the badge popup";
  advance(past(rewards::BadgePopup::kShowSeconds));
  EXPECT_EQ(popups()->shown()->text("count"), "1");
  EXPECT_EQ(counter("Red"), red) << "nothing counted before the claim's refresh";
  tap(kPopupOk);
  advance(past(kScreenIn, 1));
  EXPECT_TRUE(shown(kBadgesScreen)) << "the claim leads to the badges screen";
  // The row's claim waits for its CLAIM; the red counter keeps the balance before the level's chips.
  advance(kUnclaimedWithin);
  EXPECT_EQ(counter("Red"), red) << "held until the claim's chips land";
  ASSERT_NO_FATAL_FAILURE(claimEach());
  ASSERT_TRUE(until([&] {
    rewards::BadgeRow* don = screen() ? screen()->row("don") : nullptr;
    return don && don->BadgesCount() == 2 && counter("Red") == server().account(player_)["red"].get<int>();
  }, 20s)) << "the rows and the red balance as the server has them";
  EXPECT_EQ(server().account(player_)["red"].get<int>(), red + 500) << "credited once";
  EXPECT_EQ(rewards::Badges::instance().Level(), 1);
  ASSERT_TRUE(until([&] { return popups()->shown() == nullptr && !popups()->backgroundActive(); }, 5s));
  EXPECT_EQ(requestsTo(kCheck), checks + 1) << "one check, nothing asked again";
  EXPECT_TRUE(inputEnabled());
}

TEST_F(BadgesThroughTheLobby, ABadgeCheckThatFailsShowsNothingAndTheNextChainWorks) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  struct Case {
    const char* name;
    HttpBehaviour behaviour;
  };
  const Case cases[] = {
      {"500", HttpBehaviour{.status = 500}},
      {"empty", HttpBehaviour{.body = HttpBehaviour::Body::Empty}},
      {"not JSON", HttpBehaviour{.body = HttpBehaviour::Body::NotJson}},
      {"an object", HttpBehaviour{.text = R"({"bage": "don", "level": 2})"}},
      {"wrong types", HttpBehaviour{.text = R"([{"bage": "don", "level": "maybe"}, {"bage": {}, "level": 1}])"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().setHttpBehaviour(kCheck, c.behaviour);
    const int before = requestsTo(kCheck);
    refresh();
    ASSERT_TRUE(settle([&] { return requestsTo(kCheck) > before && !session_->requests().checkChainRunning(); }, 10s));
    advance(kNothingShownWithin);
    EXPECT_EQ(popups()->shown(), nullptr);
    EXPECT_FALSE(popups()->backgroundActive());
    EXPECT_TRUE(inputEnabled());
  }
  server().setHttpBehaviour(kCheck, HttpBehaviour{});
  server().control("POST", "/badges", {{"userId", player_}, {"reached", json::array({{{"bage", "sniper"}, {"level", 1}}})}});
  refresh();
  ASSERT_TRUE(until([&] { return popups()->shown() != nullptr; }, 10s)) << "the next chain shows its popup";
}

class BadgeLooks : public BadgesThroughTheLobby, public ::testing::WithParamInterface<lm::Language> {};

TEST_P(BadgeLooks, ScreenStripAndPopups) {
  const lm::Language language = GetParam();
  const std::string tag = language == lm::Language::Armenian ? "hy" : language == lm::Language::English ? "en" : "ru";
  ASSERT_NO_FATAL_FAILURE(signIn(language));
  ASSERT_NO_FATAL_FAILURE(seed(json::array({{{"bage", "napoleon"}, {"level", 3}, {"count", 7}, {"nextLevelCount", 10}},
                                            {{"bage", "godOfMars"}, {"level", 5}, {"count", 90}},
                                            {{"bage", "kingOfCapot"}, {"level", 1}, {"count", 2}, {"nextLevelCount", 20}}}),
                               2));
  ASSERT_NO_FATAL_FAILURE(openProfile());
  screenshot("badges_strip_" + tag);
  tap(std::string(kStrip) + "napoleon");
  advance(past(kScreenIn, 5));
  screenshot("badges_screen_" + tag);
  screen()->scroll()->setVerticalNormalizedPosition(0.8f);
  advance(kRepliesFrames);
  screenshot("badges_screen_collapsed_" + tag);
  // One new badge, then several.
  for (const auto& [reached, name] :
       {std::pair{json::array({{{"bage", "luckyThree"}, {"level", 2}}}), "one"},
        std::pair{json::array({{{"bage", "pensioner"}, {"level", 1}}, {{"bage", "hasher"}, {"level", 4}},
                               {{"bage", "bagesLevelUp"}, {"level", 3}}}),
                  "several"}}) {
    server().control("POST", "/badges", {{"userId", player_}, {"reached", reached}});
    refresh();
    ASSERT_TRUE(until([&] { return popups()->shown() != nullptr; }, 10s)) << name;
    advance(past(rewards::BadgePopup::kShowSeconds, 4));
    screenshot(std::string("badges_popup_") + name + "_" + tag);
    tap(kPopupOk);
    ASSERT_NO_FATAL_FAILURE(claimEach());
    ASSERT_TRUE(until([&] { return popups()->shown() == nullptr && !session_->requests().checkChainRunning(); }, 10s));
    advance(kRepliesFrames);
  }
}

INSTANTIATE_TEST_SUITE_P(ThreeLanguages, BadgeLooks,
                         ::testing::Values(lm::Language::Armenian, lm::Language::English, lm::Language::Russian));

}  // namespace
}  // namespace tess::app_test
