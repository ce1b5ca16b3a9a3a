// The table's gift shop built from a warm picture cache of 50 gifts: the catalogue is read, every
// picture is decoded from its file (four a frame) and the strip is built once they are all in. The
// budget: no frame over 16 ms of main-thread time.
//
// BM_GiftShopFromWarmCache: one whole build, from the catalogue to the last item; the counter
// "max_frame_ms" is the longest single frame of it, "frames" how many frames it took.

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "link/picture_cache.h"
#include "platform/net/http_client.h"
#include "platform/image/image_io.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "rewards/gifts.h"
#include "shell/view_components.h"
#include "table/gift_panel.h"
#include "table/table_components.h"
#include "testing/headless_world.h"

namespace {

using namespace tess;
constexpr int kGifts = 50;

struct WarmShop {
  WarmShop() {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    nlohmann::json list = nlohmann::json::array();
    for (int id = 1; id <= kGifts; ++id) {
      const std::string name = "gift" + std::to_string(id);
      image::Bitmap b(128, 128);
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
          b.set(x, y, {static_cast<std::uint8_t>(id * 5), static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 2), 255});
      image::savePng(b, (folder / rewards::GiftPictureFileName(name, id)).string());
      list.push_back({{"name", name}, {"currency", "yellow"}, {"price", id}, {"id", id}, {"inGameGift", true},
                      {"show", true}, {"vip", id % 7 == 0}, {"order", id}, {"src", "https://gifts.invalid/" + name + ".png"}});
    }
    catalogue = nlohmann::json{{"gifts", list}}.dump();
    scene::registerSceneComponents(world.registry);
    shell::registerViewComponents(world.registry);
    table::registerTableComponents(world.registry);
    scene::Node* canvas = world.world.createScene("Table").createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
    canvas->transform().setSizeDelta({1920, 300});
    scene::Node* made = world.templates.instantiate("views/GiftPanel", canvas);
    panel = made ? made->getComponent<table::GiftPanel>() : nullptr;
    world.clock.step(1);
  }
  ~WarmShop() { std::filesystem::remove_all(folder); }

  testing::HeadlessWorld world;
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tessarine-gift-shop-bench-" + std::to_string(::getpid()));
  net::HttpClient http{[this](net::HttpClient::Task t) { world.dispatcher.post(std::move(t)); }};
  net::PictureCache cache{folder, http};
  rewards::Gifts gifts{cache};
  table::GiftPanel* panel = nullptr;
  std::string catalogue;
};

void BM_GiftShopFromWarmCache(benchmark::State& state) {
  WarmShop shop;
  if (!shop.panel) {
    state.SkipWithError("the gift panel cannot be made");
    return;
  }
  double longest = 0;
  double frames = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    shop.gifts.Load(shop.catalogue);
    longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    int n = 0;
    while (shop.gifts.loading() && n < 1000) {
      start = std::chrono::steady_clock::now();
      shop.world.clock.step(1);
      longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      ++n;
    }
    frames = n;
    if (shop.panel->items().size() != static_cast<std::size_t>(kGifts)) {
      state.SkipWithError("the shop was not built");
      return;
    }
  }
  state.counters["max_frame_ms"] = longest;
  state.counters["frames"] = frames;
}

BENCHMARK(BM_GiftShopFromWarmCache)->Unit(benchmark::kMillisecond);

}  // namespace
