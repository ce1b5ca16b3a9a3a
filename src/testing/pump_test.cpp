/*
 * Checks pumpUntil with counted steps for a condition that comes true, one that already holds and
 * one that never does.
 */
#include "testing/pump.h"

#include <gtest/gtest.h>

namespace tess::testing {
namespace {

using namespace std::chrono_literals;

TEST(PumpUntil, StepsUntilTheConditionHoldsOrTheLimitHasPassed) {
  int steps = 0;
  EXPECT_TRUE(pumpUntil([&] { return steps == 3; }, 10s, [&] { ++steps; }));
  EXPECT_EQ(steps, 3);

  steps = 0;
  EXPECT_TRUE(pumpUntil([] { return true; }, 0s, [&] { ++steps; }));
  EXPECT_EQ(steps, 0) << "a condition that already holds needs no step, even past the limit";

  // Taken before pumpUntil computes its deadline, so the measured time cannot come out below the
  // 20 ms limit.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(pumpUntil([] { return false; }, 20ms, [&] { ++steps; }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
  EXPECT_GT(steps, 0);
}

}  // namespace
}  // namespace tess::testing
