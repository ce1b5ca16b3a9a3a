// A frame of the fortune wheel's screen while it turns: the roll is spun, stopped after 1.5 s and
// run to rest, then spun again, over and over. The budget is 1 ms of main-thread time a frame.
//
// BM_WheelFrame: one engine frame (the motion, the rotation written, the pointer's ticks, the
// tweens), no drawing. BM_WheelFrameWithDrawList: the same frame and its draw list (recorded), the
// main thread's whole share when a GPU draws.

#include <benchmark/benchmark.h>

#include "platform/render/recording_renderer.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_renderer.h"
#include "rewards/rewards_texts.h"
#include "rewards/wheel.h"
#include "rewards/wheel_popup.h"
#include "shell/view_components.h"
#include "testing/headless_world.h"

namespace {

using namespace tess;

struct WheelScreen {
  WheelScreen() {
    scene::registerSceneComponents(world.registry);
    shell::registerViewComponents(world.registry);
    rewards::registerRewardsTexts(world.registry);
    rewards::registerWheelComponents(world.registry);
    rewards::registerWheelPopup(world.registry);
    scene::Scene& s = world.world.createScene("Wheel");
    scene::Node* canvas = s.createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
    scene::Node* made = world.templates.instantiate("views/WheelScreen", canvas);
    world.clock.step(1);
    wheel = made ? made->getComponent<rewards::Wheel_Controller>() : nullptr;
    if (!wheel) return;
    wheel->sendRolled = [](std::function<void(bool)> done) { done(true); };
    rewards::WheelData d;
    d.allowed = true;
    d.segment = 5;
    for (int i = 0; i < 12; ++i) d.sectors[static_cast<std::size_t>(i)] = {rewards::RewardType::red, std::to_string(100 * (i + 1))};
    data = d;
    wheel->Init(data, 0.f);
    wheel->StartGrow();
    world.clock.advance(1.5);
  }

  void frame(bool record) {
    if (wheel->state() == rewards::Wheel_Controller::State::Idle) {
      wheel->Spin();
      spunAt = frames;
    } else if (wheel->state() == rewards::Wheel_Controller::State::Spinning && frames - spunAt > 90) {
      wheel->Stop();
    } else if (!wheel->motion().turning()) {
      wheel->OnRewardEndEvent();
      wheel->Init(data, 0.f);
    }
    world.clock.step(1);
    if (record) scene::drawWorld(world.world, recorder);
    ++frames;
  }

  testing::HeadlessWorld world;
  render::RecordingRenderer recorder;
  rewards::Wheel_Controller* wheel = nullptr;
  rewards::WheelData data;
  long frames = 0, spunAt = 0;
};

void run(benchmark::State& state, bool record) {
  WheelScreen screen;
  if (!screen.wheel) {
    state.SkipWithError("the wheel's screen cannot be made");
    return;
  }
  for (auto _ : state) screen.frame(record);
}

void BM_WheelFrame(benchmark::State& state) { run(state, false); }
void BM_WheelFrameWithDrawList(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_WheelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WheelFrameWithDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
