/*
 * Fills the store screen with prices and chip amounts, switches its tabs and passes its buy clicks
 * to IAPManager. SetNums brings in a discount, which selects the red prices, the look of the packs
 * and the row a click buys; a countdown task ends it and asks for a new configuration. A second
 * task ends the hot offer and takes its tab away. Both are started again when the screen is
 * enabled. The static calls find the screen through g_instance and do nothing until it has been
 * made.
 */
#include "economy/store_screen.h"

#include <utility>

#include <fmt/format.h>

#include "economy/store.h"
#include "link/account.h"
#include "link/hub_requests.h"
#include "link/reporting.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "shell/extensions.h"
#include "shell/graphic_fade.h"
#include "shell/node_tweens.h"
#include "shell/template_props.h"

namespace tess::economy {
namespace {

scene::Handle<BuyChips> g_instance;

// Matches the four red rows that IAPManager::GetPrices_RedChips can read.
constexpr int kMaxMultiplier = 4;
constexpr const char* kShineId = "storeShine";

void setActive(const scene::NodeHandle& h, bool on) {
  if (scene::Node* n = h.get()) n->setActive(on);
}

// Label lists may be shorter than the pack tables or hold empty handles; such places are skipped.
void setText(const std::vector<scene::Handle<scene::Text>>& labels, std::size_t i, const std::string& text) {
  if (i < labels.size())
    if (scene::Text* t = labels[i].get()) t->setText(text);
}

}  // namespace

BuyChips* BuyChips::Instance() { return g_instance.get(); }

void BuyChips::onCreated() {
  // Has to come first: SetNums below is static and finds this screen through Instance().
  g_instance = this;
  // The screen is made on its first show: a store that became ready before gives it its prices now.
  if (const IAPManager* store = IAPManager::instance(); store && store->IsInitialized())
    SetNums(store->discount(), store->endDate());
  // The hook is taken out before it is called, so it serves one creation, and a new hook set from
  // inside it is kept.
  if (auto hook = std::exchange(whenMade(), nullptr)) hook(*this);
}

std::function<void(BuyChips&)>& BuyChips::whenMade() {
  static std::function<void(BuyChips&)> hook;
  return hook;
}

void BuyChips::onDestroy() {
  tween::kill(kShineId);
  // A newer screen may have taken the place already; its handle must stay.
  if (g_instance.get() == this) g_instance.reset();
}

void BuyChips::onStart() {
  bindButtons();
  scene::Handle<BuyChips> self(this);
  for (std::size_t i = 0; i < tabToggles.size(); ++i) {
    if (scene::Toggle* t = tabToggles[i].get())
      toggleSubs_ += t->onValueChanged.subscribe([self](bool) {
        // The new value is ignored because showTabContents reads all the toggles again. The handle
        // covers a toggle that fires after the screen is gone.
        if (BuyChips* b = self.get()) b->showTabContents();
      });
  }
  showTabContents();
}

void BuyChips::onEnable() {
  // The shine pulses while the screen shows (slowly: the ambient pace draws it well enough).
  if (scene::Image* shine = imageShine.get()) {
    // The pulse loops without end, so a leftover one must go before another starts. The alpha is
    // then put back to 0.7, as a killed pulse can stop anywhere between 0.7 and 1.
    tween::kill(kShineId);
    shine->setColor({1.f, 1.f, 1.f, 0.7f});
    shell::colorTo(shine, {1.f, 1.f, 1.f, 1.f}, kShineSeconds)
        .setEase(tween::Ease::InOutExpo)
        .setLoops(-1, tween::LoopType::Yoyo)
        .setAmbient()
        .setId(kShineId);
  }
  startCountdown();
  startOfferTimer();
}

void BuyChips::onDisable() { tween::kill(kShineId); }

void BuyChips::report(const std::exception& e) const { link::ReportingService::instance().Send(e); }

// ---- buttons ------------------------------------------------------------------------------------------

void BuyChips::Init() {
  if (BuyChips* b = Instance()) b->bindButtons();
}

void BuyChips::bindButtons() {
  // Drops the earlier subscriptions first. onStart and Init both come here, and a button bound
  // twice would start two purchases with one click.
  buttonSubs_.clear();
  scene::Handle<BuyChips> self(this);
  auto bind = [&](const std::vector<scene::Handle<scene::Button>>& buttons, void (BuyChips::*buy)(int)) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      scene::Button* b = buttons[i].get();
      // An empty slot is passed over but still counts: with slot 1 empty, the button in slot 2
      // still buys pack 2.
      if (!b) continue;
      const int index = static_cast<int>(i);
      buttonSubs_ += b->onClick.subscribe([self, buy, index] {
        if (BuyChips* screen = self.get()) (screen->*buy)(index);
      });
    }
  };
  bind(buttonsRedChips, &BuyChips::PurchaseRedChips);
  bind(buttonsGoldChips, &BuyChips::PurchaseGoldChips);
  // A second set of buttons for the same gold packs, so its order has to follow the gold table
  // too.
  bind(buttonsGoldChipsNotEnough, &BuyChips::PurchaseGoldChips);
  bind(buttonsVIP, &BuyChips::PurchaseVIP);
}

// The member holds the multiplier, while the manager wants a row from 0: at x3 the pack comes from
// row 2. It is the same member SetRedChips sets along with the prices, so the click buys what the
// labels show.
void BuyChips::PurchaseRedChips(int index) { IAPManager::PurchaseProduct_RedChips(index, discount - 1); }

void BuyChips::PurchaseGoldChips(int index) { IAPManager::PurchaseProduct_GoldChips(index); }

void BuyChips::PurchaseVIP(int index) {
  // The position is noted before the purchase starts, so it tells which VIP button was pressed
  // last, even if that purchase never completes. A bad index leaves it unchanged and is reported
  // by PurchaseProduct_VIP.
  const auto i = static_cast<std::size_t>(index);
  if (index >= 0 && i < buttonsVIP.size())
    if (scene::Button* b = buttonsVIP[i].get()) vipBoughtPosition = b->node().transform().localPosition();
  IAPManager::PurchaseProduct_VIP(index);
}

scene::Vec3 BuyChips::GetBoughtVIPPosition() {
  BuyChips* b = Instance();
  return b ? b->vipBoughtPosition : scene::Vec3{};
}

// ---- prices and the discount ------------------------------------------------------------------------

void BuyChips::SetNums(int discount, std::int64_t endDate) {
  BuyChips* b = Instance();
  if (!b) return;
  b->SetRedChips(discount, endDate);
  b->SetVIPPrices();
  b->SetGoldChipsPrices();
}

void BuyChips::SetRedChips(int newDiscount, std::int64_t newEndDate) {
  // Nothing outside 1 to 4 may reach the discount member, because PurchaseRedChips turns it
  // straight into a row. A 5 is logged and handled as 1.
  if (newDiscount < 1 || newDiscount > kMaxMultiplier) {
    Log::error("store: a discount x{} has no prices; the packs are shown without it", newDiscount);
    newDiscount = 1;
  }
  endDate = newEndDate;
  // Empty while the store is not ready; the chip amounts, ribbons and backgrounds below are still
  // updated.
  const std::vector<std::string> prices = IAPManager::GetPrices_RedChips(newDiscount);
  currency = QuillonExtensions::IsoCurrencyCodeToSymbol(IAPManager::GetCurrency_RedChips());
  const bool sale = newDiscount != 1;
  for (std::size_t i = 0; i < chipsRed.size(); ++i) {
    for (const auto* ribbons : {&ribbonGameobjects1, &ribbonGameobjects2, &ribbonGameobjects3})
      if (i < ribbons->size()) setActive((*ribbons)[i], false);
    // Before the store is ready the labels keep what they show.
    if (i < prices.size()) setText(textsPricesRed, i, currency + prices[i]);
    const int base = chipsRed[i];
    setText(textsChips1, i, std::to_string(base));
    setText(textsChips2, i, std::to_string(base));
    // These labels are written during a sale and otherwise left as they are. A base of 1000 at x3
    // gives 1000, 3000 and "3X".
    if (sale) {
      setText(textsChips31, i, std::to_string(base));
      setText(textsChips32, i, std::to_string(base * newDiscount));
      setText(textsX, i, fmt::format("{}X", newDiscount));
    }
    // Sprite 0 is the regular background and sprite 1 the sale one; a list without the needed
    // sprite leaves the picture alone.
    const std::size_t picture = sale ? 1 : 0;
    if (i < backgroundsRedChips.size() && picture < backgroundSprites.size())
      if (scene::Image* img = backgroundsRedChips[i].get()) img->setSprite(backgroundSprites[picture]);
  }
  // Set before the countdown is started below, since startCountdown returns at once for a discount
  // of 1.
  discount = newDiscount;
  for (std::size_t i = 0; i < chipsRed.size(); ++i) {
    // All three ribbons of each pack were switched off above, so one at most is on now: the third
    // in a sale, otherwise the first for packs 0 and 2 and the second for packs 1 and 3.
    const auto& ribbons = sale ? ribbonGameobjects3 : (i % 2 == 0 ? ribbonGameobjects1 : ribbonGameobjects2);
    if (i < ribbons.size()) setActive(ribbons[i], true);
  }
  // A hidden screen starts its countdown in onEnable. A visible one stops the old countdown first,
  // because startCountdown leaves a running one in place.
  if (node().activeInHierarchy()) {
    countdown_.stop();
    startCountdown();
  }
}

void BuyChips::fillPrices(const std::vector<scene::Handle<scene::Text>>& labels, const std::vector<std::string>& prices,
                          const std::string& prefix, const char* what) const {
  // Stops at the first label without a price, so a short list makes one report and not one for
  // each label; the labels from there on keep their text. Three labels and no prices give a single
  // report that the store is not ready. Spare prices are ignored.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i >= prices.size()) {
      report(std::runtime_error(fmt::format("store: {} prices for {} labels of the {} ({})", prices.size(), labels.size(),
                                            what, prices.empty() ? "the store is not ready" : "too few")));
      return;
    }
    setText(labels, i, prefix + prices[i]);
  }
}

void BuyChips::SetVIPPrices() {
  fillPrices(textsPricesVIP, IAPManager::GetPrices_VIP(), QuillonExtensions::IsoCurrencyCodeToSymbol(IAPManager::GetCurrency_VIP()),
             "VIP periods");
}

void BuyChips::SetGoldChipsPrices() {
  const std::vector<std::string> prices = IAPManager::GetPrices_GoldChips();
  const std::string prefix = QuillonExtensions::IsoCurrencyCodeToSymbol(IAPManager::GetCurrency_GoldChips());
  fillPrices(textsPricesGold, prices, prefix, "gold packs");
  fillPrices(textPricesGoldNotEnough, prices, prefix, "gold packs (not enough gold)");
}

void BuyChips::startCountdown() {
  // onEnable can come here while a countdown still runs; a second one would end the same discount
  // twice.
  if (discount == 1 || countdown_.running()) return;
  countdown_ = startTask([](scene::Handle<BuyChips> self) -> Task {
    // The check comes before the first wait, so a screen shown after the end drops the discount
    // without a second's delay. The end is read from the account through discountRuns, not from
    // the endDate member.
    WaitSeconds second{1.0};
    while (discountRuns()) co_await second;
    if (BuyChips* b = self.get()) b->discountEnded();
  }(scene::Handle<BuyChips>(this)));
}

void BuyChips::discountEnded() {
  // Logged first, as SetRedChips overwrites the multiplier named here.
  Log::info("store: the x{} discount has ended; a new configuration is asked for", discount);
  // Clears the account's multiplier as well, so discountRuns is false for the tiles too, whatever
  // end date the account still holds.
  link::Account::current().discountType = 1;
  SetRedChips(1, 0);
  if (link::HubRequests* requests = link::HubRequests::instance()) requests->GetGameConfig();
}

// ---- tabs -------------------------------------------------------------------------------------------------

void BuyChips::EnableTab(int index) {
  BuyChips* b = Instance();
  if (!b) return;
  if (index < 0 || index >= static_cast<int>(b->tabToggles.size())) {
    Log::error("store: there is no tab {}", index);
    return;
  }
  // The other toggles go off before the chosen one goes on, and the contents are refreshed after
  // that, when one tab at most is on.
  for (std::size_t i = 0; i < b->tabToggles.size(); ++i)
    if (scene::Toggle* t = b->tabToggles[i].get(); t && static_cast<int>(i) != index) t->setIsOn(false, false);
  if (scene::Toggle* t = b->tabToggles[static_cast<std::size_t>(index)].get()) t->setIsOn(true, false);
  b->showTabContents();
}

void BuyChips::showTabContents() {
  for (std::size_t i = 0; i < tabContentGameobjects.size(); ++i) {
    const scene::Toggle* t = i < tabToggles.size() ? tabToggles[i].get() : nullptr;
    // Content i follows toggle i; content without a live toggle is hidden.
    setActive(tabContentGameobjects[i], t && t->isOn());
  }
}

int BuyChips::currentTab() const {
  for (std::size_t i = 0; i < tabToggles.size(); ++i)
    if (const scene::Toggle* t = tabToggles[i].get(); t && t->isOn()) return static_cast<int>(i);
  // No toggle is on, or there are none; callers must not use this as an index.
  return -1;
}

void BuyChips::Appear(bool value) {
  BuyChips* b = Instance();
  if (!b) return;
  if (value) {
    // Fading in waits for kAppearDelay, while fading out starts at once. Tabs and background get
    // the same times so that they move together.
    shell::fadeGroup(b->canvasGroupTabs.get(), 1.f, kAppearSeconds).setDelay(kAppearDelay);
    shell::fadeAlpha(b->imageBackground, 1.f, kAppearSeconds, kAppearDelay, tween::kDefaultEase);
  } else {
    shell::fadeGroup(b->canvasGroupTabs.get(), 0.f, kDisappearSeconds);
    shell::fadeAlpha(b->imageBackground, 0.f, kDisappearSeconds, 0.f, tween::kDefaultEase);
  }
}

void BuyChips::InitializeOfferState(const OfferDataContainer& data) {
  // An offer that arrives while another is shown is ignored, its end time included, until
  // DeInitializeOfferState clears the flag.
  if (_hotOfferInitialized) return;
  _hotOfferInitialized = true;
  // Makes room for the fourth tab, which is switched on next; the selected tab does not change.
  for (std::size_t i = 0; i < kFourTabsX.size() && i < tabToggles.size(); ++i)
    if (scene::Toggle* t = tabToggles[i].get()) t->node().transform().setAnchoredPosition({kFourTabsX[i], 0.f});
  if (tabToggles.size() > 3)
    if (scene::Toggle* t = tabToggles[3].get()) t->node().setActive(true);
  if (StorePopupItem* item = _hotOfferItem.get()) item->InitializeOffer(data);
  // One end instant: a hidden screen runs no task, so it looks at the end again when it shows.
  offerEndsAt_ = Engine::current().time().time + std::max(0.0, data.expireAt / 1000.0);
  startOfferTimer();
}

void BuyChips::startOfferTimer() {
  offerTimer_.stop();
  // Without an offer, or while tasks cannot run, no timer is started; offerEndsAt_ stays, and
  // onEnable calls this again.
  if (!_hotOfferInitialized || !tasksActive()) return;
  // The rest is worked out anew each time, so hidden time counts. With an end at 110 s, showing
  // the screen at 100 s waits 10 s, and showing it at 115 s removes the offer at once.
  const double left = offerEndsAt_ - Engine::current().time().time;
  if (left <= 0) {
    DeInitializeOfferState();
    return;
  }
  offerTimer_ = startTask([](scene::Handle<BuyChips> self, double seconds) -> Task {
    WaitSeconds wait{seconds};
    co_await wait;
    if (BuyChips* b = self.get()) b->DeInitializeOfferState();
  }(scene::Handle<BuyChips>(this), left));
}

void BuyChips::DeInitializeOfferState() {
  // Lets the next InitializeOfferState through.
  _hotOfferInitialized = false;
  offerTimer_.stop();
  // The screen returns to the first tab whichever tab was open, so the offer's tab is never left
  // selected while its toggle is hidden.
  if (!tabToggles.empty())
    if (scene::Toggle* t = tabToggles[0].get()) t->setIsOn(true, false);
  for (std::size_t i = 1; i < tabToggles.size(); ++i)
    if (scene::Toggle* t = tabToggles[i].get()) t->setIsOn(false, false);
  for (std::size_t i = 0; i < kThreeTabsX.size() && i < tabToggles.size(); ++i)
    if (scene::Toggle* t = tabToggles[i].get()) t->node().transform().setAnchoredPosition({kThreeTabsX[i], 0.f});
  if (tabToggles.size() > 3)
    if (scene::Toggle* t = tabToggles[3].get()) t->node().setActive(false);
  if (StorePopupItem* item = _hotOfferItem.get()) item->DeInitializeOffer();
  // Comes after the toggles are set, because the contents are chosen from them.
  showTabContents();
}

// ---- registration -----------------------------------------------------------------------------------------

void registerStoreComponents(scene::ComponentRegistry& r) {
  using shell::props::componentListProp;
  using shell::props::componentProp;
  using shell::props::nodeHandleProp;
  using shell::props::nodeListProp;
  using shell::props::spriteListProp;
  using B = BuyChips;
  // The names are the property keys a template uses, so they have to change together with the
  // templates. In the lists, position means pack or tab: entry i of the buttons, labels,
  // backgrounds and ribbons belongs to pack i, and entry i of the tab contents to toggle i.
  r.add<B>("BuyChips")
      .prop("buttonsRedChips", componentListProp<B, scene::Button>(&B::buttonsRedChips))
      .prop("buttonsGoldChips", componentListProp<B, scene::Button>(&B::buttonsGoldChips))
      .prop("buttonsVIP", componentListProp<B, scene::Button>(&B::buttonsVIP))
      .prop("buttonsGoldChipsNotEnough", componentListProp<B, scene::Button>(&B::buttonsGoldChipsNotEnough))
      .prop("textsPricesRed", componentListProp<B, scene::Text>(&B::textsPricesRed))
      .prop("textsPricesGold", componentListProp<B, scene::Text>(&B::textsPricesGold))
      .prop("textsPricesVIP", componentListProp<B, scene::Text>(&B::textsPricesVIP))
      .prop("textPricesGoldNotEnough", componentListProp<B, scene::Text>(&B::textPricesGoldNotEnough))
      .prop("textsChips1", componentListProp<B, scene::Text>(&B::textsChips1))
      .prop("textsChips2", componentListProp<B, scene::Text>(&B::textsChips2))
      .prop("textsChips31", componentListProp<B, scene::Text>(&B::textsChips31))
      .prop("textsChips32", componentListProp<B, scene::Text>(&B::textsChips32))
      .prop("textsX", componentListProp<B, scene::Text>(&B::textsX))
      .prop("backgroundsRedChips", componentListProp<B, scene::Image>(&B::backgroundsRedChips))
      .prop("backgroundSprites", spriteListProp(&B::backgroundSprites))
      .prop("ribbonGameobjects1", nodeListProp(&B::ribbonGameobjects1))
      .prop("ribbonGameobjects2", nodeListProp(&B::ribbonGameobjects2))
      .prop("ribbonGameobjects3", nodeListProp(&B::ribbonGameobjects3))
      .prop("imageShine", componentProp<B, scene::Image>(&B::imageShine))
      .prop("canvasGroupTabs", componentProp<B, scene::CanvasGroup>(&B::canvasGroupTabs))
      .prop("imageBackground", componentProp<B, scene::Graphic>(&B::imageBackground))
      .prop("tabContentGameobjects", nodeListProp(&B::tabContentGameobjects))
      .prop("tabToggles", componentListProp<B, scene::Toggle>(&B::tabToggles))
      .prop("_hotOfferItem", componentProp<B, StorePopupItem>(&B::_hotOfferItem));

  using S = StorePopupItem;
  // The spelling must match exactly, capitals included. Any other word fails with the message
  // below and leaves the tile's type as it was.
  auto chipType = [](S& s, scene::PropertyInput& in) {
    std::string v;
    if (!in.string(v)) return false;
    if (v == "Red") s._chipType = ChipType::Red;
    else if (v == "Gold") s._chipType = ChipType::Gold;
    else if (v == "Green") s._chipType = ChipType::Green;
    else return in.fail("expected Red, Gold or Green");
    return true;
  };
  auto productType = [](S& s, scene::PropertyInput& in) {
    std::string v;
    if (!in.string(v)) return false;
    // The name chosen here becomes the pack's index when the tile reads its amount or buys: "Big"
    // is 2, the third pack of its table.
    static const std::pair<const char*, ProductType> names[] = {
        {"Small", ProductType::Small}, {"Medium", ProductType::Medium}, {"Big", ProductType::Big},
        {"BestValue", ProductType::BestValue}};
    for (const auto& [name, type] : names)
      if (v == name) {
        s._productType = type;
        return true;
      }
    return in.fail("expected Small, Medium, Big or BestValue");
  };
  r.add<S>("StorePopupItem")
      .prop("_chipType", chipType)
      .prop("_productType", productType)
      .prop("_chipAmount", componentProp<S, scene::Text>(&S::_chipAmount))
      .prop("_chipAmountUndiscounted", componentProp<S, scene::Text>(&S::_chipAmountUndiscounted))
      .prop("_chipAmountDiscounted", componentProp<S, scene::Text>(&S::_chipAmountDiscounted))
      .prop("_discountRect", nodeHandleProp(&S::_discountRect))
      .prop("_discountText", componentProp<S, scene::Text>(&S::_discountText))
      .prop("_price", componentProp<S, scene::Text>(&S::_price))
      .prop("_buyButton", componentProp<S, scene::Button>(&S::_buyButton));
}

}  // namespace tess::economy
