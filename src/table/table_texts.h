#pragma once
// The labels of the table menu (`Localization_GameMenu`): the bidding panel's buttons, the
// announcement answer, the score strip and the waiting panel, written when the menu starts and
// again on every change of language.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"

namespace tess::table {

class Localization_GameMenu : public scene::Component {
 public:
  scene::Handle<scene::Text> txt_talk, txt_pass, txt_contra, txt_contra2, txt_recontra, txt_capot, txt_announce,
      txt_cancelAnnounce, txt_us, txt_them, txt_waiting, _selectPartnersText;

  void Localize();

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  Subscription languageChange_;
};

// The labels by their template names, for the registration.
std::vector<std::pair<const char*, scene::Handle<scene::Text> Localization_GameMenu::*>> gameMenuLabels();

// The labels of the round's score sheet (`Localization_EndRound`): the two sides and the names of
// the rows, written each time the sheet is shown.
class Localization_EndRound : public scene::Component {
 public:
  scene::Handle<scene::Text> txt_us, txt_them, txt_order, txt_taken, txt_tierce, txt_blot, txt_50, txt_1004x,
      txt_total;

  void Translate();

 protected:
  void onEnable() override { Translate(); }
};
std::vector<std::pair<const char*, scene::Handle<scene::Text> Localization_EndRound::*>> endRoundLabels();

// The labels of the game end screen (`Localization_EndGame`), written each time it is shown; the
// share button's label is smaller in Russian, whose word is longer.
class Localization_EndGame : public scene::Component {
 public:
  static constexpr float kShareSize = 44.f;
  static constexpr float kShareSizeRussian = 44.f * 93.f / 134.f;

  scene::Handle<scene::Text> txt_finalScore0, txt_finalScore1, txt_us0, txt_us1, txt_them0, txt_them1, txt_won,
      txt_lost, txt_newBest, txt_share, txt_replay, txt_replayYes, txt_replayNo, txt_newGame1, txt_newGame2,
      txt_newGameYes, txt_newGameNo;

  void Translate();

 protected:
  void onEnable() override { Translate(); }
};
std::vector<std::pair<const char*, scene::Handle<scene::Text> Localization_EndGame::*>> endGameLabels();

// The labels of the table's settings slide-in (`Localization_GameSettings`), written when it starts
// and again on every change of language.
class Localization_GameSettings : public scene::Component {
 public:
  scene::Handle<scene::Text> txt_settings, txt_sound, txt_music, txt_language, txt_leave, txt_leaveSure, txt_yes,
      txt_no;

  void Translate();

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  Subscription languageChange_;
};
std::vector<std::pair<const char*, scene::Handle<scene::Text> Localization_GameSettings::*>> gameSettingsLabels();

}  // namespace tess::table
