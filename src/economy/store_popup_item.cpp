/*
 * Draws one pack tile and sends its buy click to IAPManager. Initialize picks the regular or the
 * discounted look; for a discounted tile it also starts a task that watches the discount and
 * returns the tile to regular. The state and multiplier set with the look decide which red row a
 * click buys, so the amount shown and the pack bought stay together.
 */
#include "economy/store_popup_item.h"

#include <fmt/format.h>

#include "economy/store.h"
#include "economy/store_screen.h"
#include "link/account.h"
#include "link/hub_requests.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "shell/extensions.h"

namespace tess::economy {

// Returned by reference so a caller can replace the clock; later discountRuns checks then follow
// the new one.
WallClock& storeWallClock() {
  static WallClock clock = [] { return std::chrono::system_clock::now(); };
  return clock;
}

bool discountRuns() {
  const link::Account& a = link::Account::current();
  // The end instant itself no longer counts as running.
  return a.discountType > 1 && storeWallClock()() < a.discountEndDate;
}

namespace {

void setShown(const scene::Handle<scene::Text>& t, bool shown) {
  if (scene::Text* text = t.get()) text->node().setActive(shown);
}

}  // namespace

void StorePopupItem::onCreated() {
  scene::Handle<StorePopupItem> self(this);
  if (scene::Button* b = _buyButton.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &StorePopupItem::BuyButtonListener));
}

int StorePopupItem::chipAmount() const {
  // A pack index past the end of the amounts table gives 0 instead of a read beyond it.
  const auto index = static_cast<std::size_t>(_productType);
  if (_chipType == ChipType::Gold) return index < BuyChips::chipsGold.size() ? BuyChips::chipsGold[index] : 0;
  return index < BuyChips::chipsRed.size() ? BuyChips::chipsRed[index] : 0;
}

void StorePopupItem::Initialize(const std::string& currencyCode, const std::string& price, ChipType type) {
  _chipType = type;
  if (scene::Text* t = _price.get()) t->setText(QuillonExtensions::IsoCurrencyCodeToSymbol(currencyCode) + " " + price);
  // A tile may be initialised again while its old check still runs; that task must not switch the
  // new look.
  discountEnd_.stop();
  if (type != ChipType::Red || !discountRuns()) {
    showRegular();
    return;
  }
  showDiscount();
  // The account's one end of the discount, checked once a second.
  discountEnd_ = startTask([](scene::Handle<StorePopupItem> self) -> Task {
    // The handle is a parameter, not a capture: parameters live in the coroutine's frame, while
    // the closure is gone after this statement.
    WaitSeconds second{kDiscountCheckSeconds};
    while (discountRuns()) {
      if (StorePopupItem* item = self.get()) {
        item->_discountEndSeconds = link::Account::current().discountEndDate - storeWallClock()();
      }
      co_await second;
    }
    if (StorePopupItem* item = self.get()) item->showRegular();
  }(scene::Handle<StorePopupItem>(this)));
}

void StorePopupItem::showDiscount() {
  _state = State::Discount;
  multiplier_ = link::Account::current().discountType;
  if (scene::Node* n = _discountRect.get()) n->setActive(true);
  if (scene::Text* t = _discountText.get()) t->setText(fmt::format("X{}", multiplier_));
  setShown(_chipAmount, false);
  const int base = chipAmount();
  setShown(_chipAmountUndiscounted, true);
  setShown(_chipAmountDiscounted, true);
  if (scene::Text* t = _chipAmountUndiscounted.get()) t->setText(std::to_string(base));
  // A base of 1000 at X3 shows 1000 and 3000.
  if (scene::Text* t = _chipAmountDiscounted.get()) t->setText(std::to_string(base * multiplier_));
}

void StorePopupItem::showRegular() {
  _state = State::Regular;
  multiplier_ = 1;
  // The discount's badge goes with it.
  if (scene::Node* n = _discountRect.get()) n->setActive(false);
  setShown(_chipAmountUndiscounted, false);
  setShown(_chipAmountDiscounted, false);
  setShown(_chipAmount, true);
  // A green tile's label keeps its own text, as chipAmount would read the red table for it.
  if (_chipType == ChipType::Green) return;
  if (scene::Text* t = _chipAmount.get()) t->setText(std::to_string(chipAmount()));
}

void StorePopupItem::BuyButtonListener() {
  if (_chipType == ChipType::Green) return;
  IAPManager* store = IAPManager::instance();
  if (!store || !store->IsInitialized()) {
    // The click is not remembered; the player has to press again once the store is ready.
    if (link::HubRequests* requests = link::HubRequests::instance()) requests->GetGameConfig();
    return;
  }
  const int pack = static_cast<int>(_productType);
  if (_chipType == ChipType::Gold) {
    IAPManager::PurchaseProduct_GoldChips(pack);
    return;
  }
  // X3 buys from row 2 and a regular tile from row 0, whatever discount the manager holds.
  IAPManager::PurchaseProduct_RedChips(pack, _state == State::Discount ? multiplier_ - 1 : 0);
}

void StorePopupItem::InitializeOffer(const OfferDataContainer&) {
  Log::info("store: the offer tab's tile shows no offer of its own");
}

void StorePopupItem::DeInitializeOffer() {}

}  // namespace tess::economy
