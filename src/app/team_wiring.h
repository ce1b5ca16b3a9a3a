#pragma once
// The teams of the session: the team requests and the teams controller, tied to the hub (its team
// events, the team channel, the account's team id), to the picture downloads and to the input
// block. After each new connection's welcome but the first the controller refreshes the team.
// Each new scene "Main" gets the team screens' host on its team canvas and the team button's
// behaviour on the lobby's team pill (templates the shell's own tests load name only what the
// shell knows).

#include <functional>
#include <memory>

#include "link/team_requests.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/scene/object.h"
#include "teams/team_game.h"
#include "teams/team_screens.h"

namespace tess::shell {
class MenuManager;
}

namespace tess::link {
class FrontEndManager;
class HubRequests;
class Settings;
}  // namespace tess::link

namespace tess::app {

class ServerLink;

class TeamWiring {
 public:
  // The node of the scene "Main" the team screens are made under, and the lobby's team pill.
  static constexpr const char* kScreensNode = "TeamCanvas";
  static constexpr const char* kButtonNode = "Main/Submenu1/Team";

  TeamWiring(Engine& engine, ServerLink& link, link::HubRequests& requests, link::Settings& settings,
             std::function<void(bool enabled)> setInput, render::BitmapPtr defaultPicture);
  ~TeamWiring();
  TeamWiring(const TeamWiring&) = delete;
  TeamWiring& operator=(const TeamWiring&) = delete;

  teams::TeamGame& game() { return *game_; }
  // Gives a new "Main" its team screen host and team button (the frame hook does it too).
  void bindNew();
  link::TeamRequests& requests() { return *requests_; }

 private:
  std::unique_ptr<link::TeamRequests> requests_;
  teams::SceneTeamScreens screens_;
  std::unique_ptr<teams::TeamGame> game_;
  Subscription gateOpened_;
  Subscription hook_;
  scene::Handle<shell::MenuManager> lobby_;
  int welcomes_ = 0;
};

}  // namespace tess::app
