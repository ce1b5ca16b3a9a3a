#pragma once
// What the game-list panel's two lists show, decided apart from their views: the cells of the
// games carousel (played games with their points, the next one with "play", later ones empty) and
// the place class of a standings row (its picture and colour).

#include <cstdint>
#include <string>
#include <vector>

#include "tournaments/reward_ranges.h"

namespace tess::tournaments {

struct GameCell {
  enum class Kind { Played, Play, Empty };
  int number = 0;  // 1 = first game
  Kind kind = Kind::Empty;
  std::string points;  // played games only
  bool operator==(const GameCell&) const = default;
};

// `gamesCount` cells (none for 0 or less); points beyond the games are left out.
std::vector<GameCell> gameCells(const std::vector<std::string>& points, int gamesCount);
// The cell the carousel centres: the next game, or the last when all are played; -1 without cells.
int centreCell(const std::vector<GameCell>& cells);

// The carousel's cells grow near the centre: 1 + (4 − d) × 0.04 within 4 units, else 1.
constexpr float kCellMaxDistance = 4.f;
float cellScale(float distance);

// The place class of a standings row: 0, 1, 2 for the first three reward groups, 3 for a later
// rewarded group, −1 for a place no group pays.
int placeClass(const RewardRanges& groups, std::int32_t place);

// The vertical position the standings open at: 1 − k / n for the row k of the player's place among
// n rows starting after `startPosition`; 1 (the top) when none is his.
float standingsOpenPosition(int rows, std::int32_t startPosition, std::int32_t userPosition);

}  // namespace tess::tournaments
