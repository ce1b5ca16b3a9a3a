#pragma once
// A view over a team screen (a confirmation popup, a hint) that fades in and out over 0.4 s while
// all input is blocked: once shown it takes input, once hidden input passes through it. It starts
// hidden.

#include <string>

#include "platform/core/task.h"
#include "platform/scene/canvas.h"
#include "platform/scene/object.h"
#include "shell/views.h"

namespace tess::teams {

// The show and hide of the team screens: input blocked, the group faded to `alpha` over `seconds`,
// then the group takes input (when shown) and input comes back.
Task fadeTeamScreen(scene::Handle<scene::CanvasGroup> group, float alpha, float seconds, const std::string& id,
                    shell::Action before, shell::Action after);

class FadeOverlay : public shell::BaseView {
 public:
  static constexpr float kFadeSeconds = 0.4f;

  scene::CanvasGroup* group() const { return _canvasGroup.get(); }
  // Fully shown and taking input.
  bool shown() const;

 protected:
  void onCreated() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  scene::Handle<scene::CanvasGroup> _canvasGroup;
};

// The creation's "discard changes" confirmation: shown and hidden like the cancel confirmation;
// its buttons do nothing of their own.
class DiscardChangesPopup : public FadeOverlay {};

}  // namespace tess::teams
