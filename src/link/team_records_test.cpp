/*
 * Checks how the team records are read from JSON and written back, and that reading still works
 * while the process is exiting. The parsing tests go through fields::parse, mostly by way of the
 * read helper, and look at accepted values, key names, nesting and refusals. The last test
 * bypasses the helper and converts an already parsed row over and over on a second thread while
 * the main thread exits.
 */
#include "link/team_records.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "link/json_fields.h"

namespace tess::link {
namespace {

// A failed parse is recorded as a non-fatal failure with its message, and a default record is
// returned, so the remaining expectations of the test still run instead of touching an empty
// optional.
template <class T>
T read(const char* text) {
  std::string error;
  auto value = fields::parse<T>(text, error);
  EXPECT_TRUE(value) << error;
  return value.value_or(T{});
}

TEST(TeamRecordsTest, TeamIdNullZeroAndAbsent) {
  EXPECT_FALSE(read<TeamUserInfoData>(R"({"teamId": null})").teamId);
  // Comparing the optional with 0 fails when it is empty, so this line separates a stored id of 0
  // from the null and absent cases around it.
  EXPECT_EQ(read<TeamUserInfoData>(R"({"teamId": 0})").teamId, 0);
  EXPECT_FALSE(read<TeamUserInfoData>(R"({})").teamId);

  auto info = read<TeamUserInfoData>(
      R"({"teamId": 12, "JWT": "t.o.k", "leader": true, "userId": 5, "totalGames": 9, "totalStars": 3,
          "totalBattles": 2, "wasInTeam": true, "name": "Արծիվ", "logo": [1, 4, 7], "extra": {"x": 1}})");
  EXPECT_EQ(info.teamId, 12);
  EXPECT_EQ(info.jwt, "t.o.k");  // the key matched ignoring case
  EXPECT_TRUE(info.leader);
  EXPECT_EQ(info.totalGames, 9);
  EXPECT_EQ(info.name, "Արծիվ");
  EXPECT_EQ(info.logo, (std::vector<std::int32_t>{1, 4, 7}));

  // A default record still writes its empty teamId, as null, so the key count does not depend on
  // which values are set.
  nlohmann::json written = TeamUserInfoData{};
  EXPECT_TRUE(written["teamId"].is_null());
  EXPECT_EQ(written.size(), 10u);
  EXPECT_EQ(read<TeamUserInfoData>(nlohmann::json(info).dump().c_str()), info);
}

TEST(TeamRecordsTest, MemberReadsOutIntoOuts) {
  EXPECT_EQ(read<TeamMemberInfo>(R"({"out": 4})").outs, 4);
  EXPECT_EQ(read<TeamMemberInfo>(R"({"outs": 4})").outs, 0);
  auto m = read<TeamMemberInfo>(
      R"({"userId": 8, "rate": 0.75, "name": "Ivan", "total": 30, "level": 6, "vip": true,
          "looses": 2, "bagesLevel": 3, "bages": [{"bage": "b1", "level": 2}]})");
  EXPECT_EQ(m.userId, 8);
  EXPECT_FLOAT_EQ(m.rate, 0.75f);
  EXPECT_EQ(m.name, "Ivan");
  EXPECT_EQ(m.total, 30);
  EXPECT_EQ(m.level, 6);
  EXPECT_TRUE(m.vip);
  EXPECT_EQ(m.looses, 2);
  EXPECT_EQ(m.bages.size(), 1u);
  // The text above held neither "out" nor "outs", so the counter kept its default and is written
  // as 0 under the key that is also used for reading.
  EXPECT_EQ(nlohmann::json(m)["out"], 0);
}

TEST(TeamRecordsTest, BattleDataAndTokenChange) {
  auto battle = read<BattleData>(
      R"({"error": false, "usersInfo": {"battleResponse": [
            {"battle": true, "stars": 3, "userId": 11, "canPlayBattle": false},
            {"battle": false, "stars": 0, "userId": 12, "canPlayBattle": true}]}})");
  ASSERT_EQ(battle.usersInfo.battleResponse.size(), 2u);
  EXPECT_EQ(battle.usersInfo.battleResponse[0], (BattleData::UserBattleInfo{true, 3, 11, false}));
  EXPECT_TRUE(battle.usersInfo.battleResponse[1].canPlayBattle);
  EXPECT_TRUE(read<BattleData>(R"({"usersInfo": {"battleResponse": []}})").usersInfo.battleResponse.empty());

  auto change = read<TeamJwtChangeBody>(R"({"type": 1, "jwt": "new.team.token"})");
  EXPECT_EQ(change.type, 1);
  EXPECT_EQ(change.jwt, "new.team.token");
}

TEST(TeamRecordsTest, ValuesOfTheWrongKindRefuseTheWholeRecord) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // Each text must be refused and its message must contain the paired word. For instance,
  // 99999999999 exceeds the 32-bit maximum of 2147483647 and has to fail rather than be cut down
  // to fit.
  const Case cases[] = {
      {R"({"teamId": "twelve"})", "teamId"},
      {R"({"teamId": 1.5})", "teamId"},
      {R"({"teamId": 99999999999})", "teamId"},
      {R"({"logo": [1, "x"]})", "logo"},
      {R"({"logo": 3})", "logo"},
      {R"({"leader": 1})", "leader"},
      {R"({"name": 5})", "name"},
      {R"([1, 2])", "teamInfo"},
      {R"(not json)", "not JSON"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(fields::parse<TeamUserInfoData>(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.text << " -> " << error;
  }
  std::string error;
  // The wrong value sits two levels down, yet the outer record is refused as well.
  EXPECT_FALSE(fields::parse<BattleData>(R"({"usersInfo": {"battleResponse": [3]}})", error));
  EXPECT_FALSE(fields::parse<TeamMemberInfo>(R"({"bages": {"a": 1}})", error));
  // Integer texts are read as integers.
  EXPECT_EQ(read<TeamUserInfoData>(R"({"userId": "77"})").userId, 77);
}

// The HTTP thread reads the team lists' rows, and may still be reading one while the process exits
// and destroys its statics: the rows' field lists must outlive them. (A list read after it was
// destroyed aborts the exit in the sanitizer build.)
TEST(TeamRecordsExitDeathTest, ARowReadWhileTheProcessExitsStillFindsItsFieldList) {
  // This style runs the test binary afresh for the child process instead of continuing from a
  // plain fork, which suits a test that starts threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static std::atomic<bool> reading{false};
        std::thread([] {
          const auto row = nlohmann::json::parse(
              R"({"teamId": 4, "userId": 5, "battleId": "b2", "active": true, "games": 3, "stars": 9, "maxGames": 10})");
          for (;;) {
            const auto read = row.get<MemberProgressData>();
            // Seeing 9 proves that one whole conversion succeeded, so the field list already
            // exists when the main thread calls exit. The loop then goes on converting, which
            // makes it likely that a read overlaps the destruction of statics.
            if (read.stars == 9) reading = true;
          }
        }).detach();
        while (!reading) std::this_thread::yield();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tess::link
