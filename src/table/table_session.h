#pragma once
// What the client knows of the table it is joining or playing, apart from any scene: who the local
// player is, the room's type, whether its games count for a tournament, whether it was entered by
// rejoining a running game, and the tournament whose games the player plays. One value for the
// process, written by the sign-in, the waiting and the table's event handlers and read by the
// controller and the seat views.
//
// The flags and the player id may be written from the socket's thread; the room type and the
// tournament look-up are written and read on the main thread only.

#include <atomic>
#include <functional>
#include <string>

namespace tess::table {

struct TableSession {
  // The local player's user id, from the sign-in reply (0 before it).
  std::atomic<int> playerId{0};
  // The room type of the table being joined or played, written when waiting starts.
  std::string roomType;
  std::atomic<bool> isTournament{false};
  // The table was entered by rejoining a running game (from the welcome until the next seating).
  std::atomic<bool> isContinuingLastSession{false};
  // The tournament whose games the player plays ("" for none); set by the tournaments' wiring.
  std::function<std::string()> currentTournament;
};

// The session of this process.
TableSession& tableSession();

}  // namespace tess::table
