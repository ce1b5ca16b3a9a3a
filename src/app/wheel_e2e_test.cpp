// The fortune wheel through the whole client against the test game server, acting only through the
// screen (and the level-up popup with its chest): the lobby's wheel button opens the wheel, Spin and Stop turn it onto the server's sector,
// the popup's collect counts the prize to the server's balance (one credit, one report however
// often Stop is pressed), or arms the won discount; a roll report that fails or comes back with an
// unreadable 2xx; screenshots in the three languages.
#include <gtest/gtest.h>

#include "app/account_test_world.h"
#include "link/account.h"
#include "localisation/texts.h"
#include "rewards/chest.h"
#include "rewards/level_up_popup.h"
#include "rewards/wheel.h"
#include "rewards/wheel_popup.h"
#include "shell/lobby.h"

namespace tess::app_test {
namespace {

using nlohmann::json;
using tess::testing::HttpBehaviour;
namespace lm = LanguageManager;

constexpr const char* kWheelButton = "LobbyCanvas/Lobby/Main/Submenu1/Wheel";
constexpr const char* kWheel = "LobbyCanvas/Lobby/Main/Submenu2/Wheel/WheelScreen/";
constexpr const char* kRolled = "/api/wheel_rolled//";
// Frames for the wheel's data after a reply, for a press of the wheel's buttons, and for the lobby's
// page to come back and take taps once the popup has closed.
constexpr double kRepliesFrames = 0.5;
constexpr double kPressFrames = 0.3;
constexpr double kAfterCloseFrames = 1.0;
// Between two looks at the counter while the prize's chips fly.
constexpr double kChipLookStep = 0.05;
// A moment into the chips' flight, for a screenshot.
constexpr double kIntoTheFlight = 0.6;
// Windows in which nothing more may happen: a second roll report; a counter that holds the chips
// back until they land.
constexpr double kNothingMoreWithin = 1.0;
constexpr double kHeldWithin = 1.5;

// Red 100 at 0, green 3 at 2, gold 25 at 4, a x3 discount for an hour at 6.
json sectors() {
  json data = json::array();
  for (int i = 0; i < 12; ++i) data.push_back({{"kind", "red"}, {"text", std::to_string(100 * (i + 1))}});
  data[2] = {{"kind", "green"}, {"text", "3"}};
  data[4] = {{"kind", "yellow"}, {"text", "25"}};
  data[6] = {{"kind", "discount"}, {"text", "x3"}, {"type", 3}, {"date", 3600000}};
  return data;
}

class WheelThroughTheLobby : public AccountSession {
 protected:
  void signIn(int segment, lm::Language language = lm::Language::English) {
    server().control("POST", "/wheel", {{"data", sectors()}, {"segment", segment}});
    start(language);
    ASSERT_NO_FATAL_FAILURE(signInNewGuest("Wheeler_1"));
    player_ = link_->hub().playerId();
    ASSERT_TRUE(settle([&] { return shown(kWheelButton); })) << "a roll is due: the wheel button shows";
    advance(kRepliesFrames);
  }
  int counter(const char* name) {
    const std::string text = textAt(std::string(kUpper) + name + "/Amount");
    try {
      return std::stoi(text);
    } catch (...) {
      return -1;
    }
  }
  int balance(const char* colour) { return server().account(player_)[colour].get<int>(); }
  int reports() {
    int n = 0;
    for (const auto& r : server().requests()) n += r.path == kRolled;
    return n;
  }
  json rolls() { return server().control("GET", "/wheel")["rolls"]; }
  rewards::Wheel_Controller* wheel() { return rewards::Wheel_Controller::Instance(); }
  rewards::Wheel_PopUP* popup() { return rewards::Wheel_PopUP::Instance(); }

  // Opens the wheel, spins, presses Stop twice and waits for the popup.
  void roll(const std::string& shots = {}) {
    tap(kWheelButton);
    advance(past(rewards::Wheel_Controller::kGrowSeconds, 5));
    ASSERT_TRUE(shown(std::string(kWheel) + "Buttons/Spin")) << "the wheel is open";
    tap(std::string(kWheel) + "Buttons/Spin");
    advance(past(rewards::WheelMotion::kSpinUpSeconds, 5));
    ASSERT_EQ(wheel()->state(), rewards::Wheel_Controller::State::Spinning);
    if (!shots.empty()) screenshot(shots + "_spinning");
    tap(std::string(kWheel) + "Buttons/Stop");
    advance(kPressFrames);
    tap(std::string(kWheel) + "Buttons/Stop");  // already stopping: nothing more
    ASSERT_TRUE(until([&] { return wheel()->motion().phase() == rewards::WheelMotion::Phase::Resting; }, 20s));
    if (!shots.empty()) screenshot(shots + "_resting");
    ASSERT_TRUE(until([&] { return popup() && popup()->open(); }, 20s)) << "the popup opens";
    advance(past(rewards::Wheel_PopUP::kOpeningSeconds, 3));
    if (!shots.empty()) screenshot(shots + "_popup");
  }
  void collect() { tap(std::string(kWheel) + "Popup/Window/Collect"); }
  // Waits for the popup to close and the lobby's main page to come back.
  bool closed() {
    return until([&] { return !shown(std::string(kWheel) + "Popup/Window") && !shown(kWheel); }, 20s);
  }

  int player_ = 0;
};

// The wheel's winning sector under the pointer: the rotation plus the sector's 30·i is 90 less the offset.
bool underThePointer(const rewards::Wheel_Controller& w) {
  double a = std::fmod(w.motion().rotation() + 30.0 * w.data().segment - 90.0, 360.0);
  if (a < -180.0) a += 360.0;
  if (a > 180.0) a -= 360.0;
  return std::abs(a) <= 10.0 + 1e-3;
}

struct KindCase {
  const char* name;
  int segment;
  const char* counterName;  // nullptr: no counter of its own in the top bar
  const char* colour;
  int amount;
};

class WheelKinds : public WheelThroughTheLobby, public ::testing::WithParamInterface<KindCase> {};

TEST_P(WheelKinds, ARollEndsOnTheServersBalanceWithOneCreditAndOneReport) {
  const KindCase& k = GetParam();
  ASSERT_NO_FATAL_FAILURE(signIn(k.segment));
  const int before = balance(k.colour);
  const int shownBefore = k.counterName ? counter(k.counterName) : before;
  ASSERT_NO_FATAL_FAILURE(roll());
  EXPECT_TRUE(underThePointer(*wheel()));
  EXPECT_EQ(reports(), 1) << "Stop twice, one report";
  EXPECT_EQ(popup()->scoreText(), "") << "nothing shown before the collect";
  collect();
  advance(kPressFrames);
  collect();  // a second press does nothing more
  ASSERT_TRUE(until([&] { return balance(k.colour) == before + k.amount; }, 10s)) << "credited by the server";
  // The chips burst out once the server's balance is in: until they land the counter holds them back.
  ASSERT_TRUE(until([&] { return !popup()->scoreText().empty(); }, 10s));
  EXPECT_EQ(popup()->scoreText(), "+" + std::to_string(k.amount));
  for (int i = 0; i < 12 && k.counterName; ++i) {
    EXPECT_EQ(counter(k.counterName), shownBefore) << "the prize shows before its chips land";
    advance(kChipLookStep);
  }
  ASSERT_TRUE(closed());
  if (k.counterName) {
    ASSERT_TRUE(until([&] { return counter(k.counterName) == before + k.amount; }, 10s))
        << textAt(std::string(kUpper) + k.counterName + "/Amount") << " vs " << before + k.amount;
  }
  EXPECT_EQ(balance(k.colour), before + k.amount);
  EXPECT_EQ(rolls().size(), 1u);
  EXPECT_EQ(reports(), 1);
  EXPECT_TRUE(inLobby());
  EXPECT_FALSE(shown(kWheelButton)) << "the roll is spent";
  EXPECT_TRUE(inputEnabled());
}

INSTANTIATE_TEST_SUITE_P(Kinds, WheelKinds,
                         ::testing::Values(KindCase{"red", 0, "Red", "red", 100},
                                           KindCase{"gold", 4, "Gold", "yellow", 25},
                                           KindCase{"green", 2, nullptr, "green", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelThroughTheLobby, ADiscountFliesToTheStoreAndArmsItsMultiplier) {
  ASSERT_NO_FATAL_FAILURE(signIn(6));
  ASSERT_NO_FATAL_FAILURE(roll());
  collect();
  ASSERT_TRUE(until([&] { return link::Account::current().discountType == 3; }, 10s));
  const auto left = link::Account::current().discountEndDate - link::Account::Clock::now();
  EXPECT_GT(left, std::chrono::minutes(59));
  EXPECT_LE(left, std::chrono::minutes(60));
  ASSERT_TRUE(closed());
  EXPECT_EQ(rolls().size(), 1u);
  EXPECT_EQ(server().account(player_)["discountType"], 3);
}

// A report that fails shows nothing of the prize and is never sent again; an unreadable 2xx is
// delivered all the same (its body is not read).
TEST_F(WheelThroughTheLobby, AFailedReportIsNotSentAgainAndTheBalanceIsTheServers) {
  struct Case {
    const char* name;
    HttpBehaviour behaviour;
    bool delivered;
  };
  HttpBehaviour error;
  error.status = 500;
  HttpBehaviour empty;
  empty.body = HttpBehaviour::Body::Empty;
  HttpBehaviour html;
  html.body = HttpBehaviour::Body::NotJson;
  const Case cases[] = {{"500", error, false}, {"empty 2xx", empty, true}, {"not JSON 2xx", html, true}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (first) {
      ASSERT_NO_FATAL_FAILURE(signIn(0));
      first = false;
    } else {
      // The next roll is due: the lobby asks for the wheel again (as after a game).
      server().control("POST", "/wheel", {{"userId", player_}, {"allowed", true}});
      session_->requests().post_getWheelData();
      ASSERT_TRUE(settle([&] { return shown(kWheelButton); }));
      advance(kRepliesFrames);
    }
    server().setHttpBehaviour(kRolled, c.behaviour);
    const int reportsBefore = reports();
    const int before = balance("red");
    ASSERT_NO_FATAL_FAILURE(roll());
    collect();
    ASSERT_TRUE(closed());
    advance(kNothingMoreWithin);
    EXPECT_EQ(reports(), reportsBefore + 1) << "one report, never again";
    // The server credited (the route ran; only its answer was spoiled): the counter shows the
    // server's balance either way.
    EXPECT_EQ(balance("red"), before + 100);
    ASSERT_TRUE(until([&] { return counter("Red") == balance("red"); }, 10s));
    EXPECT_EQ(wheel()->report(),
              c.delivered ? rewards::Wheel_Controller::Report::Delivered : rewards::Wheel_Controller::Report::Failed);
    EXPECT_TRUE(inputEnabled());
    server().setHttpBehaviour(kRolled, HttpBehaviour{});
  }
}

// Two levels reached: the popup counts them, OK opens the chest, and each colour's counter counts
// in what the server credited when its chips land; then the badge check follows.
TEST_F(WheelThroughTheLobby, TwoLevelsThenTheChestPaysTheServersCreditAndTheBadgeCheckFollows) {
  ASSERT_NO_FATAL_FAILURE(signIn(0));
  const int red = counter("Red"), gold = counter("Gold");
  const int level = server().account(player_)["level"].get<int>();
  server().control("POST", "/level-up",
                   {{"userId", player_},
                    {"levels", json::array({{{"level", level + 1}, {"prize", json::array({{{"type", "red"}, {"amount", 500}}})}},
                                            {{"level", level + 2}, {"prize", json::array({{{"type", "yellow"}, {"amount", 7}}})}}})}});
  auto badgeChecks = [&] {
    int n = 0;
    for (const auto& r : server().requests()) n += r.path == "/api/checkBagesLevelUp/";
    return n;
  };
  const int checksBefore = badgeChecks();
  session_->requests().post_userInfo(false, 0.f);  // a refresh outside a game runs the chain
  ASSERT_TRUE(until([&] { return rewards::LevelUpPopUp::Instance() && rewards::LevelUpPopUp::Instance()->shown(); }, 10s));
  rewards::LevelUpPopUp& popup = *rewards::LevelUpPopUp::Instance();
  EXPECT_FALSE(popup.shareShown()) << "a guest sees no share button";
  advance(past(rewards::LevelUpPopUp::kCountDelay));
  EXPECT_EQ(popup.levelText(), std::to_string(level + 1));
  advance(rewards::LevelUpPopUp::kCountStep);
  EXPECT_EQ(popup.levelText(), std::to_string(level + 2));
  ASSERT_TRUE(until([&] { return server().account(player_)["red"].get<int>() == red + 500; }, 5s));
  advance(kHeldWithin);
  EXPECT_EQ(counter("Red"), red) << "the refresh's balance holds the level-up's chips back";
  EXPECT_EQ(counter("Gold"), gold);
  screenshot("levelup_en");
  tap("PopupCanvas/PopupsLayer/LevelUp/Card/Ok");
  advance(past(rewards::LevelUpPopUp::kChestOpenDelay + rewards::ChestController::kBlowSeconds, 3));
  screenshot("levelup_chest_en");
  ASSERT_NE(popup.chest(), nullptr);
  ASSERT_EQ(popup.chest()->started().size(), 2u) << "red and gold, green skipped";
  EXPECT_EQ(popup.chest()->started()[1].second, rewards::ChestController::kColourGap);
  EXPECT_EQ(popup.chest()->amountText(rewards::ChestController::Green), "0");
  ASSERT_TRUE(until([&] { return counter("Red") == red + 500 && counter("Gold") == gold + 7; }, 20s))
      << counter("Red") << " " << red << " " << counter("Gold") << " " << gold << " held " << shell::MenuManager::Instance()->redCounter().held() << " bal " << shell::MenuManager::Instance()->redCounter().balance();
  EXPECT_EQ(counter("Red"), server().account(player_)["red"].get<int>());
  EXPECT_EQ(counter("Gold"), server().account(player_)["yellow"].get<int>());
  ASSERT_TRUE(until([&] { return !popup.shown(); }, 30s)) << "the popup closes";
  ASSERT_TRUE(settle([&] { return badgeChecks() > checksBefore; })) << "then the badge check";
  EXPECT_EQ(link::Account::current().level, level + 2);
  EXPECT_TRUE(inputEnabled());
}

// A grant from the server in the lobby (event 36): fetched, and counted in to the server's balance.
TEST_F(WheelThroughTheLobby, AGrantInTheLobbyIsFetchedAndCountedIn) {
  ASSERT_NO_FATAL_FAILURE(signIn(0));
  const int red = counter("Red");
  server().control("POST", "/grant", {{"userId", player_}, {"notifications", json::array({{{"type", "chip"}, {"amount", 300}, {"chips", "red"}}})}});
  ASSERT_TRUE(settle([&] {
    for (const auto& r : server().requests())
      if (r.path == "/api/checkNotifications/") return true;
    return false;
  })) << "the event makes the client fetch its notifications";
  // Its popup holds the chips until the chest is tapped.
  const char* hit = "LobbyCanvas/Lobby/AddResources/AddResourcesPopup/ChestPanel/HitZone";
  ASSERT_TRUE(until([&] { return shown(hit); }, 10s)) << "the add-resources popup";
  advance(kHeldWithin);
  EXPECT_EQ(counter("Red"), red);
  tap(hit);
  ASSERT_TRUE(until([&] { return counter("Red") == red + 300; }, 10s));
  EXPECT_EQ(counter("Red"), balance("red"));
}

TEST_F(WheelThroughTheLobby, ScreenshotsInThreeLanguages) {
  ASSERT_NO_FATAL_FAILURE(signIn(0));
  const std::pair<lm::Language, const char*> languages[] = {
      {lm::Language::Armenian, "hy"}, {lm::Language::English, "en"}, {lm::Language::Russian, "ru"}};
  bool first = true;
  for (const auto& [language, tag] : languages) {
    SCOPED_TRACE(tag);
    lm::SetLanguage(language);
    if (!first) {
      // Russian shows the discount's flight, the others a red prize.
      server().control("POST", "/wheel", {{"userId", player_}, {"allowed", true}, {"segment", tag == std::string("ru") ? 6 : 0}});
      session_->requests().post_getWheelData();
      ASSERT_TRUE(settle([&] { return shown(kWheelButton); }));
      advance(kRepliesFrames);
    }
    first = false;
    ASSERT_NO_FATAL_FAILURE(roll(std::string("wheel_") + tag));
    collect();
    ASSERT_TRUE(until([&] { return !popup()->scoreText().empty() || shown(std::string(kWheel) + "Popup/Window/Discount"); }, 10s));
    advance(kIntoTheFlight);
    screenshot(std::string("wheel_") + tag + "_collect");
    ASSERT_TRUE(closed());
    advance(kAfterCloseFrames);
  }
}

}  // namespace
}  // namespace tess::app_test
