#pragma once
// Hot offers: a time-limited pack the server offers one player, five times the chips of a normal
// pack for the same price. It arrives as a user popup and shows twice: as the hot-offer popup in
// the popup queue, and as the tile of the store's offer tab. Both show the pack, the price of the
// product that is bought (the store's one hot-offer product) and the time left, and both buy that
// product. Popup, tile and tab count down to one end instant, taken when the offer arrives.
//
// Main thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "economy/store_popup_item.h"
#include "link/payload.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/fade_popup.h"
#include "shell/widgets.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::link::fields {
template <class Record>
class FieldList;
}

namespace tess::economy {

// The clock offers count on: seconds of game time (tests step it).
double offerClockNow();

struct HotOfferItemData : OfferDataContainer {
  struct PackageIds {
    std::string ios, android;
  };
  PackageIds packageId;
  std::string offerType;
  int chipsValueWithoutDiscount = 0;
  double priceWithoutDiscount = 0;
  // When the offer ends, on offerClockNow(); `expireAt` (inherited) is the time left in ms when
  // it was read.
  double endsAt = 0;

  double secondsLeft() const;

  // The popup record's "data" text, with the end from the record's own `expireAt` (ms left),
  // counted from `now`. Nothing (logged) when the text is not a JSON object, the chips are not a
  // positive whole number or the time left is not a number.
  static std::optional<HotOfferItemData> Read(std::string_view dataText, const link::Json& expireAt, double now);
};

// The offer record's fields, for link/json_fields.h (the chips are read by hand: they must be there).
const link::fields::FieldList<HotOfferItemData::PackageIds>& fieldsOf(const HotOfferItemData::PackageIds&);
const link::fields::FieldList<HotOfferItemData>& fieldsOf(const HotOfferItemData&);

// The time left as "hh:mm:ss" with the total hours (a day and more shows 24 and above).
std::string hotOfferClock(double seconds);
// The product whose price is shown; packageId names the same pack on "ios" or another platform
// (a different one is logged once per reading: the fixed hot-offer product is what is bought).
std::string hotOfferShownProduct(const HotOfferItemData& data, std::string_view osType);
// "ONLY NOW 4.99$" in the current language with the store's price of the hot-offer product;
// empty while the store has no price for it.
std::string hotOfferPriceLine(const HotOfferItemData& data);

class HotOfferPopup : public shell::FadePopup {
 public:
  static constexpr std::string_view kPopupName = "HotOfferPopup";
  static constexpr float _transitionDuration = 0.8f;
  enum class State { Offer = 0, Confirmation = 1 };

  // What the popup reaches outside the economy; unset ones do nothing.
  struct Services {
    std::function<void(const HotOfferItemData&)> initializeOfferState;  // the store's offer tab
    std::function<void()> openStoreOffer;                               // the lobby at "BuyChips Offer"
  };
  static Services& services();

  // ---- set with the template ----
  scene::Handle<scene::Image> _flameImage;
  scene::Handle<scene::Text> _title, _description, _cancelButtonText, _buyButtonText, _price, _timerText,
      _unDiscountedChips, _chips;
  scene::Handle<scene::Button> _cancelButton, _buyButton;

  void Initialize(const shell::IViewDataContainer* data) override;
  void CloseButtonListener();
  void BuyNowButtonListener();
  void OnPurchased();
  void OnTimerTick(float remainingSeconds);

  State state() const { return _state; }
  const HotOfferItemData& data() const { return *_data; }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  Task crossFade();
  void hideThroughQueue();

  State _state = State::Offer;
  std::shared_ptr<HotOfferItemData> _data;
  std::unique_ptr<shell::CountDownTimer> _timer;
  TaskHandle crossFade_;
  bool hiding_ = false;
  SubscriptionBag subs_;
};

// The store's offer-tab tile: counts while it is active, to the offer's end.
class HotOfferItem : public StorePopupItem {
 public:
  scene::Handle<scene::Text> _timerText;
  scene::Handle<scene::Button> _hotOfferBuyButton;

  void InitializeOffer(const OfferDataContainer& data) override;
  void DeInitializeOffer() override;
  void BuyHotOffer();
  void OnTimerTick(float remainingSeconds);
  bool counting() const { return _timer && _timer->running(); }

 protected:
  void onCreated() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void startCountdown();
  std::shared_ptr<HotOfferItemData> _data;
  std::unique_ptr<shell::CountDownTimer> _timer;
  SubscriptionBag hotClicks_;
};

// A user-popup entry of type 1: read, then queued once the store is ready (within 2 s, and not
// while a table shows); dropped otherwise.
void queueHotOffer(const link::Json& entry, std::function<bool()> inGame);

void registerHotOfferComponents(scene::ComponentRegistry& registry);

}  // namespace tess::economy
