// The store screen and the quick-purchase tile on a manual clock, with a store that sells every
// product: the tile's discount for as long as the account's one discount runs and the row it buys
// from; the screen's buttons buy once per press however often they are bound, its offer tab comes
// once and goes when the offer runs out, and a VIP button's place is kept for the gold burst.
#include "economy/store_screen.h"

#include <gtest/gtest.h>

#include <map>

#include "economy/store.h"
#include "link/account.h"
#include "platform/scene/node.h"
#include "shell/shell_test_world.h"

namespace tess::economy {
namespace {

// Drives the store screen and one quick-purchase tile against a real IAPManager whose store
// records each purchase instead of charging for it. A press or tile call passes through the
// manager into the store's list of bought ids, so the tests read the chosen product there. The
// fixture controls two clocks, the wall clock that account end dates are compared with and the
// engine clock that runs timers, and pass() moves both together. The account and the wall-clock
// hook are global, so they are set up and put back around every test.
class SellingStore : public sdk::Store {
 public:
  void Initialize(const std::vector<std::string>& ids, sdk::StoreListener& l) override {
    for (const auto& id : ids) products[id] = {id, "1.99", "USD", id, true};
    // Set before the callback, so a listener that asks initialized() or looks up a price from
    // inside OnInitialized already gets an answer. All of this happens within Initialize, which
    // leaves the manager ready as soon as the fixture's constructor ends.
    ready = true;
    l.OnInitialized();
  }
  bool initialized() const override { return ready; }
  const sdk::StoreProduct* product(std::string_view id) const override {
    auto it = products.find(std::string(id));
    return it == products.end() ? nullptr : &it->second;
  }
  void Purchase(const std::string& id) override { bought.push_back(id); }
  void ConfirmPendingPurchase(const std::string&) override {}
  void Restore() override {}
  bool ready = false;
  std::map<std::string, sdk::StoreProduct> products;
  std::vector<std::string> bought;
};

struct StoreScreenTest : shell_test::ShellWorld {
  StoreScreenTest() {
    link::Account::current() = link::Account{};
    now = std::chrono::system_clock::now();
    // The hook captures this fixture, so the destructor has to replace it; otherwise later code
    // would read `now` from a destroyed object.
    storeWallClock() = [this] { return now; };
    manager = std::make_unique<IAPManager>(store, StoreServices{});
    manager->InitializePurchasing(1, 0);
  }
  ~StoreScreenTest() override {
    storeWallClock() = [] { return std::chrono::system_clock::now(); };
    link::Account::current() = link::Account{};
  }
  // Minutes pass on the device's clock and on the engine's.
  void pass(double seconds) {
    // The wall clock moves first, so a timer that fires during clock.advance already sees the
    // later time. Fractions below a millisecond are cut off.
    now += std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    clock.advance(seconds);
  }

  SellingStore store;
  // Built on a reference to `store` and declared after it, so the manager is destroyed while the
  // store still exists.
  std::unique_ptr<IAPManager> manager;
  std::chrono::system_clock::time_point now;
};

// Follows one tile through a discount, its end and two further Initialize calls. The tile is given
// only the parts it needs, and its change back to regular comes from the clock, with no call from
// the test.
TEST_F(StoreScreenTest, ARedTileShowsTheDiscountUntilItsEndAndBuysFromItsRow) {
  scene::Node* root = scene.createRoot("Tile");
  auto* tile = root->addComponent<StorePopupItem>();
  tile->_productType = ProductType::Big;
  tile->_chipAmount = root->createChild("Amount")->addComponent<scene::Text>();
  tile->_chipAmountUndiscounted = root->createChild("Undiscounted")->addComponent<scene::Text>();
  tile->_chipAmountDiscounted = root->createChild("Discounted")->addComponent<scene::Text>();
  tile->_discountRect = root->createChild("Discount");
  tile->_discountText = tile->_discountRect->createChild("Label")->addComponent<scene::Text>();
  tile->_price = root->createChild("Price")->addComponent<scene::Text>();
  clock.step(2);

  link::Account& a = link::Account::current();
  a.discountType = 2;
  // Counted from the fixture's `now`, not from real time, so the end is exactly 600 s of pass()
  // away.
  a.discountEndDate = now + std::chrono::minutes(10);
  tile->Initialize("AMD", "490", ChipType::Red);
  EXPECT_EQ(tile->_price->text(), "\u0564\u0580. 490");
  EXPECT_EQ(tile->state(), StorePopupItem::State::Discount);
  EXPECT_EQ(tile->_discountText->text(), "X2");
  // Big is the third red pack, 5500, and x2 makes 11000. Two labels show the old and the new
  // amount while the plain amount label is hidden.
  EXPECT_EQ(tile->_chipAmountUndiscounted->text(), "5500");
  EXPECT_EQ(tile->_chipAmountDiscounted->text(), "11000");
  EXPECT_FALSE(tile->_chipAmount->node().activeSelf());
  tile->BuyButtonListener();
  EXPECT_EQ(store.bought, std::vector<std::string>{"qvr.11000.redchip"}) << "row x2";

  // 540 of the 600 seconds are gone, so the discount still has a minute to run.
  pass(9 * 60);
  EXPECT_EQ(tile->state(), StorePopupItem::State::Discount);
  // Brings the total to 602 s, two past the end, which gives the tile time to notice it.
  pass(61 + 1);
  EXPECT_EQ(tile->state(), StorePopupItem::State::Regular) << "the account's end";
  EXPECT_EQ(tile->_chipAmount->text(), "5500");
  EXPECT_TRUE(tile->_chipAmount->node().activeSelf());
  EXPECT_FALSE(tile->_discountRect->activeSelf());
  tile->BuyButtonListener();
  EXPECT_EQ(store.bought.back(), "qvr.5500.redchip") << "row x1 once regular";

  // Gold is never discounted; an ended discount gives a regular red tile from the start.
  tile->Initialize("USD", "0.99", ChipType::Gold);
  EXPECT_EQ(tile->state(), StorePopupItem::State::Regular);
  EXPECT_EQ(tile->_chipAmount->text(), "500");
  tile->BuyButtonListener();
  EXPECT_EQ(store.bought.back(), "qvr.500.goldchip");
  // Nothing in the test clears discountType, so the end date already in the past is what keeps
  // this red tile regular.
  tile->Initialize("USD", "0.99", ChipType::Red);
  EXPECT_EQ(tile->state(), StorePopupItem::State::Regular);
}

// Builds a screen with just the parts under test, one red button, three VIP buttons and four tabs,
// and leaves the other lists empty. The screen therefore has to cope with lists shorter than its
// packs.
TEST_F(StoreScreenTest, ButtonsBuyOncePerPressTheOfferTabComesOnceAndAVipButtonsPlaceIsKept) {
  scene::Node* root = scene.createRoot("BuyChips");
  // Kept inactive while the lists are filled, so the screen is first enabled with its buttons and
  // tabs in place.
  root->setActive(false);
  auto* screen = root->addComponent<BuyChips>();
  for (int i = 0; i < 3; ++i) {
    scene::Node* b = root->createChild("VIP" + std::to_string(i));
    // The buttons stand at x 0, 100 and 200, so the kept position tells which one was pressed.
    b->transform().setLocalPosition({100.f * i, 20.f, 0.f});
    screen->buttonsVIP.emplace_back(b->addComponent<scene::Button>());
  }
  screen->buttonsRedChips.emplace_back(root->createChild("Red0")->addComponent<scene::Button>());
  for (int i = 0; i < 4; ++i) {
    scene::Node* t = root->createChild("Tab" + std::to_string(i));
    screen->tabToggles.emplace_back(t->addComponent<scene::Toggle>());
    screen->tabContentGameobjects.emplace_back(root->createChild("Content" + std::to_string(i)));
  }
  screen->tabToggles[3]->node().setActive(false);
  root->setActive(true);
  clock.step(2);

  BuyChips::Init();
  BuyChips::Init();  // a second configuration
  screen->buttonsRedChips[0]->onClick.raise();
  // Compares the whole list: a second binding left beside the first would put the same id in it
  // twice.
  EXPECT_EQ(store.bought, std::vector<std::string>{"qvr.1000.redchip"}) << "one purchase per press";

  screen->buttonsVIP[1]->onClick.raise();
  EXPECT_EQ(store.bought.back(), "qvr.1month.vip");
  EXPECT_EQ(BuyChips::GetBoughtVIPPosition().x, 100.f);

  BuyChips::EnableTab(2);
  EXPECT_EQ(screen->currentTab(), 2);
  EXPECT_TRUE(screen->tabContentGameobjects[2]->activeSelf());
  EXPECT_FALSE(screen->tabContentGameobjects[0]->activeSelf());

  OfferDataContainer offer;
  offer.expireAt = 5000;
  screen->InitializeOfferState(offer);
  EXPECT_TRUE(screen->tabToggles[3]->node().activeSelf());
  EXPECT_FLOAT_EQ(screen->tabToggles[0]->node().transform().anchoredPosition().x, -578.02f);
  // Moves a tab by hand as a marker. A second Initialize that laid the tabs out again would put it
  // back at -190.02.
  screen->tabToggles[1]->node().transform().setAnchoredPosition({0.f, 0.f});
  screen->InitializeOfferState(offer);  // again: nothing
  EXPECT_FLOAT_EQ(screen->tabToggles[1]->node().transform().anchoredPosition().x, 0.f);
  clock.advance(5.2);
  EXPECT_FALSE(screen->_hotOfferInitialized) << "the offer ran out";
  EXPECT_FALSE(screen->tabToggles[3]->node().activeSelf());
  // 413 is the last of the three-tab positions, so the layout is centred again without the offer.
  EXPECT_FLOAT_EQ(screen->tabToggles[2]->node().transform().anchoredPosition().x, 413.f);
  // The test last enabled tab 2, yet once the offer goes the first tab and its content are shown.
  EXPECT_EQ(screen->currentTab(), 0);
  EXPECT_TRUE(screen->tabContentGameobjects[0]->activeSelf());
}

}  // namespace
}  // namespace tess::economy
