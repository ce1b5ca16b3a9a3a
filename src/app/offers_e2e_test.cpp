// The server's offers, the VIP popups and the discount banner through the whole client against the
// test server, acting through the screen: web pages one after the other with the session token and
// the locale, their messages, a page of another host skipped; the rate-us and update prompts and
// their buttons; an offers request failing in each way; the VIP-required notice and its buttons;
// the VIP name editor (accepted, refused) and the leave-rate reset; the discount banner until the
// discount's end. Screenshots in the three languages go under the build directory (screenshots/).
#include <gtest/gtest.h>

#include "app/account_test_world.h"
#include "economy/discount_banner.h"
#include "economy/offers.h"
#include "shell/fade_popup.h"
#include "shell/user_info_panel.h"
#include "economy/store.h"
#include "economy/store_popup_item.h"
#include "link/hub_requests.h"
#include "localisation/texts.h"
#include "platform/scene/input_field.h"
#include "platform/sdk/page_view.h"
#include "shell/message_popup.h"
#include "shell/popups.h"

namespace tess::app_test {
namespace {

using nlohmann::json;
namespace lm = LanguageManager;

// Node paths from the canvas down. "Offers" and "DiscountBanner" are the names OffersWiring gives
// to the nodes it makes, so a rename there must be repeated here or the lookups find nothing.
constexpr const char* kPrompt = "PopupCanvas/Offers/Prompt";
constexpr const char* kPage = "PopupCanvas/Offers/PageView";
constexpr const char* kPanel = "AccountCanvas/UserInfoPanel";
constexpr const char* kRequired = "PopupCanvas/VipRequired";
constexpr const char* kBanner = "LobbyCanvas/Lobby/Main/Screens/GamePick/DiscountBanner";
// The prompts and the VIP popups switch at once, with no animation: frames for the tap, the popup and
// what the server's reply writes into it.
constexpr double kPromptFrames = 0.5;
constexpr double kVipPopupFrames = 1.0;
// Windows in which nothing more may arrive: a second ask for the offers, a popup from a reply the
// client cannot use, and from a stalled one.
constexpr double kNothingMoreWithin = 1.0;
constexpr double kStalledWithin = 6.0;

// Names the screenshots and the trace of a failing language. Russian is the fallback: a language
// that is neither Armenian nor English also gives "ru".
std::string suffix(lm::Language l) {
  return l == lm::Language::Armenian ? "hy" : l == lm::Language::English ? "en" : "ru";
}

// signIn must run before the other helpers: it starts the client and fills player_, under which
// offer() files the offers and which the log comparisons expect.
class OffersThroughTheLobby : public AccountSession {
 protected:
  // The config patch is posted before the client starts, so that the first game config it receives
  // already carries it. A fatal assertion in here ends this helper alone, which is why the tests
  // wrap the call in ASSERT_NO_FATAL_FAILURE.
  void signIn(lm::Language language = lm::Language::English, const json& patch = nullptr) {
    if (!patch.is_null()) server().control("POST", "/game-config", {{"patch", patch}});
    start(language);
    ASSERT_NO_FATAL_FAILURE(signInNewGuest("Offers_1"));
    player_ = link_->hub().playerId();
    // Id 0 stands for nobody signed in; OffersWiring ignores connection errors in that state, so
    // the tests need a real id.
    ASSERT_NE(player_, 0);
  }
  // The server's offers for this player; then the client asks for them as after a won game.
  void offer(const json& offers) {
    // The server must hold the offers before the client asks. The request is posted directly, so
    // it does not use up the one that a failed connection is allowed.
    server().control("POST", "/offers", {{"userId", player_}, {"offers", offers}});
    session_->requests().post_getOffers(link::AppState::AfterGameWon);
  }
  // The address stops after "?token=" on purpose: the client appends the token and then the
  // locale, so page a is loaded as this string + token + "&locale=HY".
  std::string pageUrl(const char* name) const {
    return "https://127.0.0.1:" + std::to_string(server().port()) + "/offers/page/" + name + "?token=";
  }
  // The log grows through a test and is not emptied between offers, so callers compare sizes or
  // look at the newest entry.
  json log() { return server().control("GET", "/offers/log")["log"]; }
  sdk::StandInPageView* page() const { return component<sdk::StandInPageView>(kPage); }
  // A missing view, a hidden one and one without content all count as not loaded, so this can be
  // polled from the moment of the offer. The title tells one page from the next, as they share the
  // same view.
  bool pageLoaded(const std::string& title) const {
    auto* p = page();
    return p && p->shown() && p->content() && p->content()->title == title;
  }
  // Taps the page's link button labelled `label`.
  void tapLink(const std::string& label) {
    // The links are told apart by their visible label. The tap goes to the centre of the link's
    // rectangle, converted to screen coordinates, so it passes through the same input path as a
    // finger.
    scene::Node* links = find(std::string(kPage) + "/Panel/Links");
    ASSERT_NE(links, nullptr);
    for (scene::Node* child : links->children()) {
      scene::Node* l = child->find("Label");
      auto* t = l ? l->getComponent<scene::Text>() : nullptr;
      if (t && t->text() == label) {
        const auto r = child->transform().rect();
        const scene::Vec2 screen = child->transform().localToScreen(r.center());
        events_->pointerDown(0, screen);
        // The clock moves between press and release so that the client handles them in separate
        // steps.
        clock_.step(1);
        events_->pointerUp(0, screen);
        clock_.step(1);
        // Leaves the loop at once: the tap may change the page and with it the children being
        // walked.
        return;
      }
    }
    FAIL() << "no link " << label;
  }
  // Counts over the server's whole request record, sign-in included, so a test takes the value
  // beforehand and checks the difference.
  int offersAsked() {
    int n = 0;
    for (const auto& r : server().requests()) n += r.path == "/api/getOffers/";
    return n;
  }
  // Taps the avatar in the lobby's header, so the lobby has to be on screen. After the name button
  // appears the cover's fade is still given its time, and later taps meet a settled panel.
  void openOwnProfile() {
    tap(std::string(kUpper) + "Avatar");
    ASSERT_TRUE(until([&] { return shown(std::string(kPanel) + "/Main/EditName"); }, 5s)) << "the own profile";
    advance(past(shell::UserInfoPanel::kCoverFadeSeconds));
  }

  int player_ = 0;
};

TEST_F(OffersThroughTheLobby, PagesOpenOneAfterAnotherWithTheTokenAndTheLocaleAndTheirMessagesLead) {
  ASSERT_NO_FATAL_FAILURE(signIn(lm::Language::Armenian));
  // Read before the offers are made, to be compared with the token in the page's address.
  const std::string token = link::SessionTokens::current().JWT;
  offer(json::array({{{"type", 3}, {"url", "https://pages.elsewhere.invalid/a?token="}},
                     {{"type", 3}, {"url", pageUrl("a")}},
                     {{"type", 3}, {"url", pageUrl("b")}},
                     {{"type", 9}}}));
  // Page a coming up first shows two things: the entry of the foreign host did not block the
  // queue, and the entry of type 9 at the end did not spoil the list.
  ASSERT_TRUE(until([&] { return pageLoaded("Weekend tournament"); }, 10s)) << "page A, whatever follows the pages";
  EXPECT_EQ(page()->url, pageUrl("a") + token + "&locale=HY");
  // Comparing the whole list, not just its first entry, also shows that page b is not fetched
  // ahead while a is still open.
  EXPECT_EQ(log()["pages"], json::array({{{"name", "a"}, {"userId", player_}, {"locale", "HY"}}}))
      << "the page of another host is never asked for";
  advance(past(economy::Offers::kWebViewDuration));
  screenshot("offers_page_hy");

  // This one link has two effects: its message switches the lobby to the VIP store, and the page
  // closes in favour of the next in the queue.
  ASSERT_NO_FATAL_FAILURE(tapLink("Get VIP"));
  ASSERT_TRUE(until([&] { return pageLoaded("VIP week"); }, 10s)) << "page B after A's message";
  EXPECT_EQ(shell::MenuManager::Instance()->CurrentMenuElementName(), "BuyChips VIP");
  ASSERT_NO_FATAL_FAILURE(tapLink("Close"));
  advance(past(economy::Offers::kWebViewDuration, 5));
  // The view's own state and the node's visibility are checked separately, since a view that is
  // closed but still active could go on covering the lobby.
  EXPECT_FALSE(page()->shown());
  EXPECT_FALSE(shown(kPage)) << "hidden after the last page";
  EXPECT_EQ(log()["pages"].size(), 2u);
  EXPECT_TRUE(inputEnabled());
}

TEST_F(OffersThroughTheLobby, ThePromptsAnswerTheServerAndOpenTheDownloadPage) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  // The number of rate-us answers the server has logged so far. As the log is kept across the
  // languages, it is also the index of the next answer: 0 for English, 1 for Russian, 2 for
  // Armenian.
  std::size_t answers = 0;
  for (lm::Language language : {lm::Language::English, lm::Language::Russian, lm::Language::Armenian}) {
    SCOPED_TRACE(suffix(language));
    lm::SetLanguage(language);
    // A page before the prompt: the prompt wins.
    offer(json::array({{{"type", 3}, {"url", pageUrl("a")}}, {{"type", 1}}}));
    ASSERT_TRUE(until([&] { return shown(std::string(kPrompt) + "/RateUs/Rate"); }, 10s)) << "the rate-us prompt";
    advance(kPromptFrames);
    EXPECT_FALSE(shown(kPage));
    EXPECT_EQ(textAt(std::string(kPrompt) + "/RateUs/Later/Label"), lm::RateUs_Later());
    screenshot("offers_rate_us_" + suffix(language));
    tap(std::string(kPrompt) + "/RateUs/Rate");
    ASSERT_TRUE(settle([&] { return log()["rateUs"].size() == answers + 1; }));
    // The states sent by the three buttons: 1 for Rate, 2 for Later, 3 for Rated; the last two are
    // tried after the loop.
    EXPECT_EQ(log()["rateUs"][answers]["state"], 1);
    ++answers;
    EXPECT_FALSE(shown(kPrompt));

    // Both flags are set so that the prompt offers its Update button and a way to close it.
    offer(json::array({{{"type", 2}, {"showOkButton", true}, {"showCloseButton", true}}}));
    ASSERT_TRUE(until([&] { return shown(std::string(kPrompt) + "/Update"); }, 10s)) << "the update prompt";
    advance(kPromptFrames);
    EXPECT_TRUE(shown(std::string(kPrompt) + "/Close"));
    EXPECT_FALSE(shown(std::string(kPrompt) + "/RateUs/Rate"));
    screenshot("offers_update_" + suffix(language));
    tap(std::string(kPrompt) + "/Update");
    EXPECT_EQ(opened_, std::vector<std::string>{"https://live.tessarine.invalid/download"});
    // Unlike the rate-us buttons, Update leaves the prompt open, so the test has to close it
    // before the next round.
    EXPECT_TRUE(shown(kPrompt)) << "the prompt stays";
    tap(std::string(kPrompt) + "/Close");
    EXPECT_FALSE(shown(kPrompt));
    // The next language again expects exactly one opened address, so the list must start empty.
    opened_.clear();
  }
  // The other two answers of the rate-us prompt.
  for (auto [button, state] : {std::pair{"Later", 2}, std::pair{"Rated", 3}}) {
    offer(json::array({{{"type", 1}}}));
    ASSERT_TRUE(until([&] { return shown(std::string(kPrompt) + "/RateUs/" + button); }, 10s));
    tap(std::string(kPrompt) + "/RateUs/" + button);
    // A lambda could not capture a structured binding before C++20, hence the copy state = state.
    // The test for an empty log protects back(), which needs at least one element.
    ASSERT_TRUE(settle([&, state = state] { return !log()["rateUs"].empty() && log()["rateUs"].back()["state"] == state; }));
  }
}

TEST_F(OffersThroughTheLobby, FailedConnectionsAskForTheOffersOnceALaunch) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  // Signing in may already have asked for offers, so the count is taken relative to this point.
  const int before = offersAsked();
  // The hub's event is raised by hand, without breaking the connection. The first raise sets the
  // flag in OffersWiring; the second and third find it set and return.
  for (int i = 0; i < 3; ++i) link_->hub().onConnectError.raise("refused");
  ASSERT_TRUE(settle([&] { return offersAsked() == before + 1; }));
  // The count was right a moment ago; this wait gives a late second or third request time to show
  // up.
  advance(kNothingMoreWithin);
  EXPECT_EQ(offersAsked(), before + 1);
}

TEST_F(OffersThroughTheLobby, AFailingOffersRequestShowsNothingAndLeavesInputFree) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  using B = tess::testing::HttpBehaviour;
  // The replies go from an HTTP error to bodies that parse but do not fit: an object where a list
  // is expected, then a list with a boolean type, a number as address, a type far beyond the
  // integer range and a bare number.
  const std::vector<std::pair<const char*, B>> cases = {
      {"500", B{.status = 500}},
      {"empty", B{.body = B::Body::Empty}},
      {"not JSON", B{.body = B::Body::NotJson}},
      {"an object", B{.text = R"({"type": 1})"}},
      {"wrong types", B{.text = R"([{"type": true}, {"type": 3, "url": 5}, {"type": 2.5e300}, 7])"}},
      {"stalled", B{.stall = true}},
  };
  for (const auto& [name, behaviour] : cases) {
    SCOPED_TRACE(name);
    server().setHttpBehaviour("/api/getOffers/", behaviour);
    const int before = offersAsked();
    // The offer is a valid one and would show a prompt, so the prompt's absence can be put down to
    // the spoiled reply. The behaviour set above applies to the client's request path, not to this
    // control call.
    offer(json::array({{{"type", 1}}}));
    // Without waiting for the request, the checks below would also pass if the client had not
    // asked at all.
    ASSERT_TRUE(settle([&] { return offersAsked() > before; }));
    // The name is made a std::string because comparing two const char* would compare addresses,
    // not text.
    advance(std::string(name) == "stalled" ? kStalledWithin : kNothingMoreWithin);
    EXPECT_FALSE(shown(kPrompt));
    EXPECT_FALSE(shown(kPage));
    EXPECT_TRUE(inputEnabled());
    server().clearHttpBehaviour("/api/getOffers/");
  }
  // The next offer shows.
  offer(json::array({{{"type", 1}}}));
  // A request left marked as running, or a blocked queue, after one of the failures would keep
  // this prompt away.
  EXPECT_TRUE(until([&] { return shown(std::string(kPrompt) + "/RateUs/Rate"); }, 10s));
}

TEST_F(OffersThroughTheLobby, WithoutVipTheProfileLeadsToTheVipPopups) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  // The prices in the purchase popup come from the store, so it has to be ready before the popup
  // is opened further down.
  ASSERT_TRUE(settle([] { return economy::IAPManager::instance() && economy::IAPManager::instance()->IsInitialized(); }))
      << "the stand-in store";
  for (lm::Language language : {lm::Language::English, lm::Language::Russian, lm::Language::Armenian}) {
    SCOPED_TRACE(suffix(language));
    lm::SetLanguage(language);
    // Each round ends in the store, where the next one would not find the game pick, so the lobby
    // is brought back first.
    shell::MenuManager::StaticSwitchMenuElement("GamePick");
    advance(past(kScreenIn, 3));
    ASSERT_NO_FATAL_FAILURE(openOwnProfile());
    // The reset button is there without VIP too; what the player lacks is found out on the tap.
    EXPECT_TRUE(shown(std::string(kPanel) + "/Main/LeaveRate/Reset"));
    // The same button opens the name editor for a VIP player; without VIP it leads to the notice.
    tap(std::string(kPanel) + "/Main/EditName");
    ASSERT_TRUE(until([&] { return shown(kRequired); }, 5s)) << "VIP required";
    advance(kVipPopupFrames);
    screenshot("vip_required_" + suffix(language));
    tap(std::string(kRequired) + "/Card/Info");
    advance(kVipPopupFrames);
    EXPECT_FALSE(shown(kRequired));
    ASSERT_TRUE(shown("PopupCanvas/VipInfo")) << "the VIP information";
    screenshot("vip_info_" + suffix(language));
    tap("PopupCanvas/VipInfo/Card/Buy");
    advance(past(kStoreIn, 2));
    EXPECT_FALSE(shown("PopupCanvas/VipInfo"));
    EXPECT_EQ(shell::MenuManager::Instance()->CurrentMenuElementName(), "BuyChips VIP");

    // The purchase and expiry popups, as the hub opens them.
    shell::PopUps::VIP_Buy();
    advance(kVipPopupFrames);
    ASSERT_TRUE(shown("PopupCanvas/VipBuy"));
    // rfind with position 0 looks at the start of the text alone, so this reads "the price begins
    // with $" and leaves the amount open.
    EXPECT_EQ(textAt("PopupCanvas/VipBuy/Card/Periods/Week/Buy/Price").rfind("$", 0), 0u)
        << textAt("PopupCanvas/VipBuy/Card/Periods/Week/Buy/Price");
    screenshot("vip_buy_" + suffix(language));
    tap("PopupCanvas/VipBuy/Card/Close");
    shell::PopUps::VIP_Expired();
    advance(kVipPopupFrames);
    ASSERT_TRUE(shown("PopupCanvas/VipExpired"));
    screenshot("vip_expired_" + suffix(language));
    tap("PopupCanvas/VipExpired/Card/Close");
    EXPECT_FALSE(shown("PopupCanvas/VipExpired"));
  }
}

TEST_F(OffersThroughTheLobby, AVipPlayerRenamesAndResetsTheLeaveRateAndARefusalRestoresTheName) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  // This changes the server's record, while the line below sets the client's copy by hand; the
  // client needs its own to open the editor, the server its own to accept the name. The leave
  // count of 7 makes the later reset to 0 visible.
  server().updateAccount(player_, {{"vip", true}, {"out", 7}});
  link::Account::current().isVIP = true;
  ASSERT_NO_FATAL_FAILURE(openOwnProfile());
  tap(std::string(kPanel) + "/Main/EditName");
  ASSERT_TRUE(until([&] { return shown("PopupCanvas/VipEditName"); }, 5s)) << "the name editor";
  advance(kVipPopupFrames);
  tap("PopupCanvas/VipEditName/Card/Input");
  type("a-b");
  tap("PopupCanvas/VipEditName/Card/Buttons/Save");
  // Checked right after the tap, with no wait: the name is judged in the client and the error is
  // there at once.
  EXPECT_TRUE(shown("PopupCanvas/VipEditName")) << "a wrong name keeps the editor";
  EXPECT_TRUE(shown("PopupCanvas/VipEditName/Card/Input/Warning"));
  EXPECT_EQ(textAt("PopupCanvas/VipEditName/Card/Error"), lm::Guest1_NameError());
  screenshot("vip_edit_name_en");
  // The pointer is used again after the editor has been closed and reopened. That works because
  // the popup is made once and then hidden and shown, not destroyed.
  auto* input = component<scene::InputField>("PopupCanvas/VipEditName/Card/Input");
  ASSERT_NE(input, nullptr);
  input->setText("Արամ_12");
  tap("PopupCanvas/VipEditName/Card/Buttons/Save");
  EXPECT_FALSE(shown("PopupCanvas/VipEditName"));
  // The new name appears before the server has answered. The same check is repeated after the
  // reply, which must not undo it.
  EXPECT_EQ(textAt(std::string(kUpper) + "Name"), "Արամ_12") << "shown at once";
  ASSERT_TRUE(settle([&] { return server().account(player_)["fullName"] == "Արամ_12"; }));
  advance(kVipPopupFrames);
  EXPECT_EQ(textAt(std::string(kUpper) + "Name"), "Արամ_12");

  // Refused: the name comes back and the player is told.
  server().updateAccount(player_, {{"vip", false}});
  // Just the server's VIP flag was taken away, and the editor is opened straight from the popup
  // hub, so the save goes out and it is the server that refuses.
  shell::PopUps::VIP_EditName();
  advance(kVipPopupFrames);
  input->setText("Other_1");
  tap("PopupCanvas/VipEditName/Card/Buttons/Save");
  // The header goes from "Other_1", shown at the tap, back to "Արամ_12" once the refusal arrives.
  EXPECT_EQ(textAt(std::string(kUpper) + "Name"), "Other_1");
  ASSERT_TRUE(until([&] { return textAt(std::string(kUpper) + "Name") == "Արամ_12"; }, 10s)) << "restored";
  ASSERT_TRUE(until([&] { return currentPopup<shell::MessagePopup>() != nullptr; }, 5s)) << "the message";
  EXPECT_EQ(server().account(player_)["fullName"], "Արամ_12");

  // The leave rate, with VIP again.
  server().updateAccount(player_, {{"vip", true}});
  scene::Node* ok = currentPopup<shell::MessagePopup>()->node().find("Card/Buttons/Primary");
  ASSERT_NE(ok, nullptr);
  ok->getComponent<scene::Button>()->onClick.raise();
  // The message has to fade out first, or it would still lie over the panel and take the tap.
  advance(past(shell::FadePopup::kFadeDuration, 5));
  // The profile may still be open behind the message; tapping the avatar is needed only if it is
  // not.
  if (!shown(std::string(kPanel) + "/Main/LeaveRate/Reset")) {
    ASSERT_NO_FATAL_FAILURE(openOwnProfile());
  }
  tap(std::string(kPanel) + "/Main/LeaveRate/Reset");
  ASSERT_TRUE(settle([&] { return server().account(player_)["out"] == 0; }));
  advance(kVipPopupFrames);
  // The reset must reach the client's own copy as well as the server's record.
  EXPECT_EQ(link::Account::current().outs, 0);
  EXPECT_TRUE(inputEnabled());
}

TEST_F(OffersThroughTheLobby, TheDiscountBannerCountsToTheDiscountsEndAndOpensTheStore) {
  auto now = std::chrono::system_clock::now();
  // storeWallClock returns a reference to the shared clock function. The banner calls through it
  // at each reading, so replacing it here also works for a banner made later.
  auto& clock = economy::storeWallClock();
  const economy::WallClock real = clock;
  clock = [&now] { return now; };
  // The replacement refers to the local variable now, so it must not outlive the test. Being a
  // destructor, this also runs when an ASSERT leaves early, and it runs before now goes away.
  struct Restore {
    economy::WallClock& clock;
    economy::WallClock real;
    ~Restore() { clock = real; }
  } restore{clock, real};
  // 3 * 3600 * 1000 = 10,800,000 ms, so the discount ends in three hours.
  ASSERT_NO_FATAL_FAILURE(signIn(lm::Language::English, {{"packs", {{"hotOfferType", 3}, {"discountEndsInMs", 3 * 3600 * 1000}}}}));
  for (lm::Language language : {lm::Language::English, lm::Language::Russian, lm::Language::Armenian}) {
    SCOPED_TRACE(suffix(language));
    lm::SetLanguage(language);
    auto* banner = component<economy::DiscountTimer>(kBanner);
    // A missing banner usually has its cause in the log, so the records are printed before the
    // assertion ends the test.
    if (!banner)
      for (const auto& r : log_.sink().records()) std::cerr << r.message << "\n";
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(until([&] { return banner->shown(); }, 10s)) << "the banner over the game pick";
    // The text is rewritten on a tick, so one has to pass before it is read.
    advance(past(economy::DiscountTimer::kTickSeconds));
    EXPECT_EQ(textAt(std::string(kBanner) + "/Button/Type/Number"), "3");
    const std::string time = textAt(std::string(kBanner) + "/Button/Time");
    // The prefix fixes hours and minutes and leaves the seconds open.
    EXPECT_TRUE(time.rfind("2:59:", 0) == 0) << time;
    EXPECT_NEAR(alphaOf(kBanner), 1.f, 0.01f);
    screenshot("discount_banner_" + suffix(language));
  }
  auto* banner = component<economy::DiscountTimer>(kBanner);
  scene::Node* carousel = find("LobbyCanvas/Lobby/Main/Screens/GamePick/Carousel");
  ASSERT_NE(carousel, nullptr);
  // The carousel is what attachBanner hands to the timer to make room; it stays at 0.85 for as
  // long as the banner is shown.
  EXPECT_NEAR(carousel->transform().localScale().x, 0.85f, 1e-4) << "shrunk";

  tap(std::string(kBanner) + "/Button");
  advance(past(kStoreIn, 2));
  // The banner leads to the plain store, not to "BuyChips VIP" as the VIP popups do.
  EXPECT_EQ(shell::MenuManager::Instance()->CurrentMenuElementName(), "BuyChips");
  EXPECT_FALSE(banner->shown()) << "the banner goes with the game pick";
  shell::MenuManager::StaticSwitchMenuElement("GamePick");
  // Entering the game pick shows the banner again, so both the screen's arrival and the fade need
  // their time.
  advance(past(kScreenIn + economy::DiscountTimer::kFadeSeconds, 5));
  EXPECT_TRUE(banner->shown()) << "back on the game pick before the end";

  // The discount's end by the device's clock: the banner goes and the lobby grows back.
  now += std::chrono::hours(3);
  // One tick to see that the time is up, then 1 / _speed seconds for the scale to run its full way
  // back.
  advance(past(economy::DiscountTimer::kTickSeconds + 1 / economy::DiscountTimer::_speed));
  EXPECT_FALSE(banner->shown());
  EXPECT_NEAR(carousel->transform().localScale().x, 1.f, 1e-4) << "grown back";
  // The banner counts as hidden as soon as its fade starts; the alpha reaches 0 later.
  advance(past(economy::DiscountTimer::kFadeSeconds, 7));
  EXPECT_NEAR(alphaOf(kBanner), 0.f, 0.01f);
}

}  // namespace
}  // namespace tess::app_test
