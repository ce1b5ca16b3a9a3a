#pragma once
// The table's panels tied to the lobby, the popups and the hub's requests: the fast game (the
// lobby's fast-room card opens the fast-game popup, whose video goes through the ads manager
// (app/ads_wiring.h); the server's answer to a watched video seats the player at a fast table; the
// fast-game data sets the popup up; the seating of a fast table uses the video up;
// the fast game's end popup), the rich-room notice, the partner choice's services, and the welcome
// that hands a running game to the table's rejoin. The popups it needs are made on the popup
// layer's canvas once it appears.
//
// Main thread.

#include <memory>

#include "link/server_client.h"
#include "link/welcome.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/scene/object.h"
#include "table/table_event_handlers.h"
#include "table/table_session.h"

namespace tess::link {
class HubRequests;
}

namespace tess::scene {
class Node;
}

namespace tess::app {

class TablePanelsWiring {
 public:
  static constexpr const char* kFastGamePopup = "Popups/FastGamePopup";
  static constexpr const char* kFastGameEnd = "views/FastGameEnd";
  static constexpr const char* kRichPopup = "Popups/RichGameUnavailablePopup";

  TablePanelsWiring(Engine& engine, link::FrontEndManager& hub, link::HubRequests& requests,
                    table::TableEventHandlers& handlers, table::TableSession& session, Dispatcher& mainThread);
  ~TablePanelsWiring();
  TablePanelsWiring(const TablePanelsWiring&) = delete;
  TablePanelsWiring& operator=(const TablePanelsWiring&) = delete;

  // What the welcome hands to the table.
  link::WelcomeHandOver welcomeHandOver();

 private:
  void bindNew();
  void makePopups(scene::Node& canvas);
  void fastGameData(const nlohmann::json& data);
  void fastGameVideoViewed();

  link::FrontEndManager& hub_;
  link::HubRequests& requests_;
  table::TableEventHandlers& handlers_;
  table::TableSession& session_;  // the client's; its player id chooses the partner
  scene::NodeHandle canvas_;  // the popup layer's canvas the popups are made on
  SubscriptionBag subs_;
  Subscription hook_;
};

}  // namespace tess::app
