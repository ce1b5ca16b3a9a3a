// The dashboard's leaderboard on the main thread, with the shipped row template.
//
// BM_TopReplyReadAndLaidOut: a reply of the first 100 places (its text as the server sends it) read
// into rows, the list set up with them (the rows the frame needs made from the template and filled)
// and one engine frame that lays them out; no drawing. The aim: under 2 ms.
// BM_FlungFrame: one frame of the list gliding after a fling (300 units a frame, recycling and
// re-filling rows), no drawing. The aim: at most 1 ms.

#include <benchmark/benchmark.h>

#include <memory>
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
#include "shell/scroll.h"
#include "shell/view_components.h"
#include "table/table_components.h"
#include "tournaments/tournament_components.h"
#include "tournaments/tournament_leaderboard.h"
#include "tournaments/tournament_texts.h"

namespace {

using namespace tess;
using namespace tess::tournaments;

std::string topReply() {
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < 100; ++i) {
    const std::string name = "Player_" + std::to_string(700001 + i * 37);
    rows.push_back({{"username", name}, {"userName", name}, {"score", 1200 - i * 3}, {"userId", 700001 + i}, {"gameCount", 30 - i % 7}});
  }
  return rows.dump();
}

struct Board : tournaments::bench::TournamentBenchWorld {
  Board() : TournamentBenchWorld({1280, 720}) {
    scene::Scene& s = world.createScene("board");
    scene::Node* canvas = s.createRoot("canvas");
    canvas->addComponent<scene::Canvas>();
    scene::Node* frame = canvas->createChild("List");
    frame->transform().setSizeDelta({880, 760});
    frame->addComponent<scene::RectMask>();
    view = frame->addComponent<shell::VerticalScrollView>();
    engine.frame(1.0 / 60.0);
  }

  void show(const std::string& reply) {
    std::string error;
    auto json = parseReply(reply, error);
    auto top = readTop(*json, error);
    auto data = std::make_shared<shell::DataList>();
    data->reserve(top->size());
    int place = 1;
    for (const auto& item : *top) {
      auto row = std::make_shared<LeaderboardRowData>();
      row->username = item.username;
      row->score = item.score;
      row->userId = item.userId;
      row->playedGames = item.gameCount;
      row->gamesCount = 30;
      row->position = place++;
      row->rewardedPositionsCount = 100;
      data->push_back(std::move(row));
    }
    view->Initialize<TournamentLeaderboardItem>(std::move(data), shell::RowTemplate(TournamentLeaderboardTab::kRowTemplate));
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
  int direction = 1;
};

void BM_TopReplyReadAndLaidOut(benchmark::State& state) {
  Board board;
  const std::string reply = topReply();
  for (auto _ : state) board.show(reply);
  state.counters["rows"] = static_cast<double>(board.view->ViewCollection().size());
}
BENCHMARK(BM_TopReplyReadAndLaidOut)->Unit(benchmark::kMicrosecond);

void BM_FlungFrame(benchmark::State& state) {
  Board board;
  board.show(topReply());
  for (auto _ : state) board.flungFrame();
}
BENCHMARK(BM_FlungFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
