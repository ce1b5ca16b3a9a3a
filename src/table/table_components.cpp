#include "table/table_components.h"

#include <array>
#include <string>

#include "platform/scene/component_registry.h"
#include "platform/core/log.h"
#include "shell/component_props.h"
#include "table/card_view.h"
#include "table/cards_manager.h"
#include "table/game_manager.h"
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

// A list of node paths; entry i binds that node's component C into element i of the member.
template <class Owner, class C, std::size_t N>
auto componentListRef(std::array<Handle<C>, N> Owner::*member, const char* what) {
  return [member, what](Owner& owner, PropertyInput& in) {
    const auto& j = in.json();
    if (!j.is_array() || j.size() != N) return in.fail("expected a list of " + std::to_string(N) + " node paths");
    for (std::size_t i = 0; i < N; ++i) {
      PropertyInput item = in.child(j[i], std::to_string(i));
      Handle<scene::Component> self(&owner);
      std::string path = item.path();
      if (!item.nodeRef([self, member, what, path, i](Node* n) {
            auto* o = static_cast<Owner*>(self.get());
            if (!o || !n) return;
            C* c = n->getComponent<C>();
            if (!c) Log::error("template: {}: node '{}' has no {}", path, n->name(), what);
            (o->*member)[i] = Handle<C>(c);
          }))
        return false;
    }
    return true;
  };
}

template <class Owner, std::size_t N>
auto nodeListRef(std::array<scene::NodeHandle, N> Owner::*member) {
  return [member](Owner& owner, PropertyInput& in) {
    const auto& j = in.json();
    if (!j.is_array() || j.size() != N) return in.fail("expected a list of " + std::to_string(N) + " node paths");
    for (std::size_t i = 0; i < N; ++i) {
      PropertyInput item = in.child(j[i], std::to_string(i));
      Handle<scene::Component> self(&owner);
      if (!item.nodeRef([self, member, i](Node* n) {
            if (auto* o = static_cast<Owner*>(self.get())) (o->*member)[i] = scene::NodeHandle(n);
          }))
        return false;
    }
    return true;
  };
}

// A curve: [[time, value, inTangent, outTangent], ...].
template <class Owner>
auto curveProp(tween::Curve Owner::*member) {
  return [member](Owner& owner, PropertyInput& in) {
    const auto& j = in.json();
    if (!j.is_array() || j.empty()) return in.fail("expected a list of [time, value, inTangent, outTangent]");
    std::vector<tween::Keyframe> keys;
    for (const auto& k : j) {
      if (!k.is_array() || k.size() != 4 || !std::all_of(k.begin(), k.end(), [](const auto& v) { return v.is_number(); }))
        return in.fail("each key is [time, value, inTangent, outTangent]");
      keys.push_back({k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), k[3].get<float>()});
    }
    owner.*member = tween::Curve(std::move(keys));
    return true;
  };
}

template <class Owner>
auto numberProp(float Owner::*member) {
  return [member](Owner& o, PropertyInput& in) { return in.number(o.*member); };
}

template <class Owner>
auto colorProp(render::Color Owner::*member) {
  return [member](Owner& o, PropertyInput& in) { return in.color(o.*member); };
}

void registerCards(scene::ComponentRegistry& r) {
  r.add<CardView>("Card")
      .prop("container", nodeHandleProp(&CardView::container))
      .prop("background", componentProp(&CardView::background))
      .prop("foreground", componentProp(&CardView::foreground))
      .prop("backimage", componentProp(&CardView::backimage))
      .prop("shadows", componentListRef(&CardView::shadows, "image"))
      .prop("trumpColor", colorProp(&CardView::trumpColor))
      .prop("simpleColor", colorProp(&CardView::simpleColor))
      .prop("trumpBlockedColor", colorProp(&CardView::trumpBlockedColor))
      .prop("simpleBlockedColor", colorProp(&CardView::simpleBlockedColor));
  r.add<GameplayCards>("GameplayCards").prop("_canvasGroup", componentProp(&GameplayCards::_canvasGroup));
  r.add<CardsManager>("CardsManager")
      .prop("cardTemplate", [](CardsManager& m, PropertyInput& in) { return in.string(m.cardTemplate); })
      .prop("cardsRoot", nodeHandleProp(&CardsManager::cardsRoot))
      .prop("visualsRoot", nodeHandleProp(&CardsManager::visualsRoot))
      .prop("playerCardsPositionTransform", nodeHandleProp(&CardsManager::playerCardsPositionTransform))
      .prop("cardsDivideStartPositionRect", nodeHandleProp(&CardsManager::cardsDivideStartPositionRect))
      .prop("playerCardToRect", nodeHandleProp(&CardsManager::playerCardToRect))
      .prop("cardsDivideAnimationCurve", curveProp(&CardsManager::cardsDivideAnimationCurve))
      .prop("cardPlayAnimationCurve", curveProp(&CardsManager::cardPlayAnimationCurve))
      .prop("cardPlayTime", numberProp(&CardsManager::cardPlayTime))
      .prop("cardsStartSize", numberProp(&CardsManager::cardsStartSize))
      .prop("cardsPlayStartSize", numberProp(&CardsManager::cardsPlayStartSize));
}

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

void registerTexts(scene::ComponentRegistry& r) {
  auto b = r.add<Localization_GameMenu>("Localization_GameMenu");
  for (const auto& [name, member] : gameMenuLabels()) b.prop(name, componentProp(member));
  auto round = r.add<Localization_EndRound>("Localization_EndRound");
  for (const auto& [name, member] : endRoundLabels()) round.prop(name, componentProp(member));
  auto end = r.add<Localization_EndGame>("Localization_EndGame");
  for (const auto& [name, member] : endGameLabels()) end.prop(name, componentProp(member));
  auto settings = r.add<Localization_GameSettings>("Localization_GameSettings");
  for (const auto& [name, member] : gameSettingsLabels()) settings.prop(name, componentProp(member));
}

}  // namespace

void registerTableComponents(scene::ComponentRegistry& registry) {
  registerCards(registry);
  registerTableViewComponents(registry);
  registerTablePanelComponents(registry);
  registerController(registry);
  registerTexts(registry);
  registerTablePopupTexts(registry);
}

}  // namespace tess::table
