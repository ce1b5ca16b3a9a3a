/*
 * Lets the main loop sleep until SDL has an event, with a registered user event that the
 * dispatcher's wake handler pushes to end the sleep early.
 */
#include "platform/input/event_wait.h"

#include <SDL.h>

#include <cmath>
#include <limits>

#include "platform/core/dispatcher.h"
#include "platform/core/log.h"

namespace tess::input {

EventWait::EventWait(Dispatcher& dispatcher) : dispatcher_(dispatcher) {
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
      Log::error("input: cannot start SDL's events: {}", SDL_GetError());
    } else {
      startedEvents_ = true;
    }
  }
  wakeEvent_ = SDL_RegisterEvents(1);
  if (wakeEvent_ == static_cast<std::uint32_t>(-1)) {
    Log::error("input: no SDL user event left for waking the loop; closures posted while it sleeps wait for a timeout");
    wakeEvent_ = 0;
    return;
  }
  const std::uint32_t type = wakeEvent_;
  // Captures the event type by value, so the handler does not depend on this object's address.
  dispatcher_.setWakeHandler([type] {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  });
}

EventWait::~EventWait() {
  if (wakeEvent_ != 0) dispatcher_.setWakeHandler({});
  if (startedEvents_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool EventWait::wait(double seconds) {
  // Written as a negation so that NaN also polls instead of sleeping.
  if (!(seconds > 0.0)) {
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
  }
  // SDL's timeout is an int of milliseconds: a longer wait is a wait without one.
  constexpr double kLongestTimed = std::numeric_limits<int>::max() / 1000.0;
  if (seconds >= kLongestTimed) return SDL_WaitEvent(nullptr) != 0;
  // Rounded up, so 0.0004 s waits 1 ms instead of 0. The null event leaves what arrived in the
  // queue.
  return SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000.0))) != 0;
}

}  // namespace tess::input
