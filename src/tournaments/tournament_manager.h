#pragma once
// What the lobby and the table read of the tournaments until their screens exist: the level from
// which tournaments open, the tournament whose games the player plays, the bets, wins and minimum
// levels of the tournament room choice, and the tournament model's last answers.

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tess::tournaments {

struct TournamentManager {
  static int minLevel;
  static std::string CurrentId;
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

// The tournament model's answers at sign-in (the list, the player's data, the point table).
class Tournament {
 public:
  static Tournament& instance();
  bool IsOpened = false;
  void HideTournament() { IsOpened = false; }

  nlohmann::json list = nlohmann::json::array();
  nlohmann::json user;
  std::map<std::string, int> calculationPoints;
  // Keeps the points of a point table reply; a reply that is not a table of integers changes nothing.
  bool SetCalculationPoints(const nlohmann::json& reply);
};

}  // namespace tess::tournaments
