#include "table/table_components.h"

#include <array>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "shell/component_props.h"
#include "table/card_view.h"
#include "table/cards_manager.h"
#include "table/game_manager.h"
#include "table/gameplay_cards.h"
#include "table/game_menu_manager.h"
#include "table/result_panels.h"
#include "table/table_texts.h"
#include "table/user.h"

namespace tess::table {
namespace {

using scene::Handle;
using scene::Node;
using scene::PropertyInput;
using shell::props::componentProp;
using shell::props::nodeHandleProp;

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

void registerSeats(scene::ComponentRegistry& r) {
  r.add<User>("User")
      .prop("playerLocation",
            [](User& u, PropertyInput& in) {
              int i;
              if (!in.choice({"Right", "Left", "Top", "Bottom"}, i)) return false;
              u.playerLocation = static_cast<Location>(i);
              return true;
            })
      .prop("haveScore", [](User& u, PropertyInput& in) { return in.boolean(u.haveScore); })
      .prop("nameText", componentProp(&User::nameText))
      .prop("scoreText", componentProp(&User::scoreText))
      .prop("avatarImage", componentProp(&User::avatarImage))
      .prop("avatarBotGameobject", nodeHandleProp(&User::avatarBotGameobject))
      .prop("talkingCloud", nodeHandleProp(&User::talkingCloud))
      .prop("cloudText", componentProp(&User::cloudText))
      .prop("contraSignGameobject", nodeHandleProp(&User::contraSignGameobject))
      .prop("recontraSignGameobject", nodeHandleProp(&User::recontraSignGameobject))
      .prop("firstSignGameobject", nodeHandleProp(&User::firstSignGameobject))
      .prop("talkedGameobject", nodeHandleProp(&User::talkedGameobject))
      .prop("talkedCircleRect", nodeHandleProp(&User::talkedCircleRect))
      .prop("talkedNumberText", componentProp(&User::talkedNumberText))
      .prop("talkedTypeText", componentProp(&User::talkedTypeText))
      .prop("talkedCapoutGameobject", nodeHandleProp(&User::talkedCapoutGameobject))
      .prop("timeoutRing", componentProp(&User::timeoutRing))
      .prop("loadingCircleRect", nodeHandleProp(&User::loadingCircleRect))
      .prop("cardToPositionTransform", nodeHandleProp(&User::cardToPositionTransform))
      .prop("cardFromPositionTransform", nodeHandleProp(&User::cardFromPositionTransform))
      .prop("cardShowFromPositionTransform", nodeHandleProp(&User::cardShowFromPositionTransform))
      .prop("cardShowToPositionTransform", nodeHandleProp(&User::cardShowToPositionTransform));
}

void registerMenu(scene::ComponentRegistry& r) {
  using M = GameMenuManager;
  auto b = r.add<M>("GameMenuManager");
  const std::pair<const char*, scene::NodeHandle M::*> nodes[] = {
      {"talkMenuGameobject", &M::talkMenuGameobject},     {"contraGameobject", &M::contraGameobject},
      {"recontraGameobject", &M::recontraGameobject},     {"announcePanelGameobject", &M::announcePanelGameobject},
      {"capoutSignGameobject", &M::capoutSignGameobject}, {"globalScoresRect", &M::globalScoresRect},
      {"lastCardsRect", &M::lastCardsRect},               {"rightPlayerScoreRect", &M::rightPlayerScoreRect},
      {"bottomPlayerScoreRect", &M::bottomPlayerScoreRect}, {"waitingForPlayers", &M::waitingForPlayers},
  };
  for (const auto& [name, member] : nodes) b.prop(name, nodeHandleProp(member));
  const std::pair<const char*, Handle<scene::Button> M::*> buttons[] = {
      {"talkButton", &M::talkButton},
      {"passButton", &M::passButton},
      {"contraButton", &M::contraButton},
      {"contra2Button", &M::contra2Button},
      {"recontraButton", &M::recontraButton},
      {"capoutButton", &M::capoutButton},
      {"plusNumberButton", &M::plusNumberButton},
      {"minusNumberButton", &M::minusNumberButton},
      {"announceButton", &M::announceButton},
      {"cancelAnnounceButton", &M::cancelAnnounceButton},
  };
  for (const auto& [name, member] : buttons) b.prop(name, componentProp(member));
  b.prop("cardTypeToggles", componentListRef(&M::cardTypeToggles, "toggle"))
      .prop("talkNumberText", componentProp(&M::talkNumberText))
      .prop("globalScoreTexts", componentListRef(&M::globalScoreTexts, "text"))
      .prop("globalMaxScoreText", componentProp(&M::globalMaxScoreText))
      .prop("showCardGroupRects", nodeListRef(&M::showCardGroupRects))
      .prop("showCardImages", componentListRef(&M::showCardImages, "image"))
      .prop("showCardBackgroundImages", componentListRef(&M::showCardBackgroundImages, "image"))
      .prop("tableLogoText", componentProp(&M::tableLogoText))
      .prop("roundResult", componentProp(&M::roundResult))
      .prop("gameEnd", componentProp(&M::gameEnd));
}

void registerController(scene::ComponentRegistry& r) {
  r.add<GameManager>("GameManager")
      .prop("bottomUser", componentProp(&GameManager::bottomUser))
      .prop("topUser", componentProp(&GameManager::topUser))
      .prop("leftUser", componentProp(&GameManager::leftUser))
      .prop("rightUser", componentProp(&GameManager::rightUser))
      .prop("cardsManager", componentProp(&GameManager::cardsManager))
      .prop("gameMenuManager", componentProp(&GameManager::gameMenuManager));
}

void registerPanels(scene::ComponentRegistry& r) {
  r.add<RoundResultPanel>("RoundResultPanel")
      .prop("panel", nodeHandleProp(&RoundResultPanel::panel))
      .prop("canvasGroup", componentProp(&RoundResultPanel::canvasGroup))
      .prop("ribbonText", componentProp(&RoundResultPanel::ribbonText))
      .prop("ribbonImage", componentProp(&RoundResultPanel::ribbonImage))
      .prop("side1Title", componentProp(&RoundResultPanel::side1Title))
      .prop("side2Title", componentProp(&RoundResultPanel::side2Title))
      .prop("side1Labels", componentProp(&RoundResultPanel::side1Labels))
      .prop("side1Values", componentProp(&RoundResultPanel::side1Values))
      .prop("side2Labels", componentProp(&RoundResultPanel::side2Labels))
      .prop("side2Values", componentProp(&RoundResultPanel::side2Values))
      .prop("redLineText", componentProp(&RoundResultPanel::redLineText));
  r.add<GameEndPanel>("GameEndPanel")
      .prop("panel", nodeHandleProp(&GameEndPanel::panel))
      .prop("canvasGroup", componentProp(&GameEndPanel::canvasGroup))
      .prop("titleText", componentProp(&GameEndPanel::titleText))
      .prop("resultText", componentProp(&GameEndPanel::resultText))
      .prop("scoreText", componentProp(&GameEndPanel::scoreText))
      .prop("okButton", componentProp(&GameEndPanel::okButton));
}

void registerTexts(scene::ComponentRegistry& r) {
  auto b = r.add<Localization_GameMenu>("Localization_GameMenu");
  for (const auto& [name, member] : gameMenuLabels()) b.prop(name, componentProp(member));
}

}  // namespace

void registerTableComponents(scene::ComponentRegistry& registry) {
  registerCards(registry);
  registerSeats(registry);
  registerMenu(registry);
  registerController(registry);
  registerPanels(registry);
  registerTexts(registry);
}

}  // namespace tess::table
