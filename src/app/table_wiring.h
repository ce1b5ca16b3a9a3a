#pragma once
// The card table's ties to the server link: the handlers of the table's server events, which reach
// the live table controller, and the hub's senders for its moves. Every table controller that
// appears is given the senders, and the local player's id the hub signed in with, at the end of the
// frame in which it was made (and the id again whenever it changes).

#include <memory>

#include "link/server_client.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/scene/object.h"
#include "table/table_event_handlers.h"
#include "table/table_sender.h"

namespace tess::table {
class GameManager;
}

namespace tess::app {

class TableWiring {
 public:
  TableWiring(Engine& engine, link::FrontEndManager& hub, Dispatcher& mainThread = Dispatcher::main());
  ~TableWiring();
  TableWiring(const TableWiring&) = delete;
  TableWiring& operator=(const TableWiring&) = delete;

  // Binds a new controller and publishes the player's id now (the frame hook does it too).
  void bindNew();
  table::TableEventHandlers& handlers() { return *handlers_; }

 private:
  link::FrontEndManager& hub_;
  table::HubTableSender sender_;
  std::shared_ptr<table::TableEventHandlers> handlers_;
  scene::Handle<table::GameManager> bound_;
  Subscription hook_;
};

}  // namespace tess::app
