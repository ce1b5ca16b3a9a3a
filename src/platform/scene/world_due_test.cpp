// When the world gives the next frame work (World::needsFrame through Engine::secondsUntilDue): a
// window loop draws nothing and sleeps while the scene has nothing to lay out, load, start, destroy
// or animate.
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/scene/animation_player.h"
#include "platform/scene/image.h"
#include "platform/scene/text.h"
#include "platform/scene/world.h"

namespace tess::scene {
namespace {

class Busy : public Component {
 public:
  bool busy = false;
  int updates = 0;
  void onUpdate(float) override { ++updates; }
  bool needsUpdate() const override { return busy; }
};

// Slow decorative motion: its update has work, at the ambient pace.
class Drifting : public Component {
 public:
  bool drifting = true;
  float seconds = 0;
  int updates = 0;
  void onUpdate(float dt) override {
    seconds += dt;
    ++updates;
  }
  bool needsAmbientUpdate() const override { return drifting; }
};

class WorldDueTest : public ::testing::Test {
 protected:
  WorldDueTest() : clock(engine, 0.1) {
    world.attach(engine);
    scene = &world.createScene("s");
    root = scene->createRoot("root");
    label = root->createChild("label")->addComponent<Text>();
    root->createChild("image")->addComponent<Image>();
  }
  // Runs frames until nothing is due; how many it took (at most 10).
  int settle() {
    int frames = 0;
    while (engine.secondsUntilDue() == 0.0 && frames < 10) {
      clock.step();
      ++frames;
    }
    return frames;
  }
  bool due() const { return engine.secondsUntilDue() == 0.0; }

  Engine engine;
  ManualClock clock;
  World world;
  Scene* scene;
  Node* root;
  Text* label;
};

TEST_F(WorldDueTest, ASettledSceneIsDueAgainOnlyWhenSomethingChangesIt) {
  EXPECT_TRUE(due());  // new nodes: to start and lay out
  EXPECT_LE(settle(), 3);
  EXPECT_EQ(engine.secondsUntilDue(), kNeverDue);

  // A change is laid out in its frame; the frame after lets updates see the new sizes.
  label->setText("changed");
  EXPECT_TRUE(due());
  EXPECT_EQ(settle(), 2);

  root->transform().setAnchoredPosition({10, 0});
  EXPECT_TRUE(due());
  EXPECT_EQ(settle(), 2);

  root->child(1)->destroy();
  EXPECT_TRUE(due());
  settle();
  EXPECT_EQ(root->childCount(), 1u);
  EXPECT_EQ(engine.secondsUntilDue(), kNeverDue);
}

TEST_F(WorldDueTest, AComponentWhoseUpdateHasWorkKeepsFramesDueWhileItIsLive) {
  auto* busy = root->createChild("busy")->addComponent<Busy>();
  settle();
  busy->busy = true;
  EXPECT_TRUE(due());
  clock.step(5);
  EXPECT_TRUE(due());

  busy->setEnabled(false);  // a disabled or inactive component has no update to run
  settle();
  EXPECT_FALSE(due());
  busy->setEnabled(true);
  busy->node().setActive(false);
  settle();
  EXPECT_FALSE(due());

  busy->node().setActive(true);
  busy->busy = false;
  settle();
  const int updates = busy->updates;
  EXPECT_EQ(engine.secondsUntilDue(), kNeverDue);
  EXPECT_EQ(busy->updates, updates);
}

TEST_F(WorldDueTest, AmbientMotionAloneIsDueAtTheAmbientPaceAndGetsTheWholeTimeBetweenItsFrames) {
  auto* glow = root->createChild("glow")->addComponent<Drifting>();
  settle();
  const double ambient = 1.0 / World::kAmbientFramesPerSecond;
  EXPECT_DOUBLE_EQ(engine.secondsUntilDue(), ambient);

  // A frame after a longer sleep hands the component all of the time that passed.
  const float before = glow->seconds;
  engine.frame(0.25);
  EXPECT_FLOAT_EQ(glow->seconds - before, 0.25f);
  EXPECT_DOUBLE_EQ(engine.secondsUntilDue(), ambient);

  // Turning it, as such motion does, asks for no layout pass and so no extra frame.
  glow->node().transform().setLocalEulerAngles({0, 0, 30});
  EXPECT_DOUBLE_EQ(engine.secondsUntilDue(), ambient);

  // Anything that must move at the display's rate wins; with both gone nothing is due.
  auto* busy = root->createChild("busy")->addComponent<Busy>();
  busy->busy = true;
  settle();
  EXPECT_TRUE(due());
  busy->busy = false;
  glow->drifting = false;
  settle();
  EXPECT_EQ(engine.secondsUntilDue(), kNeverDue);
}

TEST_F(WorldDueTest, LoadingAScenePlayingAnAnimationAreDueUntilTheyEnd) {
  settle();
  world.sceneRegistry().add({"Other", -1, [](Scene& s) { s.createRoot("other"); }, {}});
  auto load = world.loadSceneAdditiveAsync("Other");
  EXPECT_TRUE(due());
  settle();
  EXPECT_TRUE(load->isDone());
  EXPECT_NE(world.findScene("Other"), nullptr);
  EXPECT_EQ(engine.secondsUntilDue(), kNeverDue);

  auto* player = root->addComponent<AnimationPlayer>();
  tween::Curve curve({{0, 0, 100, 100}, {2, 200, 100, 100}});
  player->addClip({"slide", 2.f, false, {{"label", AnimatedProperty::PositionX, curve}}});
  settle();
  player->play();
  EXPECT_TRUE(due());
  EXPECT_GE(settle(), 10);  // still playing after ten frames of 0.1 s
  clock.step(11);
  EXPECT_FALSE(player->isPlaying());
  settle();
  EXPECT_EQ(engine.secondsUntilDue(), kNeverDue);
}

}  // namespace
}  // namespace tess::scene
