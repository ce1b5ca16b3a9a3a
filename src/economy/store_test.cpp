// The purchase flow against a scripted store and a scripted buy-chips request, on a manual clock:
// one start of the store at a time, the rows and their bounds, the prices; a completed purchase
// stays unfinished until the server credits it, then is confirmed with its notifications; a
// purchase the server did not answer is reported and shown once and asked again with a growing
// wait, one at a time; a refused one is reported and shown once and left for the next start.
#include "economy/store.h"

#include <gtest/gtest.h>

#include <map>

#include "link/reporting.h"
#include "shell/shell_test_world.h"

namespace tess::economy {
namespace {

using link::BuyChipsOutcome;

// Tests IAPManager with both of its outside partners held open: the store answers its start only
// when told to, and each buy-chips request waits with its callback until the test answers it. This
// lets a test look at the state between a question and its answer. Results are read from counters
// and lists filled by the service callbacks. Most tests call ready() first, and the clock has to
// move before requests go out or their answers take effect.
class ScriptedStore : public sdk::Store {
 public:
  void Initialize(const std::vector<std::string>& ids, sdk::StoreListener& l) override {
    ++starts;
    declared = ids;
    // Kept so that a test can answer later, or report a failed start by calling the listener
    // itself.
    listener = &l;
  }
  bool initialized() const override { return ready; }
  const sdk::StoreProduct* product(std::string_view id) const override {
    auto it = products.find(std::string(id));
    return it == products.end() ? nullptr : &it->second;
  }
  void Purchase(const std::string& id) override { bought.push_back(id); }
  void ConfirmPendingPurchase(const std::string& tx) override { confirmed.push_back(tx); }
  void Restore() override {}

  // The store answers its initialisation: every declared product at a price of its own.
  void answerReady() {
    ready = true;
    // The price is the product's position in the declared list, so "17.99" proves that the
    // eighteenth id was looked up.
    for (std::size_t i = 0; i < declared.size(); ++i)
      products[declared[i]] = {declared[i], std::to_string(i) + ".99", "USD", declared[i], true};
    listener->OnInitialized();
  }

  int starts = 0;
  bool ready = false;
  std::vector<std::string> declared, bought, confirmed;
  std::map<std::string, sdk::StoreProduct> products;
  sdk::StoreListener* listener = nullptr;
};

// One request as the manager sent it. Calling `done` plays the server's answer; `report` tells
// whether this attempt should report its own failure.
struct Sent {
  std::string receipt, currency, amount;
  bool report;
  std::function<void(BuyChipsOutcome)> done;
};

// Wires every service to a counter or list, so a test can check how often something happened as
// well as that it did.
struct StoreFlowTest : shell_test::ShellWorld {
  StoreFlowTest() {
    StoreServices s;
    s.hideWaitingScreen = [this] { ++hidden; };
    s.setNums = [this](int d, std::int64_t end) { nums.emplace_back(d, end); };
    s.report = [this](const std::exception& e) { reports.push_back(e.what()); };
    s.sendBuyChips = [this](const std::string& receipt, const std::string& currency, const std::string& amount,
                            bool report, std::function<void(BuyChipsOutcome)> done) {
      sent.push_back({receipt, currency, amount, report, std::move(done)});
    };
    s.showCreditDelayed = [this](bool retry) { messages.push_back(retry); };
    manager = std::make_unique<IAPManager>(store, std::move(s));
    golds = manager->onGoldChipPurchased.subscribe([this] { ++goldEvents; });
    hots = manager->onHotOfferPurchased.subscribe([this] { ++hotEvents; });
  }
  void ready() {
    manager->InitializePurchasing(1, 0);
    store.answerReady();
  }
  sdk::StorePurchase purchase(const std::string& id, const std::string& tx) { return {id, "receipt-" + tx, tx}; }

  ScriptedStore store;
  std::unique_ptr<IAPManager> manager;
  int hidden = 0, goldEvents = 0, hotEvents = 0;
  std::vector<std::pair<int, std::int64_t>> nums;
  std::vector<std::string> reports;
  std::vector<Sent> sent;
  std::vector<bool> messages;
  // Held as members so the handlers last for the whole test, and declared after the manager so
  // they go before it.
  Subscription golds, hots;
};

// Covers a configuration that arrives while the store is starting and one that arrives afterwards.
// The first only replaces the kept discount; the second goes straight to the screen.
TEST_F(StoreFlowTest, OneStartAtATimeAndEveryLaterDiscountReachesTheScreen) {
  manager->InitializePurchasing(3, 5000);
  manager->InitializePurchasing(2, 7000);  // a configuration while the store starts
  EXPECT_EQ(store.starts, 1);
  // Four red rows of four packs make 16, then come three gold packs, three VIP periods and the hot
  // offer, 23 in all. Prices elsewhere in these tests depend on this order.
  ASSERT_EQ(store.declared.size(), 23u);
  EXPECT_EQ(store.declared.front(), "qvr.1000.redchip");
  EXPECT_EQ(store.declared[4], "qvr.2000.redchip") << "row by row";
  EXPECT_EQ(store.declared.back(), "qvr.12500.redchip");
  EXPECT_FALSE(manager->IsInitialized());
  manager->BuyHotOffer();
  EXPECT_TRUE(store.bought.empty()) << "nothing before the store is ready";

  store.answerReady();
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_EQ(hidden, 1);
  // The whole list is compared: 3 with 5000 was replaced before the store answered and never
  // reached the screen.
  EXPECT_EQ(nums, (std::vector<std::pair<int, std::int64_t>>{{2, 7000}})) << "the discount kept meanwhile";
  manager->InitializePurchasing(2, 3600000);
  EXPECT_EQ(store.starts, 1) << "the store is not touched again";
  EXPECT_EQ(manager->endDate(), 3600000);
  EXPECT_EQ(nums.back(), (std::pair<int, std::int64_t>{2, 3600000}));
}

// A failed start must also end the "starting" state, or the next InitializePurchasing would be
// taken for a call during a start and never reach the store.
TEST_F(StoreFlowTest, BothFailuresHideTheWaitingScreenAndTheNextConfigurationStartsAgain) {
  for (const std::string message : {"", "billing unavailable"}) {
    manager->InitializePurchasing(1, 0);
    store.listener->OnInitializeFailed("unavailable", message);
    EXPECT_FALSE(manager->IsInitialized());
  }
  EXPECT_EQ(hidden, 2);
  EXPECT_EQ(store.starts, 2);
  manager->InitializePurchasing(1, 0);
  EXPECT_EQ(store.starts, 3);
}

// The two red-chip calls count rows differently. Purchases take a row from 0, so (3, 1) is the
// fourth pack of row x2, 15500 * 2 = 31000, and row 4 is out of range. Prices take the multiplier
// from 1, so 4 is the last valid value and 5 gives an empty list.
TEST_F(StoreFlowTest, RowsPacksAndTheirBounds) {
  ready();
  struct Case {
    std::function<void()> buy;
    const char* bought;  // nullptr: nothing, one report
  };
  const std::vector<Case> cases = {
      {[] { IAPManager::PurchaseProduct_RedChips(3, 1); }, "qvr.31000.redchip"},
      {[] { IAPManager::PurchaseProduct_RedChips(2, 2); }, "qvr.16500.redchip"},
      {[] { IAPManager::PurchaseProduct_RedChips(0, 4); }, nullptr},
      {[] { IAPManager::PurchaseProduct_RedChips(-1, 0); }, nullptr},
      {[] { IAPManager::PurchaseProduct_GoldChips(1); }, "qvr.110.goldchip"},
      {[] { IAPManager::PurchaseProduct_GoldChips(3); }, nullptr},
      {[] { IAPManager::PurchaseProduct_VIP(2); }, "qvr.365year.vip"},
      {[] { IAPManager::PurchaseProduct_VIP(-1); }, nullptr},
      {[this] { manager->BuyHotOffer(); }, "qvr.12500.redchip"},
  };
  for (const Case& k : cases) {
    store.bought.clear();
    reports.clear();
    k.buy();
    if (k.bought) {
      EXPECT_EQ(store.bought, std::vector<std::string>{k.bought});
      EXPECT_TRUE(reports.empty());
    } else {
      EXPECT_TRUE(store.bought.empty());
      EXPECT_EQ(reports.size(), 1u);
    }
  }
  IAPManager::PurchaseProduct_RedChips(0, 4);
  // The report names both numbers, so a bad call can be told from its text alone.
  EXPECT_NE(reports.back().find("discount 4 index 0"), std::string::npos) << reports.back();

  // Changed after the store became ready, so availability has to be checked at the time of
  // purchase, not remembered from the start.
  store.products["qvr.30.goldchip"].available = false;
  store.bought.clear();
  IAPManager::PurchaseProduct_GoldChips(0);
  EXPECT_TRUE(store.bought.empty()) << "not for sale now";

  const auto row1 = IAPManager::GetPrices_RedChips(1);
  EXPECT_EQ(row1, (std::vector<std::string>{"0.99", "1.99", "2.99", "3.99"}));
  // Row x4 starts after three rows of four, at position 12.
  EXPECT_EQ(IAPManager::GetPrices_RedChips(4).front(), "12.99");
  EXPECT_TRUE(IAPManager::GetPrices_RedChips(5).empty());
  EXPECT_EQ(IAPManager::GetPrices_VIP().size(), 3u);
  EXPECT_EQ(IAPManager::GetCurrency_GoldChips(), "USD");
}

// Walks a gold pack and then the hot offer from delivery to confirmation. Pending is the answer
// each time, because the store may finish a purchase only after the server's credit.
TEST_F(StoreFlowTest, APurchaseIsConfirmedAndAnnouncedOnlyOnceTheServerCreditedIt) {
  ready();
  EXPECT_EQ(manager->ProcessPurchase(purchase("qvr.110.goldchip", "t1")), sdk::PurchaseAnswer::Pending);
  EXPECT_EQ(manager->ProcessPurchase(purchase("qvr.110.goldchip", "t1")), sdk::PurchaseAnswer::Pending)
      << "delivered again: still one";
  clock.step(2);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].receipt, "receipt-t1");
  EXPECT_EQ(sent[0].currency, "USD");
  // The 16 red packs take positions 0 to 15 and the 30 gold pack 16, which puts the 110 pack at
  // 17.
  EXPECT_EQ(sent[0].amount, "17.99") << "the store's price of that product";
  EXPECT_TRUE(sent[0].report);
  EXPECT_EQ(goldEvents, 0) << "nothing before the server's credit";
  EXPECT_TRUE(store.confirmed.empty());
  sent[0].done(BuyChipsOutcome::Credited);
  clock.step(2);
  EXPECT_EQ(store.confirmed, std::vector<std::string>{"t1"});
  EXPECT_EQ(goldEvents, 1);
  EXPECT_EQ(hotEvents, 0);
  EXPECT_EQ(manager->unsettled(), 0u);

  manager->ProcessPurchase(purchase("qvr.12500.redchip", "t2"));
  clock.step(2);
  sent.back().done(BuyChipsOutcome::Credited);
  clock.step(2);
  // The hot offer's id ends in redchip, yet it raises its own event and leaves the gold count at
  // 1.
  EXPECT_EQ(hotEvents, 1);
  EXPECT_EQ(goldEvents, 1);
}

// Two purchases wait in line. The first fails four times before it is credited, and the second is
// not sent until then, so a failing purchase holds back the ones behind it.
TEST_F(StoreFlowTest, AnUnansweredPurchaseIsAskedAgainWithAGrowingWaitOneAtATime) {
  ready();
  manager->ProcessPurchase(purchase("qvr.1000.redchip", "a"));
  manager->ProcessPurchase(purchase("qvr.2500.redchip", "b"));
  clock.step(2);
  ASSERT_EQ(sent.size(), 1u) << "one request at a time";
  sent.back().done(BuyChipsOutcome::Failed);
  clock.step(1);
  EXPECT_EQ(messages, std::vector<bool>{true}) << "told once";
  for (float wait : {5.f, 10.f, 20.f}) {
    const std::size_t before = sent.size();
    // Stops just short of the wait and then steps just past it, so a request that is too early
    // fails the first check and one that is too late fails the second.
    clock.advance(wait - 0.2f);
    EXPECT_EQ(sent.size(), before) << "waits " << wait << " s";
    clock.advance(0.4);
    ASSERT_EQ(sent.size(), before + 1) << "asked again after " << wait << " s";
    EXPECT_EQ(sent.back().receipt, "receipt-a");
    EXPECT_FALSE(sent.back().report) << "reported once";
    sent.back().done(BuyChipsOutcome::Failed);
    clock.step(1);
  }
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(store.confirmed.empty());
  // After 5, 10 and 20 the next wait is 40 s; the extra half second carries the clock past it.
  clock.advance(40.5);
  sent.back().done(BuyChipsOutcome::Credited);
  clock.step(2);
  EXPECT_EQ(store.confirmed, std::vector<std::string>{"a"});
  ASSERT_EQ(sent.back().receipt, "receipt-b") << "the next purchase follows";
  // The one-time report is counted per purchase: the retries of a were silent, but b starts with
  // its own.
  EXPECT_TRUE(sent.back().report);

  // Refused: reported and shown once, left unfinished, not asked again.
  sent.back().done(BuyChipsOutcome::Refused);
  clock.step(2);
  // True told the player of a retry; false is the message for a refusal, which is not asked again.
  EXPECT_EQ(messages, (std::vector<bool>{true, false}));
  const std::size_t after = sent.size();
  // Longer than the longest wait of 600 s, so a retry still scheduled would show up here.
  clock.advance(700);
  EXPECT_EQ(sent.size(), after);
  EXPECT_EQ(store.confirmed, std::vector<std::string>{"a"});
  // The refused purchase no longer counts as unsettled, although it was never confirmed to the
  // store.
  EXPECT_EQ(manager->unsettled(), 0u);
}

// Measures ten waits in a row. Doubling from 5 gives 320 at the seventh; the eighth would be 640
// and is held at 600.
TEST_F(StoreFlowTest, TheWaitsDoubleUpToTenMinutes) {
  ready();
  manager->ProcessPurchase(purchase("qvr.1000.redchip", "a"));
  clock.step(2);
  std::vector<float> waits;
  for (int i = 0; i < 10; ++i) {
    sent.back().done(BuyChipsOutcome::Failed);
    const std::size_t before = sent.size();
    float waited = 0;
    // The limit lies above the 600 s cap, so a retry that never comes ends the loop and fails the
    // comparison instead of hanging the test.
    while (sent.size() == before && waited < 1000) {
      clock.advance(1);
      waited += 1;
    }
    waits.push_back(waited);
  }
  const std::vector<float> expected = {5, 10, 20, 40, 80, 160, 320, 600, 600, 600};
  ASSERT_EQ(waits.size(), expected.size());
  // The clock moves in whole seconds, so a measured wait can be off by up to one.
  for (std::size_t i = 0; i < waits.size(); ++i) EXPECT_NEAR(waits[i], expected[i], 1.f) << i;
}

}  // namespace
}  // namespace tess::economy
