/*
 * Fills the callback tables through which the table's views and the lobby reach the hub and the
 * menu, and passes the hub's fast-game answers back to the popup. The constructor sets what needs
 * no scene, while bindNew runs at the end of each frame for the popup layer and the lobby, which
 * may appear later than this object. Callbacks look views up through instance() when they run, so
 * a view that is missing or made anew needs no rewiring here.
 */
#include "app/table_panels_wiring.h"

#include "app/table_wiring.h"

#include "link/friends_games.h"
#include "link/hub_requests.h"
#include "link/room_type.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "shell/application.h"
#include "shell/lobby.h"
#include "shell/popups.h"
#include "table/fast_game.h"
#include "table/table_popup_texts.h"
#include "table/game_end.h"
#include "table/game_manager.h"
#include "table/table_messages.h"
#include "table/table_popups.h"

namespace tess::app {
namespace {

// After a seating the player's data is asked for again this much later.
constexpr float kSeatedRefreshDelay = 10.f;

// Null comes back when the canvas has no world, when the template makes no node, or when the node
// lacks a C; the one log line covers all three.
template <class C>
C* madeOn(scene::Node& canvas, const char* templateName) {
  scene::World* w = canvas.world();
  scene::Node* n = w ? scene::instantiate(*w, templateName, &canvas) : nullptr;
  C* c = n ? n->getComponent<C>() : nullptr;
  if (!c) Log::error("table panels: the template '{}' gave no view", templateName);
  return c;
}

}  // namespace

TablePanelsWiring::TablePanelsWiring(Engine& engine, link::FrontEndManager& hub, link::HubRequests& requests,
                                     table::TableEventHandlers& handlers, table::TableSession& session,
                                     Dispatcher&)
    : hub_(hub),
      requests_(requests),
      handlers_(handlers),
      session_(session) {
  subs_ += requests_.onFastGameData.subscribe([this](nlohmann::json data) { fastGameData(data); });
  subs_ += requests_.onFastGameVideoViewed.subscribe([this] { fastGameVideoViewed(); });

  auto& end = table::GameEnd::services();
  end.showFastGameEnd = [] {
    if (table::FastGameEnd* e = table::FastGameEnd::instance()) {
      e->Show();
    } else {
      // With no end popup on screen nobody can close it, so its close step runs at once.
      table::GameEnd::OnFastGameEndClose();
    }
  };
  auto& popups = table::tablePopupServices();
  popups.goMenuFromGame = [] { shell::MenuManager::GoMenuFromGame(); };
  popups.switchMenuElement = [](std::string_view name) { shell::MenuManager::StaticSwitchMenuElement(std::string(name)); };

  auto& partners = table::GameManager::partnerServices();
  partners.downloadAvatar = [this](const std::string& url, int gender, std::function<void(render::SpriteHandle)> done) {
    // `done` moves into the reply's closure because the picture may arrive after this call has
    // returned; that closure does not capture this.
    requests_.DownloadAvatar(url, gender, [done = std::move(done)](render::BitmapPtr picture) {
      // No picture (not even a default one) hands over none: the seat shows its own default.
      if (done) done(pictureSprite(std::move(picture), "avatar/seat"));
    });
  };
  partners.refreshPlayerInfo = [this] { requests_.post_userInfo(true, kSeatedRefreshDelay); };
  partners.leaveGame = [] { shell::MenuManager::LeaveGame(); };
  partners.sendStopWaiting = [this] { table::TableMessages(&hub_).sendStopWaiting(); };
  partners.goMenuFromGame = [] { shell::MenuManager::GoMenuFromGame(); };
  partners.choosePartner = [this](int partnerId) {
    // The player id is read when the partner is chosen, not when the callback is set, so a later
    // change in the session counts.
    link::sendChoosePartner(hub_, session_.playerId, partnerId);
  };
  partners.setClipboard = [](const std::string& text) { Application::SetClipboardText(text); };

  hook_ = engine.addHook(FramePhase::EndOfFrame, [this](const Time&) { bindNew(); });
}

TablePanelsWiring::~TablePanelsWiring() {
  hook_.reset();
  // These tables are shared statics that outlive this object, and partner callbacks capture this,
  // so they must not stay behind. Here one field is cleared; the next two tables are emptied
  // whole, including entries set elsewhere.
  table::GameEnd::services().showFastGameEnd = {};
  table::tablePopupServices() = {};
  table::GameManager::partnerServices() = {};
}

// The running-game callback captures this, so the result must not be called after this object is
// gone.
link::WelcomeHandOver TablePanelsWiring::welcomeHandOver() {
  link::WelcomeHandOver h;
  h.runningGame = [this](const link::PayloadMap& game) { handlers_.continueLastSession(game); };
  h.noRunningGame = [] {
    if (table::GameManager* g = table::GameManager::instance()) g->WelcomedWithoutGame();
  };
  return h;
}

void TablePanelsWiring::bindNew() {
  shell::PopUps* hub = shell::PopUps::instance();
  scene::Node* canvas = hub ? hub->node().parent() : nullptr;
  // Popups are made once per canvas: canvas A differs from the empty handle and gets them, the
  // next frame finds A again and skips, and a later canvas B gets its own set.
  if (canvas && canvas_.get() != canvas) {
    // Remembered before the popups are made, so a template that fails is logged once for this
    // canvas and not retried every frame.
    canvas_ = canvas;
    makePopups(*canvas);
    hub->services.showRichUnavailable = [] {
      if (table::RichGameUnavailablePopup* p = table::RichGameUnavailablePopup::instance()) p->Show();
    };
  }
  // Set again every frame, so a new lobby instance is served without tracking which one was bound;
  // these lambdas capture nothing and need no clearing in the destructor.
  if (shell::MenuManager* lobby = shell::MenuManager::Instance()) {
    auto& s = lobby->services;
    s.fastGame.showFastGamePopup = [] {
      if (table::FastGamePopup* p = table::FastGamePopup::instance()) p->Show();
    };
    s.fastGame.fastGameVideoViewed = [] { return table::FastGamePopup::videoViewed; };
    // The game configuration's stake, score target and hours between videos in the popup's texts.
    s.fastGame.setFastGameLobbyTexts = [](int chipRequired, int endScore, float hours) {
      table::FastGamePopup* p = table::FastGamePopup::instance();
      auto* texts = p ? p->node().getComponent<table::Localization_FastGamePopupLobby>() : nullptr;
      if (texts) texts->SetValues(chipRequired, endScore, hours);
    };
    s.fastGame.setFastGameInTableTexts = [](int chipRequired) {
      table::FastGamePopup* p = table::FastGamePopup::instance();
      if (auto* texts = p ? p->fastGameEndLocalization.get() : nullptr) texts->SetValues(chipRequired);
    };
  }
}

// The returned pointers are dropped, as the callbacks find the views through instance().
void TablePanelsWiring::makePopups(scene::Node& canvas) {
  madeOn<table::FastGamePopup>(canvas, kFastGamePopup);
  madeOn<table::FastGameEnd>(canvas, kFastGameEnd);
  madeOn<table::RichGameUnavailablePopup>(canvas, kRichPopup);
}

void TablePanelsWiring::fastGameData(const nlohmann::json& data) {
  const link::FastGameData d = link::readFastGameData(data);
  // A countdown of 90000 ms becomes Init(90000) and a video available now Init(0), while a held
  // game only raises the flag and leaves the countdown alone.
  switch (d.kind) {
    case link::FastGameData::Kind::VideoNow: table::FastGamePopup::Init(0); break;
    case link::FastGameData::Kind::GameHeld: table::FastGamePopup::videoViewed = true; break;
    case link::FastGameData::Kind::Countdown: table::FastGamePopup::Init(d.milliseconds); break;
    case link::FastGameData::Kind::Nothing: break;
  }
}

// The server took the watched video: the player may join one fast table, and the search starts.
void TablePanelsWiring::fastGameVideoViewed() {
  // The flag is static, so it is set even when no popup exists to hide.
  table::FastGamePopup::videoViewed = true;
  if (table::FastGamePopup* p = table::FastGamePopup::instance()) p->Hide();
  // The menu enters its waiting state before the search is sent, so an answer finds it already
  // waiting.
  shell::MenuManager::SetWaitingForGame();
  table::TableMessages(&hub_).sendFindRoom(link::roomName(link::RoomKind::Fast), std::nullopt, false);
}

}  // namespace tess::app
