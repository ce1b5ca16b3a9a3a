/*
 * Parses JSON literals and checks the kinds, key order and depth limit of the payloads they
 * become, then runs the lenient readers and MakeDict over hand-built values. Conversion tests go
 * through convert where success is expected and call ToDictionary or ToArray directly where a
 * refusal is. Reader tests look at the returned value and at the captured log, since a refused
 * value and a real zero read the same.
 */
#include "link/payload.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace tess::link {
namespace {

using namespace JsonConversionExtensions;

// A refusal is recorded as a test failure with the text, and the test goes on with an empty map,
// where find gives nullptr.
PayloadMap convert(const char* text) {
  auto map = ToDictionary(Json::parse(text));
  EXPECT_TRUE(map.has_value()) << text;
  return map.value_or(PayloadMap{});
}

TEST(PayloadConversion, NestedObjectsAndArraysAreConvertedAllTheWayDown) {
  auto map = convert(R"({"a": {"b": [1, {"c": [2, 3]}]}})");
  const PayloadMap* a = map.find("a")->asMap();
  ASSERT_TRUE(a);
  const PayloadList* b = a->find("b")->asList();
  ASSERT_TRUE(b);
  ASSERT_EQ(b->size(), 2u);
  // Equality compares the variants, so the kind has to match too: a double 1.0 would not equal
  // this integer.
  EXPECT_EQ((*b)[0], PayloadValue(std::int64_t{1}));
  const PayloadList* c = (*b)[1].asMap()->find("c")->asList();
  ASSERT_TRUE(c);
  EXPECT_EQ(*c, (PayloadList{std::int64_t{2}, std::int64_t{3}}));
  // Lists of lists too.
  auto lists = convert(R"({"m": [[1], [[2]], [], {}]})");
  const PayloadList* m = lists.find("m")->asList();
  // Entry 1 is [[2]], so its own first entry is the list [2].
  EXPECT_TRUE((*m)[1].asList()->at(0).isList());
  EXPECT_TRUE((*m)[2].asList()->empty());
  EXPECT_TRUE((*m)[3].asMap()->empty());
}

TEST(PayloadConversion, ScalarKindsAndKeyOrder) {
  auto map = convert(R"({"z": 5, "y": 5.0, "x": -7, "w": "t", "v": true, "u": null, "big": 18446744073709551615})");
  std::vector<std::string> keys;
  for (const auto& e : map) keys.push_back(e.key);
  // The text has its keys in falling order, so a map that sorted them would fail here.
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "y", "x", "w", "v", "u", "big"}));
  EXPECT_TRUE(map.find("z")->isInt());
  EXPECT_TRUE(map.find("y")->isDouble());
  EXPECT_EQ(*map.find("x")->asInt(), -7);
  EXPECT_EQ(*map.find("w")->asText(), "t");
  EXPECT_EQ(*map.find("v")->asBool(), true);
  EXPECT_TRUE(map.find("u")->isNull());
  EXPECT_TRUE(map.find("big")->isDouble());  // beyond a signed 64-bit integer
  EXPECT_TRUE(convert("{}").empty());
}

// Builds `depth` maps, the innermost empty: 1 gives {} and 3 gives {"a":{"a":{}}}. Both loops
// start at 1 because the empty map is itself a level.
std::string nested(int depth) {
  std::string text;
  for (int i = 1; i < depth; ++i) text += "{\"a\":";
  text += "{}";
  for (int i = 1; i < depth; ++i) text += "}";
  return text;
}

TEST(PayloadConversion, InputDeeperThanTheLimitIsRefused) {
  // 64 levels still pass and 65 do not, which pins the limit as inclusive.
  EXPECT_TRUE(ToDictionary(Json::parse(nested(kMaxPayloadDepth))).has_value());
  ConversionError error;
  EXPECT_FALSE(ToDictionary(Json::parse(nested(kMaxPayloadDepth + 1)), &error).has_value());
  EXPECT_NE(error.message.find("deeper"), std::string::npos);
  // Arrays count as levels too, and a very deep input does not overflow anything.
  std::string deepArray = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_FALSE(ToDictionary(Json::parse(deepArray)).has_value());
}

TEST(PayloadConversion, WhatIsNotTheExpectedKindIsRefused) {
  ConversionError error;
  EXPECT_FALSE(ToDictionary(Json::parse("[1]"), &error));
  EXPECT_NE(error.message.find("not an object"), std::string::npos);
  EXPECT_FALSE(ToArray(Json::parse("{}")));
  EXPECT_EQ(ToArray(Json::parse("[]"))->size(), 0u);
}

TEST(PayloadConversion, BackToJsonKeepsKindsAndOrder) {
  const char* text = R"({"b":1,"a":[2.5,"x",null,{"c":false}]})";
  // dump() without arguments writes no spaces, so the literal has none; "b" before "a" would
  // expose a map that sorts.
  EXPECT_EQ(toJson(convert(text)).dump(), text);
}

TEST(PayloadReaders, IntegerReaders) {
  // `warns` tells a refused value from a real zero: null and "12a" both read as 0, but only the
  // text is logged.
  struct Case {
    PayloadValue value;
    std::int32_t expected;
    bool warns;
  };
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Texts may carry
  // outer spaces and a sign but no fraction, so "1.5" warns although the double 2.5 does not.
  // 3000000000 lies above the 32-bit maximum of 2147483647 and is refused, not wrapped.
  const Case cases[] = {
      {std::int64_t{5}, 5, false},
      {5.0, 5, false},
      {2.5, 2, false},
      {3.5, 4, false},
      {-2.5, -2, false},
      {true, 1, false},
      {false, 0, false},
      {"12", 12, false},
      {"  -12 ", -12, false},
      {"+7", 7, false},
      {nullptr, 0, false},
      {"12a", 0, true},
      {"1.5", 0, true},
      {"", 0, true},
      {std::int64_t{3000000000}, 0, true},
      {"3000000000", 0, true},
      {1e300, 0, true},
      {std::numeric_limits<double>::quiet_NaN(), 0, true},
      {PayloadMap{}, 0, true},
      {PayloadList{}, 0, true},
  };
  for (const auto& c : cases) {
    // JSON has no NaN and the library dumps it as null, so a failure in that case is labelled like
    // the null one.
    SCOPED_TRACE(toJson(c.value).dump());
    // A new capture for each case keeps an earlier warning from counting here.
    ScopedLogCapture log;
    EXPECT_EQ(Convert_ToInt32(c.value), c.expected);
    EXPECT_EQ(log.contains("EXCEPTED:: "), c.warns);
  }
  EXPECT_EQ(Convert_ToInt32(nullptr), 0);  // an absent key
  EXPECT_EQ(Convert_ToInt64(PayloadValue(std::int64_t{3000000000})), 3000000000);
  EXPECT_EQ(Convert_ToInt64(PayloadValue("-9223372036854775808")), std::numeric_limits<std::int64_t>::min());
  ScopedLogCapture log;
  EXPECT_EQ(Convert_ToInt64(PayloadValue("9223372036854775808")), 0);
  EXPECT_TRUE(log.contains("EXCEPTED:: "));
  // 2^63 as a double is one past the largest 64-bit integer; -2^63 is the smallest.
  EXPECT_EQ(Convert_ToInt64(PayloadValue(9223372036854775808.0)), 0);
  EXPECT_EQ(Convert_ToInt64(PayloadValue(-9223372036854775808.0)), std::numeric_limits<std::int64_t>::min());
}

TEST(PayloadReaders, DoubleBooleanAndTextReaders) {
  ScopedLogCapture log;
  EXPECT_DOUBLE_EQ(Convert_ToDouble(PayloadValue(std::int64_t{3})), 3.0);
  EXPECT_DOUBLE_EQ(Convert_ToDouble(PayloadValue(" 2.25 ")), 2.25);
  EXPECT_DOUBLE_EQ(Convert_ToDouble(PayloadValue(true)), 1.0);
  EXPECT_DOUBLE_EQ(Convert_ToDouble(PayloadValue(nullptr)), 0.0);
  EXPECT_FALSE(log.contains("EXCEPTED"));
  EXPECT_DOUBLE_EQ(Convert_ToDouble(PayloadValue("2,5x")), 0.0);
  EXPECT_TRUE(log.contains("EXCEPTED:: "));
  // Empties the capture, or the warning just provoked would break the next check that nothing was
  // logged.
  log.sink().clear();

  EXPECT_TRUE(Convert_ToBoolean(PayloadValue("true")));
  EXPECT_TRUE(Convert_ToBoolean(PayloadValue("TRUE")));
  EXPECT_FALSE(Convert_ToBoolean(PayloadValue("False")));
  EXPECT_TRUE(Convert_ToBoolean(PayloadValue(std::int64_t{2})));
  EXPECT_FALSE(Convert_ToBoolean(PayloadValue(0.0)));
  EXPECT_FALSE(Convert_ToBoolean(nullptr));
  EXPECT_FALSE(log.contains("EXCEPTED"));
  EXPECT_FALSE(Convert_ToBoolean(PayloadValue("yes")));
  EXPECT_TRUE(log.contains("EXCEPTED:: "));
  log.sink().clear();

  EXPECT_EQ(Convert_ToString(PayloadValue(nullptr)), "");
  EXPECT_EQ(Convert_ToString(nullptr), "");
  EXPECT_EQ(Convert_ToString(PayloadValue(std::int64_t{-4})), "-4");
  EXPECT_EQ(Convert_ToString(PayloadValue(2.5)), "2.5");
  EXPECT_EQ(Convert_ToString(PayloadValue(true)), "True");
  EXPECT_EQ(Convert_ToString(PayloadValue("x")), "x");
  EXPECT_EQ(Convert_ToString(PayloadValue(PayloadList{std::int64_t{1}, "a"})), "[1,\"a\"]");
  EXPECT_FALSE(log.contains("EXCEPTED"));
}

TEST(PayloadMakeDict, KeepsIndexOrderAndDropsProgrammingErrors) {
  auto map = MakeDict({"event", "card", "roomId"}, {std::int64_t{8}, "a", "r1"});
  EXPECT_EQ(toJson(map).dump(), R"({"event":8,"card":"a","roomId":"r1"})");
  ScopedLogCapture log;
  // Index 1 repeats "a", so the first value 1 stays and 2 is dropped; index 2 has a key but no
  // value. One call thus brings both messages.
  auto bad = MakeDict({"a", "a", "b"}, {std::int64_t{1}, std::int64_t{2}});
  EXPECT_EQ(toJson(bad).dump(), R"({"a":1})");
  EXPECT_TRUE(log.contains("given twice"));
  EXPECT_TRUE(log.contains("2 values"));
}

}  // namespace
}  // namespace tess::link
