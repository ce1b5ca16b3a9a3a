#pragma once
// The purchasable tile of the quick-purchase popups (StorePopupItem): one red or gold pack with its
// price and its buy button; a red tile shows the store's discount while it runs (the multiplier, the
// base and the multiplied amount) and turns back to the regular amount when the discount ends. The
// hot-offer tile extends it.
//
// Main thread.

#include <chrono>
#include <functional>
#include <string>

#include "economy/durations.h"
#include "platform/core/task.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/views.h"

namespace tess::economy {

enum class ChipType { Red = 0, Gold = 1, Green = 2 };
// The pack: also its index 0 to 3 in the store's tables.
enum class ProductType { Small = 0, Medium = 1, Big = 2, BestValue = 3 };

// The device's clock the discounts are measured against (tests set their own).
using WallClock = std::function<std::chrono::system_clock::time_point()>;
WallClock& storeWallClock();
// Whether the account's discount runs now: a multiplier above 1 before its end.
bool discountRuns();

// What an offer hands to the tile of the store's offer tab: when it runs out, in milliseconds from
// when it is shown.
struct OfferDataContainer : shell::IViewDataContainer {
  double expireAt = 0;
};

class StorePopupItem : public scene::Component {
 public:
  // A running discount is checked this often (here and by the store's packs).
  static constexpr double kDiscountCheckSeconds = durations::kTick;
  enum class State { Regular = 0, Discount = 1 };

  // ---- set with the template ----
  ChipType _chipType = ChipType::Red;
  ProductType _productType = ProductType::Small;
  scene::Handle<scene::Text> _chipAmount, _chipAmountUndiscounted, _chipAmountDiscounted;
  scene::NodeHandle _discountRect;
  scene::Handle<scene::Text> _discountText, _price;
  scene::Handle<scene::Button> _buyButton;

  // Shows the price ("$ 4.99") and the tile's state: a red tile is discounted while the account's
  // discount (Account.discountType above 1) runs, until Account.discountEndDate.
  void Initialize(const std::string& currencyCode, const std::string& price, ChipType type);
  // The buy button: a red or gold tile buys its pack (a red one from the discount's row while it is
  // discounted); without a ready store it asks for the game configuration instead.
  void BuyButtonListener();

  // The offer tab's tile (the hot offer overrides them).
  virtual void InitializeOffer(const OfferDataContainer& data);
  virtual void DeInitializeOffer();

  State state() const { return _state; }
  int multiplier() const { return multiplier_; }

 protected:
  void onCreated() override;

 private:
  void showDiscount();
  void showRegular();
  int chipAmount() const;

  State _state = State::Regular;
  int multiplier_ = 1;
  std::chrono::duration<double> _discountEndSeconds{0};
  TaskHandle discountEnd_;
  SubscriptionBag clicks_;
};

}  // namespace tess::economy
