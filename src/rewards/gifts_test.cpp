// Gifts: the cache file names of hostile gift names, the catalogue read whole, the shop's strip on
// its template (packed, with gifts that have no picture left out), a cached file that no longer
// decodes, the four downloads at a time, the debit of a confirmed gift and a seat's gift.
#include "rewards/gifts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <unistd.h>

#include "link/account.h"
#include "link/picture_cache.h"
#include "platform/render/image_io.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "rewards/gift_panel.h"
#include "rewards/user_gift.h"
#include "shell/view_components.h"
#include "table/table_components.h"
#include "testing/headless_world.h"
#include "testing/shared_devserver.h"

namespace tess::rewards {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

json gift(int id, const std::string& name, int price, int order, bool show, bool vip, const std::string& src) {
  return {{"name", name}, {"currency", "yellow"}, {"price", price}, {"id", id}, {"inGameGift", true},
          {"show", show}, {"vip", vip},          {"order", order}, {"src", src}};
}

std::string catalogue(const std::vector<json>& gifts) { return json{{"gifts", gifts}}.dump(); }

TEST(GiftPictureFileNames, StayInTheCacheFolderAreStableAndNeverShared) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tessarine-gift-names";
  net::HttpClient http;
  const net::PictureCache cache(folder, http);
  const std::vector<std::pair<std::string, int>> names = {
      {"../../x", 1},        {"a/b", 2},           {"a\\b", 3},  {"CON", 4},    {"NUL.txt", 5},
      {std::string(300, 'r'), 6},                  {std::string(1024, '/'), 7}, {"Վարդ", 8},
      {"rose", 9},           {"rose", 10},         {"", 11},     {".", 12},     {"..", 13},
      {"a%2Fb", 14},         {std::string("a\0b", 3), 15},       {"rose", -9},  {"rose-9", 0},
      {std::string(300, 'r') + "x", 16},           {"-", 17},    {"%", 18},
  };
  std::set<std::string> files;
  for (const auto& [name, id] : names) {
    SCOPED_TRACE(::testing::PrintToString(name.substr(0, 40)) + " id " + std::to_string(id));
    const std::string file = GiftPictureFileName(name, id);
    EXPECT_EQ(file, GiftPictureFileName(name, id)) << "stable";
    EXPECT_TRUE(cache.SafeFileName(file)) << file;
    EXPECT_LE(file.size(), 255u);
    EXPECT_TRUE(file.ends_with("-" + (id < 0 ? "n" + std::to_string(-id) : std::to_string(id)) + ".png")) << file;
    const auto path = (folder / file).lexically_normal();
    EXPECT_EQ(path.parent_path(), folder.lexically_normal());
    EXPECT_TRUE(files.insert(file).second) << "shared with another gift: " << file;
  }
  EXPECT_EQ(GiftPictureFileName("rose", 9), "rose-9.png");
  EXPECT_EQ(GiftPictureFileName("a/b", 2), "a%2Fb-2.png");
  for (const char* bad : {"", ".", "..", "a/b", "../x.png", "a\\b"}) EXPECT_FALSE(cache.SafeFileName(bad)) << bad;
}

TEST(GiftCatalogue, IsReadWholeAndItsBadEntriesAreLeftOut) {
  for (const char* reply : {"", "not json", "[]", "{}", R"({"gifts": 3})", R"({"gifts": {"a": 1}})"})
    EXPECT_FALSE(ReadGiftsData(reply)) << reply;
  json wrongType = gift(5, "cake", 10, 2, true, false, "https://x.test/5.png");
  wrongType["price"] = "10";
  json missing = gift(6, "tea", 10, 2, true, false, "https://x.test/6.png");
  missing.erase("vip");
  const auto data = ReadGiftsData(catalogue({gift(1, "rose", 5, 3, true, false, "s1"), 7, wrongType, missing,
                                             gift(2, "cake", 10, 1, true, true, "s2"), gift(1, "again", 1, 0, true, false, "s"),
                                             gift(3, "coal", 1, 2, false, false, "s3"), gift(4, "tea", 2, 1, true, false, "s4"),
                                             gift(8, "debt", -5, 1, true, false, "s8")}));
  ASSERT_TRUE(data);
  std::vector<int> ids;
  for (const auto& g : data->gifts) ids.push_back(g.id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4})) << "not objects, wrong types, missing keys, a second id 1, a price below 0";
  ids.clear();
  for (const auto& g : OfferedGifts(*data)) ids.push_back(g.id);
  EXPECT_EQ(ids, (std::vector<int>{2, 4, 1})) << "shown only, by order, equal orders in reply order";
}

render::Bitmap picture(int side) {
  render::Bitmap b(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) b.set(x, y, {200, 50, 80, 255});
  return b;
}

struct GiftsTest : tess::testing::SharedDevServerTest, tess::testing::HeadlessWorld {
  GiftsTest() : HeadlessWorld({.ownRegistry = true}) {}

  void setUpWithServer() override {
    std::filesystem::remove_all(folder);
    scene::registerSceneComponents(registry);
    shell::registerViewComponents(registry);
    table::registerTableComponents(registry);
    registerGiftViews(registry);
    canvas = world.createScene("Test").createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
    canvas->transform().setSizeDelta({1920, 1080});
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // A picture file in the cache under the gift's name.
  void cached(const std::string& name, int id) {
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(render::savePng(picture(32), (folder / GiftPictureFileName(name, id)).string()));
  }
  // Frames until `done`, with a real-time limit for the downloads.
  bool until(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      clock.advance(1);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  GiftPanel* panel() {
    scene::TemplateError error;
    scene::Node* made = templates.instantiate("views/GiftPanel", canvas, &error);
    EXPECT_NE(made, nullptr) << error.text();
    return made ? made->getComponent<GiftPanel>() : nullptr;
  }
  std::size_t requestsFor(const std::string& path) {
    std::size_t n = 0;
    for (const auto& r : server().requests()) n += r.path == path;
    return n;
  }

  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tessarine-gifts-test-" + std::to_string(::getpid()));
  net::HttpClient http{[this](net::HttpClient::Task t) { dispatcher.post(std::move(t)); }};
  net::TextureLimits limits{.totalTimeout = 1500ms};
  net::PictureCache cache{folder, http, limits, [] { return server().caFile(); }};
  Gifts gifts{cache};
  scene::Node* canvas = nullptr;
};

TEST_F(GiftsTest, TheStripPacksTheOfferedGiftsThatHaveAPictureInDisplayOrder) {
  for (const auto& [name, id] : std::vector<std::pair<std::string, int>>{{"rose", 1}, {"cake", 2}, {"tea", 3}, {"coal", 4}})
    ASSERT_NO_FATAL_FAILURE(cached(name, id));
  GiftPanel* shop = panel();
  ASSERT_TRUE(shop);
  // The second by order has no picture (a link that is never fetched), the fourth is not offered.
  gifts.Load(catalogue({gift(1, "rose", 5, 3, true, false, "https://gifts.invalid/1.png"),
                        gift(5, "star", 20, 2, true, false, "ftp://gifts.invalid/5.png"),
                        gift(2, "cake", 10, 1, true, true, "https://gifts.invalid/2.png"),
                        gift(3, "tea", 30, 4, true, false, "https://gifts.invalid/3.png"),
                        gift(4, "coal", 1, 0, false, false, "https://gifts.invalid/4.png")}));
  ASSERT_TRUE(until([&] { return !gifts.loading(); })) << [&] { std::string all; for (const auto& r : log.sink().records()) all += r.message + "\n"; return all; }();
  ASSERT_EQ(shop->items().size(), 3u);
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
  gifts.Load(R"({"gifts": 3})");
  clock.advance(0.1);
  EXPECT_EQ(shop->items().size(), 1u);
  EXPECT_EQ(gifts.catalogues(), 2);
}

TEST_F(GiftsTest, ACachedPictureIsUsedWithoutADownloadAndOneThatNoLongerDecodesIsFetchedAgain) {
  const std::string src = server().httpsBase() + "/gifts/rose.png";
  ASSERT_NO_FATAL_FAILURE(cached("rose", 1));
  gifts.Load(catalogue({gift(1, "rose", 5, 1, true, false, src)}));
  ASSERT_TRUE(until([&] { return !gifts.loading(); }));
  ASSERT_TRUE(gifts.picture(1));
  EXPECT_EQ(gifts.picture(1)->bitmap->width(), 32) << "the cached file";
  EXPECT_EQ(requestsFor("/gifts/rose.png"), 0u);

  std::ofstream(folder / GiftPictureFileName("rose", 1), std::ios::binary | std::ios::trunc) << "\x89PNG broken";
  gifts.Load(catalogue({gift(1, "rose", 5, 1, true, false, src)}));
  ASSERT_TRUE(until([&] { return !gifts.loading(); }));
  ASSERT_TRUE(gifts.picture(1));
  EXPECT_EQ(gifts.picture(1)->bitmap->width(), 128) << "downloaded again";
  EXPECT_EQ(requestsFor("/gifts/rose.png"), 1u);
  std::ifstream in(folder / GiftPictureFileName("rose", 1), std::ios::binary);
  std::string got(4, '\0');
  in.read(got.data(), 4);
  EXPECT_EQ(got, "\x89PNG") << "the file was replaced by the picture";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary file stays";
}

TEST_F(GiftsTest, AtMostFourPicturesDownloadAtOnce) {
  std::vector<json> list;
  for (int id = 1; id <= 6; ++id) {
    const std::string path = "/gifts/stalled" + std::to_string(id) + ".png";
    server().setHttpBehaviour(path, {.stall = true});
    list.push_back(gift(id, "g" + std::to_string(id), 1, id, true, false, server().httpsBase() + path));
  }
  gifts.Load(catalogue(list));
  const auto stalled = [&] {
    std::size_t n = 0;
    for (const auto& r : server().requests()) n += r.path.starts_with("/gifts/stalled");
    return n;
  };
  ASSERT_TRUE(until([&] { return stalled() == 4; }, 10s));
  for (int i = 0; i < 30; ++i) {
    clock.advance(1);
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(stalled(), 4u) << "the others wait for a free place";
  // The stalled downloads end at their time limit and the last two start.
  ASSERT_TRUE(until([&] { return !gifts.loading(); }, 15s));
  EXPECT_EQ(stalled(), 6u);
  EXPECT_FALSE(gifts.picture(1));
  EXPECT_FALSE(std::filesystem::exists(folder) && std::filesystem::directory_iterator(folder) != std::filesystem::directory_iterator())
      << "nothing written for pictures that never came";
}

TEST_F(GiftsTest, AConfirmedGiftIsDebitedOnceAtItsPriceAndAnIdNotOfferedDebitsNothing) {
  gifts.Load(catalogue({gift(1, "rose", 30, 1, true, false, "ftp://x"), gift(2, "coal", 1, 2, false, false, "ftp://x")}));
  link::Account account;
  account.yellow = 100;
  int changes = 0;
  auto sub = gifts.onBalanceChanged.subscribe([&] { ++changes; });
  EXPECT_TRUE(gifts.OnGiftBought(1, account));
  EXPECT_TRUE(gifts.OnGiftBought(1, account));
  EXPECT_EQ(account.yellow, 40) << "two answers for a gift of 30";
  EXPECT_FALSE(gifts.OnGiftBought(2, account)) << "not offered";
  EXPECT_FALSE(gifts.OnGiftBought(77, account)) << "unknown";
  EXPECT_EQ(account.yellow, 40);
  EXPECT_EQ(changes, 2);
}

TEST_F(GiftsTest, ASeatShowsItsLastGiftAndAGiftFliesInFromTheSender) {
  ASSERT_NO_FATAL_FAILURE(cached("rose", 1));
  ASSERT_NO_FATAL_FAILURE(cached("cake", 2));
  scene::Node* seat = canvas->createChild("Seat");
  scene::Node* spot = seat->createChild("GiftSpot");
  spot->transform().setAnchoredPosition({-118, -40});
  scene::Node* image = spot->createChild("Picture");
  auto* img = image->addComponent<scene::Image>();
  auto* view = spot->addComponent<UserGift>();
  view->giftImage = img;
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
  clock.advance(0.25);
  EXPECT_EQ(view->shownGift(), 2) << "the shown gift fades out first";
  EXPECT_LT(view->alpha(), 1.f);
  clock.advance(0.3);
  EXPECT_EQ(view->shownGift(), 1);
  EXPECT_FLOAT_EQ(view->alpha(), 1.f);
  EXPECT_NE(image->transform().anchoredPosition(), (scene::Vec2{0, 0})) << "it starts at the sender";
  clock.advance(3.1);
  EXPECT_EQ(image->transform().anchoredPosition(), (scene::Vec2{0, 0})) << "and rests beside the avatar";
  EXPECT_EQ(view->giftList, (std::vector<int>{1, 2, 1}));

  view->SetGifts({99});
  EXPECT_EQ(view->shownGift(), 0) << "an unknown id shows nothing";
  EXPECT_FLOAT_EQ(view->alpha(), 0.f);
  view->SetGifts({1});
  view->RemoveGifts();
  EXPECT_TRUE(view->giftList.empty());
  EXPECT_FLOAT_EQ(view->alpha(), 0.f);
}

}  // namespace
}  // namespace tess::rewards
