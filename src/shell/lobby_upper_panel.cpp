// The lobby controller's top bar at the end of a game: the game end shows the balances from before
// the game, counts them to the new ones and adds the experience the game gained, so that the lobby
// shows the game's result when the player comes back to it.
#include "shell/lobby.h"
#include "shell/upper_panel.h"

namespace tess::shell {

void MenuManager::SetChipsText(bool red, int amount) {
  bindCounters();
  (red ? redCounter_ : greenCounter_).show(amount);
}

void MenuManager::CountUpChips(bool red, int from, int to, float seconds) {
  bindCounters();
  (red ? redCounter_ : greenCounter_).countFrom(from, to, seconds);
}

void MenuManager::SmoothAddXp(int xp, int edge) {
  if (UpperPanel* panel = UpperPanel::instance()) panel->SmoothAddXp(xp, edge);
}

}  // namespace tess::shell
