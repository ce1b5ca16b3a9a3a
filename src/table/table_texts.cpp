#include "table/table_texts.h"

#include "localisation/language.h"
#include "localisation/texts.h"

namespace tess::table {
namespace {

void write(const scene::Handle<scene::Text>& label, const std::string& text) {
  if (scene::Text* t = label.get()) t->setText(text);
}

}  // namespace

void Localization_GameMenu::Localize() {
  write(txt_talk, LanguageManager::Gameplay_Take());
  write(txt_pass, LanguageManager::Gameplay_Pass());
  write(txt_contra, LanguageManager::Gameplay_Contra());
  write(txt_contra2, LanguageManager::Gameplay_Contra());
  write(txt_recontra, LanguageManager::Gameplay_Recontra());
  write(txt_capot, LanguageManager::Gameplay_Capot());
  write(txt_announce, LanguageManager::Gameplay_Announce());
  write(txt_cancelAnnounce, LanguageManager::Gameplay_CancelAnnounce());
  write(txt_us, LanguageManager::Gameplay_Us());
  write(txt_them, LanguageManager::Gameplay_Them());
  write(txt_waiting, LanguageManager::Gameplay_Waiting());
  write(_selectPartnersText, LanguageManager::Friends_SelectPartnerDescription());
}

void Localization_GameMenu::onStart() {
  Localize();
  scene::Handle<Localization_GameMenu> self(this);
  languageChange_ = LanguageManager::OnLanguageChange().subscribe([self] {
    if (Localization_GameMenu* l = self.get()) l->Localize();
  });
}

void Localization_GameMenu::onDestroy() { languageChange_ = {}; }

std::vector<std::pair<const char*, scene::Handle<scene::Text> Localization_GameMenu::*>> gameMenuLabels() {
  using L = Localization_GameMenu;
  return {{"txt_talk", &L::txt_talk},       {"txt_pass", &L::txt_pass},
          {"txt_contra", &L::txt_contra},  {"txt_contra2", &L::txt_contra2},   {"txt_recontra", &L::txt_recontra},
          {"txt_capot", &L::txt_capot},     {"txt_announce", &L::txt_announce},
          {"txt_cancelAnnounce", &L::txt_cancelAnnounce}, {"txt_us", &L::txt_us},
          {"txt_them", &L::txt_them},       {"txt_waiting", &L::txt_waiting},
          {"_selectPartnersText", &L::_selectPartnersText}};
}

void Localization_EndRound::Translate() {
  namespace lm = LanguageManager;
  write(txt_us, lm::Gameplay_Us());
  write(txt_them, lm::Gameplay_Them());
  write(txt_order, lm::Gameplay_Order());
  write(txt_taken, lm::Gameplay_Taken());
  write(txt_tierce, lm::Gameplay_Tierce());
  write(txt_blot, lm::Gameplay_Blot());
  write(txt_50, "50");
  write(txt_1004x, "100/" + lm::Gameplay_4x());
  write(txt_total, lm::Gameplay_Total());
}

std::vector<std::pair<const char*, scene::Handle<scene::Text> Localization_EndRound::*>> endRoundLabels() {
  using L = Localization_EndRound;
  return {{"txt_us", &L::txt_us},       {"txt_them", &L::txt_them},   {"txt_order", &L::txt_order},
          {"txt_taken", &L::txt_taken}, {"txt_tierce", &L::txt_tierce}, {"txt_blot", &L::txt_blot},
          {"txt_50", &L::txt_50},       {"txt_1004x", &L::txt_1004x}, {"txt_total", &L::txt_total}};
}

void Localization_EndGame::Translate() {
  namespace lm = LanguageManager;
  for (const auto* t : {&txt_finalScore0, &txt_finalScore1}) write(*t, lm::Gameplay_FinalScore());
  for (const auto* t : {&txt_us0, &txt_us1}) write(*t, lm::Gameplay_Us());
  for (const auto* t : {&txt_them0, &txt_them1}) write(*t, lm::Gameplay_Them());
  write(txt_won, lm::Flag_YouWon());
  write(txt_lost, lm::Flag_YouLost());
  write(txt_newBest, lm::End_NewBest());
  write(txt_share, lm::End_Share());
  if (scene::Text* share = txt_share.get())
    share->setFontSize(lm::language() == lm::Language::Russian ? kShareSizeRussian : kShareSize);
  write(txt_replay, lm::End_Replay());
  write(txt_newGame1, lm::End_Newgame1());
  write(txt_newGame2, lm::End_Newgame2());
  for (const auto* t : {&txt_replayYes, &txt_newGameYes}) write(*t, lm::Guest2_Yes());
  for (const auto* t : {&txt_replayNo, &txt_newGameNo}) write(*t, lm::Guest2_No());
}

std::vector<std::pair<const char*, scene::Handle<scene::Text> Localization_EndGame::*>> endGameLabels() {
  using L = Localization_EndGame;
  return {{"txt_finalScore0", &L::txt_finalScore0}, {"txt_finalScore1", &L::txt_finalScore1},
          {"txt_us0", &L::txt_us0},                 {"txt_us1", &L::txt_us1},
          {"txt_them0", &L::txt_them0},             {"txt_them1", &L::txt_them1},
          {"txt_won", &L::txt_won},                 {"txt_lost", &L::txt_lost},
          {"txt_newBest", &L::txt_newBest},         {"txt_share", &L::txt_share},
          {"txt_replay", &L::txt_replay},           {"txt_replayYes", &L::txt_replayYes},
          {"txt_replayNo", &L::txt_replayNo},       {"txt_newGame1", &L::txt_newGame1},
          {"txt_newGame2", &L::txt_newGame2},       {"txt_newGameYes", &L::txt_newGameYes},
          {"txt_newGameNo", &L::txt_newGameNo}};
}

void Localization_GameSettings::Translate() {
  namespace lm = LanguageManager;
  write(txt_settings, lm::Settings_Settings());
  write(txt_sound, lm::Settings_Sound());
  write(txt_music, lm::Settings_Music());
  write(txt_language, lm::Settings_Language());
  write(txt_leave, lm::Settings_Leave());
  write(txt_leaveSure, lm::Gameplay_LeaveSure());
  write(txt_yes, lm::Guest2_Yes());
  write(txt_no, lm::Guest2_No());
}

void Localization_GameSettings::onStart() {
  Translate();
  scene::Handle<Localization_GameSettings> self(this);
  languageChange_ = LanguageManager::OnLanguageChange().subscribe([self] {
    if (Localization_GameSettings* l = self.get()) l->Translate();
  });
}

void Localization_GameSettings::onDestroy() { languageChange_ = {}; }

std::vector<std::pair<const char*, scene::Handle<scene::Text> Localization_GameSettings::*>> gameSettingsLabels() {
  using L = Localization_GameSettings;
  return {{"txt_settings", &L::txt_settings}, {"txt_sound", &L::txt_sound},   {"txt_music", &L::txt_music},
          {"txt_language", &L::txt_language}, {"txt_leave", &L::txt_leave},   {"txt_leaveSure", &L::txt_leaveSure},
          {"txt_yes", &L::txt_yes},           {"txt_no", &L::txt_no}};
}

}  // namespace tess::table
