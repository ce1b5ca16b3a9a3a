// A frame of the recycling vertical list while a finger drags it fast (300 units a frame, about
// 2.4 rows), with 100 and with 10,000 entries. The list only ever holds the rows its frame needs, so
// the cost of a frame should not grow with the number of entries.
//
// BM_ScrollFrame: the drag step (moving and recycling rows, re-filling their texts) and one engine
// frame of the scene (updates, tasks, tweens, layout), no drawing. BM_ScrollFrameDrawn: the same with
// the frame drawn by the software renderer at 480 x 720, which lays out and rasterises the re-filled
// texts. The rows' texts repeat every 100 entries in both lists, so that the text engine's cache of
// laid-out texts serves both alike and the figures compare the list's own work; texts never seen
// before cost their layout and rasterising on top, whatever list shows them.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/text.h"
#include "platform/scene/world.h"
#include "shell/scroll.h"

namespace {

using namespace tess;
using namespace tess::scene;

// A leaderboard row: a background, a rank and a name.
class BoardRow : public Component, public shell::IScrollItem {
 public:
  Text* rank = nullptr;
  Text* name = nullptr;
  void Initialize(const shell::IViewDataContainer* data) override { show(data); }
  void ReInitialize(const shell::IViewDataContainer* data) override { show(data); }
  scene::RectTransform& RectTransform() override { return node().transform(); }

 private:
  void show(const shell::IViewDataContainer* data) {
    const int shown = static_cast<const shell::DataElement*>(data)->index % 100;
    rank->setText(std::to_string(shown + 1));
    name->setText("Player " + std::to_string(shown * 7919 % 100000));
  }
};

struct ScrollingList {
  explicit ScrollingList(int entries, bool drawn) {
    text.init();
    render::registerProceduralSprites(sprites, &text);
    if (drawn) renderer = render::HeadlessRenderer::create(480, 720);
    world.attach(engine);
    world.resources() = {&sprites, &text, nullptr};
    world.setScreenSize({480, 720});
    world.setRenderer(renderer.get());
    Scene& s = world.createScene("board");
    Node* canvas = s.createRoot("canvas");
    canvas->addComponent<Canvas>()->setScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    Node* frame = canvas->createChild("List");
    frame->transform().stretchToParent();
    frame->addComponent<RectMask>();
    view = frame->addComponent<shell::VerticalScrollView>();
    auto data = std::make_shared<shell::DataList>();
    for (int i = 0; i < entries; ++i) data->push_back(std::make_shared<shell::DataElement>(i));
    view->Initialize<BoardRow>(data, [this](Node&) { return row(); });
    engine.frame(1.0 / 60.0);
  }

  std::unique_ptr<Node> row() {
    auto node = std::make_unique<Node>("row");
    node->transform().setAnchors({0, 1}, {1, 1});
    node->transform().setSizeDelta({-20, 100});
    node->addComponent<Image>()->setSprite(sprites.find("panel"));
    auto* r = node->addComponent<BoardRow>();
    auto label = [&](const char* n, float x, float w) {
      Node* t = node->createChild(n);
      t->transform().setSizeDelta({w, 60});
      t->transform().setAnchoredPosition({x, 0});
      Text* text = t->addComponent<Text>();
      text->setFontSize(30);
      return text;
    };
    r->rank = label("Rank", -160, 80);
    r->name = label("Name", 40, 280);
    return node;
  }

  // One frame of a fast drag that turns round at either end.
  void frame() {
    const auto [first, last] = view->VisibleRange();
    const int entries = static_cast<int>(view->DataCollection()->size());
    if (last >= entries - 1) direction = -1;
    if (first <= 0 && direction < 0) direction = 1;
    view->DragBy({0, 300.f * static_cast<float>(direction)});
    engine.frame(1.0 / 60.0);
  }

  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  render::SpriteRegistry sprites;
  render::TextEngine text{&sprites};
  std::unique_ptr<render::HeadlessRenderer> renderer;
  World world;
  shell::VerticalScrollView* view = nullptr;
  int direction = 1;
};

void BM_ScrollFrame(benchmark::State& state) {
  ScrollingList list(static_cast<int>(state.range(0)), false);
  for (auto _ : state) list.frame();
  state.counters["rows"] = static_cast<double>(list.view->ViewCollection().size());
}
BENCHMARK(BM_ScrollFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ScrollFrameDrawn(benchmark::State& state) {
  ScrollingList list(static_cast<int>(state.range(0)), true);
  for (auto _ : state) list.frame();
  state.counters["rows"] = static_cast<double>(list.view->ViewCollection().size());
}
BENCHMARK(BM_ScrollFrameDrawn)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
