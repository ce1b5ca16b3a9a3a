#pragma once
// The desktop's store: a stand-in of our own for a platform store, backed for real by the stand-in
// provider of the local test server. Against any other server it has no provider: it does not
// initialise ("not available"), as on a platform without a store, and never reports a purchase.
//
// Its provider (tools/devserver/lib/store.js):
//   GET  /standin/store/products                 the catalogue {"products": [{id, price, currency, title}]}
//   POST /standin/store/purchase                 {productId, subject} -> {"status": "purchased" with
//                                                "transaction" {id, productId, receipt}, "pending",
//                                                "cancelled", "declined" or "unavailable"}
//   GET  /standin/store/transactions?subject=    the account's unconfirmed transactions
//   POST /standin/store/confirm                  {subject, transactionId}
// where "subject" is this device's store account, made on first use and kept with the platform's
// accounts.
//
// A purchase shows the store's own sheet (StoreSheet: product, price, Buy, Cancel), as a platform
// store shows its interface over the app; its cancellation, a declined payment, a pending payment
// and a failure are the sheet's to show. A completed purchase is written to the transactions file
// (atomically, before the app sees it) and stays there until the app confirms it; a pending one is
// asked about every few seconds until the provider completes it. At initialisation, and on Restore,
// every unfinished transaction (the file's and the provider's) is delivered again.
//
// Main thread; its waits run on the engine's clock.

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/core/task.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "platform/sdk/store.h"
#include "platform/storage/preferences.h"

namespace tess::net {
class HttpClient;
}
namespace tess::scene {
class ComponentRegistry;
}

namespace tess::sdk {

// Makes the sheet nameable in UI templates ("StoreSheet").
void registerStoreSheetComponents(scene::ComponentRegistry& registry);

// The words of the store's sheet, in the device's language.
struct StoreSheetTexts {
  std::string storeName, buy, cancel, ok, processing, declined, pending, failed;
};

// The stand-in store's sheet over the app: an offer (product, price, Buy, Cancel) or a notice (a
// message and OK). Its buttons call the handlers; Close removes it.
class StoreSheet : public scene::Component {
 public:
  scene::Handle<scene::Text> storeText, productText, priceText, messageText;
  scene::Handle<scene::Button> buyButton, cancelButton, okButton;
  scene::Handle<scene::Text> buyLabel, cancelLabel, okLabel;

  std::function<void()> onBuy, onCancel, onOk;

  void Offer(const StoreProduct& product, const StoreSheetTexts& texts);
  // The purchase is under way: no button until the provider answers.
  void Processing(const StoreSheetTexts& texts);
  void Notice(const std::string& message, const StoreSheetTexts& texts);
  void Close();

  // "$4.99", "₽99", "դր.490", or the code and the price for another currency.
  static std::string formatPrice(const StoreProduct& product);

 protected:
  void onCreated() override;

 private:
  void showButtons(bool offer, bool notice);
  SubscriptionBag clicks_;
};

class StandInStore : public Store, public TaskHost {
 public:
  static constexpr std::string_view kProductsPath = "/standin/store/products";
  static constexpr std::string_view kPurchasePath = "/standin/store/purchase";
  static constexpr std::string_view kTransactionsPath = "/standin/store/transactions";
  static constexpr std::string_view kConfirmPath = "/standin/store/confirm";
  // Where the unfinished transactions are kept (a JSON list of {id, productId, receipt}).
  static constexpr std::string_view kTransactionsKey = "standin.store.transactions";

  struct Config {
    // "https://host" of the provider; empty when the current server has none.
    std::function<std::string()> base;
    std::function<std::string()> caFile;
    net::HttpClient* http = nullptr;  // net::HttpClient::shared() when null
    std::chrono::milliseconds timeout{10000};
    // How often a pending payment is asked about.
    float pendingPollSeconds = 3.f;
    // Makes the sheet over the app; null when it cannot.
    std::function<StoreSheet*()> makeSheet;
    std::function<StoreSheetTexts()> texts;
  };

  // `accounts` keeps this device's store account; `transactions` the unfinished transactions (a
  // file readable by the user alone).
  StandInStore(Config config, Preferences& accounts, Preferences& transactions);
  ~StandInStore() override;

  bool available() const;

  void Initialize(const std::vector<std::string>& productIds, StoreListener& listener) override;
  bool initialized() const override { return initialized_; }
  const StoreProduct* product(std::string_view id) const override;
  void Purchase(const std::string& productId) override;
  void ConfirmPendingPurchase(const std::string& transactionId) override;
  void Restore() override;

  // This device's store account ("subject"), made and kept on first use.
  std::string subject();
  // The unfinished transactions of the file, in the order they came.
  std::vector<StorePurchase> unfinished() const;
  bool sheetShown() const { return sheet_.get() != nullptr; }

 private:
  using Reply = std::function<void(int status, std::string body)>;
  void request(std::string method, std::string_view path, std::string body, Reply done);
  void initialized(const std::string& body);
  void failInitialize(const std::string& reason, const std::string& message);
  void buy(const std::string& productId);
  void purchaseAnswered(const std::string& productId, int status, const std::string& body);
  // Keeps a completed purchase in the file, then hands it to the app.
  void completed(const StorePurchase& purchase);
  void deliver(const StorePurchase& purchase);
  void fetchOpenTransactions();
  void openTransactions(const std::string& body);
  void pollPending();
  bool keep(const StorePurchase& purchase);
  bool forget(const std::string& transactionId);
  void closeSheet();
  void notice(const std::string& message, std::function<void()> after);
  StoreSheetTexts texts() const;

  Config config_;
  Preferences& accounts_;
  Preferences& transactions_;
  StoreListener* listener_ = nullptr;
  std::vector<std::string> ids_;
  std::map<std::string, StoreProduct, std::less<>> products_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::set<std::string> pending_;    // transaction ids the provider holds as pending
  std::set<std::string> confirmed_;  // confirmed in this run (the provider may still list them)
  TaskHandle poll_;
  scene::Handle<StoreSheet> sheet_;
  Lifetime lifetime_;
};

}  // namespace tess::sdk
