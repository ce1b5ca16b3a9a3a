// A frame of the top bar while its three balance counters (red, gold, green) count, each retargeted
// to a new balance every 20 frames (a third of a second), as when a purchase, a level-up's chips and
// a game's result overlap. The budget is 0.1 ms of main-thread time a frame.
//
// BM_CountersFrame: one engine frame (the tweens step, the counters rewrite their texts, layout), no
// drawing. BM_CountersFrameWithDrawList: the same frame and its draw list (recorded), which lays the
// three texts out and rasterises their glyphs whenever their digits change: the main thread's whole
// share. BM_CountersFrameDrawn / BM_StillFrameDrawn: drawn by the software renderer at 1280 x 720,
// counting and still; their difference is what the counting adds to the drawing itself.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/render/recording_renderer.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/text.h"
#include "platform/scene/world.h"
#include "shell/chip_counter.h"

namespace {

using namespace tess;
using namespace tess::scene;

struct TopBar {
  explicit TopBar(bool drawn, bool recorded = false) {
    text.init();
    render::registerProceduralSprites(sprites, &text);
    if (drawn) renderer = render::HeadlessRenderer::create(1280, 720);
    world.attach(engine);
    world.resources() = {&sprites, &text, nullptr};
    world.setScreenSize({1280, 720});
    world.setRenderer(renderer ? static_cast<render::Renderer*>(renderer.get()) : recorded ? &recorder : nullptr);
    record = recorded;
    Scene& s = world.createScene("bar");
    Node* canvas = s.createRoot("canvas");
    canvas->addComponent<Canvas>();
    const char* names[] = {"Red", "Gold", "Green"};
    for (int i = 0; i < 3; ++i) {
      Node* pill = canvas->createChild(names[i]);
      pill->transform().setAnchors({0.5f, 1.f}, {0.5f, 1.f});
      pill->transform().setSizeDelta({300, 84});
      pill->transform().setAnchoredPosition({-350.f + 350.f * i, -80.f});
      pill->addComponent<Image>()->setSprite(sprites.find("panel/pill"));
      Node* amount = pill->createChild("Amount");
      amount->transform().stretchToParent();
      Text* t = amount->addComponent<Text>();
      t->setFont("bold");
      t->setFontSize(38);
      t->setAlignment(Alignment::MiddleCenter);
      counters[i]->bind(t);
      counters[i]->show(1000 * (i + 1));
    }
    engine.frame(1.0 / 60.0);
  }

  void frame(bool counting = true) {
    if (counting && frames++ % 20 == 0) {
      for (int i = 0; i < 3; ++i) {
        targets[i] += (frames / 20) % 2 ? 15500 : -15000;
        counters[i]->countTo(targets[i]);
      }
    }
    engine.frame(1.0 / 60.0);
    if (renderer) drawWorld(world, *renderer);
    if (record) drawWorld(world, recorder);
  }

  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  render::SpriteRegistry sprites;
  render::TextEngine text{&sprites};
  std::unique_ptr<render::HeadlessRenderer> renderer;
  render::RecordingRenderer recorder{{1280.f, 720.f}};
  bool record = false;
  World world;
  std::array<std::unique_ptr<shell::ChipCounter>, 3> counters{std::make_unique<shell::ChipCounter>("benchRed"),
                                                              std::make_unique<shell::ChipCounter>("benchGold"),
                                                              std::make_unique<shell::ChipCounter>("benchGreen")};
  std::array<int, 3> targets{1000, 2000, 3000};
  long frames = 0;
};

void BM_CountersFrame(benchmark::State& state) {
  TopBar bar(false);
  for (auto _ : state) bar.frame();
  state.counters["shown_red"] = bar.counters[0]->shown();
}
BENCHMARK(BM_CountersFrame)->Unit(benchmark::kMicrosecond);

void BM_CountersFrameWithDrawList(benchmark::State& state) {
  TopBar bar(false, true);
  for (auto _ : state) bar.frame();
}
BENCHMARK(BM_CountersFrameWithDrawList)->Unit(benchmark::kMicrosecond);

void BM_CountersFrameDrawn(benchmark::State& state) {
  TopBar bar(true);
  for (auto _ : state) bar.frame();
}
BENCHMARK(BM_CountersFrameDrawn)->Unit(benchmark::kMicrosecond);

void BM_StillFrameDrawn(benchmark::State& state) {
  TopBar bar(true);
  for (auto _ : state) bar.frame(false);
}
BENCHMARK(BM_StillFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
