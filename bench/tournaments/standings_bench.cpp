// The game list's standings on the main thread, with the shipped row template.
//
// BM_StandingsFlungFrame: one frame of 300 standings rows (places 351 to 650, the player's row in
// view at the start) gliding after a fling (300 units a frame, recycling and re-filling rows with
// their place class), no drawing. The aim: at most 1 ms.

#include <benchmark/benchmark.h>

#include <string>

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
#include "tournaments/reward_ranges.h"
#include "tournaments/tournament_components.h"
#include "tournaments/tournament_standings_list.h"
#include "tournaments/tournament_texts.h"

namespace {

using namespace tess;
using namespace tess::tournaments;

struct Standings : tournaments::bench::TournamentBenchWorld {
  Standings() : TournamentBenchWorld({1920, 1080}) {
    scene::Scene& s = world.createScene("standings");
    scene::Node* canvas = s.createRoot("canvas");
    canvas->addComponent<scene::Canvas>();
    scene::Node* frame = canvas->createChild("List");
    frame->transform().setSizeDelta({1200, 420});
    frame->addComponent<scene::RectMask>();
    view = frame->addComponent<shell::VerticalScrollView>();
    manager = frame->addComponent<Position_Manager>();
    engine.frame(1.0 / 60.0);
    StandingsRows rows;
    rows.startPosition = 350;
    rows.userPosition = 500;
    rows.maxGames = 30;
    for (int i = 0; i < 300; ++i)
      rows.rows.push_back({"Player_" + std::to_string(700001 + i * 37), 351 + i, 900 - i, 30 - i % 7});
    std::vector<std::string> rewards(400, "5000");
    for (int i = 0; i < 10; ++i) rewards[static_cast<std::size_t>(i)] = std::to_string(100000 - i * 1000);
    manager->InitScroller(rows, rewardRanges(rewards));
    engine.frame(1.0 / 60.0);
  }

  void flungFrame() {
    const auto [first, last] = view->VisibleRange();
    const int entries = static_cast<int>(view->DataCollection()->size());
    if (last >= entries - 1) direction = -1;
    if (first <= 0 && direction < 0) direction = 1;
    view->DragBy({0, 300.f * static_cast<float>(direction)});
    engine.frame(1.0 / 60.0);
  }

  shell::VerticalScrollView* view = nullptr;
  Position_Manager* manager = nullptr;
  int direction = 1;
};

void BM_StandingsFlungFrame(benchmark::State& state) {
  Standings standings;
  for (auto _ : state) standings.flungFrame();
  state.counters["rows"] = static_cast<double>(standings.manager->rowCount());
}
BENCHMARK(BM_StandingsFlungFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
