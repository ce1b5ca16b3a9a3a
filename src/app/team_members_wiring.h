#pragma once
// Joining teams in the session: the team notifications' button and panel on each new scene "Main"
// (page 1 fetched after every welcome, the button's side and glow as the player goes to a table
// and back, hidden with the table's gift panel and over the tournaments), the profile panel's team
// block with its firing confirmation, and what the search asks of the rest of the client.

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/scene/object.h"

namespace tess::shell {
class MenuManager;
}

namespace tess::tournaments {
class Tournament;
}

namespace tess::shell {
class BaseScreen;
}

namespace tess::teams {
class InviteMemberPopup;
}

namespace tess::app {

class ServerLink;
class TeamWiring;

class TeamMembersWiring {
 public:
  static constexpr const char* kNotificationsNode = "TeamNotificationsCanvas";
  static constexpr const char* kProfileNode = "AccountCanvas/UserInfoPanel";

  TeamMembersWiring(Engine& engine, ServerLink& link, TeamWiring& teams, tournaments::Tournament& tournaments);
  ~TeamMembersWiring();
  TeamMembersWiring(const TeamMembersWiring&) = delete;
  TeamMembersWiring& operator=(const TeamMembersWiring&) = delete;

  void bindNew();
  void bindDashboard();
  void showInviteHint(shell::BaseScreen& dashboard, scene::Node& button, scene::Handle<teams::InviteMemberPopup> popup);

 private:
  ServerLink& link_;
  TeamWiring& teams_;
  Subscription gateOpened_;
  Subscription hook_;
  scene::Handle<shell::MenuManager> lobby_;
  scene::NodeHandle dashboard_;
  Subscription dashboardClicks_;
  Subscription hintClicks_, hintButtonClicks_;
};

}  // namespace tess::app
