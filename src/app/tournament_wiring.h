#pragma once
// The tournaments' ties to the session: the tournament model with its own request service, the
// picture cache of the tournament pictures, the hub's tournament forms and event 57 feeding the
// tournament store (a list reply is followed by the player's tournaments, as the lobby's older
// tournament screens do), the game a dashboard starts (the lobby waits for it, the search names
// the tournament), and the tournament the table's next game names.

#include <memory>

#include "link/hub_requests.h"
#include "link/network.h"
#include "link/server_client.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/scene/object.h"
#include "link/picture_cache.h"
#include "table/table_session.h"
#include "tournaments/tournament_lobby.h"
#include "tournaments/tournament_model.h"

namespace tess::shell {
class MenuManager;
}

namespace tess::app {

class ServerLink;

class TournamentWiring {
 public:
  static constexpr const char* kPictureFolder = "TourImages";
  // The node of the scene "Main" the tournament screens are made under.
  static constexpr const char* kScreensNode = "TournamentCanvas";
  // The lobby's tournament tab, where the carousel is installed.
  static constexpr const char* kTournamentTabNode = "LobbyCanvas/Lobby/Main/Screens/Tournament";
  // Under the tab: the button that opens the centre tournament's panels.
  static constexpr const char* kGamesButton = "Card/List/Games";

  // `session`: the client's table session, whose current tournament this sets; it outlives this.
  TournamentWiring(Engine& engine, ServerLink& link, link::HubRequests& requests, table::TableSession& session);
  ~TournamentWiring();
  TournamentWiring(const TournamentWiring&) = delete;
  TournamentWiring& operator=(const TournamentWiring&) = delete;

  tournaments::Tournament& model() { return *model_; }
  tournaments::TournamentLobby& lobbyPanels() { return *panels_; }
  // Gives a new "Main" its tournament screen host (the frame hook does it too).
  void bindNew();
  // A new sign-in: the store is emptied and the model's three requests go out.
  void signedIn();

 private:
  void listReply(const nlohmann::json& reply);
  void getUserReply(const nlohmann::json& reply);

  ServerLink& link_;
  link::HubRequests& requests_;
  table::TableSession& session_;
  network::NetworkService service_;
  std::unique_ptr<tournaments::Tournament> model_;
  std::unique_ptr<tournaments::TournamentLobby> panels_;
  std::unique_ptr<net::PictureCache> pictures_;
  scene::Handle<shell::MenuManager> lobby_;
  SubscriptionBag subs_;
  SubscriptionBag tabSubs_;
  Subscription hook_;
};

}  // namespace tess::app
