/*
 * Builds the team requests and the team controller from the session's hub, account and settings,
 * and ties them to the scene. The constructor fills two environments of pointers and callbacks,
 * moves each into the object it makes, then subscribes to the hub and to the end of the frame.
 * From then on bindNew looks at the lobby once a frame and adds the missing team components when
 * it is a new one. The balance refresh, the chat link and the in-team source live outside the
 * object, so the destructor has to empty them.
 */
#include "app/team_wiring.h"

#include "app/server_link.h"
#include "link/account.h"
#include "link/hub_requests.h"
#include "link/reporting.h"
#include "link/server_client.h"
#include "link/settings.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "shell/lobby.h"
#include "shell/lobby_texts.h"
#include "teams/team_chat.h"
#include "teams/team_lobby_button.h"
#include "teams/team_logo.h"
#include "teams/team_screens.h"
#include "teams/team_shield.h"

namespace tess::app {

TeamWiring::TeamWiring(Engine& engine, ServerLink& link, link::HubRequests& hubRequests, link::Settings& settings,
                       std::function<void(bool enabled)> setInput, render::BitmapPtr defaultPicture) {
  link::TeamRequestsEnvironment env;
  env.paths = &link.paths();
  env.appVersion = [&settings] { return settings.version; };
  env.report = [](const std::exception& e) { link::ReportingService::instance().Send(e); };
  requests_ = std::make_unique<link::TeamRequests>(std::move(env));
  // The team server's debits (a logo set, a new team) show as the balances come again.
  teams::TeamBalanceRefresh() = [&hubRequests] { hubRequests.post_refreshBalances({}); };

  link::FrontEndManager& hub = link.hub();
  teams::TeamGameEnvironment game;
  // The controller gets plain pointers to requests_ and screens_. Both are declared before game_
  // in the class, so they are destroyed after it; keep that order.
  game.requests = requests_.get();
  game.account = &link::Account::current();
  game.screens = &screens_;
  game.tokenChanges = &hub.OnTeamJwtChange;
  game.battleUpdates = &hub.OnBattleUpdates;
  game.notifications = &hub.OnTeamNotification;
  game.allowPlay = &hub.onAllowPlay;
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
    // A welcome is counted when the waiting screen goes down. The first one makes welcomes_ 1 and
    // stops at the next line; the second makes it 2 and refreshes the team.
    if (shown) return;
    if (++welcomes_ <= 1) return;
    game_->RefreshAfterReconnection();
    teams::TeamChatLink::instance().reconnected.raise();
  });
  teams::TeamChatLink& chat = teams::TeamChatLink::instance();
  chat.messages = &hub.OnChatMessage;
  chat.publish = [&hub](const nlohmann::ordered_json& data) { hub.SendTeamChannelMessage(data); };
  shell::Localization_GamePick::SetInTeamSource([] {
    auto* g = teams::TeamGame::Instance();
    return g && g->IsInTeam();
  });
  hook_ = engine.addHook(FramePhase::EndOfFrame, [this](const Time&) { bindNew(); });
}

TeamWiring::~TeamWiring() {
  // The frame hook goes first, so bindNew cannot run during the teardown. The callbacks emptied
  // below hold references to the hub and its requests and could be called after those are gone.
  hook_.reset();
  teams::TeamBalanceRefresh() = {};
  teams::TeamChatLink::instance().messages = nullptr;
  teams::TeamChatLink::instance().publish = nullptr;
  shell::Localization_GamePick::SetInTeamSource({});
}

void TeamWiring::bindNew() {
  shell::MenuManager* lobby = shell::MenuManager::Instance();
  if (!lobby || lobby_.get() == lobby) return;
  // Remembered before the nodes are looked up, so a missing node is logged once for a lobby and
  // not on each frame.
  lobby_ = lobby;
  // The team canvas is looked up from the scene's root, the button from the lobby's own node.
  scene::Node* root = &lobby->node();
  while (root->parent()) root = root->parent();
  if (scene::Node* screens = root->find(kScreensNode)) {
    if (!screens->getComponent<teams::TeamScreens>()) screens->addComponent<teams::TeamScreens>();
  } else {
    Log::error("teams: the scene has no node {} for the team screens", kScreensNode);
  }
  scene::Node* button = lobby->node().find(kButtonNode);
  scene::Node* shield = button ? button->find("Shield") : nullptr;
  if (!shield) {
    Log::error("teams: the lobby has no team button with a shield at {}", kButtonNode);
    return;
  }
  if (!shield->getComponent<teams::TeamShield>()) shield->addComponent<teams::TeamShield>();
  if (!button->getComponent<teams::TeamGameLobbyButton>()) button->addComponent<teams::TeamGameLobbyButton>();
}

}  // namespace tess::app
