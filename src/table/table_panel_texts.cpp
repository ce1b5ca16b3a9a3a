/*
 * Fills the panels' labels: Translate fetches the texts from LanguageManager and writes them,
 * while SetValues stores its numbers first, so that a later change of language can repeat the
 * description with them.
 */
#include "table/table_panel_texts.h"

#include "localisation/texts.h"
#include "table/fast_game.h"

namespace tess::table {
void Localization_ChatPanel::Translate() {
  // Phrases count from 1: txt_dialogues[3] shows phrase 4.
  for (std::size_t i = 0; i < txt_dialogues.size(); ++i)
    write(txt_dialogues[i], LanguageManager::Gameplay_ChatDialogue(static_cast<int>(i) + 1));
}

void Localization_RichGamePopup::Translate() {
  write(description, LanguageManager::RichGamePopup_Description());
  write(buyChips, LanguageManager::RichGamePopup_BuyChips());
}

void Localization_FastGamePopupLobby::SetValues(int amount, int score, float hours) {
  chipRequired = amount;
  endScore = score;
  timeBetweenVideos = hours;
  Translate();
}

void Localization_FastGamePopupLobby::Translate() {
  write(titleText, LanguageManager::Games_Fast_Game());
  write(descriptionText, LanguageManager::Games_Fast_Description(chipRequired, endScore, timeBetweenVideos));
  write(watchText, LanguageManager::Games_Fast_Watch());
}

void Localization_FastGamePopupInGame::SetValues(int amount) {
  chipRequired = amount;
  Translate();
}

void Localization_FastGamePopupInGame::Translate() {
  // The time left is read at the call, so the label moves on only when Translate runs again.
  write(descriptionText, LanguageManager::Games_Fast_InGame_Description(FastGamePopup::TimeLeftText(), chipRequired));
}

}  // namespace tess::table
