/*
 * Checks the conversions at the edges of their target types, where a plain cast would be undefined
 * or would wrap. Tables and single cases pair each input with the converted value, or with nullopt
 * where the input must be refused. Everything runs through the public templates, with no shared
 * state between tests.
 */
#include "platform/core/number_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace tess {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

// The largest int64, 2^63 - 1, has no exact double and would round up to this value, so the upper
// bound has to be exclusive.
constexpr double kTwo63 = 9223372036854775808.0;  // 2^63: one past the largest int64
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(CheckedInteger, TruncatesDoublesThatFitAndRefusesTheRest) {
  struct Case {
    double value;
    std::optional<std::int64_t> asInt64;
    std::optional<std::int32_t> asInt32;
    std::optional<std::uint8_t> asUint8;
  };
  // Truncation comes before the range check: 2147483647.9 still fits int32, while 2147483648.0
  // does not. The lower bound is inclusive, so -2^63 itself is a valid int64.
  const Case cases[] = {
      {0.0, 0, 0, 0},
      {1.9, 1, 1, 1},
      {-1.9, -1, -1, std::nullopt},
      {-0.5, 0, 0, 0},  // truncates to zero, which every type holds
      {255.99, 255, 255, 255},
      {256.0, 256, 256, std::nullopt},
      {2147483647.9, 2147483647, 2147483647, std::nullopt},
      {2147483648.0, 2147483648LL, std::nullopt, std::nullopt},
      {-2147483648.9, -2147483648LL, std::numeric_limits<std::int32_t>::min(), std::nullopt},
      {-2147483649.0, -2147483649LL, std::nullopt, std::nullopt},
      {kTwo63, std::nullopt, std::nullopt, std::nullopt},
      {-kTwo63, std::numeric_limits<std::int64_t>::min(), std::nullopt, std::nullopt},
      {-kTwo63 * 2, std::nullopt, std::nullopt, std::nullopt},
      {9.2e18, 9200000000000000000LL, std::nullopt, std::nullopt},
      {1e300, std::nullopt, std::nullopt, std::nullopt},
      {-1e300, std::nullopt, std::nullopt, std::nullopt},
      {kInf, std::nullopt, std::nullopt, std::nullopt},
      {-kInf, std::nullopt, std::nullopt, std::nullopt},
      {kNaN, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkedInteger<std::int64_t>(c.value), c.asInt64) << c.value;
    EXPECT_EQ(checkedInteger<std::int32_t>(c.value), c.asInt32) << c.value;
    EXPECT_EQ(checkedInteger<std::uint8_t>(c.value), c.asUint8) << c.value;
  }
  // An unsigned 64-bit target has one more value bit, so 2^63 fits and the first refused power is
  // 2^64.
  EXPECT_EQ(checkedInteger<std::uint64_t>(kTwo63), std::uint64_t{1} << 63);
  EXPECT_EQ(checkedInteger<std::uint64_t>(kTwo63 * 2), std::nullopt);
}

TEST(CheckedInteger, NarrowsIntegersOnlyWhenTheyFit) {
  EXPECT_EQ(checkedInteger<std::int32_t>(std::int64_t{2147483647}), 2147483647);
  EXPECT_EQ(checkedInteger<std::int32_t>(std::int64_t{2147483648}), std::nullopt);
  EXPECT_EQ(checkedInteger<std::int32_t>(std::int64_t{-2147483649}), std::nullopt);
  // A cast would turn this into -1, and the -1 below into 4294967295; the range check compares
  // true values across signedness.
  EXPECT_EQ(checkedInteger<std::int64_t>(std::numeric_limits<std::uint64_t>::max()), std::nullopt);
  EXPECT_EQ(checkedInteger<std::uint32_t>(-1), std::nullopt);
}

TEST(CheckedDurationCast, RefusesAScalingThatOverflowsTheCount) {
  // The system clock counts nanoseconds in 64 bits: about 9.22e12 ms either side of 1970.
  EXPECT_EQ(checkedDurationCast<nanoseconds>(milliseconds(9'200'000'000'000)), nanoseconds(9'200'000'000'000'000'000));
  // One millisecond is 1,000,000 ns, so the largest count allowed is 9,223,372,036,854. The count
  // is compared with that quotient before multiplying, so the check itself cannot overflow, even
  // for the int64 minimum below.
  EXPECT_EQ(checkedDurationCast<nanoseconds>(milliseconds(9'300'000'000'000)), std::nullopt);
  EXPECT_EQ(checkedDurationCast<nanoseconds>(milliseconds(-9'300'000'000'000)), std::nullopt);
  EXPECT_EQ(checkedDurationCast<nanoseconds>(milliseconds(std::numeric_limits<std::int64_t>::min())), std::nullopt);
  EXPECT_EQ(checkedDurationCast<milliseconds>(seconds(-5)), milliseconds(-5000));
  // To coarser units nothing overflows; the count truncates towards zero.
  EXPECT_EQ(checkedDurationCast<seconds>(milliseconds(-1999)), seconds(-1));
  // Dividing by 1000 leaves about 9.22e15 seconds, which the 32-bit count cannot hold; the refusal
  // comes from narrowing, not from scaling.
  EXPECT_EQ(checkedDurationCast<std::chrono::duration<std::int32_t>>(milliseconds(std::numeric_limits<std::int64_t>::max())),
            std::nullopt);
}

}  // namespace
}  // namespace tess
