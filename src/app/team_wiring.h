#pragma once
// The teams of the session: the team requests and the teams controller, tied to the hub (its team
// events, the team channel, the account's team id), to the picture downloads and to the input
// block. After each new connection's welcome but the first the controller refreshes the team.

#include <functional>
#include <memory>

#include "link/team_requests.h"
#include "platform/core/event.h"
#include "teams/team_game.h"
#include "teams/team_screens.h"

namespace tess::link {
class FrontEndManager;
class HubRequests;
class Settings;
}  // namespace tess::link

namespace tess::app {

class ServerLink;

class TeamWiring {
 public:
  TeamWiring(ServerLink& link, link::HubRequests& requests, link::Settings& settings,
             std::function<void(bool enabled)> setInput, render::BitmapPtr defaultPicture);
  ~TeamWiring();
  TeamWiring(const TeamWiring&) = delete;
  TeamWiring& operator=(const TeamWiring&) = delete;

  teams::TeamGame& game() { return *game_; }
  link::TeamRequests& requests() { return *requests_; }

 private:
  std::unique_ptr<link::TeamRequests> requests_;
  teams::SceneTeamScreens screens_;
  std::unique_ptr<teams::TeamGame> game_;
  Subscription gateOpened_;
  int welcomes_ = 0;
};

}  // namespace tess::app
