/*
 * Ties the account screens' component names to their classes and their template properties to
 * class fields. Small helpers turn a member pointer into a property reader, and one function adds
 * the components to the registry it is given.
 */
#include "shell/account_components.h"

#include "platform/scene/component_registry.h"
#include "shell/account_popups.h"
#include "shell/account_texts.h"
#include "shell/blocked_user_popup.h"
#include "shell/friends_popup.h"
#include "shell/menu_settings.h"
#include "shell/registration_screen.h"
#include "shell/settings_screen.h"
#include "shell/template_props.h"
#include "shell/user_info_panel.h"

namespace tess::shell {
namespace {

using scene::PropertyInput;

// Returns a reader for one text field. The member pointer is captured by value, so the reader
// stays valid after this call, and the input's own result is passed on to the caller.
template <class T>
auto stringProp(std::string T::*member) {
  return [member](T& c, PropertyInput& in) { return in.string(c.*member); };
}
// The same for float fields; a field of another number type does not match the parameter and fails
// to compile.
template <class T>
auto numberProp(float T::*member) {
  return [member](T& c, PropertyInput& in) { return in.number(c.*member); };
}
// The same for colours.
template <class T>
auto colorProp(render::Color T::*member) {
  return [member](T& c, PropertyInput& in) { return in.color(c.*member); };
}

}  // namespace

// The names and property keys are plain strings that the compiler can't check against the
// templates, so renaming a class or a field must leave them as they are unless the templates
// change too.
void registerAccountComponents(scene::ComponentRegistry& r) {
  registerAccountTexts(r);
  r.add<MenuSettings>("MenuSettings")
      .prop("settingsScreenTemplate", stringProp(&MenuSettings::settingsScreenTemplate))
      .prop("screenContainer", props::nodeHandleProp(&MenuSettings::screenContainer))
      .prop("supportChatLink", stringProp(&MenuSettings::supportChatLink))
      .prop("supportEmailLink", stringProp(&MenuSettings::supportEmailLink));
  r.add<SettingsScreen>("SettingsScreen").prop("pagesHost", stringProp(&SettingsScreen::pagesHost));
  r.add<LogoutPopup>("LogoutPopup");
  r.add<DeleteAccountPopup>("DeleteAccountPopup");
  r.add<AccountIssuesPopup>("AccountIssuesPopup");
  using U = UserInfoPanel;
  r.add<U>("UserInfoPanel")
      .prop("moveTime", numberProp(&U::moveTime))
      .prop("menuFadeColor", colorProp(&U::menuFadeColor))
      .prop("menuFadeColor2", colorProp(&U::menuFadeColor2))
      .prop("simpleColor", colorProp(&U::simpleColor))
      .prop("vipColor", colorProp(&U::vipColor))
      .prop("frameSprites", props::spriteListProp(&U::frameSprites));
  // The boolean has no helper here, so its reader is written out in place.
  r.add<RegistrationManager>("RegistrationManager")
      .prop("screenTemplate", stringProp(&RegistrationManager::screenTemplate))
      .prop("container", props::nodeHandleProp(&RegistrationManager::container))
      .prop("dontDestroyOnLoad", [](RegistrationManager& m, PropertyInput& in) { return in.boolean(m.dontDestroyOnLoad); });
  r.add<RegistrationScreen>("RegistrationScreen");
  // The sprite fields are likewise read by lambdas of their own.
  r.add<FriendsPopup>("FriendsPopup")
      .prop("wrongPasswordSprite", [](FriendsPopup& f, PropertyInput& in) { return in.sprite(f.wrongPasswordSprite); })
      .prop("unavailableSprite", [](FriendsPopup& f, PropertyInput& in) { return in.sprite(f.unavailableSprite); });
  r.add<BlockedUserPopup>("BlockedUserPopup")
      .prop("supportChatLink", stringProp(&BlockedUserPopup::supportChatLink))
      .prop("supportEmailLink", stringProp(&BlockedUserPopup::supportEmailLink));
}

}  // namespace tess::shell
