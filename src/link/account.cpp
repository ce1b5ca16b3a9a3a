#include "link/account.h"

#include "platform/core/log.h"
#include "platform/core/number_conversion.h"
#include "platform/core/thread_check.h"

namespace tess::link {

void Account::setStats(float rate_, std::int32_t outs_, std::int32_t total_, std::int32_t red_, std::int32_t green_,
                       std::int32_t yellow_, std::int32_t lowedge_, std::int32_t edge_, std::int32_t points_,
                       std::int32_t level_, std::int32_t bestScore) {
  rate = rate_;
  outs = outs_;
  total = total_;
  red = red_;
  green = green_;
  yellow = yellow_;
  lowedge = lowedge_;
  edge = edge_;
  points = points_;
  level = level_;
  // A refresh passes 0, so the best score is never lowered by one.
  if (bestScore != 0) currentBestScore = bestScore;
}

void Account::setStats(std::string username_, std::int32_t userId_) {
  username = std::move(username_);
  userId = userId_;
}

bool Account::SetVIPEndDate(std::int64_t endDate, Clock::time_point now) {
  using std::chrono::milliseconds;
  if (endDate == 0) return true;  // no end date: the time left stays as it was
  if (!checkedDurationCast<Clock::duration>(milliseconds(endDate))) {
    Log::error("Account: refused the VIP end date {} ms: no clock time", endDate);
    return false;
  }
  // In milliseconds both moments are far from the count's limits, so the difference cannot overflow.
  endDateTime = milliseconds(endDate) - std::chrono::floor<milliseconds>(now.time_since_epoch());
  return true;
}

std::int32_t Account::GetVipDays() const {
  using Days = std::chrono::duration<std::int64_t, std::ratio<86400>>;
  return static_cast<std::int32_t>(std::chrono::duration_cast<Days>(endDateTime).count()) + 1;
}

Account& Account::current() {
  TESS_ASSERT_MAIN_THREAD("the account (Account::current)");
  static Account account;
  return account;
}

}  // namespace tess::link
