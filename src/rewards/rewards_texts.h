#pragma once
// The text components of the rewards' screens: the fortune wheel, the badge level-up, the level-up
// popup and the chest's congratulation.

#include <string>

#include "shell/localization_member.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::rewards {

using shell::LocalizationMember;
using shell::TextRef;

// Written on every show and on every change of language from its start; the spin label is
// smaller in Russian (55) than otherwise (80).
class Localization_Wheel : public LocalizationMember {
 public:
  static constexpr float kRussianSpinFontSize = 55.f;
  static constexpr float kSpinFontSize = 80.f;

  Localization_Wheel() : LocalizationMember(Writes::OnShowAndLanguageChange) {}
  TextRef txt_title, txt_spin, txt_stop, txt_gift;
  void Translate() override;
};

class Localization_BadgeLevelUp : public LocalizationMember {
 public:
  Localization_BadgeLevelUp() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef txt_title, txt_description, txt_rewards, txt_claim, txt_next;
  void Translate() override;
};

// The level-up popup; the level reached is the popup's (SetLevel).
class Localization_LevelUp : public LocalizationMember {
 public:
  Localization_LevelUp() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_congrats, txt_reached;
  std::string level;
  void SetLevel(std::string reached);
  void Translate() override;
};

class Localization_Congrats : public LocalizationMember {
 public:
  Localization_Congrats() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef txt_congrats, txt_text;
  void Translate() override;
};

void registerRewardsTexts(scene::ComponentRegistry& registry);

}  // namespace tess::rewards
