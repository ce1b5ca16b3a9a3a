#pragma once
// The pulsing highlight of the team search's create button: its canvas group fades in over a
// second and back out, without end, until stopped.

#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/pointer_events.h"

namespace tess::teams {

class SearchPanelWave : public scene::Component {
 public:
  static constexpr float kPulseSeconds = 1.f;

  // Starts the pulse from hidden (a pulse already running goes on as it is).
  void StartAnimation();
  // Ends the pulse and hides the highlight.
  void StopAnimation();
  // The keyboard's shortcuts: B starts the pulse, K stops it; other keys do nothing.
  void OnKey(const scene::KeyPress& press);

  bool running() const { return running_; }
  float alpha() const;

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::CanvasGroup> _canvasGroup;
  bool running_ = false;
};

}  // namespace tess::teams
