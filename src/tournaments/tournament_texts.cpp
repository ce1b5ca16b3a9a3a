/*
 * Puts the texts from LanguageManager on the labels of the tournament components. Each component
 * has a constant table that ties a label's name and member to the getter of its text; `Translate`
 * writes that table to the component, and `registerTournamentTexts` gives the same table to the
 * component registry. The tables hold getters rather than finished strings. Labels whose text is
 * put together or needs an argument cannot stand in a table, so `Translate` writes them by hand
 * and the registration adds them with `prop`. Such a label has to be kept in step in both places.
 */
#include "tournaments/tournament_texts.h"

#include <string>

#include "localisation/text_case.h"
#include "localisation/texts.h"
#include "platform/scene/component_registry.h"
#include "tournaments/tournament_manager.h"

namespace tess::tournaments {
namespace {

namespace lm = tess::LanguageManager;
using shell::LabelTable;
using shell::registerMember;

// The getters that exist twice, here without their argument.
std::string GameListPosition() { return lm::Tournament_GameList_Position(); }
// A table entry takes a getter without arguments. The wrapper has just that one signature, so the
// entry can name it with no doubt about which of the two getters is meant.
std::string GameListReward() { return lm::Tournament_GameList_Reward(); }
std::string Place() { return lm::Tournament_Place(); }

using TCalculationsPopup = Localization_Tournament_Calculations_Popup;
// An entry reads: label name, member pointer, getter. The three have to be changed together, since
// nothing here checks that the name in quotes matches the member beside it.
const LabelTable<TCalculationsPopup> kTCalculationsPopup{
    {"txt_title", &TCalculationsPopup::txt_title, lm::CalculationPopupTitle},
    {"txt_description", &TCalculationsPopup::txt_description, lm::CalculationPopupDescription},
    {"txt_points", &TCalculationsPopup::txt_points, lm::CalculationItemPoints}};

using TAbout = Localization_Tournament_About;
// Covers the two titles only; this table sets no other text of the component.
const LabelTable<TAbout> kTAbout{
    {"txt_title_1", &TAbout::txt_title_1, lm::Tournament_About_DescriptionTitle_1},
    {"txt_title_2", &TAbout::txt_title_2, lm::Tournament_About_DescriptionTitle_2}};

using TGameList = Localization_Tournament_GameList;
// Position and reward go through the wrappers above because their getters exist twice; the other
// three getters are named directly.
const LabelTable<TGameList> kTGameList{
    {"txt_score", &TGameList::txt_score, lm::Tournament_GameList_Score},
    {"txt_status", &TGameList::txt_status, lm::Tournament_GameList_Status},
    {"txt_position", &TGameList::txt_position, GameListPosition},
    {"txt_reward", &TGameList::txt_reward, GameListReward},
    {"txt_play", &TGameList::txt_play, lm::Tournament_GameList_Play}};

using TGameListStatusButton = Localization_Tournament_GameList_Status_Button;
// The play label uses the same getter as the game list's, so a change to that text shows in both
// components.
const LabelTable<TGameListStatusButton> kTGameListStatusButton{
    {"txt_play", &TGameListStatusButton::txt_play, lm::Tournament_GameList_Play},
    {"txt_active", &TGameListStatusButton::txt_active, lm::Tournament_Active},
    {"txt_completed", &TGameListStatusButton::txt_completed, lm::Tournament_Completed}};

using TGamePick = Localization_Tournament_GamePick;
// Empty on purpose: `Translate` writes all six labels by hand, two of them with a number in front.
// The table still exists because `registerMember` takes one, and the labels are added there with
// `prop`.
const LabelTable<TGamePick> kTGamePick{};

using THistory = Localization_Tournament_History;
// The place label needs the `Place` wrapper, as that getter too exists in two forms.
const LabelTable<THistory> kTHistory{
    {"txt_title", &THistory::txt_title, lm::Tournament_History_TitleHistory},
    {"txt_history", &THistory::txt_history, lm::Tournament_History_History},
    {"txt_game_history", &THistory::txt_game_history, lm::Tournament_Game_History},
    {"txt_game_type", &THistory::txt_game_type, lm::Tournament_Game_Type},
    {"txt_place", &THistory::txt_place, Place},
    {"txt_score", &THistory::txt_score, lm::Tournament_Score}};

using TJoin = Localization_Tournament_Join;
const LabelTable<TJoin> kTJoin{
    {"txt_join", &TJoin::txt_join, lm::Tournament_Join_Join},
    {"txt_more", &TJoin::txt_more, lm::Tournament_Join_More}};

using TGameEnd = Localization_Tournament_GameEnd;
// These are captions only; no entry here writes a score or a place.
const LabelTable<TGameEnd> kTGameEnd{
    {"txt_your_score", &TGameEnd::txt_your_score, lm::Tournament_Your_Score},
    {"txt_total_score", &TGameEnd::txt_total_score, lm::Tournament_Total_Score},
    {"txt_my_position", &TGameEnd::txt_my_position, lm::Tournament_My_Position},
    {"txt_go_to", &TGameEnd::txt_go_to, lm::Tournament_Go_To}};

using TTableItem = Localization_Tournament_TableItem;
// Uses `Tournament_Play`, a different getter from the `Tournament_GameList_Play` of the game list
// and its status button, so the two play texts can differ.
const LabelTable<TTableItem> kTTableItem{
    {"txt_play", &TTableItem::txt_play, lm::Tournament_Play},
    {"txt_pts", &TTableItem::txt_pts, lm::Tournament_Pts}};

using TDashboardChooseTable = Localization_Tournament_Dashboard_Choose_Table;
// The title has the same getter as the title in `Localization_Tournament_GamePick`, but the three
// table names do not: here they come from the `Tournament_` getters, there from the `Games_` ones.
const LabelTable<TDashboardChooseTable> kTDashboardChooseTable{
    {"txt_title", &TDashboardChooseTable::txt_title, lm::Tournament_Choose_Table},
    {"txt_micro", &TDashboardChooseTable::txt_micro, lm::Tournament_MICRO},
    {"txt_big", &TDashboardChooseTable::txt_big, lm::Tournament_BIG},
    {"txt_professional", &TDashboardChooseTable::txt_professional, lm::Tournament_PROFESSIONAL}};

using TDashboardFinish = Localization_Tournament_Dashboard_Finish;
// `Common_OK` also serves the reminder and the warning, so these three buttons read alike.
const LabelTable<TDashboardFinish> kTDashboardFinish{
    {"txt_title", &TDashboardFinish::txt_title, lm::Tournament_Complete},
    {"txt_final_score", &TDashboardFinish::txt_final_score, lm::Tournament_Final_Score},
    {"txt_ok", &TDashboardFinish::txt_ok, lm::Common_OK}};

using TDashboardGames = Localization_Tournament_Dashboard_Games;
// `Tournament_Games` is used again in the info screen and `Tournament_Play_All_Games` in the
// shorter result, so a new wording has to fit both places.
const LabelTable<TDashboardGames> kTDashboardGames{
    {"txt_games", &TDashboardGames::txt_games, lm::Tournament_Games},
    {"txt_play_all", &TDashboardGames::txt_play_all, lm::Tournament_Play_All_Games},
    {"txt_games_played", &TDashboardGames::txt_games_played, lm::Tournament_Games_Played}};

using TDashboardHeader = Localization_Tournament_Dashboard_Header;
// Holds the header and the words around the time left. The numbers of days, hours, minutes and
// seconds are not written by this table.
const LabelTable<TDashboardHeader> kTDashboardHeader{
    {"txt_header", &TDashboardHeader::txt_header, lm::Tournament_Header},
    {"txt_left", &TDashboardHeader::txt_left, lm::Tournament_Left_Till_End},
    {"txt_days", &TDashboardHeader::txt_days, lm::Tournament_Days},
    {"txt_hours", &TDashboardHeader::txt_hours, lm::Tournament_Hours},
    {"txt_mins", &TDashboardHeader::txt_mins, lm::Tournament_Mins},
    {"txt_sec", &TDashboardHeader::txt_sec, lm::Tournament_Sec}};

using TDashboardReminder = Localization_Tournament_Dashboard_Reminder;
const LabelTable<TDashboardReminder> kTDashboardReminder{
    {"txt_text", &TDashboardReminder::txt_text, lm::Tournament_Keep_Position},
    {"txt_play_games", &TDashboardReminder::txt_play_games, lm::Tournament_Play_Games_And_Get},
    {"txt_ok", &TDashboardReminder::txt_ok, lm::Common_OK}};

using TDashboardResult = Localization_Tournament_Dashboard_Result;
// The heading getter `Tournament_Results` is shared by all three result components, this one and
// the two further down.
const LabelTable<TDashboardResult> kTDashboardResult{
    {"txt_results", &TDashboardResult::txt_results, lm::Tournament_Results},
    {"txt_last_score", &TDashboardResult::txt_last_score, lm::Tournament_Last_Score},
    {"txt_your_reward", &TDashboardResult::txt_your_reward, lm::Tournament_Your_Reward},
    {"txt_leaderboard", &TDashboardResult::txt_leaderboard, lm::Tournament_Leaderboard}};

using TDashboardRewardsShop = Localization_Tournament_Dashboard_Rewards_Shop;
// `Tournament_Rewards` also names the rewards tab of the info screen.
const LabelTable<TDashboardRewardsShop> kTDashboardRewardsShop{
    {"txt_rewards", &TDashboardRewardsShop::txt_rewards, lm::Tournament_Rewards},
    {"txt_reward_title", &TDashboardRewardsShop::txt_reward_title, lm::Tournament_Reward_Title},
    {"txt_reward_list", &TDashboardRewardsShop::txt_reward_list, lm::Tournament_Reward_List},
    {"txt_red_chips", &TDashboardRewardsShop::txt_red_chips, lm::Tournament_Red_Chips}};

using TDashboardWarning = Localization_Tournament_Dashboard_Warning;
const LabelTable<TDashboardWarning> kTDashboardWarning{
    {"txt_results_soon", &TDashboardWarning::txt_results_soon, lm::Tournament_Results_Soon},
    {"txt_ok", &TDashboardWarning::txt_ok, lm::Common_OK}};

using TDashboardResultLess = Localization_Tournament_Dashboard_Result_Less;
// Both getters are borrowed from other tables, so this component has no wording of its own.
const LabelTable<TDashboardResultLess> kTDashboardResultLess{
    {"txt_results", &TDashboardResultLess::txt_results, lm::Tournament_Results},
    {"txt_play_all", &TDashboardResultLess::txt_play_all, lm::Tournament_Play_All_Games}};

using TDashboardResultNoRewards = Localization_Tournament_Dashboard_Result_No_Rewards;
const LabelTable<TDashboardResultNoRewards> kTDashboardResultNoRewards{
    {"txt_results", &TDashboardResultNoRewards::txt_results, lm::Tournament_Results},
    {"txt_last_joined", &TDashboardResultNoRewards::txt_last_joined, lm::Tournament_Last_Joined_Result}};

using TInfo = Localization_Tournament_Info;
// Close and prize fund each appear twice, as two separate labels with one getter. Three more
// labels of this component are left out because their getters take an argument; `Translate` and
// the registration deal with them.
const LabelTable<TInfo> kTInfo{
    {"_closeText", &TInfo::_closeText, lm::Tournament_Close},
    {"_closeBotText", &TInfo::_closeBotText, lm::Tournament_Close},
    {"_prizeFundText", &TInfo::_prizeFundText, lm::Tournament_Prize_Fund},
    {"_prizeFundSecondText", &TInfo::_prizeFundSecondText, lm::Tournament_Prize_Fund},
    {"_conditionsText", &TInfo::_conditionsText, lm::Tournament_Participation_Conditions},
    {"_infoText", &TInfo::_infoText, lm::Tournament_Info_Long},
    {"_introTabText", &TInfo::_introTabText, lm::Tournament_Info},
    {"_rewardsTabText", &TInfo::_rewardsTabText, lm::Tournament_Rewards},
    {"_conditionsTabText", &TInfo::_conditionsTabText, lm::Tournament_Conditions},
    {"_gamesText", &TInfo::_gamesText, lm::Tournament_Games}};

using TUnlock = Localization_Tournament_Unlock;
// Empty like the game pick's table: the four labels are made from numbered pieces of one text and
// a level, which an entry cannot express.
const LabelTable<TUnlock> kTUnlock{};

}  // namespace

// This and the other one-line versions only write their table, so a new plain label needs a table
// entry and no change here.
void Localization_Tournament_Calculations_Popup::Translate() { kTCalculationsPopup.write(*this); }
void Localization_Tournament_About::Translate() { kTAbout.write(*this); }
void Localization_Tournament_GameList::Translate() { kTGameList.write(*this); }
void Localization_Tournament_GameList_Status_Button::Translate() { kTGameListStatusButton.write(*this); }
// Calls each getter anew, so running it again picks up whatever LanguageManager returns at that
// moment.
void Localization_Tournament_GamePick::Translate() {
  write(txt_title, lm::Tournament_Choose_Table());
  // The number and the space are fixed here and only the word is translated: if the getter returns
  // "points", the label reads "+20 points" and the one below it "+40 points".
  write(txt_points_1, "+20 " + lm::Tournament_GamePick_Points());
  write(txt_points_2, "+40 " + lm::Tournament_GamePick_Points());
  write(txt_micro, lm::Games_Micro());
  write(txt_big, lm::Games_Big());
  write(txt_professional, lm::Games_Professional());
}
void Localization_Tournament_History::Translate() { kTHistory.write(*this); }
void Localization_Tournament_Join::Translate() { kTJoin.write(*this); }
void Localization_Tournament_GameEnd::Translate() { kTGameEnd.write(*this); }
void Localization_Tournament_TableItem::Translate() { kTTableItem.write(*this); }
void Localization_Tournament_Dashboard_Choose_Table::Translate() { kTDashboardChooseTable.write(*this); }
void Localization_Tournament_Dashboard_Finish::Translate() { kTDashboardFinish.write(*this); }
void Localization_Tournament_Dashboard_Games::Translate() { kTDashboardGames.write(*this); }
void Localization_Tournament_Dashboard_Header::Translate() { kTDashboardHeader.write(*this); }
void Localization_Tournament_Dashboard_Reminder::Translate() { kTDashboardReminder.write(*this); }
void Localization_Tournament_Dashboard_Result::Translate() { kTDashboardResult.write(*this); }
void Localization_Tournament_Dashboard_Rewards_Shop::Translate() { kTDashboardRewardsShop.write(*this); }
void Localization_Tournament_Dashboard_Warning::Translate() { kTDashboardWarning.write(*this); }
void Localization_Tournament_Dashboard_Result_Less::Translate() { kTDashboardResultLess.write(*this); }
void Localization_Tournament_Dashboard_Result_No_Rewards::Translate() { kTDashboardResultNoRewards.write(*this); }
// Writes the table first and then the three labels that are missing from it. Neither part touches
// a label of the other, so dropping one would leave its labels without their text.
void Localization_Tournament_Info::Translate() {
  kTInfo.write(*this);
  // This line and the next take the same constant, so both labels name the same level.
  write(_unlockLevelText, lm::Tournament_Unlock_Level(kUnlockLevel));
  write(_getAccessText, lm::Tournament_Access_Level(kUnlockLevel));
  // The argument is the number of months, here a single one.
  write(_vipMonthText, lm::Tournament_VIP_Month(1));
}
// One text comes in pieces numbered 0 to 3 that are spread over three labels, so a translation has
// to keep the pieces in this order. The level itself goes to a fourth label.
void Localization_Tournament_Unlock::Translate() {
  write(txt_tournament, lm::Tournament_Unlock(0));
  // Joins pieces 1 and 2 with a space and puts only the second in capitals: "opens" and "from"
  // would give "opens FROM".
  write(txt_unlocks, lm::Tournament_Unlock(1) + " " + UpperCase(lm::Tournament_Unlock(2)));
  write(txt_level, lm::Tournament_Unlock(3));
  // Plain digits taken from the tournament manager's minimum level, not from the `kUnlockLevel`
  // used by the info screen.
  write(txt_levelNumber, std::to_string(TournamentManager::minLevel));
}

// Registers each component under its class name with the table that `Translate` uses, so the
// labels of a table are listed only once. A new component needs a line here besides its table and
// its `Translate`.
void registerTournamentTexts(scene::ComponentRegistry& r) {
  registerMember(r, "Localization_Tournament_Calculations_Popup", kTCalculationsPopup);
  registerMember(r, "Localization_Tournament_About", kTAbout);
  registerMember(r, "Localization_Tournament_GameList", kTGameList);
  registerMember(r, "Localization_Tournament_GameList_Status_Button", kTGameListStatusButton);
  // The table is empty, so each label is added by name here. A label that `Translate` writes but
  // this list lacks would not be registered.
  registerMember(r, "Localization_Tournament_GamePick", kTGamePick)
      .prop("txt_title", shell::member_props::textRef<TGamePick>(&TGamePick::txt_title))
      .prop("txt_points_1", shell::member_props::textRef<TGamePick>(&TGamePick::txt_points_1))
      .prop("txt_points_2", shell::member_props::textRef<TGamePick>(&TGamePick::txt_points_2))
      .prop("txt_micro", shell::member_props::textRef<TGamePick>(&TGamePick::txt_micro))
      .prop("txt_big", shell::member_props::textRef<TGamePick>(&TGamePick::txt_big))
      .prop("txt_professional", shell::member_props::textRef<TGamePick>(&TGamePick::txt_professional));
  registerMember(r, "Localization_Tournament_History", kTHistory);
  registerMember(r, "Localization_Tournament_Join", kTJoin);
  registerMember(r, "Localization_Tournament_GameEnd", kTGameEnd);
  registerMember(r, "Localization_Tournament_TableItem", kTTableItem);
  registerMember(r, "Localization_Tournament_Dashboard_Choose_Table", kTDashboardChooseTable);
  registerMember(r, "Localization_Tournament_Dashboard_Finish", kTDashboardFinish);
  registerMember(r, "Localization_Tournament_Dashboard_Games", kTDashboardGames);
  registerMember(r, "Localization_Tournament_Dashboard_Header", kTDashboardHeader);
  registerMember(r, "Localization_Tournament_Dashboard_Reminder", kTDashboardReminder);
  registerMember(r, "Localization_Tournament_Dashboard_Result", kTDashboardResult);
  registerMember(r, "Localization_Tournament_Dashboard_Rewards_Shop", kTDashboardRewardsShop);
  registerMember(r, "Localization_Tournament_Dashboard_Warning", kTDashboardWarning);
  registerMember(r, "Localization_Tournament_Dashboard_Result_Less", kTDashboardResultLess);
  registerMember(r, "Localization_Tournament_Dashboard_Result_No_Rewards", kTDashboardResultNoRewards);
  // The table covers ten labels; the three added here are the ones `Translate` writes with a level
  // or a number of months.
  registerMember(r, "Localization_Tournament_Info", kTInfo)
      .prop("_unlockLevelText", shell::member_props::textRef<TInfo>(&TInfo::_unlockLevelText))
      .prop("_getAccessText", shell::member_props::textRef<TInfo>(&TInfo::_getAccessText))
      .prop("_vipMonthText", shell::member_props::textRef<TInfo>(&TInfo::_vipMonthText));
  // All four labels are added by hand, matching the four writes in `Translate`.
  registerMember(r, "Localization_Tournament_Unlock", kTUnlock)
      .prop("txt_tournament", shell::member_props::textRef<TUnlock>(&TUnlock::txt_tournament))
      .prop("txt_unlocks", shell::member_props::textRef<TUnlock>(&TUnlock::txt_unlocks))
      .prop("txt_level", shell::member_props::textRef<TUnlock>(&TUnlock::txt_level))
      .prop("txt_levelNumber", shell::member_props::textRef<TUnlock>(&TUnlock::txt_levelNumber));
}

}  // namespace tess::tournaments
