#pragma once
// The purchase flow (IAPManager): the client's one way into the platform's store. It declares the
// catalogue (sixteen red packs in four discount rows, three gold packs, three VIP periods and the
// hot offer), starts the store once the game configuration has named the discount, gives the
// screens the store's prices, starts purchases, and hands every completed purchase to the server's
// buy-chips request, which verifies the receipt and credits it.
//
// A purchase stays unfinished in the store until the server has credited it: the store is answered
// Pending, and the purchase is confirmed (and the gold and hot-offer notifications raised) only
// after a reply that credits. A purchase the server did not answer (no reply, 5xx, unreadable) is
// reported once, shown to the player once, and asked again (after 5 s, doubling to 10 min, one
// request at a time) and at every start of the store; one it refused (4xx, or a reply that credits
// nothing) is reported and shown once and left unfinished for the next start. Nothing is credited
// here: the server's answer is shown by the wallet.
//
// Main thread.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "link/hub_requests.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/sdk/store.h"

namespace tess::economy {

// What the manager asks of the rest of the client; an unset one does nothing.
struct StoreServices {
  std::function<void()> hideWaitingScreen;
  // The store screen's prices and discount (BuyChips::SetNums).
  std::function<void(int discount, std::int64_t endDate)> setNums;
  std::function<void(const std::exception&)> report;
  // The buy-chips request (HubRequests::post_sendBuyChips).
  std::function<void(const std::string& receipt, const std::string& currency, const std::string& amount,
                     bool reportFailure, std::function<void(link::BuyChipsOutcome)> done)>
      sendBuyChips;
  // Tells the player, once per purchase, that its chips are not credited yet (refused: false).
  std::function<void(bool willRetry)> showCreditDelayed;
};

class IAPManager : public sdk::StoreListener, public TaskHost {
 public:
  static constexpr std::array<std::array<std::string_view, 4>, 4> productID_redChips{{
      {"qvr.1000.redchip", "qvr.2500.redchip", "qvr.5500.redchip", "qvr.15500.redchip"},
      {"qvr.2000.redchip", "qvr.5000.redchip", "qvr.11000.redchip", "qvr.31000.redchip"},
      {"qvr.3000.redchip", "qvr.7500.redchip", "qvr.16500.redchip", "qvr.46500.redchip"},
      {"qvr.4000.redchip", "qvr.10000.redchip", "qvr.22000.redchip", "qvr.62000.redchip"},
  }};
  static constexpr std::array<std::string_view, 3> productID_goldChips{"qvr.30.goldchip", "qvr.110.goldchip",
                                                                       "qvr.500.goldchip"};
  static constexpr std::array<std::string_view, 3> productID_vip{"qvr.1week.vip", "qvr.1month.vip",
                                                                 "qvr.365year.vip"};
  static constexpr std::string_view _hotOfferId = "qvr.12500.redchip";

  static constexpr float kFirstRetrySeconds = 5.f;
  static constexpr float kLongestRetrySeconds = 600.f;

  // The 23 ids in the order they are declared to the store.
  static std::vector<std::string> catalogue();

  // `store` must outlive the manager. The live manager is instance().
  IAPManager(sdk::Store& store, StoreServices services);
  ~IAPManager() override;
  IAPManager(const IAPManager&) = delete;
  IAPManager& operator=(const IAPManager&) = delete;

  static IAPManager* instance();

  bool IsInitialized() const;
  // Keeps the discount; starts the store unless it is started or starting already. An initialised
  // store's screen takes the new discount at once.
  void InitializePurchasing(int discount, std::int64_t endDate);

  // The store's prices ("4.99") of red row discount - 1 (multiplier 1 to 4), of the gold packs, of
  // the VIP periods; empty before the store is initialised and for a multiplier outside 1 to 4.
  static std::vector<std::string> GetPrices_RedChips(int discount);
  static std::vector<std::string> GetPrices_GoldChips();
  static std::vector<std::string> GetPrices_VIP();
  // The currency of the table's first product; empty before the store is initialised.
  static std::string GetCurrency_RedChips();
  static std::string GetCurrency_GoldChips();
  static std::string GetCurrency_VIP();
  const sdk::StoreProduct* GetProductMetadata(std::string_view productId) const;

  // Row `discount` (0 is x1) and pack `index`; anything outside the tables is reported
  // (PurchaseProductIndexOutOfRangeException) and buys nothing, for gold and VIP as for red.
  static void PurchaseProduct_RedChips(int index, int discount);
  static void PurchaseProduct_GoldChips(int index);
  static void PurchaseProduct_VIP(int index);
  void BuyHotOffer();
  // Starts the store's purchase when it is initialised and sells the product now; else nothing.
  void BuyProductID(const std::string& productId);

  Event<> onGoldChipPurchased, onHotOfferPurchased;

  int discount() const { return discount_; }
  std::int64_t endDate() const { return endDate_; }
  // Purchases the server has not credited yet that this run is settling.
  std::size_t unsettled() const { return unsettled_.size(); }

  // ---- the store's listener ----
  void OnInitialized() override;
  void OnInitializeFailed(const std::string& reason, const std::string& message) override;
  sdk::PurchaseAnswer ProcessPurchase(const sdk::StorePurchase& purchase) override;
  void OnPurchaseFailed(const std::string& productId, sdk::PurchaseFailure failure) override;

 private:
  enum class State { Uninitialized, Initializing, Initialized };
  struct Unsettled {
    sdk::StorePurchase purchase;
    bool reported = false;
    float retrySeconds = kFirstRetrySeconds;
  };

  void report(const std::exception& e) const;
  void refuseIndex(const char* what, int discount, int index) const;
  std::vector<std::string> prices(const std::vector<std::string_view>& ids) const;
  std::string currency(std::string_view id) const;
  Task settle();
  void credited(const sdk::StorePurchase& purchase);

  sdk::Store& store_;
  StoreServices services_;
  State state_ = State::Uninitialized;
  int discount_ = 1;
  std::int64_t endDate_ = 0;
  std::deque<Unsettled> unsettled_;
  TaskHandle settling_;
};

}  // namespace tess::economy
