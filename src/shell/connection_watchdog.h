#pragma once
// The connection watchdog: counts the time since the last frame the server sent. After 7 s of
// silence it shows the lost-connection overlay and then asks the server link every 1 s to
// reconnect, until the next received frame starts the count again. The link does nothing while a
// socket is connecting or open, and paces its own attempts on the same 1 s rhythm: a request made
// while one of them is due waits for it, so the two together never try more than once a second. A
// reconnected socket that opens hides the overlay; so does any received frame.
//
// It is armed by the first connection attempt, so a server that never answers still gets the
// overlay and the retries.

#include <functional>
#include <memory>

#include "platform/core/task.h"
#include "shell/durations.h"

namespace tess::shell {

class ConnectionWatchdog {
 public:
  static constexpr double kConnectionTimeout = durations::kConnectionTimeout;
  static constexpr double kReconnectAttemptDelay = durations::kReconnectAttemptDelay;

  struct Hooks {
    // Shows (true) or hides (false) the lost-connection overlay.
    std::function<void(bool visible)> setOverlay;
    std::function<bool()> overlayVisible;
    // Asks the link for a new socket; `onOpen` runs on the main thread when that socket opens.
    std::function<void(std::function<void()> onOpen)> reconnect;
  };

  // Tasks run on `host` and end with it.
  ConnectionWatchdog(TaskHost& host, Hooks hooks);
  ~ConnectionWatchdog();
  ConnectionWatchdog(const ConnectionWatchdog&) = delete;
  ConnectionWatchdog& operator=(const ConnectionWatchdog&) = delete;

  // A connection attempt started: counts from now unless a count already runs.
  void arm();
  // A frame arrived: hides the overlay and counts again from now.
  void frameReceived();
  // Stops counting (the session ended).
  void stop();

  bool running() const { return task_.running(); }
  // Reconnect requests made since creation.
  int reconnectAttempts() const { return state_->attempts; }

 private:
  struct State {
    Hooks hooks;
    int attempts = 0;
  };
  static Task watch(std::shared_ptr<State> state);
  void restart();

  TaskHost& host_;
  std::shared_ptr<State> state_;
  TaskHandle task_;
};

}  // namespace tess::shell
