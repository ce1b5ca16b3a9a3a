#pragma once
// Feeds the platform's events to the input event system once per frame, in the engine's Input
// phase, and reports a request to quit (the window closed, or the platform's quit event) through
// quitRequested. Events are polled from SDL unless another source is given (tests queue their own).

#include <functional>

#include "platform/core/engine.h"
#include "platform/core/event.h"

union SDL_Event;

namespace tess::input {

class EventSystem;

class InputPump {
 public:
  // Fills `event` and returns true while events are waiting.
  using EventSource = std::function<bool(SDL_Event& event)>;

  // `pixelDensity` scales mouse coordinates to screen pixels (see EventSystem::handleSdlEvent).
  InputPump(Engine& engine, EventSystem& events, float pixelDensity = 1.f, EventSource source = {});
  ~InputPump();
  InputPump(const InputPump&) = delete;
  InputPump& operator=(const InputPump&) = delete;

  float pixelDensity = 1.f;

  // Drains the waiting events now (the Input phase does this every frame).
  void pump();

  Event<> quitRequested;

 private:
  EventSystem& events_;
  EventSource source_;
  Subscription hook_;
};

}  // namespace tess::input
