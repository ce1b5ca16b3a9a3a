// The template names of the views around the table: seats, timers, clouds, emoji, bots' pictures,
// the name plate, the avatar menu, the table menu, the round's sheet and the game end screen. Their
// ribbons are the shell's (registerViewComponents).

#include "table/table_view_components.h"

#include "link/room_type.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/sound/audio_source.h"
#include "shell/ribbons.h"
#include "table/avatar_menu.h"
#include "table/bot_avatars.h"
#include "table/chat_panel.h"
#include "table/cards_manager.h"
#include "table/emoji_show.h"
#include "table/game_end.h"
#include "table/game_menu_manager.h"
#include "table/gift_views.h"
#include "table/talking_cloud.h"
#include "table/timeout_counter.h"
#include "table/user.h"
#include "table/username.h"
#include "table/view_props.h"
#include "table/won_info.h"

namespace tess::table {
namespace {

using namespace props;
using scene::PropertyInput;

// Registers the turn timer and its sound source, the talking cloud, the emoji views and the bots'
// pictures. Each prop() pairs a name that templates write with a setter for one member. Changing
// the string therefore calls for the same change in the templates, while renaming a member only
// calls for a new pointer here.
void registerTimerAndClouds(scene::ComponentRegistry& r) {
  using T = TimeoutCounter;
  // Two kinds of reference are mixed in this list: componentProp binds a member to a component of
  // the given type, nodeHandleProp to a node. A member that changes from one to the other needs
  // its helper changed as well.
  r.add<T>("TimeoutCounter")
      .prop("timeoutSimpleImage", componentProp<T, scene::Image>(&T::timeoutSimpleImage))
      .prop("timeoutVIPImage", componentProp<T, scene::Image>(&T::timeoutVIPImage))
      .prop("vipTimeoutBackgroundGameobject", nodeHandleProp<T>(&T::vipTimeoutBackgroundGameobject))
      .prop("outerCircleImage", componentProp<T, scene::Image>(&T::outerCircleImage))
      .prop("innerCircleImage", componentProp<T, scene::Image>(&T::innerCircleImage))
      .prop("vipAvatarRect", nodeHandleProp<T>(&T::vipAvatarRect))
      .prop("avatarRect", nodeHandleProp<T>(&T::avatarRect))
      .prop("botAvatarRect", nodeHandleProp<T>(&T::botAvatarRect))
      .prop("endColor", colourProp<T>(&T::endColor))
      .prop("outerColor", colourProp<T>(&T::outerColor))
      .prop("innerColor", colourProp<T>(&T::innerColor))
      .prop("_isPlayer", boolProp<T>(&T::_isPlayer))
      .prop("id", intProp<T>(&T::id))
      .prop("timer", floatProp<T>(&T::timer))
      .prop("ease", easeProp<T>(&T::ease));
  // _audioSource refers to an AudioSource component, which is why registerTableViewComponents sees
  // to that type before it calls this function. The two plain values are read by small lambdas
  // that put the value straight into the member and return whether the read worked.
  r.add<TimeoutAudioSource>("TimeoutAudioSource")
      .prop("_audioSource", componentProp<TimeoutAudioSource, scene::AudioSource>(&TimeoutAudioSource::_audioSource))
      .prop("clipName", [](TimeoutAudioSource& s, PropertyInput& in) { return in.string(s.clipName); })
      .prop("dontDestroyOnLoad", [](TimeoutAudioSource& s, PropertyInput& in) { return in.boolean(s.dontDestroyOnLoad); });

  using C = TalkingCloud;
  // The five cardTypeSprites fill a fixed array, so their order in the template is their index in
  // the code. User's talkTypeSprites and the menu's cardTypeToggles have five places too. Check
  // all three when one of these counts changes.
  r.add<C>("TalkingCloud")
      .prop("id", intProp<C>(&C::id))
      .prop("talkText", componentProp<C, scene::Text>(&C::talkText))
      .prop("cardNumberText", componentProp<C, scene::Text>(&C::cardNumberText))
      .prop("cardTypeImage", componentProp<C, scene::Image>(&C::cardTypeImage))
      .prop("cardTypeSprites", spriteArrayProp<C, 5>(&C::cardTypeSprites))
      .prop("cloudRect", nodeHandleProp<C>(&C::cloudRect))
      .prop("cloudParentRect", nodeHandleProp<C>(&C::cloudParentRect))
      .prop("cloudShadowImage", componentProp<C, scene::Image>(&C::cloudShadowImage))
      .prop("canvasGroup", componentProp<C, scene::CanvasGroup>(&C::canvasGroup))
      .prop("showTime", floatProp<C>(&C::showTime))
      .prop("cloudScaleDelay", floatProp<C>(&C::cloudScaleDelay))
      .prop("cloudHideDelay", floatProp<C>(&C::cloudHideDelay))
      .prop("showEase", easeProp<C>(&C::showEase))
      .prop("startRotation", [](C& c, PropertyInput& in) { return in.vec3(c.startRotation); })
      .prop("endRotation", [](C& c, PropertyInput& in) { return in.vec3(c.endRotation); })
      .prop("startSize", [](C& c, PropertyInput& in) { return in.vec2(c.startSize); })
      .prop("isTopPlayer", boolProp<C>(&C::isTopPlayer));

  r.add<EmojiShow>("EmojiShow")
      .prop("emojiTransform", nodeHandleProp<EmojiShow>(&EmojiShow::emojiTransform))
      .prop("emojiImage", componentProp<EmojiShow, scene::Image>(&EmojiShow::emojiImage));
  // The buttons are a list with no length given here, as are the sprites of Emojies and BotAvatars
  // below, so their number comes from the template. Code that picks one by index has to go by the
  // size of the list, not by a constant.
  r.add<EmojiPanel>("EmojiPanel")
      .prop("emojiButtons", componentListProp<EmojiPanel, scene::Button>(&EmojiPanel::emojiButtons));
  r.add<Emojies>("Emojies").prop("emojiSprites", spriteListProp<Emojies>(&Emojies::emojiSprites));
  r.add<BotAvatars>("BotAvatars").prop("avatarSprites", spriteListProp<BotAvatars>(&BotAvatars::avatarSprites));
}

// Registers the name plate, the avatar menu and the seat. AvatarMenu and User each hold references
// of their own to a TimeoutCounter and a Username, so a change to either of those classes has to
// be checked against both users.
void registerSeat(scene::ComponentRegistry& r) {
  using N = Username;
  r.add<N>("Username")
      .prop("_regularViewRect", nodeHandleProp<N>(&N::_regularViewRect))
      .prop("_completedBadgeViewRect", nodeHandleProp<N>(&N::_completedBadgeViewRect))
      .prop("_completedBadgeViewBackgroundRect", nodeHandleProp<N>(&N::_completedBadgeViewBackgroundRect))
      .prop("_text", componentProp<N, scene::Text>(&N::_text))
      .prop("_duration", floatProp<N>(&N::_duration));

  using A = AvatarMenu;
  // _ribbon is bound as a shell::BaseView, so the menu can use only what that base class offers.
  // Binding it to a more special type would need the member's type changed along with this line.
  r.add<A>("AvatarMenu")
      .prop("_canvasGroup", componentProp<A, scene::CanvasGroup>(&A::_canvasGroup))
      .prop("_rectTransform", nodeHandleProp<A>(&A::_rectTransform))
      .prop("_timeoutCounter", componentProp<A, TimeoutCounter>(&A::_timeoutCounter))
      .prop("_username", componentProp<A, Username>(&A::_username))
      .prop("_avatarButton", componentProp<A, scene::Button>(&A::_avatarButton))
      .prop("_giftButton", componentProp<A, scene::Button>(&A::_giftButton))
      .prop("_emojiButton", componentProp<A, scene::Button>(&A::_emojiButton))
      .prop("_dialogueButton", componentProp<A, scene::Button>(&A::_dialogueButton))
      .prop("_giftIcon", componentProp<A, scene::Image>(&A::_giftIcon))
      .prop("_emojiIcon", componentProp<A, scene::Image>(&A::_emojiIcon))
      .prop("_dialogueIcon", componentProp<A, scene::Image>(&A::_dialogueIcon))
      .prop("_ribbon", componentProp<A, shell::BaseView>(&A::_ribbon))
      .prop("duration", floatProp<A>(&A::duration));

  using U = User;
  // The builder is kept in a variable because the seat's properties come in two parts: the chain
  // below, then a loop over the table of node members.
  auto b = r.add<U>("User");
  // The location is written as a word in the template and kept as a Location. No helper covers
  // this, so the lambda turns the word into an index and the index into the enum.
  b.prop("playerLocation",
         [](U& u, PropertyInput& in) {
           // Has no value until choice() succeeds; the early return keeps it from being read
           // before that.
           int i;
           // The order of these words is a contract with Location, whose values must run Right 0,
           // Left 1, Top 2, Bottom 3. "Top" gives i = 2 and so the Location with value 2.
           // Reordering either side alone would move seats without a compile error. A word outside
           // the list returns false and leaves playerLocation as it was.
           if (!in.choice({"Right", "Left", "Top", "Bottom"}, i)) return false;
           u.playerLocation = static_cast<Location>(i);
           return true;
         })
      .prop("haveScore", boolProp<U>(&U::haveScore))
      .prop("scoreText", componentProp<U, scene::Text>(&U::scoreText))
      .prop("levelText", componentProp<U, scene::Text>(&U::levelText))
      .prop("talkedNumberText", componentProp<U, scene::Text>(&U::talkedNumberText))
      .prop("levelBackgroundImage", componentProp<U, scene::Image>(&U::levelBackgroundImage))
      .prop("avatarSimpleImage", componentProp<U, scene::Image>(&U::avatarSimpleImage))
      .prop("avatarVIPImage", componentProp<U, scene::Image>(&U::avatarVIPImage))
      .prop("avatarBotImage", componentProp<U, scene::Image>(&U::avatarBotImage))
      .prop("talkedTypeImage", componentProp<U, scene::Image>(&U::talkedTypeImage))
      .prop("_levelSprites", spriteArrayProp<U, 5>(&U::_levelSprites))
      .prop("talkTypeSprites", spriteArrayProp<U, 5>(&U::talkTypeSprites))
      .prop("waveAnimation", componentProp<U, scene::AnimationPlayer>(&U::waveAnimation))
      .prop("userButton", componentProp<U, scene::Button>(&U::userButton))
      .prop("giftButton", componentProp<U, scene::Button>(&U::giftButton))
      .prop("timeoutCounter", componentProp<U, TimeoutCounter>(&U::timeoutCounter))
      .prop("talkingCloud", componentProp<U, TalkingCloud>(&U::talkingCloud))
      .prop("chatCloud", componentProp<U, ChatCloud>(&U::chatCloud))
      .prop("emojiShow", componentProp<U, EmojiShow>(&U::emojiShow))
      .prop("userGift", componentProp<U, SeatGiftView>(&U::userGift))
      .prop("_username", componentProp<U, Username>(&U::_username))
      .prop("cardsManager", componentProp<U, CardsManager>(&U::cardsManager));
  // These members share the type NodeHandle, so one type of member pointer covers them and a loop
  // can register them. A member of another type does not fit in this table and belongs in the
  // chain above with its own helper.
  const std::pair<const char*, scene::NodeHandle U::*> nodes[] = {
      {"avatarSimpleGameobject", &U::avatarSimpleGameobject},
      {"avatarVIPGameobject", &U::avatarVIPGameobject},
      {"avatarBotGameobject", &U::avatarBotGameobject},
      {"levelSignRect", &U::levelSignRect},
      {"botSignRect", &U::botSignRect},
      {"levelCircleRect", &U::levelCircleRect},
      {"contraSignGameobject", &U::contraSignGameobject},
      {"recontraSignGameobject", &U::recontraSignGameobject},
      {"firstSignGameobject", &U::firstSignGameobject},
      {"talkedGameobject", &U::talkedGameobject},
      {"talkedTypeGameobject", &U::talkedTypeGameobject},
      {"talkedNumberGameobject", &U::talkedNumberGameobject},
      {"talkedCapoutGameobject", &U::talkedCapoutGameobject},
      {"talkedCircleRect", &U::talkedCircleRect},
      {"recontraRect", &U::recontraRect},
      {"waveAnimationRect", &U::waveAnimationRect},
      {"loadingCircleRect", &U::loadingCircleRect},
      {"_avatarContent", &U::_avatarContent},
      {"_partnerSelectPosition", &U::_partnerSelectPosition},
      {"cardToPositionTransform", &U::cardToPositionTransform},
      {"cardFromPositionTransform", &U::cardFromPositionTransform},
      {"cardShowFromPositionTransform", &U::cardShowFromPositionTransform},
      {"cardShowToPositionTransform", &U::cardShowToPositionTransform},
  };
  // Adds to the same builder as the chain, so for a template there is no difference between a name
  // from the table and one from the chain.
  for (const auto& [name, member] : nodes) b.prop(name, nodeHandleProp<U>(member));
}

// Registers the table menu, by far the widest component here: score strip, settings, bidding
// panel, shown cards, card pictures and room logos. Members of one type are gathered in tables,
// the rest are chained, and the card pictures and logos have setters of their own because one
// property fills several places of a larger container.
void registerMenu(scene::ComponentRegistry& r) {
  using M = GameMenuManager;
  // Kept for the whole function, since the loops and the chains below all add to this one
  // component.
  auto b = r.add<M>("GameMenuManager");
  // Array helpers carry their length as a template argument, which has to agree with the member: 2
  // score texts, 8 card images with 8 backgrounds, 3 language buttons. globalMaxScoreTexts is a
  // list instead, so a template may give as many labels for the maximum as it shows. The emoji,
  // dialogue, gift and friends panels are bound as plain shell::BaseView, which keeps the menu
  // independent of their own classes.
  b.prop("globalScoreTexts", componentArrayProp<M, scene::Text, 2>(&M::globalScoreTexts))
      .prop("globalMaxScoreTexts", componentListProp<M, scene::Text>(&M::globalMaxScoreTexts))
      .prop("settingsButton", componentProp<M, scene::Button>(&M::settingsButton))
      .prop("leaveLobbyButton", componentProp<M, scene::Button>(&M::leaveLobbyButton))
      .prop("leaveYesButton", componentProp<M, scene::Button>(&M::leaveYesButton))
      .prop("cancelWaitingButton", componentProp<M, scene::Button>(&M::cancelWaitingButton))
      .prop("_passwordToolTipText", componentProp<M, scene::Text>(&M::_passwordToolTipText))
      .prop("cardBackSprite", spriteProp<M>(&M::cardBackSprite))
      .prop("showCardGroupRects", nodeArrayProp<M, 2>(&M::showCardGroupRects))
      .prop("showCardImages", componentArrayProp<M, scene::Image, 8>(&M::showCardImages))
      .prop("showCardBackgroundImages", componentArrayProp<M, scene::Image, 8>(&M::showCardBackgroundImages))
      .prop("tableLogoImage", componentProp<M, scene::Image>(&M::tableLogoImage))
      .prop("tableLogoText", componentProp<M, scene::Text>(&M::tableLogoText))
      .prop("languageButtons", componentArrayProp<M, scene::Button, 3>(&M::languageButtons))
      .prop("emojiPanel", componentProp<M, shell::BaseView>(&M::emojiPanel))
      .prop("dialoguePanel", componentProp<M, shell::BaseView>(&M::dialoguePanel))
      .prop("giftPanel", componentProp<M, shell::BaseView>(&M::giftPanel))
      .prop("friendsPopup", componentProp<M, shell::BaseView>(&M::friendsPopup))
      .prop("avatarMenu", componentProp<M, AvatarMenu>(&M::avatarMenu));
  // The bidding panel.
  const std::pair<const char*, scene::Handle<scene::Button> M::*> bidButtons[] = {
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
  // The loop passes one member pointer at a time to the same helper, so a new bidding button needs
  // only its member and a row in the table above.
  for (const auto& [name, member] : bidButtons) b.prop(name, componentProp<M, scene::Button>(member));
  // The toggles are not in the button table because they are of type Toggle and form one array
  // under one name. Their order in the template gives the index of the chosen card type.
  b.prop("cardTypeToggles", componentArrayProp<M, scene::Toggle, 5>(&M::cardTypeToggles))
      .prop("talkNumberText", componentProp<M, scene::Text>(&M::talkNumberText));
  // The strips, the settings and the panels.
  const std::pair<const char*, scene::NodeHandle M::*> nodes[] = {
      {"talkMenuGameobject", &M::talkMenuGameobject},
      {"contraGameobject", &M::contraGameobject},
      {"recontraGameobject", &M::recontraGameobject},
      {"announcePanelGameobject", &M::announcePanelGameobject},
      {"capoutSignGameobject", &M::capoutSignGameobject},
      {"globalScoresRect", &M::globalScoresRect},
      {"lastCardsRect", &M::lastCardsRect},
      {"rightPlayerScoreRect", &M::rightPlayerScoreRect},
      {"bottomPlayerScoreRect", &M::bottomPlayerScoreRect},
      {"settingsButtonRect", &M::settingsButtonRect},
      {"settingsRect", &M::settingsRect},
      {"gameRect", &M::gameRect},
      {"gameplayCardsContainer", &M::gameplayCardsContainer},
      {"settingsDarkMaskRect", &M::settingsDarkMaskRect},
      {"_passwordRect", &M::_passwordRect},
      {"_passwordToolTip", &M::_passwordToolTip},
      {"_selectPartnerText", &M::_selectPartnerText},
      {"bottomPanelsContainer", &M::bottomPanelsContainer},
      {"userLevel", &M::userLevel},
      {"contraView", &M::contraView},
      {"talkedView", &M::talkedView},
      {"waitingForPlayers", &M::waitingForPlayers},
  };
  // As for the buttons: a node added to the menu needs its member and one row, and no further
  // code.
  for (const auto& [name, member] : nodes) b.prop(name, nodeHandleProp<M>(member));
  // Eight pictures per suit, in rank-index order.
  const std::pair<const char*, int> suits[] = {
      {"heartSprites", 0}, {"diamondSprites", 1}, {"spadeSprites", 2}, {"clubSprites", 3}};
  // The number beside each name is the first index into the menu's cards, so it must match the
  // suit numbering used wherever cards is read. Swapping two numbers would show the pictures of
  // one suit for the other, with nothing to report it.
  for (const auto& [name, suit] : suits)
    b.prop(name, [suit = suit](M& m, PropertyInput& in) {
      // suit is copied into the setter because the setter runs when a template is read, long after
      // this loop is over. The inner lambda may capture by reference, as forList's answer is
      // returned from the same call.
      return detail::forList(in, 8, [&](std::size_t i, PropertyInput& item) {
        // Writes straight into the menu, with the position in the list as the second index: the
        // third picture of "spadeSprites" (suit 2, i = 2) lands in cards[2][2]. The cast only
        // turns the int from the table into an index type.
        return item.sprite(m.cards[static_cast<std::size_t>(suit)][i]);
      });
    });
  // Three logos per room type: English, Russian, Armenian.
  for (const link::RoomKind kind : link::kLobbyRooms)
    b.prop(link::roomName(kind) + "Sprites", [room = link::roomName(kind)](M& m, PropertyInput& in) {
      // A local array collects the logos first, so that the menu gets a full set or none.
      std::array<render::SpriteHandle, 3> logos{};
      // When a logo cannot be read the setter returns false here, before roomLogos is touched, and
      // an earlier set for this room stays in place.
      if (!detail::forList(in, 3, [&](std::size_t i, PropertyInput& item) { return item.sprite(logos[i]); }))
        return false;
      // The key is the bare room name, without the "Sprites" ending of the property: for a room
      // named "micro" the property is "microSprites" and the key "micro". The names come from
      // kLobbyRooms, so a kind added there gets its property without a change here, and the
      // template can then give its logos. Reading the property again replaces the set.
      m.roomLogos[room] = logos;
      return true;
    });
}

// Registers the round's score sheet and the game end screen, the two views that show results. Both
// refer to the shell's Ribbon_Controller for their banners.
void registerResults(scene::ComponentRegistry& r) {
  using W = Won_Info;
  // The lengths are the class's own constants, so a change of kRows, kMarks or kRibbons reaches
  // this list by itself, but templates then have to give the new number of entries. Members of
  // equal length belong together: both score columns have kRows places, and the mark texts and
  // mark objects have kMarks on each side.
  r.add<W>("Won_Info")
      .prop("txt_scores1", componentArrayProp<W, scene::Text, W::kRows>(&W::txt_scores1))
      .prop("txt_scores2", componentArrayProp<W, scene::Text, W::kRows>(&W::txt_scores2))
      .prop("txt_multi_us", componentArrayProp<W, scene::Text, W::kMarks>(&W::txt_multi_us))
      .prop("txt_multi_them", componentArrayProp<W, scene::Text, W::kMarks>(&W::txt_multi_them))
      .prop("obj_multi_us", nodeArrayProp<W, W::kMarks>(&W::obj_multi_us))
      .prop("obj_multi_them", nodeArrayProp<W, W::kMarks>(&W::obj_multi_them))
      .prop("txt_redText", componentProp<W, scene::Text>(&W::txt_redText))
      .prop("obj_redText", nodeHandleProp<W>(&W::obj_redText))
      .prop("txt_ribbons", componentArrayProp<W, scene::Text, W::kRibbons>(&W::txt_ribbons))
      .prop("class_ribbons", componentArrayProp<W, shell::Ribbon_Controller, W::kRibbons>(&W::class_ribbons))
      .prop("rect_background", nodeHandleProp<W>(&W::rect_background))
      .prop("cgroup_this", componentProp<W, scene::CanvasGroup>(&W::cgroup_this))
      .prop("cgroup_info", componentProp<W, scene::CanvasGroup>(&W::cgroup_info));

  using G = GameEnd;
  // The end screen has many members in twos, so they are sorted into tables by element type, one
  // loop for each. Whatever has another shape goes into the chain after them.
  auto b = r.add<G>("GameEnd");
  // Each name stands for a list of two nodes, and the first and second entry become index 0 and 1
  // of the Pair. The template must keep the same order across these lists, or the parts of one
  // side would be mixed with those of the other.
  const std::pair<const char*, G::Pair<scene::NodeHandle> G::*> nodePairs[] = {
      {"scoreRects", &G::scoreRects},
      {"chipsRects", &G::chipsRects},
      {"pointsRects", &G::pointsRects},
      {"scoreCanvases", &G::scoreCanvases},
      {"chipsCanvases", &G::chipsCanvases},
      {"pointsCanvases", &G::pointsCanvases},
      {"flagCanvases", &G::flagCanvases},
      {"tournamentSignImages", &G::tournamentSignImages},
      {"battleSignImages", &G::battleSignImages},
      {"tourPointsGameobjects", &G::tourPointsGameobjects},
      {"battlePointsGameobjects", &G::battlePointsGameobjects},
      {"expPointsRects", &G::expPointsRects},
  };
  for (const auto& [name, member] : nodePairs) b.prop(name, nodeArrayProp<G, 2>(member));
  // Separate from the node pairs because the element type differs: these handles point to
  // CanvasGroup components, while scoreCanvases and its like above point to nodes. The names are
  // close, so take care which of the two a template entry is meant for.
  const std::pair<const char*, G::Pair<scene::Handle<scene::CanvasGroup>> G::*> groupPairs[] = {
      {"scoreCanvasGroups", &G::scoreCanvasGroups},
      {"chipsCanvasGroups", &G::chipsCanvasGroups},
      {"pointsCanvasGroups", &G::pointsCanvasGroups},
  };
  for (const auto& [name, member] : groupPairs) b.prop(name, componentArrayProp<G, scene::CanvasGroup, 2>(member));
  // Same shape again for Text. The scores have two pairs, scoreTexts1 and scoreTexts2, which makes
  // four labels, and the digit in the name is not the index within a pair.
  const std::pair<const char*, G::Pair<scene::Handle<scene::Text>> G::*> textPairs[] = {
      {"scoreTexts1", &G::scoreTexts1},   {"scoreTexts2", &G::scoreTexts2}, {"redChipsTexts", &G::redChipsTexts},
      {"greenChipsTexts", &G::greenChipsTexts}, {"pointsTexts", &G::pointsTexts}, {"expTexts", &G::expTexts},
      {"battlePointsTexts", &G::battlePointsTexts},
  };
  for (const auto& [name, member] : textPairs) b.prop(name, componentArrayProp<G, scene::Text, 2>(member));
  // The counts differ inside this chain: starsRects has three places but starsCanvasGroups only
  // two, so one index must not be used for both without a check. The chip images are lists, and
  // code that walks them has to go by their size. starsCurve, the colours and the sizes are plain
  // values that can be tuned in the template without a rebuild.
  b.prop("flagControllers", componentArrayProp<G, shell::Ribbon_Controller, 2>(&G::flagControllers))
      .prop("panelSprites", spriteArrayProp<G, 2>(&G::panelSprites))
      .prop("backgroundImage", componentProp<G, scene::Image>(&G::backgroundImage))
      .prop("winColor", colourProp<G>(&G::winColor))
      .prop("loseColor", colourProp<G>(&G::loseColor))
      .prop("panelImage", componentProp<G, scene::Image>(&G::panelImage))
      .prop("starsRects", nodeArrayProp<G, 3>(&G::starsRects))
      .prop("starsCanvasGroups", componentArrayProp<G, scene::CanvasGroup, 2>(&G::starsCanvasGroups))
      .prop("starsCurve", curveProp<G>(&G::starsCurve))
      .prop("redChipsImages", componentListProp<G, scene::Image>(&G::redChipsImages))
      .prop("greenChipsImages", componentListProp<G, scene::Image>(&G::greenChipsImages))
      .prop("expCloneText", componentProp<G, scene::Text>(&G::expCloneText))
      .prop("bestScoreText", componentProp<G, scene::Text>(&G::bestScoreText))
      .prop("bestEverCanvasGroup", componentProp<G, scene::CanvasGroup>(&G::bestEverCanvasGroup))
      .prop("bestEverScoreText", componentProp<G, scene::Text>(&G::bestEverScoreText))
      .prop("shareButton", componentProp<G, scene::Button>(&G::shareButton))
      .prop("shareCanvasGroup", componentProp<G, scene::CanvasGroup>(&G::shareCanvasGroup))
      .prop("replayCanvasGroup", componentProp<G, scene::CanvasGroup>(&G::replayCanvasGroup))
      .prop("newGameCanvasGroup", componentProp<G, scene::CanvasGroup>(&G::newGameCanvasGroup))
      .prop("replayTimerText1", componentProp<G, scene::Text>(&G::replayTimerText1))
      .prop("replayTimerImage1", componentProp<G, scene::Image>(&G::replayTimerImage1))
      .prop("partnerYesButton", componentProp<G, scene::Button>(&G::partnerYesButton))
      .prop("partnerNoButton", componentProp<G, scene::Button>(&G::partnerNoButton))
      .prop("replayButton", componentProp<G, scene::Button>(&G::replayButton))
      .prop("replayCancelButton", componentProp<G, scene::Button>(&G::replayCancelButton))
      .prop("fadeTime", floatProp<G>(&G::fadeTime))
      .prop("chipsStartSize", floatProp<G>(&G::chipsStartSize))
      .prop("expStartSize", floatProp<G>(&G::expStartSize));
  // Single nodes, bound one by one. Some names differ by one word only, such as replayRect and
  // replayCanvas; they are separate members and each needs its own entry in the template.
  const std::pair<const char*, scene::NodeHandle G::*> nodes[] = {
      {"screen", &G::screen},
      {"backgroundRect", &G::backgroundRect},
      {"panelRect", &G::panelRect},
      {"redChipsStartPosRect", &G::redChipsStartPosRect},
      {"greenChipsStartPosRect", &G::greenChipsStartPosRect},
      {"redChipsTargetRect", &G::redChipsTargetRect},
      {"greenChipsTargetRect", &G::greenChipsTargetRect},
      {"experienceTargetRect", &G::experienceTargetRect},
      {"cacheChipsCanvas", &G::cacheChipsCanvas},
      {"cachePointsCanvas", &G::cachePointsCanvas},
      {"bestScoreRect", &G::bestScoreRect},
      {"replayRect", &G::replayRect},
      {"replayCanvas", &G::replayCanvas},
      {"newGameRect", &G::newGameRect},
      {"newGameCanvas", &G::newGameCanvas},
  };
  // The helper is the same as for the seat and the menu; only the owning class G differs.
  for (const auto& [name, member] : nodes) b.prop(name, nodeHandleProp<G>(member));
}

}  // namespace

// The one entry point of this file: it fills the given registry and keeps nothing itself.
// AudioSource is looked up first, so a registry that already has the sound components, for
// instance from a host that registered them for its own scenes, does not get them a second time.
void registerTableViewComponents(scene::ComponentRegistry& registry) {
  // The table's warning sound plays on an audio source.
  if (!registry.find("AudioSource")) scene::registerSoundComponents(registry);
  // The four groups share nothing but the registry and add different component names, so a new
  // view can join whichever group suits it. It becomes known to templates only if its registration
  // is reached from here.
  registerTimerAndClouds(registry);
  registerSeat(registry);
  registerMenu(registry);
  registerResults(registry);
}

}  // namespace tess::table
