#pragma once
// The welcome task: what the client does with the welcome reply (14) before the gate opens. Without
// a running game it runs the registration check, waits for it, and then asks for the offers of the
// application's launch. With one it asks for the game configuration, waits for it, and hands the
// running game over: to the table, which rebuilds it from the reply's "data" and raises the room's
// permission (onAllowPlay from the welcome) and onContinueLastSession in their places; without a
// table it raises those two itself. Last, the gate opens and the held-back events are replayed; after
// a welcome without a running game the table is then told, so that one it still shows (a game that
// ended while the player was away) does not stay on the screen.
//
// Main thread.

#include "link/hub_requests.h"
#include "link/server_client.h"

namespace tess::link {

// What the welcome hands to the table; unset: there is no table.
struct WelcomeHandOver {
  std::function<void(const PayloadMap& game)> runningGame;  // the reply's "data"
  std::function<void()> noRunningGame;                      // after the replay
};

// Registers the task on `hub`; `requests` must outlive the hub's use of it. `handOver` is read each
// time a welcome arrives.
void installWelcomeTask(FrontEndManager& hub, HubRequests& requests, Dispatcher& dispatcher,
                        std::function<WelcomeHandOver()> handOver = {});

}  // namespace tess::link
