#pragma once
// A queued popup that fades its canvas group: show fades to alpha 1 over 0.4 s, then lets the
// popup take touches and calls afterShow; hide first stops it taking touches, fades to alpha 0
// over 0.4 s, calls afterHide and destroys the popup's node, so that the queue finds no current
// popup afterwards. Until it is shown it is transparent and takes no touches (a queued popup
// waits unseen).

#include "platform/scene/canvas.h"
#include "shell/views.h"
#include "shell/durations.h"

namespace tess::shell {

class FadePopup : public BasePopup {
 public:
  static constexpr float kFadeDuration = durations::kPopupFade;

  // The group on the popup's root (added when the template has none).
  scene::CanvasGroup* group() const;

 protected:
  void onCreated() override;
  Task show(Action beforeShow, Action afterShow) override;
  Task hide(Action beforeHide, Action afterHide) override;

 private:
  scene::Handle<scene::CanvasGroup> group_;
};

}  // namespace tess::shell
