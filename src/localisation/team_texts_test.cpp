// The team texts: fixed words exactly as written, the pieces that screens join with names, and the
// texts composed from arguments or from the player's current team.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "localisation/language_test_support.h"
#include "localisation/texts.h"

namespace tess::texts_test {
namespace {

namespace lm = LanguageManager;
using lm::Language;

// Each row sets its language by the quiet path, calls the getter and compares the whole string, so
// a lost trailing space fails the test. These getters take no arguments, so their address is
// enough; an overloaded getter would need a lambda, because std::function cannot choose between
// overloads. Some rows are pieces of a sentence: the Armenian Notification_TeamArmenian begins
// with a space because it follows a name, while "միանալ " ends with one because a name comes after
// it. Trimming either piece would run the words together on screen.
TEST_F(LanguageTest, TeamTextsAreExactlyAsWritten) {
  // Trailing spaces, a Latin letter among Cyrillic ones and misspellings all stay.
  ExpectTexts({
      {"UserInfo_Kick", &lm::UserInfo_Kick, Language::English, "FIRE"},
      {"UserInfo_PlayerUnavailableRequestLimitReached", &lm::UserInfo_PlayerUnavailableRequestLimitReached, Language::Armenian, "Հարցումների առավելագույն քանակ "},
      {"UserInfo_PlayerUnavailableRequestLimitReached", &lm::UserInfo_PlayerUnavailableRequestLimitReached, Language::Russian, "Mаксимальное количество запросов"},
      {"Team_League", &lm::Team_League, Language::Armenian, "ԼԻԳԱ"},
      {"Team_League", &lm::Team_League, Language::English, "LEAGUE"},
      {"Team_League", &lm::Team_League, Language::Russian, "ЛИГА"},
      {"Intro_UnlockTitle", &lm::Intro_UnlockTitle, Language::English, "UNAVAILABLE: Hasn't reached lvl 20"},
      {"Team_Join_Description", &lm::Team_Join_Description, Language::English, "Unfortunately you have low level or rating to join this team. "},
      {"Team_Request_Limit", &lm::Team_Request_Limit, Language::English, "REQUEST LIMIT EXCEDEED"},
      {"Team_Creation_Description", &lm::Team_Creation_Description, Language::Russian, "Вы собираетесь создать новую команду. Цена 500 красных фишек."},
      {"Team_Create_Price_Text", &lm::Team_Create_Price_Text, Language::Armenian, "500 ՉԻՊ"},
      {"Team_Creation_CoolSet", &lm::Team_Creation_CoolSet, Language::English, "COOL STUFF"},
      {"Team_Creation_Tip5", &lm::Team_Creation_Tip5, Language::Armenian, "Մարտը տևում է մեկ շաբաթ, թիմերը խաղում են 200-ական խաղ, և այդ խաղերի ադյունքներով ձևավորվում է առաջատար թիմերի ցուցակը: Լավագույն թիմերը ստանում են մրցանակներ մրցանակային ֆոնդից"},
      // Stored composed ("й" as one letter) although the words came with a decomposed one.
      {"Team_Creation_Tip2", &lm::Team_Creation_Tip2, Language::Russian, "Минимальное количество игроков в команде для участия в Битве - 10, так что начинай приглашать игроков в свою команду"},
      {"Team_InviteError_InTeam", &lm::Team_InviteError_InTeam, Language::English, "the player is already in team"},
      {"Team_InviteError_WasInTeam", &lm::Team_InviteError_WasInTeam, Language::English, "unavailable: removed from team/ left team"},
      {"Dashboard_TierTitle", &lm::Dashboard_TierTitle, Language::Russian, "Бронза"},
      {"Notification_WantsYouToJoin", &lm::Notification_WantsYouToJoin, Language::Armenian, "հրավիրում է Ձեզ միանալ "},
      {"Notification_TeamArmenian", &lm::Notification_TeamArmenian, Language::Armenian, " թիմին"},
      {"Notification_TeamArmenian", &lm::Notification_TeamArmenian, Language::English, ""},
      {"Notification_TeamArmenian", &lm::Notification_TeamArmenian, Language::Russian, ""},
      {"Notification_HasJustLeft", &lm::Notification_HasJustLeft, Language::English, "has just left your team. "},
      {"Chat_Bye", &lm::Chat_Bye, Language::Armenian, "ԼԱ՛Վ ՄՆԱ"},
      {"Chat_Welcome", &lm::Chat_Welcome, Language::English, "WELCOME!"},
      {"Team_Leader", &lm::Team_Leader, Language::English, "Leader"},
      {"Team_KickPopup_Title", &lm::Team_KickPopup_Title, Language::English, "FIRE PLAYER FROM YOUR TEAM ?"},
      {"Team_Search_Waiting", &lm::Team_Search_Waiting, Language::English, "WAITING..."},
      {"Team_Creation_ConditionErrorLevel", &lm::Team_Creation_ConditionErrorLevel, Language::Russian, ""},
  });
}

// Lambdas carry the arguments, since a text case calls its getter with none. Numbers appear as
// given: -1 yields "СТАВКА -1", neither clamped nor rejected. In Armenian the argument takes a
// hyphenated ending, as in "0-ից" and "Aram-ին", so no space may come between the two. The place
// of the argument belongs to each language's sentence, and a change to one language does not carry
// over to the others.
TEST_F(LanguageTest, TeamTextsComposedFromArguments) {
  ExpectTexts({
      {"Team_Creation_WinRateDescription(0, 100)", [] { return lm::Team_Creation_WinRateDescription(0, 100); }, Language::English, "Should be from 0 to 100"},
      {"Team_Creation_WinRateDescription(0, 100)", [] { return lm::Team_Creation_WinRateDescription(0, 100); }, Language::Armenian, "Պետք է լինի 0-ից 100"},
      {"Team_Creation_WinRateDescription(0, 100)", [] { return lm::Team_Creation_WinRateDescription(0, 100); }, Language::Russian, "Должен быть от 0 до 100"},
      {"Dashboard_BetText(500)", [] { return lm::Dashboard_BetText(500); }, Language::Armenian, "ԴԻ՛Ր 500"},
      {"Dashboard_BetText(500)", [] { return lm::Dashboard_BetText(500); }, Language::English, "BET 500"},
      {"Dashboard_BetText(-1)", [] { return lm::Dashboard_BetText(-1); }, Language::Russian, "СТАВКА -1"},
      {"Team_KickPopup_Description", [] { return lm::Team_KickPopup_Description("Aram"); }, Language::English, "Do you really want to fire Aram from your team ? This player will not be able to join your team later again! "},
      {"Team_KickPopup_Description", [] { return lm::Team_KickPopup_Description("Aram"); }, Language::Armenian, "Դուք իսկապե՞ս ցանկանում եք հեռացնել Aram-ին Ձեր թիմից: Այս խաղացողը այլևս երբեք չի կարող դառնալ այս թիմի անդամ:"},
      {"Team_KickPopup_Description", [] { return lm::Team_KickPopup_Description("Aram"); }, Language::Russian, "Вы действительно хотите удалить Aram из вашей команды? Этот игрок не сможет присоединиться к вашей команде позже!"},
  });
}

// The keyword stands at the start of the Armenian sentence, at the end of the English one and
// inside the Russian one, so each language places it by itself. An empty keyword is accepted: the
// spaces on both sides of its place stay, which gives the two spaces after "слову". The first
// field of a row is only a label for failure messages; the keyword is the argument in the lambda,
// so the row labelled "---" really passes five dashes.
TEST_F(LanguageTest, TeamSearchErrorNamesTheKeywordInEveryLanguage) {
  ExpectTexts({
      {"abc", [] { return lm::Team_Search_ErrorMessage("abc"); }, Language::English, "Sorry, nothing found by keyword abc"},
      {"abc", [] { return lm::Team_Search_ErrorMessage("abc"); }, Language::Armenian, "abc բառով ոչինչ գտնված չէ"},
      {"abc", [] { return lm::Team_Search_ErrorMessage("abc"); }, Language::Russian, "Извините, по слову abc ничего не найдено"},
      // The keyword is put in once, as typed: a keyword that holds the marker is not searched again.
      {"---", [] { return lm::Team_Search_ErrorMessage("-----"); }, Language::English, "Sorry, nothing found by keyword -----"},
      {"empty", [] { return lm::Team_Search_ErrorMessage(""); }, Language::Russian, "Извините, по слову  ничего не найдено"},
  });
}

// The argument is a piece to look for, not text to insert: a line break goes in after each
// occurrence and the piece itself stays. Two spaces occur once in each language, so the result is
// ").", both spaces, the break and then "Name". The single spaces in "(-_ # *)" do not match. With
// one space the English text gets 14 breaks, two of them between the sentences, where each space
// counts separately. The empty piece needs care in any rewrite: std::string::find matches it at
// every position, so a loop that advances by the piece's length would not end.
TEST_F(LanguageTest, TeamNameRuleBreaksTheLineAfterEachGivenPiece) {
  ExpectTexts({
      // Team creation passes two spaces: the second sentence goes on a line of its own.
      {"two spaces", [] { return lm::Team_Creation_ErrorMessage("  "); }, Language::English, "Latin characters, digits and punctuation (-_#*).  \nName length should be from 4 to 14"},
      {"two spaces", [] { return lm::Team_Creation_ErrorMessage("  "); }, Language::Armenian, "Լատինական այբուբեն, թվեր, նշաններ (-_ # *)։  \nԱնվան տառերի քանակը պետք է լինի 4-ից 14"},
      {"two spaces", [] { return lm::Team_Creation_ErrorMessage("  "); }, Language::Russian, "Латинский алфавит, цифры и знаки (-_ # *).  \nКоличество букв в названии должно быть от 4 до 14"},
      // The search passes three spaces, which the text does not hold.
      {"three spaces", [] { return lm::Team_Creation_ErrorMessage("   "); }, Language::English, "Latin characters, digits and punctuation (-_#*).  Name length should be from 4 to 14"},
      // One space occurs many times; each occurrence gets its break.
      {"one space", [] { return lm::Team_Creation_ErrorMessage(" "); }, Language::English, "Latin \ncharacters, \ndigits \nand \npunctuation \n(-_#*). \n \nName \nlength \nshould \nbe \nfrom \n4 \nto \n14"},
      // Nothing to look for changes nothing.
      {"empty", [] { return lm::Team_Creation_ErrorMessage(""); }, Language::English, "Latin characters, digits and punctuation (-_#*).  Name length should be from 4 to 14"},
  });
}

// Here the name comes from the installed source and not from an argument, so the getters can be
// listed by address. The two spaces after "Lions" in the English joined text are part of the
// expected string.
TEST_F(LanguageTest, TextsNamingTheTeamUseTheCurrentTeam) {
  std::optional<std::string> team = "Lions";
  // Captures the variable by reference, so a later assignment shows through the same source. The
  // source must not be called once this test body has ended; the fixture's TearDown removes it.
  lm::SetCurrentTeamNameSource([&team] { return team; });
  ExpectTexts({
      {"leave", &lm::Team_LeaveDescription, Language::Armenian, "Դուք իսկապե՞ս ցանկանում եք դուրս գալ Lions թիմից: Հետագայում չեք կարող նորից միանալ այս թիմին: "},
      {"leave", &lm::Team_LeaveDescription, Language::English, "Do you really want to leave Lions? You won't be able to join this team again!"},
      {"leave", &lm::Team_LeaveDescription, Language::Russian, "Вы действительно хотите уйти из Lions? Вы не сможете снова присоединиться к этой команде!"},
      {"joined", &lm::Team_Creation_JoiningCongratsDescription, Language::Armenian, "Դուք բարեհաջող կերպով միացել եք Lions թիմին: Շփվե՛ք թիմակիցների հետ, խաղացե՛ք և հաղթե՛ք Մարտերում:"},
      {"joined", &lm::Team_Creation_JoiningCongratsDescription, Language::English, "You have successfully joined Lions  team. Chat with teammates, play and win Battles!"},
      {"joined", &lm::Team_Creation_JoiningCongratsDescription, Language::Russian, "Вы успешно присоединились к команде Lions. Общайтесь с товарищами по команде, играйте и выигрывайте битвы!"},
  });
  // The name is read at each call.
  team = "Eagles";
  // Needed because the list above leaves the language of its last row, Russian, in force.
  lm::ApplyStoredLanguage(Language::English);
  // No new source was installed after the name changed, so a name cached at the first call would
  // still give "Lions" here.
  EXPECT_EQ(lm::Team_LeaveDescription(), "Do you really want to leave Eagles? You won't be able to join this team again!");
}

// Without a name the sentence has its own wording, not a gap where the name was. Taking "Lions"
// out of the English text would leave "leave ?", while the expected text says "leave the team?".
// Russian uses the form its sentence calls for, "команды" in one text and "команде" in the other,
// and Armenian simply goes on with the word for team.
TEST_F(LanguageTest, TextsNamingTheTeamWithoutATeamLeaveTheNameOut) {
  // One list serves all three situations below, which fixes that the screens cannot tell them
  // apart.
  const std::vector<TextCase> withoutName{
      {"leave", &lm::Team_LeaveDescription, Language::Armenian, "Դուք իսկապե՞ս ցանկանում եք դուրս գալ թիմից: Հետագայում չեք կարող նորից միանալ այս թիմին: "},
      {"leave", &lm::Team_LeaveDescription, Language::English, "Do you really want to leave the team? You won't be able to join this team again!"},
      {"leave", &lm::Team_LeaveDescription, Language::Russian, "Вы действительно хотите уйти из команды? Вы не сможете снова присоединиться к этой команде!"},
      {"joined", &lm::Team_Creation_JoiningCongratsDescription, Language::Armenian, "Դուք բարեհաջող կերպով միացել եք թիմին: Շփվե՛ք թիմակիցների հետ, խաղացե՛ք և հաղթե՛ք Մարտերում:"},
      {"joined", &lm::Team_Creation_JoiningCongratsDescription, Language::English, "You have successfully joined the team. Chat with teammates, play and win Battles!"},
      {"joined", &lm::Team_Creation_JoiningCongratsDescription, Language::Russian, "Вы успешно присоединились к команде. Общайтесь с товарищами по команде, играйте и выигрывайте битвы!"},
  };
  {
    // The fixture's SetUp has already cleared the source. This block has to come first, because
    // the next ones install sources that stay in place until they are replaced.
    SCOPED_TRACE("no source");
    ExpectTexts(withoutName);
  }
  {
    SCOPED_TRACE("no team");
    // A source is present but reports no team, so checking only that a source exists would not be
    // enough.
    lm::SetCurrentTeamNameSource([] { return std::nullopt; });
    ExpectTexts(withoutName);
  }
  {
    SCOPED_TRACE("a team without a name");
    // The optional holds a value here, an empty string. A getter that tested only for presence
    // would put nothing into the sentence with a name, so the name's length matters too.
    lm::SetCurrentTeamNameSource([] { return std::optional<std::string>(""); });
    // The trace set in this block adds to the one ExpectTexts sets for each row, so a failure
    // names the situation, the text and the language.
    ExpectTexts(withoutName);
  }
}

}  // namespace
}  // namespace tess::texts_test
