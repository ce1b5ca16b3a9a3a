// The store through the whole client against the test game server, acting only through the screen:
// the top bar's buttons open the store on their tab, a pack opens the stand-in store's sheet, and a
// purchase is credited by the server from the sheet's receipt: red at x1 and x3, gold, a VIP week
// (the VIP look and the first word of the full name, the gold a second after the red); the sheet's
// cancel, a declined and a pending payment; a buy-chips request that fails in each way (a message,
// input free, the chips credited once later); the discount's end. Screenshots of the tabs, the sheet
// and the top bar in the three languages are written under the build directory (screenshots/).
#include <gtest/gtest.h>

#include "app/account_test_world.h"
#include "shell/fade_popup.h"
#include "economy/store.h"
#include "economy/store_screen.h"
#include "localisation/texts.h"
#include "platform/sdk/standin_store.h"
#include "shell/message_popup.h"

namespace tess::app_test {
namespace {

using nlohmann::json;
namespace lm = LanguageManager;

constexpr const char* kStore = "LobbyCanvas/Lobby/Main/Screens/BuyChips/Card/BuyChipsStore/";
constexpr const char* kStoreBack = "LobbyCanvas/Lobby/Main/Screens/BuyChips/Card/Back";
constexpr const char* kSheet = "Cover/StoreSheet/Sheet/";
constexpr const char* kMessage = "PopupCanvas/PopupsLayer/Queue/MessagePopup/Card/";

// The stand-in store's sheet and the store's tabs switch at once, with no animation: frames for the
// tap, the store's answer and what it shows.
constexpr double kSheetFrames = 0.5;
constexpr double kTabFrames = 0.6;
// Frames for the prices the ready store writes into the lobby.
constexpr double kStoreReadyFrames = 0.5;
// Frames before a screenshot for the prices and pictures to land.
constexpr double kShotFrames = 1.0;
// Windows in which nothing more may arrive: a second configuration, a credit after a declined
// sheet; a credit of a payment still pending; the message of a purchase credited before its answer
// was lost; a second credit or message of one purchase, past the store's first retries.
constexpr double kNothingMoreWithin = 3.0;
constexpr double kPendingWithin = 8.0;
constexpr double kLateMessageWithin = 1.0;
constexpr double kNeverTwiceWithin = 12.0;

class StoreThroughTheLobby : public AccountSession {
 protected:
  // Signs a new guest in with the game configuration patched by `patch` (when not null).
  void signIn(lm::Language language = lm::Language::English, const json& patch = nullptr) {
    if (!patch.is_null()) server().control("POST", "/game-config", {{"patch", patch}});
    start(language);
    ASSERT_NO_FATAL_FAILURE(signInNewGuest("Buyer_1"));
    player_ = link_->hub().playerId();
    ASSERT_NE(player_, 0);
    ASSERT_TRUE(until([&] { return session_->store().IsInitialized(); }, 15s)) << "the stand-in store starts";
    advance(kStoreReadyFrames);
  }

  int counter(const char* name) {
    const std::string text = textAt(std::string(kUpper) + name + "/Amount");
    try {
      return std::stoi(text);
    } catch (...) {
      ADD_FAILURE() << name << " shows " << text;
      return -1;
    }
  }
  int balance(const char* colour) { return server().account(player_)[colour].get<int>(); }
  json ledger() { return server().control("GET", "/store/ledger")["ledger"]; }
  int buyChipsRequests() {
    int n = 0;
    for (const auto& r : server().requests()) n += r.path == "/api/buy_chips/";
    return n;
  }
  bool sheetShown() { return shown(std::string(kSheet)); }

  // A "+" (or the VIP button) of the top bar: the store on its tab.
  void openStore(const std::string& button, int tab) {
    tap(std::string(kUpper) + button);
    advance(past(kStoreIn, 2));
    ASSERT_TRUE(shown(std::string(kStore) + "Content")) << "the store after " << button;
    auto* screen = economy::BuyChips::Instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->currentTab(), tab) << button;
  }
  // A pack's buy button, then the sheet's buy.
  void buy(const std::string& pack) {
    tap(std::string(kStore) + "Content/" + pack + "/Buy");
    advance(kSheetFrames);
    ASSERT_TRUE(sheetShown()) << "the stand-in store's sheet for " << pack;
    tap(std::string(kSheet) + "Buy");
  }
  // Waits for the counter to reach `value` and stay there.
  bool counts(const char* name, int value) {
    if (!until([&] { return counter(name) == value; }, 20s)) return false;
    advance(past(shell::durations::kChipCount, 4));
    return counter(name) == value;
  }

  int player_ = 0;
};

TEST_F(StoreThroughTheLobby, RedAtX1GoldAndTheirPricesFromTheStore) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  const int red = counter("Red");
  ASSERT_EQ(red, balance("red"));
  ASSERT_NO_FATAL_FAILURE(openStore("Red/Plus", 0));
  EXPECT_EQ(textAt(std::string(kStore) + "Content/Red/Pack0/Buy/Label"), "$0.99") << "the store's price";
  EXPECT_EQ(textAt(std::string(kStore) + "Content/Red/Pack3/Amount"), "15500");
  EXPECT_FALSE(shown(std::string(kStore) + "Content/Red/Pack0/Ribbon3")) << "no sale at x1";
  ASSERT_NO_FATAL_FAILURE(buy("Red/Pack0"));
  advance(shell::durations::kChipCount / 4);
  EXPECT_LT(counter("Red"), red + 1000) << "counting";
  ASSERT_TRUE(counts("Red", red + 1000));
  EXPECT_EQ(balance("red"), red + 1000);
  ASSERT_EQ(ledger().size(), 1u);
  EXPECT_EQ(ledger()[0]["productId"], "qvr.1000.redchip");
  EXPECT_FALSE(sheetShown());
  EXPECT_TRUE(session_->standInStore().unfinished().empty()) << "confirmed once credited";

  // Gold from its own "+", on its own tab.
  tap(kStoreBack);
  advance(past(kScreenIn, 5));
  const int gold = counter("Gold");
  ASSERT_NO_FATAL_FAILURE(openStore("Gold/Plus", 1));
  EXPECT_EQ(textAt(std::string(kStore) + "Content/Gold/Pack1/Buy/Label"), "$2.99");
  ASSERT_NO_FATAL_FAILURE(buy("Gold/Pack1"));
  ASSERT_TRUE(counts("Gold", gold + 110));
  EXPECT_EQ(counter("Red"), red + 1000);
  EXPECT_EQ(ledger().size(), 2u);
}

TEST_F(StoreThroughTheLobby, AtX3ThePackGivesThreeTimesItsChipsUntilTheDiscountEnds) {
  // A discount of three that ends 20 s (real time) after the patch: time enough for a loaded
  // machine to sign in, open the store and buy before it ends.
  ASSERT_NO_FATAL_FAILURE(signIn(lm::Language::English, {{"packs", {{"hotOfferType", 3}, {"discountEndsInMs", 20000}}}}));
  const int red = counter("Red");
  ASSERT_NO_FATAL_FAILURE(openStore("Red/Plus", 0));
  const std::string pack = std::string(kStore) + "Content/Red/Pack2/";
  EXPECT_TRUE(shown(pack + "Ribbon3"));
  EXPECT_EQ(textAt(pack + "Ribbon3/Badge/X"), "3X");
  EXPECT_EQ(textAt(pack + "Ribbon3/New"), "16500");
  EXPECT_EQ(textAt(pack + "Ribbon3/Old"), "5500");
  EXPECT_EQ(textAt(pack + "Buy/Label"), "$9.99") << "row x3's price";
  ASSERT_NO_FATAL_FAILURE(buy("Red/Pack2"));
  ASSERT_TRUE(counts("Red", red + 16500));
  ASSERT_EQ(ledger().size(), 1u);
  EXPECT_EQ(ledger()[0]["productId"], "qvr.16500.redchip");

  // At its end the packs are x1 again and a new configuration is asked for.
  auto configs = [&] {
    int n = 0;
    for (const auto& r : server().requests()) n += r.path == "/api/getGameConfig/";
    return n;
  };
  const int before = configs();
  ASSERT_TRUE(until([&] { return !shown(pack + "Ribbon3"); }, 30s)) << "the discount ends";
  EXPECT_TRUE(shown(pack + "Ribbon1"));
  EXPECT_EQ(textAt(pack + "Buy/Label"), "$4.99");
  ASSERT_TRUE(settle([&] { return configs() == before + 1; })) << "one new configuration";
  advance(kNothingMoreWithin);
  EXPECT_EQ(configs(), before + 1) << "and only one";
  EXPECT_EQ(link::Account::current().discountType, 1);
}

TEST_F(StoreThroughTheLobby, AVipWeekShowsTheVipLookAndTheFirstWordOfTheNameThenItsGold) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  server().updateAccount(player_, {{"fullName", "Aram Petrosyan"}});
  EXPECT_FALSE(shown(std::string(kUpper) + "Avatar/VIPFrame"));
  const int red = counter("Red"), gold = counter("Gold");
  ASSERT_NO_FATAL_FAILURE(openStore("VIP", 2));
  EXPECT_EQ(textAt(std::string(kStore) + "Content/VIP/Period0/Buy/Label"), "$1.99");
  ASSERT_NO_FATAL_FAILURE(buy("VIP/Period0"));
  // The week pack's bonus: 20000 red and 50 gold; the gold starts a second after the red.
  ASSERT_TRUE(until([&] { return counter("Red") > red; }, 20s));
  EXPECT_TRUE(shown(std::string(kUpper) + "Avatar/VIPFrame")) << "the VIP look comes first";
  EXPECT_EQ(textAt(std::string(kUpper) + "Name"), "Aram");
  EXPECT_EQ(counter("Gold"), gold) << "the gold waits";
  ASSERT_TRUE(counts("Red", red + 20000));
  ASSERT_TRUE(counts("Gold", gold + 50));
  EXPECT_TRUE(link::Account::current().isVIP);
  EXPECT_GE(link::Account::current().GetVipDays(), 7);
  EXPECT_EQ(server().account(player_)["vip"], true);
}

TEST_F(StoreThroughTheLobby, CancelledDeclinedAndPendingPaymentsCreditNothingUntilPaid) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  const int red = counter("Red");
  ASSERT_NO_FATAL_FAILURE(openStore("Red/Plus", 0));

  // The sheet's own cancel.
  tap(std::string(kStore) + "Content/Red/Pack0/Buy");
  advance(kSheetFrames);
  ASSERT_TRUE(sheetShown());
  EXPECT_EQ(textAt(std::string(kSheet) + "Price"), "$0.99");
  tap(std::string(kSheet) + "Cancel");
  advance(kSheetFrames);
  EXPECT_FALSE(sheetShown());

  // Declined: the sheet says so; nothing more.
  server().control("POST", "/standin-store", {{"nextPurchase", "declined"}});
  ASSERT_NO_FATAL_FAILURE(buy("Red/Pack0"));
  ASSERT_TRUE(until([&] { return textAt(std::string(kSheet) + "Message") == lm::Store_Sheet_Declined(); }, 10s));
  tap(std::string(kSheet) + "OK");
  advance(kSheetFrames);
  EXPECT_FALSE(sheetShown());
  advance(kNothingMoreWithin);
  EXPECT_EQ(buyChipsRequests(), 0);
  EXPECT_EQ(counter("Red"), red);
  EXPECT_TRUE(inputEnabled());

  // Pending: nothing until the payment completes, then the chips arrive by themselves.
  server().control("POST", "/standin-store", {{"nextPurchase", "pending"}});
  ASSERT_NO_FATAL_FAILURE(buy("Red/Pack1"));
  ASSERT_TRUE(until([&] { return textAt(std::string(kSheet) + "Message") == lm::Store_Sheet_Pending(); }, 10s));
  tap(std::string(kSheet) + "OK");
  advance(kPendingWithin);
  EXPECT_EQ(buyChipsRequests(), 0);
  EXPECT_EQ(counter("Red"), red);
  EXPECT_EQ(server().control("POST", "/standin-store/complete", json::object())["completed"], 1);
  ASSERT_TRUE(counts("Red", red + 2500)) << "asked about again and credited";
  EXPECT_EQ(ledger().size(), 1u);
}

TEST_F(StoreThroughTheLobby, AFailedCreditShowsAMessageLeavesInputFreeAndCreditsOnceLater) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  struct Case {
    const char* name;
    std::function<void()> spoil, mend;
    // A connection cut before the answer may be sent again by the HTTP client itself, which then
    // gets the server's answer for a credited purchase: the player is told only when it was not.
    bool told = true;
  };
  auto http = [this](tess::testing::HttpBehaviour b) {
    return [this, b] { server().setHttpBehaviour("/api/buy_chips/", b); };
  };
  auto clear = [this] { server().clearHttpBehaviour("/api/buy_chips/"); };
  using Body = tess::testing::HttpBehaviour::Body;
  const std::vector<Case> cases = {
      {"500", http({.status = 500}), clear},
      {"an empty reply", http({.body = Body::Empty}), clear},
      {"not JSON", http({.body = Body::NotJson}), clear},
      {"a balance in words", http({.text = R"({"red":"x"})"}), clear},
      {"credited, then the answer lost",
       [this] { server().control("POST", "/standin-store", {{"verify", "credit-then-drop"}}); },
       [this] { server().control("POST", "/standin-store", {{"verify", "ok"}}); }, false},
      {"stalled", http({.stall = true}), clear},
  };
  ASSERT_NO_FATAL_FAILURE(openStore("Red/Plus", 0));
  std::size_t credited = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const int before = counter("Red");
    k.spoil();
    ASSERT_NO_FATAL_FAILURE(buy("Red/Pack0"));
    if (k.told) {
      ASSERT_TRUE(until([&] { return currentPopup<shell::MessagePopup>() != nullptr; }, 20s)) << "a message";
      advance(past(shell::FadePopup::kFadeDuration, 1));
      EXPECT_EQ(textAt(std::string(kMessage) + "Text"), lm::Store_CreditDelayed());
      EXPECT_TRUE(inputEnabled()) << "input free";
      EXPECT_EQ(counter("Red"), before) << "no credit shown";
      tap(std::string(kMessage) + "Buttons/Primary");
      advance(past(shell::FadePopup::kFadeDuration, 1));
    } else {
      ASSERT_TRUE(settle([&] { return ledger().size() == credited + 1; })) << "credited on the server";
      advance(kLateMessageWithin);
      if (shell::MessagePopup* m = currentPopup<shell::MessagePopup>()) {
        (void)m;
        tap(std::string(kMessage) + "Buttons/Primary");
        advance(past(shell::FadePopup::kFadeDuration, 1));
      }
    }
    k.mend();
    ++credited;
    ASSERT_TRUE(counts("Red", before + 1000)) << "credited once the server answers";
    EXPECT_EQ(balance("red"), before + 1000) << "on the server, once";
    EXPECT_EQ(ledger().size(), credited) << "one ledger entry per purchase";
    advance(kNeverTwiceWithin);
    EXPECT_EQ(counter("Red"), before + 1000) << "never twice";
    EXPECT_EQ(currentPopup<shell::MessagePopup>(), nullptr) << "told once";
  }
  EXPECT_EQ(counter("Red"), balance("red"));
}

// The store and the top bar in each language, for a person to look at: the red tab at x3 and (once
// the discount has ended) at x1, the gold and VIP tabs, the sheet, the top bar plain and with VIP.
class StoreScreenshots : public StoreThroughTheLobby, public ::testing::WithParamInterface<lm::Language> {};

TEST_P(StoreScreenshots, TheTabsTheSheetAndTheTopBar) {
  const lm::Language language = GetParam();
  const std::string suffix = language == lm::Language::Armenian ? "hy" : language == lm::Language::English ? "en" : "ru";
  ASSERT_NO_FATAL_FAILURE(signIn(language, {{"packs", {{"hotOfferType", 3}, {"discountEndsInMs", 9000}}}}));
  screenshot("store_topbar_" + suffix);
  ASSERT_NO_FATAL_FAILURE(openStore("Red/Plus", 0));
  advance(kShotFrames);
  screenshot("store_red_x3_" + suffix);
  tap(std::string(kStore) + "Tabs/Gold");
  advance(kTabFrames);
  EXPECT_EQ(economy::BuyChips::Instance()->currentTab(), 1);
  EXPECT_TRUE(shown(std::string(kStore) + "Content/Gold"));
  screenshot("store_gold_" + suffix);
  tap(std::string(kStore) + "Tabs/VIP");
  advance(kTabFrames);
  screenshot("store_vip_" + suffix);
  tap(std::string(kStore) + "Content/VIP/Period2/Buy");
  advance(kSheetFrames);
  ASSERT_TRUE(sheetShown());
  EXPECT_EQ(textAt(std::string(kSheet) + "Buy/Label"), lm::Store_Sheet_Buy());
  screenshot("store_sheet_" + suffix);
  tap(std::string(kSheet) + "Cancel");
  advance(kSheetFrames);
  tap(std::string(kStore) + "Tabs/Red");
  ASSERT_TRUE(until([&] { return !shown(std::string(kStore) + "Content/Red/Pack0/Ribbon3"); }, 20s)) << "x1 again";
  advance(kShotFrames);
  screenshot("store_red_x1_" + suffix);
  tap(std::string(kStore) + "Tabs/VIP");
  advance(kTabFrames);
  ASSERT_NO_FATAL_FAILURE(buy("VIP/Period0"));
  ASSERT_TRUE(until([&] { return shown(std::string(kUpper) + "Avatar/VIPFrame"); }, 20s));
  tap(kStoreBack);
  advance(past(kScreenIn + shell::durations::kVipGoldDelay + shell::durations::kChipCount, 3));
  screenshot("store_topbar_vip_" + suffix);
}

INSTANTIATE_TEST_SUITE_P(Languages, StoreScreenshots,
                         ::testing::Values(lm::Language::Armenian, lm::Language::English, lm::Language::Russian),
                         [](const auto& info) {
                           return std::string(info.param == lm::Language::Armenian  ? "Armenian"
                                              : info.param == lm::Language::English ? "English"
                                                                                    : "Russian");
                         });

}  // namespace
}  // namespace tess::app_test
