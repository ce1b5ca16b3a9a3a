// Hot offers, the instant purchase popups and the real-card gift form through the whole client
// against the test game server, acting through the screen: the server's hot offer as a popup with
// five times the chips, the price of the product bought and the time left; closing asks once, then
// opens the store's offer tab; buying from either credits the hot-offer product once and the popup
// goes; at its end popup and tab go; popups replies the client cannot use show nothing. The gold and
// red instant popups buy on the spot. Buying the chips pack that comes with cards opens the delivery
// form filled from the server; an incomplete form is marked and not sent; the server's answer
// shows its panel. Screenshots in the three languages go under the build directory (screenshots/).
#include <gtest/gtest.h>

#include "app/account_test_world.h"
#include "economy/hot_offer.h"
#include "economy/instant_purchase.h"
#include "shell/fade_popup.h"
#include "economy/real_card.h"
#include "economy/store.h"
#include "economy/store_screen.h"
#include "link/hub_requests.h"
#include "localisation/texts.h"
#include "platform/scene/dropdown.h"
#include "platform/scene/input_field.h"
#include "platform/scene/template_library.h"
#include "platform/sdk/standin_store.h"
#include "shell/popups.h"

namespace tess::app_test {
namespace {

using nlohmann::json;
namespace lm = LanguageManager;

// Paths from here on are prefixes: each ends in a slash, so a test appends the child's name, as in
// kHot + "Buy". Two start at a canvas and two at "Cover/". A prefix passed alone to shown() asks
// about the whole sheet or form.
constexpr const char* kStore = "LobbyCanvas/Lobby/Main/Screens/BuyChips/Card/BuyChipsStore/";
constexpr const char* kSheet = "Cover/StoreSheet/Sheet/";
constexpr const char* kHot = "PopupCanvas/PopupsLayer/Queue/HotOfferPopup/Card/";
constexpr const char* kForm = "Cover/RealCardGiftSubmitForm/Card/";
// The delivery form and its result panels switch at once: frames for the tap and what it shows.
constexpr double kFormFrames = 0.3;
// The form asks the server for the details it knows: frames for the reply to fill it.
constexpr double kFormFill = 1.0;
// Frames for the prices the ready store writes into the lobby.
constexpr double kStoreReadyFrames = 0.5;
// A window in which nothing more may arrive (a second credit, a popup from a reply the client
// cannot use).
constexpr double kNothingMoreWithin = 3.0;

// One entry of the server's popups list. The offer itself travels as a JSON string inside the
// JSON, hence the dump(). The outer expireAt carries the milliseconds left and drives the timer
// the tests read; the inner one is fixed at 1. `chips` is the count before the bonus, so the popup
// shows five times as many: 2500 gives 12500, 100 gives 500. The product stays the same whatever
// `chips` is.
json hotOffer(double msLeft, int chips = 2500) {
  return {{"type", 1},
          {"expireAt", msLeft},
          {"data", json{{"packageId", {{"ios", "qvr.12500.redchip"}, {"android", "qvr.12500.redchip"}}},
                        {"offerType", "red"},
                        {"expireAt", 1},
                        {"chipsValueWithoutDiscount", chips},
                        {"priceWithoutDiscount", 4.99}}
                       .dump()}};
}

// Keeps the screenshots of the three languages from overwriting one another. Whatever is neither
// Armenian nor English gets "ru".
std::string suffixOf(lm::Language language) {
  return language == lm::Language::Armenian ? "hy" : language == lm::Language::English ? "en" : "ru";
}

class OffersThroughTheLobby : public AccountSession {
 protected:
  // Each test calls this first, wrapped in ASSERT_NO_FATAL_FAILURE, because an ASSERT in here
  // leaves only this helper and the test would otherwise run on without a player. The patch is
  // posted before start(), so the client comes up against the changed configuration; the null
  // default leaves the server's configuration alone.
  void signIn(lm::Language language = lm::Language::English, const json& patch = nullptr) {
    if (!patch.is_null()) server().control("POST", "/game-config", {{"patch", patch}});
    start(language);
    ASSERT_NO_FATAL_FAILURE(signInNewGuest("Offered_1"));
    player_ = link_->hub().playerId();
    ASSERT_NE(player_, 0);
    // The store starts on its own time after the sign-in. A Buy tapped before it is ready could
    // not be relied on to bring up the sheet.
    ASSERT_TRUE(until([&] { return session_->store().IsInitialized(); }, 15s)) << "the stand-in store starts";
    advance(kStoreReadyFrames);
  }
  // The server's user popups are set to `popups`, and the client asks for them as after a won game.
  void offerPopups(const json& popups) {
    // The popups must be on the account before the request goes out, since the reply is made from
    // them. Nothing here waits for that reply: callers wait for the popup, or let a window pass
    // when none may come.
    server().control("POST", "/account", {{"userId", player_}, {"fields", {{"popups", popups}}}});
    link::HubRequests::instance()->post_getOffers(link::AppState::AfterGameWon);
  }
  // Asks for both the popup object and its visible title, so a popup that exists but is not drawn
  // does not count as shown.
  bool hotOfferShown() { return currentPopup<economy::HotOfferPopup>() != nullptr && shown(std::string(kHot) + "Title"); }
  // Read from the server's account, not from the lobby's label, so it proves the credit itself and
  // not its display.
  int balance(const char* colour) { return server().account(player_)[colour].get<int>(); }
  // The ledger is the whole server's, not filtered by player, so the sizes checked below count
  // every credit made in the test.
  json ledger() { return server().control("GET", "/store/ledger")["ledger"]; }
  void buyOnSheet() {
    ASSERT_TRUE(until([&] { return shown(std::string(kSheet)); }, 5s)) << "the stand-in store's sheet";
    tap(std::string(kSheet) + "Buy");
  }
  // Good for the first purchase of a test only: with one entry already in the ledger it would
  // return at once and judge the old one. It stops at the first credit, so a duplicate that comes
  // later has to be looked for separately, after a further wait.
  bool creditedOnce(const std::string& product) {
    if (!until([&] { return ledger().size() == 1u; }, 20s)) return false;
    return ledger()[0]["productId"] == product;
  }
  // Reads the store's own flag, so it can be true while the store screen is closed. It is also
  // false when no store screen exists yet, which is why the test of an ended offer opens the store
  // before it relies on this.
  bool offerTabShown() {
    auto* store = economy::BuyChips::Instance();
    return store && store->_hotOfferInitialized;
  }

  int player_ = 0;
};

TEST_F(OffersThroughTheLobby, CloseAsksThenTheOfferTabSellsTheHotOfferOnce) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  // Taken before the offer, so that the credit is checked as a difference and the guest's starting
  // chips do not matter.
  const int red = balance("red");
  // Ninety minutes is 5,400,000 ms. By the time the popup has faded in, a second or two has gone,
  // so the timer reads 01:29:59 or 01:29:58.
  offerPopups(json::array({hotOffer(90 * 60 * 1000.0)}));
  ASSERT_TRUE(until([&] { return hotOfferShown(); }, 10s)) << "the hot-offer popup";
  advance(past(shell::FadePopup::kFadeDuration, 1));
  EXPECT_EQ(textAt(std::string(kHot) + "Pack/Chips"), "12500");
  EXPECT_EQ(textAt(std::string(kHot) + "Pack/Undiscounted"), "2500");
  EXPECT_EQ(textAt(std::string(kHot) + "Price"), "ONLY NOW 4.99$");
  const std::string left = textAt(std::string(kHot) + "Timer/Label");
  EXPECT_TRUE(left == "01:29:59" || left == "01:29:58") << left;
  EXPECT_TRUE(inputEnabled());

  // The first Cancel does not close the popup: it turns it into a question, and the same button is
  // then labelled OK.
  tap(std::string(kHot) + "Cancel");
  advance(past(economy::HotOfferPopup::_transitionDuration, 1));
  EXPECT_EQ(textAt(std::string(kHot) + "Title"), "Are you sure?");
  EXPECT_EQ(textAt(std::string(kHot) + "Cancel/Label"), "OK");
  // The last digit is left open, so any time from 01:29:50 to 01:29:59 passes.
  EXPECT_NE(textAt(std::string(kHot) + "Description").find("for 01:29:5"), std::string::npos)
      << textAt(std::string(kHot) + "Description");
  // The second tap on the same button is the one that closes the popup and leads to the store.
  tap(std::string(kHot) + "Cancel");
  advance(past(kStoreIn, 4));
  EXPECT_FALSE(hotOfferShown());
  ASSERT_TRUE(shown(std::string(kStore) + "Content/Offer/HotOffer")) << "the store on its offer tab";
  EXPECT_EQ(economy::BuyChips::Instance()->currentTab(), 3);
  EXPECT_EQ(textAt(std::string(kStore) + "Content/Offer/HotOffer/Discounted"), "12500");
  EXPECT_EQ(textAt(std::string(kStore) + "Content/Offer/HotOffer/Buy/Label"), "ONLY NOW 4.99$");
  // Only hours and minutes are compared: the seconds have moved on through the question and the
  // screen change.
  EXPECT_EQ(textAt(std::string(kStore) + "Content/Offer/HotOffer/Timer/Label").substr(0, 5), "01:29");

  tap(std::string(kStore) + "Content/Offer/HotOffer/Buy");
  ASSERT_NO_FATAL_FAILURE(buyOnSheet());
  ASSERT_TRUE(creditedOnce("qvr.12500.redchip"));
  ASSERT_TRUE(until([&] { return balance("red") == red + 12500; }, 10s));
  // The balance is already right here; the wait gives a second credit time to show itself before
  // the ledger is counted again.
  advance(kNothingMoreWithin);
  EXPECT_EQ(ledger().size(), 1u);
}

TEST_F(OffersThroughTheLobby, AnEndedOfferLeavesTheStoreAndOneBoughtFromThePopupGoesOnceCredited) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  // The store screen is made on its first show.
  tap(std::string(kUpper) + "Red/Plus");
  advance(past(kStoreIn, 2));
  tap("LobbyCanvas/Lobby/Main/Screens/BuyChips/Card/Back");
  advance(past(kScreenIn, 5));
  // A short offer: popup and tab go at its end.
  offerPopups(json::array({hotOffer(6000)}));
  // The offer lasts 6 seconds. The popup has to be caught while it runs, and the next wait of up
  // to 10 seconds outlasts it, so the popup goes without a tap.
  ASSERT_TRUE(until([&] { return hotOfferShown(); }, 10s));
  EXPECT_TRUE(offerTabShown());
  ASSERT_TRUE(until([&] { return !hotOfferShown(); }, 10s)) << "the popup at the end";
  tap(std::string(kUpper) + "Red/Plus");
  advance(past(kStoreIn, 2));
  // Both the store's flag and the visible tab are checked, since either could be left behind
  // without the other.
  EXPECT_FALSE(offerTabShown()) << "the tab at the end";
  EXPECT_FALSE(shown(std::string(kStore) + "Tabs/Offer"));
  tap("LobbyCanvas/Lobby/Main/Screens/BuyChips/Card/Back");
  advance(past(kScreenIn, 5));
  EXPECT_TRUE(inputEnabled());

  // Twenty minutes cannot run out during the purchase, so when this popup goes it is the credit
  // that closed it. It also shows that an ended offer does not stop the next one.
  offerPopups(json::array({hotOffer(20 * 60 * 1000.0)}));
  ASSERT_TRUE(until([&] { return hotOfferShown(); }, 10s));
  advance(past(shell::FadePopup::kFadeDuration, 1));
  tap(std::string(kHot) + "Buy");
  ASSERT_NO_FATAL_FAILURE(buyOnSheet());
  ASSERT_TRUE(creditedOnce("qvr.12500.redchip"));
  ASSERT_TRUE(until([&] { return !hotOfferShown(); }, 10s)) << "the popup goes once credited";
  EXPECT_TRUE(inputEnabled());
}

TEST_F(OffersThroughTheLobby, PopupsTheClientCannotUseShowNothingAndTheQueueGoesOn) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  // Entries it cannot use are skipped; the good one after them still shows.
  json mixed = json::array({{{"type", 1}, {"expireAt", 60000}, {"data", "{nope"}},
                            {{"type", 1}, {"expireAt", "soon"}, {"data", hotOffer(1)["data"]}},
                            {{"type", 1}, {"data", 5}},
                            {{"type", 1}, {"expireAt", 60000}, {"data", json{{"chipsValueWithoutDiscount", "many"}}.dump()}},
                            {{"type", "1"}},
                            hotOffer(60 * 1000.0, 100)});
  offerPopups(mixed);
  ASSERT_TRUE(until([&] { return hotOfferShown(); }, 10s));
  advance(past(shell::FadePopup::kFadeDuration, 1));
  // 500 is 100 times five, so this is the last entry. The second entry carries a well-formed offer
  // of 2500 and would have shown 12500 had its "soon" been accepted.
  EXPECT_EQ(textAt(std::string(kHot) + "Pack/Chips"), "500");
  // Two taps, one for the question and one to close: a popup still open here would fail every case
  // below.
  tap(std::string(kHot) + "Cancel");
  advance(past(economy::HotOfferPopup::_transitionDuration, 1));
  tap(std::string(kHot) + "Cancel");
  advance(past(kStoreIn, 4));
  ASSERT_FALSE(hotOfferShown());

  struct Broken {
    const char* name;
    json behaviour;
  };
  // Replies that fail in different ways: by status, by body, by an object where a list belongs, by
  // field types, and by never finishing.
  const Broken broken[] = {
      {"500", {{"status", 500}}},
      {"empty", {{"body", "empty"}}},
      {"not JSON", {{"body", "not-json"}}},
      {"an object", {{"json", {{"type", 1}}}}},
      {"wrong types", {{"json", json::array({{{"type", 1}, {"expireAt", json::array()}, {"data", json::object()}}})}}},
      {"stalled", {{"stall", true}}},
  };
  for (const Broken& b : broken) {
    json behaviour = b.behaviour;
    behaviour["path"] = "/api/usr/getPopups";
    // Set before offerPopups(), which sends the request at once. The account holds a usable offer
    // each time, so only the spoiled reply can keep the popup away.
    server().control("POST", "/http", behaviour);
    offerPopups(json::array({hotOffer(60000)}));
    // There is no event to wait for when nothing should happen, so the whole window has to pass.
    advance(kNothingMoreWithin);
    EXPECT_FALSE(hotOfferShown()) << b.name;
    EXPECT_TRUE(inputEnabled()) << b.name;
    // Without the reset, one case's behaviour would still be in force when the next begins.
    server().control("POST", "/http", {{"path", "/api/usr/getPopups"}, {"reset", true}});
  }
}

TEST_F(OffersThroughTheLobby, TheInstantPopupsBuyOnTheSpot) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  scene::World* world = find("PopupCanvas")->world();
  scene::Node* layer = find("PopupCanvas/PopupsLayer");
  ASSERT_NE(layer, nullptr);
  // The popup is built straight from its template instead of through the lobby, so the test must
  // call Initialize() and then Show() itself.
  scene::Node* goldNode = scene::instantiate(*world, "views/InstantPurchasePopupGold", layer);
  ASSERT_NE(goldNode, nullptr);
  auto* gold = goldNode->getComponent<economy::InstantPurchasePopupGold>();
  ASSERT_NE(gold, nullptr);
  gold->Initialize();
  gold->Show();
  advance(past(economy::InstantPurchasePopup::kFadeSeconds, 1));
  const std::string g = "PopupCanvas/PopupsLayer/InstantPurchasePopupGold/Card/";
  EXPECT_EQ(textAt(g + "Tile0/Amount"), "30");
  EXPECT_EQ(textAt(g + "Tile2/Amount"), "500");
  EXPECT_EQ(textAt(g + "Tile1/Buy/Label"), "$ 2.99");
  EXPECT_TRUE(inputEnabled());
  // The gold popup credits the "yellow" balance. Tile1 sells 110, which both the ledger's product
  // and the difference below confirm.
  const int yellow = balance("yellow");
  tap(g + "Tile1/Buy");
  ASSERT_NO_FATAL_FAILURE(buyOnSheet());
  ASSERT_TRUE(creditedOnce("qvr.110.goldchip"));
  ASSERT_TRUE(until([&] { return balance("yellow") == yellow + 110; }, 10s));
  tap(g + "Close");
  advance(past(economy::InstantPurchasePopup::kFadeSeconds, 1));
  EXPECT_TRUE(find(g) != nullptr) << "the gold popup stays for the next use";
  // The gold popup stays in the scene after closing, so it must stop catching taps, or it would
  // block the lobby unseen.
  EXPECT_FALSE(gold->node().getComponent<scene::CanvasGroup>()->blocksRaycasts());

  scene::Node* redNode = scene::instantiate(*world, "views/InstantPurchasePopupRed", layer);
  ASSERT_NE(redNode, nullptr);
  auto* red = redNode->getComponent<economy::InstantPurchasePopupRed>();
  red->Initialize();
  red->Show();
  advance(past(economy::InstantPurchasePopup::kFadeSeconds, 1));
  const std::string r = "PopupCanvas/PopupsLayer/InstantPurchasePopupRed/Card/";
  EXPECT_EQ(textAt(r + "Tile3/Amount"), "15500");
  EXPECT_EQ(textAt(r + "Tile0/Buy/Label"), "$ 0.99");
  tap(r + "Close");
  advance(past(economy::InstantPurchasePopup::kFadeSeconds, 1));
  // Unlike the gold one, the red popup's node is gone after closing, so `red` must not be used
  // from here on.
  EXPECT_EQ(find(r), nullptr) << "the red popup goes when hidden";
  EXPECT_TRUE(inputEnabled());
}

TEST_F(OffersThroughTheLobby, TheCardPackOpensTheDeliveryFormFilledFromTheServer) {
  ASSERT_NO_FATAL_FAILURE(signIn(lm::Language::English,
                                 {{"packs", {{"chips", json::array({{{"giftCards", true}}, {{"giftCards", false}}})}}}}));
  // The server knows only the name and the country. Those two fields arrive filled and the rest
  // stay empty, which decides the marks expected after the first Submit.
  server().control("POST", "/gift-cards",
                   {{"userId", player_}, {"details", {{"fullName", "Ani Petrosyan"}, {"country", "Armenia"}}}});
  tap(std::string(kUpper) + "Red/Plus");
  advance(past(kStoreIn, 2));
  ASSERT_TRUE(shown(std::string(kStore) + "Content/Red/Pack3"));
  ASSERT_TRUE(until([&] { return shown(std::string(kStore) + "Content/Red/Pack3/ChipsCardOffer/Offer"); }, 10s))
      << "the pack's card decoration";
  tap(std::string(kStore) + "Content/Red/Pack3/Buy");
  ASSERT_NO_FATAL_FAILURE(buyOnSheet());
  ASSERT_TRUE(creditedOnce("qvr.15500.redchip"));
  ASSERT_TRUE(until([&] { return shown(std::string(kForm) + "Form/Submit"); }, 15s)) << "the form after the credit";
  // The form opens before its details arrive, so the text is waited for; tapping Submit earlier
  // could mark the name as missing too.
  ASSERT_TRUE(until([&] { return textAt(std::string(kForm) + "Form/FullName/Input/Text") == "Ani Petrosyan"; }, 10s));
  EXPECT_EQ(textAt(std::string(kForm) + "Form/Country/Input/Caption"), "Armenia");

  tap(std::string(kForm) + "Form/Submit");
  advance(kFormFrames);
  EXPECT_TRUE(shown(std::string(kForm) + "Form/Email/Input/Warning"));
  EXPECT_FALSE(shown(std::string(kForm) + "Form/FullName/Input/Warning"));
  EXPECT_FALSE(shown(std::string(kForm) + "Form/Country/Input/Warning"));
  // The marks alone do not prove that the form was held back; the server's empty list does.
  EXPECT_TRUE(server().control("GET", "/gift-cards")["submissions"].empty()) << "nothing sent";

  const std::pair<const char*, const char*> typed[] = {{"Email", "ani@example.am"}, {"City", "Yerevan"},
                                                        {"Address", "1 Abovyan St"}, {"ZIP", "0010"},
                                                        {"Phone", "37410000000"}};
  for (const auto& [field, value] : typed) {
    // The tap puts the focus in the field, and type() then writes to whichever field has it.
    tap(std::string(kForm) + "Form/" + field + "/Input");
    type(value);
  }
  advance(kFormFrames);
  EXPECT_FALSE(shown(std::string(kForm) + "Form/Email/Input/Warning")) << "typing clears the mark";
  tap(std::string(kForm) + "Form/Submit");
  ASSERT_TRUE(until([&] { return shown(std::string(kForm) + "Result/Success"); }, 10s));
  const json state = server().control("GET", "/gift-cards");
  ASSERT_EQ(state["submissions"].size(), 1u);
  // Saved details are keyed by the player's id as text, since keys of a JSON object are strings.
  // The city was typed and the country came prefilled, so both kinds of value reach the server.
  EXPECT_EQ(state["saved"][std::to_string(player_)]["city"], "Yerevan");
  EXPECT_EQ(state["saved"][std::to_string(player_)]["country"], "Armenia");
  // The delivery address is personal: no log record may contain it.
  for (const auto& r : log_.sink().records()) EXPECT_EQ(r.message.find("Abovyan"), std::string::npos) << r.message;
  tap(std::string(kForm) + "Result/Ok");
  advance(kFormFrames);
  EXPECT_FALSE(shown(std::string(kForm)));

  // A refused form shows the failure panel, then the form again.
  server().control("POST", "/gift-cards", {{"answer", "refuse"}});
  shell::PopUps::OpenRealCardSubmitForm();
  // The city typed in the first round now comes back from the server, so the form is complete and
  // Submit really sends it; an incomplete one would stop at the marks and never be refused.
  ASSERT_TRUE(until([&] { return textAt(std::string(kForm) + "Form/City/Input/Text") == "Yerevan"; }, 10s));
  tap(std::string(kForm) + "Form/Submit");
  ASSERT_TRUE(until([&] { return shown(std::string(kForm) + "Result/Fail"); }, 10s));
  // Ok leads on differently by result: after a success the form closes, after a failure it
  // returns, so the player can try again.
  tap(std::string(kForm) + "Result/Ok");
  advance(kFormFrames);
  EXPECT_TRUE(shown(std::string(kForm) + "Form/Submit"));
  EXPECT_TRUE(inputEnabled());
}

// For a person to look at, in each language: the hot offer and its question, the offer tab, both
// instant popups, the delivery form with its marks and its two answers.
class OfferScreenshots : public OffersThroughTheLobby, public ::testing::WithParamInterface<lm::Language> {};

TEST_P(OfferScreenshots, HotOfferInstantPopupsAndTheForm) {
  const std::string suffix = suffixOf(GetParam());
  ASSERT_NO_FATAL_FAILURE(signIn(GetParam()));
  // 26 hours, longer than a day, so the pictures show how the timer writes such a time.
  offerPopups(json::array({hotOffer(26 * 3600 * 1000.0)}));
  ASSERT_TRUE(until([&] { return hotOfferShown(); }, 10s));
  advance(past(shell::FadePopup::kFadeDuration, 5));
  screenshot("hot_offer_" + suffix);
  tap(std::string(kHot) + "Cancel");
  advance(past(economy::HotOfferPopup::_transitionDuration, 3));
  screenshot("hot_offer_confirm_" + suffix);
  tap(std::string(kHot) + "Cancel");
  advance(past(kStoreIn, 7));
  screenshot("hot_offer_tab_" + suffix);
  // Leaves the store first, so that the instant popups are pictured over the lobby.
  tap("LobbyCanvas/Lobby/Main/Screens/BuyChips/Card/Back");
  advance(past(kScreenIn, 5));

  scene::World* world = find("PopupCanvas")->world();
  scene::Node* layer = find("PopupCanvas/PopupsLayer");
  auto* gold = scene::instantiate(*world, "views/InstantPurchasePopupGold", layer)
                   ->getComponent<economy::InstantPurchasePopupGold>();
  gold->Initialize();
  gold->Show();
  advance(past(economy::InstantPurchasePopup::kFadeSeconds, 3));
  screenshot("instant_gold_" + suffix);
  // Hidden before the red one is made, or the two would overlap in the next picture.
  gold->Hide();
  advance(past(economy::InstantPurchasePopup::kFadeSeconds, 3));
  auto* red = scene::instantiate(*world, "views/InstantPurchasePopupRed", layer)
                  ->getComponent<economy::InstantPurchasePopupRed>();
  red->Initialize();
  red->Show();
  advance(past(economy::InstantPurchasePopup::kFadeSeconds, 3));
  screenshot("instant_red_" + suffix);
  red->Hide();
  advance(past(economy::InstantPurchasePopup::kFadeSeconds, 3));

  shell::PopUps::OpenRealCardSubmitForm();
  advance(kFormFill);
  screenshot("real_card_form_" + suffix);
  // This guest has no details on the server and nothing is typed, so Submit brings up the marks.
  tap(std::string(kForm) + "Form/Submit");
  advance(kFormFrames);
  screenshot("real_card_marks_" + suffix);
  // Both result panels are opened directly, because the incomplete form would not be sent and no
  // answer would come.
  shell::PopUps::OpenRealCardSubmitFormSuccess();
  advance(kFormFrames);
  screenshot("real_card_success_" + suffix);
  shell::PopUps::OpenRealCardSubmitFormFail();
  advance(kFormFrames);
  screenshot("real_card_fail_" + suffix);
}

// Each language is a test of its own with a fresh sign-in, so a failure in one does not cost the
// pictures of the others.
INSTANTIATE_TEST_SUITE_P(Languages, OfferScreenshots,
                         ::testing::Values(lm::Language::Armenian, lm::Language::English, lm::Language::Russian));

}  // namespace
}  // namespace tess::app_test
