#pragma once
// The client's own texts. Each getter returns its text in the current language (language.h) at
// the moment of the call; nothing is cached, so a call made right after a change of language
// already yields the new language. Getters without arguments hold three fixed texts; the others
// compose or choose their text from their arguments. Texts are UTF-8 and may hold the rich-text
// tags "<color=#RRGGBBAA>" ... "</color>" and "<b>" ... "</b>".

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tess::LanguageManager {

namespace TournamentCalculationsPopup {
// The kinds of line in the point calculation of a tournament game, numbered as the server numbers
// them.
enum class ItemType {
  opponentLeave = 0,
  capot = 1,
  win = 2,
  repiko = 3,
  bigRoom = 4,
  professionalRoom = 5,
  contraWon = 6,
  sniperPoint = 7,
  recontraWon = 8,
  ATrump = 9,
  roundWin = 10,
  opponentLoose = 11,
};
}  // namespace TournamentCalculationsPopup

// Exit_Text2 depends on the sign-in network of the session, read from this source each time: the
// numeric value of the settings' authorization type (None 0, OK 1, FB 2, Native 3, Apple 4, VK 5).
// Without a source the network counts as None.
void SetSignInKindSource(std::function<int()> source);

// Team_LeaveDescription and Team_Creation_JoiningCongratsDescription name the player's current team,
// read from this source each time. Without a source, or while it gives nothing or an empty name (the
// player is in no team), they give their sentence without a name.
void SetCurrentTeamNameSource(std::function<std::optional<std::string>()> source);

// The badge texts are kept as data, one entry per badge id, each with its three texts in the order of
// Language (Armenian, English, Russian): index them with the language itself. Texts sent by the
// server come in another order (Armenian, Russian, English; see ServerTextIndex): the two are never
// mixed.
using LanguageTexts = std::array<std::string_view, 3>;
struct BadgeTexts {
  std::string_view id;
  LanguageTexts texts;
};
// The text of the current language.
std::string_view InCurrentLanguage(const LanguageTexts& texts);
// The twenty badges, the same ids in the same order in all three: titles, tasks with "{0}" for the
// required count, and progress with "{0}" for the count reached ("sniper" and "don" hold no "{0}").
std::span<const BadgeTexts> badgeTitles();
std::span<const BadgeTexts> badgeDescriptions();
std::span<const BadgeTexts> badgeCompletedDescription();

// Sign-in, lobby, store, profile, settings and account screens.
std::string Login_Title();
std::string Login_Or();
std::string Login_ButtonText();
std::string Guest1_Title();
std::string Guest1_Male();
std::string Guest1_Female();
std::string Guest1_Warning();
std::string Guest1_Confirm();
std::string Guest1_Cancel();
std::string Guest1_Placeholder();
std::string Guest1_NameError();
std::string Guest2_Title();
std::string Guest2_Yes();
std::string Guest2_No();
std::string Menu_CountDown();
std::string Menu_Tournament();
std::string Menu_Team();
std::string Menu_CashGames();
std::string Menu_Back();
std::string Menu_FreeChips_Title();
std::string Menu_FreeChips_Friend();
std::string Menu_FreeChips_Video();
std::string Menu_BuyChips_BestSeller();
std::string Menu_BuyChips_BestValue();
std::string Menu_BuyChips_Tab_RedChips();
std::string Menu_BuyChips_Tab_GoldChips();
std::string Menu_BuyChips_Tab_VIP();
std::string Menu_BuyChips_Tab_Offer();
std::string Menu_BuyChips_Chips();
std::string Store_CreditDelayed_Title();
std::string Store_CreditDelayed();
std::string Store_CreditRefused();
std::string Store_Sheet_Name();
std::string Store_Sheet_Buy();
std::string Store_Sheet_Cancel();
std::string Store_Sheet_Processing();
std::string Store_Sheet_Declined();
std::string Store_Sheet_Pending();
std::string Store_Sheet_Failed();
std::string Menu_Wheel_Spin();
std::string Menu_Wheel_Stop();
std::string Menu_Wheel_Title();
std::string UserInfo_GamesPlayed();
std::string UserInfo_WinRate();
std::string UserInfo_VIPDays(int days);
std::string UserInfo_EditName();
std::string UserInfo_WinRateDescription();
std::string UserInfo_ReportText();
std::string UserInfo_ReportedText();
std::string Levelup_Reached(std::string_view level);
std::string Exit_Text1();
std::string Exit_Text2();
std::string ConnectionLost_Title();
std::string ConnectionLost_Connecting();
std::string Settings_BuyChips();
std::string Settings_DeleteAccount();
std::string Settings_Support();
std::string Settings_Badges();
std::string Settings_Sound();
std::string Settings_Music();
std::string Settings_Logout();
std::string Settings_Language();
std::string Settings_Leave();
std::string Share_Name();
std::string Share_Description();
std::string Share_Caption();
std::string Share_Comment();
std::string RateUs_Rated();
std::string RateUs_Rate();
std::string RateUs_Later();
std::string Update_Update();
std::string Update_Title();
std::string Update_Text1();
std::string Update_Text2();
std::string Maintenance_Title();
std::string Maintenance_Text1();
std::string Maintenance_Text2();
std::string LoginFailPopup();
std::string Ads_NotAvailable();
std::string Loader_Loading();
std::string Loader_Connecting();
std::string VIP_Expired_Text();
std::string VIP_Expired_Button();
std::string VIP_Required_Text();
std::string VIP_Required_Button1();
std::string VIP_Required_Button2();
std::string VIP_Buy_Flag();
std::string VIP_Buy_Week();
std::string VIP_Buy_Month();
std::string VIP_Buy_Year();
std::string VIP_Info_Flag();
std::string VIP_Info_Button();
std::string VIP_Info_Text(int number);
std::string VIP_EditName_Save();
std::string VIP_EditName_Cancel();
std::string VIP_EditName_EnterNickname();
std::string RealCardOffer_FailTitle();
std::string RealCardOffer_SuccessTitle();
std::string RealCardOffer_CancelTitle();
std::string RealCardOffer_CancelButton();
std::string RealCardOffer_SubmitButton();
std::string RealCardOffer_Yes();
std::string Common_OK();
std::string RealCardOffer_No();
std::string RealCardOffer_FullName();
std::string RealCardOffer_Email();
std::string RealCardOffer_Country();
std::string RealCardOffer_City();
std::string RealCardOffer_Address();
std::string RealCardOffer_ZIP();
std::string RealCardOffer_Phone();
std::string RealCardOffer_Title();
std::string RealCardOffer_Fill();
std::string RealCardOffer_PlayingCards();
std::string RealCardOffer_Bonus();
std::string GameCenterAlert_Title();
std::string GameCenterAlert_Body();
std::string ChestPopUp();
std::string WatchAd_Title();
std::string WatchAd_Description();
std::string WatchAd_Button();
std::string BlockedUser_Title();
std::string BlockedUser_DescriptionUpper();
std::string BlockedUser_DescriptionLower();
std::string BlockedUser_SupportDescription();
std::string HotOffer_OfferTitle();
std::string HotOffer_OfferDescription();
std::string HotOffer_ConfirmationTitle();
std::string HotOffer_ConfirmationDescription(std::string_view time);
std::string HotOffer_OnlyNow(std::string_view price);
std::string AccountIssue_Title();
std::string AccountIssue_Description();
std::string RegistrationScreen_InfoTitle();
std::string RegistrationScreen_InfoDescription();
std::string RegistrationScreen_EmailTitle();
std::string RegistrationScreen_Password();
std::string RegistrationScreen_PasswordConfirm();
std::string RegistrationScreen_Register();
std::string RegistrationScreen_Cancel();
std::string RegistrationScreen_InfoAdditional();
std::string RegistrationScreen_ErrorInvalidFormat();
std::string RegistrationScreen_ErrorShortPassword();
std::string RegistrationScreen_WrongPassword();
std::string RegistrationScreen_PasswordInvalidFormat();
std::string DateFormat(int day, int hour, int minute, int second);
std::string DeleteAccountPopup_Title1();
std::string DeleteAccountPopup_Title2();
std::string DeleteAccountPopup_Title3();
std::string DeleteAccountPopup_Description1();
std::string DeleteAccountPopup_Description2();
std::string DeleteAccountPopup_Description3();
std::string DeleteAccountPopup_ToggleText();
std::string DeleteAccountPopup_Delete();
std::string DeleteAccountPopup_Exit();
std::string Settings_Settings();
std::string Settings_PrivacyPolicy();
std::string Settings_TermsAndConditions();
std::string LogoutPopup_Logout();
std::string LogoutPopup_LogoutButton();
std::string LogoutPopup_Description();
// A request of the account screens failed (deletion, registration, tickets).
std::string Common_RequestFailed();

// Playing: table types, friends games, the words of the table, end-of-round flags, the table chat
// and missing chips.
std::string Games_Training();
std::string Games_Training_Cost();
std::string Games_Fast();
std::string Games_Fast_Game();
std::string Games_Fast_Watch();
std::string Games_Fast_Availability();
std::string Games_Fast_Description(int chipRequired, int endScore, float timeBetweenVideos);
std::string Games_Fast_InGame_Description(std::string_view time, int chipRequired);
std::string Games_Micro();
std::string Games_Cost(int bet, int win);
std::string Games_Big();
std::string Game_Classic();
std::string Game_Rich();
std::string Game_Friends();
std::string Friends_CreateNewGameTitle();
std::string Friends_CreateNewGameDescription();
std::string Friends_24HourTickets();
std::string Friends_BuyNow();
std::string Friends_JoinGameTitle();
std::string Friends_JoinGameDescription();
std::string Friends_WrongPassword();
std::string Friends_Join();
std::string Friends_StartNewGameTitle();
std::string Friends_StartNewGameDescription();
std::string Friends_StartGameButton();
std::string Friends_JoinTheGameButton();
std::string Friends_EnterPasswordDescription();
std::string Friends_TableIsUnAvailable();
std::string Friends_JoinButton();
std::string Friends_SelectPartnerDescription();
std::string Friends_TapToCopy();
std::string Friends_Copied();
std::string Friends_Waiting();
std::string Friends_Price(int price);
std::string Friends_TimerDescription();
std::string Games_Professional();
std::string Games_Bonus();
std::string Games_Bonus_Cost(int bet);
std::string Games_UnlockLevel(int lvl);
std::string Games_FastSoon();
std::string Flag_Congrats();
std::string Flag_YouWon();
std::string Flag_YouLost();
std::string Flag_TheyWon();
std::string Flag_TheyLost();
std::string Flag_ContraWon();
std::string Flag_ContraLost();
std::string Flag_RecontraWon();
std::string Flag_RecontraLost();
std::string Gameplay_Us();
std::string Gameplay_Them();
std::string Gameplay_Waiting();
std::string Gameplay_FinalScore();
std::string Gameplay_LeaveSure();
std::string Gameplay_Capot();
std::string Gameplay_Take();
std::string Gameplay_TalkString(std::string_view s);
std::string Gameplay_Contra();
std::string Gameplay_Recontra();
std::string Gameplay_Pass();
std::string Gameplay_Blot();
std::string Gameplay_Reblot();
std::string Gameplay_Hello();
std::string Gameplay_Announce();
std::string Gameplay_CancelAnnounce();
std::string Gameplay_Tierce();
std::string Gameplay_4x();
std::string Gameplay_Order();
std::string Gameplay_Taken();
std::string Gameplay_Total();
std::string Gameplay_Hint_Micro();
std::string Gameplay_Hint_Big();
std::string Gameplay_Hint_Classic();
std::string Gameplay_Hint_Professional();
std::string Gameplay_Hint_Friends();
std::string Gameplay_Hint_Bonus();
std::string Gameplay_Hint_Rich();
std::string Gameplay_ChatDialogue(int id);
std::string Gameplay_ChatPanel_Emojies_Title();
std::string Gameplay_ChatPanel_Dialogues_Title();
std::string Gameplay_GiftPanel_Title();
std::string Gameplay_GiftPanel_Buy();
std::string End_Newgame1();
std::string End_Newgame2();
std::string End_Replay();
std::string End_Share();
std::string End_NewBest();
std::string NotEnough_Title();
std::string NotEnough_BuyNow();
std::string NotEnough_Free();
std::string NotEnoughGreenTitle();
std::string NotEnoughGreenBuy();
std::string NotEnoughGreenNotEnough();
std::string NotEnoughGreenBecome();
std::string NotEnoughGreenVIP();
std::string NotEnoughGreenFree();
std::string NotEnoughGreenGreen();
std::string NotEnoughGreenChips();
std::string NotEnoughGoldTitle();
std::string NotEnoughGoldBuy();
std::string NotEnoughGoldNotEnough();
std::string RichGamePopup_Description();
std::string RichGamePopup_BuyChips();

// Tournaments: the lobby button and the unlock notice, the information screen, the games list, the
// dashboard with its header, reminder and results, the history and the leaderboard. Tournament_Unlock
// gives the pieces 0 to 3 of the unlock notice (1 and 3 upper-cased) and "" for any other number.
std::string Tournament_Place();
std::string Tournament_EndDate();
std::string Tournament_Game();
std::string Tournament_Win();
std::string Tournament_Mars();
std::string Tournament_Capot();
std::string Tournament_Score();
std::string Pts();
std::string Tournament_Unlock(int number);
std::string Tournament_About_DescriptionTitle_1();
std::string Tournament_About_DescriptionTitle_2();
std::string Tournament_History_PlayedGames(int count);
std::string Tournament_History_TitleHistory();
std::string Tournament_History_History();
std::string Tournament_Join_Join();
std::string Tournament_Join_More();
std::string Tournament_GameList_Score();
std::string Tournament_GameList_Position(std::string_view count);
std::string Tournament_GameList_Reward(std::string_view count);
std::string Tournament_GameList_Status();
std::string Tournament_GameList_Position();
std::string Tournament_GameList_Reward();
std::string Tournament_GameList_Play();
std::string Tournament_GamePick_Points();
std::string Tournament_Lobby();
std::string Tournament_Rewards();
std::string Tournament_Conditions();
std::string Tournament_Info();
std::string Tournament_Play_All_Games();
std::string Tournament_Days();
std::string Tournament_Hours();
std::string Tournament_Mins();
std::string Tournament_Sec();
std::string Tournament_Prize_Fund();
std::string Tournament_Games();
std::string Tournament_Unlock_Level(int level);
std::string Tournament_Access_Level(int level);
std::string Tournament_Close();
std::string Tournament_VIP_Month(int month);
std::string Tournament_Participation_Conditions();
std::string Tournament_Settings();
std::string Tournament_Language();
std::string Tournament_Unlocked();
std::string Tournament_Unlocked_Extended();
std::string Tournament_Go_To();
std::string Tournament_Join();
std::string Tournament_Joined();
std::string Tournament_Total_Score();
std::string Tournament_My_Position();
std::string Tournament_Leaderboard();
std::string Tournament_Your_Reward();
std::string Tournament_Following();
std::string Tournament_Scores();
std::string Tournament_Follow();
std::string Tournament_Unfollow();
std::string Tournament_Following_Limit();
std::string Tournament_Reward_Title();
std::string Tournament_Reward_List();
std::string Tournament_List_Description();
std::string Tournament_Unfollow_Sure();
std::string Tournament_Yes();
std::string Tournament_No();
std::string Tournament_Pts();
std::string Tournament_Active();
std::string Tournament_Choose_Table();
std::string Tournament_MICRO();
std::string Tournament_BIG();
std::string Tournament_PROFESSIONAL();
std::string Tournament_Left_Till_End();
std::string Tournament_Play_Games_And_Get();
std::string Tournament_Header();
std::string Tournament_Keep_Position();
std::string Tournament_Complete();
std::string Tournament_Final_Score();
std::string Tournament_Results_Soon();
std::string Tournament_Results();
std::string Tournament_Last_Score();
std::string Tournament_Your_Score();
std::string Tournament_Red_Chips();
std::string Tournament_Your_Score_Upper();
std::string Tournament_More();
std::string Tournament_Play();
std::string Tournament_Edit_Username();
std::string Tournament_Games_Played();
std::string Tournament_Win_Rate();
std::string Tournament_Info_Long();
std::string Tournament_Completed();
std::string Tournament_Participated_Any();
std::string Tournament_Team_Member();
std::string Tournament_Professional_Status();
std::string Tournament_Earned_Stars();
std::string Tournament_Rating();
std::string Tournament_Visit();
std::string Tournament_Last_Joined_Result();
std::string Tournament_Place(int place);
std::string Tournament_Game_History();
std::string Tournament_Game_Type();

// Teams (the "League"): the team part of the profile, the introduction, search and joining, creation
// with its rules, tips and icon sets, the team information page, invitations, the dashboard with its
// battles, notifications and the team chat. The notification and chat texts are pieces that team
// screens join with a player's or a team's name.
std::string Team_Team();
std::string Team_Leader();
std::string Team_Member();
std::string UserInfo_GainedStars();
std::string UserInfo_Games();
std::string UserInfo_FinishedBattles();
std::string UserInfo_NotInTeamTitle();
std::string UserInfo_NotInTeamDescription();
std::string UserInfo_Invite();
std::string UserInfo_Join();
std::string UserInfo_Kick();
std::string UserInfo_VisitTeam();
std::string UserInfo_VisitMyTeam();
std::string UserInfo_PlayerUnavailableTitle();
std::string UserInfo_PlayerUnavailableRequestRejectedBefore();
std::string UserInfo_PlayerUnavailableLeftFiredFromTeam();
std::string UserInfo_PlayerUnavailableTeamIsFull();
std::string UserInfo_PlayerUnavailableRequestLimitReached();
std::string UserInfo_PlayerUnavailableMinLevel();
std::string Team_League();
std::string Team_Input_Title();
std::string Team_Input_Description();
std::string Team_Intro_First_Message();
std::string Team_Intro_Second_Message();
std::string Team_Intro_Third_Message();
std::string Team_Intro_Continue();
std::string Intro_UnlockTitle();
std::string Intro_UnlockDescription();
std::string Intro_Close();
std::string Search_For_Team();
std::string Team_Join_Conditions();
std::string Team_Join_Description();
std::string Team_Join_Match();
std::string Team_Join_Level();
std::string Team_Got_It();
std::string Team_Request_Limit();
std::string Team_Request_Limit_Description();
std::string Team_Create_Conditions();
std::string Team_Create_Conditions_Description();
std::string Team_Mismatch();
std::string Team_Creation_Title();
std::string Team_Creation_Description();
std::string Team_Create_Price_Title();
std::string Team_Create_Price_Text();
std::string Team_Create();
std::string Team_Creation_ChooseTeamNameTitle();
std::string Team_Creation_ChooseTeamNameDescription();
std::string Team_Creation_EnterTeamName();
std::string Team_Creation_ErrorMessage(std::string_view message);
std::string Team_Creation_Error_NameInUse();
std::string Team_Creation_Error_NameNotAllowed();
std::string Team_Set_Free();
std::string Team_Set_Premium();
std::string Team_Creation_MainSet();
std::string Team_Creation_BrutalSet();
std::string Team_Creation_GentlemenSet();
std::string Team_Creation_CoolSet();
std::string Team_Creation_EnterLevel();
std::string Team_Creation_EnterWinRate();
std::string Team_Creation_SetJoiningConditionsTitle();
std::string Team_Creation_SetJoiningConditionsDescription();
std::string Team_Creation_MinLevelTitle();
std::string Team_Creation_MinLevelDescription();
std::string Team_Creation_WinRateTitle();
std::string Team_Creation_WinRateDescription(int min, int max);
std::string Team_Save();
std::string Team_LeaveTitle();
std::string Team_LeaveDescription();
std::string Team_LeaveButton();
std::string Team_NoButton();
std::string Team_Creation_RulesAndTips();
std::string Team_Creation_RulesAndTipsDescription();
std::string Team_Creation_TeamLogoTitle();
std::string Team_Creation_TeamLogoDescription();
std::string Team_Creation_Price();
std::string Team_Creation_BuyNow();
std::string Team_Creation_CongratsTitle();
std::string Team_Creation_JoiningCongratsDescription();
std::string Team_Creation_CongratsDescription();
std::string Team_Creation_Tip1();
std::string Team_Creation_Tip2();
std::string Team_Creation_Tip3();
std::string Team_Creation_Tip4();
std::string Team_Creation_Tip5();
std::string Team_Creation_Tip6();
std::string Team_Creation_Tip7();
std::string Team_Creation_RulesTipsText();
std::string Team_Creation_Next();
std::string Team_Creation_ConfirmAndContinue();
std::string Team_Creation_Cancel();
std::string Team_Creation_DiscardTitle();
std::string Team_Creation_DiscardDescription();
std::string Team_Creation_Discard_Yes();
std::string Team_Creation_Discard_No();
std::string Team_Creation_ConditionErrorLevel();
std::string Team_Creation_ConditionErrorWinRate();
std::string Team_Creation_ChooseNameError();
std::string Team_Info_Statistics();
std::string Team_Info_Conditions();
std::string Team_Info_RequestError();
std::string Team_Info_StatisticsDescription();
std::string Team_Info_BattlesAndGames();
std::string Team_Info_BattleWins();
std::string Team_Info_Battles();
std::string Team_Info_StarsGainedDuringTheExistenceOfTeam();
std::string Team_Info_CreationDate();
std::string Team_Info_Players();
std::string Team_Info_SaveChanges();
std::string Team_Info_Saved();
std::string Team_Info_MinimumWinRateToJoinYourTeam();
std::string Team_Info_MinimumLevelToJoinYourTeam();
std::string Team_Info_ConditionsDescription();
std::string Team_Info_EditYourTeamLogo();
std::string Team_Info_Games();
std::string Team_Info_Leave();
std::string Team_KickPopup_Title();
std::string Team_KickPopup_Description(std::string_view username);
std::string Team_Info_Level();
std::string Team_Search_ErrorMessage(std::string_view rep);
std::string Team_Search_Rate();
std::string Team_Search_Join();
std::string Team_Search_Unavailable_Title();
std::string Team_Search_Unavailable_Description_Left();
std::string Team_Search_Unavailable_Description_Rejected();
std::string Team_Search_Unavailable_Description_Fired();
std::string Team_Search_Unavailable_Description_TeamIsFull();
std::string Team_Search_Waiting();
std::string Team_Search_Accept();
std::string Team_ShareYourTeamTitle();
std::string Team_InviteError_MaxMemberReached();
std::string Team_InviteError_MaxRequestLimit();
std::string Team_InviteError_UserNotFound();
std::string Team_InviteError_InTeam();
std::string Team_InviteError_WasInTeam();
std::string Team_InviteError_WasRejected();
std::string Team_InviteError_DefaultMessage();
std::string Team_ShareYourTeamDescription();
std::string GoToDashboard();
std::string Dashboard_TeamTitle();
std::string Dashboard_BattleTitle();
std::string Dashboard_PlayersText();
std::string Dashboard_DaysLeft();
std::string Dashboard_FillYourTeamTitle();
std::string Dashboard_FillYourTeamDescription();
std::string Dashboard_How();
std::string Dashboard_ShareTeamTitle();
std::string Dashboard_ShareTeamDescription();
std::string Dashboard_LeaderBoard();
std::string Dashboard_MyTeam();
std::string Dashboard_JustHoldTitle();
std::string Dashboard_JustHoldDescription();
std::string Dashboard_TeamRewardText();
std::string Dashboard_TeamRewardCount();
std::string Dashboard_CurrentBattle();
std::string Dashboard_PastBattle();
std::string Dashboard_MessagePlaceHolder();
std::string Dashboard_TeamInfoTitle();
std::string Dashboard_TierTitle();
std::string Dashboard_StarsProgress();
std::string Dashboard_PlayButton();
std::string Dashboard_StartBattleTitle();
std::string Dashboard_StartBattleDescription();
std::string Dashboard_Additional();
std::string Dashboard_Play();
std::string Dashboard_BetText(int value);
std::string Dashboard_GameTypeMicro();
std::string Dashboard_GameTypeBig();
std::string Dashboard_GameTypeProfessional();
std::string Dashboard_InvitePlayersTitle();
std::string Dashboard_InvitePlayersDescription();
std::string Dashboard_InputFieldPlaceholder();
std::string Dashboard_SendInvitation();
std::string Dashboard_OrText();
std::string Dashboard_ShareYourTeam();
std::string Dashboard_LessThan10Players();
std::string Dashboard_LessThan10PlayersDescription();
std::string Dashboard_MaxGamesReachedTitle();
std::string Dashboard_MaxGamesReachedDescription();
std::string Notification_Header();
std::string Notification_Reject();
std::string Notification_WantsYouToJoin();
std::string Notification_TeamArmenian();
std::string Notification_WantsToJoin();
std::string Notification_AcceptedRequest();
std::string Notification_JoinedTheTeam();
std::string Notification_Kicked();
std::string Notification_HasJustLeft();
std::string ChatAdminMessage();
std::string ChatRoleAdministration();
std::string Chat_Welcome();
std::string Chat_Joined();
std::string Chat_Bye();
std::string Chat_Left();
std::string TeamMember_PastBattleText();

// Badges and the point calculation of tournament games. Badges_Title, Badges_Description and
// Badges_CurrentAchievementInfo give "" for an id that is not a badge's (ids are case-sensitive), and
// CalculationItem "" for a type without a line.
std::string Badges_ViewAll();
std::string Badges_Title(std::string_view id);
std::string Badges_Description(std::string_view id, int requiredCount);
std::string Badges_CurrentAchievementInfo(std::string_view id, int playedCount);
std::string Badges_ClaimButton();
std::string Badges_NextBadgeText();
std::string Badges_YourRewards();
std::string Badges_LevelUpDescription();
std::string Badges_AchievementText();
std::string Badges_PopupDescription();
std::string Badges_RewardsCountTextSingular();
std::string Badges_RewardsCountTextPlural(int amount);
std::string Badges_ClaimRewardsButtonSingular();
std::string Badges_ClaimRewardsButtonPlural();
std::string Badges_BadgesTextPlural();
std::string Badges_BadgesTextSingular();
std::string CalculationItem(TournamentCalculationsPopup::ItemType type);
std::string CalculationItemPoints();
std::string CalculationPopupTitle();
std::string CalculationPopupDescription();

}  // namespace tess::LanguageManager
