#pragma once
// The players' details of a seating ("usersInfo" of PLAYERS_INFO and of the welcome's rejoin).

#include <vector>

#include "link/payload.h"
#include "table/event_reading.h"
#include "table/table_events.h"

namespace tess::table {

// The entries of "usersInfo" in `data`, in their order: at most four (more are logged and left
// out); an entry that is not a dictionary is left out (logged). None when the key is absent or not
// a list (logged).
std::vector<SeatPlayer> readSeatPlayers(EventReader& r, const link::PayloadMap& data);

// One entry. A "rate" that is not a number stays 0 ("Could not convert rate param ..."), an
// unreadable "teamInfo" gives the empty team record; the seat is set up all the same.
SeatPlayer readSeatPlayer(EventReader& r, const link::PayloadMap& entry);

}  // namespace tess::table
