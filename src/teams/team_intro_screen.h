#pragma once
// The teams' introduction, which is also the level gate: from level 20 it offers "continue" (the
// controller goes on to the search, the creation or the dashboard); below, only "close". It fades
// in and out over 0.4 s with all input blocked meanwhile.
//
// Its template: a CanvasGroup on this node, the buttons "Card/Continue" and "Card/Close", and the
// unlock notice "Card/Unlock" (shown with the close button).

#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "shell/views.h"
#include "teams/fade_overlay.h"

namespace tess::teams {

class TeamIntroScreen : public shell::BaseScreen {
 public:
  static constexpr float kFadeSeconds = 0.4f;

  void Initialize(const shell::IViewDataContainer* data = nullptr) override;
  void ReInitialize(const shell::IViewDataContainer*) override {}
  void DeInitialize(const shell::IViewDataContainer*) override {}
  void ContinueButtonListener();
  void CloseButtonListener();

  bool continueShown() const;
  bool closeShown() const;

 protected:
  void onCreated() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  scene::Handle<scene::CanvasGroup> _canvasGroup;
  scene::NodeHandle _continueButton, _closeButton, unlock_;
  SubscriptionBag clicks_;
};

}  // namespace tess::teams
