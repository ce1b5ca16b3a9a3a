/*
 * Fills the labels of the reward screens in the current language. One table per component pairs a
 * property name, a label member and a text function; Translate writes from it and registration
 * exposes the same rows to templates, so a new fixed label needs just one row. The level sentence
 * takes an argument and is therefore handled outside its table.
 */
#include "rewards/rewards_texts.h"

#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/scene/component_registry.h"

namespace tess::rewards {
namespace {

namespace lm = tess::LanguageManager;
using shell::LabelTable;
using shell::registerMember;

using TWheel = Localization_Wheel;
// The text functions are listed uncalled, so the words are looked up when Translate runs and
// follow the language of that moment.
const LabelTable<TWheel> kWheel{{"txt_title", &TWheel::txt_title, lm::Menu_Wheel_Title},
                                {"txt_spin", &TWheel::txt_spin, lm::Menu_Wheel_Spin},
                                {"txt_stop", &TWheel::txt_stop, lm::Menu_Wheel_Stop},
                                {"txt_gift", &TWheel::txt_gift, lm::Flag_Congrats}};

using TBadge = Localization_BadgeLevelUp;
const LabelTable<TBadge> kBadgeLevelUp{{"txt_title", &TBadge::txt_title, lm::Flag_Congrats},
                                       {"txt_description", &TBadge::txt_description, lm::Badges_LevelUpDescription},
                                       {"txt_rewards", &TBadge::txt_rewards, lm::Badges_YourRewards},
                                       {"txt_claim", &TBadge::txt_claim, lm::Badges_ClaimButton},
                                       {"txt_next", &TBadge::txt_next, lm::Badges_NextBadgeText}};

using TLevelUp = Localization_LevelUp;
// txt_reached is left out because its text depends on the level; Translate and the registration
// below each add it by hand.
const LabelTable<TLevelUp> kLevelUp{{"txt_congrats", &TLevelUp::txt_congrats, lm::Flag_Congrats}};

using TCongrats = Localization_Congrats;
const LabelTable<TCongrats> kCongrats{{"txt_congrats", &TCongrats::txt_congrats, lm::Flag_Congrats},
                                      {"txt_text", &TCongrats::txt_text, lm::ChestPopUp}};

}  // namespace

// Both sizes are set explicitly, so switching from Russian to another language brings 55 back to
// 80.
void Localization_Wheel::Translate() {
  kWheel.write(*this);
  if (scene::Text* spin = txt_spin.get())
    spin->setFontSize(LanguageManager::language() == LanguageManager::Language::Russian ? kRussianSpinFontSize
                                                                                        : kSpinFontSize);
}

void Localization_BadgeLevelUp::Translate() { kBadgeLevelUp.write(*this); }

// The level is kept, so a later Translate can rebuild the sentence without the popup passing it
// again. It must be stored before the write.
void Localization_LevelUp::SetLevel(std::string reached) {
  level = std::move(reached);
  Translate();
}

void Localization_LevelUp::Translate() {
  kLevelUp.write(*this);
  write(txt_reached, lm::Levelup_Reached(level));
}

void Localization_Congrats::Translate() { kCongrats.write(*this); }

void registerRewardsTexts(scene::ComponentRegistry& r) {
  registerMember(r, "Localization_Wheel", kWheel);
  registerMember(r, "Localization_BadgeLevelUp", kBadgeLevelUp);
  registerMember(r, "Localization_LevelUp", kLevelUp)
      .prop("txt_reached", shell::member_props::textRef<TLevelUp>(&TLevelUp::txt_reached));
  registerMember(r, "Localization_Congrats", kCongrats);
}

}  // namespace tess::rewards
