/*
 * Writes the localised labels of the table's popups and registers their components by name. Labels
 * with a fixed text sit in constant tables that serve twice: Translate writes through them, and
 * the registration at the end binds the same members. Lists and texts that take arguments stay out
 * of the tables, so Translate writes those separately and each is registered as a property of its
 * own.
 */
#include "table/table_popup_texts.h"

#include "localisation/texts.h"
#include "platform/scene/component_registry.h"

namespace tess::table {
namespace {

namespace lm = tess::LanguageManager;
using shell::LabelTable;
using shell::registerMember;
using shell::member_props::textListRef;

using CP = Localization_ChatPanel;
const LabelTable<CP> kChat{};

using GP = Localization_GiftPanel;
// The text is given as a function, not as a string, so a write after a language change picks up
// the new wording.
const LabelTable<GP> kGift{{"txt_title", &GP::txt_title, lm::Gameplay_GiftPanel_Title}};

using SL = Localization_SureLeave;
const LabelTable<SL> kSureLeave{{"txt_text", &SL::txt_text, lm::Gameplay_LeaveSure},
                                {"txt_yes", &SL::txt_yes, lm::Guest2_Yes},
                                {"txt_no", &SL::txt_no, lm::Guest2_No}};

using RG = Localization_RichGamePopup;
const LabelTable<RG> kRich{{"txt_title", &RG::txt_title, lm::Game_Rich},
                           {"txt_description", &RG::txt_description, lm::RichGamePopup_Description},
                           {"txt_buy", &RG::txt_buy, lm::RichGamePopup_BuyChips}};

using FL = Localization_FastGamePopupLobby;
const LabelTable<FL> kFastLobby{{"titleText", &FL::titleText, lm::Games_Fast_Game},
                                {"watchText", &FL::watchText, lm::Games_Fast_Watch}};

using FI = Localization_FastGamePopupInGame;
const LabelTable<FI> kFastInGame{};

}  // namespace

void Localization_ChatPanel::Translate() {
  for (std::size_t i = 0; i < txt_dialogues.size(); ++i) write(txt_dialogues[i], lm::Gameplay_ChatDialogue(static_cast<int>(i) + 1));
}

void Localization_GiftPanel::Translate() {
  kGift.write(*this);
  write(txt_gifts_buy, lm::Gameplay_GiftPanel_Buy());
}

void Localization_SureLeave::Translate() { kSureLeave.write(*this); }
void Localization_RichGamePopup::Translate() { kRich.write(*this); }

// Keeps the numbers before writing, because Translate reads the fields: a later language change
// repeats the description with the same values, and a Translate before the first call describes
// zeros.
void Localization_FastGamePopupLobby::SetValues(int amount, int score, float hours) {
  chipRequired = amount;
  endScore = score;
  timeBetweenVideos = hours;
  Translate();
}

void Localization_FastGamePopupLobby::Translate() {
  kFastLobby.write(*this);
  write(descriptionText, lm::Games_Fast_Description(chipRequired, endScore, timeBetweenVideos));
}

void Localization_FastGamePopupInGame::SetValues(int amount) {
  chipRequired = amount;
  Translate();
}

void Localization_FastGamePopupInGame::Translate() {
  // Calling an unset std::function throws, so an unset timeLeftText gives an empty time instead.
  // It is asked anew at each Translate, which is how the countdown moves.
  write(descriptionText, lm::Games_Fast_InGame_Description(timeLeftText ? timeLeftText() : std::string(), chipRequired));
}

void registerTablePopupTexts(scene::ComponentRegistry& r) {
  registerMember(r, "Localization_ChatPanel", kChat).prop("txt_dialogues", textListRef<CP>(&CP::txt_dialogues));
  registerMember(r, "Localization_GiftPanel", kGift).prop("txt_gifts_buy", textListRef<GP>(&GP::txt_gifts_buy));
  registerMember(r, "Localization_SureLeave", kSureLeave);
  registerMember(r, "Localization_RichGamePopup", kRich);
  registerMember(r, "Localization_FastGamePopupLobby", kFastLobby)
      .prop("descriptionText", shell::member_props::textRef<FL>(&FL::descriptionText));
  // The amount can also come from the scene's properties, so the description has one to name
  // before SetValues is called.
  registerMember(r, "Localization_FastGamePopupInGame", kFastInGame)
      .prop("descriptionText", shell::member_props::textRef<FI>(&FI::descriptionText))
      .prop("chipRequired", [](FI& c, scene::PropertyInput& in) { return in.integer(c.chipRequired); });
}

}  // namespace tess::table
