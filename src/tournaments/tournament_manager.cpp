#include "tournaments/tournament_manager.h"

#include "platform/core/log.h"

namespace tess::tournaments {

int TournamentManager::minLevel = 0;
std::string TournamentManager::CurrentId;

std::map<std::string, TournamentGamePick::Room>& TournamentGamePick::rooms() {
  static std::map<std::string, Room> kept;
  return kept;
}

void TournamentGamePick::SetBetWin(const std::string& type, int bet, int win) {
  rooms()[type].bet = bet;
  rooms()[type].win = win;
}

void TournamentGamePick::SetMinimumLevel(const std::string& type, int level) { rooms()[type].minimumLevel = level; }

std::optional<TournamentGamePick::Room> TournamentGamePick::room(const std::string& type) {
  auto it = rooms().find(type);
  if (it == rooms().end()) return std::nullopt;
  return it->second;
}

void TournamentGamePick::reset() { rooms().clear(); }

Tournament& Tournament::instance() {
  static Tournament t;
  return t;
}

bool Tournament::SetCalculationPoints(const nlohmann::json& reply) {
  if (!reply.is_object()) {
    Log::error("tournaments: the point table is not an object");
    return false;
  }
  std::map<std::string, int> points;
  for (auto it = reply.begin(); it != reply.end(); ++it) {
    if (!it.value().is_number_integer()) {
      Log::error("tournaments: the points of {} are not an integer; the table stays as it was", it.key());
      return false;
    }
    points[it.key()] = it.value().get<int>();
  }
  calculationPoints = std::move(points);
  return true;
}

}  // namespace tess::tournaments
