#pragma once
// The text components of the shell's own screens beside the lobby's: the connecting notice, the
// lost-connection overlay, the rate-us and update popups and the no-ads notice.

#include "shell/localization_member.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::shell {

// The notice over the loading screen while the socket connects.
class Localization_Connecting : public LocalizationMember {
 public:
  Localization_Connecting() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_connecting;
  void Translate() override;
};

class Localization_LostConnection : public LocalizationMember {
 public:
  Localization_LostConnection() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef txt_title, txt_connecting;
  void Translate() override;
};

// The rate-us and the update popups of the offers.
class Localization_Offers : public LocalizationMember {
 public:
  Localization_Offers() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_rate_title, txt_rate, txt_later, txt_update_title, txt_update_text_1, txt_update_text_2, txt_update;
  void Translate() override;
};

class Localization_NoAdsAvailable : public LocalizationMember {
 public:
  Localization_NoAdsAvailable() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef txt_text, txt_ok;
  void Translate() override;
};

void registerShellTexts(scene::ComponentRegistry& registry);

}  // namespace tess::shell
