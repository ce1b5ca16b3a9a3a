// The stand-in store against a server that has none: it does not initialise ("not available", on a
// later frame, as a platform without a store answers), sells nothing and sends nothing.
#include "platform/sdk/standin_store.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/storage/preferences.h"

namespace tess::sdk {
namespace {

// Records each callback so the test can check both what arrived and how often. Every purchase is
// answered Pending, and the counter makes a delivered purchase visible even if it is never
// confirmed.
struct Listener : StoreListener {
  void OnInitialized() override { ++initialized; }
  void OnInitializeFailed(const std::string& reason, const std::string&) override { failures.push_back(reason); }
  PurchaseAnswer ProcessPurchase(const StorePurchase&) override {
    ++purchases;
    return PurchaseAnswer::Pending;
  }
  void OnPurchaseFailed(const std::string& id, PurchaseFailure f) override { failed.emplace_back(id, f); }
  int initialized = 0, purchases = 0;
  std::vector<std::string> failures;
  std::vector<std::pair<std::string, PurchaseFailure>> failed;
};

TEST(StandInStoreTest, AgainstAServerWithoutItsProviderTheStoreIsNotAvailable) {
  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  ManualClock clock{engine, 0.05};
  MemoryPreferences accounts, transactions;
  int sheets = 0;
  StandInStore::Config config;
  config.base = [] { return std::string(); };
  // The factory only counts its calls, so the check on sheets below shows whether the store ever
  // asked for one.
  config.makeSheet = [&]() -> StoreSheet* {
    ++sheets;
    return nullptr;
  };
  StandInStore store(std::move(config), accounts, transactions);
  Listener listener;
  EXPECT_FALSE(store.available());
  store.Initialize({"qvr.1000.redchip"}, listener);
  EXPECT_TRUE(listener.failures.empty()) << "the answer comes on a later frame";
  clock.step(2);
  // Comparing the whole list also proves that the failure was reported exactly once over the two
  // steps.
  EXPECT_EQ(listener.failures, std::vector<std::string>{"not available"});
  EXPECT_EQ(listener.initialized, 0);
  EXPECT_FALSE(store.initialized());
  store.Purchase("qvr.1000.redchip");
  // The refusal is expected before the clock moves again, unlike the answer to Initialize. The
  // assertion must stop the test on a wrong size because the next line reads element 0.
  ASSERT_EQ(listener.failed.size(), 1u);
  EXPECT_EQ(listener.failed[0].second, PurchaseFailure::Unavailable);
  EXPECT_EQ(sheets, 0) << "no sheet without a store";
  store.Restore();
  // Stepping after Restore gives deferred deliveries a chance to arrive before the count is
  // checked.
  clock.step(2);
  EXPECT_EQ(listener.purchases, 0) << "never a purchase";
  EXPECT_FALSE(accounts.hasKey("standin.store.subject")) << "no store account is made";
}

}  // namespace
}  // namespace tess::sdk
