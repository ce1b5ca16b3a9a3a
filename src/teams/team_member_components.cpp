/*
 * Registers the views for joining teams (notifications, a profile's team block, search,
 * invitations, the kick and leave popups) with a scene registry, each under its own class name, by
 * which a template can ask for the component.
 */
#include "platform/scene/component_registry.h"
#include "teams/team_components.h"
#include "teams/team_notifications.h"
#include "teams/invite_member_popup.h"
#include "teams/team_search.h"
#include "teams/user_info_team.h"

namespace tess::teams {

void registerTeamMemberViews(scene::ComponentRegistry& r) {
  r.add<TeamNotifications>("TeamNotifications");
  r.add<NotificationsPanel>("NotificationsPanel");
  r.add<TeamNotification>("TeamNotification");
  r.add<UserInfoTeam>("UserInfoTeam");
  r.add<KickPlayerPopup>("KickPlayerPopup");
  r.add<LeaveTheTeamPopup>("LeaveTheTeamPopup");
  r.add<TeamSearchScreen>("TeamSearchScreen");
  r.add<TeamSearchPanel>("TeamSearchPanel");
  r.add<TeamItem>("TeamItem");
  r.add<InviteMemberPopup>("InviteMemberPopup");
}

}  // namespace tess::teams
