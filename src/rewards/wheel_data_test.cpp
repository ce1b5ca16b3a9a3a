// The wheel data reply: read whole, refused whole when it cannot be drawn or paid.
#include "rewards/wheel_data.h"

#include <functional>

#include <gtest/gtest.h>

namespace tess::rewards {
namespace {

using nlohmann::json;

// Sector i is red with 100·(i + 1) chips, except 3, 5, 7 and 9. Sector 3 is a discount that can be
// paid, sector 9 one that cannot; tests choose between them by the segment alone.
json sectors() {
  json data = json::array();
  for (int i = 0; i < 12; ++i) data.push_back({{"kind", "red"}, {"text", std::to_string(100 * (i + 1))}});
  data[3] = {{"kind", "discount"}, {"text", "x2"}, {"type", 2}, {"date", 3600000}};
  data[5] = {{"kind", "green"}, {"text", "2"}};
  data[7] = {{"kind", "yellow"}, {"text", "10"}};
  data[9] = {{"kind", "discount"}, {"text", "x3"}, {"type", "three"}, {"date", -1}};  // never read unless it wins
  return data;
}

json reply(int segment) { return {{"allowed", true}, {"segment", segment}, {"data", sectors()}}; }

TEST(WheelData, ReadsTheSectorsAndTheWinner) {
  std::string error;
  // Segment 5 is the green sector with text "2", so the amount is 2 and not the 600 of the red
  // pattern.
  auto chips = readWheelData(reply(5), error);
  ASSERT_TRUE(chips) << error;
  EXPECT_TRUE(chips->allowed);
  EXPECT_EQ(chips->winner().kind, RewardType::green);
  EXPECT_EQ(chips->winnerChips(), 2);
  EXPECT_EQ(chips->sectors[0].text, "100");
  EXPECT_EQ(chips->discountMultiplier, 0) << "a discount that does not win is not read";

  // A cut to 32 bits anywhere on the way would change this duration and fail the comparison.
  json big = reply(3);
  big["data"][3]["date"] = 5'000'000'000LL;  // more than 32 bits hold
  auto discount = readWheelData(big, error);
  ASSERT_TRUE(discount) << error;
  EXPECT_EQ(discount->discountMultiplier, 2);
  EXPECT_EQ(discount->discountMilliseconds, 5'000'000'000LL);

  // The reader asks only that a text is a string; whether it is a number shows later, in
  // winnerChips.
  json word = reply(0);
  word["data"][0]["text"] = "lots";
  auto odd = readWheelData(word, error);
  ASSERT_TRUE(odd) << "a chip text that is not a number still draws";
  EXPECT_FALSE(odd->winnerChips());
}

TEST(WheelData, NotAllowedReadsNothingElse) {
  std::string error;
  // A "data" of 7 would be refused if it were looked at, so success proves the early return. The
  // other two replies cover a text "true" and a missing field.
  for (const json& r : {json{{"allowed", false}, {"data", 7}}, json{{"allowed", "true"}}, json::object()}) {
    auto data = readWheelData(r, error);
    ASSERT_TRUE(data) << r.dump();
    EXPECT_FALSE(data->allowed);
  }
}

TEST(WheelData, RefusesWhatCannotBeDrawnOrPaid) {
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
  };
  // The discount cases also move the segment to 3, because with reply(0) the winner is red and the
  // spoilt fields would not be read. The last case changes only the segment, as sector 9 is
  // already bad.
  const Case cases[] = {
      {"eleven sectors", [](json& r) { r["data"].erase(r["data"].begin()); }},
      {"thirteen sectors", [](json& r) { r["data"].push_back(r["data"][0]); }},
      {"segment 12", [](json& r) { r["segment"] = 12; }},
      {"segment -1", [](json& r) { r["segment"] = -1; }},
      {"segment as text", [](json& r) { r["segment"] = "3"; }},
      {"segment fractional", [](json& r) { r["segment"] = 2.5; }},
      {"unknown kind", [](json& r) { r["data"][4]["kind"] = "Red"; }},
      {"kind missing", [](json& r) { r["data"][4].erase("kind"); }},
      {"text a number", [](json& r) { r["data"][4]["text"] = 500; }},
      {"sector not an object", [](json& r) { r["data"][4] = "red"; }},
      {"discount type 0", [](json& r) { r["segment"] = 3, r["data"][3]["type"] = 0; }},
      {"discount type 5", [](json& r) { r["segment"] = 3, r["data"][3]["type"] = 5; }},
      {"discount without date", [](json& r) { r["segment"] = 3, r["data"][3].erase("date"); }},
      {"discount date 0", [](json& r) { r["segment"] = 3, r["data"][3]["date"] = 0; }},
      {"winning discount of bad fields", [](json& r) { r["segment"] = 9; }},
  };
  for (const Case& c : cases) {
    // Each case spoils a fresh reply and starts with an empty error, so a reason left by an
    // earlier case cannot satisfy the check below.
    json r = reply(0);
    c.spoil(r);
    std::string error;
    EXPECT_FALSE(readWheelData(r, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  // Kept out of the table since it replaces the whole reply: an array fails the first check,
  // before any field is searched.
  EXPECT_FALSE(readWheelData(json::array(), error));
}

}  // namespace
}  // namespace tess::rewards
