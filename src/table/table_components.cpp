#include "table/table_components.h"

#include <array>
#include <string>

#include "platform/scene/component_registry.h"
#include "platform/scene/template_refs.h"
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

using scene::componentRef;
using scene::Handle;
using scene::Node;
using scene::nodeRef;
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
      .prop("container", nodeRef(&CardView::container))
      .prop("background", componentRef(&CardView::background, "image"))
      .prop("foreground", componentRef(&CardView::foreground, "image"))
      .prop("backimage", componentRef(&CardView::backimage, "image"))
      .prop("shadows", componentListRef(&CardView::shadows, "image"))
      .prop("trumpColor", colorProp(&CardView::trumpColor))
      .prop("simpleColor", colorProp(&CardView::simpleColor))
      .prop("trumpBlockedColor", colorProp(&CardView::trumpBlockedColor))
      .prop("simpleBlockedColor", colorProp(&CardView::simpleBlockedColor));
  r.add<GameplayCards>("GameplayCards").prop("_canvasGroup", componentRef(&GameplayCards::_canvasGroup, "canvas group"));
  r.add<CardsManager>("CardsManager")
      .prop("cardTemplate", [](CardsManager& m, PropertyInput& in) { return in.string(m.cardTemplate); })
      .prop("cardsRoot", nodeRef(&CardsManager::cardsRoot))
      .prop("visualsRoot", nodeRef(&CardsManager::visualsRoot))
      .prop("playerCardsPositionTransform", nodeRef(&CardsManager::playerCardsPositionTransform))
      .prop("cardsDivideStartPositionRect", nodeRef(&CardsManager::cardsDivideStartPositionRect))
      .prop("playerCardToRect", nodeRef(&CardsManager::playerCardToRect))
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
      .prop("nameText", componentRef(&User::nameText, "text"))
      .prop("scoreText", componentRef(&User::scoreText, "text"))
      .prop("avatarImage", componentRef(&User::avatarImage, "image"))
      .prop("avatarBotGameobject", nodeRef(&User::avatarBotGameobject))
      .prop("talkingCloud", nodeRef(&User::talkingCloud))
      .prop("cloudText", componentRef(&User::cloudText, "text"))
      .prop("contraSignGameobject", nodeRef(&User::contraSignGameobject))
      .prop("recontraSignGameobject", nodeRef(&User::recontraSignGameobject))
      .prop("firstSignGameobject", nodeRef(&User::firstSignGameobject))
      .prop("talkedGameobject", nodeRef(&User::talkedGameobject))
      .prop("talkedCircleRect", nodeRef(&User::talkedCircleRect))
      .prop("talkedNumberText", componentRef(&User::talkedNumberText, "text"))
      .prop("talkedTypeText", componentRef(&User::talkedTypeText, "text"))
      .prop("talkedCapoutGameobject", nodeRef(&User::talkedCapoutGameobject))
      .prop("timeoutRing", componentRef(&User::timeoutRing, "image"))
      .prop("loadingCircleRect", nodeRef(&User::loadingCircleRect))
      .prop("cardToPositionTransform", nodeRef(&User::cardToPositionTransform))
      .prop("cardFromPositionTransform", nodeRef(&User::cardFromPositionTransform))
      .prop("cardShowFromPositionTransform", nodeRef(&User::cardShowFromPositionTransform))
      .prop("cardShowToPositionTransform", nodeRef(&User::cardShowToPositionTransform));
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
  for (const auto& [name, member] : nodes) b.prop(name, nodeRef(member));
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
  for (const auto& [name, member] : buttons) b.prop(name, componentRef(member, "button"));
  b.prop("cardTypeToggles", componentListRef(&M::cardTypeToggles, "toggle"))
      .prop("talkNumberText", componentRef(&M::talkNumberText, "text"))
      .prop("globalScoreTexts", componentListRef(&M::globalScoreTexts, "text"))
      .prop("globalMaxScoreText", componentRef(&M::globalMaxScoreText, "text"))
      .prop("showCardGroupRects", nodeListRef(&M::showCardGroupRects))
      .prop("showCardImages", componentListRef(&M::showCardImages, "image"))
      .prop("showCardBackgroundImages", componentListRef(&M::showCardBackgroundImages, "image"))
      .prop("tableLogoText", componentRef(&M::tableLogoText, "text"))
      .prop("roundResult", componentRef(&M::roundResult, "round result panel"))
      .prop("gameEnd", componentRef(&M::gameEnd, "game end panel"));
}

void registerController(scene::ComponentRegistry& r) {
  r.add<GameManager>("GameManager")
      .prop("bottomUser", componentRef(&GameManager::bottomUser, "seat"))
      .prop("topUser", componentRef(&GameManager::topUser, "seat"))
      .prop("leftUser", componentRef(&GameManager::leftUser, "seat"))
      .prop("rightUser", componentRef(&GameManager::rightUser, "seat"))
      .prop("cardsManager", componentRef(&GameManager::cardsManager, "hand"))
      .prop("gameMenuManager", componentRef(&GameManager::gameMenuManager, "table menu"));
}

void registerPanels(scene::ComponentRegistry& r) {
  r.add<RoundResultPanel>("RoundResultPanel")
      .prop("panel", nodeRef(&RoundResultPanel::panel))
      .prop("canvasGroup", componentRef(&RoundResultPanel::canvasGroup, "canvas group"))
      .prop("ribbonText", componentRef(&RoundResultPanel::ribbonText, "text"))
      .prop("ribbonImage", componentRef(&RoundResultPanel::ribbonImage, "image"))
      .prop("side1Title", componentRef(&RoundResultPanel::side1Title, "text"))
      .prop("side2Title", componentRef(&RoundResultPanel::side2Title, "text"))
      .prop("side1Labels", componentRef(&RoundResultPanel::side1Labels, "text"))
      .prop("side1Values", componentRef(&RoundResultPanel::side1Values, "text"))
      .prop("side2Labels", componentRef(&RoundResultPanel::side2Labels, "text"))
      .prop("side2Values", componentRef(&RoundResultPanel::side2Values, "text"))
      .prop("redLineText", componentRef(&RoundResultPanel::redLineText, "text"));
  r.add<GameEndPanel>("GameEndPanel")
      .prop("panel", nodeRef(&GameEndPanel::panel))
      .prop("canvasGroup", componentRef(&GameEndPanel::canvasGroup, "canvas group"))
      .prop("titleText", componentRef(&GameEndPanel::titleText, "text"))
      .prop("resultText", componentRef(&GameEndPanel::resultText, "text"))
      .prop("scoreText", componentRef(&GameEndPanel::scoreText, "text"))
      .prop("okButton", componentRef(&GameEndPanel::okButton, "button"));
}

void registerTexts(scene::ComponentRegistry& r) {
  auto b = r.add<Localization_GameMenu>("Localization_GameMenu");
  for (const auto& [name, member] : gameMenuLabels()) b.prop(name, componentRef(member, "text"));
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
