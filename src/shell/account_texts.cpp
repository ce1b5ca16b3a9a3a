/*
 * Fills the fixed labels of the side menu, the profile panel and the registration screen, and
 * makes the three components known to the component registry. Each Translate() asks the language
 * manager for its texts on every call and keeps no copy, so a repeated call shows whatever those
 * functions return at that moment. When a call happens is decided by the Writes value that each
 * constructor hands to the base class, not here.
 */
#include "shell/account_texts.h"

#include <initializer_list>
#include <utility>

#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"

namespace tess::shell {

namespace lm = tess::LanguageManager;

void Localization_MenuSettings::Translate() {
  write(txt_settings, lm::Settings_Settings());
  write(txt_badges, lm::Settings_Badges());
  write(txt_buychips, lm::Settings_BuyChips());
  write(txt_support, lm::Settings_Support());
  write(txt_logout, lm::Settings_Logout());
  write(txt_language, lm::Settings_Language());
  write(txt_sound, lm::Settings_Sound());
  write(txt_music, lm::Settings_Music());
}

// Writes captions only: no count or rate of the player passes through here.
void Localization_UserInfo::Translate() {
  write(txt_games_played, lm::UserInfo_GamesPlayed());
  write(txt_win_rate, lm::UserInfo_WinRate());
  write(txt_win_rate_description, lm::UserInfo_WinRateDescription());
  write(txt_edit_name, lm::UserInfo_EditName());
}

void Localization_RegistrationScreen::Translate() {
  write(txt_info_title, lm::RegistrationScreen_InfoTitle());
  write(txt_info_description, lm::RegistrationScreen_InfoDescription());
  write(txt_email_title, lm::RegistrationScreen_EmailTitle());
  write(txt_password, lm::RegistrationScreen_Password());
  write(txt_password_confirm, lm::RegistrationScreen_PasswordConfirm());
  write(txt_register, lm::RegistrationScreen_Register());
  write(txt_cancel, lm::RegistrationScreen_Cancel());
  write(txt_info_additional, lm::RegistrationScreen_InfoAdditional());
}

// Pairs each label's name, as text, with the member that holds its handle. The compiler does not
// compare the two spellings, so a renamed member needs its string checked by hand. A new label
// needs its handle in the class, a write() in Translate() and an entry here.
void registerAccountTexts(scene::ComponentRegistry& r) {
  using R = Localization_RegistrationScreen;
  registerTextLabels<R>(r, "Localization_RegistrationScreen",
            {{"txt_info_title", &R::txt_info_title}, {"txt_info_description", &R::txt_info_description},
             {"txt_email_title", &R::txt_email_title}, {"txt_password", &R::txt_password},
             {"txt_password_confirm", &R::txt_password_confirm}, {"txt_register", &R::txt_register},
             {"txt_cancel", &R::txt_cancel}, {"txt_info_additional", &R::txt_info_additional}});
  using U = Localization_UserInfo;
  registerTextLabels<U>(r, "Localization_UserInfo",
            {{"txt_games_played", &U::txt_games_played}, {"txt_win_rate", &U::txt_win_rate},
             {"txt_win_rate_description", &U::txt_win_rate_description}, {"txt_edit_name", &U::txt_edit_name}});
  using M = Localization_MenuSettings;
  registerTextLabels<M>(r, "Localization_MenuSettings",
            {{"txt_settings", &M::txt_settings}, {"txt_badges", &M::txt_badges}, {"txt_buychips", &M::txt_buychips},
             {"txt_support", &M::txt_support}, {"txt_logout", &M::txt_logout}, {"txt_language", &M::txt_language},
             {"txt_sound", &M::txt_sound}, {"txt_music", &M::txt_music}});
}

}  // namespace tess::shell
