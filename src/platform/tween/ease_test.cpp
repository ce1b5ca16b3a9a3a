/*
 * Checks the easing functions and the keyframe curves against fixed numbers. One table pins sample
 * points of the formulas, a sweep over the enum checks what the eases have in common (end values,
 * clamping, names), and the last tests cover the Back and Elastic parameters and the Hermite
 * curves.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tess::tween {
namespace {

struct Point {
  Ease ease;
  float t;
  float expected;
};

TEST(Ease, KnownPoints) {
  // The halves of an InOut ease can be checked by hand: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125,
  // and at 0.75 it is 1 - 2 * 0.25^2 = 0.875.
  const Point points[] = {
      {Ease::Linear, 0.5f, 0.5f},          {Ease::Linear, 0.2f, 0.2f},
      {Ease::InSine, 0.5f, 0.2928932f},    {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f}, {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f}, {Ease::InOutExpo, 0.75f, 0.984375f},
      {Ease::InCirc, 0.5f, 0.1339746f},    {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InOutCirc, 0.25f, 0.0669873f}, {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InOutBack, 0.5f, 0.5f},       {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::InBounce, 0.5f, 0.234375f},   {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InOutBounce, 0.25f, 0.1171875f}, {Ease::InOutBounce, 0.75f, 0.8828125f},
  };
  for (const Point& p : points) {
    EXPECT_NEAR(evaluate(p.ease, p.t), p.expected, 2e-5f) << easeName(p.ease) << " at " << p.t;
  }
}

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndClampsItsInput) {
  // Walks the enum by number, so it relies on Linear being first and InOutBounce last with no
  // gaps. An ease added after InOutBounce would not be visited.
  for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto e = static_cast<Ease>(i);
    EXPECT_FLOAT_EQ(evaluate(e, 0.f), 0.f) << easeName(e);
    EXPECT_NEAR(evaluate(e, 1.f), 1.f, 1e-6f) << easeName(e);
    EXPECT_FLOAT_EQ(evaluate(e, -2.f), 0.f) << easeName(e);
    EXPECT_NEAR(evaluate(e, 7.f), 1.f, 1e-6f) << easeName(e);
    // NaN fails every comparison, so a plain min/max clamp could let it through; the expected
    // result is the start value.
    EXPECT_FLOAT_EQ(evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.f) << easeName(e);
    EXPECT_EQ(easeFromName(easeName(e)), e);
  }
  EXPECT_EQ(easeFromName("outexpo"), std::nullopt);
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(Ease, BackOvershootAndElasticAmplitudeChangeTheCurve) {
  // With zero overshoot OutBack at 0.5 is 1 - 0.5^3 = 0.875.
  EXPECT_NEAR(evaluate(Ease::OutBack, 0.5f, EaseParams{0.f}), 0.875f, 1e-6f);  // no overshoot: cubic
  EaseParams strong;
  strong.amplitude = 2.f;
  strong.period = 0.3f;
  // Compares the distance from the end value 1, since the swing may lie on either side of it.
  EXPECT_GT(std::abs(evaluate(Ease::OutElastic, 0.1f, strong) - 1.f),
            std::abs(evaluate(Ease::OutElastic, 0.1f) - 1.f));
}

TEST(Curve, HermiteSegmentsClampedEnds) {
  const Curve linear = Curve::linear();
  EXPECT_FLOAT_EQ(linear.evaluate(0.25f), 0.25f);

  const Curve smooth({{1.f, 1.f, 0.f, 0.f}, {0.f, 0.f, 0.f, 0.f}});  // keys out of order are sorted
  EXPECT_FLOAT_EQ(smooth.evaluate(0.5f), 0.5f);
  // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(smooth.evaluate(0.25f), 0.15625f);  // smoothstep with flat tangents
  EXPECT_FLOAT_EQ(smooth.evaluate(-1.f), 0.f);
  EXPECT_FLOAT_EQ(smooth.evaluate(3.f), 1.f);

  const float inf = std::numeric_limits<float>::infinity();
  // Infinite tangents mark a stepped segment: the earlier key's value holds until the next key's
  // time.
  const Curve step({{0.f, 0.f, 0.f, inf}, {1.f, 1.f, inf, 0.f}});
  EXPECT_FLOAT_EQ(step.evaluate(0.9f), 0.f);

  const Curve bump({{0.f, 0.f, 0.f, 0.f}, {0.5f, 2.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}});
  EXPECT_FLOAT_EQ(bump.evaluate(0.5f), 2.f);
  EXPECT_FLOAT_EQ(bump.evaluate(0.75f), 1.5f);
  EXPECT_FLOAT_EQ(Curve().evaluate(0.5f), 0.f);
}

}  // namespace
}  // namespace tess::tween
