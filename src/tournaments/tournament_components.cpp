/*
 * Binds the string names used in UI templates to the component classes of the tournament screens,
 * and gives some of them readers for properties set in the template. A reader writes the parsed
 * value into a field of the component and returns false when the input does not fit. Registration
 * has to be done before a template that uses these names is instantiated.
 */
#include "tournaments/tournament_components.h"

#include "platform/scene/component_registry.h"
#include "shell/template_props.h"
#include "tournaments/tournament_calculations.h"
#include "tournaments/tournament_carousel.h"
#include "tournaments/tournament_dashboard.h"
#include "tournaments/tournament_games.h"
#include "tournaments/tournament_games_carousel.h"
#include "tournaments/tournament_info_screen.h"
#include "tournaments/tournament_leaderboard.h"
#include "tournaments/tournament_lobby_panels.h"
#include "tournaments/tournament_model.h"
#include "tournaments/tournament_rewards.h"
#include "tournaments/tournament_history_list.h"
#include "tournaments/tournament_standings_list.h"

namespace tess::tournaments {

using scene::PropertyInput;
using shell::props::spriteListProp;

// The strings are keys shared with the templates. A class can be renamed freely as long as its
// string stays, but changing a string cuts off the templates that use it.
void registerTournamentViews(scene::ComponentRegistry& r) {
  r.add<TournamentScreenHost>("TournamentScreenHost");
  r.add<TournamentDashboardScreen>("TournamentDashboardScreen");
  r.add<TournamentInfoScreen>("TournamentInfoScreen");
  r.add<Scroller_Tour>("Scroller_Tour");
  r.add<Item_Effect_Tour>("Item_Effect_Tour");
  r.add<TournamentLobbyPanels>("TournamentLobbyPanels");
  r.add<Status_Scroller>("Status_Scroller");
  r.add<Item_Status>("Item_Status");
  r.add<Position_Manager>("Position_Manager");
  r.add<History_Manager>("History_Manager");
  // The sprite list reader is built from a pointer to the member it fills, so one helper serves
  // differently named fields in several classes.
  r.add<History_Item>("History_Item")
      .prop("places_sprites", spriteListProp<History_Item>(&History_Item::places_sprites));
  r.add<Position_Item>("Position_Item")
      .prop("places_sprites", spriteListProp<Position_Item>(&Position_Item::places_sprites));
  r.add<TournamentDashboardTopPanel>("TournamentDashboardTopPanel")
      .prop("_timerSprites", spriteListProp<TournamentDashboardTopPanel>(&TournamentDashboardTopPanel::_timerSprites));
  r.add<TournamentGames>("TournamentGames");
  r.add<TournamentContentOfThree>("TournamentContentOfThree");
  r.add<TournamentContentOfGrid>("TournamentContentOfGrid")
      .prop("cellSize", [](TournamentContentOfGrid& g, PropertyInput& in) { return in.number(g.cellSize); })
      .prop("spacing", [](TournamentContentOfGrid& g, PropertyInput& in) { return in.number(g.spacing); });
  r.add<TournamentGameItem>("TournamentGameItem");
  r.add<TournamentUserInfo>("TournamentUserInfo")
      .prop("_levelSprites", spriteListProp<TournamentUserInfo>(&TournamentUserInfo::_levelSprites));
  r.add<TournamentRoomItem>("TournamentRoomItem").prop("roomType", [](TournamentRoomItem& item, PropertyInput& in) {
    int i;
    // The position of the matched word is cast straight to Room, so this list must keep the enum's
    // order: "Big" gives 1 and so the room with value 1. On any other word `i` is not used and the
    // room stays as it was.
    if (!in.choice({"Micro", "Big", "Prof"}, i)) return false;
    item.roomType = static_cast<TournamentRoomItem::Room>(i);
    return true;
  });
  r.add<TournamentLeaderboardTab>("TournamentLeaderboardTab");
  r.add<TournamentLeaderboardItem>("TournamentLeaderboardItem")
      .prop("_rankSprites", spriteListProp<TournamentLeaderboardItem>(&TournamentLeaderboardItem::_rankSprites));
  r.add<TournamentCalculationsPopup>("TournamentCalculationsPopup");
  r.add<TournamentCalculationsItem>("TournamentCalculationsItem");
  r.add<RewardAnimation>("RewardAnimation");
  r.add<RewardItem>("RewardItem").prop("_cups", spriteListProp<RewardItem>(&RewardItem::_cups));
  r.add<Reward_Manager>("Reward_Manager")
      .prop("places_sprites", spriteListProp<Reward_Manager>(&Reward_Manager::places_sprites))
      .prop("colors", [](Reward_Manager& m, PropertyInput& in) {
        if (!in.json().is_array()) return in.fail("expected a list of colours");
        // Colours gather in a local list and replace the component's only once all have parsed, so
        // one bad entry leaves the old colours whole. An empty list is accepted and clears them.
        std::vector<render::Color> colors;
        for (std::size_t i = 0; i < in.json().size(); ++i) {
          // The index names the child input, so an error in the third colour can be reported under
          // "2".
          PropertyInput item = in.child(in.json()[i], std::to_string(i));
          render::Color c;
          if (!item.color(c)) return false;
          colors.push_back(c);
        }
        m.colors = std::move(colors);
        return true;
      });
  r.add<Reward_Item>("Reward_Item");
}

}  // namespace tess::tournaments
