#pragma once
// The store screen (BuyChips): four tabs, red chips (four packs at the current discount multiplier,
// with its layout and ribbons), gold chips (three packs), VIP (three periods) and, while a hot offer
// runs, the hot offer. Its price labels show the store's prices, its buttons start purchases
// through the purchase flow (IAPManager), and while a discount runs it checks once a second for its
// end (Account.discountEndDate, the one end the screen and the quick-purchase tiles share): then it
// shows x1 again and asks for a new game configuration.
//
// Main thread. One per lobby; Instance() is the live one.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/store_popup_item.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/render/sprites.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/graphic.h"
#include "platform/scene/image.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/views.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::economy {

class BuyChips : public scene::Component {
 public:
  static constexpr std::array<int, 4> chipsRed{1000, 2500, 5500, 15500};
  static constexpr std::array<int, 3> chipsGold{30, 110, 500};
  static constexpr float kShineSeconds = 2.f;
  // The tabs and the background fade in this long after the screen starts to slide in, and out.
  static constexpr float kAppearDelay = 0.5f;
  static constexpr float kAppearSeconds = 0.2f;
  static constexpr float kDisappearSeconds = 0.1f;
  // The hot-offer tab's toggles: three tabs centred, or four with the offer.
  static constexpr std::array<float, 3> kThreeTabsX{-349.5f, 28.5f, 413.f};
  static constexpr std::array<float, 3> kFourTabsX{-578.02f, -190.02f, 194.48f};

  static BuyChips* Instance();
  static const std::array<int, 4>& ChipsRed() { return chipsRed; }
  static const std::array<int, 3>& ChipsGold() { return chipsGold; }

  // ---- set with the template ----
  std::vector<scene::Handle<scene::Button>> buttonsRedChips, buttonsGoldChips, buttonsVIP, buttonsGoldChipsNotEnough;
  std::vector<scene::Handle<scene::Text>> textsPricesRed, textsPricesGold, textsPricesVIP, textPricesGoldNotEnough;
  std::vector<scene::Handle<scene::Text>> textsChips1, textsChips2, textsChips31, textsChips32, textsX;
  std::vector<scene::Handle<scene::Image>> backgroundsRedChips;
  std::vector<render::SpriteHandle> backgroundSprites;
  std::vector<scene::NodeHandle> ribbonGameobjects1, ribbonGameobjects2, ribbonGameobjects3;
  scene::Handle<scene::Image> imageShine;
  scene::Handle<scene::CanvasGroup> canvasGroupTabs;
  scene::Handle<scene::Graphic> imageBackground;
  std::vector<scene::NodeHandle> tabContentGameobjects;
  std::vector<scene::Handle<scene::Toggle>> tabToggles;
  scene::Handle<StorePopupItem> _hotOfferItem;

  // ---- state ----
  int discount = 1;
  std::int64_t endDate = 0;
  std::string currency;
  scene::Vec3 vipBoughtPosition{};
  bool _hotOfferInitialized = false;

  // Binds the purchase buttons: one purchase per press, however often it runs.
  static void Init();
  // The red packs at `discount` (SetRedChips), then the VIP and the gold prices.
  static void SetNums(int discount, std::int64_t endDate);
  static void EnableTab(int index);
  // Fades the tab bar and the background in (after 0.5 s, over 0.2 s) or out (over 0.1 s).
  static void Appear(bool value);
  static scene::Vec3 GetBoughtVIPPosition();

  void SetRedChips(int discount, std::int64_t endDate);
  void SetVIPPrices();
  void SetGoldChipsPrices();
  void InitializeOfferState(const OfferDataContainer& data);
  // Run once by the screen when it is first made (it is made on its first show); an offer that
  // came before waits here.
  static std::function<void(BuyChips&)>& whenMade();
  void DeInitializeOfferState();
  void PurchaseRedChips(int index);
  void PurchaseGoldChips(int index);
  void PurchaseVIP(int index);
  int currentTab() const;
  bool countingDown() const { return countdown_.running(); }

 protected:
  void onCreated() override;
  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void bindButtons();
  void startCountdown();
  void discountEnded();
  void report(const std::exception& e) const;
  void fillPrices(const std::vector<scene::Handle<scene::Text>>& labels, const std::vector<std::string>& prices,
                  const std::string& prefix, const char* what) const;
  void showTabContents();
  void startOfferTimer();

  TaskHandle countdown_;
  TaskHandle offerTimer_;
  double offerEndsAt_ = 0;  // game time
  SubscriptionBag buttonSubs_, toggleSubs_;
};

void registerStoreComponents(scene::ComponentRegistry& registry);

}  // namespace tess::economy
