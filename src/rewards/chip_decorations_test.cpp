// The wallet chips' decorations on a manual clock: the red chip bounces once a minute while shown
// (and not while hidden), and the VIP pack's gold chips play only while their store is shown.
#include "rewards/chip_decorations.h"

#include <gtest/gtest.h>

#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "shell/lobby_components.h"
#include "shell/view_components.h"
#include "testing/e2e_waits.h"
#include "testing/headless_world.h"

namespace tess::rewards {
namespace {

using tess::testing::past;

// The world that creates the scene belongs to the HeadlessWorld base, which is constructed before
// this struct's own members, so the scene initialiser can use it. The component types are
// registered in SetUp before a test adds them or instantiates a template.
struct ChipDecorationsTest : ::testing::Test, tess::testing::HeadlessWorld {
  scene::Scene& scene = world.createScene("Test");
  scene::Node* canvas = nullptr;
  void SetUp() override {
    scene::registerSceneComponents(registry);
    shell::registerViewComponents(registry);
    shell::registerLobbyComponents(registry);
    registerChipDecorations(registry);
    canvas = scene.createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
  }
};

TEST_F(ChipDecorationsTest, TheRedChipBouncesOnceAMinuteWhileShown) {
  scene::Node* chip = canvas->createChild("Chip");
  chip->addComponent<scene::Image>();
  auto* bounce = chip->addComponent<RedChipBounce>();
  // At 59 s the first bounce is not due yet, so the scale must still be exactly 1.
  clock.advance(RedChipBounce::kEvery - 1.0);
  EXPECT_FLOAT_EQ(chip->transform().localScale().x, 1.f);
  // Crosses the minute and the 0.25 s of growth, so the scale stands at 0.65 / 0.4898611, about
  // 1.327.
  clock.advance(1.0 + past(RedChipBounce::kGrowSeconds));  // grown, turning
  EXPECT_NEAR(chip->transform().localScale().x, RedChipBounce::kEndSize / RedChipBounce::kStartSize, 1e-3);
  clock.advance(past(RedChipBounce::kTurnSeconds + RedChipBounce::kGrowSeconds, 3));
  EXPECT_FLOAT_EQ(chip->transform().localScale().x, bounce->restScale());
  EXPECT_FLOAT_EQ(chip->transform().localEulerAngles().z, 0.f);
  // Two whole periods pass hidden, then only half a period shown, so no bounce is due if the wait
  // starts afresh.
  chip->setActive(false);
  clock.advance(120.0);
  chip->setActive(true);
  clock.advance(30.0);
  EXPECT_FLOAT_EQ(chip->transform().localScale().x, 1.f) << "a new minute from the moment it shows again";
}

TEST_F(ChipDecorationsTest, TheGoldChipsPlayOnlyWhileTheirStoreIsShown) {
  scene::Node* store = canvas->createChild("Store");
  scene::TemplateError error;
  scene::Node* made = templates.instantiate("views/GoldChips", store, &error);
  ASSERT_NE(made, nullptr) << error.text();
  auto* gold = made->getComponent<GoldChipAnimation>();
  store->setActive(false);
  GoldChipAnimation::ShowChips(250);
  EXPECT_FALSE(gold->playing());
  store->setActive(true);
  gold->startPoint = [] { return scene::Vec3{300.f, 200.f, 0.f}; };
  GoldChipAnimation::ShowChips(250);
  EXPECT_TRUE(gold->playing());
  EXPECT_EQ(gold->amount(), "250");
  // The amount's fade ends 0.5 + 0.8 = 1.3 s after the start; 3 s must cover the whole sequence.
  clock.advance(3.0);
  EXPECT_FALSE(gold->playing());
}

}  // namespace
}  // namespace tess::rewards
