// Texts of the team screens (the League): profile, introduction, search, creation, team information,
// invitations, dashboard, notifications and chat.
// Getters with three fixed texts, in catalogue order.

#include "localisation/texts.h"

#include "localisation/catalogue_pick.h"

namespace tess::LanguageManager {

// Pick does not change case, so capitals have to be typed into the literals. That is why the same
// word exists again in Dashboard_TeamTitle as "TEAM", and why a label's case is changed here by
// choosing another getter, not by a flag.
std::string Team_Team() {
  return Pick("Թիմ",
              "Team",
              "Команда");
}

std::string Team_Leader() {
  return Pick("Առաջնորդ",
              "Leader",
              "Лидер");
}

std::string Team_Member() {
  return Pick("Անդամ",
              "Member",
              "Участник");
}

std::string UserInfo_GainedStars() {
  return Pick("Վաստակած աստղեր",
              "Gained stars",
              "Заработано звёзд");
}

std::string UserInfo_Games() {
  return Pick("Խաղեր",
              "Games",
              "Игры");
}

// "Battle" is the name of the weekly tournament, as Team_Creation_Tip1 explains, and it keeps its
// capital inside sentences in all three languages. Lower-casing it would turn the name into an
// ordinary word.
std::string UserInfo_FinishedBattles() {
  return Pick("Ավարտված Մարտեր",
              "Finished Battles",
              "Завершённые Битвы");
}

std::string UserInfo_NotInTeamTitle() {
  return Pick("ԹԻՄԻ ԱՆԴԱՄ ՉԷ",
              "NOT IN A TEAM",
              "НЕ В КОМАНДЕ");
}

// Speaks about another player in the third person. It would read wrongly on the player's own
// profile, so the caller has to know whose profile is open.
std::string UserInfo_NotInTeamDescription() {
  return Pick("Այս խաղացողը դեռ որևէ թիմի անդամ չէ",
              "This player is not a member of any team yet",
              "Этот игрок пока не состоит ни в одной команде");
}

std::string UserInfo_Invite() {
  return Pick("ՀՐԱՎԻՐԵԼ",
              "INVITE",
              "ПРИГЛАСИТЬ");
}

// English and Armenian match Friends_JoinButton, but Russian differs: "ВСТУПИТЬ" is joining a
// team, "ВОЙТИ" is entering a table. Reusing the friends text here would go unnoticed in two of
// the three languages.
std::string UserInfo_Join() {
  return Pick("ՄԻԱՆԱԼ",
              "JOIN",
              "ВСТУПИТЬ");
}

// The name says kick, while the English text says "FIRE", the verb also used by
// Team_KickPopup_Title and Team_Search_Unavailable_Description_Fired. Armenian and Russian use
// their ordinary word for removing someone.
std::string UserInfo_Kick() {
  return Pick("ՀԵՌԱՑՆԵԼ",
              "FIRE",
              "УДАЛИТЬ");
}

std::string UserInfo_VisitTeam() {
  return Pick("ԴԻՏԵԼ ԹԻՄԸ",
              "VISIT TEAM",
              "ПОСЕТИТЬ КОМАНДУ");
}

// Armenian and Russian equal Dashboard_MyTeam, yet English is "VIEW MY TEAM" here and "MY TEAM"
// there. The two getters are interchangeable in two languages and not in the third.
std::string UserInfo_VisitMyTeam() {
  return Pick("ԻՄ ԹԻՄԸ",
              "VIEW MY TEAM",
              "МОЯ КОМАНДА");
}

// A heading without a cause. The five getters below supply the reason, one sentence each, and the
// caller has to pair the heading with the one that applies.
std::string UserInfo_PlayerUnavailableTitle() {
  return Pick("ԽԱՂԱՑՈՂՆ ԱՆՀԱՍԱՆԵԼԻ Է",
              "PLAYER UNAVAILABLE",
              "ИГРОК НЕДОСТУПЕН");
}

std::string UserInfo_PlayerUnavailableRequestRejectedBefore() {
  return Pick("Ձեր հայտը մերժվել է",
              "Your request has been rejected",
              "Ваш запрос был отклонен");
}

// Leaving and being removed share this one text, so the reader is not told which it was.
// Team_Search_Unavailable_Description_Left and its Fired counterpart keep the two apart when the
// reader is the player concerned.
std::string UserInfo_PlayerUnavailableLeftFiredFromTeam() {
  return Pick("Անհասանելի է. հեռացված է թիմից/լքել է թիմը",
              "Removed from team/left team",
              "Удален из команды / покинул команду");
}

// The obstacle here is the team, not the player, although the text belongs with the reasons for an
// unavailable player. It names no limit; the figure of 20 members is given in Team_Creation_Tip4.
std::string UserInfo_PlayerUnavailableTeamIsFull() {
  return Pick("Թիմում այլևս տեղ չկա",
              "The team is full",
              "В команде нет мест");
}

std::string UserInfo_PlayerUnavailableRequestLimitReached() {
  return Pick("Հարցումների առավելագույն քանակ ",
              "Max request limit reached",
              "Mаксимальное количество запросов");
}

// Gives no number, so the sentence holds whatever minimum applies. Intro_UnlockTitle, by contrast,
// has level 20 written into it and fits that one threshold.
std::string UserInfo_PlayerUnavailableMinLevel() {
  return Pick("Խաղացողը չի հասել անհրաժեշտ մակարդակին",
              "The player has not reached the required level",
              "Игрок не достиг нужного уровня");
}

std::string Team_League() {
  return Pick("ԼԻԳԱ",
              "LEAGUE",
              "ЛИГА");
}

// Despite the name this is the headline that presents the League, not the caption of an input
// field. Team_Input_Description below is its explanatory sentence.
std::string Team_Input_Title() {
  return Pick("ՆԵՐԿԱՅԱՑՆՈՒՄ ԵՆՔ ԼԻԳԱՆ",
              "INTRODUCING THE LEAGUE",
              "ПРЕДСТАВЛЯЕМ ЛИГУ");
}

std::string Team_Input_Description() {
  return Pick("Միացի՛ր թիմին կամ ստեղծի՛ր քո սեփականը, խաղա՛ թիմակիցներիդ հետ և հաղթի՛ր շաբաթական Մարտերում",
              "Join a team or create your own, play with your teammates and win the weekly Battles",
              "Вступай в команду или создай свою, играй вместе с товарищами и побеждай в еженедельных Битвах");
}

// The first of three messages that build on one another: players form teams, teams compete in
// Battles for Stars, the best teams share the prize fund. Shown out of order, the second would
// mention teams before they are introduced.
std::string Team_Intro_First_Message() {
  return Pick("Լիգայում խաղացողները միավորվում են թիմերում",
              "In the League players unite in teams",
              "В Лиге игроки объединяются в команды");
}

std::string Team_Intro_Second_Message() {
  return Pick("Թիմերն ամեն շաբաթ մրցում են Մարտերում և վաստակում Աստղեր",
              "Every week teams compete in Battles and earn Stars",
              "Каждую неделю команды соревнуются в Битвах и зарабатывают Звёзды");
}

std::string Team_Intro_Third_Message() {
  return Pick("Լավագույն թիմերը ստանում են մրցանակներ մրցանակային ֆոնդից",
              "The best teams get rewards from the prize fund",
              "Лучшие команды получают награды из призового фонда");
}

std::string Team_Intro_Continue() {
  return Pick("ՇԱՐՈՒՆԱԿԵԼ",
              "CONTINUE",
              "ПРОДОЛЖИТЬ");
}

// Written in the third person, so it suits a remark about another player, while
// Intro_UnlockDescription states the general rule. Both carry the level as a literal 20, which
// makes six places to edit if the unlocking level moves.
std::string Intro_UnlockTitle() {
  return Pick("ԱՆՀԱՍԱՆԵԼԻ Է. Չի հասել 20-րդ մակարդակին",
              "UNAVAILABLE: Hasn't reached lvl 20",
              "НЕДОСТУПНО: Не достиг 20 уровня");
}

// By this wording level 20 itself is enough: a player at 19 is still locked out and one at 20 gets
// in. The getter only states the rule and compares nothing.
std::string Intro_UnlockDescription() {
  return Pick("Լիգան հասանելի կլինի 20-րդ մակարդակից",
              "The League unlocks on level 20",
              "Лига станет доступна на 20 уровне");
}

std::string Intro_Close() {
  return Pick("ՓԱԿԵԼ",
              "CLOSE",
              "ЗАКРЫТЬ");
}

std::string Search_For_Team() {
  return Pick("Որոնել թիմ",
              "Search for a team",
              "Поиск команды");
}

std::string Team_Join_Conditions() {
  return Pick("ՄԻԱՆԱԼՈՒ ՊԱՅՄԱՆՆԵՐ",
              "JOINING CONDITIONS",
              "УСЛОВИЯ ВСТУПЛЕНИЯ");
}

// Covers a level that is too low and a win rate that is too low in one sentence, without saying
// which failed. Team_Join_Match and Team_Mismatch are the short verdicts that can be shown against
// a single condition. English and Russian say rating where Armenian names the percentage of wins.
std::string Team_Join_Description() {
  return Pick("Ցավոք, չեք կարող միանալ թիմին, քանի որ ունեք ցածր խաղամակարդակ կամ հաղթանակների տոկոս",
              "Unfortunately you have low level or rating to join this team. ",
              "К сожалению, у вас низкий уровень или рейтинг, чтобы присоединиться к этой команде.");
}

// The positive half of a pair with Team_Mismatch. The two getters are far apart in the file, so a
// change to the wording of one is easily made without the other.
std::string Team_Join_Match() {
  return Pick("ՀԱՄԱՊԱՏԱՍԽԱՆՈՒՄ Է",
              "MATCH",
              "СООТВЕТСТВУЕТ");
}

std::string Team_Join_Level() {
  return Pick("Մակարդակ",
              "Level",
              "Уровень");
}

std::string Team_Got_It() {
  return Pick("ՀԱՍԿԱՆԵԼԻ Է",
              "GOT IT",
              "ПОНЯТНО");
}

std::string Team_Request_Limit() {
  return Pick("ԳԵՐԱԶԱՆՑԵԼ ԵՔ ՀԱՐՑՈՒՄՆԵՐԻ ՔԱՆԱԿԸ",
              "REQUEST LIMIT EXCEDEED",
              "ПРЕДЕЛ ЗАПРОСА ПРЕВЫШЕН");
}

// The 10 here is the number of pending join requests. It happens to equal the smallest team size
// for a Battle in Team_Creation_Tip2, but the two are separate rules, so do not replace one number
// throughout the file when the other changes.
std::string Team_Request_Limit_Description() {
  return Pick("Դուք գերազանցել եք թիմին միանալու հարցումների հնարավոր քանակը (10): Խնդրում ենք սպասել, մինչև թիմի առաջնորդները դիտարկեն Ձեր դիմումը",
              "You exceeded joining request limit of 10. Please wait until leaders review your request.",
              "Вы превысили лимит заявок на присоединение (10). Пожалуйста, подождите, пока лидеры рассмотрят ваш запрос.");
}

std::string Team_Create_Conditions() {
  return Pick("ԹԻՄ ՍՏԵՂԾԵԼՈՒ ՊԱՅՄԱՆՆԵՐ",
              "TEAM CREATION CONDITIONS",
              "УСЛОВИЯ СОЗДАНИЯ КОМАНДЫ");
}

std::string Team_Create_Conditions_Description() {
  return Pick("Ցավոք, Թիմ ստեղծելու համար Դուք ունեք ցածր խաղամակարդակ:",
              "Unfortunately you have insufficient level for creating new team",
              "К сожалению, у вас низкий уровень для создания новой команды.");
}

std::string Team_Mismatch() {
  return Pick("ՉԻ ՀԱՄԱՊԱՏԱՍԽԱՆՈՒՄ",
              "MISMATCH",
              "НЕ СООТВЕТСТВУЕТ");
}

std::string Team_Creation_Title() {
  return Pick("ԹԻՄ ՍՏԵՂԾԵԼՈՒ ՎՃԱՐ",
              "CREATION PRICE",
              "ЦЕНА СОЗДАНИЯ КОМАНДЫ");
}

// The price of 500 is typed here and again in Team_Create_Price_Text, in three languages each. All
// six literals have to change together, and neither getter takes the amount from the code that
// charges it. Only this sentence says that the chips are red.
std::string Team_Creation_Description() {
  return Pick("Դուք պատրաստվում եք ստեղծել նոր թիմ: Վճարը 500 կարմիր չիպ է:",
              "You are going to create a new team. The price is 500 red chips.",
              "Вы собираетесь создать новую команду. Цена 500 красных фишек.");
}

std::string Team_Create_Price_Title() {
  return Pick("ԳԻՆԸ",
              "PRICE",
              "ЦЕНА");
}

// Amount and unit come as one text, so no number has to be joined to it. Russian has "ФИШЕК", the
// form needed after 500; "ФИШКИ", as in NotEnoughGreenChips, would be wrong after that number.
std::string Team_Create_Price_Text() {
  return Pick("500 ՉԻՊ",
              "500 CHIPS",
              "500 ФИШЕК");
}

std::string Team_Create() {
  return Pick("ՍՏԵՂԾԵԼ",
              "CREATE",
              "СОЗДАТЬ");
}

std::string Team_Creation_ChooseTeamNameTitle() {
  return Pick("ԸՆՏՐԻ՛Ր ԹԻՄԻ ԱՆՈՒՆԸ",
              "CHOOSE A TEAM NAME",
              "ВЫБЕРИТЕ НАЗВАНИЕ КОМАНДЫ");
}

std::string Team_Creation_ChooseTeamNameDescription() {
  return Pick("Անունը տեսանելի կլինի բոլոր խաղացողներին",
              "All players will see this name",
              "Название будет видно всем игрокам");
}

std::string Team_Creation_EnterTeamName() {
  return Pick("Մուտքագրեք թիմի անունը...",
              "Enter team name...",
              "Введите название команды...");
}

// For a name that is already taken, where another name is the remedy.
// Team_Creation_Error_NameNotAllowed is for a forbidden name and makes no suggestion. The choice
// between the two rests with the caller, since neither getter sees the name.
std::string Team_Creation_Error_NameInUse() {
  return Pick("Այս անունը հասանելի չէ: Փորձեք մեկ այլ անուն",
              "This name is already in use. Please try another one",
              "Это имя уже используется. Пожалуйста, попробуйте другое");
}

std::string Team_Creation_Error_NameNotAllowed() {
  return Pick("Այս անունը արգելված է",
              "This name is not allowed",
              "Это имя запрещено");
}

std::string Team_Set_Free() {
  return Pick("ԱՆՎՃԱՐ",
              "FREE",
              "БЕСПЛАТНО");
}

std::string Team_Set_Premium() {
  return Pick("ՊՐԵՄԻՈՒՄ",
              "PREMIUM",
              "ПРЕМИУМ");
}

// The names of the icon sets do not say whether a set costs anything. Team_Set_Free and
// Team_Set_Premium are separate labels, so a set can move between free and premium without a
// change to its name.
std::string Team_Creation_MainSet() {
  return Pick("ՀԻՄՆԱԿԱՆ ՆՇԱՆՆԵՐԻ ՑԱՆԿ",
              "MAIN ICON SET",
              "НАБОР ОСНОВНЫХ ЗНАЧКОВ");
}

std::string Team_Creation_BrutalSet() {
  return Pick("ԲՐՈՒՏԱԼ ՇԱՐՔ",
              "BRUTAL SET",
              "БРУТАЛЬНЫЙ НАБОР");
}

std::string Team_Creation_GentlemenSet() {
  return Pick("ՋԵՆՏԼՄԵՆ",
              "GENTLEMEN",
              "ДЖЕНТЛЬМЕН");
}

std::string Team_Creation_CoolSet() {
  return Pick("ԹՈՒՅՆ ՆՇԱՆՆԵՐ",
              "COOL STUFF",
              "КРУТОЙ НАБОР ЗНАЧКОВ");
}

std::string Team_Creation_EnterLevel() {
  return Pick("Մուտքագրեք մակարդակը",
              "Enter level",
              "Введите уровень");
}

std::string Team_Creation_EnterWinRate() {
  return Pick("Մուտքագրեք հաղթանակների տոկոսը",
              "Enter win rate",
              "Введите процент побед");
}

std::string Team_Creation_SetJoiningConditionsTitle() {
  return Pick("ՆՇԻ՛Ր ՄԻԱՆԱԼՈՒ ՊԱՅՄԱՆՆԵՐԸ",
              "SET JOINING CONDITIONS",
              "ЗАДАЙТЕ УСЛОВИЯ ВСТУПЛЕНИЯ");
}

// Refers to the conditions without listing them. The minimum level and the minimum win rate have
// their own titles below, so this sentence can stay as it is if one of them is reworded.
std::string Team_Creation_SetJoiningConditionsDescription() {
  return Pick("Միայն այս պայմաններին համապատասխանող խաղացողները կկարողանան միանալ քո թիմին",
              "Only players who meet these conditions can join your team",
              "Вступить в вашу команду смогут только игроки, соответствующие этим условиям");
}

std::string Team_Creation_MinLevelTitle() {
  return Pick("Նվազագույն մակարդակ",
              "Minimum level",
              "Минимальный уровень");
}

// Read literally, 20 itself is excluded and 21 is the smallest value that fits. The text is advice
// beside the field: whatever check accepts or refuses the number lies outside this getter, and the
// two have to be kept in step by hand.
std::string Team_Creation_MinLevelDescription() {
  return Pick("Պետք է լինի 20-ից ավելին",
              "Should be more than 20",
              "Должен быть больше 20");
}

std::string Team_Creation_WinRateTitle() {
  return Pick("Հաղթանակների նվազագույն տոկոս",
              "Minimum win rate",
              "Минимальный процент побед");
}

std::string Team_Save() {
  return Pick("ՊԱՀՊԱՆԵԼ",
              "SAVE",
              "СОХРАНИТЬ");
}

// Phrased as a question, answered by Team_LeaveButton or Team_NoButton. The confirming button
// repeats the verb instead of saying yes, so its meaning stays clear even if the title is
// overlooked.
std::string Team_LeaveTitle() {
  return Pick("ԼՔԵ՞Լ ԹԻՄԸ",
              "LEAVE THE TEAM?",
              "ПОКИНУТЬ КОМАНДУ?");
}

std::string Team_LeaveButton() {
  return Pick("ԼՔԵԼ",
              "LEAVE",
              "ПОКИНУТЬ");
}

std::string Team_NoButton() {
  return Pick("ՈՉ",
              "NO",
              "НЕТ");
}

// These capitals are not simply Team_Creation_RulesTipsText upper-cased. The Armenian ligature "և"
// has no single capital; the text here spells it "ԵՎ", while Unicode's full mapping gives "ԵՒ".
// Keeping both forms as literals fixes the spelling.
std::string Team_Creation_RulesAndTips() {
  return Pick("ԿԱՆՈՆՆԵՐ ԵՎ ԽՈՐՀՈՒՐԴՆԵՐ",
              "RULES AND TIPS",
              "ПРАВИЛА И СОВЕТЫ");
}

std::string Team_Creation_RulesAndTipsDescription() {
  return Pick("Կարդա՛ կանոնները՝ նախքան թիմ ստեղծելը",
              "Read the rules before you create your team",
              "Прочитайте правила, прежде чем создать команду");
}

std::string Team_Creation_TeamLogoTitle() {
  return Pick("ԹԻՄԻ ԼՈԳՈ",
              "TEAM LOGO",
              "ЛОГОТИП КОМАНДЫ");
}

std::string Team_Creation_TeamLogoDescription() {
  return Pick("Ընտրի՛ր նշան և գույն քո թիմի լոգոյի համար",
              "Choose an icon and a colour for your team logo",
              "Выберите значок и цвет для логотипа команды");
}

std::string Team_Creation_Price() {
  return Pick("ԳԻՆԸ",
              "PRICE",
              "ЦЕНА");
}

std::string Team_Creation_BuyNow() {
  return Pick("ԳՆԵԼ ՀԻՄԱ",
              "BUY NOW",
              "КУПИТЬ СЕЙЧАС");
}

std::string Team_Creation_CongratsTitle() {
  return Pick("ՇՆՈՐՀԱՎՈՐՈՒՄ ԵՆՔ",
              "CONGRATULATIONS",
              "ПОЗДРАВЛЯЕМ");
}

std::string Team_Creation_CongratsDescription() {
  return Pick("Քո թիմը ստեղծված է։ Հրավիրի՛ր խաղացողների և սկսի՛ր Մարտը",
              "Your team has been created. Invite players and start the Battle!",
              "Ваша команда создана. Приглашайте игроков и начинайте Битву!");
}

// Introduces the Battle as a weekly team tournament. The second, fifth and seventh tips use the
// name without explaining it, so this one has to come before them.
std::string Team_Creation_Tip1() {
  return Pick("Թիմերը կարող են մասնակցել Մարտ կոչվող շաբաթական մրցաշարին",
              "Teams may participate in a weekly team tournament named Battle",
              "Команды могут участвовать в еженедельном командном турнире, под названием Битва");
}

// Sets the lower bound of 10 members for a Battle. The same figure is repeated in
// Dashboard_FillYourTeamDescription, Dashboard_JustHoldDescription and the two getters about fewer
// than 10 players. With three languages each, that makes 15 literals to change together.
std::string Team_Creation_Tip2() {
  return Pick("Մարտին մասնակցելու համար թիմում անդամների նվազագույն թիվը 10 է, այնպես որ սկսի՛ր հրավիրել խաղացողներին քո թիմ",
              "The minimal number of members of the team for the Battle is 10, so go on inviting members to your team",
              "Минимальное количество игроков в команде для участия в Битве - 10, так что начинай приглашать игроков в свою команду");
}

std::string Team_Creation_Tip3() {
  return Pick("Թիմի անդամները կարող են շփվել միմյանց հետ թիմային չաթում",
              "Team members can talk to each other in the team chat",
              "Участники команды могут общаться друг с другом в командном чате");
}

// The upper bound on members. Together with the minimum in the second tip it means that a team of
// 10 to 20 can take part in a Battle: 9 are too few, and a 21st member does not fit.
std::string Team_Creation_Tip4() {
  return Pick("Թիմում անդամների առավելագույն թիվը 20 է, այնպես որ ուշադիր ընտրի՛ր թիմիդ անդամներին",
              "The maximum number of the members in a team is 20, so be careful while inviting members to your team",
              "Максимальное количество участников в команде - 20, так что внимательно выбирай членов своей команды");
}

// Duration and game count are both fixed wording. Russian makes clear that the 200 games are
// counted for each team: shared evenly, a team of 10 would play 20 games per member and a team of
// 20 would play 10.
std::string Team_Creation_Tip5() {
  return Pick("Մարտը տևում է մեկ շաբաթ, թիմերը խաղում են 200-ական խաղ, և այդ խաղերի ադյունքներով ձևավորվում է առաջատար թիմերի ցուցակը: Լավագույն թիմերը ստանում են մրցանակներ մրցանակային ֆոնդից",
              "The Battle lasts one week, teams play 200 games creating top teams. The best teams get reward from the prize fund",
              "Битва длится одну неделю, команды играют по 200 партий, и по итогам создается топ команд. Лучшие команды получают награду из призового фонда");
}

// Calls the reader the leader, in brackets, so it is true only for the person who is creating or
// leading the team. Shown to an ordinary member it would promise rights the sentence itself denies
// them.
std::string Team_Creation_Tip6() {
  return Pick("Միայն թիմի առաջնորդը (Դու) կարող ես հրավիրել կամ հեռացնել թիմի անդամներին",
              "Only the leader (You) can invite or delete the members from the team",
              "Только лидер (Вы) может приглашать и удалять участников команды");
}

std::string Team_Creation_Tip7() {
  return Pick("Մարտի ընթացքում յուրաքանչյուր անդամ ստանում է Աստղեր, իսկ թիմի ընդհանուր ադյունքը կախված է այդ աստղերի քանակից",
              "During the Battle each team member gains Stars and the end result of the team is based on the stars",
              "В течение Битвы каждый участник команды зарабатывает Звезды, и результат команды основывается на звездах");
}

std::string Team_Creation_RulesTipsText() {
  return Pick("Կանոններ և խորհուրդներ",
              "Rules and tips",
              "Правила и советы");
}

std::string Team_Creation_Next() {
  return Pick("ԱՌԱՋ",
              "NEXT",
              "ДАЛЕЕ");
}

std::string Team_Creation_ConfirmAndContinue() {
  return Pick("ՀԱՍՏԱՏԵԼ ԵՎ ՇԱՐՈՒՆԱԿԵԼ",
              "CONFIRM AND CONTINUE",
              "ПОДТВЕРДИТЬ И ПРОДОЛЖИТЬ");
}

std::string Team_Creation_Cancel() {
  return Pick("ՉԵՂԱՐԿԵԼ",
              "CANCEL",
              "ОТМЕНА");
}

std::string Team_Creation_DiscardTitle() {
  return Pick("ՉԵՂԱՐԿԵ՞Լ ՓՈՓՈԽՈՒԹՅՈՒՆՆԵՐԸ",
              "DISCARD CHANGES",
              "ОТМЕНИТЬ ИЗМЕНЕНИЯ");
}

// Warns that the progress is lost. In this dialogue Team_Creation_Discard_Yes confirms abandoning
// the new team and Team_Creation_Discard_No keeps it. If a caller attached the two labels the
// wrong way round, a player trying to stay would lose what was entered.
std::string Team_Creation_DiscardDescription() {
  return Pick("Իսկապե՞ս ցանկանում եք չեղարկել թիմի ստեղծումը։ Ձեր ամբողջ առաջընթացը կկորչի։",
              "Do you really want to cancel team creation. All your progress will be lost.",
              "Вы действительно хотите отменить создание команды? Весь ваш прогресс будет потерян.");
}

std::string Team_Creation_Discard_Yes() {
  return Pick("ԱՅՈ",
              "YES",
              "ДА");
}

std::string Team_Creation_Discard_No() {
  return Pick("ՈՉ",
              "NO",
              "НЕТ");
}

// No screen shows these three; they are empty in every language.
std::string Team_Creation_ConditionErrorLevel() { return {}; }

// Unlike the getters built on Pick, this one does not consult language(), so changing the language
// has no effect on it.
std::string Team_Creation_ConditionErrorWinRate() { return {}; }

std::string Team_Creation_ChooseNameError() { return {}; }

std::string Team_Info_Statistics() {
  return Pick("ՎԻՃԱԿԱԳՐՈՒԹՅՈՒՆ",
              "STATISTICS",
              "СТАТИСТИКА");
}

std::string Team_Info_Conditions() {
  return Pick("ՊԱՅՄԱՆՆԵՐ",
              "CONDITIONS",
              "УСЛОВИЯ");
}

std::string Team_Info_RequestError() {
  return Pick("Ինչ-որ բան այն չէ: Խնդրում ենք նորից փորձել",
              "Something went wrong. Please try again",
              "Что-то пошло не так. Пожалуйста, попробуйте еще раз");
}

// Sets the period for the figures: they count from the team's creation, not from the current
// Battle. Team_Info_StarsGainedDuringTheExistenceOfTeam describes its star total over the same
// span.
std::string Team_Info_StatisticsDescription() {
  return Pick("Թիմի արդյունքները ստեղծման օրվանից",
              "The team's results since it was created",
              "Результаты команды с момента её создания");
}

std::string Team_Info_BattlesAndGames() {
  return Pick("Մարտեր և խաղեր",
              "Battles and games",
              "Битвы и игры");
}

std::string Team_Info_BattleWins() {
  return Pick("Հաղթած Մարտեր",
              "Battle wins",
              "Победы в Битвах");
}

std::string Team_Info_Battles() {
  return Pick("Մարտեր",
              "Battles",
              "Битвы");
}

std::string Team_Info_StarsGainedDuringTheExistenceOfTeam() {
  return Pick("Թիմի գոյության ընթացքում վաստակած աստղեր",
              "Stars gained during the existence of the team",
              "Звёзды, заработанные за время существования команды");
}

std::string Team_Info_CreationDate() {
  return Pick("Ստեղծման ամսաթիվ",
              "Creation date",
              "Дата создания");
}

std::string Team_Info_Players() {
  return Pick("Խաղացողներ",
              "Players",
              "Игроки");
}

// The action before saving; Team_Info_Saved is the state afterwards. Both are plain texts and
// nothing here records whether a change is pending, so the caller has to switch between them.
std::string Team_Info_SaveChanges() {
  return Pick("ՊԱՀՊԱՆԵԼ ՓՈՓՈԽՈՒԹՅՈՒՆՆԵՐԸ",
              "SAVE CHANGES",
              "СОХРАНИТЬ ИЗМЕНЕНИЯ");
}

std::string Team_Info_Saved() {
  return Pick("ՊԱՀՊԱՆՎԱԾ Է",
              "SAVED",
              "СОХРАНЕНО");
}

// Says "your team" in English, so it addresses the leader who sets the value.
// Team_Creation_WinRateTitle names the same limit without an owner, and an outsider looking at the
// conditions is better served by that neutral wording.
std::string Team_Info_MinimumWinRateToJoinYourTeam() {
  return Pick("Հաղթանակների նվազագույն տոկոսը թիմին միանալու համար",
              "Minimum win rate to join your team",
              "Минимальный процент побед для вступления в команду");
}

std::string Team_Info_MinimumLevelToJoinYourTeam() {
  return Pick("Նվազագույն մակարդակը թիմին միանալու համար",
              "Minimum level to join your team",
              "Минимальный уровень для вступления в команду");
}

std::string Team_Info_ConditionsDescription() {
  return Pick("Փոխի՛ր պայմանները, որոնցով խաղացողները կարող են միանալ քո թիմին",
              "Change the conditions on which players can join your team",
              "Измените условия, на которых игроки могут вступить в вашу команду");
}

std::string Team_Info_EditYourTeamLogo() {
  return Pick("Փոխել թիմի լոգոն",
              "Edit your team logo",
              "Изменить логотип команды");
}

std::string Team_Info_Games() {
  return Pick("Խաղեր",
              "Games",
              "Игры");
}

std::string Team_Info_Leave() {
  return Pick("ԼՔԵԼ ԹԻՄԸ",
              "LEAVE TEAM",
              "ПОКИНУТЬ КОМАНДУ");
}

std::string Team_KickPopup_Title() {
  return Pick("ՀԵՌԱՑՆԵ՞Լ ԽԱՂԱՑՈՂԻՆ ԹԻՄԻՑ",
              "FIRE PLAYER FROM YOUR TEAM ?",
              "УДАЛИТЬ ИГРОКА ИЗ КОМАНДЫ?");
}

std::string Team_Info_Level() {
  return Pick("Մակարդակ",
              "Level",
              "Уровень");
}

// Armenian and Russian say "percent" where English has the bare word "Rate". The figure beside
// this label is therefore a percentage for two groups of readers, and a value on another scale
// would contradict the caption.
std::string Team_Search_Rate() {
  return Pick("Տոկոս",
              "Rate",
              "Процент");
}

std::string Team_Search_Join() {
  return Pick("ՄԻԱՆԱԼ",
              "JOIN",
              "ВСТУПИТЬ");
}

std::string Team_Search_Unavailable_Title() {
  return Pick("ԹԻՄՆ ԱՆՀԱՍԱՆԵԼԻ Է",
              "TEAM UNAVAILABLE",
              "КОМАНДА НЕДОСТУПНА");
}

// The reasons in this group address the reader directly, as in "You have left this team.", because
// here the reader is the one applying. The profile texts starting with UserInfo_PlayerUnavailable
// describe somebody else, so the two groups cannot stand in for each other.
std::string Team_Search_Unavailable_Description_Left() {
  return Pick("Դուք լքել եք այս թիմը:",
              "You have left this team.",
              "Вы покинули эту команду.");
}

// Written in the passive, without saying who refused. Team_InviteError_WasRejected names the
// player as the one who did, which suits the person who sent the invitation.
std::string Team_Search_Unavailable_Description_Rejected() {
  return Pick("Հրավերը մերժված է",
              "Invitation was rejected",
              "Приглашение было отклонено");
}

std::string Team_Search_Unavailable_Description_Fired() {
  return Pick("Ձեզ հեռացրել են այս թիմից:",
              "You have been fired from this team.",
              "Вы были удалены из этой команды.");
}

std::string Team_Search_Unavailable_Description_TeamIsFull() {
  return Pick("Լրացել է մասնակիցների առավելագույն քանակը",
              "Max. number of members reached",
              "Макс. количество участников достигнуто");
}

std::string Team_Search_Waiting() {
  return Pick("ՍՊԱՍՈՒՄ...",
              "WAITING...",
              "ОЖИДАНИЕ...");
}

std::string Team_Search_Accept() {
  return Pick("ԸՆԴՈՒՆԵԼ",
              "ACCEPT",
              "ПРИНЯТЬ");
}

// English equals Dashboard_ShareYourTeam, but Armenian and Russian are commands here and
// infinitives there. The heading and the button need their own getters even though an English
// reader sees no difference.
std::string Team_ShareYourTeamTitle() {
  return Pick("ԿԻՍՎԻ՛Ր ՔՈ ԹԻՄՈՎ",
              "SHARE YOUR TEAM",
              "ПОДЕЛИСЬ СВОЕЙ КОМАНДОЙ");
}

// The specific invitation errors begin with a small letter in Armenian and Russian, and in English
// apart from the abbreviation ID, so they can follow other words on the same line.
// UserInfo_PlayerUnavailableTeamIsFull has the same message with a capital for use on its own.
std::string Team_InviteError_MaxMemberReached() {
  return Pick("թիմում այլևս տեղ չկա",
              "the team is full",
              "в команде нет мест");
}

std::string Team_InviteError_MaxRequestLimit() {
  return Pick("հարցումների առավելագույն քանակ",
              "max request limit reached",
              "максимальное количество запросов");
}

std::string Team_InviteError_UserNotFound() {
  return Pick("ID-ն գոյություն չունի",
              "ID doesn't exist",
              "ID не существует");
}

std::string Team_InviteError_InTeam() {
  return Pick("խաղացողը արդեն թիմում է",
              "the player is already in team",
              "игрок уже в команде");
}

std::string Team_InviteError_WasInTeam() {
  return Pick("անհասանելի է. հեռացված է թիմից/լքել է թիմը",
              "unavailable: removed from team/ left team",
              "недоступно: удален из команды / покинул команду");
}

std::string Team_InviteError_WasRejected() {
  return Pick("խաղացողը մերժել է ձեր հրավերը",
              "the player has rejected your request",
              "игрок отклонил ваше приглашение");
}

// The general answer for an invitation that failed for no listed reason. It starts with a capital
// and forms complete sentences, unlike the specific errors above, so a prefix placed before those
// would read oddly before this one. It also steers the reader to the ID as the first thing to
// check.
std::string Team_InviteError_DefaultMessage() {
  return Pick("Ինչ-որ բան այն չէ: Խնդրում ենք ստուգել ID համարը",
              "Something went wrong. Please, check user ID",
              "Что-то пошло не так. Пожалуйста, проверьте ID номер");
}

std::string Team_ShareYourTeamDescription() {
  return Pick("Ուղարկի՛ր թիմի ID-ն ընկերներիդ, որպեսզի նրանք միանան քեզ",
              "Send your team ID to your friends so that they can join you",
              "Отправь ID команды друзьям, чтобы они присоединились к тебе");
}

std::string GoToDashboard() {
  return Pick("ԱՆՑՆԵԼ ԹԻՄԻ ԷՋ",
              "GO TO DASHBOARD",
              "ПЕРЕЙТИ К КОМАНДЕ");
}

std::string Dashboard_TeamTitle() {
  return Pick("ԹԻՄ",
              "TEAM",
              "КОМАНДА");
}

std::string Dashboard_BattleTitle() {
  return Pick("ՄԱՐՏ",
              "BATTLE",
              "БИТВА");
}

// A unit word to follow a number. Russian "игроков" is the form used after 5 to 20, which covers
// the team sizes of 10 to 20 named in the tips, and Armenian keeps the singular after a number.
// The word is not a heading; Team_Info_Players serves for that.
std::string Dashboard_PlayersText() {
  return Pick("խաղացող",
              "players",
              "игроков");
}

// Russian abbreviates the noun to "дн.", which hides an ending that would change with the number:
// "1 день", "2 дня", "5 дней". Writing the word in full would require choosing a form by count,
// and this getter receives no count.
std::string Dashboard_DaysLeft() {
  return Pick("օր է մնացել",
              "days left",
              "дн. осталось");
}

std::string Dashboard_FillYourTeamTitle() {
  return Pick("ԼՐԱՑՐՈՒ՛ ՔՈ ԹԻՄԸ",
              "FILL YOUR TEAM",
              "СОБЕРИ КОМАНДУ");
}

// Speaks to someone who can invite, which by Team_Creation_Tip6 is the leader.
// Dashboard_JustHoldDescription covers the same shortage for the other members, who can only wait.
// The caller needs the reader's role to choose correctly.
std::string Dashboard_FillYourTeamDescription() {
  return Pick("Հրավիրի՛ր առնվազն 10 խաղացող՝ Մարտին մասնակցելու համար",
              "Invite at least 10 players to take part in the Battle",
              "Пригласи не менее 10 игроков, чтобы участвовать в Битве");
}

std::string Dashboard_How() {
  return Pick("Ինչպե՞ս",
              "How?",
              "Как?");
}

std::string Dashboard_ShareTeamTitle() {
  return Pick("ԿԻՍՎԻ՛Ր ԹԻՄՈՎ",
              "SHARE TEAM",
              "ПОДЕЛИСЬ КОМАНДОЙ");
}

// Mentions the team ID but does not contain it and has no placeholder for it. The ID must be
// displayed or attached separately, otherwise the reader has nothing to share.
std::string Dashboard_ShareTeamDescription() {
  return Pick("Կիսվի՛ր թիմի ID-ով ընկերներիդ հետ և հրավիրի՛ր նրանց",
              "Share your team ID with your friends and invite them",
              "Поделись ID команды с друзьями и пригласи их");
}

std::string Dashboard_LeaderBoard() {
  return Pick("ԱՌԱՋԱՏԱՐՆԵՐ",
              "LEADERBOARD",
              "ТАБЛИЦА ЛИДЕРОВ");
}

std::string Dashboard_MyTeam() {
  return Pick("ԻՄ ԹԻՄԸ",
              "MY TEAM",
              "МОЯ КОМАНДА");
}

std::string Dashboard_JustHoldTitle() {
  return Pick("ՍՊԱՍԻ՛Ր ՄԻ ՓՈՔՐ",
              "JUST HOLD ON",
              "ПОДОЖДИ НЕМНОГО");
}

std::string Dashboard_JustHoldDescription() {
  return Pick("Սպասի՛ր մինչև թիմի առաջնորդը կհրավիրի 10 մասնակից Մարտը սկսելու համար:",
              "Wait until the team leader invites 10 players to start Battle.",
              "Подожди, пока лидер команды пригласит 10 игроков начать Битву.");
}

std::string Dashboard_TeamRewardText() {
  return Pick("Թիմի մրցանակ",
              "Team reward",
              "Награда команды");
}

// The unit for a reward, not the amount the name suggests. Russian "ФИШЕК" is the form that
// follows numbers such as 5 or 500, so the label is meant to stand after a figure supplied
// elsewhere.
std::string Dashboard_TeamRewardCount() {
  return Pick("ՉԻՊ",
              "CHIPS",
              "ФИШЕК");
}

std::string Dashboard_CurrentBattle() {
  return Pick("ԸՆԹԱՑԻԿ ՄԱՐՏ",
              "CURRENT BATTLE",
              "ТЕКУЩАЯ БИТВА");
}

std::string Dashboard_PastBattle() {
  return Pick("ԱՆՑԱԾ ՄԱՐՏ",
              "PAST BATTLE",
              "ПРОШЛАЯ БИТВА");
}

std::string Dashboard_MessagePlaceHolder() {
  return Pick("Գրեք հաղորդագրություն...",
              "Type a message...",
              "Введите сообщение...");
}

std::string Dashboard_TeamInfoTitle() {
  return Pick("ԹԻՄԻ ՄԱՍԻՆ",
              "TEAM INFO",
              "О КОМАНДЕ");
}

// The text is the tier name Bronze itself, not a heading for tiers, and it does not depend on a
// team's results.
std::string Dashboard_TierTitle() {
  return Pick("Բրոնզ",
              "Bronze",
              "Бронза");
}

std::string Dashboard_StarsProgress() {
  return Pick("Աստղեր",
              "Stars",
              "Звёзды");
}

// Dashboard_Play returns the same three texts from its own literals. If both are meant to stay
// alike, a change to one has to be repeated in the other.
std::string Dashboard_PlayButton() {
  return Pick("ԽԱՂԱԼ",
              "PLAY",
              "ИГРАТЬ");
}

std::string Dashboard_StartBattleTitle() {
  return Pick("ՍԿՍԻ՛Ր ՄԱՐՏԸ",
              "START THE BATTLE",
              "НАЧНИ БИТВУ");
}

std::string Dashboard_StartBattleDescription() {
  return Pick("Խաղա՛ Մարտի խաղեր և վաստակի՛ր աստղեր քո թիմի համար",
              "Play Battle games and earn stars for your team",
              "Играй в игры Битвы и зарабатывай звёзды для своей команды");
}

std::string Dashboard_Additional() {
  return Pick("Լրացուցիչ",
              "Additional",
              "Дополнительно");
}

std::string Dashboard_Play() {
  return Pick("ԽԱՂԱԼ",
              "PLAY",
              "ИГРАТЬ");
}

// The three dashboard game types repeat the texts of Games_Micro, Games_Big and Games_Professional
// word for word. They are copies, not calls, so renaming a table type in the game catalogue leaves
// its old name on the dashboard until these are edited too.
std::string Dashboard_GameTypeMicro() {
  return Pick("ՄԻԿՐՈ",
              "MICRO",
              "МИКРО");
}

std::string Dashboard_GameTypeBig() {
  return Pick("ՄԵԾ",
              "BIG",
              "БОЛЬШАЯ");
}

std::string Dashboard_GameTypeProfessional() {
  return Pick("ՎԱՐՊԵՏՆԵՐ",
              "PROFESSIONAL",
              "ПРОФЕССИОНАЛЫ");
}

std::string Dashboard_InvitePlayersTitle() {
  return Pick("ՀՐԱՎԻՐԻ՛Ր ԽԱՂԱՑՈՂՆԵՐԻ",
              "INVITE PLAYERS",
              "ПРИГЛАСИ ИГРОКОВ");
}

// Asks for a player's ID, not a nickname. Team_InviteError_UserNotFound holds the answer for an ID
// that does not exist, and uses the same term so that the reader knows what to correct.
std::string Dashboard_InvitePlayersDescription() {
  return Pick("Մուտքագրի՛ր խաղացողի ID-ն և ուղարկի՛ր հրավեր",
              "Enter the player's ID and send an invitation",
              "Введи ID игрока и отправь приглашение");
}

std::string Dashboard_InputFieldPlaceholder() {
  return Pick("Խաղացողի ID...",
              "Player ID...",
              "ID игрока...");
}

std::string Dashboard_SendInvitation() {
  return Pick("ՈՒՂԱՐԿԵԼ ՀՐԱՎԵՐ",
              "SEND INVITATION",
              "ОТПРАВИТЬ ПРИГЛАШЕНИЕ");
}

std::string Dashboard_OrText() {
  return Pick("կամ",
              "or",
              "или");
}

std::string Dashboard_ShareYourTeam() {
  return Pick("ԿԻՍՎԵԼ ԹԻՄՈՎ",
              "SHARE YOUR TEAM",
              "ПОДЕЛИТЬСЯ КОМАНДОЙ");
}

// The limit is strict: 9 players are too few and 10 are enough. Since the 10 is part of the
// getter's name as well as its texts, a new minimum would leave the name out of date unless
// callers are changed too.
std::string Dashboard_LessThan10Players() {
  return Pick("10 ԽԱՂԱՑՈՂ ՉԿԱ",
              "LESS THAN 10 PLAYERS",
              "МЕНЬШЕ 10 ИГРОКОВ");
}

std::string Dashboard_LessThan10PlayersDescription() {
  return Pick("Ձեր թիմում 10 խաղացողից քիչ է, այդ պատճառով չեք կարող մասնակցել Մարտին",
              "Your team has less than 10 players, so you can't participate in the Battle",
              "В вашей команде менее 10 игроков, поэтому вы не можете участвовать в Битве");
}

std::string Dashboard_MaxGamesReachedTitle() {
  return Pick("ԽԱՂԵՐԻ ՍԱՀՄԱՆԸ ԼՐԱՑԵԼ Է",
              "MAX GAMES REACHED",
              "ЛИМИТ ИГР ДОСТИГНУТ");
}

// Tells the reader that this Battle's games are used up, without giving the number. It stays
// correct if the 200 in Team_Creation_Tip5 is altered.
std::string Dashboard_MaxGamesReachedDescription() {
  return Pick("Դուք խաղացել եք այս Մարտի բոլոր խաղերը, խնդրում ենք սպասել մյուս Մարտին միանալու համար",
              "You played all the games in this Battle, please wait to join the next one!",
              "Вы сыграли все игры этой Битвы, подождите, чтобы присоединиться к следующей!");
}

std::string Notification_Header() {
  return Pick("ԾԱՆՈՒՑՈՒՄՆԵՐ",
              "NOTIFICATIONS",
              "УВЕДОМЛЕНИЯ");
}

std::string Notification_Reject() {
  return Pick("ՄԵՐԺԵԼ",
              "REJECT",
              "ОТКЛОНИТЬ");
}

// An invitation from a team to the reader; Notification_WantsToJoin is the reverse, a player
// asking to enter the reader's team. The names differ by one word, so check the direction.
// Armenian ends with a space before the team's name and is completed by the ending from
// Notification_TeamArmenian; trimming the text would make the words run together.
std::string Notification_WantsYouToJoin() {
  return Pick("հրավիրում է Ձեզ միանալ ",
              "invites you to join the team",
              "приглашает Вас присоединиться к команде");
}

// The ending the Armenian invitation sentence needs after the team's name; nothing in English and
// Russian.
std::string Notification_TeamArmenian() {
  // The space in front of the Armenian word belongs to the text and separates it from the team's
  // name. With a team called Lori, the Armenian invitation ends in "Lori թիմին"; without the space
  // it would end in "Loriթիմին".
  return Pick(" թիմին",
              "",
              "");
}

// Has no subject, so it becomes a sentence only after a player's name. The same holds for the
// accepted, joined and just-left notifications; shown alone they would not say who acted.
std::string Notification_WantsToJoin() {
  return Pick("ցանկանում է միանալ ձեր թիմին",
              "wants to join your team.",
              "хочет присоединиться к вашей команде.");
}

std::string Notification_AcceptedRequest() {
  return Pick("ընդունել է ձեր հայտը",
              "accepted your join request",
              "принял Вашу заявку");
}

std::string Notification_JoinedTheTeam() {
  return Pick("միացավ թիմին",
              "joined the team",
              "присоединился к команде");
}

// A complete sentence addressed to the reader, unlike its neighbours that need a name in front.
// Putting a name before it would break the grammar in all three languages.
std::string Notification_Kicked() {
  return Pick("Ձեզ թիմից դուրս են հանել",
              "You have been kicked from team",
              "Вас удалили из команды");
}

std::string Notification_HasJustLeft() {
  return Pick("հենց նոր լքել է Ձեր թիմը",
              "has just left your team. ",
              "только что покинул вашу команду.");
}

// The whole welcome message in one text, with no sender in it. The name for an administrative
// sender comes separately from ChatRoleAdministration, so a change to that label does not touch
// the message.
std::string ChatAdminMessage() {
  return Pick("Բարի գալուստ, սա Ձեր թիմի չաթն է: Այստեղ կարող եք խոսել Ձեր թիմի անդամների հետ",
              "Welcome! This is your team chat. You can chat with your team members here.",
              "Добро пожаловать! Это чат вашей команды. Вы можете общаться с членами вашей команды здесь.");
}

std::string ChatRoleAdministration() {
  return Pick("Ադմինիստրացիա",
              "Administration",
              "Администрация");
}

std::string Chat_Welcome() {
  return Pick("ԲԱՐԻ ԳԱԼՈՒՍՏ",
              "WELCOME!",
              "ДОБРО ПОЖАЛОВАТЬ!");
}

// Follows the name of the new member, while Chat_Welcome is a greeting that stands alone.
// Chat_Left and Chat_Bye form the same kind of pair for a departure. The texts equal
// Notification_JoinedTheTeam but are separate literals, so chat and notification can be worded
// independently.
std::string Chat_Joined() {
  return Pick("միացավ թիմին",
              "joined the team",
              "присоединился к команде");
}

std::string Chat_Bye() {
  return Pick("ԼԱ՛Վ ՄՆԱ",
              "BYE-BYE!",
              "ПОКА-ПОКА!");
}

std::string Chat_Left() {
  return Pick("լքեց թիմը",
              "left the team",
              "покинул команду");
}

// The mixed-case counterpart of Dashboard_PastBattle, stored as its own literal because Pick
// returns text exactly as typed.
std::string TeamMember_PastBattleText() {
  return Pick("Անցած Մարտ",
              "Past Battle",
              "Прошлая Битва");
}

}  // namespace tess::LanguageManager
