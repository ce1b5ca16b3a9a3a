// The gift views on their templates, on a manual clock: the shop's strip (the offered gifts that
// have a picture, packed in display order; a later catalogue replaces it) and a seat's gift (the
// last one received, a gift fading out and flying in). Pictures come from a cache folder the test
// fills; the links are never fetched.
#include "table/gift_panel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "link/picture_cache.h"
#include "platform/image/image_io.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "rewards/gifts.h"
#include "shell/view_components.h"
#include "table/table_components.h"
#include "table/user_gift.h"
#include "testing/headless_world.h"

namespace tess::table {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using rewards::GiftPictureFileName;

// A gift with `show` false is in the catalogue but not offered in the shop, and `order` gives its
// place in the strip. `price` and `order` are neighbouring ints, so a call that swaps them still
// compiles.
json gift(int id, const std::string& name, int price, int order, bool show, bool vip, const std::string& src) {
  return {{"name", name}, {"currency", "yellow"}, {"price", price}, {"id", id}, {"inGameGift", true},
          {"show", show}, {"vip", vip},          {"order", order}, {"src", src}};
}

// The inner braces are one key and value pair, which makes nlohmann build an object with the list
// under "gifts" and not a nested array.
std::string catalogue(const std::vector<json>& gifts) { return json{{"gifts", gifts}}.dump(); }

// The members depend on one another in declaration order: the cache takes the folder and the HTTP
// client, and the gift model takes the cache. Reordering them would hand a constructor something
// not built yet.
struct GiftViewsTest : ::testing::Test, tess::testing::HeadlessWorld {
  void SetUp() override {
    std::filesystem::remove_all(folder);
    scene::registerSceneComponents(registry);
    shell::registerViewComponents(registry);
    registerTableComponents(registry);
    canvas = world.createScene("Test").createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
    canvas->transform().setSizeDelta({1920, 1080});
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // A picture file in the cache under the gift's name.
  void cached(const std::string& name, int id) {
    // Call this before gifts.Load: the links in these tests lead nowhere, so a file already in the
    // folder is the only source of a picture.
    std::filesystem::create_directories(folder);
    image::Bitmap b(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) b.set(x, y, {200, 50, 80, 255});
    // A fatal assertion returns from this helper only, which is why the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(image::savePng(b, (folder / GiftPictureFileName(name, id)).string()));
  }
  // Frames until `done`, with a real-time limit.
  bool until(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    // The limit runs on the steady clock, not on the manual one that the loop steps, so a
    // condition that never comes true ends in false and does not hang the test.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      clock.step(1);
    }
    return true;
  }
  // Fatal assertions need a function returning void, so a failed template is reported with EXPECT
  // and returned as null; the caller has to check it.
  GiftPanel* panel() {
    scene::TemplateError error;
    scene::Node* made = templates.instantiate("views/GiftPanel", canvas, &error);
    EXPECT_NE(made, nullptr) << error.text();
    return made ? made->getComponent<GiftPanel>() : nullptr;
  }

  // The process id keeps test runs going on at the same time out of each other's folder.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tessarine-gift-views-test-" + std::to_string(::getpid()));
  net::HttpClient http{[this](net::HttpClient::Task t) { dispatcher.post(std::move(t)); }};
  net::PictureCache cache{folder, http};
  rewards::Gifts gifts{cache};
  scene::Node* canvas = nullptr;
};

TEST_F(GiftViewsTest, TheStripPacksTheOfferedGiftsThatHaveAPictureInDisplayOrder) {
  for (const auto& [name, id] : std::vector<std::pair<std::string, int>>{{"rose", 1}, {"cake", 2}, {"tea", 3}, {"coal", 4}})
    ASSERT_NO_FATAL_FAILURE(cached(name, id));
  // The panel exists before the catalogue is loaded, so the strip can fill only if the panel
  // follows the model by itself.
  GiftPanel* shop = panel();
  ASSERT_TRUE(shop);
  // The second by order has no picture (a link that is never fetched), the fourth is not offered.
  gifts.Load(catalogue({gift(1, "rose", 5, 3, true, false, "https://gifts.invalid/1.png"),
                        gift(5, "star", 20, 2, true, false, "ftp://gifts.invalid/5.png"),
                        gift(2, "cake", 10, 1, true, true, "https://gifts.invalid/2.png"),
                        gift(3, "tea", 30, 4, true, false, "https://gifts.invalid/3.png"),
                        gift(4, "coal", 1, 0, false, false, "https://gifts.invalid/4.png")}));
  ASSERT_TRUE(until([&] { return !gifts.loading(); }));
  ASSERT_EQ(shop->items().size(), 3u);
  // Each row is id, price and VIP mark. Sorted by order the catalogue reads coal 0, cake 1, star
  // 2, rose 3, tea 4; coal is not offered and star has no picture, which leaves cake, rose and tea
  // at x 0, 215 and 430.
  const std::vector<std::tuple<int, int, bool>> expected = {{2, 10, true}, {1, 5, false}, {3, 30, false}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const GiftItem* item = shop->items()[i].get();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Id(), std::get<0>(expected[i]));
    EXPECT_EQ(item->_price->text(), std::to_string(std::get<1>(expected[i])));
    EXPECT_EQ(item->_vipIcon->activeSelf(), std::get<2>(expected[i]));
    EXPECT_EQ(item->node().transform().anchoredPosition().x, 215.f * static_cast<float>(i)) << "no gap for the gift without a picture";
    EXPECT_EQ(item->_giftButton->node().transform().sizeDelta(), (scene::Vec2{185, 185}));
  }
  // Three items at 215 units each; the last one counts a whole step too, although its picture is
  // only 185 wide.
  EXPECT_EQ(shop->_scrollContainer->transform().sizeDelta().x, 645.f);
  EXPECT_TRUE(gifts.picture(4)) << "a gift not offered keeps its picture for the seats";
  EXPECT_FALSE(gifts.picture(5));
  EXPECT_EQ(shop->GetGiftSprite(2), gifts.picture(2));
  EXPECT_FALSE(shop->GetGiftSprite(99)) << "an unknown id has no picture, not a random one";

  // A later catalogue replaces the strip; a reply that does not read leaves it.
  gifts.Load(catalogue({gift(3, "tea", 30, 1, true, false, "https://gifts.invalid/3.png")}));
  ASSERT_TRUE(until([&] { return !gifts.loading(); }));
  ASSERT_EQ(shop->items().size(), 1u);
  EXPECT_EQ(shop->_scrollContainer->transform().sizeDelta().x, 215.f);
  EXPECT_FALSE(gifts.picture(1)) << "pictures of gifts no longer in the catalogue go";
  // A number where the list should be makes the whole reply unreadable. The catalogue count below
  // therefore stays at the two loads that could be read.
  gifts.Load(R"({"gifts": 3})");
  // Some time passes before the check, so that a rebuild put off to a later frame would show up
  // here.
  clock.advance(0.1);
  EXPECT_EQ(shop->items().size(), 1u);
  EXPECT_EQ(gifts.catalogues(), 2);
}


TEST_F(GiftViewsTest, ASeatShowsItsLastGiftAndAGiftFliesInFromTheSender) {
  ASSERT_NO_FATAL_FAILURE(cached("rose", 1));
  ASSERT_NO_FATAL_FAILURE(cached("cake", 2));
  // The view sits on the spot and moves the picture below it, so the picture's rest position (0,
  // 0) is relative to the spot, wherever the seat puts that.
  scene::Node* seat = canvas->createChild("Seat");
  scene::Node* spot = seat->createChild("GiftSpot");
  spot->transform().setAnchoredPosition({-118, -40});
  scene::Node* image = spot->createChild("Picture");
  auto* img = image->addComponent<scene::Image>();
  auto* view = spot->addComponent<UserGift>();
  view->giftImage = img;
  // The ids arrive before any catalogue. The view has to keep them and show the last one when the
  // pictures come, without a second SetGifts.
  view->SetGifts({1, 2});
  EXPECT_EQ(view->shownGift(), 0) << "no pictures yet";
  gifts.Load(catalogue({gift(1, "rose", 5, 1, true, false, "https://gifts.invalid/1.png"),
                        gift(2, "cake", 5, 2, false, false, "https://gifts.invalid/2.png")}));
  ASSERT_TRUE(until([&] { return !gifts.loading(); }));
  EXPECT_EQ(view->shownGift(), 2) << "the last gift, offered or not, once the pictures came";
  clock.advance(1.1);
  EXPECT_FLOAT_EQ(view->alpha(), 1.f);

  const scene::Vec3 from{400, 300, 0};
  view->ReceiveGift(1, from);
  // This stops in the middle of the fade-out: the old gift is still the one shown, but no longer
  // opaque. At 0.55 s in all the new gift has taken its place, while its flight goes on.
  clock.advance(0.25);
  EXPECT_EQ(view->shownGift(), 2) << "the shown gift fades out first";
  EXPECT_LT(view->alpha(), 1.f);
  clock.advance(0.3);
  EXPECT_EQ(view->shownGift(), 1);
  EXPECT_FLOAT_EQ(view->alpha(), 1.f);
  EXPECT_NE(image->transform().anchoredPosition(), (scene::Vec2{0, 0})) << "it starts at the sender";
  clock.advance(3.1);
  EXPECT_EQ(image->transform().anchoredPosition(), (scene::Vec2{0, 0})) << "and rests beside the avatar";
  // ReceiveGift appends to the ids set before, and a gift already in the list is added again: {1,
  // 2} becomes {1, 2, 1}.
  EXPECT_EQ(view->giftList, (std::vector<int>{1, 2, 1}));

  view->SetGifts({99});
  EXPECT_EQ(view->shownGift(), 0) << "an unknown id shows nothing";
  EXPECT_FLOAT_EQ(view->alpha(), 0.f);
  // The clock does not move between these two calls, so the removal has to win over a gift that
  // was only just set.
  view->SetGifts({1});
  view->RemoveGifts();
  EXPECT_TRUE(view->giftList.empty());
  EXPECT_FLOAT_EQ(view->alpha(), 0.f);
}

}  // namespace
}  // namespace tess::table
