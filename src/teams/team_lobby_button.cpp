/*
 * Keeps the lobby's shield in step with whichever TeamGame is live. onCreated binds at once if a
 * controller exists; otherwise needsUpdate asks for updates until onUpdate finds one. The same
 * comparison notices a controller that was replaced or has gone. A bind drops the old
 * subscriptions before it makes new ones.
 */
#include "teams/team_lobby_button.h"

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/selectable.h"
#include "platform/scene/while_alive.h"
#include "teams/team_game.h"

namespace tess::teams {

void TeamGameLobbyButton::onCreated() {
  Singleton<TeamGameLobbyButton>::onCreated();
  if (scene::Node* n = node().find("Shield")) _shield = n->getComponent<TeamShield>();
  if (!_shield) Log::error("view '{}': the team button has no shield", node().name());
  ResetShield();
  scene::Handle<TeamGameLobbyButton> self(this);
  if (auto* button = node().getComponent<scene::Button>()) {
    click_ = button->onClick.subscribe(scene::whileAlive(self, &TeamGameLobbyButton::ButtonListener));
  } else {
    Log::error("view '{}': the team button has no button", node().name());
  }
  if (TeamGame* game = TeamGame::Instance()) bind(*game);
}

// bound_ serves only for comparing addresses and is not dereferenced, so it may be compared after
// its controller is gone.
bool TeamGameLobbyButton::needsUpdate() const { return TeamGame::Instance() != bound_; }

void TeamGameLobbyButton::onUpdate(float) {
  TeamGame* game = TeamGame::Instance();
  if (game == bound_) return;
  if (!game) {
    bound_ = nullptr;
    ResetShield();
    return;
  }
  bind(*game);
}

void TeamGameLobbyButton::bind(TeamGame& game) {
  bound_ = &game;
  // Without this clear, a second bind would leave the handlers of the previous controller writing
  // to the same shield.
  _disposables.clear();
  scene::Handle<TeamGameLobbyButton> self(this);
  // The reset comes before the name: in the other order the league word would replace the name
  // just written.
  ResetShield();
  if (game.IsInTeam()) {
    if (TeamShield* s = _shield.get()) s->SetTeamName(game.TeamName());
  }
  _disposables += game.ShieldIcons().subscribe([self](const std::optional<std::vector<std::int32_t>>& ids) {
    TeamGameLobbyButton* b = self.get();
    if (!b || !ids) return;
    // The shield is looked up at each event, since it can be destroyed while the subscription
    // lives.
    if (TeamShield* s = b->_shield.get()) s->SetLogo(*ids);
  });
  _disposables += game.TeamNameChange.subscribe([self](const std::string& name) {
    TeamGameLobbyButton* b = self.get();
    if (!b) return;
    if (TeamShield* s = b->_shield.get()) s->SetTeamName(name);
  });
  for (const Event<>* back : {&game.OnCancelCreate, &game.OnLeave, &game.OnRemoved}) {
    _disposables += back->subscribe(scene::whileAlive(self, &TeamGameLobbyButton::ResetShield));
  }
}

void TeamGameLobbyButton::ResetShield() {
  TeamShield* s = _shield.get();
  if (!s) return;
  s->ShowLeagueName();
  s->DisableIcons();
}

void TeamGameLobbyButton::ButtonListener() {
  if (TeamGame* game = TeamGame::Instance()) {
    game->ShowTeamScreen();
  } else {
    Log::warning("teams: the team button was pressed before the teams were set up");
  }
}

void TeamGameLobbyButton::onDestroy() {
  _disposables.clear();
  click_.reset();
}

}  // namespace tess::teams
