/*
 * Runs AnimationPlayer in a small live world and checks the poses, the clip position and the
 * finish events it produces. The fixture builds a root node carrying the player and a child for
 * its curves to drive. A test sets a time directly, or starts a clip and advances the manual
 * clock, then reads the node, image or group back. Finish events are gathered in a list, so a test
 * can tell one event from none or several.
 */
#include "platform/scene/animation_player.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/world.h"

namespace tess::scene {
namespace {

// A straight curve: both keys carry the slope of the whole segment as their tangents, so nothing
// bends between them. line(0, 200, 2) has slope 100 and reads 50 at 0.5 s. The length must not be
// zero, since the slope divides by it.
tween::Curve line(float from, float to, float length) {
  float slope = (to - from) / length;
  return tween::Curve({{0, from, slope, slope}, {length, to, slope, slope}});
}

// A 2 s clip "open" moving "ribbon" from x 0 to 200 and fading its image in.
class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() : clock(engine, 0.1) {
    world.attach(engine);
    Node* root = world.createScene("s").createRoot("root");
    ribbon = root->createChild("ribbon");
    image = ribbon->addComponent<Image>();
    player = root->addComponent<AnimationPlayer>();
    player->addClip({"open", 2.f, false,
                     {{"ribbon", AnimatedProperty::PositionX, line(0, 200, 2)},
                      {"ribbon", AnimatedProperty::Alpha, line(0, 1, 2)},
                      {"ribbon", AnimatedProperty::Rotation, line(0, 90, 2)}}});
    subs += player->onFinished.subscribe([this](const std::string& name) { finished.push_back(name); });
  }
  float x() const { return ribbon->transform().anchoredPosition().x; }

  // Comes before the clock and the world because the clock's constructor takes it, and members are
  // built in declaration order.
  Engine engine;
  ManualClock clock;
  World world;
  Node* ribbon;
  Image* image;
  AnimationPlayer* player;
  // Declared after the world, so it is destroyed first, while the player and its event still
  // exist.
  SubscriptionBag subs;
  std::vector<std::string> finished;
};

TEST_F(AnimationTest, NormalizedTimePosesTheNodesAtOnce) {
  struct Case {
    float t, x, alpha, rotation;
  };
  // A quarter of the 2 s clip is 0.5 s, hence x 50 and 22.5 degrees. The times 1.5 and -1 must
  // clamp to the end and start poses, not wrap or extrapolate.
  for (Case c : {Case{0, 0, 0, 0}, Case{0.25f, 50, 0.25f, 22.5f}, Case{1, 200, 1, 90}, Case{1.5f, 200, 1, 90}, Case{-1, 0, 0, 0}}) {
    SCOPED_TRACE(c.t);
    player->setNormalizedTime(c.t);
    EXPECT_NEAR(x(), c.x, 1e-3);
    EXPECT_NEAR(image->alpha(), c.alpha, 1e-4);
    EXPECT_NEAR(ribbon->transform().localEulerAngles().z, c.rotation, 1e-3);
  }
  EXPECT_FALSE(player->isPlaying()) << "posing does not play";
}

TEST_F(AnimationTest, PlaysForwardToItsEndAndRaisesFinishedOnce) {
  ASSERT_TRUE(player->play("open"));
  clock.advance(1.0);
  EXPECT_NEAR(player->normalizedTime(), 0.5f, 1e-4);
  EXPECT_NEAR(x(), 100, 1e-2);
  // 2.5 s in total overshoots the 2 s clip, so the pose must be held at exactly 200.
  clock.advance(1.5);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(x(), 200);
  EXPECT_EQ(finished, (std::vector<std::string>{"open"}));
}

TEST_F(AnimationTest, NegativeSpeedPlaysBackwardsFromWhereItStands) {
  // Closing from fully open: speed -1, normalized time 1, play.
  player->setSpeed(-1);
  player->setNormalizedTime(1);
  player->play();
  // Half a second back from 2 s leaves 1.5 s, which is 0.75 of the length and x 150.
  clock.advance(0.5);
  EXPECT_NEAR(player->normalizedTime(), 0.75f, 1e-4);
  EXPECT_NEAR(x(), 150, 1e-2);
  clock.advance(2);
  EXPECT_EQ(player->normalizedTime(), 0.f);
  EXPECT_EQ(x(), 0);
  EXPECT_EQ(finished.size(), 1u);

  // Holding the closed pose: speed -1 at time 0 finishes on the next frame and stays there.
  finished.clear();
  player->setNormalizedTime(0);
  player->play();
  clock.step();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(x(), 0);
  EXPECT_EQ(finished.size(), 1u);

  // A named play with a negative speed starts from the end.
  ASSERT_TRUE(player->play("open"));
  EXPECT_EQ(player->normalizedTime(), 1.f);
}

TEST_F(AnimationTest, LoopingWrapsBothWays) {
  player->addClip({"spin", 1.f, true, {{"", AnimatedProperty::ScaleX, line(1, 2, 1)}}});
  ASSERT_TRUE(player->play("spin"));
  // 1.25 s into a 1 s loop wraps to 0.25, where the scale curve from 1 to 2 reads 1.25.
  clock.advance(1.25);
  EXPECT_NEAR(player->normalizedTime(), 0.25f, 1e-4);
  EXPECT_NEAR(player->node().transform().localScale().x, 1.25f, 1e-4);
  player->setSpeed(-1);
  // 0.25 minus 0.5 falls below zero and wraps to 0.75.
  clock.advance(0.5);
  EXPECT_NEAR(player->normalizedTime(), 0.75f, 1e-4);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(finished.empty());
}

TEST_F(AnimationTest, AnUnknownClipIsRefusedAndTheCurrentOneKept) {
  player->setNormalizedTime(0.5f);
  EXPECT_FALSE(player->play("close"));
  EXPECT_EQ(player->currentClip()->name, "open");
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(player->normalizedTime(), 0.5f, 1e-4);
}

TEST_F(AnimationTest, ColourCurvesDriveTheGraphicAndCanvasGroupsTakeAlpha) {
  auto* group = ribbon->addComponent<CanvasGroup>();
  player->addClip({"tint", 1.f, false,
                   {{"ribbon", AnimatedProperty::ColorG, line(1, 0, 1)}, {"ribbon", AnimatedProperty::Alpha, line(1, 0.5f, 1)}}});
  ASSERT_TRUE(player->play("tint"));
  player->setNormalizedTime(1);
  EXPECT_EQ(image->color().g, 0.f);
  EXPECT_EQ(group->alpha(), 0.5f);
  EXPECT_EQ(image->alpha(), 1.f) << "the group takes the alpha";
}

}  // namespace
}  // namespace tess::scene
