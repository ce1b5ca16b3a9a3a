#include "link/json_fields.h"

#include <gtest/gtest.h>

#include <limits>

namespace tess::link {
namespace {

using nlohmann::json;

// What each reader makes of one value under "v": its reading, or nothing when it refuses the value.
struct Readings {
  std::optional<std::int32_t> int32;
  std::optional<std::int64_t> int64;
  std::optional<float> single;
};

template <class T>
std::optional<T> readOne(const json& value) {
  T out{};
  try {
    fields::read(json{{"v", value}}, "v", out);
  } catch (const fields::RecordError& e) {
    EXPECT_NE(std::string(e.what()).find("v:"), std::string::npos) << e.what();  // the error names the key
    return std::nullopt;
  }
  return out;
}

TEST(JsonFields, NumbersOutsideTheTargetRangeAreRefusedNotCast) {
  constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
  struct Case {
    json value;
    Readings expected;
  };
  const Case cases[] = {
      {json(7), {7, 7, 7.f}},
      {json(7.0), {7, 7, 7.f}},
      {json(7.5), {std::nullopt, std::nullopt, 7.5f}},
      {json("-12"), {-12, -12, std::nullopt}},
      {json(2147483648LL), {std::nullopt, 2147483648LL, 2147483648.f}},
      {json(9223372036854775808.0), {std::nullopt, std::nullopt, 9223372036854775808.f}},  // 2^63 as a float
      {json(-9223372036854775808.0), {std::nullopt, kMin64, -9223372036854775808.f}},
      {json(18446744073709551615ULL), {std::nullopt, std::nullopt, 18446744073709551615.f}},
      {json("9223372036854775808"), {std::nullopt, std::nullopt, std::nullopt}},
      {json(1e300), {std::nullopt, std::nullopt, std::nullopt}},
      {json(-1e39), {std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readOne<std::int32_t>(c.value), c.expected.int32) << c.value.dump();
    EXPECT_EQ(readOne<std::int64_t>(c.value), c.expected.int64) << c.value.dump();
    EXPECT_EQ(readOne<float>(c.value), c.expected.single) << c.value.dump();
  }
  EXPECT_EQ(readOne<std::vector<std::int32_t>>(json::array({1, 1e300})), std::nullopt);
}

}  // namespace
}  // namespace tess::link
