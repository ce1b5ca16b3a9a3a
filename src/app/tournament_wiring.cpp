/*
 * Routes tournament traffic between the hub, the tournament store and the lobby's screens. The
 * constructor installs the callbacks and hub subscriptions once, while bindNew runs at the end of
 * each frame and attaches the screens to a lobby it has not met yet. List and player replies are
 * parsed first and reach the store only when readable, after which the panels are told; join,
 * position, top and history replies go straight to the panels. The destructor withdraws the
 * callbacks left in the lobby and the session, which this class does not own.
 */
#include "app/tournament_wiring.h"

#include "app/server_link.h"
#include "link/room_search.h"
#include "platform/core/log.h"
#include "platform/scene/selectable.h"
#include "platform/scene/node.h"
#include "platform/net/http_client.h"
#include "shell/extensions.h"
#include "shell/lobby.h"
#include "shell/popups.h"
#include "tournaments/tournament_carousel.h"
#include "tournaments/tournament_dashboard.h"
#include "tournaments/tournament_lobby_panels.h"
#include "tournaments/tournament_records.h"
#include "tournaments/tournament_store.h"

namespace tess::app {
namespace {

constexpr float kSearchSeconds = 5.f;

}  // namespace

// model_ is built from service_, so service_ must stay declared before it in the class: members
// are initialised in declaration order, whatever this list says.
TournamentWiring::TournamentWiring(Engine& engine, ServerLink& link, link::HubRequests& requests,
                                   table::TableSession& session)
    : link_(link),
      requests_(requests),
      session_(session),
      service_(link.paths(), link::SessionTokens::current(), network::WebClient::shared()),
      model_(std::make_unique<tournaments::Tournament>(service_)) {
  // The user's data folder; a run that set none (a test) keeps its pictures in the temporary folder.
  std::filesystem::path data = QuillonExtensions::PersistentDataPath();
  if (data.empty()) data = std::filesystem::temp_directory_path() / "tessarine-data";
  // The CA file is looked up through `link` whenever the cache calls the lambda, so `link` must
  // outlive pictures_.
  pictures_ = std::make_unique<net::PictureCache>(data / kPictureFolder,
                                                  net::HttpClient::shared(), net::TextureLimits{},
                                                  [&link] { return link.paths().caFile(); });
  tournaments::tournamentPictures() = pictures_.get();

  auto& s = model_->services;
  s.showRichUnavailable = [] { shell::PopUps::RichUnavailable(); };
  s.startTournamentGame = [this](const std::string& roomType, const std::string& tourId) {
    shell::MenuManager::SetWaitingForGame();
    shell::PopUps::SetWaitingScreen(true, kSearchSeconds, true);
    link::sendFindRoom(link_.hub(), roomType, tourId, false);
  };
  // Reads the store at the moment of the call, so a change of tournament needs no message to the
  // session.
  session_.currentTournament = [] { return tournaments::TournamentStore::current().CurrentId(); };

  // The tab's panels: the hub's forms, their replies by id into the store.
  panels_ = std::make_unique<tournaments::TournamentLobby>();
  auto& f = panels_->forms;
  f.getUser = [this] { requests_.post_getTournamentGetUser(); };
  f.history = [this] { requests_.post_getTournamentHistory(); };
  f.join = [this](const std::string& id) { requests_.post_getTournamentJoin(id); };
  f.top = [this](const std::string& id, int skip, int limit) { requests_.post_getTournamentTop(id, skip, limit); };
  f.userPosition = [this](const std::string& id, int index) {
    requests_.startTask(requests_.post_getTournamentUserPosition(id, index));
  };
  // Every join answer lowers it (a failed or unreadable one through the hub's hide notice).
  f.waitingOverlay = [](bool on) { shell::PopUps::SetWaitingScreen(on, 0.f, false); };
  panels_->startGame = [this](const std::string& roomType, const std::string& tourId) {
    model_->StartGame(roomType, tourId);
  };

  // panels_ must exist by now, because the handlers below use it without a null check.
  link::FrontEndManager& hub = link.hub();
  subs_ += hub.onTournamentList.subscribe([this](nlohmann::json reply) { listReply(reply); });
  subs_ += hub.onTournamentGetUser.subscribe([this](nlohmann::json reply) { getUserReply(reply); });
  subs_ += hub.onTournamentJoin.subscribe([this](nlohmann::json reply) { panels_->OnTournamentJoin(reply); });
  subs_ += hub.onTournamentUserPosition.subscribe(
      [this](nlohmann::json reply) { panels_->OnTournamentUserPosition(reply); });
  subs_ += hub.onTournamentTop.subscribe([this](nlohmann::json reply) { panels_->OnTournamentTop(reply); });
  subs_ += hub.onTournamentHistory.subscribe([this](nlohmann::json reply) { panels_->OnTournamentHistory(reply); });
  requests_.InstallTournamentListEvent();
  hook_ = engine.addHook(FramePhase::EndOfFrame, [this](const Time&) { bindNew(); });
}

void TournamentWiring::bindNew() {
  shell::MenuManager* lobby = shell::MenuManager::Instance();
  // Makes the per-frame call cheap: it goes on only when the lobby instance differs from the one
  // last bound, as after a scene is built anew.
  if (!lobby || lobby_.get() == lobby) return;
  // Remembered before the lookups, so a missing node is logged once per lobby and not on every
  // frame. The price is that a node added later is not picked up for this lobby.
  lobby_ = lobby;
  // The node paths start at the scene's root, so climb there from the lobby's own node first.
  scene::Node* root = &lobby->node();
  while (root->parent()) root = root->parent();
  scene::Node* screens = root->find(kScreensNode);
  if (!screens) {
    Log::error("tournaments: the scene has no node {} for the tournament screens", kScreensNode);
    return;
  }
  if (!screens->getComponent<tournaments::TournamentScreenHost>()) screens->addComponent<tournaments::TournamentScreenHost>();
  lobby->services.tournaments.openTournamentHistory = [this] { panels_->OpenHistory(); };
  if (scene::Node* tab = root->find(kTournamentTabNode)) {
    tournaments::Scroller_Tour::InstallIn(*tab);
    tournaments::TournamentLobbyPanels::InstallIn(*tab);
    // GAMES: the panels of the tournament at the carousel's centre.
    if (scene::Node* games = tab->find(kGamesButton)) {
      if (auto* b = games->getComponent<scene::Button>()) {
        // Drops the click on the previous lobby's button. A bag apart from subs_ lets this happen
        // without losing the hub subscriptions.
        tabSubs_.clear();
        tabSubs_ += b->onClick.subscribe([this] {
          // The centre is read at the press, not at binding; with no carousel or an empty id the
          // press does nothing.
          tournaments::Scroller_Tour* c = tournaments::Scroller_Tour::Instance();
          const std::string id = c ? c->centreId() : std::string();
          if (!id.empty()) panels_->OpenFor(id);
        });
      }
    } else {
      Log::error("tournaments: the tournament tab has no GAMES button {}", kGamesButton);
    }
  } else {
    Log::error("tournaments: the scene has no tournament tab {} for the carousel", kTournamentTabNode);
  }
}

TournamentWiring::~TournamentWiring() {
  // The hook goes first, so no later frame can bind a lobby to an object being destroyed.
  hook_.reset();
  subs_.clear();
  tabSubs_.clear();
  if (shell::MenuManager* m = lobby_.get()) m->services.tournaments.openTournamentHistory = nullptr;
  session_.currentTournament = nullptr;
  // Cleared only if it still points to this cache, so one registered since by another owner stays.
  if (tournaments::tournamentPictures() == pictures_.get()) tournaments::tournamentPictures() = nullptr;
}

void TournamentWiring::signedIn() {
  // Emptied before the requests go out, so the last player's tournaments are gone before new
  // answers come.
  tournaments::TournamentStore::current().Clear();
  model_->Initialize();
}

// The form list (after sign-in, after every game, on event 57): the store's list, then the player's
// tournaments again.
void TournamentWiring::listReply(const nlohmann::json& reply) {
  std::string error;
  auto list = tournaments::readTournamentList(reply, error);
  if (!list) {
    Log::error("tournaments: the list reply is refused ({}); the list stays", error);
    return;
  }
  // Reached only with a readable list; a refused one changes nothing and sends no follow-up
  // request.
  tournaments::TournamentStore::current().ReplaceList(std::move(*list));
  panels_->OnTournamentList();
  requests_.post_getTournamentGetUser();
}

// Ends the chain that listReply starts: it sends no request of its own, so the two cannot loop.
void TournamentWiring::getUserReply(const nlohmann::json& reply) {
  std::string error;
  auto user = tournaments::readGetUser(reply, error);
  if (!user) {
    Log::error("tournaments: the player's tournaments are refused ({}); they stay", error);
    return;
  }
  tournaments::TournamentStore::current().ReplaceJoined(std::move(*user));
  panels_->OnTournamentGetUser();
}

}  // namespace tess::app
