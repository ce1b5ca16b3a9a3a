/*
 * Forwards the current tournament's id to the store and keeps the rooms' figures in one
 * process-wide map, keyed by room type, which the setters fill and room() reads.
 */
#include "tournaments/tournament_manager.h"

#include "platform/core/log.h"
#include "tournaments/tournament_store.h"

namespace tess::tournaments {

int TournamentManager::minLevel = 0;

const std::string& TournamentManager::CurrentId() { return TournamentStore::current().CurrentId(); }
void TournamentManager::SetCurrentId(std::string id) { TournamentStore::current().SetCurrentId(std::move(id)); }

std::map<std::string, TournamentGamePick::Room>& TournamentGamePick::rooms() {
  static std::map<std::string, Room> kept;
  return kept;
}

void TournamentGamePick::SetBetWin(const std::string& type, int bet, int win) {
  // The first setter to name a type creates its entry; fields not yet set stay 0.
  rooms()[type].bet = bet;
  rooms()[type].win = win;
}

void TournamentGamePick::SetMinimumLevel(const std::string& type, int level) { rooms()[type].minimumLevel = level; }

std::optional<TournamentGamePick::Room> TournamentGamePick::room(const std::string& type) {
  auto it = rooms().find(type);
  if (it == rooms().end()) return std::nullopt;
  // A copy, so later changes do not reach it.
  return it->second;
}

void TournamentGamePick::reset() { rooms().clear(); }

}  // namespace tess::tournaments
