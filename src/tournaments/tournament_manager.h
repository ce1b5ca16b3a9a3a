#pragma once
// What the lobby and the table read of the tournaments: the level from which tournaments open, the
// tournament whose games the player plays (kept in the tournament store), and the bets, wins and
// minimum levels of the tournament room choice.

#include <map>
#include <optional>
#include <string>

namespace tess::tournaments {

struct TournamentManager {
  static int minLevel;
  // The tournament of the player's games; "" outside tournaments.
  static const std::string& CurrentId();
  static void SetCurrentId(std::string id);
};

// The room choice of a tournament: "micro", "big", "professional".
class TournamentGamePick {
 public:
  struct Room {
    int bet = 0;
    int win = 0;
    int minimumLevel = 0;
  };
  static void SetBetWin(const std::string& type, int bet, int win);
  static void SetMinimumLevel(const std::string& type, int level);
  static std::optional<Room> room(const std::string& type);
  static void reset();

 private:
  static std::map<std::string, Room>& rooms();
};

}  // namespace tess::tournaments
