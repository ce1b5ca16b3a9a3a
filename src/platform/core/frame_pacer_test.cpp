#include "platform/core/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tess {
namespace {

TEST(FramePacer, PeriodIsTheRefreshRateOrSixtyWhenTheRateIsUnusable) {
  EXPECT_DOUBLE_EQ(FramePacer(144).period(), 1.0 / 144);
  for (double unusable : {0.0, -60.0, 5000.0, std::nan(""), std::numeric_limits<double>::infinity()})
    EXPECT_DOUBLE_EQ(FramePacer(unusable).period(), 1.0 / 60) << unusable;
}

TEST(FramePacer, WakingALittleLateKeepsTheRateExact) {
  FramePacer pacer(60);
  double next = pacer.frameBegan(5.0);
  EXPECT_DOUBLE_EQ(next, 5.0 + 1.0 / 60);
  // Every frame begins 2 ms after it was allowed to: the grid holds, 600 frames take 10 s.
  for (int i = 0; i < 600; ++i) next = pacer.frameBegan(next + 0.002);
  EXPECT_NEAR(next, 5.0 + 601.0 / 60, 1e-9);
}

TEST(FramePacer, AFrameThatBeginsFarBehindOrEarlyStartsTheGridAnew) {
  FramePacer pacer(50);  // 20 ms
  EXPECT_DOUBLE_EQ(pacer.frameBegan(1.0), 1.02);
  // 12 ms behind (more than half a period): no short frame to catch up.
  EXPECT_DOUBLE_EQ(pacer.frameBegan(1.032), 1.052);
  // After an idle wait of seconds, the same.
  EXPECT_DOUBLE_EQ(pacer.frameBegan(4.0), 4.02);
  // Begun before it was allowed to (the loop did not wait): still a whole period to the next.
  EXPECT_DOUBLE_EQ(pacer.frameBegan(4.01), 4.03);
}

}  // namespace
}  // namespace tess
