#pragma once
// The text components of the table's own screens: the table menu, the round's score sheet, the game
// end screen and the settings slide-in.

#include "shell/localization_member.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::table {

using shell::LocalizationMember;
using shell::TextRef;

// The table menu: the bidding panel's buttons, the announcement answer, the score strip, the
// waiting label and the friends game's partner choice; written when the menu starts and again on
// every change of language.
class Localization_GameMenu : public LocalizationMember {
 public:
  Localization_GameMenu() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef txt_talk, txt_pass, txt_contra, txt_contra2, txt_recontra, txt_capot, txt_announce, txt_cancelAnnounce,
      txt_us, txt_them, txt_waiting, _selectPartnersText;
  void Translate() override;
};

// The round's score sheet: the two sides and the names of the rows, written each time it is shown.
class Localization_EndRound : public LocalizationMember {
 public:
  Localization_EndRound() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_us, txt_them, txt_order, txt_taken, txt_tierce, txt_blot, txt_50, txt_1004x, txt_total;
  void Translate() override;
};

// The game end screen, written each time it is shown; the share button's label is smaller in
// Russian, whose word is longer.
class Localization_EndGame : public LocalizationMember {
 public:
  static constexpr float kShareSize = 44.f;
  static constexpr float kShareSizeRussian = 44.f * 93.f / 134.f;

  Localization_EndGame() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_finalScore0, txt_finalScore1, txt_us0, txt_us1, txt_them0, txt_them1, txt_won, txt_lost, txt_newBest,
      txt_share, txt_replay, txt_replayYes, txt_replayNo, txt_newGame1, txt_newGame2, txt_newGameYes, txt_newGameNo;
  void Translate() override;
};

// The table's settings slide-in, written when it starts and again on every change of language (the
// leave confirmation inside it has its own component).
class Localization_GameSettings : public LocalizationMember {
 public:
  Localization_GameSettings() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef txt_settings, txt_sound, txt_music, txt_language, txt_leave;
  void Translate() override;
};

void registerTableTexts(scene::ComponentRegistry& registry);

}  // namespace tess::table
