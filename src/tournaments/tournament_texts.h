#pragma once
// The text components of the tournament screens: the information and history screens, the list of
// games, the table choice, the join and result popups, the dashboard's parts and the unlock notice.

#include "shell/localization_member.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::tournaments {

using shell::LocalizationMember;
using shell::TextRef;

// The table of points a tournament game gives.
class Localization_Tournament_Calculations_Popup : public LocalizationMember {
 public:
  Localization_Tournament_Calculations_Popup() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_title, txt_description, txt_points;
  void Translate() override;
};

// The tournaments' description.
class Localization_Tournament_About : public LocalizationMember {
 public:
  Localization_Tournament_About() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_title_1, txt_title_2;
  void Translate() override;
};

// The list of a tournament's games.
class Localization_Tournament_GameList : public LocalizationMember {
 public:
  Localization_Tournament_GameList() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_score, txt_status, txt_position, txt_reward, txt_play;
  void Translate() override;
};

// The status button of a game in that list.
class Localization_Tournament_GameList_Status_Button : public LocalizationMember {
 public:
  Localization_Tournament_GameList_Status_Button() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_play, txt_active, txt_completed;
  void Translate() override;
};

// The tournament's choice of table.
// The bigger tables give more points: +20 and +40.
class Localization_Tournament_GamePick : public LocalizationMember {
 public:
  Localization_Tournament_GamePick() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_title, txt_points_1, txt_points_2, txt_micro, txt_big, txt_professional;
  void Translate() override;
};

// The tournament history.
class Localization_Tournament_History : public LocalizationMember {
 public:
  Localization_Tournament_History() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_title, txt_history, txt_game_history, txt_game_type, txt_place, txt_score;
  void Translate() override;
};

// The join popup.
class Localization_Tournament_Join : public LocalizationMember {
 public:
  Localization_Tournament_Join() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_join, txt_more;
  void Translate() override;
};

// The tournament result after a game.
class Localization_Tournament_GameEnd : public LocalizationMember {
 public:
  Localization_Tournament_GameEnd() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_your_score, txt_total_score, txt_my_position, txt_go_to;
  void Translate() override;
};

// A table of a tournament room list.
class Localization_Tournament_TableItem : public LocalizationMember {
 public:
  Localization_Tournament_TableItem() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_play, txt_pts;
  void Translate() override;
};

// The dashboard's choice of table.
class Localization_Tournament_Dashboard_Choose_Table : public LocalizationMember {
 public:
  Localization_Tournament_Dashboard_Choose_Table() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_title, txt_micro, txt_big, txt_professional;
  void Translate() override;
};

// The dashboard's end of a tournament.
class Localization_Tournament_Dashboard_Finish : public LocalizationMember {
 public:
  Localization_Tournament_Dashboard_Finish() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_title, txt_final_score, txt_ok;
  void Translate() override;
};

// The dashboard's games.
class Localization_Tournament_Dashboard_Games : public LocalizationMember {
 public:
  Localization_Tournament_Dashboard_Games() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_games, txt_play_all, txt_games_played;
  void Translate() override;
};

// The dashboard's header with the time left.
class Localization_Tournament_Dashboard_Header : public LocalizationMember {
 public:
  Localization_Tournament_Dashboard_Header() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_header, txt_left, txt_days, txt_hours, txt_mins, txt_sec;
  void Translate() override;
};

// The dashboard's reminder.
class Localization_Tournament_Dashboard_Reminder : public LocalizationMember {
 public:
  Localization_Tournament_Dashboard_Reminder() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_text, txt_play_games, txt_ok;
  void Translate() override;
};

// The dashboard's results.
class Localization_Tournament_Dashboard_Result : public LocalizationMember {
 public:
  Localization_Tournament_Dashboard_Result() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_results, txt_last_score, txt_your_reward, txt_leaderboard;
  void Translate() override;
};

// The dashboard's rewards.
class Localization_Tournament_Dashboard_Rewards_Shop : public LocalizationMember {
 public:
  Localization_Tournament_Dashboard_Rewards_Shop() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_rewards, txt_reward_title, txt_reward_list, txt_red_chips;
  void Translate() override;
};

// The dashboard's notice that results come soon.
class Localization_Tournament_Dashboard_Warning : public LocalizationMember {
 public:
  Localization_Tournament_Dashboard_Warning() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_results_soon, txt_ok;
  void Translate() override;
};

// The dashboard's results when fewer games than needed were played.
class Localization_Tournament_Dashboard_Result_Less : public LocalizationMember {
 public:
  Localization_Tournament_Dashboard_Result_Less() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_results, txt_play_all;
  void Translate() override;
};

// The dashboard's results without a reward.
class Localization_Tournament_Dashboard_Result_No_Rewards : public LocalizationMember {
 public:
  Localization_Tournament_Dashboard_Result_No_Rewards() : LocalizationMember(Writes::OnShow) {}
  TextRef txt_results, txt_last_joined;
  void Translate() override;
};

// The information screen of a tournament.
// The unlock and access lines name level 20, from which the screen's join button opens.
class Localization_Tournament_Info : public LocalizationMember {
 public:
  static constexpr int kUnlockLevel = 20;
  Localization_Tournament_Info() : LocalizationMember(Writes::OnShow) {}
  TextRef _closeText, _closeBotText, _prizeFundText, _prizeFundSecondText, _conditionsText, _infoText,
      _unlockLevelText, _getAccessText, _vipMonthText, _introTabText, _rewardsTabText, _conditionsTabText, _gamesText;
  void Translate() override;
};

// The notice of the level that opens the tournaments.
// Its level is the one from which tournaments open, as the game configuration sets it.
class Localization_Tournament_Unlock : public LocalizationMember {
 public:
  Localization_Tournament_Unlock() : LocalizationMember(Writes::OnStartAndLanguageChange) {}
  TextRef txt_tournament, txt_unlocks, txt_level, txt_levelNumber;
  void Translate() override;
};

void registerTournamentTexts(scene::ComponentRegistry& registry);

}  // namespace tess::tournaments
