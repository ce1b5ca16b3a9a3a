#pragma once
// The four seats of a table by the server's order: the user id at each, which of them is the local
// player, which team each plays for and where it is drawn. A plain value, no scene.

#include <array>
#include <optional>

#include "table/seat_mapping.h"

namespace tess::table {

class SeatMap {
 public:
  // The server seat of `playerId` in `ids`, or none when the list does not hold him (or he is 0).
  static std::optional<int> seatIn(const std::array<int, kSeatCount>& ids, int playerId);

  // The ids of a seating, by server seat.
  void seat(const std::array<int, kSeatCount>& ids) { ids_ = ids; }
  void clear() { ids_ = {}; }

  const std::array<int, kSeatCount>& ids() const { return ids_; }
  int idAt(int seat) const { return ids_[static_cast<std::size_t>(seat)]; }
  // The server seat 0 to 3 of a user, or -1 for 0 or an id not at the table.
  int seatOf(int userId) const;
  // The team of a user's seat, or none for a user not at the table.
  std::optional<int> teamOf(int userId) const;
  // The team of the local player; team 0 before the seating.
  int playerTeam(int playerId) const;
  // The server seat shown at `location` for the local player `playerId`, or none before the seating.
  std::optional<int> seatAtLocation(Location location, int playerId) const;

 private:
  std::array<int, kSeatCount> ids_{};
};

}  // namespace tess::table
