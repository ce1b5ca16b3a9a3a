/*
 * Checks the account record on local objects instead of the process-wide one, so no test sees
 * another's values. The VIP tests pass a fixed moment as now, which makes the time left exact and
 * independent of the day they run. They cover the starting values, the best score's special case,
 * the day count and the end dates that are refused.
 */
#include "link/account.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/log.h"

namespace tess::link {
namespace {

using namespace std::chrono_literals;

TEST(AccountTest, StartsWithTheDocumentedValues) {
  Account a;
  EXPECT_EQ(a.outs, 20);
  EXPECT_EQ(a.total, 150);
  EXPECT_EQ(a.edge, 1000);
  EXPECT_EQ(a.points, 500);
  EXPECT_EQ(a.lowedge, 0);
  EXPECT_EQ(a.userId, 0);
  EXPECT_FALSE(a.teamUserInfoData);
  EXPECT_TRUE(a.bets.empty());
}

TEST(AccountTest, SetStatsKeepsTheBestScoreUnlessANewOneCame) {
  Account a;
  a.setStats(0.5f, 3, 40, 1000, 200, 30, 0, 2000, 1500, 4, 120);
  EXPECT_FLOAT_EQ(a.rate, 0.5f);
  EXPECT_EQ(a.outs, 3);
  EXPECT_EQ(a.total, 40);
  EXPECT_EQ(a.red, 1000);
  EXPECT_EQ(a.green, 200);
  EXPECT_EQ(a.yellow, 30);
  EXPECT_EQ(a.edge, 2000);
  EXPECT_EQ(a.points, 1500);
  EXPECT_EQ(a.level, 4);
  EXPECT_EQ(a.currentBestScore, 120);

  // A refresh passes 0: the best score stays; the balances follow the server.
  a.setStats(0.25f, 3, 41, 900, 200, 30, 0, 2000, 1510, 4, 0);
  EXPECT_EQ(a.currentBestScore, 120);
  EXPECT_EQ(a.red, 900);
  // Any value but 0 replaces the best score, even a lower one: 120 becomes 80.
  a.setStats(0.25f, 3, 41, 900, 200, 30, 0, 2000, 1510, 4, 80);
  EXPECT_EQ(a.currentBestScore, 80);

  a.setStats("Արամ", 1234);
  EXPECT_EQ(a.username, "Արամ");
  EXPECT_EQ(a.userId, 1234);
}

TEST(AccountTest, VipDaysAreWholeDaysLeftPlusOne) {
  const auto now = Account::Clock::time_point(std::chrono::milliseconds(1'800'000'000'000));
  struct Case {
    std::chrono::milliseconds offset;
    int days;
  };
  // The division truncates towards zero before one is added: 72h - 1ms gives 2 + 1 = 3, -12h gives
  // 0 + 1 = 1, and -36h gives -1 + 1 = 0.
  const Case cases[] = {{36h, 2}, {-12h, 1}, {1ms, 1}, {24h, 2}, {72h - 1ms, 3}, {-36h, 0}};
  for (const auto& c : cases) {
    Account a;
    std::int64_t endMs =
        std::chrono::duration_cast<std::chrono::milliseconds>((now + c.offset).time_since_epoch()).count();
    a.SetVIPEndDate(endMs, now);
    EXPECT_EQ(a.GetVipDays(), c.days) << "offset " << c.offset.count() << " ms";
  }

  Account a;
  a.SetVIPEndDate(std::chrono::duration_cast<std::chrono::milliseconds>((now + 36h).time_since_epoch()).count(), now);
  // The later now would change the result if 0 were treated as a date; the time left must stay
  // 36h.
  a.SetVIPEndDate(0, now + 100h);
  EXPECT_EQ(a.endDateTime, 36h);
}

TEST(AccountTest, AVipEndDateTheClockCannotHoldIsRefused) {
  const auto now = Account::Clock::time_point(std::chrono::milliseconds(1'800'000'000'000));
  Account a;
  // 86'400'000 ms is one day, so 24h is the value that each refusal below has to leave untouched.
  ASSERT_TRUE(a.SetVIPEndDate(1'800'000'000'000 + 86'400'000, now));
  ScopedLogCapture log;
  // 9.3e12 ms is in the year 2264: as nanoseconds it overflows the clock's count.
  for (std::int64_t endDate : {std::int64_t{9'300'000'000'000}, std::int64_t{-9'300'000'000'000},
                               std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
    EXPECT_FALSE(a.SetVIPEndDate(endDate, now)) << endDate;
    EXPECT_EQ(a.endDateTime, 24h);
  }
  EXPECT_TRUE(log.contains("refused the VIP end date"));
  // The far end of what the clock holds still counts its days.
  EXPECT_TRUE(a.SetVIPEndDate(9'200'000'000'000, now));
  // The difference of 7'400'000'000'000 ms holds 85'648 whole days, so 85'649 is expected.
  EXPECT_EQ(a.GetVipDays(), (9'200'000'000'000 - 1'800'000'000'000) / 86'400'000 + 1);
}

}  // namespace
}  // namespace tess::link
