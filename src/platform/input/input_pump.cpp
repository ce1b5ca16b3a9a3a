/*
 * Each engine Input phase calls pump(), which empties the source in one loop, turning quit and
 * window-close events into quitRequested and passing the rest to the EventSystem.
 */
#include "platform/input/input_pump.h"

#include <SDL.h>

#include "platform/input/event_system.h"

namespace tess::input {

namespace {

// While SDL's event subsystem is not started this reports an empty queue, so the pump's loop ends
// at once.
bool pollSdl(SDL_Event& event) { return SDL_WasInit(SDL_INIT_EVENTS) != 0 && SDL_PollEvent(&event) != 0; }

}  // namespace

InputPump::InputPump(Engine& engine, EventSystem& events, float density, EventSource source)
    : pixelDensity(density), events_(events), source_(source ? std::move(source) : EventSource(pollSdl)) {
  hook_ = engine.addHook(FramePhase::Input, [this](const Time&) { pump(); });
}

InputPump::~InputPump() = default;

void InputPump::pump() {
  SDL_Event event;
  while (source_(event)) {
    if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      quitRequested.raise();
      continue;
    }
    events_.handleSdlEvent(event, pixelDensity);
  }
}

}  // namespace tess::input
