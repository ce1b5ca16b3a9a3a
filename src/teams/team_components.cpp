#include "teams/team_components.h"

#include "platform/scene/component_registry.h"
#include "shell/component_props.h"
#include "teams/team_dashboard.h"
#include "teams/team_intro_screen.h"
#include "teams/team_lobby_button.h"
#include "teams/team_screens.h"
#include "teams/team_shield.h"

namespace tess::teams {

void registerTeamViews(scene::ComponentRegistry& r) {
  using shell::props::componentProp;
  using shell::props::nodeHandleProp;
  r.add<TeamScreens>("TeamScreens");
  r.add<TeamShield>("TeamShield");
  r.add<TeamGameLobbyButton>("TeamGameLobbyButton");
  r.add<TeamIntroScreen>("TeamIntroScreen");
  r.add<TeamDashboardScreen>("TeamDashboardScreen");
  r.add<TeamGameTopPanel>("TeamGameTopPanel");
  r.add<TeamTabs>("TeamTabs");
  r.add<TeamTab>("TeamTab")
      .prop("rectTransform", nodeHandleProp<TeamTab>(&TeamTab::rectNode))
      .prop("canvasGroup", componentProp<TeamTab, scene::CanvasGroup>(&TeamTab::canvasGroupRef));
  r.add<TeamMemberItem>("TeamMemberItem");
  r.add<TeamMessagePoopup>("TeamMessagePoopup");
}

}  // namespace tess::teams
