/*
 * Answers seat and team questions by a linear search of the four ids; the team and location
 * lookups all go through seatOf, so they share its handling of absent users.
 */
#include "table/seat_map.h"

#include <algorithm>

namespace tess::table {

std::optional<int> SeatMap::seatIn(const std::array<int, kSeatCount>& ids, int playerId) {
  if (playerId == 0) return std::nullopt;
  const auto at = std::find(ids.begin(), ids.end(), playerId);
  if (at == ids.end()) return std::nullopt;
  return static_cast<int>(at - ids.begin());
}

int SeatMap::seatOf(int userId) const {
  // Unfilled seats hold 0, so a search for 0 would find an empty seat.
  if (userId == 0) return -1;
  for (int i = 0; i < kSeatCount; ++i)
    if (ids_[static_cast<std::size_t>(i)] == userId) return i;
  return -1;
}

std::optional<int> SeatMap::teamOf(int userId) const {
  const int seat = seatOf(userId);
  if (seat < 0) return std::nullopt;
  return teamOfSeat(seat);
}

int SeatMap::playerTeam(int playerId) const { return teamOf(playerId).value_or(0); }

std::optional<int> SeatMap::seatAtLocation(Location location, int playerId) const {
  const int p = seatOf(playerId);
  if (p < 0) return std::nullopt;
  return seatAt(location, p);
}

}  // namespace tess::table
