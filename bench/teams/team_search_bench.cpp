// The team search's list on the main thread, with the shipped row template (shield, name, id,
// members, conditions, the action or the reason) and the row states of a real list.
//
// BM_TeamSearchFlungFrame: one frame of the 600 teams gliding after a fling (300 units a frame,
// recycling and re-filling rows), no drawing. BM_TeamSearchFlungFrameDrawn: the same frame drawn
// by the headless renderer at 1280 x 720. The aim: 60 frames a second, at most 16.7 ms a frame
// with the drawing.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/template_library.h"
#include "platform/scene/template_snapshot.h"
#include "platform/scene/world.h"
#include "shell/scroll.h"
#include "shell/view_components.h"
#include "teams/team_components.h"
#include "teams/team_search.h"
#include "teams/team_texts.h"

namespace {

using namespace tess;

struct TeamList {
  explicit TeamList(bool drawn) {
    auto& r = scene::ComponentRegistry::global();
    shell::registerViewComponents(r);
    teams::registerTeamTexts(r);
    teams::registerTeamViews(r);
    text.init();
    render::registerProceduralSprites(sprites, &text);
    world.attach(engine);
    world.resources() = {&sprites, &text, &templates};
    world.setScreenSize({1920, 1080});
    if (drawn) renderer = render::HeadlessRenderer::create(1280, 720);
    scene::Scene& s = world.createScene("search");
    scene::Node* canvas = s.createRoot("canvas");
    canvas->addComponent<scene::Canvas>();
    scene::Node* frame = canvas->createChild("List");
    frame->transform().setSizeDelta({1500, 860});
    frame->addComponent<scene::RectMask>();
    view = frame->addComponent<shell::VerticalScrollView>();
    engine.frame(1.0 / 60.0);
    auto data = std::make_shared<shell::DataList>();
    for (int id = 1; id <= 600; ++id) {
      auto row = std::make_shared<teams::SearchResultData>();
      row->teamId = id;
      row->name = "TEAM " + std::to_string(id);
      row->usersCount = 1 + id % 20;
      row->joinConditions = {{"level", 1 + id % 40}, {"winRate", id % 60}};
      row->logo = {1 + id % 20, 21 + id % 20, 41 + id % 20};
      row->state = id % 7;
      data->push_back(std::move(row));
    }
    view->Initialize<teams::TeamItem>(std::move(data), shell::RowTemplate(teams::TeamItem::kTemplate));
    engine.frame(1.0 / 60.0);
  }

  void flungFrame() {
    const auto [first, last] = view->VisibleRange();
    const int entries = static_cast<int>(view->DataCollection()->size());
    if (last >= entries - 1) direction = -1;
    if (first <= 0 && direction < 0) direction = 1;
    view->DragBy({0, 300.f * static_cast<float>(direction)});
    engine.frame(1.0 / 60.0);
    if (renderer) scene::drawWorld(world, *renderer);
  }

  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  render::SpriteRegistry sprites;
  render::TextEngine text{&sprites};
  scene::TemplateLibrary templates{scene::defaultTemplateRoot(), &sprites};
  scene::World world;
  std::unique_ptr<render::HeadlessRenderer> renderer;
  shell::VerticalScrollView* view = nullptr;
  int direction = 1;
};

void BM_TeamSearchFlungFrame(benchmark::State& state) {
  TeamList list(false);
  for (auto _ : state) list.flungFrame();
  state.counters["rows"] = static_cast<double>(list.view->ViewCollection().size());
}
BENCHMARK(BM_TeamSearchFlungFrame)->Unit(benchmark::kMicrosecond);

void BM_TeamSearchFlungFrameDrawn(benchmark::State& state) {
  TeamList list(true);
  for (auto _ : state) list.flungFrame();
  state.counters["rows"] = static_cast<double>(list.view->ViewCollection().size());
}
BENCHMARK(BM_TeamSearchFlungFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
