/*
 * Turns screen calls and store callbacks into one purchase path: an index is checked, the store's
 * purchase is started, ProcessPurchase queues what the store hands back, and the settle task asks
 * the server about the front of that queue until it is credited or refused. Prices and purchases
 * give nothing until InitializePurchasing has run and the store has answered with OnInitialized.
 * The static calls reach the manager through g_instance and do nothing, or return empty values,
 * while there is none.
 */
#include "economy/store.h"

#include <algorithm>

#include "link/reporting.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"

namespace tess::economy {
namespace {

IAPManager* g_instance = nullptr;

bool isOneOf(std::string_view id, const auto& ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

std::vector<std::string> IAPManager::catalogue() {
  std::vector<std::string> ids;
  for (const auto& row : productID_redChips)
    for (std::string_view id : row) ids.emplace_back(id);
  for (std::string_view id : productID_goldChips) ids.emplace_back(id);
  for (std::string_view id : productID_vip) ids.emplace_back(id);
  ids.emplace_back(_hotOfferId);
  return ids;
}

IAPManager::IAPManager(sdk::Store& store, StoreServices services) : store_(store), services_(std::move(services)) {
  g_instance = this;
}

IAPManager::~IAPManager() {
  // With a second manager built before the first is destroyed, the pointer already names the
  // second, and the first must leave it alone.
  if (g_instance == this) g_instance = nullptr;
}

IAPManager* IAPManager::instance() { return g_instance; }

bool IAPManager::IsInitialized() const { return state_ == State::Initialized && store_.initialized(); }

void IAPManager::report(const std::exception& e) const {
  if (services_.report) {
    services_.report(e);
  } else {
    Log::error("store: {}", e.what());
  }
}

// ---- start -----------------------------------------------------------------------------------------

void IAPManager::InitializePurchasing(int discount, std::int64_t endDate) {
  discount_ = discount;
  endDate_ = endDate;
  switch (state_) {
    case State::Initialized:
      callIfSet(services_.setNums, discount_, endDate_);
      return;
    case State::Initializing:
      return;  // one start at a time: its answer shows the discount kept now
    case State::Uninitialized:
      // Set before the call, so if the store answers from inside Initialize, the state its
      // callback leaves is not overwritten.
      state_ = State::Initializing;
      store_.Initialize(catalogue(), *this);
      return;
  }
}

void IAPManager::OnInitialized() {
  // Set before setNums runs, because a screen that asks back for prices gets none until
  // IsInitialized is true.
  state_ = State::Initialized;
  callIfSet(services_.hideWaitingScreen);
  callIfSet(services_.setNums, discount_, endDate_);
}

void IAPManager::OnInitializeFailed(const std::string& reason, const std::string& message) {
  Log::warning("store: not initialised: {}{}{}", reason, message.empty() ? "" : ": ", message);
  // Back to the start state, so the next InitializePurchasing tries again instead of returning
  // early.
  state_ = State::Uninitialized;
  callIfSet(services_.hideWaitingScreen);
}

// ---- prices ----------------------------------------------------------------------------------------

std::vector<std::string> IAPManager::prices(const std::vector<std::string_view>& ids) const {
  std::vector<std::string> out;
  if (!IsInitialized()) return out;
  for (std::string_view id : ids) {
    const sdk::StoreProduct* p = store_.product(id);
    // An id the store does not know still takes a place, so price i belongs to id i; an empty list
    // is kept for a store that is not ready.
    out.push_back(p ? p->price : std::string());
  }
  return out;
}

std::string IAPManager::currency(std::string_view id) const {
  const sdk::StoreProduct* p = IsInitialized() ? store_.product(id) : nullptr;
  return p ? p->currency : std::string();
}

std::vector<std::string> IAPManager::GetPrices_RedChips(int discount) {
  IAPManager* m = instance();
  // Here discount is the multiplier, counted from 1: 3 reads row 2, which begins with
  // qvr.3000.redchip. PurchaseProduct_RedChips takes the row itself, counted from 0.
  if (!m || discount < 1 || discount > static_cast<int>(productID_redChips.size())) return {};
  const auto& row = productID_redChips[static_cast<std::size_t>(discount - 1)];
  return m->prices({row.begin(), row.end()});
}

std::vector<std::string> IAPManager::GetPrices_GoldChips() {
  IAPManager* m = instance();
  return m ? m->prices({productID_goldChips.begin(), productID_goldChips.end()}) : std::vector<std::string>{};
}

std::vector<std::string> IAPManager::GetPrices_VIP() {
  IAPManager* m = instance();
  return m ? m->prices({productID_vip.begin(), productID_vip.end()}) : std::vector<std::string>{};
}

std::string IAPManager::GetCurrency_RedChips() {
  IAPManager* m = instance();
  return m ? m->currency(productID_redChips[0][0]) : std::string();
}

std::string IAPManager::GetCurrency_GoldChips() {
  IAPManager* m = instance();
  return m ? m->currency(productID_goldChips[0]) : std::string();
}

std::string IAPManager::GetCurrency_VIP() {
  IAPManager* m = instance();
  return m ? m->currency(productID_vip[0]) : std::string();
}

const sdk::StoreProduct* IAPManager::GetProductMetadata(std::string_view productId) const {
  return IsInitialized() ? store_.product(productId) : nullptr;
}

// ---- purchases -------------------------------------------------------------------------------------

void IAPManager::refuseIndex(const char* what, int discount, int index) const {
  report(link::PurchaseProductIndexOutOfRangeException(std::string(what) + ": no such product", discount, index));
}

void IAPManager::PurchaseProduct_RedChips(int index, int discount) {
  IAPManager* m = instance();
  if (!m) return;
  // Both numbers count from 0 and are checked before the casts to size_t, where a negative would
  // become huge. Discount 2 with index 1 buys qvr.7500.redchip.
  if (discount < 0 || discount >= static_cast<int>(productID_redChips.size()) || index < 0 ||
      index >= static_cast<int>(productID_redChips[0].size())) {
    m->refuseIndex("red chips", discount, index);
    return;
  }
  m->BuyProductID(std::string(productID_redChips[static_cast<std::size_t>(discount)][static_cast<std::size_t>(index)]));
}

void IAPManager::PurchaseProduct_GoldChips(int index) {
  IAPManager* m = instance();
  if (!m) return;
  if (index < 0 || index >= static_cast<int>(productID_goldChips.size())) {
    m->refuseIndex("gold chips", m->discount_, index);
    return;
  }
  m->BuyProductID(std::string(productID_goldChips[static_cast<std::size_t>(index)]));
}

void IAPManager::PurchaseProduct_VIP(int index) {
  IAPManager* m = instance();
  if (!m) return;
  if (index < 0 || index >= static_cast<int>(productID_vip.size())) {
    m->refuseIndex("VIP", m->discount_, index);
    return;
  }
  m->BuyProductID(std::string(productID_vip[static_cast<std::size_t>(index)]));
}

void IAPManager::BuyHotOffer() { BuyProductID(std::string(_hotOfferId)); }

void IAPManager::BuyProductID(const std::string& productId) {
  if (!IsInitialized()) return;
  const sdk::StoreProduct* p = store_.product(productId);
  if (!p || !p->available) {
    Log::warning("store: {} is not for sale now", productId);
    return;
  }
  store_.Purchase(productId);
}

void IAPManager::OnPurchaseFailed(const std::string& productId, sdk::PurchaseFailure failure) {
  // The store's own interface told the player; no credit follows.
  Log::info("store: the purchase of {} did not complete ({})", productId, sdk::toString(failure));
}

// ---- crediting -------------------------------------------------------------------------------------

sdk::PurchaseAnswer IAPManager::ProcessPurchase(const sdk::StorePurchase& purchase) {
  // The transaction id is the key, so a purchase delivered again while it is queued is not added
  // twice. Once settle has removed it, a new delivery is queued afresh.
  const bool known = std::any_of(unsettled_.begin(), unsettled_.end(), [&](const Unsettled& u) {
    return u.purchase.transactionId == purchase.transactionId;
  });
  if (!known) {
    // Queued before the task starts, since settle ends as soon as it finds the queue empty. A task
    // already running reaches the new entry in turn.
    unsettled_.push_back(Unsettled{purchase});
    if (!settling_.running()) settling_ = startTask(settle());
  }
  // Unfinished until the server has credited it.
  return sdk::PurchaseAnswer::Pending;
}

// One pass of the loop is one request for the front entry. A failed request leaves the entry at
// the front, so purchases behind it wait until it is credited or refused.
Task IAPManager::settle() {
  while (!unsettled_.empty()) {
    // A copy, because the entry is popped before credited still needs the purchase.
    const sdk::StorePurchase purchase = unsettled_.front().purchase;
    const bool reported = unsettled_.front().reported;
    const sdk::StoreProduct* product = store_.product(purchase.productId);
    // Shared with the reply closure, so a reply that comes after this coroutine is gone still has
    // a valid place to write to.
    auto outcome = std::make_shared<std::optional<link::BuyChipsOutcome>>();
    if (services_.sendBuyChips) {
      // Asks for failure reporting until one try has failed and set the flag. A product the store
      // does not know is sent with empty currency and price.
      services_.sendBuyChips(purchase.receipt, product ? product->currency : std::string(),
                             product ? product->price : std::string(), !reported,
                             [outcome](link::BuyChipsOutcome o) { *outcome = o; });
    } else {
      *outcome = link::BuyChipsOutcome::Failed;
    }
    // Named: a temporary awaitable holding a closure is destroyed twice by GCC 12 in a loop.
    WaitUntil answered{[outcome] { return outcome->has_value(); }};
    co_await answered;
    // Still the purchase asked about: ProcessPurchase appends at the back, and this task alone
    // removes entries.
    Unsettled& head = unsettled_.front();
    switch (**outcome) {
      case link::BuyChipsOutcome::Credited:
        unsettled_.pop_front();
        credited(purchase);
        break;
      case link::BuyChipsOutcome::Refused:
        Log::warning("store: the server refused transaction {}; it is kept for the next start", purchase.transactionId);
        // Uses the flag from before the request, so a player already told about a failed try gets
        // no second message.
        if (!reported && services_.showCreditDelayed) services_.showCreditDelayed(false);
        unsettled_.pop_front();
        break;
      case link::BuyChipsOutcome::Failed: {
        if (!head.reported && services_.showCreditDelayed) services_.showCreditDelayed(true);
        head.reported = true;
        // Read before doubling: the waits run 5, 10, 20, 40, 80, 160, 320 and then 600, where 640
        // is cut to the limit.
        const float wait = head.retrySeconds;
        head.retrySeconds = std::min(head.retrySeconds * 2.f, kLongestRetrySeconds);
        Log::info("store: transaction {} is asked about again in {} s", purchase.transactionId, wait);
        WaitSeconds pause{wait};
        co_await pause;
        break;
      }
    }
  }
}

void IAPManager::credited(const sdk::StorePurchase& purchase) {
  // Reached from the credited reply and nowhere else, since confirming lets the store finish the
  // purchase. Regular red packs and VIP periods raise no event.
  store_.ConfirmPendingPurchase(purchase.transactionId);
  if (isOneOf(purchase.productId, productID_goldChips)) onGoldChipPurchased.raise();
  if (purchase.productId == _hotOfferId) onHotOfferPurchased.raise();
}

}  // namespace tess::economy
