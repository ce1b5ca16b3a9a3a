/*
 * Runs one coroutine as both silence timer and retry loop: it waits out the timeout, raises the
 * overlay, then asks for a new socket after every further delay until it is stopped. A received
 * frame replaces the coroutine, so the timeout starts again from zero. The hooks and the attempt
 * count live in a State that the coroutine shares, so it never reaches back into the watchdog.
 */
#include "shell/connection_watchdog.h"

#include "platform/core/log.h"
#include "platform/core/optional_call.h"

namespace tess::shell {

ConnectionWatchdog::ConnectionWatchdog(TaskHost& host, Hooks hooks)
    : host_(host), state_(std::make_shared<State>(State{std::move(hooks), 0})) {}

ConnectionWatchdog::~ConnectionWatchdog() { task_.stop(); }

void ConnectionWatchdog::arm() {
  if (task_.running()) return;
  restart();
}

void ConnectionWatchdog::frameReceived() {
  task_.stop();
  auto& hooks = state_->hooks;
  if (hooks.overlayVisible && hooks.setOverlay && hooks.overlayVisible()) hooks.setOverlay(false);
  restart();
}

void ConnectionWatchdog::stop() { task_.stop(); }

void ConnectionWatchdog::restart() { task_ = host_.startTask(watch(state_)); }

Task ConnectionWatchdog::watch(std::shared_ptr<State> state) {
  co_await WaitSeconds(kConnectionTimeout);
  Log::warning("no frame from the server for {} s: connection lost", kConnectionTimeout);
  callIfSet(state->hooks.setOverlay, true);
  WaitSeconds retryDelay(kReconnectAttemptDelay);
  // Weak, so an onOpen callback that the link keeps does not hold the hooks alive and does nothing
  // once they are gone.
  std::weak_ptr<State> weak = state;
  for (;;) {
    co_await retryDelay;
    ++state->attempts;
    if (!state->hooks.reconnect) continue;
    state->hooks.reconnect([weak] {
      auto s = weak.lock();
      if (s && s->hooks.setOverlay) s->hooks.setOverlay(false);
    });
  }
}

}  // namespace tess::shell
