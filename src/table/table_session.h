#pragma once
// What the client knows of the table it is joining or playing, apart from any scene: who the local
// player is, the room's type, whether its games count for a tournament, whether it was entered by
// rejoining a running game, and the tournament whose games the player plays. Each client's wiring
// owns one and hands it to what writes it (the sign-in's player id, the waiting's room type, the
// rejoin's flag, the tournaments' wiring) and to what reads it (the table controller, its partner
// selection, its seats and its waiting panel); two clients in one process keep their own.
//
// The flags and the player id may be written from the socket's thread; the room type and the
// tournament look-up are written and read on the main thread only.

#include <atomic>
#include <functional>
#include <string>

namespace tess::table {

struct TableSession {
  TableSession() = default;
  TableSession(const TableSession&) = delete;
  TableSession& operator=(const TableSession&) = delete;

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

}  // namespace tess::table
