#pragma once
// The four team events of the hub: the team token change (67), a team notification (68), a chat
// entry (69) and the player's battle progress (71). Code 70 has no handler. The chat entry and the
// battle progress are read on the receiving thread, the token change on the main thread; each
// reaches the hub's callback list on the main thread, in arrival order. A payload that does not fit
// its record is logged and dropped. The token change stores a text "jwt" as the team token before
// any receiver runs; without one the token stays, and the receivers still hear of the change.

#include "link/requests.h"
#include "link/server_client.h"
#include "platform/core/dispatcher.h"

namespace tess::link {

void installTeamEvents(FrontEndManager& hub, Dispatcher& dispatcher, SessionTokens& tokens);

}  // namespace tess::link
