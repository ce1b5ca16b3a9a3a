/*
 * Connects the hub's event codes to the handler methods and carries the handlers' results to the
 * main thread. After create, registerHandlers gives the hub one callback per code; a running
 * handler then queues its steps through toTable or toMain. Both post to the same dispatcher with a
 * weak reference to this object.
 */
#include "table/table_event_handlers.h"

#include "link/server_client.h"
#include "platform/core/log.h"

namespace tess::table {

std::shared_ptr<TableEventHandlers> TableEventHandlers::create(TableEventHandlersEnvironment env) {
  // The constructor is private, so make_shared cannot call it. A shared_ptr must own the object
  // before registerHandlers, toTable or toMain runs, because each of them uses weak_from_this.
  return std::shared_ptr<TableEventHandlers>(new TableEventHandlers(std::move(env)));
}

TableEventHandlers::TableEventHandlers(TableEventHandlersEnvironment env) : env_(std::move(env)) {
  if (!env_.dispatcher) env_.dispatcher = &Dispatcher::main();
}

int TableEventHandlers::playerId() const { return env_.hub ? env_.hub->playerId() : 0; }

void TableEventHandlers::registerHandlers() {
  if (!env_.hub) {
    Log::error("table: the event handlers have no hub to register with");
    return;
  }
  using link::EventType;
  using Handler = void (TableEventHandlers::*)(const PayloadMap&);
  const std::pair<EventType, Handler> table[] = {
      {EventType::GET_CARDS, &TableEventHandlers::GET_CARDS_evt},
      {EventType::VALID_CARDS, &TableEventHandlers::VALID_CARDS_evt},
      {EventType::NEXT, &TableEventHandlers::NEXT_evt},
      {EventType::TALK, &TableEventHandlers::TALK_evt},
      {EventType::FIRST_PLAY, &TableEventHandlers::FIRST_PLAY_evt},
      {EventType::PLAYED_CARD, &TableEventHandlers::PLAYED_CARD_evt},
      {EventType::ANNOUNCEMENT_PUBLIC, &TableEventHandlers::ANNOUNCEMENT_PUBLIC_evt},
      {EventType::UPDATE_ROUND_SCORE, &TableEventHandlers::UPDATE_ROUNDE_SCORE_evt},
      {EventType::JOIN_ROOM, &TableEventHandlers::JOIN_ROOM_evt},
      {EventType::PLAYERS_INFO, &TableEventHandlers::PLAYERS_INFO_evt},
      {EventType::UPDATE_GLOBAL_SCORE, &TableEventHandlers::UPDATE_GLOBAL_SCORE_evt},
      {EventType::FORCE_LEAVE, &TableEventHandlers::FORCE_LEAVE_evt},
      {EventType::FORCE_LEAVE_USER, &TableEventHandlers::FORCE_LEAVE_USER_evt},
      {EventType::PARTNER_LEAVE, &TableEventHandlers::PARTNER_LEAVE_evt},
      {EventType::GIFT_GET, &TableEventHandlers::GIFT_evt},
      {EventType::GIFT_SEND, &TableEventHandlers::GIFT_SEND_evt},
      {EventType::EMOJI_GET, &TableEventHandlers::EMOJI_evt},
  };
  for (const auto& [code, handler] : table) {
    // The handler pointer is copied into the callback because the local array ends with this
    // function. The lock keeps the object alive until the handler has returned.
    env_.hub->setHandler(code, [weak = weak_from_this(), handler = handler](const PayloadMap& payload) {
      if (auto self = weak.lock()) ((*self).*handler)(payload);
    });
  }
}

void TableEventHandlers::toTable(std::function<void(TableEvents&)> step) {
  env_.dispatcher->postTo(weak_from_this(), [step = std::move(step)](TableEventHandlers& self) {
    // The lookup is repeated for each step, so one event's early steps can be dropped and its
    // later ones delivered if the controller appears in between.
    TableEvents* table = self.env_.controller ? self.env_.controller() : nullptr;
    if (!table) {
      Log::debug("table: a server event's step found no table controller; dropped");
      return;
    }
    step(*table);
  });
}

// Needs no controller, so these steps run even while those of toTable are dropped.
void TableEventHandlers::toMain(std::function<void()> step) {
  env_.dispatcher->postTo(weak_from_this(), [step = std::move(step)](TableEventHandlers&) { step(); });
}

}  // namespace tess::table
