#pragma once
// The lobby's team button: the player's team shield (the league word and no icons while he is in
// no team), following the teams controller: its shield icons and name, and back to the league word
// when a creation is cancelled, the player leaves or is removed. A member the player removes as
// leader changes nothing here. A press opens the team screens.
//
// Its template: a Button on this node and a TeamShield at "Shield".

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "shell/singleton.h"
#include "teams/team_shield.h"

namespace tess::teams {

class TeamGame;

class TeamGameLobbyButton : public Singleton<TeamGameLobbyButton> {
 public:
  TeamGameLobbyButton() { dontDestroyOnLoad = false; }
  void ResetShield();
  void ButtonListener();
  TeamShield* shield() const { return _shield.get(); }

 protected:
  void onCreated() override;
  void onUpdate(float dt) override;
  // While the controller it follows is not the live one.
  bool needsUpdate() const override;
  void onDestroy() override;

 private:
  // Follows the controller (once it exists; until then the button keeps the league word).
  void bind(TeamGame& game);

  scene::Handle<TeamShield> _shield;
  SubscriptionBag _disposables;  // the controller's values and events
  Subscription click_;
  TeamGame* bound_ = nullptr;
};

}  // namespace tess::teams
