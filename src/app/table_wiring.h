#pragma once
// The card table's ties to the server link and the lobby: the handlers of the table's server events,
// which reach the live table controller, and the hub's senders for its moves. At the end of every
// frame a new table controller is given the senders and the client's table session (with the
// player's id the hub signed in with), and a new lobby controller the table's part of its services: waiting for a table when the server
// allows play (the table itself is made on the lobby's table page then, the first time), the card
// layer, the player's name plate, leaving, the score targets; the table's way back to the lobby
// goes to it.

#include <memory>

#include "link/server_client.h"
#include "platform/core/lifetime.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/render/sprites.h"
#include "platform/scene/object.h"
#include "table/table_event_handlers.h"
#include "table/table_sender.h"
#include "table/table_session.h"

namespace tess::app {
class TablePanelsWiring;
}

namespace tess::shell {
class MenuManager;
class UserInfoPanel;
}

namespace tess::link {
class HubRequests;
}

namespace tess::table {
class GameManager;
}

namespace tess::app {

// A whole picture as a sprite (a downloaded avatar); nullptr for no picture.
render::SpriteHandle pictureSprite(render::BitmapPtr picture, std::string name);

class TableWiring {
 public:
  static constexpr const char* kTableTemplate = "views/Table";
  static constexpr const char* kTableNode = "Table";

  // `session`: the client's table session, which outlives this object; every table controller it
  // binds reads and writes it.
  TableWiring(Engine& engine, link::FrontEndManager& hub, table::TableSession& session,
              Dispatcher& mainThread = Dispatcher::main());
  ~TableWiring();
  TableWiring(const TableWiring&) = delete;
  TableWiring& operator=(const TableWiring&) = delete;

  // Binds a new controller and publishes the player's id now (the frame hook does it too).
  void bindNew();
  // The hub's requests the end of a game asks its after-game offers with.
  void setRequests(link::HubRequests* requests);
  table::TableEventHandlers& handlers() { return *handlers_; }

 private:
  link::FrontEndManager& hub_;
  table::TableSession& session_;
  table::HubTableSender sender_;
  std::shared_ptr<table::TableEventHandlers> handlers_;
  void bindLobby(shell::MenuManager& lobby);
  // The profile panel finds the table's seats (for a report) and the room id.
  void bindProfilePanel(shell::UserInfoPanel& panel);
  // The table's views reach the lobby, the popups and the after-game offers.
  void bindViews();
  // Puts the table on the lobby's table page, under its in-game buttons, when it is not there yet:
  // the page only moves off the screen in the lobby, so the controller stays for the later games.
  void ensureTable(shell::MenuManager& lobby);

  scene::Handle<table::GameManager> bound_;
  scene::Handle<shell::MenuManager> lobby_;
  scene::Handle<shell::UserInfoPanel> profile_;
  Subscription profileRequested_;
  link::HubRequests* requests_ = nullptr;
  Engine& engine_;
  Dispatcher& mainThread_;
  std::unique_ptr<TablePanelsWiring> panels_;
  Subscription hook_;
  Lifetime lifetime_;  // ends with this object: the lobby's services then stop making tables
};

}  // namespace tess::app
