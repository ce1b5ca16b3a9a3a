#include "app/table_wiring.h"

#include "table/game_manager.h"

namespace tess::app {

TableWiring::TableWiring(Engine& engine, link::FrontEndManager& hub, Dispatcher& mainThread)
    : hub_(hub), sender_(table::TableMessages(&hub)) {
  table::TableEventHandlersEnvironment env;
  env.hub = hub.shared_from_this();
  env.dispatcher = &mainThread;
  env.controller = []() -> table::TableEvents* { return table::GameManager::instance(); };
  handlers_ = table::TableEventHandlers::create(std::move(env));
  handlers_->registerHandlers();
  hook_ = engine.addHook(FramePhase::EndOfFrame, [this](const Time&) { bindNew(); });
}

TableWiring::~TableWiring() {
  hook_.reset();
  if (table::GameManager* g = bound_.get()) g->setSender(nullptr);
}

void TableWiring::bindNew() {
  if (const int id = hub_.playerId(); id != 0) table::GameManager::playerId = id;
  table::GameManager* game = table::GameManager::instance();
  if (!game || bound_.get() == game) return;
  game->setSender(&sender_);
  bound_ = game;
}

}  // namespace tess::app
