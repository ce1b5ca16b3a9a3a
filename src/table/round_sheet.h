#pragma once
// The round's score sheet of UPDATE_GLOBAL_SCORE, seen from the local player's team: side 1 holds
// the player's team, side 2 the opponents, each as rows in the order "Order" (on the contract
// team's side), "Taken", the announcement scores (equal types folded into one row), "Total".

#include "link/payload.h"
#include "table/event_reading.h"
#include "table/table_events.h"

namespace tess::table {

RoundSheet readRoundSheet(EventReader& r, const link::PayloadMap& payload, int ownTeam);

}  // namespace tess::table
