/*
 * Ties the labels of the team views to their localised texts and registers those labels under
 * property names. Each view class has one table, whose rows join a property name, a label member
 * and a text function. Translate writes the table to the view's labels, and registerTeamTexts
 * hands the same table to the component registry, so both work from one list. Three classes also
 * have a label whose text needs arguments or a prefix; it stands outside the table, is written in
 * Translate and is registered with its own prop call.
 */
#include "teams/team_texts.h"

#include "localisation/texts.h"
#include "platform/scene/component_registry.h"

namespace tess::teams {
namespace {

namespace lm = tess::LanguageManager;
using shell::LabelTable;
using shell::registerMember;

using TCongratsJoining = Localization_CongratsJoining;
// Tips here start at the fifth text: _tip1 takes Team_Creation_Tip5 and _tip3 takes Tip7, because
// the creation view uses texts 1 to 4 for its own tips. The title and the dashboard button share
// their texts with the creation view, so rewording either text changes both views; only the
// description is separate.
const LabelTable<TCongratsJoining> kCongratsJoining{
    {"_title", &TCongratsJoining::_title, lm::Team_Creation_CongratsTitle},
    {"_description", &TCongratsJoining::_description, lm::Team_Creation_JoiningCongratsDescription},
    {"_tip1", &TCongratsJoining::_tip1, lm::Team_Creation_Tip5},
    {"_tip2", &TCongratsJoining::_tip2, lm::Team_Creation_Tip6},
    {"_tip3", &TCongratsJoining::_tip3, lm::Team_Creation_Tip7},
    {"_goToDashboard", &TCongratsJoining::_goToDashboard, lm::GoToDashboard}};

using TTeamItem = Localization_TeamItem;
// In every row the quoted name and the member pointer must name the same label. The compiler
// checks the pointer but not the string, so a slip in the string still builds. The level word is
// the one the team information view uses for its _level label.
const LabelTable<TTeamItem> kTeamItem{
    {"_levelText", &TTeamItem::_levelText, lm::Team_Info_Level},
    {"_rateText", &TTeamItem::_rateText, lm::Team_Search_Rate},
    {"_joinText", &TTeamItem::_joinText, lm::Team_Search_Join},
    {"_waitingText", &TTeamItem::_waitingText, lm::Team_Search_Waiting},
    {"_acceptText", &TTeamItem::_acceptText, lm::Team_Search_Accept}};

using TTeamMemberItem = Localization_TeamMemberItem;
// The leader word and the member word are both written to every item, whatever the player's role;
// this table does not choose between them.
const LabelTable<TTeamMemberItem> kTeamMemberItem{
    {"_pastBattleText", &TTeamMemberItem::_pastBattleText, lm::TeamMember_PastBattleText},
    {"_leaderText", &TTeamMemberItem::_leaderText, lm::Team_Leader},
    {"_memberText", &TTeamMemberItem::_memberText, lm::Team_Member}};

using TIntroTeam = Localization_IntroTeam;
// The messages and the continue label take texts of the team introduction, while the unlock and
// close labels take the Intro_ texts, which do not carry the team prefix. Keep that in mind when
// looking for the key behind a label.
const LabelTable<TIntroTeam> kIntroTeam{
    {"_firstMessage", &TIntroTeam::_firstMessage, lm::Team_Intro_First_Message},
    {"_secondMessage", &TIntroTeam::_secondMessage, lm::Team_Intro_Second_Message},
    {"_thirdMessage", &TIntroTeam::_thirdMessage, lm::Team_Intro_Third_Message},
    {"_continueText", &TIntroTeam::_continueText, lm::Team_Intro_Continue},
    {"_unlockTitle", &TIntroTeam::_unlockTitle, lm::Intro_UnlockTitle},
    {"_unlockDescription", &TIntroTeam::_unlockDescription, lm::Intro_UnlockDescription},
    {"_closeText", &TIntroTeam::_closeText, lm::Intro_Close}};

using TUserInfoTeam = Localization_UserInfoTeam;
// A member name says nothing about its text key across tables: _joinText takes UserInfo_Join here
// but Team_Search_Join in the team item, so the two join labels can be worded differently.
const LabelTable<TUserInfoTeam> kUserInfoTeam{
    {"_notInTeamTitle", &TUserInfoTeam::_notInTeamTitle, lm::UserInfo_NotInTeamTitle},
    {"_notInTeamDescription", &TUserInfoTeam::_notInTeamDescription, lm::UserInfo_NotInTeamDescription},
    {"_gainedStarsTitle", &TUserInfoTeam::_gainedStarsTitle, lm::UserInfo_GainedStars},
    {"_gamesTitle", &TUserInfoTeam::_gamesTitle, lm::UserInfo_Games},
    {"_finishedBattlesTitle", &TUserInfoTeam::_finishedBattlesTitle, lm::UserInfo_FinishedBattles},
    {"_inviteText", &TUserInfoTeam::_inviteText, lm::UserInfo_Invite},
    {"_joinText", &TUserInfoTeam::_joinText, lm::UserInfo_Join},
    {"_kickText", &TUserInfoTeam::_kickText, lm::UserInfo_Kick},
    {"_playerUnavailableTitle", &TUserInfoTeam::_playerUnavailableTitle, lm::UserInfo_PlayerUnavailableTitle}};

using TTeamCreation = Localization_TeamCreation;
// _winRateDescription is left out on purpose, since its text function takes two arguments and the
// rows name functions to be called without any; Translate writes it instead. The price labels come
// from two groups of keys: _priceTitle and _priceText from Team_Create_Price, _price from
// Team_Creation_Price. _mainSet shares its text with the icon set view, so a change of wording
// there shows here as well.
const LabelTable<TTeamCreation> kTeamCreation{
    {"_title", &TTeamCreation::_title, lm::Team_Creation_Title},
    {"_description", &TTeamCreation::_description, lm::Team_Creation_Description},
    {"_priceTitle", &TTeamCreation::_priceTitle, lm::Team_Create_Price_Title},
    {"_priceText", &TTeamCreation::_priceText, lm::Team_Create_Price_Text},
    {"_createText", &TTeamCreation::_createText, lm::Team_Create},
    {"_chooseNameTitle", &TTeamCreation::_chooseNameTitle, lm::Team_Creation_ChooseTeamNameTitle},
    {"_chooseNameDescription", &TTeamCreation::_chooseNameDescription, lm::Team_Creation_ChooseTeamNameDescription},
    {"_enterNamePlaceholder", &TTeamCreation::_enterNamePlaceholder, lm::Team_Creation_EnterTeamName},
    {"_mainSet", &TTeamCreation::_mainSet, lm::Team_Creation_MainSet},
    {"_enterLevelPlaceholder", &TTeamCreation::_enterLevelPlaceholder, lm::Team_Creation_EnterLevel},
    {"_enterWinRatePlaceholder", &TTeamCreation::_enterWinRatePlaceholder, lm::Team_Creation_EnterWinRate},
    {"_conditionsTitle", &TTeamCreation::_conditionsTitle, lm::Team_Creation_SetJoiningConditionsTitle},
    {"_conditionsDescription", &TTeamCreation::_conditionsDescription, lm::Team_Creation_SetJoiningConditionsDescription},
    {"_minLevelTitle", &TTeamCreation::_minLevelTitle, lm::Team_Creation_MinLevelTitle},
    {"_minLevelDescription", &TTeamCreation::_minLevelDescription, lm::Team_Creation_MinLevelDescription},
    {"_winRateTitle", &TTeamCreation::_winRateTitle, lm::Team_Creation_WinRateTitle},
    {"_rulesAndTipsTitle", &TTeamCreation::_rulesAndTipsTitle, lm::Team_Creation_RulesAndTips},
    {"_rulesAndTipsDescription", &TTeamCreation::_rulesAndTipsDescription, lm::Team_Creation_RulesAndTipsDescription},
    {"_rulesTipsText", &TTeamCreation::_rulesTipsText, lm::Team_Creation_RulesTipsText},
    {"_logoTitle", &TTeamCreation::_logoTitle, lm::Team_Creation_TeamLogoTitle},
    {"_logoDescription", &TTeamCreation::_logoDescription, lm::Team_Creation_TeamLogoDescription},
    {"_price", &TTeamCreation::_price, lm::Team_Creation_Price},
    {"_buyNow", &TTeamCreation::_buyNow, lm::Team_Creation_BuyNow},
    {"_congratsTitle", &TTeamCreation::_congratsTitle, lm::Team_Creation_CongratsTitle},
    {"_congratsDescription", &TTeamCreation::_congratsDescription, lm::Team_Creation_CongratsDescription},
    {"_tip1", &TTeamCreation::_tip1, lm::Team_Creation_Tip1},
    {"_tip2", &TTeamCreation::_tip2, lm::Team_Creation_Tip2},
    {"_tip3", &TTeamCreation::_tip3, lm::Team_Creation_Tip3},
    {"_tip4", &TTeamCreation::_tip4, lm::Team_Creation_Tip4},
    {"_nextText", &TTeamCreation::_nextText, lm::Team_Creation_Next},
    {"_confirmText", &TTeamCreation::_confirmText, lm::Team_Creation_ConfirmAndContinue},
    {"_cancelText", &TTeamCreation::_cancelText, lm::Team_Creation_Cancel},
    {"_discardTitle", &TTeamCreation::_discardTitle, lm::Team_Creation_DiscardTitle},
    {"_discardDescription", &TTeamCreation::_discardDescription, lm::Team_Creation_DiscardDescription},
    {"_discardYes", &TTeamCreation::_discardYes, lm::Team_Creation_Discard_Yes},
    {"_discardNo", &TTeamCreation::_discardNo, lm::Team_Creation_Discard_No},
    {"_goToDashboard", &TTeamCreation::_goToDashboard, lm::GoToDashboard}};

using TTeamInfo = Localization_TeamInfo;
// Leaving has several labels with separate texts: _leave uses Team_Info_Leave, while _leaveTitle,
// _leaveDescription and _leaveButton use the Team_Leave texts. _cancelText borrows Guest1_Cancel
// rather than the creation view's cancel text, so rewording one does not affect the other. As in
// the creation view, _winRateDescription is handled outside the table.
const LabelTable<TTeamInfo> kTeamInfo{
    {"_statisticsTitle", &TTeamInfo::_statisticsTitle, lm::Team_Info_Statistics},
    {"_conditionsTitle", &TTeamInfo::_conditionsTitle, lm::Team_Info_Conditions},
    {"_statisticsDescription", &TTeamInfo::_statisticsDescription, lm::Team_Info_StatisticsDescription},
    {"_battlesAndGames", &TTeamInfo::_battlesAndGames, lm::Team_Info_BattlesAndGames},
    {"_battleWins", &TTeamInfo::_battleWins, lm::Team_Info_BattleWins},
    {"_battles", &TTeamInfo::_battles, lm::Team_Info_Battles},
    {"_starsGained", &TTeamInfo::_starsGained, lm::Team_Info_StarsGainedDuringTheExistenceOfTeam},
    {"_creationDate", &TTeamInfo::_creationDate, lm::Team_Info_CreationDate},
    {"_players", &TTeamInfo::_players, lm::Team_Info_Players},
    {"_games", &TTeamInfo::_games, lm::Team_Info_Games},
    {"_level", &TTeamInfo::_level, lm::Team_Info_Level},
    {"_saveChanges", &TTeamInfo::_saveChanges, lm::Team_Info_SaveChanges},
    {"_saved", &TTeamInfo::_saved, lm::Team_Info_Saved},
    {"_minWinRate", &TTeamInfo::_minWinRate, lm::Team_Info_MinimumWinRateToJoinYourTeam},
    {"_minLevel", &TTeamInfo::_minLevel, lm::Team_Info_MinimumLevelToJoinYourTeam},
    {"_conditionsDescription", &TTeamInfo::_conditionsDescription, lm::Team_Info_ConditionsDescription},
    {"_editLogo", &TTeamInfo::_editLogo, lm::Team_Info_EditYourTeamLogo},
    {"_leave", &TTeamInfo::_leave, lm::Team_Info_Leave},
    {"_leaveTitle", &TTeamInfo::_leaveTitle, lm::Team_LeaveTitle},
    {"_leaveDescription", &TTeamInfo::_leaveDescription, lm::Team_LeaveDescription},
    {"_leaveButton", &TTeamInfo::_leaveButton, lm::Team_LeaveButton},
    {"_noButton", &TTeamInfo::_noButton, lm::Team_NoButton},
    {"_kickTitle", &TTeamInfo::_kickTitle, lm::Team_KickPopup_Title},
    {"_cancelText", &TTeamInfo::_cancelText, lm::Guest1_Cancel}};

using TTeamSearch = Localization_TeamSearch;
// Join and creation conditions have their own titles and descriptions, so the two cases can be
// explained differently. _gotIt shares Team_Got_It with two dashboard buttons, and changing that
// text changes all of them.
const LabelTable<TTeamSearch> kTeamSearch{
    {"_searchTitle", &TTeamSearch::_searchTitle, lm::Search_For_Team},
    {"_inputTitle", &TTeamSearch::_inputTitle, lm::Team_Input_Title},
    {"_inputDescription", &TTeamSearch::_inputDescription, lm::Team_Input_Description},
    {"_joinConditions", &TTeamSearch::_joinConditions, lm::Team_Join_Conditions},
    {"_joinDescription", &TTeamSearch::_joinDescription, lm::Team_Join_Description},
    {"_joinMatch", &TTeamSearch::_joinMatch, lm::Team_Join_Match},
    {"_joinLevel", &TTeamSearch::_joinLevel, lm::Team_Join_Level},
    {"_gotIt", &TTeamSearch::_gotIt, lm::Team_Got_It},
    {"_requestLimit", &TTeamSearch::_requestLimit, lm::Team_Request_Limit},
    {"_requestLimitDescription", &TTeamSearch::_requestLimitDescription, lm::Team_Request_Limit_Description},
    {"_createConditions", &TTeamSearch::_createConditions, lm::Team_Create_Conditions},
    {"_createConditionsDescription", &TTeamSearch::_createConditionsDescription, lm::Team_Create_Conditions_Description},
    {"_mismatch", &TTeamSearch::_mismatch, lm::Team_Mismatch},
    {"_unavailableTitle", &TTeamSearch::_unavailableTitle, lm::Team_Search_Unavailable_Title},
    {"_shareTitle", &TTeamSearch::_shareTitle, lm::Team_ShareYourTeamTitle},
    {"_shareDescription", &TTeamSearch::_shareDescription, lm::Team_ShareYourTeamDescription}};

using TIconSet = Localization_IconSet;
// The set names and the free and premium words are plain texts without arguments, so this view
// needs nothing beyond its rows.
const LabelTable<TIconSet> kIconSet{
    {"_mainSet", &TIconSet::_mainSet, lm::Team_Creation_MainSet},
    {"_brutalSet", &TIconSet::_brutalSet, lm::Team_Creation_BrutalSet},
    {"_gentlemenSet", &TIconSet::_gentlemenSet, lm::Team_Creation_GentlemenSet},
    {"_coolSet", &TIconSet::_coolSet, lm::Team_Creation_CoolSet},
    {"_freeText", &TIconSet::_freeText, lm::Team_Set_Free},
    {"_premiumText", &TIconSet::_premiumText, lm::Team_Set_Premium}};

using TDashboard = Localization_Dashboard;
// A row points at one member, so a text shown in several places needs a row for each label.
// Dashboard_FillYourTeamTitle goes to _fillYourTeamTitle and its copies 2 and 3,
// Dashboard_BattleTitle to _battleTitle, _battlesProgress and _battlesProgressTitle, and
// Team_Got_It to both got-it buttons. Dropping one of these rows leaves that label out of
// translation while its twins still change. _sendInvitation is missing here because its text gets
// a prefix in Translate.
const LabelTable<TDashboard> kDashboard{
    {"_teamTitle", &TDashboard::_teamTitle, lm::Dashboard_TeamTitle},
    {"_playersText", &TDashboard::_playersText, lm::Dashboard_PlayersText},
    {"_daysLeft", &TDashboard::_daysLeft, lm::Dashboard_DaysLeft},
    {"_fillYourTeamDescription", &TDashboard::_fillYourTeamDescription, lm::Dashboard_FillYourTeamDescription},
    {"_how", &TDashboard::_how, lm::Dashboard_How},
    {"_shareTeamTitle", &TDashboard::_shareTeamTitle, lm::Dashboard_ShareTeamTitle},
    {"_shareTeamDescription", &TDashboard::_shareTeamDescription, lm::Dashboard_ShareTeamDescription},
    {"_leaderBoard", &TDashboard::_leaderBoard, lm::Dashboard_LeaderBoard},
    {"_myTeam", &TDashboard::_myTeam, lm::Dashboard_MyTeam},
    {"_justHoldTitle", &TDashboard::_justHoldTitle, lm::Dashboard_JustHoldTitle},
    {"_justHoldDescription", &TDashboard::_justHoldDescription, lm::Dashboard_JustHoldDescription},
    {"_teamRewardText", &TDashboard::_teamRewardText, lm::Dashboard_TeamRewardText},
    {"_teamRewardCount", &TDashboard::_teamRewardCount, lm::Dashboard_TeamRewardCount},
    {"_currentBattle", &TDashboard::_currentBattle, lm::Dashboard_CurrentBattle},
    {"_pastBattle", &TDashboard::_pastBattle, lm::Dashboard_PastBattle},
    {"_messagePlaceHolder", &TDashboard::_messagePlaceHolder, lm::Dashboard_MessagePlaceHolder},
    {"_teamInfoTitle", &TDashboard::_teamInfoTitle, lm::Dashboard_TeamInfoTitle},
    {"_tierTitle", &TDashboard::_tierTitle, lm::Dashboard_TierTitle},
    {"_starsProgress", &TDashboard::_starsProgress, lm::Dashboard_StarsProgress},
    {"_playButton", &TDashboard::_playButton, lm::Dashboard_PlayButton},
    {"_startBattleTitle", &TDashboard::_startBattleTitle, lm::Dashboard_StartBattleTitle},
    {"_startBattleDescription", &TDashboard::_startBattleDescription, lm::Dashboard_StartBattleDescription},
    {"_additional", &TDashboard::_additional, lm::Dashboard_Additional},
    {"_play", &TDashboard::_play, lm::Dashboard_Play},
    {"_gameTypeMicro", &TDashboard::_gameTypeMicro, lm::Dashboard_GameTypeMicro},
    {"_gameTypeBig", &TDashboard::_gameTypeBig, lm::Dashboard_GameTypeBig},
    {"_gameTypeProfessional", &TDashboard::_gameTypeProfessional, lm::Dashboard_GameTypeProfessional},
    {"_invitePlayersTitle", &TDashboard::_invitePlayersTitle, lm::Dashboard_InvitePlayersTitle},
    {"_invitePlayersDescription", &TDashboard::_invitePlayersDescription, lm::Dashboard_InvitePlayersDescription},
    {"_inputFieldPlaceholder", &TDashboard::_inputFieldPlaceholder, lm::Dashboard_InputFieldPlaceholder},
    {"_orText", &TDashboard::_orText, lm::Dashboard_OrText},
    {"_shareYourTeam", &TDashboard::_shareYourTeam, lm::Dashboard_ShareYourTeam},
    {"_lessThan10Players", &TDashboard::_lessThan10Players, lm::Dashboard_LessThan10Players},
    {"_lessThan10PlayersDescription", &TDashboard::_lessThan10PlayersDescription, lm::Dashboard_LessThan10PlayersDescription},
    {"_maxGamesReachedTitle", &TDashboard::_maxGamesReachedTitle, lm::Dashboard_MaxGamesReachedTitle},
    {"_maxGamesReachedDescription", &TDashboard::_maxGamesReachedDescription, lm::Dashboard_MaxGamesReachedDescription},
    {"_fillYourTeamTitle", &TDashboard::_fillYourTeamTitle, lm::Dashboard_FillYourTeamTitle},
    {"_fillYourTeamTitle2", &TDashboard::_fillYourTeamTitle2, lm::Dashboard_FillYourTeamTitle},
    {"_fillYourTeamTitle3", &TDashboard::_fillYourTeamTitle3, lm::Dashboard_FillYourTeamTitle},
    {"_battleTitle", &TDashboard::_battleTitle, lm::Dashboard_BattleTitle},
    {"_battlesProgress", &TDashboard::_battlesProgress, lm::Dashboard_BattleTitle},
    {"_battlesProgressTitle", &TDashboard::_battlesProgressTitle, lm::Dashboard_BattleTitle},
    {"_gotItButton", &TDashboard::_gotItButton, lm::Team_Got_It},
    {"_gotItButton2", &TDashboard::_gotItButton2, lm::Team_Got_It}};

}  // namespace

// Where every label has a plain text, writing the table is the whole translation; a new label of
// that kind needs a row and no change here.
void Localization_CongratsJoining::Translate() { kCongratsJoining.write(*this); }
void Localization_TeamItem::Translate() { kTeamItem.write(*this); }
void Localization_TeamMemberItem::Translate() { kTeamMemberItem.write(*this); }
void Localization_IntroTeam::Translate() { kIntroTeam.write(*this); }
void Localization_UserInfoTeam::Translate() { kUserInfoTeam.write(*this); }
void Localization_TeamCreation::Translate() {
  kTeamCreation.write(*this);
  // The description is built with the numbers 0 and 100 filled in. The team information view
  // passes the same pair, so change both together or the two views will state different numbers.
  write(_winRateDescription, lm::Team_Creation_WinRateDescription(0, 100));
}
// The table comes first and the computed label after it. They write different members, so neither
// overwrites the other.
void Localization_TeamInfo::Translate() {
  kTeamInfo.write(*this);
  write(_winRateDescription, lm::Team_Creation_WinRateDescription(0, 100));
}
void Localization_TeamSearch::Translate() { kTeamSearch.write(*this); }
void Localization_IconSet::Translate() { kIconSet.write(*this); }
void Localization_Dashboard::Translate() {
  kDashboard.write(*this);
  // The prefix is joined to the translated text on each call, with its trailing space as the
  // separator: a text "Invite" becomes "telegram-icon Invite". The prefix is the same in every
  // language, so translators supply only the words after it.
  write(_sendInvitation, "telegram-icon " + lm::Dashboard_SendInvitation());
}

// Registers each view class under a string that the compiler does not tie to the class, so
// renaming a class does not rename its entry. A class added to this file needs a table, a
// Translate and a line here.
void registerTeamTexts(scene::ComponentRegistry& r) {
  registerMember(r, "Localization_CongratsJoining", kCongratsJoining);
  registerMember(r, "Localization_TeamItem", kTeamItem);
  registerMember(r, "Localization_TeamMemberItem", kTeamMemberItem);
  registerMember(r, "Localization_IntroTeam", kIntroTeam);
  registerMember(r, "Localization_UserInfoTeam", kUserInfoTeam);
  // The win rate description is no row of the table, so it is registered by hand. Without this
  // prop call Translate would still write the label, but the registration would not include it.
  registerMember(r, "Localization_TeamCreation", kTeamCreation)
      .prop("_winRateDescription", shell::member_props::textRef<TTeamCreation>(&TTeamCreation::_winRateDescription));
  // The same extra property as for the creation view, but pointing at this class's own member.
  registerMember(r, "Localization_TeamInfo", kTeamInfo)
      .prop("_winRateDescription", shell::member_props::textRef<TTeamInfo>(&TTeamInfo::_winRateDescription));
  registerMember(r, "Localization_TeamSearch", kTeamSearch);
  registerMember(r, "Localization_IconSet", kIconSet);
  // The invitation label is the dashboard's only one outside its table. If it ever becomes a plain
  // text, move it to a row and remove both this prop call and the write in Translate.
  registerMember(r, "Localization_Dashboard", kDashboard)
      .prop("_sendInvitation", shell::member_props::textRef<TDashboard>(&TDashboard::_sendInvitation));
}

}  // namespace tess::teams
