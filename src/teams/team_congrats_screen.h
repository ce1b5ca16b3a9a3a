#pragma once
// The greeting of a player who joined a team: the team's shield (its pictures as soon as the
// controller has them, also when they come after the screen opened) and name, three tips, and
// "go to dashboard", which tells the server the greeting was seen and moves on to the dashboard.
// Fades in and out over 0.4 s with all input blocked meanwhile.

#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/object.h"
#include "shell/views.h"
#include "teams/team_shield.h"

namespace tess::teams {

class CongratsScreen : public shell::BaseScreen {
 public:
  static constexpr float kFadeSeconds = 0.4f;

  void Initialize(const shell::IViewDataContainer* data = nullptr) override;
  void ReInitialize(const shell::IViewDataContainer*) override {}
  void DeInitialize(const shell::IViewDataContainer*) override {}
  void ContinueToDashboardButtonListener();

  TeamShield* shield() const { return _shield.get(); }

 protected:
  void onCreated() override;
  void onDestroy() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  scene::Handle<scene::CanvasGroup> _canvasGroup;
  scene::Handle<TeamShield> _shield;
  SubscriptionBag _disposables;
};

}  // namespace tess::teams
