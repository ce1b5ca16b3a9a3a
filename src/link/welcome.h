#pragma once
// The welcome task: what the client does with the welcome reply (14) before the gate opens. Without
// a running game it runs the registration check, waits for it, and then asks for the offers of the
// application's launch. With one it asks for the game configuration, waits for it, and hands the
// running game's room to the lobby (onAllowPlay from the welcome, then onContinueLastSession); the
// table rebuilds the rest of the running game from the same reply.

#include "link/hub_requests.h"
#include "link/server_client.h"

namespace tess::link {

// Registers the task on `hub`; `requests` must outlive the hub's use of it.
void installWelcomeTask(FrontEndManager& hub, HubRequests& requests, Dispatcher& dispatcher);

}  // namespace tess::link
