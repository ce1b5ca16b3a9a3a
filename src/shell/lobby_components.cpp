// The names the sign-in and lobby templates use for their components, with their properties.
#include "shell/lobby_components.h"

#include "platform/scene/component_registry.h"
#include "shell/table_carousel.h"
#include "shell/guest_menu.h"
#include "shell/lobby.h"
#include "shell/lobby_texts.h"
#include "shell/login_loading.h"
#include "shell/login_panel.h"
#include "shell/ribbons.h"
#include "shell/room_item.h"
#include "shell/template_props.h"
#include "shell/upper_panel.h"
#include "shell/widgets.h"

namespace tess::shell {
namespace {

using props::componentListProp;
using props::componentProp;
using props::easeProp;
using props::nodeHandleProp;
using props::nodeListProp;
using props::spriteListProp;
using scene::PropertyInput;

// Captures a pointer to member, not an address, so one setter made at registration works on
// whichever component is passed in as c. T is deduced from the argument:
// numberProp(&LoginLoading::minLoadTime) gives a setter that takes a LoginLoading&.
template <class T>
auto numberProp(float T::*member) {
  // The field is handed to the reader by reference and filled in place, and the reader's own
  // result goes back as the setter's success or failure.
  return [member](T& c, PropertyInput& in) { return in.number(c.*member); };
}
// The parameter type ties the reader to the field type. Since minLoadTime is a float,
// boolProp(&LoginLoading::minLoadTime) would not compile, so a mismatch shows up at build time and
// not when a template is read.
template <class T>
auto boolProp(bool T::*member) {
  return [member](T& c, PropertyInput& in) { return in.boolean(c.*member); };
}
template <class T>
auto colorProp(render::Color T::*member) {
  return [member](T& c, PropertyInput& in) { return in.color(c.*member); };
}
template <class T>
auto spriteProp(render::SpriteHandle T::*member) {
  return [member](T& c, PropertyInput& in) { return in.sprite(c.*member); };
}
// Only fits fields that are std::string, so the component holds its own text.
template <class T>
auto stringProp(std::string T::*member) {
  return [member](T& c, PropertyInput& in) { return in.string(c.*member); };
}

// Each string here is a name that templates use, and it is tied to its C++ field only by the line
// it stands on. A field can be renamed freely if its string stays the same, but a changed string
// no longer matches the templates that use it.
void registerSignIn(scene::ComponentRegistry& r) {
  r.add<LoginLoading>("LoginLoading")
      .prop("minLoadTime", numberProp(&LoginLoading::minLoadTime))
      .prop("fastLoadTime", numberProp(&LoginLoading::fastLoadTime))
      .prop("loadSlider", componentProp<LoginLoading, scene::Slider>(&LoginLoading::loadSlider));
  // supportLink is a plain value read from the template, while the other properties refer to
  // components. componentProp is given both the owning class and the component class, and the
  // latter has to match the type the field holds.
  r.add<LoginFailPopup>("LoginFailPopup")
      .prop("canvasGroup", componentProp<LoginFailPopup, scene::CanvasGroup>(&LoginFailPopup::canvasGroup))
      .prop("text", componentProp<LoginFailPopup, scene::Text>(&LoginFailPopup::text))
      .prop("okButton", componentProp<LoginFailPopup, scene::Button>(&LoginFailPopup::okButton))
      .prop("emailButton", componentProp<LoginFailPopup, scene::Button>(&LoginFailPopup::emailButton))
      .prop("okLabel", componentProp<LoginFailPopup, scene::Text>(&LoginFailPopup::okLabel))
      .prop("supportLink", stringProp(&LoginFailPopup::supportLink));
  // The leading underscores are part of the property names, so templates have to write them too.
  // _guestPositionReference is bound as a node, unlike the buttons, which are bound as components.
  r.add<CheckDeviceForLogin>("CheckDeviceForLogin")
      .prop("_ios", componentProp<CheckDeviceForLogin, scene::Button>(&CheckDeviceForLogin::_ios))
      .prop("_playAsGuest", componentProp<CheckDeviceForLogin, scene::Button>(&CheckDeviceForLogin::_playAsGuest))
      .prop("_ok", componentProp<CheckDeviceForLogin, scene::Button>(&CheckDeviceForLogin::_ok))
      .prop("_fb", componentProp<CheckDeviceForLogin, scene::Button>(&CheckDeviceForLogin::_fb))
      .prop("_guestPositionReference", nodeHandleProp(&CheckDeviceForLogin::_guestPositionReference));
  // Has no properties, but still needs its entry so that a template can name the component.
  r.add<ServerClientStart>("ServerClientStart");

  // Builds a setter for a whole Picture, which the shared helpers can't do as they fill one field
  // each. The man and woman properties differ only in the member pointer passed as which, so both
  // follow the same format and the same checks.
  auto picture = [](GuestGenderImageSwitcher::Picture GuestGenderImageSwitcher::*which) {
    // which is captured by value because the returned setter lives on after the call to picture
    // has ended.
    return [which](GuestGenderImageSwitcher& s, PropertyInput& in) {
      // {"rect": path, "image": path, "background": path, "shadow": path}
      const auto& j = in.json();
      // The keys below can only be looked up in an object, so a string or a list is turned away
      // first, with a message that shows the expected shape.
      if (!j.is_object()) return in.fail("expected {\"rect\", \"image\", \"background\", \"shadow\"}");
      // The node callbacks below capture this handle and not a reference to s. They can then test
      // whether the component still exists when they run, instead of relying on s being alive.
      scene::Handle<GuestGenderImageSwitcher> self(&s);
      // All four keys are required and are checked in this order, while extra keys are ignored.
      // With only "rect" and "shadow" given, rect is passed to nodeRef first and then the setter
      // fails on "image". References passed on before a failure are not taken back.
      for (const char* key : {"rect", "image", "background", "shadow"}) {
        if (!j.contains(key)) return in.fail(std::string("missing \"") + key + "\"");
        PropertyInput part = in.child(j[key], key);
        // Copied into a std::string so that the == tests in the callback compare characters. With
        // a const char* they would compare addresses.
        std::string k = key;
        // The target is filled by the callback once there is a node, not by this loop. A false
        // result from nodeRef means the reference was not accepted, and it ends the whole
        // property.
        if (!part.nodeRef([self, which, k](scene::Node* n) {
              auto* sw = self.get();
              // If the component is gone or there is no node, the part keeps the value it had.
              if (!sw || !n) return;
              // The Picture is looked up again through the handle each time the callback runs, so
              // no reference into the component is kept between calls.
              auto& p = sw->*which;
              // rect and shadow keep the node itself, while image and background keep the Graphic
              // found on it. The last else takes whatever key is left, which is "background"
              // today. A fifth key added to the loop needs its own branch, or it would overwrite
              // background.
              if (k == "rect") p.rect = n;
              else if (k == "shadow") p.shadow = n;
              else if (k == "image") p.image = n->getComponent<scene::Graphic>();
              else p.background = n->getComponent<scene::Graphic>();
            }))
          return false;
      }
      return true;
    };
  };
  r.add<GuestGenderImageSwitcher>("GuestGenderImageSwitcher")
      .prop("man", picture(&GuestGenderImageSwitcher::man))
      .prop("woman", picture(&GuestGenderImageSwitcher::woman));
  // genderSwitcher points to the GuestGenderImageSwitcher registered above, so the program's own
  // components are bound in the same way as the scene ones. maleSprite and femaleSprite are sprite
  // values, while step2Avatar is an Image component.
  r.add<GuestMenu>("GuestMenu")
      .prop("nicknameInput", componentProp<GuestMenu, scene::InputField>(&GuestMenu::nicknameInput))
      .prop("submitButton", componentProp<GuestMenu, scene::Button>(&GuestMenu::submitButton))
      .prop("yesButton", componentProp<GuestMenu, scene::Button>(&GuestMenu::yesButton))
      .prop("errorText", componentProp<GuestMenu, scene::Text>(&GuestMenu::errorText))
      .prop("warningImage", nodeHandleProp(&GuestMenu::warningImage))
      .prop("maleToggle", componentProp<GuestMenu, scene::Toggle>(&GuestMenu::maleToggle))
      .prop("femaleToggle", componentProp<GuestMenu, scene::Toggle>(&GuestMenu::femaleToggle))
      .prop("step2Avatar", componentProp<GuestMenu, scene::Image>(&GuestMenu::step2Avatar))
      .prop("maleSprite", spriteProp(&GuestMenu::maleSprite))
      .prop("femaleSprite", spriteProp(&GuestMenu::femaleSprite))
      .prop("step2Nickname", componentProp<GuestMenu, scene::Text>(&GuestMenu::step2Nickname))
      .prop("genderSwitcher", componentProp<GuestMenu, GuestGenderImageSwitcher>(&GuestMenu::genderSwitcher))
      .prop("maleDecoration", nodeHandleProp(&GuestMenu::maleDecoration))
      .prop("femaleDecoration", nodeHandleProp(&GuestMenu::femaleDecoration));
}

// MenuManager has far more fields than the other types, so those of the same kind are listed in
// tables and registered in loops. The fields of mixed types follow in an ordinary chain.
void registerLobby(scene::ComponentRegistry& r) {
  using M = MenuManager;
  // Kept in a variable because the properties are added over several statements, three of them
  // loops, and not in one chain.
  auto b = r.add<M>("MenuManager");
  // The pair type admits only NodeHandle members, so a button handle put in this table would not
  // compile. The entries ending in Canvas are bound as nodes too, whereas the CanvasGroup
  // properties further down are components. A new node field needs just one more row.
  const std::pair<const char*, scene::NodeHandle M::*> nodes[] = {
      {"loginRect", &M::loginRect},
      {"guestRect", &M::guestRect},
      {"guest2Rect", &M::guest2Rect},
      {"mainRect", &M::mainRect},
      {"gameplayRect", &M::gameplayRect},
      {"gamePickRect", &M::gamePickRect},
      {"badgesRect", &M::badgesRect},
      {"cashGamesRect", &M::cashGamesRect},
      {"tournamentRect", &M::tournamentRect},
      {"freeChipsRect", &M::freeChipsRect},
      {"buyChipsRect", &M::buyChipsRect},
      {"tournamentScrollerGameobject", &M::tournamentScrollerGameobject},
      {"tournamentUnlockGameobject", &M::tournamentUnlockGameobject},
      {"submenu1Rect", &M::submenu1Rect},
      {"submenu2Rect", &M::submenu2Rect},
      {"upperPanelRect", &M::upperPanelRect},
      {"upperPanelCanvas", &M::upperPanelCanvas},
      {"upperPanelSeparator", &M::upperPanelSeparator},
      {"gameplayCanvas", &M::gameplayCanvas},
      {"mainMenuCanvas", &M::mainMenuCanvas},
      {"avatarSimpleGameobject", &M::avatarSimpleGameobject},
      {"avatarVIPGameobject", &M::avatarVIPGameobject},
      {"wheelGameobject", &M::wheelGameobject},
  };
  // The table is local to this function, but the names point to string literals, which last for
  // the whole run of the program.
  for (const auto& [name, member] : nodes) b.prop(name, nodeHandleProp(member));
  // Names with a leading underscore stand beside names without one, and each has to match its
  // template spelling exactly.
  const std::pair<const char*, scene::Handle<scene::Button> M::*> buttons[] = {
      {"loginFBButton", &M::loginFBButton},
      {"loginOKButton", &M::loginOKButton},
      {"loginVKButton", &M::loginVKButton},
      {"loginAppleButton", &M::loginAppleButton},
      {"loginGuestButton", &M::loginGuestButton},
      {"submitGuestButton", &M::submitGuestButton},
      {"cancelGuestButton", &M::cancelGuestButton},
      {"guest2YesButton", &M::guest2YesButton},
      {"guest2NoButton", &M::guest2NoButton},
      {"upperPanelBuyRedChipsButton", &M::upperPanelBuyRedChipsButton},
      {"upperPanelBuyGoldChipsButton", &M::upperPanelBuyGoldChipsButton},
      {"upperPanelBuyChips2Button", &M::upperPanelBuyChips2Button},
      {"upperPanelVIPButton", &M::upperPanelVIPButton},
      {"upperPanelFreeChipsButton", &M::upperPanelFreeChipsButton},
      {"toCashGamesButton", &M::toCashGamesButton},
      {"toTournamentButton", &M::toTournamentButton},
      {"settingsButton", &M::settingsButton},
      {"wheelMenuButton", &M::wheelMenuButton},
      {"tournamentHistoryButton", &M::tournamentHistoryButton},
      {"avatarButton", &M::avatarButton},
      {"submenu2BackButton", &M::submenu2BackButton},
      {"gameplayBackButton", &M::gameplayBackButton},
      {"fastGameButton", &M::fastGameButton},
      {"microGameButton", &M::microGameButton},
      {"bigGameButton", &M::bigGameButton},
      {"trainGameButton", &M::trainGameButton},
      {"professionalGameButton", &M::professionalGameButton},
      {"bonusGameButton", &M::bonusGameButton},
      {"_classicButton", &M::_classicButton},
      {"_richButton", &M::_richButton},
      {"_friendsButton", &M::_friendsButton},
  };
  // The row {"fastGameButton", &M::fastGameButton} becomes b.prop("fastGameButton",
  // componentProp<M, scene::Button>(&M::fastGameButton)), just as if it had been written out by
  // hand.
  for (const auto& [name, member] : buttons) b.prop(name, componentProp<M, scene::Button>(member));
  const std::pair<const char*, scene::Handle<scene::Text> M::*> texts[] = {
      {"redChipsText", &M::redChipsText},         {"yellowChipsText", &M::yellowChipsText},
      {"greenChipsText", &M::greenChipsText},     {"usernameText", &M::usernameText},
      {"levelSimpleText", &M::levelSimpleText},   {"levelVIPText", &M::levelVIPText},
      {"freeChipsRedText", &M::freeChipsRedText}, {"freeChipsGoldText", &M::freeChipsGoldText},
      {"tournamentUnlockLevelText", &M::tournamentUnlockLevelText},
  };
  for (const auto& [name, member] : texts) b.prop(name, componentProp<M, scene::Text>(member));
  // toGamePickButtons is a list, so a single property covers several buttons, unlike the table
  // above with one property for each button. The _levelHolderSprites list is likewise separate
  // from _levelHolderImage, which is one Image component.
  b.prop("toGamePickButtons", componentListProp<M, scene::Button>(&M::toGamePickButtons))
      .prop("submenu1CanvasGroup", componentProp<M, scene::CanvasGroup>(&M::submenu1CanvasGroup))
      .prop("upperPanelCanvasGroup", componentProp<M, scene::CanvasGroup>(&M::upperPanelCanvasGroup))
      .prop("submenu2CanvasGroup", componentProp<M, scene::CanvasGroup>(&M::submenu2CanvasGroup))
      .prop("screenFadeImage", componentProp<M, scene::Graphic>(&M::screenFadeImage))
      .prop("cashGameLocalization", componentProp<M, Localization_CashGames>(&M::cashGameLocalization))
      .prop("simpleColor", colorProp(&M::simpleColor))
      .prop("vipColor", colorProp(&M::vipColor))
      .prop("experienceSimpleSlider", componentProp<M, scene::Slider>(&M::experienceSimpleSlider))
      .prop("experienceVIPSlider", componentProp<M, scene::Slider>(&M::experienceVIPSlider))
      .prop("avatarSimpleImage", componentProp<M, scene::RawImage>(&M::avatarSimpleImage))
      .prop("avatarVIPImage", componentProp<M, scene::RawImage>(&M::avatarVIPImage))
      .prop("_levelHolderImage", componentProp<M, scene::Image>(&M::_levelHolderImage))
      .prop("_levelHolderSprites", spriteListProp(&M::_levelHolderSprites));

  // items takes nodes and item_effect takes Item_Effect components, so a template has to fill the
  // two lists separately. contentPanel and center are nodes, while scrollrect has to be a
  // ScrollRect component.
  r.add<scroller>("scroller")
      .prop("scrollrect", componentProp<scroller, scene::ScrollRect>(&scroller::scrollrect))
      .prop("contentPanel", nodeHandleProp(&scroller::contentPanel))
      .prop("center", nodeHandleProp(&scroller::center))
      .prop("items", nodeListProp(&scroller::items))
      .prop("item_effect", componentListProp<scroller, Item_Effect>(&scroller::item_effect))
      .prop("speed", numberProp(&scroller::speed))
      .prop("backDistance", numberProp(&scroller::backDistance))
      .prop("distance", numberProp(&scroller::distance))
      .prop("worldUnit", numberProp(&scroller::worldUnit));

  using I = Item_Effect;
  // img_chip is bound as an Image, while f_img, b_img, f_img_2 and the two lock parts are bound as
  // the Graphic type. ribbon_controller refers to the Ribbon_Controller type registered next.
  r.add<I>("Item_Effect")
      .prop("this_rect", nodeHandleProp(&I::this_rect))
      .prop("image_tr", nodeHandleProp(&I::image_tr))
      .prop("text", componentProp<I, scene::Text>(&I::text))
      .prop("text2", componentProp<I, scene::Text>(&I::text2))
      .prop("textUnlock", componentProp<I, scene::Text>(&I::textUnlock))
      .prop("color", colorProp(&I::color))
      .prop("speed", numberProp(&I::speed))
      .prop("flare_tr", nodeHandleProp(&I::flare_tr))
      .prop("f_img", componentProp<I, scene::Graphic>(&I::f_img))
      .prop("b_img", componentProp<I, scene::Graphic>(&I::b_img))
      .prop("f_img_2", componentProp<I, scene::Graphic>(&I::f_img_2))
      .prop("img_chip", componentProp<I, scene::Image>(&I::img_chip))
      .prop("psys", componentProp<I, scene::ParticleEmitter>(&I::psys))
      .prop("ribbon_controller", componentProp<I, Ribbon_Controller>(&I::ribbon_controller))
      .prop("ribbon_group", componentProp<I, scene::CanvasGroup>(&I::ribbon_group))
      .prop("lock_trans", nodeHandleProp(&I::lock_trans))
      .prop("lock_up", componentProp<I, scene::Graphic>(&I::lock_up))
      .prop("lock_down", componentProp<I, scene::Graphic>(&I::lock_down))
      .prop("button", componentProp<I, scene::Button>(&I::button))
      .prop("hitZone", nodeHandleProp(&I::hitZone))
      .prop("text_inactive_color", colorProp(&I::text_inactive_color))
      .prop("image_lock_color", colorProp(&I::image_lock_color));
  r.add<Ribbon_Controller>("Ribbon_Controller")
      .prop("play_in_start", boolProp(&Ribbon_Controller::play_in_start))
      .prop("text", componentProp<Ribbon_Controller, scene::Text>(&Ribbon_Controller::text))
      .prop("anim", componentProp<Ribbon_Controller, scene::AnimationPlayer>(&Ribbon_Controller::anim));
  r.add<Ribbon>("Ribbon")
      .prop("_front", componentProp<Ribbon, scene::Graphic>(&Ribbon::_front))
      .prop("_back", componentProp<Ribbon, scene::Graphic>(&Ribbon::_back));
}

// The short aliases are local to this function and share one scope, so a new one needs an unused
// name: giving the same name to a different type would not compile.
void registerWidgets(scene::ComponentRegistry& r) {
  using V = ValidatableInputField;
  r.add<V>("ValidatableInputField")
      .prop("_inputField", componentProp<V, scene::InputField>(&V::_inputField))
      .prop("_validBackground", spriteProp(&V::_validBackground))
      .prop("_invalidBackground", spriteProp(&V::_invalidBackground))
      .prop("_errorMessageContainer", nodeHandleProp(&V::_errorMessageContainer))
      .prop("_errorMessage", componentProp<V, scene::Text>(&V::_errorMessage));
  using E = ValidateInputEmptiness;
  // validationType needs its own setter because it is an enum written in templates as a word,
  // which no shared helper reads.
  r.add<E>("ValidateInputEmptiness")
      .prop("validationType",
            [](E& e, PropertyInput& in) {
              int i = 0;
              // The index of the matched word is cast straight to scene::ContentType, so this list
              // has to keep the order of that enum. "Decimal" is third and gives i = 2, hence the
              // enumerator with value 2. A word inserted in the middle would shift the meaning of
              // those after it. On failure validationType is left unchanged.
              if (!in.choice({"None", "Integer", "Decimal", "Alphanumeric", "Name", "Email"}, i)) return false;
              e.validationType = static_cast<scene::ContentType>(i);
              return true;
            })
      .prop("warningGameobject", nodeHandleProp(&E::warningGameobject))
      .prop("borderImage", componentProp<E, scene::Graphic>(&E::borderImage))
      .prop("warningColor", colorProp(&E::warningColor))
      .prop("defaultColor", colorProp(&E::defaultColor));
  using W = EnableWhenValid;
  // The properties cover two colour pairs: placeholderColor and selectedColor, then defaultColor
  // and warningColor. Each is set separately, so a template can change one without the others.
  r.add<W>("EnableWhenValid")
      .prop("countryDropdown", componentProp<W, scene::Dropdown>(&W::countryDropdown))
      .prop("target", componentProp<W, scene::InputField>(&W::target))
      .prop("warningGameobject", nodeHandleProp(&W::warningGameobject))
      .prop("label", componentProp<W, scene::Text>(&W::label))
      .prop("placeholderColor", colorProp(&W::placeholderColor))
      .prop("selectedColor", colorProp(&W::selectedColor))
      .prop("borderImage", componentProp<W, scene::Graphic>(&W::borderImage))
      .prop("defaultColor", colorProp(&W::defaultColor))
      .prop("warningColor", colorProp(&W::warningColor));
  // pressedSize is a three-part vector and the only one here, so its setter is written in place
  // instead of through a shared helper.
  r.add<OnButtonClickScale>("OnButtonClickScale")
      .prop("_object", nodeHandleProp(&OnButtonClickScale::_object))
      .prop("pressedSize", [](OnButtonClickScale& c, PropertyInput& in) { return in.vec3(c.pressedSize); });
  using TC = OnToggleDownSwitchColor;
  r.add<TC>("OnToggleDownSwitchColor")
      .prop("toggledColor", colorProp(&TC::toggledColor))
      .prop("untoggledColor", colorProp(&TC::untoggledColor))
      .prop("graphic", componentProp<TC, scene::Graphic>(&TC::graphic));
  using TS = OnToggleDownSwitchSprite;
  r.add<TS>("OnToggleDownSwitchSprite")
      .prop("toggledSprite", spriteProp(&TS::toggledSprite))
      .prop("untoggledSprite", spriteProp(&TS::untoggledSprite))
      .prop("image", componentProp<TS, scene::Image>(&TS::image));
  using TP = OnToggleDownSwitchColor_TalkPanel;
  // Has its own colours and graphics under its own names. The toggledColor and untoggledColor
  // properties of OnToggleDownSwitchColor are not registered for this type, so a template can't
  // swap one component name for the other without changing the properties.
  r.add<TP>("OnToggleDownSwitchColor_TalkPanel")
      .prop("symbolToggledColor", colorProp(&TP::symbolToggledColor))
      .prop("symbolDefaultColor", colorProp(&TP::symbolDefaultColor))
      .prop("circleToggledColor", colorProp(&TP::circleToggledColor))
      .prop("circleDefaultColor", colorProp(&TP::circleDefaultColor))
      .prop("pressedColor", colorProp(&TP::pressedColor))
      .prop("symbolImage", componentProp<TP, scene::Graphic>(&TP::symbolImage))
      .prop("circleImage", componentProp<TP, scene::Graphic>(&TP::circleImage))
      .prop("circleImage2", componentProp<TP, scene::Graphic>(&TP::circleImage2));
  r.add<OnTriggerSwapColor>("OnTriggerSwapColor")
      .prop("downColor", colorProp(&OnTriggerSwapColor::downColor))
      .prop("graphic", componentProp<OnTriggerSwapColor, scene::Graphic>(&OnTriggerSwapColor::graphic));
  // _angle is read with in.integer in a setter of its own, as numberProp accepts only float
  // members. _ease goes through easeProp because it is neither a number nor a component reference.
  r.add<RandomToggle>("RandomToggle")
      .prop("_greenImage", componentProp<RandomToggle, scene::Graphic>(&RandomToggle::_greenImage))
      .prop("_grayImage", componentProp<RandomToggle, scene::Graphic>(&RandomToggle::_grayImage))
      .prop("_rectTransform", nodeHandleProp(&RandomToggle::_rectTransform))
      .prop("_ease", easeProp(&RandomToggle::_ease))
      .prop("_angle", [](RandomToggle& t, PropertyInput& in) { return in.integer(t._angle); });
  r.add<ButtonGlowAnimation>("ButtonGlowAnimation")
      .prop("_glow1", componentProp<ButtonGlowAnimation, scene::Graphic>(&ButtonGlowAnimation::_glow1))
      .prop("_glow2", componentProp<ButtonGlowAnimation, scene::Graphic>(&ButtonGlowAnimation::_glow2));
  r.add<ButtonLoader>("ButtonLoader").prop("_loader", componentProp<ButtonLoader, scene::Image>(&ButtonLoader::_loader));
  using U = UI_Button_Effects;
  // animate_glow is a flag and glow is the graphic, two separate properties. The scales and alpha
  // limits are stored as read, with no range or order check here, so maxAlpha and minAlpha are
  // taken as given.
  r.add<U>("UI_Button_Effects")
      .prop("back_particle", componentProp<U, scene::ParticleEmitter>(&U::back_particle))
      .prop("to_scale", numberProp(&U::to_scale))
      .prop("normal_scale", numberProp(&U::normal_scale))
      .prop("banner_rect", nodeHandleProp(&U::banner_rect))
      .prop("animate_glow", boolProp(&U::animate_glow))
      .prop("maxAlpha", numberProp(&U::maxAlpha))
      .prop("minAlpha", numberProp(&U::minAlpha))
      .prop("glow", componentProp<U, scene::Graphic>(&U::glow))
      .prop("shine_effect", componentProp<U, scene::Image>(&U::shine_effect));
  r.add<UI_Reset>("UI_Reset");
  r.add<RectFillbar>("RectFillbar");
  using P = UpperPanel;
  // These bindings are separate from the upperPanel properties of MenuManager, and filling one set
  // does not fill the other. The slider and the level text each come in a Regular and a Vip form,
  // with a property for each. _canvas is bound as a node, _canvasGroup as a component.
  r.add<P>("UpperPanel")
      .prop("_canvas", nodeHandleProp(&P::_canvas))
      .prop("_canvasGroup", componentProp<P, scene::CanvasGroup>(&P::_canvasGroup))
      .prop("_redChipsRectTransform", nodeHandleProp(&P::_redChipsRectTransform))
      .prop("_yellowChipsRectTransform", nodeHandleProp(&P::_yellowChipsRectTransform))
      .prop("_greenChipsRectTransform", nodeHandleProp(&P::_greenChipsRectTransform))
      .prop("_xpFillbarRectTransform", nodeHandleProp(&P::_xpFillbarRectTransform))
      .prop("_line", nodeHandleProp(&P::_line))
      .prop("_xpSliderRegular", componentProp<P, scene::Slider>(&P::_xpSliderRegular))
      .prop("_xpSliderVip", componentProp<P, scene::Slider>(&P::_xpSliderVip))
      .prop("_levelTextRegular", componentProp<P, scene::Text>(&P::_levelTextRegular))
      .prop("_levelTextVip", componentProp<P, scene::Text>(&P::_levelTextVip));
}

}  // namespace

// The only function here visible to other code, as the rest sit in the unnamed namespace. A new
// group of components has to be called from here to reach the registry. The registry is passed on
// by reference, so all four calls add to the caller's own object.
void registerLobbyComponents(scene::ComponentRegistry& registry) {
  registerLobbyTexts(registry);
  registerSignIn(registry);
  registerLobby(registry);
  registerWidgets(registry);
}

}  // namespace tess::shell
