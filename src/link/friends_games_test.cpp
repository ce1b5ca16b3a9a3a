// The friends games' records: the password reply, the players of the joined-friend and
// partner-chosen events, the friend-left event, and the messages' keys in their order.
#include "link/friends_games.h"

#include <gtest/gtest.h>

#include "link/payload.h"

namespace tess::link {
namespace {

// ASSERT_TRUE cannot be used in a function that returns a value, so a failed conversion is
// recorded by EXPECT_TRUE and the test goes on with an empty map.
PayloadMap payload(const Json& j) {
  auto p = JsonConversionExtensions::ToDictionary(j);
  EXPECT_TRUE(p) << j.dump();
  return p ? *p : PayloadMap{};
}

TEST(FriendsGameResponseTest, ReadsTheTicketAndTheBalancesOrNothing) {
  // The timer is 24 hours in milliseconds, which still fits 32 bits. Of the balances only "yellow"
  // is sent, so red must stay without a value instead of reading as 0.
  auto r = readFriendsGameResponse(
      R"({"success":true,"error":false,"code":0,"friendsGamePass":"K7P2QZ","friendsGameTimer":86400000,"yellow":115})");
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->success);
  EXPECT_EQ(r->friendsGamePass, "K7P2QZ");
  EXPECT_EQ(r->friendsGameTimer, 86400000);
  EXPECT_EQ(r->yellow, 115);
  EXPECT_FALSE(r->red.has_value());

  // A refusal needs neither password nor validity to be readable.
  r = readFriendsGameResponse(R"({"success":false,"error":true,"code":-1})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->code, -1);

  // Each text trips a different check, in this order: not JSON, not an object, a text for a flag,
  // a fraction for an integer, a number beyond 32 bits, success without a password, success with
  // no validity, and a password that is a number.
  for (const char* bad : {"<html>", "[]", R"({"success":"yes"})", R"({"code":1.5})", R"({"friendsGameTimer":99999999999})",
                          R"({"success":true,"friendsGameTimer":1000})", R"({"success":true,"friendsGamePass":"A","friendsGameTimer":0})",
                          R"({"friendsGamePass":7})"}) {
    EXPECT_FALSE(readFriendsGameResponse(bad)) << bad;
  }
}

TEST(FriendsEventsTest, PlayersAreReadWholeAndAShortListIsRefused) {
  // One full record, used both as a joined friend and as the second player of the partner choice.
  const Json anahit = {{"rate", 0.47}, {"userId", 502}, {"username", "player502"}, {"name", "Anahit"}, {"avatarUrl", ""},
                       {"total", 513}, {"level", 57}, {"gender", 1}, {"isPlayer", true}, {"isBot", false}, {"isVIP", true},
                       {"bagesLevel", 2}, {"gifts", Json::array({3, 4})}, {"teamUserInfo", {{"teamId", 9}, {"name", "Lions"}}}};
  auto joined = readFriendJoined(payload({{"event", 61}, {"userInfo", anahit}}));
  ASSERT_TRUE(joined);
  const UserInfo& u = joined->userInfo;
  EXPECT_EQ(u.userId, 502);
  EXPECT_EQ(u.name, "Anahit");
  EXPECT_EQ(u.level, 57);
  EXPECT_TRUE(u.isVIP);
  EXPECT_EQ(u.gifts, (std::vector<std::int32_t>{3, 4}));
  ASSERT_TRUE(u.teamUserInfo);
  EXPECT_EQ(u.teamUserInfo->teamId, 9);

  // First the whole record is missing, then the record is there but lacks its id.
  EXPECT_FALSE(readFriendJoined(payload({{"event", 61}})));
  EXPECT_FALSE(readFriendJoined(payload({{"event", 61}, {"userInfo", {{"name", "no id"}}}})));

  // The first player has nothing but an id, which is enough for a record.
  auto chosen = readPartnerSelected(payload({{"event", 60}, {"users", Json::array({{{"userId", 1001}}, anahit})}}));
  ASSERT_TRUE(chosen);
  ASSERT_EQ(chosen->users.size(), 2u);
  EXPECT_EQ(chosen->users[1].userId, 502);
  EXPECT_FALSE(readPartnerSelected(payload({{"event", 60}, {"users", Json::array({{{"userId", 1001}}, {{"name", "x"}}})}})))
      << "a player without an id would shift every seat after it";
  // A "users" that is not a list is refused outright, not read as an empty table.
  EXPECT_FALSE(readPartnerSelected(payload({{"event", 60}, {"users", 5}})));

  auto left = readFriendLeft(payload({{"event", 62}, {"userId", 502}, {"partner", true}, {"master", false}}));
  ASSERT_TRUE(left);
  EXPECT_EQ(left->userId, 502);
  EXPECT_TRUE(left->partner);
  EXPECT_FALSE(left->master);
  // The id is the one field this event cannot do without.
  EXPECT_FALSE(readFriendLeft(payload({{"event", 62}})));
}

}  // namespace
}  // namespace tess::link
