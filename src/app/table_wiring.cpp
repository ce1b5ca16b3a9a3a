#include "app/table_wiring.h"

#include "app/table_panels_wiring.h"
#include "link/welcome.h"

#include "platform/core/log.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"

#include "link/hub_requests.h"
#include "link/settings.h"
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

void TableWiring::bindLobby(shell::MenuManager& lobby) {
  // The table lives on the lobby's table page, under its in-game buttons, for as long as the page:
  // the page only moves off the screen in the lobby, so the controller is there whenever the server
  // allows play.
  if (scene::Node* page = lobby.gameplayRect.get(); page && !page->findChild(kTableNode)) {
    if (scene::World* w = page->world()) {
      if (scene::Node* made = scene::instantiate(*w, kTableTemplate, page)) {
        made->setName(kTableNode);
        made->setAsFirstSibling();
      }
    }
  }
  auto& s = lobby.services;
  s.startWaiting = [](const std::string& roomType, bool fromWelcome) {
    if (table::GameManager* g = table::GameManager::instance())
      g->StartWaiting(roomType, false, fromWelcome);
    else
      Log::error("table: no table controller to wait for the {} table", roomType);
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
