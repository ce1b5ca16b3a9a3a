/*
 * Ties the component names found in templates to the C++ view types of the teams feature, so that
 * a template can create them. One function fills a registry handed in by the caller, partly itself
 * and partly through two further functions for the member and the creation views. It has to run
 * before templates that use these names are instantiated.
 */
#include "teams/team_components.h"

#include "platform/scene/component_registry.h"
#include "shell/component_props.h"
#include "teams/battle_dropdown.h"
#include "teams/battle_tab.h"
#include "teams/invite_ftue.h"
#include "teams/rules_and_tips.h"
#include "teams/search_panel_wave.h"
#include "teams/team_chat.h"
#include "teams/team_congrats_screen.h"
#include "teams/team_creation_components.h"
#include "teams/team_dashboard.h"
#include "teams/team_intro_screen.h"
#include "teams/team_lobby_button.h"
#include "teams/team_screens.h"
#include "teams/team_shield.h"

namespace tess::teams {

// The strings are the contract with the templates: renaming a class leaves them unchanged, while
// changing a string breaks the templates that use it, odd spellings such as TeamMessagePoopup
// included.
void registerTeamViews(scene::ComponentRegistry& r) {
  using shell::props::componentProp;
  using shell::props::nodeHandleProp;
  r.add<TeamScreens>("TeamScreens");
  registerTeamMemberViews(r);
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
  r.add<JoinBattelDropdown>("JoinBattelDropdown");
  r.add<StarsChips>("StarsChips");
  r.add<BattleStars>("BattleStars");
  r.add<MemberProgressItem>("MemberProgressItem");
  r.add<LeaderboardItem>("LeaderboardItem");
  r.add<MyTeamTab>("MyTeamTab");
  r.add<LeaderboardTab>("LeaderboardTab");
  r.add<BattleTab>("BattleTab")
      .prop("_redButtonSprite", [](BattleTab& t, scene::PropertyInput& in) { return in.sprite(t._redButtonSprite); })
      .prop("_creamButtonSprite", [](BattleTab& t, scene::PropertyInput& in) { return in.sprite(t._creamButtonSprite); });
  r.add<CongratsScreen>("CongratsScreen");
  r.add<RulesAndTips>("RulesAndTips");
  registerTeamCreationViews(r);
  r.add<TeamChat>("TeamChat");
  r.add<ChatMessage>("ChatMessage");
  r.add<ChatAdminMessage>("ChatAdminMessage");
  r.add<ChatNotification>("ChatNotification");
  r.add<JoinBattleItem>("JoinBattleItem").prop("_roomType", [](JoinBattleItem& c, scene::PropertyInput& in) {
    // Compared as JSON, exactly and with case: "big" sets the room type, while "Big" or a number
    // matches none and ends in the failure message, with _roomType untouched.
    const auto& j = in.json();
    if (j == "micro") c._roomType = JoinBattleItem::RoomType::micro;
    else if (j == "big") c._roomType = JoinBattleItem::RoomType::big;
    else if (j == "professional") c._roomType = JoinBattleItem::RoomType::professional;
    else return in.fail("expected micro, big or professional");
    return true;
  });
  r.add<SearchPanelWave>("SearchPanelWave");
  r.add<InviteFtue>("InviteFtue");
}

}  // namespace tess::teams
