// A table-sized scene (about 400 nodes: 32 cards, 4 seats, 60 texts, panels) at 1280 x 720, its
// frame split in two:
//
//   BM_CpuSide      update, layout and the draw list (what the frame asks the renderer to draw,
//                   recorded) for a frame with 32 cards turning and one text changing.
//                   Goal: at most 1 ms.
//   BM_Drawing      that draw list drawn by the software renderer (the headless target), beside the
//                   same list drawn with plain SDL calls prepared beforehand (textures uploaded,
//                   vertices and rectangles computed: only SDL's own work is left).
//                   Goal: within 1.2x of plain SDL.
//   BM_FrameWithChanges / BM_FrameUnchanged   the whole frame, drawn.
//
// The ratios to the goals are printed as counters.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/recording_renderer.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/layout.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/text.h"
#include "platform/scene/world.h"
#include "scene/plain_sdl_list.h"

namespace {

using namespace tess;
using namespace tess::scene;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kCpuGoalMs = 1.0;
constexpr double kDrawingGoalRatio = 1.2;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Table {
  render::SpriteRegistry sprites;
  render::TextEngine text{&sprites};
  std::unique_ptr<render::HeadlessRenderer> renderer;
  render::RecordingRenderer recorder{{static_cast<float>(kWidth), static_cast<float>(kHeight)}};
  World world;
  std::vector<Node*> cards;
  std::vector<Text*> texts;
  int nodes = 0;
  int tick = 0;

  Table() {
    text.init();
    render::registerProceduralSprites(sprites, &text);
    renderer = render::HeadlessRenderer::create(kWidth, kHeight);
    world.resources() = {&sprites, &text, nullptr};
    world.setScreenSize({kWidth, kHeight});
    Scene& s = world.createScene("table");
    Node* canvas = s.createRoot("canvas");
    canvas->addComponent<Canvas>();
    Node* felt = add(canvas, "felt");
    felt->transform().stretchToParent();
    felt->addComponent<Image>()->setSprite(sprites.find("white"));
    // 4 seats: avatar, name plate, level badge, score, timer ring, signs.
    for (int seat = 0; seat < 4; ++seat) {
      Node* s = add(canvas, "seat");
      s->transform().setAnchoredPosition({seat % 2 ? (seat == 1 ? -800.f : 800.f) : 0.f, seat % 2 ? 0.f : (seat == 0 ? -380.f : 380.f)});
      s->transform().setSizeDelta({220, 260});
      for (int i = 0; i < 12; ++i) {
        Node* part = add(s, "part");
        part->transform().setSizeDelta({60, 60});
        part->transform().setAnchoredPosition({static_cast<float>(i % 4) * 50 - 75, static_cast<float>(i / 4) * 50 - 50});
        part->addComponent<Image>()->setSprite(sprites.find(i % 3 ? "panel/small" : "circle"));
      }
      for (int t = 0; t < 5; ++t) label(s, "Seat " + std::to_string(seat) + " line " + std::to_string(t));
    }
    // 32 cards with a face, a back and two shadows each.
    for (int suit = 0; suit < 4; ++suit)
      for (int rank = 0; rank < 8; ++rank) {
        Node* card = add(canvas, "card");
        card->transform().setSizeDelta({180, 252});
        card->transform().setAnchoredPosition({static_cast<float>(rank - 4) * 120.f, static_cast<float>(suit - 2) * 90.f});
        card->addComponent<Image>()->setSprite(sprites.find(render::cardSpriteName(suit, rank)));
        for (const char* part : {"shadow0", "shadow1", "back"}) {
          Node* p = add(card, part);
          p->transform().stretchToParent();
          p->setActive(false);
        }
        cards.push_back(card);
      }
    // Panels with texts in layout groups until there are about 400 nodes and 60 texts.
    while (texts.size() < 60) {
      Node* panel = add(canvas, "panel");
      panel->transform().setSizeDelta({400, 300});
      panel->addComponent<Image>()->setSprite(sprites.find("panel"));
      auto* group = panel->addComponent<VerticalLayoutGroup>();
      group->spacing = 4;
      for (int i = 0; i < 5; ++i) label(panel, "Panel row " + std::to_string(texts.size()));
    }
    while (nodes < 400) add(canvas, "filler")->transform().setSizeDelta({10, 10});
    frame(0);
    // Every score text laid out once, as a table that has been running for a while has them.
    for (int i = 0; i < 50; ++i) {
      change();
      frame(1.f / 60.f);
    }
    // Then the cards lie upright again: the table a frame with nothing changed draws.
    for (Node* card : cards) card->transform().setLocalEulerAngles({0, 0, 0});
    frame(1.f / 60.f);
  }

  Node* add(Node* parent, const char* name) {
    ++nodes;
    return parent->createChild(name);
  }
  void label(Node* parent, std::string s) {
    Node* n = add(parent, "label");
    n->transform().setSizeDelta({200, 30});
    auto* t = n->addComponent<Text>();
    t->setText(std::move(s));
    t->setFontSize(22);
    texts.push_back(t);
  }
  // 32 cards turning and one score changing.
  void change() {
    ++tick;
    for (std::size_t i = 0; i < cards.size(); ++i)
      cards[i]->transform().setLocalEulerAngles({0, 0, static_cast<float>((static_cast<std::size_t>(tick) + i) % 20)});
    texts[static_cast<std::size_t>(tick) % texts.size()]->setText("Score " + std::to_string(tick % 50));
  }
  void update(float dt) {
    world.update(dt);
    world.flushDestroyed();
  }
  // The draw list of the frame, recorded.
  const std::vector<render::RecordingRenderer::Call>& drawList() {
    drawWorld(world, recorder);
    return recorder.calls();
  }
  void frame(float dt) {
    update(dt);
    world.layout();
    drawWorld(world, *renderer);
  }
};

void BM_CpuSide(benchmark::State& state) {
  Table table;
  double update = 0, layout = 0, list = 0, total = 0;
  std::size_t draws = 0;
  for (auto _ : state) {
    table.change();
    const auto start = Clock::now();
    table.update(1.f / 60.f);
    const auto afterUpdate = Clock::now();
    table.world.layout();
    const auto afterLayout = Clock::now();
    draws = table.drawList().size();
    const auto end = Clock::now();
    update += std::chrono::duration<double>(afterUpdate - start).count();
    layout += std::chrono::duration<double>(afterLayout - afterUpdate).count();
    list += std::chrono::duration<double>(end - afterLayout).count();
    const double frame = std::chrono::duration<double>(end - start).count();
    total += frame;
    state.SetIterationTime(frame);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["update_ms"] = update / n * 1e3;
  state.counters["layout_ms"] = layout / n * 1e3;
  state.counters["drawlist_ms"] = list / n * 1e3;
  state.counters["draws"] = static_cast<double>(draws);
  state.counters["nodes"] = table.nodes;
  state.counters["goal_ms"] = kCpuGoalMs;
  state.counters["ratio_to_goal"] = total / n * 1e3 / kCpuGoalMs;
}
BENCHMARK(BM_CpuSide)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Drawing(benchmark::State& state) {
  Table table;
  table.change();
  table.update(1.f / 60.f);
  table.world.layout();
  const auto calls = table.drawList();
  bench::PlainSdlList plain(calls, kWidth, kHeight);
  // Both warmed: textures uploaded, glyphs laid out.
  bench::replay(calls, *table.renderer);
  plain.draw();
  double ours = 0, baseline = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    bench::replay(calls, *table.renderer);
    const double drawn = secondsSince(start);
    start = Clock::now();
    plain.draw();
    baseline += secondsSince(start);
    ours += drawn;
    state.SetIterationTime(drawn);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["plain_sdl_ms"] = baseline / n * 1e3;
  state.counters["ratio_to_plain_sdl"] = ours / baseline;
  state.counters["goal_ratio"] = kDrawingGoalRatio;
}
BENCHMARK(BM_Drawing)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FrameWithChanges(benchmark::State& state) {
  Table table;
  for (auto _ : state) {
    table.change();
    table.frame(1.f / 60.f);
  }
  state.counters["nodes"] = table.nodes;
}
BENCHMARK(BM_FrameWithChanges)->Unit(benchmark::kMillisecond);

void BM_FrameUnchanged(benchmark::State& state) {
  Table table;
  for (auto _ : state) table.frame(1.f / 60.f);
  state.counters["nodes"] = table.nodes;
}
BENCHMARK(BM_FrameUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace
