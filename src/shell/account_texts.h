#pragma once
// The text components of the account screens: the side menu's labels (written when it starts and
// on every change of language), the profile panel's fixed labels (written on every show) and the
// registration screen's labels (written once, when it starts).

#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/lobby_texts.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::shell {

class Localization_MenuSettings : public LocalizationMember {
 public:
  Localization_MenuSettings() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  scene::Handle<scene::Text> txt_settings, txt_badges, txt_buychips, txt_support, txt_logout, txt_language, txt_sound,
      txt_music;
  void Translate() override;
};

// Written on every show of the profile panel.
class Localization_UserInfo : public LocalizationMember {
 public:
  Localization_UserInfo() : LocalizationMember(Writes::OnShow) {}
  scene::Handle<scene::Text> txt_games_played, txt_win_rate, txt_win_rate_description, txt_edit_name;
  void Translate() override;
};

// The registration screen is made anew for every show, so its labels are written once.
class Localization_RegistrationScreen : public LocalizationMember {
 public:
  Localization_RegistrationScreen() : LocalizationMember(Writes::OnShow) {}
  scene::Handle<scene::Text> txt_info_title, txt_info_description, txt_email_title, txt_password, txt_password_confirm,
      txt_register, txt_cancel, txt_info_additional;
  void Translate() override;
};

void registerAccountTexts(scene::ComponentRegistry& registry);

}  // namespace tess::shell
