#include "platform/scene/particle_emitter.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/canvas.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/world.h"

namespace tess::scene {
namespace {

class ParticleTest : public ::testing::Test {
 protected:
  ParticleTest() : clock(engine, 0.1) {
    world.attach(engine);
    world.setScreenSize({200, 200});
    Node* root = world.createScene("s").createRoot("canvas");
    root->addComponent<Canvas>()->setScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    Node* n = root->createChild("sparks");
    n->setActive(false);
    p = n->addComponent<ParticleEmitter>();
    p->playOnEnable = false;
    p->emissionRate = 10;
    p->lifetime = 1;
    p->duration = 2;
    p->looping = false;
  }
  Engine engine;
  ManualClock clock;
  World world;
  ParticleEmitter* p;
};

TEST_F(ParticleTest, PlayEmitsForTheDurationThenDiesOut) {
  p->node().setActive(true);
  EXPECT_FALSE(p->isPlaying());
  p->play();
  EXPECT_TRUE(p->isPlaying());
  clock.advance(0.5);
  EXPECT_EQ(p->particles().size(), 5u);
  clock.advance(1.0);
  // 15 emitted, the first 5 have lived their second.
  EXPECT_EQ(p->particles().size(), 10u);
  clock.advance(0.5);
  EXPECT_FALSE(p->isEmitting()) << "a cycle of 2 s, not looping";
  EXPECT_TRUE(p->isPlaying()) << "the last particles still live";
  clock.advance(1.05);
  EXPECT_TRUE(p->particles().empty());
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleTest, StopLetsParticlesFinishAndClearRemovesThem) {
  p->node().setActive(true);
  p->looping = true;
  p->play();
  clock.advance(0.5);
  p->stop();
  EXPECT_TRUE(p->isPlaying());
  clock.advance(0.5);
  EXPECT_EQ(p->particles().size(), 5u) << "none new after stop";
  clock.advance(0.2);
  EXPECT_EQ(p->particles().size(), 3u) << "the two oldest have lived their second";
  p->play();
  clock.advance(0.3);
  p->clear();
  EXPECT_TRUE(p->particles().empty());
  EXPECT_TRUE(p->isPlaying()) << "clear keeps a playing emitter emitting";
  p->stop();
  p->clear();
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleTest, LoopingRestartsTheBurstsEachCycle) {
  p->node().setActive(true);
  p->emissionRate = 0;
  p->looping = true;
  p->duration = 1;
  p->lifetime = 5;
  p->bursts = {{0, 3}, {0.5f, 2}};
  p->play();
  EXPECT_EQ(p->particles().size(), 3u) << "a burst at 0 goes out with play()";
  clock.advance(0.6);
  EXPECT_EQ(p->particles().size(), 5u);
  clock.advance(0.5);
  EXPECT_EQ(p->particles().size(), 8u);
}

TEST_F(ParticleTest, SimulationSpeedScalesTimeAndGravityBendsThePath) {
  p->node().setActive(true);
  p->emissionRate = 0;
  p->bursts = {{0, 1}};
  p->startSpeed = 100;
  p->angle = 0;
  p->spreadAngle = 0;
  p->gravity = {0, -50};
  p->lifetime = 10;
  p->setSimulationSpeed(2);
  p->play();
  clock.advance(0.5);  // one second of emitter time
  ASSERT_EQ(p->particles().size(), 1u);
  const auto& q = p->particles()[0];
  EXPECT_NEAR(q.age, 1.f, 1e-4);
  EXPECT_NEAR(q.position.x, 100.f, 0.01f);
  EXPECT_LT(q.position.y, -20.f) << "fell under gravity";
  p->setSimulationSpeed(0);
  clock.advance(1);
  EXPECT_NEAR(p->particles()[0].age, 1.f, 1e-4) << "speed 0 holds the effect";
}

TEST_F(ParticleTest, StartColoursLieBetweenTheTwoAndEachIsDrawn) {
  p->node().setActive(true);
  p->emissionRate = 0;
  p->bursts = {{0, 50}};
  p->startColorMin = {1, 0, 0, 0.1f};
  p->startColorMax = {1, 0, 0, 0.4f};
  p->play();
  float lo = 1, hi = 0;
  for (auto& q : p->particles()) {
    EXPECT_EQ(q.color.r, 1.f);
    lo = std::min(lo, q.color.a);
    hi = std::max(hi, q.color.a);
  }
  EXPECT_GE(lo, 0.1f);
  EXPECT_LE(hi, 0.4f);
  EXPECT_GT(hi - lo, 0.1f) << "picked at random, not all the same";
  render::RecordingRenderer r({200, 200});
  drawWorld(world, r);
  EXPECT_EQ(r.calls().size(), 50u);
}

TEST_F(ParticleTest, PlayOnEnable) {
  p->playOnEnable = true;
  p->node().setActive(true);
  EXPECT_TRUE(p->isEmitting());
}

}  // namespace
}  // namespace tess::scene
