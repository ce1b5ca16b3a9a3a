#pragma once
// The text components of the economy's screens: the store, the free chips, the VIP popups, the
// real-card offer form and the lobby's free-chips countdown.

#include <array>
#include <string>

#include "platform/render/sprites.h"
#include "platform/scene/dropdown.h"
#include "platform/scene/image.h"
#include "shell/localization_member.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::economy {

using shell::LocalizationMember;
using shell::TextRef;
using shell::TextRefs;

// The store. The "free" ribbons of the chip packs say how much the packs give on top; the store
// sets that share from its data (SetFreePercent). Without a share the ribbons say only "free".
class Localization_BuyChips : public LocalizationMember {
 public:
  Localization_BuyChips() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef txt_tab_red, txt_tab_gold, txt_tab_vip, txt_tab_offer, txt_best_seller, txt_best_value;
  TextRef txt_vip_week, txt_vip_month, txt_vip_year;
  TextRefs txt_free, txt_free2;  // four each
  TextRefs txt_chips;            // the word under the packs' amounts
  TextRef playingCardsText, vipPlayingCardsText, bonusText, vipBonusText;
  int freePercent = 0;

  void SetFreePercent(int percent);
  void Translate() override;
};

class Localization_FreeChips : public LocalizationMember {
 public:
  Localization_FreeChips() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef txt_title, txt_video, txt_friend, txt_watch_title, txt_watch_description, txt_watch;
  void Translate() override;
};

class Localization_VIP_Buy : public LocalizationMember {
 public:
  Localization_VIP_Buy() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_flag, txt_week, txt_month, txt_year;
  void Localize() { Translate(); }
  void Translate() override;
};

class Localization_VIP_EditName : public LocalizationMember {
 public:
  Localization_VIP_EditName() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_save, txt_cancel, txt_placeholder;
  void Localize() { Translate(); }
  void Translate() override;
};

class Localization_VIP_Expired : public LocalizationMember {
 public:
  Localization_VIP_Expired() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_text, txt_button;
  void Localize() { Translate(); }
  void Translate() override;
};

// The VIP advantages: seven lines, smaller in Armenian (49) than otherwise (58).
class Localization_VIP_Info : public LocalizationMember {
 public:
  static constexpr float kArmenianFontSize = 49.f;
  static constexpr float kFontSize = 58.f;

  Localization_VIP_Info() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_flag, txt_button;
  std::array<TextRef, 7> txt_text{};  // txt_text_1 to txt_text_7
  void Localize() { Translate(); }
  void Translate() override;
};

// The real-card offer's form and its answers. The country list always starts with its caption
// option ("Country"), written in the current language.
class Localization_RealCardOffer : public LocalizationMember {
 public:
  Localization_RealCardOffer() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef txt_title, txt_fill, txt_full_name, txt_email, txt_city, txt_address, txt_zip, txt_phone, txt_submit,
      txt_cancel, txt_fail_title, txt_success_title, txt_cancel_title, txt_cancel_button, txt_yes, txt_no, txt_ok;
  scene::Handle<scene::Dropdown> countryDropdown;
  void Translate() override;
};

// The lobby's free-chips countdown: its label, and per language the picture beside it, that
// picture's size and the places of the timer and of the label.
class Localization_CountDownTimer : public LocalizationMember {
 public:
  struct Layout {
    scene::Vec2 imageSize, timerPosition, textPosition;
  };
  static const std::array<Layout, 3> kLayouts;  // Armenian, English, Russian

  Localization_CountDownTimer() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef txt_getcoins;
  scene::Handle<scene::Image> MyImageComponent;
  render::SpriteHandle img_arm, img_eng, img_rus;
  scene::NodeHandle Timer;
  TextRef ThreeText;
  void Translate() override;
};

void registerEconomyTexts(scene::ComponentRegistry& registry);

}  // namespace tess::economy
