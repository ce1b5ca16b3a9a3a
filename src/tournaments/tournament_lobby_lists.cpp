/*
 * Pure calculations behind two lists: cells for a row of games with the one to centre and its
 * scale, and a reward class and opening scroll position for standings rows. They keep no state,
 * and centreCell expects cells in the order gameCells builds them.
 */
#include "tournaments/tournament_lobby_lists.h"

#include <algorithm>
#include <cmath>

namespace tess::tournaments {

std::vector<GameCell> gameCells(const std::vector<std::string>& points, int gamesCount) {
  std::vector<GameCell> cells;
  if (gamesCount <= 0) return cells;
  // With 3 points and 2 games played is 2, so i never reaches it and no Play cell is made.
  const int played = std::min(static_cast<int>(points.size()), gamesCount);
  for (int i = 0; i < gamesCount; ++i) {
    GameCell c;
    c.number = i + 1;
    if (i < played) {
      c.kind = GameCell::Kind::Played;
      c.points = points[static_cast<std::size_t>(i)];
    } else {
      c.kind = i == played ? GameCell::Kind::Play : GameCell::Kind::Empty;
    }
    cells.push_back(std::move(c));
  }
  return cells;
}

int centreCell(const std::vector<GameCell>& cells) {
  if (cells.empty()) return -1;
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i].kind == GameCell::Kind::Play) return static_cast<int>(i);
  return static_cast<int>(cells.size()) - 1;
}

float cellScale(float distance) {
  const float d = std::fabs(distance);
  return d < kCellMaxDistance ? 1.f + (kCellMaxDistance - d) * 0.04f : 1.f;
}

int placeClass(const RewardRanges& groups, std::int32_t place) {
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (!contains(groups[g].range, place)) continue;
    // Groups past the third share class 3: for ranges 1, 2–3, 4 and 5–6, place 5 is in group index
    // 3.
    return g < 3 ? static_cast<int>(g) : 3;
  }
  return -1;
}

float standingsOpenPosition(int rows, std::int32_t startPosition, std::int32_t userPosition) {
  // Zero-based row: start 350 and place 500 give k = 149, so 300 rows open at 1 − 149/300, about
  // 0.503.
  const int k = userPosition - startPosition - 1;
  if (rows <= 0 || k < 0 || k >= rows) return 1.f;
  return 1.f - static_cast<float>(k) / static_cast<float>(rows);
}

}  // namespace tess::tournaments
