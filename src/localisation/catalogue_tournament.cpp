// Texts of the tournament screens: the lobby button and the unlock notice, information, the games list,
// the dashboard, the history and the leaderboard.
// Getters with three fixed texts, in catalogue order.

#include "localisation/texts.h"

#include "localisation/catalogue_pick.h"

namespace tess::LanguageManager {

// Returns the fixed labels, button texts and messages of the tournament screens, one text per
// getter. A getter takes no argument and keeps no state: it hands three versions to Pick, which
// answers with the one for the current language. The versions stand in the order Armenian,
// English, Russian, and since they have the same type, a swapped pair still compiles and shows the
// wrong language. The texts hold no numbers, names or times, so a caller sets such values beside
// them. A few wordings occur in two getters, and changing one leaves its twin as it was.
std::string Tournament_Place() {
  return Pick("տեղ",
              "place",
              "место");
}

// Despite the name, the English and Russian texts introduce a remaining time, not a date, while
// the Armenian one reads "End". A value placed beside the label has to make sense with both
// readings.
std::string Tournament_EndDate() {
  return Pick("Ավարտ",
              "Time left",
              "Осталось");
}

std::string Tournament_Game() {
  return Pick("Խաղ",
              "Game",
              "Игра");
}

std::string Tournament_Win() {
  return Pick("Հաղթանակ",
              "Win",
              "Победа");
}

std::string Tournament_Mars() {
  return Pick("Մարս",
              "Mars",
              "Марс");
}

std::string Tournament_Capot() {
  return Pick("Կապուտ",
              "Capot",
              "Капо");
}

// Not interchangeable with Tournament_GameList_Score: the English word is the same, but Armenian
// and Russian use another word there ("Счёт" here, "Очки" there).
std::string Tournament_Score() {
  return Pick("Հաշիվ",
              "Score",
              "Счёт");
}

// Carries the same three texts as Tournament_Pts. The two are separate copies, so a new
// abbreviation has to be entered in both to stay uniform.
std::string Pts() {
  return Pick("մվ",
              "pts",
              "оч");
}

std::string Tournament_About_DescriptionTitle_1() {
  return Pick("ԽԱՂԱ՛ ՄՐՑԱՇԱՐՈՒՄ",
              "PLAY IN THE TOURNAMENT",
              "ИГРАЙ В ТУРНИРЕ");
}

// Continues the sentence begun by Tournament_About_DescriptionTitle_1: in the three languages this
// half opens with "and", so it does not stand alone and has to come second.
std::string Tournament_About_DescriptionTitle_2() {
  return Pick("ԵՎ ՇԱՀԻ՛Ր ՄՐՑԱՆԱԿՆԵՐ",
              "AND WIN PRIZES",
              "И ВЫИГРЫВАЙ ПРИЗЫ");
}

std::string Tournament_History_TitleHistory() {
  return Pick("ՄՐՑԱՇԱՐԵՐԻ ՊԱՏՄՈՒԹՅՈՒՆ",
              "TOURNAMENT HISTORY",
              "ИСТОРИЯ ТУРНИРОВ");
}

std::string Tournament_History_History() {
  return Pick("Պատմություն",
              "History",
              "История");
}

// The wording equals that of Tournament_Join. Editing one does not change the other.
std::string Tournament_Join_Join() {
  return Pick("ՄԻԱՆԱԼ",
              "JOIN",
              "УЧАСТВОВАТЬ");
}

std::string Tournament_Join_More() {
  return Pick("ԱՎԵԼԻՆ",
              "MORE",
              "ПОДРОБНЕЕ");
}

std::string Tournament_GameList_Score() {
  return Pick("Միավոր",
              "Score",
              "Очки");
}

std::string Tournament_GameList_Status() {
  return Pick("Կարգավիճակ",
              "Status",
              "Статус");
}

// The tabs of the games list; the column titles take the forms with an argument.
std::string Tournament_GameList_Position() {
  return Pick("ԴԻՐՔ",
              "POSITION",
              "ПОЗИЦИЯ");
}

std::string Tournament_GameList_Reward() {
  return Pick("ՄՐՑԱՆԱԿ",
              "REWARD",
              "НАГРАДА");
}

std::string Tournament_GameList_Play() {
  return Pick("ԽԱՂԱԼ",
              "PLAY",
              "ИГРАТЬ");
}

// The Russian text is a genitive plural, the form that follows a number such as 5 or 100, so it
// reads as a unit after a value and not as a heading.
std::string Tournament_GamePick_Points() {
  return Pick("ՄԻԱՎՈՐ",
              "POINTS",
              "ОЧКОВ");
}

std::string Tournament_Lobby() {
  return Pick("Լոբբի",
              "Lobby",
              "Лобби");
}

std::string Tournament_Rewards() {
  return Pick("Մրցանակներ",
              "Rewards",
              "Награды");
}

std::string Tournament_Conditions() {
  return Pick("Պայմաններ",
              "Conditions",
              "Условия");
}

std::string Tournament_Info() {
  return Pick("Տեղեկություն",
              "Info",
              "Инфо");
}

std::string Tournament_Play_All_Games() {
  return Pick("Խաղա՛ բոլոր խաղերը",
              "Play all games",
              "Сыграй все игры");
}

// The form does not depend on the count, because the getter never receives it. The Russian
// abbreviation covers the three endings a full word would need: 1 день, 2 дня and 5 дней are
// written 1 дн., 2 дн. and 5 дн.
std::string Tournament_Days() {
  return Pick("օր",
              "days",
              "дн.");
}

std::string Tournament_Hours() {
  return Pick("ժամ",
              "hours",
              "ч.");
}

std::string Tournament_Mins() {
  return Pick("րոպե",
              "mins",
              "мин.");
}

std::string Tournament_Sec() {
  return Pick("վրկ",
              "sec",
              "сек.");
}

std::string Tournament_Prize_Fund() {
  return Pick("ՄՐՑԱՆԱԿԱՅԻՆ ՖՈՆԴ",
              "PRIZE FUND",
              "ПРИЗОВОЙ ФОНД");
}

std::string Tournament_Games() {
  return Pick("Խաղեր",
              "Games",
              "Игры");
}

std::string Tournament_Close() {
  return Pick("ՓԱԿԵԼ",
              "CLOSE",
              "ЗАКРЫТЬ");
}

std::string Tournament_Participation_Conditions() {
  return Pick("ՄԱՍՆԱԿՑՈՒԹՅԱՆ ՊԱՅՄԱՆՆԵՐ",
              "PARTICIPATION CONDITIONS",
              "УСЛОВИЯ УЧАСТИЯ");
}

std::string Tournament_Settings() {
  return Pick("Կարգավորումներ",
              "Settings",
              "Настройки");
}

std::string Tournament_Language() {
  return Pick("Լեզու",
              "Language",
              "Язык");
}

std::string Tournament_Unlocked() {
  return Pick("ՄՐՑԱՇԱՐԸ ՀԱՍԱՆԵԼԻ Է",
              "TOURNAMENT UNLOCKED",
              "ТУРНИР ОТКРЫТ");
}

// The body that goes with the capitals of Tournament_Unlocked. The Armenian sentence ends with the
// Armenian full stop, a character of its own that only looks like a colon; code that searches or
// splits the text on ':' does not find it.
std::string Tournament_Unlocked_Extended() {
  return Pick("Շնորհավորում ենք։ Այժմ կարող ես մասնակցել մրցաշարերին և շահել մրցանակներ",
              "Congratulations! You can now take part in tournaments and win prizes",
              "Поздравляем! Теперь вы можете участвовать в турнирах и выигрывать призы");
}

std::string Tournament_Go_To() {
  return Pick("ԱՆՑՆԵԼ ՄՐՑԱՇԱՐԻՆ",
              "GO TO TOURNAMENT",
              "ПЕРЕЙТИ К ТУРНИРУ");
}

std::string Tournament_Join() {
  return Pick("ՄԻԱՆԱԼ",
              "JOIN",
              "УЧАСТВОВАТЬ");
}

// Armenian and Russian need a whole phrase ("you are taking part") where English has one word, so
// a label sized for the English text is too narrow for them.
std::string Tournament_Joined() {
  return Pick("ԴՈՒՔ ՄԱՍՆԱԿՑՈՒՄ ԵՔ",
              "JOINED",
              "ВЫ УЧАСТВУЕТЕ");
}

std::string Tournament_Total_Score() {
  return Pick("Ընդհանուր միավոր",
              "Total score",
              "Общий счёт");
}

std::string Tournament_My_Position() {
  return Pick("Իմ դիրքը",
              "My position",
              "Моя позиция");
}

std::string Tournament_Leaderboard() {
  return Pick("ԱՌԱՋԱՏԱՐՆԵՐ",
              "LEADERBOARD",
              "ТАБЛИЦА ЛИДЕРОВ");
}

std::string Tournament_Your_Reward() {
  return Pick("Քո մրցանակը",
              "Your reward",
              "Твоя награда");
}

std::string Tournament_Following() {
  return Pick("Հետևում եմ",
              "Following",
              "Подписки");
}

std::string Tournament_Scores() {
  return Pick("Միավորներ",
              "Scores",
              "Очки");
}

// Forms a pair with Tournament_Unfollow. Both name the action a press would perform, not the
// present state; the state has its own text in Tournament_Following.
std::string Tournament_Follow() {
  return Pick("ՀԵՏԵՎԵԼ",
              "FOLLOW",
              "ПОДПИСАТЬСЯ");
}

std::string Tournament_Unfollow() {
  return Pick("ՉՀԵՏԵՎԵԼ",
              "UNFOLLOW",
              "ОТПИСАТЬСЯ");
}

// The limit itself is not quoted, so it can change without touching the three translations.
std::string Tournament_Following_Limit() {
  return Pick("Դու հասել ես հետևվող խաղացողների սահմանին",
              "You have reached the limit of players you can follow",
              "Достигнут предел игроков, на которых можно подписаться");
}

// Tournament_Reward_Title and Tournament_List_Description fill two neighbouring labels of the
// dashboard header that read as one heading (in Russian the other way round: "Список" "Наград").
std::string Tournament_Reward_Title() {
  return Pick("Մրցանակի",
              "Reward",
              "Список");
}

// The complete heading in one string, for a place with a single label. It does not replace the
// pair Tournament_Reward_Title and Tournament_List_Description, whose halves are split at
// different words in Russian.
std::string Tournament_Reward_List() {
  return Pick("Մրցանակների ցանկ",
              "Reward list",
              "Список наград");
}

// The Russian "Наград" is a genitive that depends on "Список" from Tournament_Reward_Title.
// Translated alone as "List", it would make the joined heading say "list" twice and lose the
// rewards.
std::string Tournament_List_Description() {
  return Pick("Ցանկ",
              "List",
              "Наград");
}

// Only the English and Russian texts end with a question mark. Armenian puts its mark over the
// stressed vowel of the word asked about, here inside the first word, so nothing has to be added
// at the end.
std::string Tournament_Unfollow_Sure() {
  return Pick("Վստա՞հ ես, որ ցանկանում ես այլևս չհետևել այս խաղացողին",
              "Are you sure you want to unfollow this player?",
              "Вы уверены, что хотите отписаться от этого игрока?");
}

std::string Tournament_Yes() {
  return Pick("ԱՅՈ",
              "YES",
              "ДА");
}

std::string Tournament_No() {
  return Pick("ՈՉ",
              "NO",
              "НЕТ");
}

std::string Tournament_Pts() {
  return Pick("մվ",
              "pts",
              "оч");
}

// The Russian adjective is masculine to agree with "турнир", as is the one in
// Tournament_Completed. Beside a feminine noun such as "игра" it would need another ending.
std::string Tournament_Active() {
  return Pick("Ակտիվ",
              "Active",
              "Активный");
}

std::string Tournament_Choose_Table() {
  return Pick("ԸՆՏՐԻ՛Ր ՍԵՂԱՆԸ",
              "CHOOSE A TABLE",
              "ВЫБЕРИТЕ СТОЛ");
}

std::string Tournament_MICRO() {
  return Pick("ՄԻԿՐՈ",
              "MICRO",
              "МИКРО");
}

// The Russian form is feminine, unlike "МИКРО", which does not change with gender. A noun shown
// next to it has to be feminine too.
std::string Tournament_BIG() {
  return Pick("ՄԵԾ",
              "BIG",
              "БОЛЬШАЯ");
}

std::string Tournament_PROFESSIONAL() {
  return Pick("ՎԱՐՊԵՏՆԵՐ",
              "PROFESSIONAL",
              "ПРОФЕССИОНАЛЫ");
}

// The sentence is closed by its exclamation mark and has no slot for a value, so the remaining
// time has to be shown apart from it rather than appended.
std::string Tournament_Left_Till_End() {
  return Pick("Մինչև մրցաշարի ավարտը մնացել է!",
              "Left till the end of the tournament!",
              "До конца турнира осталось!");
}

// Left open on purpose of grammar: the verb still lacks its object in the three languages, so the
// thing to be won has to follow directly after this text.
std::string Tournament_Play_Games_And_Get() {
  return Pick("Խաղա՛ և ստացի՛ր",
              "Play games and get",
              "Играй и получай");
}

std::string Tournament_Header() {
  return Pick("ՄՐՑԱՇԱՐ",
              "TOURNAMENT",
              "ТУРНИР");
}

std::string Tournament_Keep_Position() {
  return Pick("Պահի՛ր դիրքդ մինչև մրցաշարի ավարտը",
              "Keep your position until the end of the tournament",
              "Удержи свою позицию до конца турнира");
}

std::string Tournament_Complete() {
  return Pick("ՄՐՑԱՇԱՐՆ ԱՎԱՐՏՎԵՑ",
              "TOURNAMENT COMPLETE",
              "ТУРНИР ЗАВЕРШЁН");
}

// The score of a tournament that has ended. Tournament_Last_Score names the most recent result
// instead, and the two differ in every language.
std::string Tournament_Final_Score() {
  return Pick("Վերջնական հաշիվ",
              "Final score",
              "Итоговый счёт");
}

std::string Tournament_Results_Soon() {
  return Pick("Արդյունքները շուտով կհայտարարվեն",
              "Results will be announced soon",
              "Результаты скоро будут объявлены");
}

std::string Tournament_Results() {
  return Pick("Արդյունքներ",
              "Results",
              "Результаты");
}

std::string Tournament_Last_Score() {
  return Pick("Վերջին արդյունքը",
              "Last score",
              "Последний результат");
}

std::string Tournament_Your_Score() {
  return Pick("Քո միավորները",
              "Your score",
              "Твои очки");
}

// Lower case and inflected to follow a number: Russian takes the genitive plural ("100 красных
// фишек"), while Armenian keeps the noun in the singular after a numeral.
std::string Tournament_Red_Chips() {
  return Pick("կարմիր չիպ",
              "red chips",
              "красных фишек");
}

// The words of Tournament_Your_Score in capitals, kept as a text of their own. Raising the other
// text byte by byte with toupper would not work, since Armenian and Cyrillic letters take more
// than one byte in UTF-8. A change of wording has to be made in both getters.
std::string Tournament_Your_Score_Upper() {
  return Pick("ՔՈ ՄԻԱՎՈՐՆԵՐԸ",
              "YOUR SCORE",
              "ТВОИ ОЧКИ");
}

std::string Tournament_More() {
  return Pick("Ավելին",
              "More",
              "Подробнее");
}

std::string Tournament_Play() {
  return Pick("ԽԱՂԱԼ",
              "PLAY",
              "ИГРАТЬ");
}

std::string Tournament_Edit_Username() {
  return Pick("Փոխել անունը",
              "Edit username",
              "Изменить имя");
}

std::string Tournament_Games_Played() {
  return Pick("Խաղացած խաղեր",
              "Games played",
              "Сыграно игр");
}

// The Armenian and Russian texts say "percentage of wins", so the value beside them has to be on
// the scale of 0 to 100: 45, not 0.45.
std::string Tournament_Win_Rate() {
  return Pick("Հաղթանակների տոկոս",
              "Win rate",
              "Процент побед");
}

// One paragraph of two sentences with no line break, so wrapping is up to the label. The last
// sentence has no full stop in the three versions, which a translator should keep alike.
std::string Tournament_Info_Long() {
  return Pick("Խաղա՛ մրցաշարային խաղեր, հավաքի՛ր միավորներ և բարձրացի՛ր առաջատարների ցանկում։ Մրցաշարի ավարտին լավագույն խաղացողները կստանան մրցանակներ մրցանակային ֆոնդից",
              "Play tournament games, collect points and climb the leaderboard. When the tournament ends, the best players get rewards from the prize fund",
              "Играй в турнирные игры, набирай очки и поднимайся в таблице лидеров. По окончании турнира лучшие игроки получат награды из призового фонда");
}

std::string Tournament_Completed() {
  return Pick("Ավարտված",
              "Completed",
              "Завершён");
}

// The name reads like a yes-or-no question, but the text states that the player has taken part in
// no tournament yet. It fits only an empty history.
std::string Tournament_Participated_Any() {
  return Pick("Դու դեռ չես մասնակցել որևէ մրցաշարի",
              "You have not taken part in any tournament yet",
              "Вы ещё не участвовали ни в одном турнире");
}

std::string Tournament_Team_Member() {
  return Pick("Թիմի անդամ",
              "Team member",
              "Член команды");
}

std::string Tournament_Professional_Status() {
  return Pick("Վարպետի կարգավիճակ",
              "Professional status",
              "Статус профессионала");
}

std::string Tournament_Earned_Stars() {
  return Pick("Վաստակած աստղեր",
              "Earned stars",
              "Заработано звёзд");
}

std::string Tournament_Rating() {
  return Pick("Վարկանիշ",
              "Rating",
              "Рейтинг");
}

std::string Tournament_Visit() {
  return Pick("ԴԻՏԵԼ",
              "VISIT",
              "ПОСЕТИТЬ");
}

// Concerns the last tournament as a whole, whereas Tournament_Last_Score has no mention of a
// tournament in its text.
std::string Tournament_Last_Joined_Result() {
  return Pick("Վերջին մրցաշարի արդյունքը",
              "Result of the last tournament",
              "Результат последнего турнира");
}

std::string Tournament_Game_History() {
  return Pick("Խաղերի պատմություն",
              "Game history",
              "История игр");
}

std::string Tournament_Game_Type() {
  return Pick("Խաղի տեսակ",
              "Game type",
              "Тип игры");
}

}  // namespace tess::LanguageManager
