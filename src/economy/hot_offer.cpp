/*
 * Turns a server entry into a timed offer and shows it in a queued popup and on a store tile.
 * queueHotOffer reads the entry through HotOfferItemData::Read, waits briefly for the store, then
 * hands the offer to the popup queue. The popup keeps its own copy, passes another to the store's
 * offer tab, and counts down until it runs out, is bought or is closed in two steps. The tile
 * works out the same end instant from the time left it is given and counts only while active.
 * Price and purchase go through IAPManager's fixed product, so the ids inside an offer affect
 * nothing but a log line.
 */
#include "economy/hot_offer.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "economy/durations.h"
#include "economy/store.h"
#include "link/json_fields.h"
#include "link/settings.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "shell/component_props.h"
#include "shell/extensions.h"
#include "shell/graphic_fade.h"
#include "shell/popups_manager.h"

namespace tess::economy {
namespace lm = LanguageManager;
namespace {

// Step of both countdowns, so the popup's clock and the tile's change at the same rate.
constexpr float kTickSeconds = durations::kTick;
// How long a hot offer waits for the store before it is dropped.
constexpr double kStoreWaitSeconds = 2.0;

// An empty handle is passed over, so a layout may leave out a label without breaking its owner.
void write(const scene::Handle<scene::Text>& t, const std::string& text) {
  if (scene::Text* x = t.get()) x->setText(text);
}

// Returns a reference, so the fallback is static: a local string would be gone before the caller
// read it.
const std::string& osType() {
  static const std::string fallback(link::Settings::kDefaultOsType);
  link::Settings* s = link::Settings::instance();
  return s ? s->osType : fallback;
}

// Whole seconds from a countdown's remaining value: a tick's value is a whole number of intervals
// below the start, up to float rounding.
double wholeSeconds(double seconds) { return std::floor(seconds + 1e-3); }

}  // namespace

// The offer's other keys are optional extras: each taken as written and only of its JSON kind, and
// passed over when garbled.
constexpr link::fields::ReadRules kOfferRules{.exactKeys = true, .exactKinds = true};
// A key of the wrong JSON kind leaves its field at the default and the rest of the offer still
// loads.
constexpr link::fields::FieldOptions<HotOfferItemData> kExtra{.wrongKind = link::fields::WrongKind::PassedOver};

const link::fields::FieldList<HotOfferItemData::PackageIds>& fieldsOf(const HotOfferItemData::PackageIds&) {
  using link::fields::field;
  using R = HotOfferItemData::PackageIds;
  // Declared again because the options are typed by record. One bad id does not lose the other:
  // {"ios":5,"android":"b"} gives an empty ios and "b".
  constexpr link::fields::FieldOptions<R> extra{.wrongKind = link::fields::WrongKind::PassedOver};
  // Built once, on the first call, and never deleted, so the returned reference stays valid even
  // while other statics are destroyed at exit.
  static const link::fields::FieldList<R>& list = *new link::fields::FieldList<R>{
      "packageId", {field<&R::ios>("ios", extra), field<&R::android>("android", extra)}, kOfferRules};
  return list;
}

const link::fields::FieldList<HotOfferItemData>& fieldsOf(const HotOfferItemData&) {
  using link::fields::field;
  using R = HotOfferItemData;
  // The record's own "expireAt" is not listed, so readOnto passes it by; the time left comes from
  // the surrounding entry.
  static const link::fields::FieldList<R>& list = *new link::fields::FieldList<R>{
      "hot offer",
      {field<&R::packageId>("packageId", kExtra), field<&R::offerType>("offerType", kExtra),
       field<&R::priceWithoutDiscount>("priceWithoutDiscount", kExtra)},
      kOfferRules};
  return list;
}

double offerClockNow() { return Engine::current().time().time; }

// Goes negative once the end has passed. Callers that show it or turn it into a time left clamp it
// to zero.
double HotOfferItemData::secondsLeft() const { return endsAt - offerClockNow(); }

// The required parts are checked before anything is filled in, so a refused offer never leaves
// half a record. `now` must be on offerClockNow(), because secondsLeft() later subtracts that
// clock from endsAt.
std::optional<HotOfferItemData> HotOfferItemData::Read(std::string_view dataText, const link::Json& expireAt,
                                                       double now) {
  // The last argument turns parse exceptions off. Broken text gives a discarded value, which is
  // not an object, so it takes the same exit as a list or a bare number.
  const nlohmann::json json = nlohmann::json::parse(dataText, nullptr, false);
  if (!json.is_object()) {
    Log::error("hot offer: the popup's data is not a JSON object; the offer is skipped");
    return std::nullopt;
  }
  if (!expireAt.is_number()) {
    Log::error("hot offer: the popup's \"expireAt\" is not a number; the offer is skipped");
    return std::nullopt;
  }
  HotOfferItemData d;
  const auto chips = json.find("chipsValueWithoutDiscount");
  // The order matters: get<long long>() throws on a text, so the kind is tested first. A value
  // written as 100.0 is a float and is refused. The upper bound keeps both the value and its
  // fivefold, at most 500,000,000, inside an int.
  if (chips == json.end() || !chips->is_number_integer() || chips->get<long long>() <= 0 ||
      chips->get<long long>() > 100'000'000) {
    Log::error("hot offer: \"chipsValueWithoutDiscount\" is not a positive whole number; the offer is skipped");
    return std::nullopt;
  }
  d.chipsValueWithoutDiscount = chips->get<int>();
  fieldsOf(d).readOnto(json, d);
  // A negative time left becomes 0, so the offer reads as over from `now` on and is not refused
  // here.
  d.expireAt = std::max(0.0, expireAt.get<double>());
  // Milliseconds to seconds: 5400000 ms read at clock 100 ends at 5500.
  d.endsAt = now + d.expireAt / 1000.0;
  // A differing id is only logged. The offer is kept, since price and purchase do not use the
  // named product.
  const std::string named = hotOfferShownProduct(d, osType());
  if (named != IAPManager::_hotOfferId)
    Log::warning("hot offer: the offer names the product \"{}\"; the store's hot offer {} is shown and bought", named,
                 IAPManager::_hotOfferId);
  return d;
}

// Hours are not wrapped at a day: 90061 s gives 25:01:01. Zero and negative values give 00:00:00.
std::string hotOfferClock(double seconds) {
  const long long s = seconds <= 0 ? 0 : static_cast<long long>(wholeSeconds(seconds));
  return fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

// Any platform other than "ios" gets the android id, "windows" included.
std::string hotOfferShownProduct(const HotOfferItemData& data, std::string_view os) {
  return os == "ios" ? data.packageId.ios : data.packageId.android;
}

// The offer is not used: the price belongs to the product that is bought, whatever the offer
// names. No store, no such product and an empty price all give an empty line.
std::string hotOfferPriceLine(const HotOfferItemData&) {
  IAPManager* store = IAPManager::instance();
  const sdk::StoreProduct* p = store ? store->GetProductMetadata(IAPManager::_hotOfferId) : nullptr;
  if (!p || p->price.empty()) return {};
  return lm::HotOffer_OnlyNow(p->price + QuillonExtensions::IsoCurrencyCodeToSymbol(p->currency));
}

// ---- the popup ---------------------------------------------------------------------------------------

HotOfferPopup::Services& HotOfferPopup::services() {
  // One set shared by every popup. Whoever installs callbacks that capture an object must clear
  // them before that object goes.
  static Services s;
  return s;
}

void HotOfferPopup::onCreated() {
  FadePopup::onCreated();
  scene::Handle<HotOfferPopup> self(this);
  if (scene::Button* b = _cancelButton.get())
    subs_ += b->onClick.subscribe(scene::whileAlive(self, &HotOfferPopup::CloseButtonListener));
  if (scene::Button* b = _buyButton.get())
    subs_ += b->onClick.subscribe(scene::whileAlive(self, &HotOfferPopup::BuyNowButtonListener));
}

// Makes its own copy of the offer, so the caller's may go afterwards. The countdown starts last,
// when the labels are filled and the purchase event is subscribed.
void HotOfferPopup::Initialize(const shell::IViewDataContainer* data) {
  const auto* offer = dynamic_cast<const HotOfferItemData*>(data);
  if (!offer) {
    Log::error("hot offer: the popup was given no offer; it closes");
    // data() dereferences _data, so even a popup that closes at once gets an empty record.
    _data = std::make_shared<HotOfferItemData>();
    hideThroughQueue();
    return;
  }
  _data = std::make_shared<HotOfferItemData>(*offer);
  _state = State::Offer;
  write(_title, lm::HotOffer_OfferTitle());
  write(_description, lm::HotOffer_OfferDescription());
  write(_cancelButtonText, lm::Guest1_Cancel());
  write(_buyButtonText, lm::Friends_BuyNow());
  // The store's tab counts from now to the same end.
  HotOfferItemData forTab = *_data;
  // The tile adds this value to the clock at its own start, so it must be the time left now. After
  // 10 s in the queue, an offer read with 5400000 ms passes on 5390000; the old value would end
  // the tile 10 s late.
  forTab.expireAt = std::max(0.0, _data->secondsLeft()) * 1000.0;
  if (services().initializeOfferState) services().initializeOfferState(forTab);
  if (IAPManager* store = IAPManager::instance()) {
    scene::Handle<HotOfferPopup> self(this);
    // Raised for a purchase begun here or on the store's tile, so either one closes the popup.
    subs_ += store->onHotOfferPurchased.subscribe(scene::whileAlive(self, &HotOfferPopup::OnPurchased));
  }
  write(_unDiscountedChips, std::to_string(_data->chipsValueWithoutDiscount));
  // Multiplied as long long, so the product is formed in the wider type.
  write(_chips, std::to_string(5LL * _data->chipsValueWithoutDiscount));
  write(_price, hotOfferPriceLine(*_data));
  scene::Handle<HotOfferPopup> self(this);
  _timer = std::make_unique<shell::CountDownTimer>(static_cast<float>(_data->secondsLeft()), kTickSeconds, *this,
                                                    scene::whileAlive(self, &HotOfferPopup::OnTimerTick));
  // Under one second the clock would read 00:00:00, the same limit at which OnTimerTick hides the
  // popup, so the countdown is not started.
  if (_data->secondsLeft() < 1.0) {
    Log::info("hot offer: the offer has run out already; the popup closes");
    hideThroughQueue();
    return;
  }
  _timer->Start();
}

void HotOfferPopup::OnTimerTick(float remainingSeconds) {
  write(_timerText, hotOfferClock(remainingSeconds));
  if (remainingSeconds < 1.f) hideThroughQueue();
}

// Shared end for time out, purchase, closing and a missing offer.
void HotOfferPopup::hideThroughQueue() {
  if (hiding_) return;
  // Set before hiding begins and never cleared, so a tick, a purchase and a click that arrive
  // together hide the popup once.
  hiding_ = true;
  // The countdown ends with the popup (it may be the caller now).
  if (auto* queue = shell::PopupsManager::Instance(); queue && queue->currentPopup() == this) {
    // HidePopup takes no argument and works on the queue's current popup, so it is called only
    // when that is this one; otherwise another popup would be hidden.
    queue->HidePopup();
  } else {
    // Still waiting in the queue: it goes without being shown.
    node().destroy();
  }
}

// The first press asks for confirmation, the second leaves and opens the store.
void HotOfferPopup::CloseButtonListener() {
  // Without this, a further press while the popup is going would open the store again.
  if (hiding_) return;
  if (_state == State::Offer) {
    _state = State::Confirmation;
    crossFade_.stop();
    crossFade_ = startTask(crossFade());
    return;
  }
  hideThroughQueue();
  // services() is static, so this call reads no member of the popup that was just told to go.
  if (services().openStoreOffer) services().openStoreOffer();
}

// Runs in two halves of 0.4 s. The fades of a half start together with equal length, so awaiting
// the description's covers the others. The texts change between the halves, while they are
// invisible. The flame is not faded back in.
Task HotOfferPopup::crossFade() {
  const float half = _transitionDuration / 2.f;
  shell::fadeAlpha(scene::Handle<scene::Graphic>(_flameImage.get()), 0.f, half, 0.f, tween::Ease::Linear);
  shell::fadeAlpha(scene::Handle<scene::Graphic>(_title.get()), 0.f, half, 0.f, tween::Ease::Linear);
  shell::fadeAlpha(scene::Handle<scene::Graphic>(_cancelButtonText.get()), 0.f, half, 0.f, tween::Ease::Linear);
  tween::Tween out = shell::fadeAlpha(scene::Handle<scene::Graphic>(_description.get()), 0.f, half, 0.f,
                                      tween::Ease::Linear);
  co_await out;
  write(_title, lm::HotOffer_ConfirmationTitle());
  write(_cancelButtonText, lm::Common_OK());
  // The time the offer stays in the store.
  write(_description, lm::HotOffer_ConfirmationDescription(hotOfferClock(_data ? _data->secondsLeft() : 0)));
  shell::fadeAlpha(scene::Handle<scene::Graphic>(_title.get()), 1.f, half, 0.f, tween::Ease::Linear);
  shell::fadeAlpha(scene::Handle<scene::Graphic>(_cancelButtonText.get()), 1.f, half, 0.f, tween::Ease::Linear);
  tween::Tween in = shell::fadeAlpha(scene::Handle<scene::Graphic>(_description.get()), 1.f, half, 0.f,
                                     tween::Ease::Linear);
  co_await in;
}

void HotOfferPopup::BuyNowButtonListener() {
  // The popup stays open during the purchase; OnPurchased closes it once the store reports
  // success.
  if (IAPManager* store = IAPManager::instance()) store->BuyHotOffer();
}

void HotOfferPopup::OnPurchased() { hideThroughQueue(); }

void HotOfferPopup::onDestroy() {
  // Subscriptions go first, so no button or store event reaches a popup that is being taken down.
  subs_.clear();
  if (_timer) _timer->Stop();
  _timer.reset();
  FadePopup::onDestroy();
}

// ---- the store's tile --------------------------------------------------------------------------------

void HotOfferItem::onCreated() {
  StorePopupItem::onCreated();
  scene::Handle<HotOfferItem> self(this);
  if (scene::Button* b = _hotOfferBuyButton.get())
    hotClicks_ += b->onClick.subscribe(scene::whileAlive(self, &HotOfferItem::BuyHotOffer));
}

// On data of another type it returns before touching _data, so an earlier offer stays as it was.
void HotOfferItem::InitializeOffer(const OfferDataContainer& data) {
  const auto* offer = dynamic_cast<const HotOfferItemData*>(&data);
  if (!offer) {
    Log::error("store: the offer tab was given no hot offer");
    return;
  }
  _data = std::make_shared<HotOfferItemData>(*offer);
  // The tab's time left counts from now: the same end as the popup's.
  _data->endsAt = offerClockNow() + offer->expireAt / 1000.0;
  if (scene::Text* t = _chipAmountUndiscounted.get()) {
    t->node().setActive(true);
    t->setText(std::to_string(_data->chipsValueWithoutDiscount));
  }
  if (scene::Text* t = _chipAmountDiscounted.get()) {
    t->node().setActive(true);
    t->setText(std::to_string(5LL * _data->chipsValueWithoutDiscount));
  }
  // The tile shows the undiscounted and fivefold amounts in their own labels, so the single amount
  // is switched off.
  if (scene::Text* t = _chipAmount.get()) t->node().setActive(false);
  write(_price, hotOfferPriceLine(*_data));
  // A hidden tile only keeps the offer; onEnable starts the count when it is shown.
  if (node().activeInHierarchy()) startCountdown();
}

// Dropping the data also keeps onEnable from starting a count for an offer that is gone.
void HotOfferItem::DeInitializeOffer() {
  if (_timer) _timer->Stop();
  _data.reset();
}

void HotOfferItem::onEnable() {
  StorePopupItem::onEnable();
  // The length is worked out again from endsAt, so hidden time counts: with 100 s left, 10 s shown
  // and 30 s hidden, it resumes from 60.
  if (_data) startCountdown();
}

void HotOfferItem::onDisable() {
  if (_timer) _timer->Stop();
  StorePopupItem::onDisable();
}

// Needs _data to be set; both callers see to that. The old timer is stopped before it is replaced,
// so a second offer does not leave two counts writing one label.
void HotOfferItem::startCountdown() {
  if (_timer) _timer->Stop();
  scene::Handle<HotOfferItem> self(this);
  _timer = std::make_unique<shell::CountDownTimer>(static_cast<float>(_data->secondsLeft()), kTickSeconds, *this,
                                                    scene::whileAlive(self, &HotOfferItem::OnTimerTick));
  _timer->Start();
}

void HotOfferItem::OnTimerTick(float remainingSeconds) {
  write(_timerText, hotOfferClock(remainingSeconds));
  // Keeps the inherited field at the current time left in ms, so a tick at 89 s stores 89000.
  if (_data) _data->expireAt = std::max(0.f, remainingSeconds) * 1000.0;
}

void HotOfferItem::BuyHotOffer() {
  if (IAPManager* store = IAPManager::instance()) store->BuyHotOffer();
}

// ---- arrival -----------------------------------------------------------------------------------------

void queueHotOffer(const link::Json& entry, std::function<bool()> inGame) {
  // "data" is JSON text inside a JSON string, which is why Read parses it a second time.
  const auto data = entry.find("data");
  const auto expireAt = entry.find("expireAt");
  if (data == entry.end() || !data->is_string() || expireAt == entry.end()) {
    Log::error("user popups: a hot-offer entry without a \"data\" text and \"expireAt\" is skipped");
    return;
  }
  auto offer = HotOfferItemData::Read(data->get<std::string>(), *expireAt, offerClockNow());
  if (!offer) return;
  if (offer->secondsLeft() < 1.0) {
    Log::info("hot offer: the offer has run out already; it is not shown");
    return;
  }
  auto* queue = shell::PopupsManager::Instance();
  if (!queue) {
    Log::warning("hot offer: no popup queue");
    return;
  }
  // The offer is captured by value because this may run up to 2 s later, when the local is gone.
  // inGame is asked at that moment, not on arrival, so a table opened during the wait also drops
  // the offer. An empty inGame counts as no table.
  auto show = [offer = *offer, inGame] {
    if (inGame && inGame()) {
      Log::info("hot offer: a table is showing; the offer is dropped");
      return;
    }
    if (auto* q = shell::PopupsManager::Instance()) q->ShowPopup<HotOfferPopup>(&offer);
  };
  IAPManager* store = IAPManager::instance();
  if (store && store->IsInitialized()) {
    show();
    return;
  }
  // The store gets 2 s to be ready, else the offer is dropped.
  queue->startTask([](std::function<void()> show) -> Task {
    // show is a parameter, not a capture: parameters move into the coroutine's frame, while
    // captures would stay in the lambda temporary, which is gone by the next frame.
    const double until = offerClockNow() + kStoreWaitSeconds;
    for (;;) {
      // Looked up again each frame, so a store created during the wait is found. Readiness is
      // tested before the deadline, so a store that is ready in the last frame still counts.
      IAPManager* s = IAPManager::instance();
      if (s && s->IsInitialized()) break;
      if (offerClockNow() >= until) {
        Log::info("hot offer: the store was not ready within 2 s; the offer is dropped");
        co_return;
      }
      co_await NextFrame{};
    }
    show();
  }(std::move(show)));
}

// ---- template names ----------------------------------------------------------------------------------

void registerHotOfferComponents(scene::ComponentRegistry& r) {
  using shell::props::componentProp;
  using P = HotOfferPopup;
  // Each text is the name under which a template sets the handle beside it, so renaming one means
  // changing the templates too.
  r.add<P>("HotOfferPopup")
      .prop("_flameImage", componentProp<P, scene::Image>(&P::_flameImage))
      .prop("_title", componentProp<P, scene::Text>(&P::_title))
      .prop("_description", componentProp<P, scene::Text>(&P::_description))
      .prop("_cancelButtonText", componentProp<P, scene::Text>(&P::_cancelButtonText))
      .prop("_buyButtonText", componentProp<P, scene::Text>(&P::_buyButtonText))
      .prop("_price", componentProp<P, scene::Text>(&P::_price))
      .prop("_timerText", componentProp<P, scene::Text>(&P::_timerText))
      .prop("_unDiscountedChips", componentProp<P, scene::Text>(&P::_unDiscountedChips))
      .prop("_chips", componentProp<P, scene::Text>(&P::_chips))
      .prop("_cancelButton", componentProp<P, scene::Button>(&P::_cancelButton))
      .prop("_buyButton", componentProp<P, scene::Button>(&P::_buyButton));
  using I = HotOfferItem;
  // The _chipAmount labels and _price are inherited from StorePopupItem but are registered here
  // under the tile's own type.
  r.add<I>("HotOfferItem")
      .prop("_chipAmount", componentProp<I, scene::Text>(&I::_chipAmount))
      .prop("_chipAmountUndiscounted", componentProp<I, scene::Text>(&I::_chipAmountUndiscounted))
      .prop("_chipAmountDiscounted", componentProp<I, scene::Text>(&I::_chipAmountDiscounted))
      .prop("_price", componentProp<I, scene::Text>(&I::_price))
      .prop("_timerText", componentProp<I, scene::Text>(&I::_timerText))
      .prop("_hotOfferBuyButton", componentProp<I, scene::Button>(&I::_hotOfferBuyButton));
}

}  // namespace tess::economy
