#pragma once
// A view over a team screen (a confirmation popup, a hint) that fades in and out over 0.4 s while
// all input is blocked: once shown it takes input, once hidden input passes through it. It starts
// hidden.

#include "platform/core/task.h"
#include "platform/scene/canvas.h"
#include "platform/scene/object.h"
#include "shell/event_system_manager.h"
#include "shell/views.h"

namespace tess::teams {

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
  Task fade(float alpha, bool takesInput, shell::Action before, shell::Action after);

  scene::Handle<scene::CanvasGroup> _canvasGroup;
  InputBlock block_;
};

// The creation's "discard changes" confirmation: shown and hidden like the cancel confirmation;
// its buttons do nothing of their own.
class DiscardChangesPopup : public FadeOverlay {};

}  // namespace tess::teams
