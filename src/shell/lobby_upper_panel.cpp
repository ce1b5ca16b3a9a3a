// The lobby controller's top bar at the end of a game: the game end shows the balances from before
// the game, counts them to the new ones and adds the experience the game gained, so that the lobby
// shows the game's result when the player comes back to it.
#include "shell/lobby.h"
#include "shell/upper_panel.h"

namespace tess::shell {

// The top bar is a layer of its own over the table page, so it can show over the game end.
void MenuManager::ShowUpperPanel() {
  if (UpperPanel* panel = UpperPanel::instance()) panel->Show();
}

void MenuManager::HideUpperPanel() {
  if (UpperPanel* panel = UpperPanel::instance()) panel->Hide();
}

scene::Vec3 MenuManager::upperPanelChipsPosition(bool red) const {
  const scene::Text* amount = (red ? redChipsText : greenChipsText).get();
  return amount ? amount->node().transform().worldPosition() : scene::Vec3{};
}

scene::Vec3 MenuManager::upperPanelExperiencePosition() const {
  const scene::Slider* bar = experienceSimpleSlider.get();
  return bar ? bar->node().transform().worldPosition() : scene::Vec3{};
}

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
