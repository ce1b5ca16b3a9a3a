/*
 * Adds the table's component types to a component registry under text names and ties named
 * properties to their members, so that property input can fill a component.
 * registerTableComponents is the entry point: it runs the local groups for the cards and the
 * controller together with the view, panel, text and gift groups declared in other headers. They
 * share no state but the registry passed through them.
 */
#include "table/table_components.h"

#include <array>
#include <string>

#include "platform/scene/component_registry.h"
#include "platform/core/log.h"
#include "shell/component_props.h"
#include "table/card_view.h"
#include "table/cards_manager.h"
#include "table/game_manager.h"
#include "table/gift_panel.h"
#include "table/gameplay_cards.h"
#include "table/table_panel_components.h"
#include "table/table_popup_texts.h"
#include "table/table_texts.h"
#include "table/table_view_components.h"
#include "table/view_props.h"

namespace tess::table {
namespace {

using shell::props::componentProp;
using scene::Handle;
using scene::Node;
using shell::props::nodeHandleProp;
using scene::PropertyInput;

// The quoted names are the keys by which a property is found, so they must match the input even
// when a member is renamed. The helper must suit the member: nodeHandleProp for a node,
// componentProp for a component, and the array, colour, curve and float helpers for the rest.
void registerCards(scene::ComponentRegistry& r) {
  r.add<CardView>("Card")
      .prop("container", nodeHandleProp(&CardView::container))
      .prop("background", componentProp(&CardView::background))
      .prop("foreground", componentProp(&CardView::foreground))
      .prop("backimage", componentProp(&CardView::backimage))
      .prop("shadows", props::componentArrayProp(&CardView::shadows))
      .prop("trumpColor", props::colourProp(&CardView::trumpColor))
      .prop("simpleColor", props::colourProp(&CardView::simpleColor))
      .prop("trumpBlockedColor", props::colourProp(&CardView::trumpBlockedColor))
      .prop("simpleBlockedColor", props::colourProp(&CardView::simpleBlockedColor));
  r.add<GameplayCards>("GameplayCards").prop("_canvasGroup", componentProp(&GameplayCards::_canvasGroup));
  // cardTemplate is a plain string and is read by a lambda, which returns the reader's result so
  // that the outcome is passed back to the caller.
  r.add<CardsManager>("CardsManager")
      .prop("cardTemplate", [](CardsManager& m, PropertyInput& in) { return in.string(m.cardTemplate); })
      .prop("cardsRoot", nodeHandleProp(&CardsManager::cardsRoot))
      .prop("visualsRoot", nodeHandleProp(&CardsManager::visualsRoot))
      .prop("playerCardsPositionTransform", nodeHandleProp(&CardsManager::playerCardsPositionTransform))
      .prop("cardsDivideStartPositionRect", nodeHandleProp(&CardsManager::cardsDivideStartPositionRect))
      .prop("playerCardToRect", nodeHandleProp(&CardsManager::playerCardToRect))
      .prop("cardsDivideAnimationCurve", props::curveProp(&CardsManager::cardsDivideAnimationCurve))
      .prop("cardPlayAnimationCurve", props::curveProp(&CardsManager::cardPlayAnimationCurve))
      .prop("cardPlayTime", props::floatProp(&CardsManager::cardPlayTime))
      .prop("cardsStartSize", props::floatProp(&CardsManager::cardsStartSize))
      .prop("cardsPlayStartSize", props::floatProp(&CardsManager::cardsPlayStartSize));
}

// The leading underscores belong to the property names. The list of partner seats spells out its
// types, GameManager and User, while the other properties leave them to be deduced from the
// member.
void registerController(scene::ComponentRegistry& r) {
  r.add<GameManager>("GameManager")
      .prop("bottomUser", componentProp(&GameManager::bottomUser))
      .prop("topUser", componentProp(&GameManager::topUser))
      .prop("leftUser", componentProp(&GameManager::leftUser))
      .prop("rightUser", componentProp(&GameManager::rightUser))
      .prop("cardsManager", componentProp(&GameManager::cardsManager))
      .prop("gameMenuManager", componentProp(&GameManager::gameMenuManager))
      .prop("_partnerSelectUsers", props::componentListProp<GameManager, User>(&GameManager::_partnerSelectUsers))
      .prop("_passwordText", componentProp(&GameManager::_passwordText))
      .prop("_copyToClipboardButton", componentProp(&GameManager::_copyToClipboardButton));
}


}  // namespace

// A new group of components has to be called from here to be registered along with the others.
void registerTableComponents(scene::ComponentRegistry& registry) {
  registerCards(registry);
  registerTableViewComponents(registry);
  registerTablePanelComponents(registry);
  registerController(registry);
  registerTableTexts(registry);
  registerTablePopupTexts(registry);
  registerGiftViews(registry);
}

}  // namespace tess::table
