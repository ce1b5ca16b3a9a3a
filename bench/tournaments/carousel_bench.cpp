// The lobby's tournament carousel on the main thread, with the shipped tab and card templates.
//
// BM_DraggedFrame: one frame of a carousel of 20 cards while a finger drags it (the content moves 40
// units a frame, back and forth over all cards): every card's distance, scale and colours, the
// centre crossing, no drawing. The aim: at most 1 ms.

#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tournament_bench_world.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/template_library.h"
#include "platform/scene/template_snapshot.h"
#include "platform/scene/world.h"
#include "shell/view_components.h"
#include "table/table_components.h"
#include "tournaments/tournament_carousel.h"
#include "tournaments/tournament_components.h"
#include "tournaments/tournament_store.h"
#include "tournaments/tournament_texts.h"

namespace {

using namespace tess;
using namespace tess::tournaments;

struct Tab : tournaments::bench::TournamentBenchWorld {
  Tab() : TournamentBenchWorld({1920, 1080}) {
    nlohmann::json list = nlohmann::json::array();
    const long long now = 1'900'000'000'000LL;
    for (int i = 0; i < 20; ++i) {
      const std::string id = "cup-" + std::to_string(i);
      list.push_back({{"_id", id}, {"startDate", now - 3'600'000LL + i * 600'000LL}, {"endDate", now + 86'400'000LL},
                      {"name", {"Գավաթ " + id, "Кубок " + id, "Cup " + id}}});
    }
    std::string error;
    TournamentStore::current().ReplaceList(*readTournamentList(list, error));
    scene::Scene& s = world.createScene("lobby");
    scene::Node* canvas = s.createRoot("canvas");
    canvas->addComponent<scene::Canvas>();
    tab = scene::instantiate(world, "views/TournamentScreen", canvas);
    Scroller_Tour::InstallIn(*tab);
    tab->find("Card/List")->setActive(true);
    engine.frame(1.0 / 60.0);
    content = tab->find("Card/List/Carousel/Viewport/Content");
  }

  void draggedFrame() {
    const float x = content->transform().anchoredPosition().x;
    const float width = content->transform().sizeDelta().x;
    if (x < -0.5f * width + 400.f) direction = 1;
    if (x > 0.5f * width - 400.f) direction = -1;
    content->transform().setAnchoredPosition({x + 40.f * static_cast<float>(direction), 0.f});
    engine.frame(1.0 / 60.0);
  }

  scene::Node* tab = nullptr;
  scene::Node* content = nullptr;
  int direction = -1;
};

void BM_DraggedFrame(benchmark::State& state) {
  Tab tab;
  for (auto _ : state) tab.draggedFrame();
  state.counters["cards"] = static_cast<double>(Scroller_Tour::Instance() ? Scroller_Tour::Instance()->cards().size() : 0);
}
BENCHMARK(BM_DraggedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
