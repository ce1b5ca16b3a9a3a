#include "app/table_wiring.h"

#include "app/table_panels_wiring.h"
#include "link/welcome.h"

#include "platform/core/log.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"

#include "link/hub_requests.h"
#include "link/settings.h"
#include "shell/friends_popup.h"
#include "shell/lobby.h"
#include "shell/popups.h"
#include "table/game_end.h"
#include "table/game_manager.h"
#include "table/gameplay_cards.h"

namespace tess::app {

TableWiring::TableWiring(Engine& engine, link::FrontEndManager& hub, Dispatcher& mainThread)
    : hub_(hub), sender_(table::TableMessages(&hub)), engine_(engine), mainThread_(mainThread) {
  table::TableEventHandlersEnvironment env;
  env.hub = hub.shared_from_this();
  env.dispatcher = &mainThread;
  env.controller = []() -> table::TableEvents* { return table::GameManager::instance(); };
  handlers_ = table::TableEventHandlers::create(std::move(env));
  handlers_->registerHandlers();
  hook_ = engine.addHook(FramePhase::EndOfFrame, [this](const Time&) { bindNew(); });
  bindViews();
}

TableWiring::~TableWiring() {
  hook_.reset();
  // The welcome goes on without the table that is about to go.
  if (panels_ && requests_) link::installWelcomeTask(hub_, *requests_, mainThread_);
  panels_.reset();
  if (table::GameManager* g = bound_.get()) g->setSender(nullptr);
  table::GameEnd::services().goMenuFromGame = {};
  table::GameEnd::services().showMessage = {};
  table::GameEnd::services().signedInWithFacebook = {};
  table::GameEnd::services().afterGameOffers = {};
  table::GameMenuManager::services().leaveLobby = {};
  table::GameMenuManager::services().goMenuFromGame = {};
}

void TableWiring::bindNew() {
  if (const int id = hub_.playerId(); id != 0) table::GameManager::playerId = id;
  if (shell::MenuManager* lobby = shell::MenuManager::Instance(); lobby && lobby_.get() != lobby) {
    lobby_ = lobby;
    bindLobby(*lobby);
  }
  table::GameManager* game = table::GameManager::instance();
  if (!game || bound_.get() == game) return;
  game->setSender(&sender_);
  bound_ = game;
}

void TableWiring::bindViews() {
  // The table menu's and the game end's ways back go through the lobby.
  auto& menu = table::GameMenuManager::services();
  menu.leaveLobby = [] { shell::MenuManager::LeaveLobby(); };
  menu.goMenuFromGame = [] { shell::MenuManager::GoMenuFromGame(); };
  auto& end = table::GameEnd::services();
  end.goMenuFromGame = [] { shell::MenuManager::GoMenuFromGame(); };
  end.showMessage = [](const std::string& text) { shell::PopUps::ShowToast(text); };
  end.signedInWithFacebook = [] {
    const link::Settings* s = link::Settings::instance();
    return s && s->authType == link::Settings::AuthorizationType::FB;
  };
  link::HubRequests* requests = requests_;
  end.afterGameOffers = [requests](bool won) {
    if (!requests) return;
    if (won) {
      requests->post_getOffers(link::AppState::AfterGameWon);
      return;
    }
    const link::Settings* s = link::Settings::instance();
    link::GetUserPopupsRequestBody body{s ? s->osType : std::string("android"),
                                        static_cast<std::int32_t>(link::AppState::AfterGameLost), "lobby"};
    requests->GetUserPopups(
        body, [](const std::string& reply) { Log::info("table: the after-game popups answered ({} bytes)", reply.size()); },
        [](const std::string&, int) {});
  };
}

void TableWiring::setRequests(link::HubRequests* requests) {
  requests_ = requests;
  bindViews();
  panels_.reset();
  if (!requests) return;
  panels_ = std::make_unique<TablePanelsWiring>(engine_, hub_, *requests, *handlers_, mainThread_);
  // A welcome with a running game is handed to the table's rejoin.
  link::installWelcomeTask(hub_, *requests, mainThread_, [this] { return panels_->welcomeHandOver(); });
}

void TableWiring::ensureTable(shell::MenuManager& lobby) {
  scene::Node* page = lobby.gameplayRect.get();
  if (!page || page->findChild(kTableNode)) return;
  scene::World* w = page->world();
  scene::Node* made = w ? scene::instantiate(*w, kTableTemplate, page) : nullptr;
  if (!made) {
    Log::error("table: the table cannot be put on the lobby's table page");
    return;
  }
  made->setName(kTableNode);
  made->setAsFirstSibling();
  bindNew();
}

void TableWiring::bindLobby(shell::MenuManager& lobby) {
  auto& s = lobby.services;
  scene::Handle<shell::MenuManager> handle(&lobby);
  s.startWaiting = [this, alive = lifetime_.token(), handle](const std::string& roomType, bool fromWelcome) {
    // The table is made the first time the server allows play, before any of the table's events.
    shell::MenuManager* m = handle.get();
    if (m && !alive.expired()) ensureTable(*m);
    if (table::GameManager* g = table::GameManager::instance())
      g->StartWaiting(roomType, false, fromWelcome);
    else
      Log::error("table: no table controller to wait for the {} table", roomType);
    // A friends room opens the friends popup, except when it is the running game of the welcome.
    if (roomType == "friends" && !fromWelcome)
      if (auto* popup = shell::FriendsPopup::instance()) popup->Show();
  };
  s.setCardsCanvasVisible = [](bool visible) {
    if (table::GameplayCards* c = table::GameplayCards::instance()) c->SetCanvasVisible(visible);
  };
  s.initializePlayerUsername = [] {
    if (table::GameManager* g = table::GameManager::instance()) g->InitializePlayerUsername();
  };
  s.clearTableMaster = [] {
    if (table::GameManager* g = table::GameManager::instance()) g->Master = false;
  };
  s.sendForceLeave = [] {
    if (table::GameManager* g = table::GameManager::instance()) g->sendForceLeave();
  };
  s.setRoomScoreEndValues = [](const std::map<std::string, int>& scores) {
    auto& values = table::GameMenuManager::roomScoreEndValues();
    values.clear();
    values.insert(scores.begin(), scores.end());
  };
}

}  // namespace tess::app
