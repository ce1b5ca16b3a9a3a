// The profile panel's numbers: the experience fraction, the win-rate text and the level frames.
#include <gtest/gtest.h>

#include <limits>

#include "shell/lobby.h"
#include "shell/user_info_panel.h"

namespace tess::shell {
namespace {

TEST(UserInfoPanelNumbers, TheExperienceFractionStaysWithinTheBarAndNeverDividesByZero) {
  const struct {
    int points, lowedge, edge;
    float fraction;
  } cases[] = {
      {500, 0, 1000, 0.5f},
      {150, 100, 200, 0.5f},
      {0, 0, 1000, 0.f},
      {1000, 0, 1000, 1.f},
      {1500, 0, 1000, 1.f},   // more points than the level holds: a full bar
      {-20, 0, 1000, 0.f},
      {10, 0, 0, 0.f},        // no span between the bounds
      {10, 50, 50, 0.f},
      {10, 100, 50, 0.f},     // bounds the wrong way round
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(UserInfoPanel::experienceFraction(c.points, c.lowedge, c.edge), c.fraction)
        << c.points << " in " << c.lowedge << ".." << c.edge;
}

TEST(UserInfoPanelNumbers, TheWinRateIsAWholePercentageWithHalvesToTheEvenNeighbour) {
  const struct {
    int total;
    float rate;
    const char* text;
  } cases[] = {
      {0, 0.9f, "0%"},  // no games: 0 % whatever the rate
      {10, 0.666f, "67%"},
      {10, 0.125f, "12%"},
      {10, 0.135f, "14%"},
      {10, 0.f, "0%"},
      {10, 1.f, "100%"},
      {10, std::numeric_limits<float>::quiet_NaN(), "0%"},
  };
  for (const auto& c : cases) EXPECT_EQ(UserInfoPanel::winRateText(c.total, c.rate), c.text) << c.rate;
}

TEST(UserInfoPanelNumbers, TheLevelFrameChangesAbove50_100And500) {
  const std::pair<int, int> cases[] = {{1, 0}, {50, 0}, {51, 1}, {100, 1}, {101, 2}, {500, 2}, {501, 3}};
  for (auto [level, frame] : cases) EXPECT_EQ(MenuManager::levelHolderIndex(level), frame) << level;
}

}  // namespace
}  // namespace tess::shell
