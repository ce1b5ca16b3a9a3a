// Frames of the add-resources popup and of a badge claim. The budget is 1 ms of main-thread time a
// frame.
//
// BM_AddResourcesPopupFrame: a popup of three colours, collected at once: the chest bursts, the
// chips of the three colours scatter and fly, and the three wallet counters count in; a new popup
// when one has gone. BM_BadgeClaimFrame: the badges screen's claim of one row, CLAIM pressed at once:
// the list scrolls to the row, the badge grows and flies, the chips rise and fly, the counters count
// in, the next level shows; a new claim of the next row when one has ended (the rows rebuilt every
// twenty claims). Each "WithDrawList" form also records the frame's draw list.

#include <benchmark/benchmark.h>

#include "platform/render/recording_renderer.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_renderer.h"
#include "rewards/add_resources.h"
#include "rewards/badge_claim.h"
#include "rewards/badge_row.h"
#include "rewards/badge_view.h"
#include "rewards/badges.h"
#include "rewards/badges_screen.h"
#include "shell/chip_counter.h"
#include "shell/lobby_components.h"
#include "shell/view_components.h"
#include "testing/headless_world.h"

namespace {

using namespace tess;
using ChipType = rewards::MenuAddResourcesManager::ChipType;

// The manager is handed pointers into this object: to the random generator and, through a lambda
// that captures this, to the counters. An instance must therefore stay at one address while its
// world is in use.
struct Grants {
  Grants() {
    scene::registerSceneComponents(world.registry);
    shell::registerViewComponents(world.registry);
    shell::registerLobbyComponents(world.registry);
    rewards::registerAddResources(world.registry);
    scene::Scene& s = world.world.createScene("Grants");
    scene::Node* canvas = s.createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
    canvas->transform().setSizeDelta({1560, 720});
    for (auto [counter, name] : {std::pair{&red, "Red"}, std::pair{&green, "Green"}, std::pair{&yellow, "Yellow"}})
      counter->bind(scene::Handle<scene::Text>(canvas->createChild(name)->addComponent<scene::Text>()));
    scene::Node* made = world.templates.instantiate("views/AddResources", canvas);
    // Stays null when the view cannot be instantiated or carries no manager. popup() tests this
    // before the first frame, since frame() dereferences the pointer unchecked.
    manager = made ? made->getComponent<rewards::MenuAddResourcesManager>() : nullptr;
    if (manager) {
      manager->random = &random;
      manager->counter = [this](ChipType t) -> shell::ChipCounter* {
        // A type other than Red or Green ends up at the yellow counter, so the manager gets no
        // null back from here.
        return t == ChipType::Red ? &red : t == ChipType::Green ? &green : &yellow;
      };
    }
    world.clock.step(1);
  }

  // Needs a non-null manager. A popup is created inside the measured call, so its setup cost
  // counts towards the average of the frames.
  void frame(bool record) {
    if (manager->popups().empty()) {
      // 155 is the sum of the amounts passed to AddPopup, 100 + 50 + 5. The three counters share
      // this one total: 1155 for the first popup, 1310 for the second.
      balance += 155;
      rewards::MenuAddResourcesPopup* p = manager->AddPopup(100, 50, 5);
      red.show(balance);
      green.show(balance);
      yellow.show(balance);
      if (p) p->Collect();
    }
    world.clock.step(1);
    if (record) scene::drawWorld(world.world, recorder);
  }

  testing::HeadlessWorld world;
  render::RecordingRenderer recorder;
  shell::ChipCounter red{"benchRed"}, green{"benchGreen"}, yellow{"benchYellow"};
  // The fixed seed gives each new instance the same random sequence, which keeps runs comparable.
  std::mt19937 random{3};
  rewards::MenuAddResourcesManager* manager = nullptr;
  int balance = 1000;
};

// One entry per configured badge id, each at level 1 with 3 of 10 collected. The length follows
// badgeIds(); claim() is what insists on twenty rows.
nlohmann::json twentyBadges() {
  nlohmann::json list = nlohmann::json::array();
  for (const std::string& id : rewards::BadgeConfig::badgeIds())
    list.push_back({{"bage", id}, {"level", 1}, {"count", 3}, {"nextLevelCount", 10},
                    {"nextLevelReward", nlohmann::json::array({{{"chip", 500}, {"type", "red"}}, {{"chip", 3}, {"type", "yellow"}}})}});
  return list;
}

struct Claims {
  Claims() {
    scene::registerSceneComponents(world.registry);
    shell::registerViewComponents(world.registry);
    shell::registerLobbyComponents(world.registry);
    rewards::registerBadgeView(world.registry);
    rewards::registerBadgeRow(world.registry);
    rewards::registerBadgesScreen(world.registry);
    rewards::registerBadgeClaim(world.registry);
    // Badges is a process-wide instance, so state left by an earlier run is cleared before this
    // object's account is attached.
    rewards::Badges::instance().reset();
    rewards::Badges::instance().account = &account;
    scene::Scene& s = world.world.createScene("Claims");
    scene::Node* canvas = s.createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
    canvas->transform().setSizeDelta({1560, 720});
    scene::Node* made = world.templates.instantiate("views/BadgesList", canvas);
    world.clock.step(1);
    screen = made ? made->getComponent<rewards::BadgesScreen>() : nullptr;
    rewards::Badges::instance().ParseBadges(twentyBadges());
    world.clock.step(2);
    // Leaves flow null, which claim() turns into a skipped benchmark.
    if (!made) return;
    flow = made->addComponent<rewards::BadgeClaimFlow>();
    // The unnamed middle amount is dropped: this setup has no green counter, and its rewards are
    // red and yellow only.
    flow->services.release = [this](int r, int, int y, float seconds) {
      red.release(r, 0.f, std::nullopt, seconds);
      yellow.release(y, 0.f, std::nullopt, seconds);
    };
    flow->services.hold = [this](int r, int, int y) {
      red.hold(r);
      yellow.hold(y);
    };
    flow->services.counterPoint = [](bool isRed) { return scene::Vec3{isRed ? 700.f : 900.f, 680.f, 0.f}; };
  }
  // The Badges instance outlives this object, so its pointer to the account member has to be
  // cleared here or it would dangle.
  ~Claims() {
    rewards::Badges::instance().reset();
    rewards::Badges::instance().account = nullptr;
  }

  void frame(bool record) {
    if (!flow->claiming()) {
      // The test for claims > 0 keeps the first call from rebuilding the rows the constructor has
      // just made. At 20, 40 and so on the rebuild adds a clock step of its own, so that measured
      // call steps the clock twice.
      if (claims > 0 && claims % 20 == 0) {
        rewards::Badges::instance().ReInitializeAllowed = true;
        rewards::Badges::instance().ParseBadges(twentyBadges());
        world.clock.step(1);
      }
      // The claim count wraps round the ids: claim 23 takes index 3. This needs at least twenty
      // configured ids.
      const std::string& id = rewards::BadgeConfig::badgeIds()[static_cast<std::size_t>(claims % 20)];
      rewards::BadgeRewardData r;
      r.bage = id;
      // These values continue the entry from twentyBadges(): level 1 becomes 2, progress 10 meets
      // its nextLevelCount, and the reward repeats its 500 red and 3 yellow.
      r.level = 2;
      r.currentProgress = 10;
      r.nextLevel.count = 20;
      r.nextLevel.reward = {{1000, "red"}, {6, "yellow"}};
      r.reward = {{500, "red"}, {3, "yellow"}};
      flow->ShowClaim({r});
      if (rewards::BadgeRow* row = screen->row(id)) row->ClaimButtonListener();
      ++claims;
    }
    world.clock.step(1);
    if (record) scene::drawWorld(world.world, recorder);
  }

  testing::HeadlessWorld world;
  link::Account account;
  render::RecordingRenderer recorder;
  shell::ChipCounter red{"claimRed"}, yellow{"claimYellow"};
  rewards::BadgesScreen* screen = nullptr;
  rewards::BadgeClaimFlow* flow = nullptr;
  int claims = 0;
};

void popup(benchmark::State& state, bool record) {
  Grants g;
  if (!g.manager) {
    state.SkipWithError("the add-resources layer cannot be made");
    return;
  }
  for (auto _ : state) g.frame(record);
}

// The row count must be exactly twenty because frame() wraps its index and times its rebuilds by
// that number.
void claim(benchmark::State& state, bool record) {
  Claims c;
  if (!c.flow || !c.screen || c.screen->rows().size() != 20) {
    state.SkipWithError("the badges screen cannot be made");
    return;
  }
  for (auto _ : state) c.frame(record);
}

void BM_AddResourcesPopupFrame(benchmark::State& state) { popup(state, false); }
void BM_AddResourcesPopupFrameWithDrawList(benchmark::State& state) { popup(state, true); }
void BM_BadgeClaimFrame(benchmark::State& state) { claim(state, false); }
void BM_BadgeClaimFrameWithDrawList(benchmark::State& state) { claim(state, true); }

// The library may call a benchmark function several times while it settles the iteration count.
// Each call builds a new world outside the timed loop.
BENCHMARK(BM_AddResourcesPopupFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddResourcesPopupFrameWithDrawList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BadgeClaimFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BadgeClaimFrameWithDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
