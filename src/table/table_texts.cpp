/*
 * Ties the labels of the table's four text components to the functions that return their words.
 * One constant table per component serves two ends: registerTableTexts hands it to the registry
 * under the component's name, and Translate writes its texts into the labels of one instance. When
 * Translate runs is decided by the Writes mode each constructor passes on, not here. A new label
 * needs both a TextRef member in the class and a row in its table, since the row is what names it
 * and what fills it.
 */
#include "table/table_texts.h"

#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/scene/component_registry.h"

namespace tess::table {
namespace {

namespace lm = tess::LanguageManager;
using shell::LabelTable;
using shell::registerMember;

using GM = Localization_GameMenu;
// A row holds the template's name for the label, the member, and the text function itself rather
// than its result, so each write asks again and gets the words of the language then in force.
const LabelTable<GM> kGameMenu{{"txt_talk", &GM::txt_talk, lm::Gameplay_Take},
                               {"txt_pass", &GM::txt_pass, lm::Gameplay_Pass},
                               {"txt_contra", &GM::txt_contra, lm::Gameplay_Contra},
                               {"txt_contra2", &GM::txt_contra2, lm::Gameplay_Contra},
                               {"txt_recontra", &GM::txt_recontra, lm::Gameplay_Recontra},
                               {"txt_capot", &GM::txt_capot, lm::Gameplay_Capot},
                               {"txt_announce", &GM::txt_announce, lm::Gameplay_Announce},
                               {"txt_cancelAnnounce", &GM::txt_cancelAnnounce, lm::Gameplay_CancelAnnounce},
                               {"txt_us", &GM::txt_us, lm::Gameplay_Us},
                               {"txt_them", &GM::txt_them, lm::Gameplay_Them},
                               {"txt_waiting", &GM::txt_waiting, lm::Gameplay_Waiting},
                               {"_selectPartnersText", &GM::_selectPartnersText, lm::Friends_SelectPartnerDescription}};

// A function although the text never changes, because a row takes a text function and not a
// string.
std::string fifty() { return "50"; }
// Joined anew at each call, so the part after "100/" follows the language.
std::string hundredAndFourOfAKind() { return "100/" + lm::Gameplay_4x(); }

using ER = Localization_EndRound;
const LabelTable<ER> kEndRound{{"txt_us", &ER::txt_us, lm::Gameplay_Us},
                               {"txt_them", &ER::txt_them, lm::Gameplay_Them},
                               {"txt_order", &ER::txt_order, lm::Gameplay_Order},
                               {"txt_taken", &ER::txt_taken, lm::Gameplay_Taken},
                               {"txt_tierce", &ER::txt_tierce, lm::Gameplay_Tierce},
                               {"txt_blot", &ER::txt_blot, lm::Gameplay_Blot},
                               {"txt_50", &ER::txt_50, fifty},
                               {"txt_1004x", &ER::txt_1004x, hundredAndFourOfAKind},
                               {"txt_total", &ER::txt_total, lm::Gameplay_Total}};

using EG = Localization_EndGame;
// Labels that show the same words, such as the two final scores or the two Yes buttons, still need
// a row each, because a row fills one member only.
const LabelTable<EG> kEndGame{{"txt_finalScore0", &EG::txt_finalScore0, lm::Gameplay_FinalScore},
                              {"txt_finalScore1", &EG::txt_finalScore1, lm::Gameplay_FinalScore},
                              {"txt_us0", &EG::txt_us0, lm::Gameplay_Us},
                              {"txt_us1", &EG::txt_us1, lm::Gameplay_Us},
                              {"txt_them0", &EG::txt_them0, lm::Gameplay_Them},
                              {"txt_them1", &EG::txt_them1, lm::Gameplay_Them},
                              {"txt_won", &EG::txt_won, lm::Flag_YouWon},
                              {"txt_lost", &EG::txt_lost, lm::Flag_YouLost},
                              {"txt_newBest", &EG::txt_newBest, lm::End_NewBest},
                              {"txt_share", &EG::txt_share, lm::End_Share},
                              {"txt_replay", &EG::txt_replay, lm::End_Replay},
                              {"txt_replayYes", &EG::txt_replayYes, lm::Guest2_Yes},
                              {"txt_replayNo", &EG::txt_replayNo, lm::Guest2_No},
                              {"txt_newGame1", &EG::txt_newGame1, lm::End_Newgame1},
                              {"txt_newGame2", &EG::txt_newGame2, lm::End_Newgame2},
                              {"txt_newGameYes", &EG::txt_newGameYes, lm::Guest2_Yes},
                              {"txt_newGameNo", &EG::txt_newGameNo, lm::Guest2_No}};

using GS = Localization_GameSettings;
const LabelTable<GS> kGameSettings{{"txt_settings", &GS::txt_settings, lm::Settings_Settings},
                                   {"txt_sound", &GS::txt_sound, lm::Settings_Sound},
                                   {"txt_music", &GS::txt_music, lm::Settings_Music},
                                   {"txt_language", &GS::txt_language, lm::Settings_Language},
                                   {"txt_leave", &GS::txt_leave, lm::Settings_Leave}};

}  // namespace

void Localization_GameMenu::Translate() { kGameMenu.write(*this); }
void Localization_EndRound::Translate() { kEndRound.write(*this); }

// The table carries texts only, so the one label whose size depends on the language is handled
// after the write.
void Localization_EndGame::Translate() {
  kEndGame.write(*this);
  // Both sizes are set explicitly: 44 * 93 / 134 is about 30.5 for Russian, and 44 otherwise, so
  // leaving Russian restores the larger label. A share label that is not there is skipped.
  if (scene::Text* share = txt_share.get())
    share->setFontSize(lm::language() == lm::Language::Russian ? kShareSizeRussian : kShareSize);
}

void Localization_GameSettings::Translate() { kGameSettings.write(*this); }

// The strings are the component names templates use, so they must stay in step with the templates.
void registerTableTexts(scene::ComponentRegistry& r) {
  registerMember(r, "Localization_GameMenu", kGameMenu);
  registerMember(r, "Localization_EndRound", kEndRound);
  registerMember(r, "Localization_EndGame", kEndGame);
  registerMember(r, "Localization_GameSettings", kGameSettings);
}

}  // namespace tess::table
