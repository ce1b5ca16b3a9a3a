// Hot offers on a manual clock: the offer's record, the clock text in total hours, the price of the
// product that is bought, the popup's two states and its ends (time out, bought here or in the
// store), and the store's tile counting only while it is shown, to the same end.
#include "economy/hot_offer.h"

#include <gtest/gtest.h>

#include <map>

#include "economy/store.h"
#include "localisation/language.h"
#include "platform/scene/canvas.h"
#include "platform/scene/node.h"
#include "shell/popups_manager.h"
#include "shell/shell_test_world.h"

namespace tess::economy {
namespace {

namespace lm = LanguageManager;

// Store double that is ready at once and only records purchases. Success is never reported from
// here, so a test decides when a purchase completes.
class SellingStore : public sdk::Store {
 public:
  void Initialize(const std::vector<std::string>& ids, sdk::StoreListener& l) override {
    // Every requested product starts at 1.99 USD, so a price read from the wrong product shows up
    // in the label.
    for (const auto& id : ids) products[id] = {id, "1.99", "USD", id, true};
    // The hot-offer product alone gets 4.99, which is what the "ONLY NOW 4.99$" checks rely on.
    products[std::string(IAPManager::_hotOfferId)].price = "4.99";
    products["qvr.5500.redchip"].price = "0.99";
    // Set before the callback, so initialized() already answers true if the listener asks during
    // OnInitialized.
    listener = &l;
    l.OnInitialized();
  }
  bool initialized() const override { return listener != nullptr; }
  const sdk::StoreProduct* product(std::string_view id) const override {
    // Uses find, not operator[], which would add an empty product for an unknown id.
    auto it = products.find(std::string(id));
    return it == products.end() ? nullptr : &it->second;
  }
  void Purchase(const std::string& id) override { bought.push_back(id); }
  void ConfirmPendingPurchase(const std::string&) override {}
  void Restore() override {}
  sdk::StoreListener* listener = nullptr;
  std::map<std::string, sdk::StoreProduct> products;
  std::vector<std::string> bought;
};

// Builds the inner "data" text. Its own "expireAt" of 1 is a decoy: if Read used it, the offer
// would end 1 ms after it was read.
std::string data(int chips, const std::string& android = "qvr.12500.redchip") {
  return R"({"packageId":{"ios":"qvr.12500.redchip","android":")" + android +
         R"("},"offerType":"red","expireAt":1,"chipsValueWithoutDiscount":)" + std::to_string(chips) +
         R"(,"priceWithoutDiscount":4.99})";
}

TEST(HotOfferRecord, ReadsTheRecordWithTheEntrysTimeLeftAndRefusesWhatCannotBeShown) {
  const auto offer = HotOfferItemData::Read(data(2500), link::Json(5400000.0), 100.0);
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->chipsValueWithoutDiscount, 2500);
  EXPECT_EQ(offer->packageId.android, "qvr.12500.redchip");
  EXPECT_DOUBLE_EQ(offer->expireAt, 5400000.0) << "the entry's expireAt, not the record's";
  // 5400000 ms is 5400 s, added to the clock value 100 passed as `now`.
  EXPECT_DOUBLE_EQ(offer->endsAt, 100.0 + 5400.0);

  struct Case {
    const char* name;
    std::string text;
    link::Json expireAt;
  };
  // Each row spoils one thing. The first seven have a good time left and bad text or chips; the
  // last two have good text and a time left that is not a number.
  const Case refused[] = {
      {"not JSON", "{nope", link::Json(1000)},
      {"a list", "[1]", link::Json(1000)},
      {"no chips", R"({"packageId":{}})", link::Json(1000)},
      {"chips as text", R"({"chipsValueWithoutDiscount":"2500"})", link::Json(1000)},
      {"no chips to multiply", R"({"chipsValueWithoutDiscount":0})", link::Json(1000)},
      {"negative chips", R"({"chipsValueWithoutDiscount":-5})", link::Json(1000)},
      {"chips that overflow five times", R"({"chipsValueWithoutDiscount":3000000000})", link::Json(1000)},
      {"time left as text", data(2500), link::Json("5400000")},
      {"no time left", data(2500), link::Json(nullptr)},
  };
  for (const Case& c : refused) EXPECT_FALSE(HotOfferItemData::Read(c.text, c.expireAt, 0.0)) << c.name;
  // A past end is read (and shown as over), not refused.
  const auto past = HotOfferItemData::Read(data(10), link::Json(-5), 7.0);
  // The -5 ms is clamped to 0, so the end is exactly the `now` of 7.
  ASSERT_TRUE(past);
  EXPECT_DOUBLE_EQ(past->endsAt, 7.0);
}

// The offer's other keys are optional: each is matched as written and taken only as its JSON kind;
// one of another kind is passed over and the offer shown without it.
TEST(HotOfferRecord, ItsOptionalKeysAreTakenOnlyAsWrittenAndOfTheirKind) {
  struct Case {
    const char* what;
    const char* extra;  // keys after the chips
    std::string ios, android, offerType;
    double price;
  };
  // An expected empty text or 0 is the field's default, left in place because the key was absent
  // or passed over. The chips are added to each record by the loop, so every row is a valid offer.
  const Case cases[] = {
      {"all of them", R"("packageId":{"ios":"a","android":"b"},"offerType":"red","priceWithoutDiscount":4.99)", "a", "b",
       "red", 4.99},
      {"none", R"("other":1)", "", "", "", 0},
      {"ids as a text", R"("packageId":"a","offerType":"red")", "", "", "red", 0},
      {"one id of another kind", R"("packageId":{"ios":5,"android":"b"})", "", "b", "", 0},
      {"keys in other letter cases", R"("PackageId":{"ios":"a"},"offertype":"red","PriceWithoutDiscount":2,"packageId":{"IOS":"x"})",
       "", "", "", 0},
      {"a price as a text", R"("priceWithoutDiscount":"4.99","offerType":7)", "", "", "", 0},
      {"nulls", R"("packageId":null,"offerType":null,"priceWithoutDiscount":null)", "", "", "", 0},
      {"a whole price", R"("priceWithoutDiscount":3)", "", "", "", 3},
  };
  for (const Case& c : cases) {
    // Names the failing row in the output, since all rows share the same checks.
    SCOPED_TRACE(c.what);
    const auto offer =
        HotOfferItemData::Read(std::string(R"({"chipsValueWithoutDiscount":100,)") + c.extra + "}", link::Json(1000), 0.0);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->packageId.ios, c.ios);
    EXPECT_EQ(offer->packageId.android, c.android);
    EXPECT_EQ(offer->offerType, c.offerType);
    EXPECT_DOUBLE_EQ(offer->priceWithoutDiscount, c.price);
  }
  // The required chips key is just as strict, but a mismatch refuses the whole offer: another
  // letter case counts as missing, and 100.0 is a float, not an integer.
  EXPECT_FALSE(HotOfferItemData::Read(R"({"ChipsValueWithoutDiscount":100})", link::Json(1000), 0.0));
  EXPECT_FALSE(HotOfferItemData::Read(R"({"chipsValueWithoutDiscount":100.0})", link::Json(1000), 0.0));
}

TEST(HotOfferRecord, ClockCountsTotalHoursAndThePlatformPicksItsPackage) {
  // The sum 86400 + 3600 + 61 crosses a day and still counts on to 25 hours. 4.5 is rounded down,
  // while 2.99999f reads as 3 because the clock adds a thousandth before rounding down, to absorb
  // float error in tick values.
  const std::pair<double, const char*> clocks[] = {
      {5399, "01:29:59"}, {59, "00:00:59"}, {0.4, "00:00:00"}, {-3, "00:00:00"}, {86400 + 3600 + 61, "25:01:01"},
      {3 * 86400.0, "72:00:00"}, {4.5, "00:00:04"}, {2.99999f, "00:00:03"},
  };
  for (const auto& [seconds, text] : clocks) EXPECT_EQ(hotOfferClock(seconds), text) << seconds;

  HotOfferItemData d;
  d.packageId = {"ios.pack", "android.pack"};
  EXPECT_EQ(hotOfferShownProduct(d, "ios"), "ios.pack");
  EXPECT_EQ(hotOfferShownProduct(d, "android"), "android.pack");
  // A platform that is neither of the two falls to the android id.
  EXPECT_EQ(hotOfferShownProduct(d, "windows"), "android.pack");
}

// World with a ready store, an empty popup queue and recording services. Popups are built by hand
// and skip queueHotOffer, so its wait for the store and its table check are not exercised here.
struct HotOfferTest : shell_test::ShellWorld {
  HotOfferTest() {
    // The expected labels are English texts, so the language is fixed before any popup writes
    // them.
    lm::ApplyStoredLanguage(lm::Language::English);
    store_ = std::make_unique<IAPManager>(store, StoreServices{});
    // Reaches SellingStore::Initialize, which reports ready within the call, so prices are there
    // before the first popup opens.
    store_->InitializePurchasing(1, 0);
    root = scene.createRoot("Canvas");
    root->addComponent<scene::Canvas>();
    queue = root->createChild("Popups")->addComponent<shell::PopupsManager>();
    queue->inputSwitch = [](bool) {};
    // The services are static and these callbacks capture the fixture, which is why the destructor
    // empties them; left in place, they would point at a destroyed fixture.
    HotOfferPopup::services().openStoreOffer = [this] { ++storeOpened; };
    HotOfferPopup::services().initializeOfferState = [this](const HotOfferItemData& d) { tabOffers.push_back(d); };
  }
  ~HotOfferTest() override {
    HotOfferPopup::services() = {};
    lm::ApplyStoredLanguage(lm::Language::Armenian);
  }

  scene::Text* text(scene::Node* parent, const char* name) {
    return parent->createChild(name)->addComponent<scene::Text>();
  }
  // A popup laid out by hand, queued with an offer of `seconds` left.
  HotOfferPopup* open(double seconds, int chips = 2500) {
    // The handles must be set before Initialize, which writes the labels and starts the count. No
    // buttons are set, so the tests call the listeners directly.
    scene::Node* n = root->createChild("HotOfferPopup");
    auto* p = n->addComponent<HotOfferPopup>();
    p->_flameImage = n->createChild("Flame")->addComponent<scene::Image>();
    p->_title = text(n, "Title");
    p->_description = text(n, "Description");
    p->_cancelButtonText = text(n, "CancelLabel");
    p->_buyButtonText = text(n, "BuyLabel");
    p->_price = text(n, "Price");
    p->_timerText = text(n, "Timer");
    p->_unDiscountedChips = text(n, "Undiscounted");
    p->_chips = text(n, "Chips");
    // Read from the current clock, so `seconds` is the time left at opening. The result is
    // dereferenced unchecked, so `chips` must be a value Read accepts.
    auto offer = HotOfferItemData::Read(data(chips), link::Json(seconds * 1000), offerClockNow());
    p->Initialize(&*offer);
    queue->ShowPopup(p);
    popup = p;
    return p;
  }
  // The handle is empty once the popup is destroyed. The raw pointer from open() must not be used
  // after this turns true.
  bool popupGone() { return !popup.get(); }

  SellingStore store;
  // Declared after the store it was built on, so it is destroyed first, while that store still
  // exists.
  std::unique_ptr<IAPManager> store_;
  scene::Node* root = nullptr;
  shell::PopupsManager* queue = nullptr;
  scene::Handle<HotOfferPopup> popup;
  int storeOpened = 0;
  std::vector<HotOfferItemData> tabOffers;
};

TEST_F(HotOfferTest, ThePopupShowsFiveTimesTheChipsThePriceBoughtAndTheTimeLeftUntilItRunsOut) {
  HotOfferPopup* p = open(90 * 60);
  EXPECT_EQ(p->_timerText->text(), "01:29:59") << "the first tick comes at once, one second down";
  EXPECT_EQ(p->_unDiscountedChips->text(), "2500");
  EXPECT_EQ(p->_chips->text(), "12500");
  EXPECT_EQ(p->_price->text(), "ONLY NOW 4.99$") << "the price of the product that is bought";
  EXPECT_EQ(p->_title->text(), "Special offer");
  EXPECT_EQ(p->_buyButtonText->text(), "BUY NOW");
  ASSERT_EQ(tabOffers.size(), 1u) << "the store's offer tab gets the offer once";
  // The tab's value is worked out again from the end instant, so 1 ms of rounding is allowed.
  EXPECT_NEAR(tabOffers[0].expireAt, 5400000.0, 1.0);

  clock.advance(3600);
  EXPECT_EQ(p->_timerText->text(), "00:29:59");
  // Brings the total to 5398 s. The display runs one second ahead because of the immediate first
  // tick, so it reads 1, the last value that keeps the popup open.
  clock.advance(5398 - 3600);
  ASSERT_FALSE(popupGone());
  EXPECT_EQ(p->_timerText->text(), "00:00:01");
  // This step brings the tick that falls below one second and hides the popup; the next gives the
  // hiding time to finish.
  clock.advance(1.0);
  clock.advance(1.0);
  EXPECT_TRUE(popupGone()) << "hidden 5399 s after it opened";
  EXPECT_EQ(queue->currentPopup(), nullptr);
  EXPECT_TRUE(store.bought.empty());
}

TEST_F(HotOfferTest, ClosingAsksOnceWithTheTimeLeftThenOpensTheStoresOfferTab) {
  // 7800 s. One second passes before the press and about 0.4 s of fading before the text is
  // written, which leaves about 7798.6 s, shown as 02:09:58.
  HotOfferPopup* p = open(2 * 3600 + 600);
  clock.advance(1.0);
  p->CloseButtonListener();
  EXPECT_EQ(p->state(), HotOfferPopup::State::Confirmation);
  // Longer than the 0.8 s cross-fade, so both halves are done when the texts and alphas are
  // checked.
  clock.advance(1.0);
  EXPECT_EQ(p->_title->text(), "Are you sure?");
  EXPECT_EQ(p->_cancelButtonText->text(), "OK");
  EXPECT_NE(p->_description->text().find("for 02:09:58"), std::string::npos) << p->_description->text();
  EXPECT_FLOAT_EQ(p->_description->alpha(), 1.f);
  EXPECT_FLOAT_EQ(p->_flameImage->alpha(), 0.f) << "the flame stays hidden";
  EXPECT_EQ(storeOpened, 0);

  // Already in the confirmation state, so this press leaves for the store instead of asking again.
  p->CloseButtonListener();
  EXPECT_EQ(storeOpened, 1);
  clock.advance(1.0);
  EXPECT_TRUE(popupGone());
}

TEST_F(HotOfferTest, BuyingFromThePopupOrTheStoreBuysTheFixedProductAndTheCreditHidesThePopup) {
  HotOfferPopup* p = open(600);
  p->BuyNowButtonListener();
  ASSERT_EQ(store.bought, std::vector<std::string>{std::string(IAPManager::_hotOfferId)});
  clock.advance(2.0);
  EXPECT_FALSE(popupGone()) << "a purchase under way keeps the offer";
  // The double never reports success, so the event is raised by hand; the popup closes through its
  // own subscription to it.
  store_->onHotOfferPurchased.raise();
  clock.advance(1.0);
  EXPECT_TRUE(popupGone());

  // The store's tile buys the same product, whatever the offer names.
  scene::Node* n = root->createChild("Tile");
  auto* tile = n->addComponent<HotOfferItem>();
  // This offer names another android product, which must not change what the tile buys.
  auto offer = HotOfferItemData::Read(data(2500, "qvr.5500.redchip"), link::Json(60000), offerClockNow());
  tile->InitializeOffer(*offer);
  tile->BuyHotOffer();
  EXPECT_EQ(store.bought.back(), IAPManager::_hotOfferId);
  EXPECT_EQ(store.bought.size(), 2u);
}

TEST_F(HotOfferTest, TheStoresTileCountsOnlyWhileShownAndResumesAtTheSameEnd) {
  // The plain chip amount and the buy button are left unset, so this also runs the tile with empty
  // handles.
  scene::Node* n = root->createChild("Tile");
  auto* tile = n->addComponent<HotOfferItem>();
  tile->_timerText = text(n, "Timer");
  tile->_price = text(n, "Price");
  tile->_chipAmountUndiscounted = text(n, "Undiscounted");
  tile->_chipAmountDiscounted = text(n, "Discounted");
  auto offer = HotOfferItemData::Read(data(1000), link::Json(100000), offerClockNow());
  tile->InitializeOffer(*offer);
  EXPECT_EQ(tile->_chipAmountDiscounted->text(), "5000");
  EXPECT_EQ(tile->_price->text(), "ONLY NOW 4.99$");
  // 100000 ms is 100 s, and the first tick shows it one second down, at 99.
  EXPECT_EQ(tile->_timerText->text(), "00:01:39");
  clock.advance(10);
  EXPECT_EQ(tile->_timerText->text(), "00:01:29");
  // Deactivating the node runs onDisable, which stops the timer but keeps the offer.
  n->setActive(false);
  EXPECT_FALSE(tile->counting());
  clock.advance(30);
  EXPECT_EQ(tile->_timerText->text(), "00:01:29") << "nothing is written while hidden";
  // 10 s shown and 30 s hidden leave 60 of the 100; the restarted count ticks at once and shows
  // 59.
  n->setActive(true);
  EXPECT_EQ(tile->_timerText->text(), "00:00:59") << "the hidden time counted too: one end";
}

}  // namespace
}  // namespace tess::economy
