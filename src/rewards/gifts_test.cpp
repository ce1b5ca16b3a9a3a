// Gifts: the cache file names of hostile gift names, the catalogue read whole, a cached file that
// no longer decodes, the four downloads at a time and the debit of a confirmed gift.
#include "rewards/gifts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <unistd.h>

#include "link/account.h"
#include "link/picture_cache.h"
#include "platform/image/image_io.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "testing/headless_world.h"
#include "testing/shared_devserver.h"

namespace tess::rewards {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Also carries "currency" and "inGameGift", which the reader has no fields for, so every entry
// built here shows that extra keys are tolerated.
json gift(int id, const std::string& name, int price, int order, bool show, bool vip, const std::string& src) {
  return {{"name", name}, {"currency", "yellow"}, {"price", price}, {"id", id}, {"inGameGift", true},
          {"show", show}, {"vip", vip},          {"order", order}, {"src", src}};
}

std::string catalogue(const std::vector<json>& gifts) { return json{{"gifts", gifts}}.dump(); }

TEST(GiftPictureFileNames, StayInTheCacheFolderAreStableAndNeverShared) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tessarine-gift-names";
  net::HttpClient http;
  const net::PictureCache cache(folder, http);
  // Covers path separators, reserved device names, non-ASCII bytes, an embedded zero byte and
  // names long enough to be cut. Some pairs aim at collisions: "rose" with -9 gives "rose-n9.png"
  // while "rose-9" with 0 gives "rose-9-0.png", and the two names of 300 or more r's share their
  // first 96 characters but not their hash. "a%2Fb" has its own "%" escaped, so it cannot pass for
  // "a/b".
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
    // 255 bytes is the usual file system limit for one name; 1024 slashes would escape to 3072
    // characters without the cut.
    EXPECT_LE(file.size(), 255u);
    EXPECT_TRUE(file.ends_with("-" + (id < 0 ? "n" + std::to_string(-id) : std::to_string(id)) + ".png")) << file;
    // Normalising resolves any ".." first, so an equal parent proves that the file lies directly
    // in the folder.
    const auto path = (folder / file).lexically_normal();
    EXPECT_EQ(path.parent_path(), folder.lexically_normal());
    EXPECT_TRUE(files.insert(file).second) << "shared with another gift: " << file;
  }
  EXPECT_EQ(GiftPictureFileName("rose", 9), "rose-9.png");
  EXPECT_EQ(GiftPictureFileName("a/b", 2), "a%2Fb-2.png");
  // The check must also refuse something, or its acceptance of the names above would prove
  // nothing.
  for (const char* bad : {"", ".", "..", "a/b", "../x.png", "a\\b"}) EXPECT_FALSE(cache.SafeFileName(bad)) << bad;
}

TEST(GiftCatalogue, IsReadWholeAndItsBadEntriesAreLeftOut) {
  // Each fails before any entry is read: no JSON, no object, no "gifts" key, or a "gifts" that is
  // not an array.
  for (const char* reply : {"", "not json", "[]", "{}", R"({"gifts": 3})", R"({"gifts": {"a": 1}})"})
    EXPECT_FALSE(ReadGiftsData(reply)) << reply;
  // Apart from the one change, this entry and the next are valid, so only that change can be why
  // they are left out.
  json wrongType = gift(5, "cake", 10, 2, true, false, "https://x.test/5.png");
  wrongType["price"] = "10";
  json missing = gift(6, "tea", 10, 2, true, false, "https://x.test/6.png");
  missing.erase("vip");
  // The second id 1 has order 0 and would come first among the offered gifts if it were wrongly
  // accepted. Gifts 2 and 4 share order 1 to test that ties keep reply order, and gift 3 is hidden
  // but must stay in the catalogue.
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

// An entry's keys are matched as written and its values taken only as the JSON kinds they are; a
// number's fraction is cut off.
TEST(GiftCatalogue, AnEntryIsReadOnlyFromItsExactKeysAndKinds) {
  // One key of a valid entry is replaced by a value; read holds the expected gift, or nothing when
  // the entry must be dropped.
  struct Case {
    const char* what;
    const char* key;
    json value;
    std::optional<GiftData> read;  // nothing: the entry is left out
  };
  // Positional, in the order of GiftData's members: price 5, id 1, order 3. Reordering those
  // integers in the struct would still compile but change what is expected here.
  const GiftData base{"rose", 5, 1, true, false, 3, "s1"};
  auto with = [&](auto change) {
    GiftData g = base;
    change(g);
    return g;
  };
  // 7.9 is cut to 7 and -0.5 to 0, which is not below 0 and so is kept. 4294967296 is 2 to the
  // power of 32, too large for a 32-bit int, so it is refused instead of wrapping to 0.
  const Case cases[] = {
      {"as sent", "name", "rose", base},
      {"a fractional price", "price", 7.9, with([](GiftData& g) { g.price = 7; })},
      {"a small negative fraction", "price", -0.5, with([](GiftData& g) { g.price = 0; })},
      {"an id past the integers", "id", 4294967296.0, std::nullopt},
      {"a flag as a text", "show", "true", std::nullopt},
      {"a flag as a number", "vip", 1, std::nullopt},
      {"a null name", "name", nullptr, std::nullopt},
      {"a number for the picture", "src", 5, std::nullopt},
      {"an order as a text", "order", "3", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json entry = gift(1, "rose", 5, 3, true, false, "s1");
    entry[c.key] = c.value;
    const auto data = ReadGiftsData(catalogue({entry}));
    // Even when its only entry is dropped the reply itself reads, giving an empty list and not a
    // missing result.
    ASSERT_TRUE(data);
    if (c.read) {
      ASSERT_EQ(data->gifts.size(), 1u);
      EXPECT_EQ(data->gifts[0], *c.read);
    } else {
      EXPECT_TRUE(data->gifts.empty());
    }
  }
  json renamed = gift(1, "rose", 5, 3, true, false, "s1");
  renamed.erase("price");
  renamed["Price"] = 5;
  const auto data = ReadGiftsData(catalogue({renamed}));
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->gifts.empty()) << "\"Price\" is not \"price\"";
}

// Only the size matters: a cached picture is made 32 wide and the server's is 128, so the width
// tells where a picture came from.
image::Bitmap picture(int side) {
  image::Bitmap b(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) b.set(x, y, {200, 50, 80, 255});
  return b;
}

// Member order matters: the cache uses the folder, client and limits declared above it, and the
// gifts use the cache. Destruction runs the other way, so the gifts go first.
struct GiftsTest : tess::testing::SharedDevServerTest, tess::testing::HeadlessWorld {
  GiftsTest() : HeadlessWorld({.ownRegistry = true}) {}

  void setUpWithServer() override {
    // Files left by an earlier run would count as cached and hide a download.
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // A picture file in the cache under the gift's name.
  void cached(const std::string& name, int id) {
    std::filesystem::create_directories(folder);
    // An ASSERT here leaves only this helper, so the caller wraps it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    ASSERT_TRUE(image::savePng(picture(32), (folder / GiftPictureFileName(name, id)).string()));
  }
  // Frames until `done`, with a real-time limit for the downloads.
  bool until(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    // Frames advance on the manual clock while the limit uses the real one, because the downloads
    // take real time; the short sleep lets them progress.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      clock.advance(1);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  std::size_t requestsFor(const std::string& path) {
    std::size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& r : server().requests()) n += r.path == path;
    return n;
  }

  // The process id keeps test processes running at the same time out of each other's folder.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tessarine-gifts-test-" + std::to_string(::getpid()));
  net::HttpClient http{[this](net::HttpClient::Task t) { dispatcher.post(std::move(t)); }};
  // Short, so that stalled downloads give up quickly: two rounds take about 3 s, well within the
  // 15 s allowed below.
  net::TextureLimits limits{.totalTimeout = 1500ms};
  net::PictureCache cache{folder, http, limits, [] { return server().caFile(); }};
  Gifts gifts{cache};
};

TEST_F(GiftsTest, ACachedPictureIsUsedWithoutADownloadAndOneThatNoLongerDecodesIsFetchedAgain) {
  const std::string src = server().httpsBase() + "/gifts/rose.png";
  ASSERT_NO_FATAL_FAILURE(cached("rose", 1));
  gifts.Load(catalogue({gift(1, "rose", 5, 1, true, false, src)}));
  ASSERT_TRUE(until([&] { return !gifts.loading(); }));
  ASSERT_TRUE(gifts.picture(1));
  EXPECT_EQ(gifts.picture(1)->bitmap->width(), 32) << "the cached file";
  EXPECT_EQ(requestsFor("/gifts/rose.png"), 0u);

  // Keeps the first four bytes of a PNG signature but no valid image, so a check of those bytes
  // alone would accept it. The temporary stream closes at the end of the statement, before Load
  // reads the file.
  std::ofstream(folder / GiftPictureFileName("rose", 1), std::ios::binary | std::ios::trunc) << "\x89PNG broken";
  gifts.Load(catalogue({gift(1, "rose", 5, 1, true, false, src)}));
  ASSERT_TRUE(until([&] { return !gifts.loading(); }));
  ASSERT_TRUE(gifts.picture(1));
  EXPECT_EQ(gifts.picture(1)->bitmap->width(), 128) << "downloaded again";
  // The first load made no request, so this single one belongs to the second.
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
  // Waits for the fourth request first; the frames after it then give a wrongly started fifth at
  // least 60 ms of real time to show up.
  ASSERT_TRUE(until([&] { return stalled() == 4; }, 10s));
  for (int i = 0; i < 30; ++i) {
    clock.advance(1);
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(stalled(), 4u) << "the others wait for a free place";
  // The stalled downloads end at their time limit and the last two start.
  ASSERT_TRUE(until([&] { return !gifts.loading(); }, 15s));
  // The failed downloads gave their places back, otherwise gifts 5 and 6 would never have been
  // requested.
  EXPECT_EQ(stalled(), 6u);
  EXPECT_FALSE(gifts.picture(1));
  EXPECT_FALSE(std::filesystem::exists(folder) && std::filesystem::directory_iterator(folder) != std::filesystem::directory_iterator())
      << "nothing written for pictures that never came";
}

TEST_F(GiftsTest, AConfirmedGiftIsDebitedOnceAtItsPriceAndAnIdNotOfferedDebitsNothing) {
  // The picture addresses are irrelevant and no load is awaited: the offered list is ready as soon
  // as Load returns.
  gifts.Load(catalogue({gift(1, "rose", 30, 1, true, false, "ftp://x"), gift(2, "coal", 1, 2, false, false, "ftp://x")}));
  link::Account account;
  account.yellow = 100;
  int changes = 0;
  auto sub = gifts.onBalanceChanged.subscribe([&] { ++changes; });
  EXPECT_TRUE(gifts.OnGiftBought(1, account));
  EXPECT_TRUE(gifts.OnGiftBought(1, account));
  // 100 - 30 - 30 = 40: each confirmation counts, even for the same id.
  EXPECT_EQ(account.yellow, 40) << "two answers for a gift of 30";
  // Gift 2 is in the catalogue but hidden, so the lookup must use the offered list and not the
  // whole catalogue.
  EXPECT_FALSE(gifts.OnGiftBought(2, account)) << "not offered";
  EXPECT_FALSE(gifts.OnGiftBought(77, account)) << "unknown";
  EXPECT_EQ(account.yellow, 40);
  // Only the two debits raised the event; the refused ids stayed silent.
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace tess::rewards
