#pragma once
// In-app purchasing as the client uses it, whatever store lies beneath (on the desktop our own
// stand-in, platform/sdk/standin_store.h).
//
// The store is initialised once with the product ids the app sells; it answers with initialised or
// failed. Each product then has the store's price (a decimal text in the invariant form, "4.99"),
// its ISO 4217 currency, its title and whether it may be bought now. A purchase goes through the
// store's own interface; the store hands every completed purchase to the listener's
// ProcessPurchase with its receipt and transaction id, and the listener answers Complete (the store
// may forget it) or Pending (the app confirms it later with ConfirmPendingPurchase). A purchase that
// did not complete is reported once through OnPurchaseFailed. Until it is confirmed a transaction is
// unfinished: the store delivers it again on Restore and at its next initialisation, also after the
// app was killed.
//
// Main thread; the listener is called on it.

#include <string>
#include <string_view>
#include <vector>

namespace tess::sdk {

struct StoreProduct {
  std::string id;
  std::string price;     // decimal text, "4.99"; empty when the store does not sell it
  std::string currency;  // ISO 4217, "USD"
  std::string title;
  bool available = false;
};

struct StorePurchase {
  std::string productId;
  std::string receipt;
  std::string transactionId;
};

enum class PurchaseAnswer { Complete, Pending };
enum class PurchaseFailure { Cancelled, Declined, Unavailable, Error };

std::string_view toString(PurchaseFailure failure);

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized() = 0;
  // `reason` is short ("not available", "unavailable"); `message` says more (may be empty).
  virtual void OnInitializeFailed(const std::string& reason, const std::string& message) = 0;
  virtual PurchaseAnswer ProcessPurchase(const StorePurchase& purchase) = 0;
  virtual void OnPurchaseFailed(const std::string& productId, PurchaseFailure failure) = 0;
};

class Store {
 public:
  virtual ~Store() = default;
  // Starts the store for these products; the listener (which must outlive the store's use) hears
  // the result on a later frame.
  virtual void Initialize(const std::vector<std::string>& productIds, StoreListener& listener) = 0;
  virtual bool initialized() const = 0;
  // One of the products given to Initialize, or nullptr.
  virtual const StoreProduct* product(std::string_view id) const = 0;
  virtual void Purchase(const std::string& productId) = 0;
  virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
  // Delivers every unfinished transaction to the listener again.
  virtual void Restore() = 0;
};

}  // namespace tess::sdk
