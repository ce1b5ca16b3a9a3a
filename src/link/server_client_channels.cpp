// Channels: the player's, the table's and the team's channel pairs of the current socket.
#include "link/server_client.h"
#include "platform/core/log.h"

namespace tess::link {

std::optional<ScClient::Channel> FrontEndManager::channel_user_client() const {
  std::lock_guard lock(linkMutex_);
  return userClient_;
}
std::optional<ScClient::Channel> FrontEndManager::channel_user_server() const {
  std::lock_guard lock(linkMutex_);
  return userServer_;
}
std::optional<ScClient::Channel> FrontEndManager::channel_game_client() const {
  std::lock_guard lock(linkMutex_);
  return gameClient_;
}
std::optional<ScClient::Channel> FrontEndManager::channel_game_server() const {
  std::lock_guard lock(linkMutex_);
  return gameServer_;
}
std::optional<ScClient::Channel> FrontEndManager::channel_team_client() const {
  std::lock_guard lock(teamMutex_);
  return teamClient_;
}
std::optional<ScClient::Channel> FrontEndManager::channel_team_server() const {
  std::lock_guard lock(teamMutex_);
  return teamServer_;
}

ScClient::Channel FrontEndManager::openUserChannels(const std::shared_ptr<ScClient::Socket>& s) {
  const std::string player = std::to_string(playerId());
  ScClient::Channel client(s, "user_" + player + "_client");
  ScClient::Channel server(s, "user_" + player + "_server");
  {
    std::lock_guard lock(linkMutex_);
    userClient_ = client;
    userServer_ = server;
  }
  client.OnMessage(boundOnMessage(EventSource::OwnChannel));
  client.Subscribe();
  return server;
}

void FrontEndManager::JoinRoomChannels(const std::string& roomId) {
  auto s = socket();
  if (!s) {
    Log::warning("FrontEndManager: room channels not made, there is no socket");
    return;
  }
  ScClient::Channel client(s, "room_" + roomId + "_client");
  ScClient::Channel server(s, "room_" + roomId + "_server");
  {
    std::lock_guard lock(linkMutex_);
    gameClient_ = client;
    gameServer_ = server;
  }
  client.OnMessage(boundOnMessage(EventSource::OtherChannel));
  client.Subscribe();
}

void FrontEndManager::LeaveRoomChannels() {
  std::optional<ScClient::Channel> client;
  {
    std::lock_guard lock(linkMutex_);
    client = std::exchange(gameClient_, std::nullopt);
    gameServer_.reset();
  }
  if (client) client->Unsubscribe();
}

// A pair exists per connection: one made on an earlier socket is replaced, so team events keep
// arriving after a reconnection. Called at every "listen" (fromListen, the account team id the main
// thread published) and by the teams controller after the player made or joined a team (team id
// from its team info).
void FrontEndManager::SubscribeTeamChannel(bool fromListen) {
  auto s = socket();
  if (!s) return;
  std::lock_guard lock(teamMutex_);
  const bool pairOnThisConnection =
      (teamClient_ && teamClient_->isOn(s.get())) || (teamServer_ && teamServer_->isOn(s.get()));
  if (pairOnThisConnection) return;
  std::optional<int> teamId;
  if (fromListen) {
    teamId = accountTeamId_;
  } else if (env_.teamInfoTeamId) {
    teamId = env_.teamInfoTeamId();
  }
  if (!teamId) return;
  const std::string id = std::to_string(*teamId);
  teamServer_.emplace(s, id + "_team_game_server");
  teamClient_.emplace(s, id + "_team_game_client");
  teamClient_->OnMessage(boundOnMessage(EventSource::TeamChannel));
  teamClient_->Subscribe();
}

void FrontEndManager::UnsubscribeTeamChannel() {
  std::lock_guard lock(teamMutex_);
  if (teamServer_) {
    teamServer_->Unsubscribe();
    teamServer_.reset();
  }
  if (teamClient_) {
    teamClient_->Unsubscribe();
    teamClient_.reset();
  }
}

void FrontEndManager::SendTeamChannelMessage(const Json& data) {
  auto server = channel_team_server();
  if (!server) {
    Log::warning("FrontEndManager: team message dropped, the player has no team channel");
    return;
  }
  server->Publish(data);
}

}  // namespace tess::link
