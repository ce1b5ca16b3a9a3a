/*
 * Fills the two registries in which UI templates look up names. It calls the modules' registration
 * functions for the components, then adds the one action defined here, which loads a scene by its
 * number. The action's handler runs later, when a widget event calls it, and takes all it needs
 * from the context it is given.
 */
#include "app/template_names.h"

#include "economy/discount_banner.h"
#include "economy/economy_texts.h"
#include "economy/free_chips.h"
#include "economy/offers.h"
#include "economy/vip_popups.h"
#include "economy/hot_offer.h"
#include "economy/instant_purchase.h"
#include "economy/real_card.h"
#include "economy/store_screen.h"
#include "platform/core/log.h"
#include "platform/scene/action_registry.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/sdk/rewarded_video.h"
#include "platform/sdk/standin_store.h"
#include "shell/main_scene.h"
#include "shell/startup_components.h"
#include "shell/view_components.h"
#include "rewards/rewards_texts.h"
#include "rewards/add_resources.h"
#include "rewards/badge_claim.h"
#include "rewards/chip_decorations.h"
#include "rewards/badge_popup.h"
#include "rewards/badge_row.h"
#include "rewards/badge_view.h"
#include "rewards/badges_screen.h"
#include "rewards/chest.h"
#include "rewards/level_up_popup.h"
#include "rewards/wheel.h"
#include "rewards/wheel_popup.h"
#include "table/table_components.h"
#include "teams/team_components.h"
#include "teams/team_texts.h"
#include "tournaments/tournament_components.h"
#include "tournaments/tournament_texts.h"
#if TESSARINE_DEV_TOOLS
#include "shell/developer/developer_behaviours.h"
#endif

namespace tess::app {

// A component's name is known once its module's call below has run, so a new module needs its call
// in this list and its header above.
void registerTemplateNames(scene::ComponentRegistry& components, scene::ActionRegistry& actions) {
  startup::registerStartupComponents(components);
  shell::registerViewComponents(components);
  table::registerTableComponents(components);
  sdk::registerRewardedVideoComponents(components);
  sdk::registerStoreSheetComponents(components);
  economy::registerEconomyTexts(components);
  economy::registerStoreComponents(components);
  economy::registerFreeChipsComponents(components);
  economy::registerOffersComponents(components);
  economy::registerVipComponents(components);
  economy::registerDiscountBannerComponents(components);
  economy::registerHotOfferComponents(components);
  economy::registerInstantPurchaseComponents(components);
  economy::registerRealCardComponents(components);
  rewards::registerRewardsTexts(components);
  rewards::registerWheelComponents(components);
  rewards::registerWheelPopup(components);
  rewards::registerChest(components);
  rewards::registerLevelUpPopup(components);
  rewards::registerBadgeView(components);
  rewards::registerBadgeRow(components);
  rewards::registerBadgesScreen(components);
  rewards::registerBadgePopups(components);
  rewards::registerAddResources(components);
  rewards::registerBadgeClaim(components);
  rewards::registerChipDecorations(components);
  tournaments::registerTournamentTexts(components);
  tournaments::registerTournamentViews(components);
  teams::registerTeamTexts(components);
  teams::registerTeamViews(components);
#if TESSARINE_DEV_TOOLS
  // Built under the same condition as its include; change both together, or the function is called
  // without a declaration.
  shell::developer::RegisterDeveloperBehaviours(components, actions);
#endif

  actions.add(std::string(kNavigateAction), scene::ActionArgument::Integer, [](const scene::ActionContext& c) {
    // Checked before the conversion: get<int> throws on a string and would cut 2.5 to 2. Here both
    // are logged with the sender's name and no scene is loaded, while an argument of 2 goes on as
    // level 2.
    if (!c.argument.is_number_integer()) {
      Log::error("navigate: '{}' gives no scene number", c.sender.name());
      return;
    }
    const int level = c.argument.get<int>();
    // The scene's own switcher when the button sits under one; the same load otherwise.
    if (Navigator* navigator = c.sender.getComponentInParent<Navigator>()) {
      navigator->NavigateTo(level);
    } else if (scene::World* world = c.sender.world()) {
      // Reached when no Navigator sits above the sender. A sender that has no world either ends in
      // the error below and nothing is loaded.
      world->loadScene(level);
    } else {
      Log::error("navigate: '{}' is not in a loaded scene", c.sender.name());
    }
  });
}

}  // namespace tess::app
