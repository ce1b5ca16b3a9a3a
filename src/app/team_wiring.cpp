#include "app/team_wiring.h"

#include "app/server_link.h"
#include "link/account.h"
#include "link/hub_requests.h"
#include "link/reporting.h"
#include "link/server_client.h"
#include "link/settings.h"
#include "shell/lobby_texts.h"

namespace tess::app {

TeamWiring::TeamWiring(ServerLink& link, link::HubRequests& hubRequests, link::Settings& settings,
                       std::function<void(bool enabled)> setInput, render::BitmapPtr defaultPicture) {
  link::TeamRequestsEnvironment env;
  env.paths = &link.paths();
  env.appVersion = [&settings] { return settings.version; };
  env.report = [](const std::exception& e) { link::ReportingService::instance().Send(e); };
  requests_ = std::make_unique<link::TeamRequests>(std::move(env));

  link::FrontEndManager& hub = link.hub();
  teams::TeamGameEnvironment game;
  game.requests = requests_.get();
  game.account = &link::Account::current();
  game.screens = &screens_;
  game.tokenChanges = &hub.OnTeamJwtChange;
  game.battleUpdates = &hub.OnBattleUpdates;
  game.notifications = &hub.OnTeamNotification;
  game.subscribeTeamChannel = [&hub] { hub.SubscribeTeamChannel(false); };
  game.unsubscribeTeamChannel = [&hub] { hub.UnsubscribeTeamChannel(); };
  game.setInput = std::move(setInput);
  game.downloadPicture = [&hubRequests](const std::string& url, std::function<void(render::BitmapPtr)> done) {
    hubRequests.DownloadAvatar(url, 0, std::move(done));
  };
  game.defaultPicture = std::move(defaultPicture);
  game.accountTeamIdChanged = [&hub](std::optional<int> teamId) { hub.setAccountTeamId(teamId); };
  game_ = std::make_unique<teams::TeamGame>(std::move(game));

  // The gate opens once per welcome: the first follows sign-in, where the controller loads anyway.
  gateOpened_ = hub.onSetWaitingScreen.subscribe([this](bool shown) {
    if (shown) return;
    if (++welcomes_ > 1) game_->RefreshAfterReconnection();
  });
  shell::Localization_GamePick::SetInTeamSource([] {
    auto* g = teams::TeamGame::Instance();
    return g && g->IsInTeam();
  });
}

TeamWiring::~TeamWiring() { shell::Localization_GamePick::SetInTeamSource({}); }

}  // namespace tess::app
