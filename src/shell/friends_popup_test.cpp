// The friends ticket's countdown text.
#include <gtest/gtest.h>

#include "shell/friends_popup.h"

namespace tess::shell {
namespace {

TEST(FriendsTicketTime, TotalHoursMinutesAndSecondsWithoutWrappingAtADay) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {25 * 3600, "25:00:00"},  // more than a day: every hour counts
      {24 * 3600 - 1, "23:59:59"},
      {90000 - 1, "24:59:59"},  // the first tick of a 25-hour ticket
      {59, "00:00:59"},
      {3661.9, "01:01:01"},
      {0, "00:00:00"},
      {-3, "00:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FriendsPopup::ticketTimeText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace tess::shell
