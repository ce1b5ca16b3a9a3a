/*
 * Fills a component registry so that the creation, logo editor and information screen classes can
 * be made from string keys rather than from their C++ types.
 */
#include "teams/team_creation_components.h"

#include "platform/scene/component_registry.h"
#include "teams/fade_overlay.h"
#include "teams/join_conditions.h"
#include "teams/team_creation.h"
#include "teams/team_info_screen.h"
#include "teams/team_logo.h"

namespace tess::teams {

// Each string is a contract with the templates, separate from the class name: "TeamTitile" has to
// keep this spelling even if the class is renamed.
void registerTeamCreationViews(scene::ComponentRegistry& r) {
  r.add<JoinConditions>("JoinConditions");
  r.add<ConditionInfo>("ConditionInfo");
  r.add<ConditionsMetPopup>("ConditionsMetPopup");
  r.add<SetIcon>("SetIcon");
  r.add<IconSet>("IconSet");
  r.add<IconToggle>("IconToggle");
  r.add<TeamLogo>("TeamLogo");
  r.add<LogoEdit>("LogoEdit");
  r.add<TeamTitile>("TeamTitile");
  r.add<CancelCreatePopup>("CancelCreatePopup");
  r.add<TeamCreation>("TeamCreation");
  r.add<StatisticsTab>("StatisticsTab");
  r.add<ConditionsTab>("ConditionsTab");
  r.add<StatisticsAndConditions>("StatisticsAndConditions");
  r.add<TeamInfoScreen>("TeamInfoScreen");
  r.add<TeamInfoButton>("TeamInfoButton");
  r.add<DiscardChangesPopup>("DiscardChangesPopup");
}

}  // namespace tess::teams
