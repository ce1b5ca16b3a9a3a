// The free-chips videos through the whole client against the test game server, acting only through
// the screen: the payouts of the configuration; a red and a gold video watched to the end (the
// server credits it, the counter shows its balance, the button counts down to the next one); a video
// closed early; no network with a video, a video only at the second network of the server's order,
// a failed show and a network that never says how the show ended (the no-ads popup, input free); the
// server's credit failing in each way; the watch-ad popup of a server popup of type 0, with and
// without a red video ready. Screenshots in the three languages are written under the build
// directory (screenshots/).
#include <gtest/gtest.h>

#include "app/account_test_world.h"
#include "economy/free_chips.h"
#include "shell/fade_popup.h"
#include "localisation/texts.h"
#include "platform/sdk/rewarded_video.h"

namespace tess::app_test {
namespace {

using nlohmann::json;
namespace lm = LanguageManager;

// Ends with a slash because a colour and a widget name are appended, as in kScreen + "Red" +
// "/Watch".
constexpr const char* kScreen = "LobbyCanvas/Lobby/Main/Screens/FreeChips/Card/";
constexpr const char* kOpen = "LobbyCanvas/Lobby/Main/Submenu1/FreeChips";
constexpr const char* kNoAds = "PopupCanvas/NoAdsPopup";
constexpr const char* kWatchAd = "PopupCanvas/PopupsLayer/Queue/WatchAdPopup";
const char* const kNetworks[] = {"admob", "unityAdds", "chartboost", "yandex"};
// Frames for the replies to what the sign-in asked (the try-view checks, the popups).
constexpr double kRepliesFrames = 1.0;
// Windows in which nothing more may arrive: a credit of a video closed early or failed, an offer
// without a video; a credit after a stalled answer.
constexpr double kNothingMoreWithin = 1.0;
constexpr double kStalledWithin = 6.0;
// The test's own limit on a show that never ends, and a wait still within it.
constexpr float kShowLimit = 4.f;
// Must stay below kShowLimit: 3.5 s against 4 leaves half a second in which the waiting screen
// still has to be up.
constexpr double kWithinTheLimit = 3.5;

// Shared steps for the free-chips tests. A test signs in, opens the screen and taps a watch
// button, then compares what the screen shows with what the test server holds. Read helpers such
// as button() and counter() look at the screen; balance() and credited() ask the server, so a test
// can tell a missing credit from one that was not displayed.
class FreeChipsThroughTheLobby : public AccountSession {
 protected:
  // Server behaviour that the launch itself must meet is set before this call; anything that needs
  // player_ comes after it. The null default for patch keeps the server's own configuration.
  void signIn(lm::Language language = lm::Language::English, const json& patch = nullptr) {
    // Sent before start(), so the client's first read of the configuration already has the change.
    if (!patch.is_null()) server().control("POST", "/game-config", {{"patch", patch}});
    start(language);
    ASSERT_NO_FATAL_FAILURE(signInNewGuest("Viewer_1"));
    // The id exists once the guest is signed in; the account and video controls below are keyed by
    // it, hence the check for 0.
    player_ = link_->hub().playerId();
    ASSERT_NE(player_, 0);
    // The checks of the sign-in are answered before a test changes what the server allows.
    ASSERT_TRUE(settle([&] { return checks() >= 1; }));
    advance(kRepliesFrames);
  }
  // Counts the gold check alone, over all requests recorded so far. The number keeps growing, so
  // callers compare it with an earlier value. The double slash is part of the recorded path.
  int checks() const {
    const auto p = requestPaths();
    return static_cast<int>(std::count(p.begin(), p.end(), "POST /api/try_view_video_gold//"));
  }
  void openFreeChips() {
    // Taken before the tap: signing in has already caused a check, so waiting for "at least one"
    // would pass before the screen had asked anything.
    const int before = checks();
    tap(kOpen);
    ASSERT_TRUE(until([&] { return shown(std::string(kScreen) + "Red/Watch"); }, 10s)) << "the free-chips screen";
    // The networks' loads and both try-view answers.
    ASSERT_TRUE(settle([&] { return checks() > before; })) << "the screen asks the server";
    advance(past(kScreenIn, 3));
    // A tap sent while input is still off would be lost, so the helper returns once the screen
    // accepts input.
    ASSERT_TRUE(settle([&] { return inputEnabled(); }));
  }
  // The label carries the button's state: "Watch video" when a video is allowed, a clock such as
  // "02:59:58" while the player has to wait.
  std::string button(const char* colour) { return textAt(std::string(kScreen) + colour + "/Watch/Label"); }
  void tapWatch(const char* colour) { tap(std::string(kScreen) + colour + "/Watch"); }
  // Looked up anew on each call and null while there is no cover canvas or no overlay in it, so
  // callers test it before use, as playing() does.
  sdk::RewardedVideoOverlay* video() const {
    scene::Node* canvas = find("Cover");
    return canvas ? canvas->getComponentInChildren<sdk::RewardedVideoOverlay>() : nullptr;
  }
  bool playing() const { return video() && video()->playing(); }
  // Gives -1 for text that does not start with a number, so a wait polling it goes on instead of
  // ending in an exception from std::stoi.
  int counter(const char* name) {
    const std::string text = textAt(std::string(kUpper) + name + "/Amount");
    try {
      return std::stoi(text);
    } catch (...) {
      return -1;
    }
  }
  // Reads the server's account, where gold chips are kept under "yellow"; passing "Gold" or "gold"
  // would not find them.
  int balance(const char* colour) { return server().account(player_)[colour].get<int>(); }
  // The server's count of credited videos by colour, with the keys "red" and "gold", unlike the
  // account's.
  json credited() { return server().control("GET", "/videos?userId=" + std::to_string(player_))["videos"]["credited"]; }
  void ads(const json& change) { server().control("POST", "/standin-ads", change); }
  bool waiting() const { return shown(kWaiting); }
  // Tells a countdown from the ordinary label: "02:12:34" has 8 characters with colons at 2 and 5,
  // while "Watch video" has 11. The length is tested first, which keeps the indexing in range; the
  // cast is there because std::isdigit is undefined for negative char values.
  static bool isClock(const std::string& s) {
    return s.size() == 8 && s[2] == ':' && s[5] == ':' && std::isdigit(static_cast<unsigned char>(s[0]));
  }

  int player_ = 0;
};

TEST_F(FreeChipsThroughTheLobby, RedAndGoldWatchedToTheEndAreCreditedAndCountDownToTheNext) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  // Fixed balances make the sums exact: 2000 + 500 = 2500 red and 30 + 5 = 35 gold, with the
  // payouts checked on the screen below.
  server().updateAccount(player_, {{"red", 2000}, {"yellow", 30}});
  ASSERT_NO_FATAL_FAILURE(openFreeChips());
  EXPECT_EQ(textAt(std::string(kScreen) + "Red/Amount"), "+500");
  EXPECT_EQ(textAt(std::string(kScreen) + "Gold/Amount"), "+5");
  EXPECT_EQ(button("Red"), "Watch video");
  EXPECT_EQ(button("Gold"), "Watch video");

  // One colour goes by several names: the button and the counter say "Gold", the account says
  // "yellow".
  struct Case {
    const char* colour;
    const char* counterName;
    const char* balanceKey;
    int expected;
  };
  for (const Case& c : {Case{"Red", "Red", "red", 2500}, Case{"Gold", "Gold", "yellow", 35}}) {
    SCOPED_TRACE(c.colour);
    tapWatch(c.colour);
    ASSERT_TRUE(until([&] { return playing(); }, 5s)) << "the first network of the order plays";
    EXPECT_TRUE(waiting());
    EXPECT_EQ(video()->titleText->text(), "AdMob");
    if (std::string(c.colour) == "Red") screenshot("free_chips_video_en");
    advance(past(sdk::RewardedVideoOverlay::kVideoSeconds, 4));
    // The waits follow the path of the credit: first the server's balance, then the counter, then
    // the label. A failure therefore shows at which stage it stopped.
    ASSERT_TRUE(settle([&] { return balance(c.balanceKey) == c.expected; })) << "the server credits the video";
    ASSERT_TRUE(until([&] { return counter(c.counterName) == c.expected; }, 10s)) << "the counter shows the balance";
    ASSERT_TRUE(until([&] { return isClock(button(c.colour)); }, 10s)) << "the button counts down: " << button(c.colour);
    EXPECT_FALSE(waiting());
    EXPECT_TRUE(inputEnabled());
  }
  EXPECT_EQ(credited(), (json{{"red", 1}, {"gold", 1}}));
  const std::string before = button("Red");
  // Two ticks, so that at least one falls inside the wait wherever the countdown stood when the
  // label was read.
  advance(2 * economy::FreeChipsVideoButton::kTickSeconds);
  EXPECT_NE(button("Red"), before) << "the countdown runs";

  // A tap while the server says wait shakes the clock and plays nothing.
  tapWatch("Red");
  advance(past(economy::FreeChipsVideoButton::kShakeSeconds));
  EXPECT_FALSE(playing());
  // Still 1 from the video watched above, so the refused tap added no credit.
  EXPECT_EQ(credited()["red"], 1);
}

TEST_F(FreeChipsThroughTheLobby, AVideoClosedEarlyCreditsNothing) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  ASSERT_NO_FATAL_FAILURE(openFreeChips());
  const int gold = balance("yellow");
  tapWatch("Gold");
  ASSERT_TRUE(until([&] { return playing(); }, 5s));
  // The close button works after a delay; the wait passes that point but has to end before the
  // video does, or nothing would be closed early.
  advance(past(sdk::RewardedVideoOverlay::kClosableAfterSeconds, 1));
  ASSERT_NE(video()->closeButton.get(), nullptr);
  tap("Cover/RewardedVideo/Close");
  ASSERT_TRUE(until([&] { return !playing() && !waiting(); }, 5s)) << "the close lowers the waiting screen";
  // Without this window the checks below could pass simply because a wrong credit had not arrived
  // yet.
  advance(kNothingMoreWithin);
  EXPECT_EQ(balance("yellow"), gold);
  EXPECT_EQ(credited()["gold"], 0);
  EXPECT_EQ(button("Gold"), "Watch video") << "still allowed";
  EXPECT_TRUE(inputEnabled());
  EXPECT_FALSE(shown(kNoAds));
}

// One row of the network table. A null order and an empty one differ: null leaves the
// configuration unpatched, while an empty array is sent and leaves the client no network to try.
struct NetworkCase {
  const char* name;
  json order;    // the configuration's "videoAddsData" (null: the test server's own)
  json changes;  // the provider's answers
  const char* plays;  // the network whose video plays (and is watched), or none
};

// In FillOnlyAtTheSecondListed the order is yandex, chartboost and yandex has no fill, so
// Chartboost must play. admob is not listed there but keeps its fill, so a client that ignored the
// order would show the wrong title. json::array is spelled out because nested braces of
// string-first pairs would otherwise turn into objects.
const NetworkCase kNetworkCases[] = {
    {"NoFillAnywhere", nullptr,
     json::array({{{"network", "admob"}, {"fill", false}}, {{"network", "unityAdds"}, {"fill", false}},
                  {{"network", "chartboost"}, {"fill", false}}, {{"network", "yandex"}, {"fill", false}}}),
     nullptr},
    {"FillOnlyAtTheSecondListed", json::array({"yandex", "chartboost"}), json::array({{{"network", "yandex"}, {"fill", false}}}),
     "Chartboost"},
    {"AFailedShow", json::array({"admob"}), json::array({{{"network", "admob"}, {"show", "fail"}}}), nullptr},
    {"AnEmptyOrder", json::array(), json::array(), nullptr},
};

class FreeChipsNetworks : public FreeChipsThroughTheLobby, public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(FreeChipsNetworks, TheServersOrderDecidesAndWithoutAVideoTheNoAdsPopupComesWithInputFree) {
  const NetworkCase& c = GetParam();
  // Applied before the sign-in, so loads made during the launch meet these answers too.
  for (const json& change : c.changes) ads(change);
  // json(nullptr) gives both branches the same type and makes signIn() skip the patch; an empty
  // array is not null, so AnEmptyOrder is still sent.
  ASSERT_NO_FATAL_FAILURE(signIn(lm::Language::English, c.order.is_null() ? json(nullptr) : json{{"videoAddsData", c.order}}));
  ASSERT_NO_FATAL_FAILURE(openFreeChips());
  tapWatch("Red");
  // Rows that name a network end here with one credited video; the others go on to the no-ads
  // popup.
  if (c.plays) {
    ASSERT_TRUE(until([&] { return playing(); }, 5s));
    EXPECT_EQ(video()->titleText->text(), c.plays);
    advance(past(sdk::RewardedVideoOverlay::kVideoSeconds, 4));
    EXPECT_TRUE(settle([&] { return credited()["red"] == 1; }));
    return;
  }
  ASSERT_TRUE(until([&] { return shown(kNoAds); }, 5s)) << "the no-ads popup";
  EXPECT_EQ(textAt(std::string(kNoAds) + "/Panel/Message"), lm::Ads_NotAvailable());
  EXPECT_FALSE(waiting());
  EXPECT_TRUE(inputEnabled());
  // The popup gets time to finish appearing before its button is tapped.
  advance(past(economy::NoAdsPopup::kShowSeconds, 1));
  tap(std::string(kNoAds) + "/Panel/Ok");
  ASSERT_TRUE(until([&] { return !shown(kNoAds); }, 5s)) << "its button closes it";
  EXPECT_EQ(credited()["red"], 0);
}

// The row's name becomes part of the test's name, so it has to be unique and made of characters
// GoogleTest accepts there, without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Orders, FreeChipsNetworks, ::testing::ValuesIn(kNetworkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreeChipsThroughTheLobby, ANetworkThatNeverSaysHowTheShowEndedEndsAtTheTimeLimit) {
  // Set before signIn(), which starts the client with this configuration.
  config_.adsShowTimeLimitSeconds = kShowLimit;
  ads({{"network", "admob"}, {"show", "silent"}});
  ASSERT_NO_FATAL_FAILURE(signIn());
  ASSERT_NO_FATAL_FAILURE(openFreeChips());
  tapWatch("Red");
  advance(kWithinTheLimit);
  EXPECT_TRUE(waiting()) << "the waiting screen holds while the show may still end";
  EXPECT_FALSE(shown(kNoAds));
  // About 3.5 s of the 4 s have passed, so the limit falls well within this 5 s wait.
  ASSERT_TRUE(until([&] { return shown(kNoAds) && !waiting(); }, 5s)) << "at the limit: the no-ads popup";
  EXPECT_TRUE(inputEnabled());
  EXPECT_EQ(credited()["red"], 0);
}

// Runs the failures one after another in a single session, which also shows that the button can be
// used again after each of them.
TEST_F(FreeChipsThroughTheLobby, ACreditThatFailsCreditsNothingAndLeavesTheScreenUsable) {
  using Body = tess::testing::HttpBehaviour::Body;
  struct Case {
    const char* name;
    tess::testing::HttpBehaviour behaviour;
  };
  const Case cases[] = {
      {"server error", {.status = 500}},
      {"empty", {.body = Body::Empty}},
      {"not JSON", {.body = Body::NotJson}},
      {"unreadable red", {.text = R"({"red":"x"})"}},
      {"stalled", {.stall = true}},
  };
  ASSERT_NO_FATAL_FAILURE(signIn());
  ASSERT_NO_FATAL_FAILURE(openFreeChips());
  // Read once for all cases: as none of them may show a credit, the same number holds through the
  // whole loop.
  const int red = counter("Red");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().setHttpBehaviour("/api/video_viewed//", c.behaviour);
    tapWatch("Red");
    ASSERT_TRUE(until([&] { return playing(); }, 5s));
    advance(past(sdk::RewardedVideoOverlay::kVideoSeconds, 4));
    ASSERT_TRUE(until([&] { return !waiting() && inputEnabled(); }, 10s)) << "the waiting screen is down at once";
    // A stalled answer gets the longer window, as its failure may take more time to reach the
    // client than a reply that comes at once.
    advance(c.behaviour.stall ? kStalledWithin : kNothingMoreWithin);
    EXPECT_EQ(counter("Red"), red) << "no credit shown";
    EXPECT_EQ(button("Red"), "Watch video") << "the button as it was";
    // Removed at the end of the round, so a failure does not outlive its own case.
    server().clearHttpBehaviour("/api/video_viewed//");
  }
}

TEST_F(FreeChipsThroughTheLobby, AFailedCheckLeavesTheButtonAsItWas) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  // The server now refuses gold for 3 hours (10,800,000 ms). The client can learn this from a
  // check alone, which is why the label tells whether the check was understood.
  server().control("POST", "/videos", {{"userId", player_}, {"colour", "gold"}, {"nextInMs", 3 * 3600 * 1000}});
  // The two checks fail in different ways, red by its status and gold by a body that is not JSON;
  // neither may change its button.
  server().setHttpBehaviour("/api/try_view_video//", {.status = 502});
  server().setHttpBehaviour("/api/try_view_video_gold//", {.body = tess::testing::HttpBehaviour::Body::NotJson});
  ASSERT_NO_FATAL_FAILURE(openFreeChips());
  EXPECT_EQ(button("Red"), "Watch video");
  EXPECT_EQ(button("Gold"), "Watch video");
  // Red's failure stays in place, so on the second opening gold shows its clock while red must
  // still keep its label.
  server().clearHttpBehaviour("/api/try_view_video_gold//");
  tap(std::string(kScreen) + "Back");
  advance(past(kScreenIn, 3));
  ASSERT_NO_FATAL_FAILURE(openFreeChips());
  EXPECT_TRUE(isClock(button("Gold"))) << button("Gold");
  // Some time has passed since the 3 hours were set, so the clock stands just under 03:00:00 and
  // begins with 02.
  EXPECT_EQ(button("Gold").substr(0, 3), "02:") << "the wait in total hours";
  EXPECT_EQ(button("Red"), "Watch video");
}

class FreeChipsWatchAd : public FreeChipsThroughTheLobby, public ::testing::WithParamInterface<bool> {};

TEST_P(FreeChipsWatchAd, AServerPopupOfTypeZeroOffersTheVideoOnlyWhileOneIsReady) {
  const bool ready = GetParam();
  // Done before the sign-in, so no network has a video loaded by the time the popup arrives.
  if (!ready)
    for (const char* n : kNetworks) ads({{"network", n}, {"fill", false}});
  ASSERT_NO_FATAL_FAILURE(signIn());
  advance(kRepliesFrames);
  server().updateAccount(player_, {{"popups", json::array({{{"type", 0}, {"data", ""}, {"expireAt", 0}}})}});
  // Asks for the popups again; the entry just put into the account reaches the client with that
  // answer.
  session_->requests().post_getOffers(link::AppState::AppLaunch);
  if (!ready) {
    // The launch made the first of these requests, so the second shows that the one sent here has
    // gone out. Without this wait the popup's absence would prove nothing.
    ASSERT_TRUE(settle([&] {
      const auto p = requestPaths();
      return std::count(p.begin(), p.end(), "GET /api/usr/getPopups") >= 2;
    }));
    advance(kNothingMoreWithin);
    EXPECT_FALSE(shown(kWatchAd)) << "no offer without a video";
    return;
  }
  ASSERT_TRUE(until([&] { return shown(kWatchAd); }, 10s)) << "the watch-ad popup";
  advance(past(shell::FadePopup::kFadeDuration, 1));
  EXPECT_EQ(textAt(std::string(kWatchAd) + "/Card/Title"), "EARN FREE RED CHIPS!");
  EXPECT_EQ(textAt(std::string(kWatchAd) + "/Card/Watch/Label"), "GET");
  tap(std::string(kWatchAd) + "/Card/Watch");
  // Both halves matter: the free-chips screen has to be up and the popup gone from above it.
  ASSERT_TRUE(until([&] { return shown(std::string(kScreen) + "Red/Watch") && !shown(kWatchAd); }, 10s))
      << "GET leads to the free-chips screen";
}

INSTANTIATE_TEST_SUITE_P(Videos, FreeChipsWatchAd, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Ready" : "NoneReady"; });

class FreeChipsLooks : public FreeChipsThroughTheLobby, public ::testing::WithParamInterface<lm::Language> {};

// Walks one session through four pictures for each language. Apart from the waits for each state,
// the result is left to a person looking at the files.
TEST_P(FreeChipsLooks, TheScreenWithACountdownTheVideoAndBothPopups) {
  // Part of each file name, so the three runs do not overwrite one another's pictures.
  const std::string code = GetParam() == lm::Language::Armenian ? "hy" : GetParam() == lm::Language::English ? "en" : "ru";
  // The show fails but the fill is left as it is: the red tap leads to the no-ads popup, and a
  // video still counts as ready for the watch-ad popup later.
  ads({{"network", "admob"}, {"show", "fail"}});
  ASSERT_NO_FATAL_FAILURE(signIn(GetParam()));
  // 7200 s + 754 s = 7954 s, which is 02:12:34; the picture shows slightly less, with different
  // digits in hours, minutes and seconds.
  server().control("POST", "/videos", {{"userId", player_}, {"colour", "gold"}, {"nextInMs", 2 * 3600 * 1000 + 754 * 1000}});
  ASSERT_NO_FATAL_FAILURE(openFreeChips());
  ASSERT_TRUE(until([&] { return isClock(button("Gold")); }, 15s)) << button("Gold");
  screenshot("free_chips_countdown_" + code);
  tapWatch("Red");
  ASSERT_TRUE(until([&] { return shown(kNoAds); }, 5s));
  advance(past(economy::NoAdsPopup::kShowSeconds, 1));
  screenshot("free_chips_no_ads_" + code);
  tap(std::string(kNoAds) + "/Panel/Ok");
  // Lets the no-ads popup go away first, so that it does not cover the watch-ad popup in the last
  // picture.
  advance(past(economy::NoAdsPopup::kShowSeconds, 1));
  server().updateAccount(player_, {{"popups", json::array({{{"type", 0}, {"data", ""}, {"expireAt", 0}}})}});
  session_->requests().post_getOffers(link::AppState::AppLaunch);
  ASSERT_TRUE(until([&] { return shown(kWatchAd); }, 10s));
  advance(past(shell::FadePopup::kFadeDuration, 1));
  screenshot("free_chips_watch_ad_" + code);
}

INSTANTIATE_TEST_SUITE_P(ThreeLanguages, FreeChipsLooks,
                         ::testing::Values(lm::Language::Armenian, lm::Language::English, lm::Language::Russian),
                         [](const auto& info) {
                           // The same codes as in the screenshot names, so a failing run can be
                           // matched to its pictures.
                           return info.param == lm::Language::Armenian ? "hy" : info.param == lm::Language::English ? "en" : "ru";
                         });

}  // namespace
}  // namespace tess::app_test
