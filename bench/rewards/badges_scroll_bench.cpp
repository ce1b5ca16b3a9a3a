// A frame of the badges screen while its list of twenty rows scrolls: the list glides down and
// back up without end (its scroll position written each frame, so the header's collapse runs
// too). The budget is 1 ms of main-thread time a frame.
//
// BM_BadgesScrollFrame: one engine frame, no drawing. BM_BadgesScrollFrameWithDrawList: the same
// frame and its draw list (recorded), the main thread's whole share when a GPU draws.

#include <cmath>

#include <benchmark/benchmark.h>

#include "platform/render/recording_renderer.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_renderer.h"
#include "rewards/badge_row.h"
#include "rewards/badge_view.h"
#include "rewards/badges.h"
#include "rewards/badges_screen.h"
#include "shell/lobby_components.h"
#include "shell/view_components.h"
#include "testing/headless_world.h"

namespace {

using namespace tess;

struct BadgesList {
  BadgesList() {
    scene::registerSceneComponents(world.registry);
    shell::registerViewComponents(world.registry);
    shell::registerLobbyComponents(world.registry);
    rewards::registerBadgeView(world.registry);
    rewards::registerBadgeRow(world.registry);
    rewards::registerBadgesScreen(world.registry);
    rewards::Badges::instance().reset();
    rewards::Badges::instance().account = &account;
    scene::Scene& s = world.world.createScene("Badges");
    scene::Node* canvas = s.createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
    canvas->transform().setSizeDelta({1500, 520});
    scene::Node* made = world.templates.instantiate("views/BadgesList", canvas);
    world.clock.step(1);
    screen = made ? made->getComponent<rewards::BadgesScreen>() : nullptr;
    nlohmann::json list = nlohmann::json::array();
    int i = 0;
    for (const std::string& id : rewards::BadgeConfig::badgeIds()) {
      const int level = i++ % 6;
      nlohmann::json b = {{"bage", id}, {"level", level}, {"count", 3}};
      if (level < 5) {
        b["nextLevelCount"] = 10;
        b["nextLevelReward"] = nlohmann::json::array({{{"chip", 500}, {"type", "red"}}, {{"chip", 3}, {"type", "yellow"}}});
      }
      list.push_back(b);
    }
    rewards::Badges::instance().ParseBadges(list);
    world.clock.step(2);
  }
  ~BadgesList() {
    rewards::Badges::instance().reset();
    rewards::Badges::instance().account = nullptr;
  }

  void frame(bool record) {
    const float y = 0.5f + 0.5f * std::cos(static_cast<float>(frames) * 0.02f);
    screen->scroll()->setVerticalNormalizedPosition(y);
    world.clock.step(1);
    if (record) scene::drawWorld(world.world, recorder);
    ++frames;
  }

  testing::HeadlessWorld world;
  link::Account account;
  render::RecordingRenderer recorder;
  rewards::BadgesScreen* screen = nullptr;
  long frames = 0;
};

void run(benchmark::State& state, bool record) {
  BadgesList list;
  if (!list.screen || list.screen->rows().size() != 20) {
    state.SkipWithError("the badges screen cannot be made");
    return;
  }
  for (auto _ : state) list.frame(record);
}

void BM_BadgesScrollFrame(benchmark::State& state) { run(state, false); }
void BM_BadgesScrollFrameWithDrawList(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_BadgesScrollFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BadgesScrollFrameWithDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
