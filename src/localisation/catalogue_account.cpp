// Texts of the sign-in, lobby, store, profile, settings and account screens.
// Getters with three fixed texts, in catalogue order.

#include "localisation/texts.h"

#include "localisation/catalogue_pick.h"

namespace tess::LanguageManager {

// Pick takes the Armenian, English and Russian texts in that order. All three are plain literals,
// so a swapped pair still compiles and shows the wrong language. The result is a string of its
// own: after a language change, a label already filled keeps its old text until the getter is
// called again. This text ends open, as a lead-in to the sign-in choices that follow it.
std::string Login_Title() {
  return Pick("Մուտք",
              "Log in with",
              "Вход через");
}

std::string Login_Or() {
  return Pick("կամ",
              "or",
              "или");
}

std::string Login_ButtonText() {
  return Pick("Խաղալ որպես հյուր",
              "Play as a guest",
              "Играть как гость");
}

// The capitals are typed into the literals, because Pick is used here and not PickUpperCased. A
// new wording has to be typed in capitals too.
std::string Guest1_Title() {
  return Pick("ԸՆՏՐԵՔ ԱՆՈՒՆ",
              "CHOOSE YOUR NAME",
              "ВЫБЕРИТЕ ИМЯ");
}

std::string Guest1_Male() {
  return Pick("Արական",
              "Male",
              "Мужской");
}

std::string Guest1_Female() {
  return Pick("Իգական",
              "Female",
              "Женский");
}

// VIP stays in Latin letters in all three languages, here and in the other texts that mention it.
std::string Guest1_Warning() {
  return Pick("Անունը հետագայում կարող են փոխել միայն VIP խաղացողները",
              "Only VIP players can change their name later",
              "Изменить имя позже смогут только VIP игроки");
}

std::string Guest1_Confirm() {
  return Pick("Հաստատել",
              "Confirm",
              "Подтвердить");
}

// The texts are written in mixed case and go through PickUpperCased, unlike those of
// Guest1_Confirm. The Russian word is the verb form, so this is not the same text as the other
// cancel buttons, which use the noun.
std::string Guest1_Cancel() {
  return PickUpperCased("Չեղարկել",
                        "Cancel",
                        "Отменить");
}

std::string Guest1_Placeholder() {
  return Pick("Մուտքագրեք անունը...",
              "Enter your name...",
              "Введите имя...");
}

// The limits 3 and 12 and the permitted characters are plain text, not taken from the name check.
// If that rule changes, all three strings have to be edited by hand.
std::string Guest1_NameError() {
  return Pick("Անվան տառերի քանակը պետք է լինի 3-ից 12: Կարող եք օգտ. թիվ, տառ, ( _ ) տակագիծ",
              "Name length should be from 3 to 12.  May contain letters, numbers, and underscore ( _ )",
              "Количество букв в имени должно быть от 3 до 12. Может содержать буквы, цифры и ( _ ) подчеркивание");
}

// The translations share a purpose, not a wording: Armenian and English ask whether the name is
// right, while Russian tells the player to check it. Guest2_Yes and Guest2_No have to make sense
// as replies to either form.
std::string Guest2_Title() {
  return Pick("ՃԻ՞ՇՏ Է ՁԵՐ ԱՆՈՒՆԸ",
              "IS YOUR NAME CORRECT?",
              "ПРОВЕРЬТЕ");
}

std::string Guest2_Yes() {
  return Pick("ԱՅՈ",
              "YES",
              "ДА");
}

std::string Guest2_No() {
  return Pick("ՈՉ",
              "NO",
              "НЕТ");
}

// The X closes the text and no value is filled in here. Armenian has two spaces before it, English
// and Russian three, and these spaces are part of the returned string.
std::string Menu_CountDown() {
  return Pick("ՍՏԱՑԻ՛Ր  X",
              "GET   X",
              "ПОЛУЧИ   X");
}

std::string Menu_Tournament() {
  return Pick("ՄՐՑԱՇԱՐ",
              "TOURNAMENT",
              "ТУРНИР");
}

std::string Menu_Team() {
  return Pick("ԹԻՄ",
              "TEAM",
              "КОМАНДА");
}

// Armenian and Russian simply say "game"; the notion of cash games appears in the English text
// alone.
std::string Menu_CashGames() {
  return Pick("ԽԱՂ",
              "CASH GAMES",
              "ИГРА");
}

std::string Menu_Back() {
  return Pick("Հետ",
              "Back",
              "Назад");
}

std::string Menu_FreeChips_Title() {
  return Pick("ԱՆՎՃԱՐ ՉԻՊԵՐ",
              "FREE CHIPS",
              "БЕСПЛАТНЫЕ ФИШКИ");
}

std::string Menu_FreeChips_Friend() {
  return Pick("Հրավիրի՛ր ընկերոջդ",
              "Invite a friend",
              "Пригласи друга");
}

std::string Menu_FreeChips_Video() {
  return Pick("Դիտել տեսանյութ",
              "Watch video",
              "Смотреть видео");
}

std::string Menu_BuyChips_BestSeller() {
  return Pick("ԱՄԵՆԱՎԱՃԱՌՎՈՂ",
              "BEST SELLER",
              "ХИТ ПРОДАЖ");
}

std::string Menu_BuyChips_BestValue() {
  return Pick("ԼԱՎԱԳՈՒՅՆ ԳԻՆ",
              "BEST VALUE",
              "ЛУЧШАЯ ЦЕНА");
}

std::string Menu_BuyChips_Tab_RedChips() {
  return Pick("ԿԱՐՄԻՐ ՉԻՊԵՐ",
              "RED CHIPS",
              "КРАСНЫЕ ФИШКИ");
}

// Armenian calls these chips yellow where English and Russian say gold. HotOffer_OfferDescription
// and WatchAd_Title speak of the red chips, so the two colour names must stay distinct in each
// language.
std::string Menu_BuyChips_Tab_GoldChips() {
  return Pick("ԴԵՂԻՆ ՉԻՊԵՐ",
              "GOLD CHIPS",
              "ЗОЛОТЫЕ ФИШКИ");
}

// The text is the same in all languages but still goes through Pick, so the tab can be given a
// translation without touching its callers.
std::string Menu_BuyChips_Tab_VIP() {
  return Pick("VIP",
              "VIP",
              "VIP");
}

std::string Menu_BuyChips_Tab_Offer() {
  return Pick("ԹԵԺ ԱՌԱՋԱՐԿ",
              "HOT OFFER",
              "ГОРЯЧЕЕ ПРЕДЛОЖЕНИЕ");
}

// Worded to stand after a number, not as a heading. Armenian uses the singular, as is usual after
// a numeral, and Russian the form that fits 5 or 500 but not 1 or 2. The tab titles above use the
// ordinary plural instead.
std::string Menu_BuyChips_Chips() {
  return Pick("ՉԻՊ",
              "CHIPS",
              "ФИШЕК");
}

std::string Store_CreditDelayed_Title() {
  return Pick("ԳՆՈՒՄ",
              "PURCHASE",
              "ПОКУПКА");
}

// Tells the player that the money was taken but the chips are still to come. It must not read like
// a failure, or the player may pay a second time. Store_CreditRefused covers the case where the
// server did not confirm.
std::string Store_CreditDelayed() {
  return Pick("Վճարումը կատարված է։ Չիպերը կհասնեն ձեր հաշվին, հենց որ սերվերը հաստատի գնումը։",
              "Your payment went through. Your chips will arrive as soon as our server confirms the purchase.",
              "Оплата прошла. Фишки поступят на ваш счёт, как только сервер подтвердит покупку.");
}

// Promises another check at the next start of the game. If the moment of that check changes, this
// wording has to change with it.
std::string Store_CreditRefused() {
  return Pick("Սերվերը չհաստատեց այս գնումը։ Այն կստուգվի կրկին խաղի հաջորդ մեկնարկին։",
              "Our server could not confirm this purchase. It will be checked again the next time you start the game.",
              "Сервер не подтвердил эту покупку. Она будет проверена снова при следующем запуске игры.");
}

std::string Store_Sheet_Name() {
  return Pick("Խանութ",
              "Store",
              "Магазин");
}

std::string Store_Sheet_Buy() {
  return Pick("ԳՆԵԼ",
              "BUY",
              "КУПИТЬ");
}

// The same three words are returned by VIP_EditName_Cancel, RealCardOffer_CancelButton and
// RegistrationScreen_Cancel. They are separate literals, so a change here does not reach the
// others.
std::string Store_Sheet_Cancel() {
  return Pick("ՉԵՂԱՐԿԵԼ",
              "CANCEL",
              "ОТМЕНА");
}

// Ends in the single ellipsis character, while the loader texts use three full stops. The font
// that draws it needs that glyph.
std::string Store_Sheet_Processing() {
  return Pick("Մշակվում է…",
              "Processing…",
              "Обработка…");
}

// States a final refusal. Store_Sheet_Pending is for a payment that may still succeed, and
// Store_Sheet_Failed for a purchase that could not be made and may be tried again later.
std::string Store_Sheet_Declined() {
  return Pick("Վճարումը մերժվեց։",
              "The payment was declined.",
              "Платёж отклонён.");
}

// Says that the purchase finishes after payment and does not ask the player to try again, since a
// second attempt could lead to a second purchase.
std::string Store_Sheet_Pending() {
  return Pick("Վճարումը սպասման մեջ է։ Գնումը կավարտվի վճարվելուց հետո։",
              "The payment is pending. The purchase will complete once it is paid.",
              "Платёж ожидает подтверждения. Покупка завершится после оплаты.");
}

std::string Store_Sheet_Failed() {
  return Pick("Գնումը չհաջողվեց։ Խնդրում ենք փորձել ավելի ուշ։",
              "The purchase could not be made. Please try again later.",
              "Покупка не удалась. Попробуйте позже.");
}

std::string Menu_Wheel_Spin() {
  return Pick("ՊՏՏԵԼ",
              "SPIN",
              "КРУТИТЬ");
}

std::string Menu_Wheel_Stop() {
  return Pick("ԿԱՆԳ",
              "STOP",
              "СТОП");
}

std::string Menu_Wheel_Title() {
  return Pick("ՕՐԱԿԱՆ ԲՈՆՈՒՍ",
              "DAILY BONUS",
              "ЕЖЕДНЕВНЫЙ БОНУС");
}

std::string UserInfo_GamesPlayed() {
  return Pick("Խաղացած խաղեր",
              "Games Played",
              "Сыграно игр");
}

std::string UserInfo_WinRate() {
  return Pick("Հաղթանակների տոկոս",
              "Win Rate",
              "Процент побед");
}

std::string UserInfo_EditName() {
  return Pick("Փոխել անունը",
              "Edit Name",
              "Изменить имя");
}

// The number 100 is part of the text. If the win rate is ever taken over another number of games,
// the three strings have to follow.
std::string UserInfo_WinRateDescription() {
  return Pick("Վերջին 100 խաղերի Համար",
              "For The Last 100 Games",
              "За Последние 100 Игр");
}

std::string UserInfo_ReportText() {
  return Pick("Բողոքել",
              "Report",
              "Жалоба");
}

// Armenian and Russian say "done" and not "reported", so they are clear only where the player has
// just seen UserInfo_ReportText.
std::string UserInfo_ReportedText() {
  return Pick("Արված է",
              "Reported",
              "Сделано");
}

// Armenian sets its question mark inside the stressed word, not at the end of the sentence. The
// text is therefore complete as it stands, and code that shows it should not append a "?".
std::string Exit_Text1() {
  return Pick("Ցանկանու՞մ եք դուրս գալ Ձեր էջից",
              "Do you want to log out of your account?",
              "Вы хотите выйти из своего аккаунта?");
}

std::string ConnectionLost_Title() {
  return Pick("ԿԱՊԸ ԿՈՐԱՎ",
              "CONNECTION LOST",
              "СОЕДИНЕНИЕ ПОТЕРЯНО");
}

std::string ConnectionLost_Connecting() {
  return Pick("ԿԱՊԻ ՀԱՍՏԱՏՈՒՄ...",
              "RECONNECT...",
              "СОЕДИНЕНИЕ...");
}

std::string Settings_BuyChips() {
  return Pick("Գնել չիպեր",
              "Buy Chips",
              "Купить фишки");
}

std::string Settings_DeleteAccount() {
  return Pick("Ջնջել էջը",
              "Delete Account",
              "Удалить аккаунт");
}

std::string Settings_Support() {
  return Pick("Աջակցություն",
              "Support",
              "Поддержка");
}

std::string Settings_Badges() {
  return Pick("Բեյջ",
              "Badge",
              "Бейдж");
}

std::string Settings_Sound() {
  return Pick("Ձայն",
              "Sound",
              "Звук");
}

std::string Settings_Music() {
  return Pick("Երաժշտություն",
              "Music",
              "Музыка");
}

// Worded differently from LogoutPopup_Logout: here English says "Quit" and Russian has just the
// word for exit, without naming the account.
std::string Settings_Logout() {
  return Pick("Ելք",
              "Quit",
              "Выход");
}

std::string Settings_Language() {
  return Pick("Լեզու",
              "Language",
              "Язык");
}

std::string Settings_Leave() {
  return Pick("Լքել սեղանը",
              "Leave Table",
              "Покинуть стол");
}

std::string Share_Name() {
  return Pick("Թղթախաղ ընկերների հետ",
              "Card game with friends",
              "Карточная игра с друзьями");
}

// Addresses the reader in the familiar singular, as one friend to another. The confirmation texts
// for account deletion and logout use the polite form.
std::string Share_Description() {
  return Pick("Միացի՛ր ինձ, խաղանք միասին",
              "Join me and let's play together",
              "Присоединяйся, сыграем вместе");
}

std::string Share_Caption() {
  return Pick("Իմ նոր արդյունքը",
              "My new result",
              "Мой новый результат");
}

std::string Share_Comment() {
  return Pick("Կարո՞ղ ես գերազանցել",
              "Can you beat it?",
              "Сможешь лучше?");
}

std::string RateUs_Rated() {
  return Pick("Շնորհակալություն գնահատականի համար",
              "Thank you for rating us!",
              "Спасибо за вашу оценку!");
}

// Written in mixed case and raised by PickUpperCased, so "Rate us" is shown as "RATE US".
// RateUs_Later goes through Pick and keeps its case.
std::string RateUs_Rate() {
  return PickUpperCased("Գնահատել",
                        "Rate us",
                        "Оцените нас");
}

std::string RateUs_Later() {
  return Pick("Ավելի ուշ",
              "Later",
              "Позже");
}

std::string Update_Update() {
  return Pick("Թարմացնել",
              "Update",
              "Обновить");
}

std::string Update_Title() {
  return Pick("ԹԱՐՄԱՑՈՒՄ",
              "UPDATE",
              "ОБНОВЛЕНИЕ");
}

std::string Update_Text1() {
  return Pick("Խաղի նոր տարբերակն արդեն հասանելի է",
              "A new version of the game is available",
              "Доступна новая версия игры");
}

// Makes the update a condition for going on with the game, where Update_Text1 merely announces the
// new version. It does not suit an update the player may skip.
std::string Update_Text2() {
  return Pick("Թարմացրեք հավելվածը՝ խաղը շարունակելու համար",
              "Please update the app to keep playing",
              "Обновите приложение, чтобы продолжить игру");
}

std::string Maintenance_Title() {
  return Pick("ՏԵԽՆԻԿԱԿԱՆ ԱՇԽԱՏԱՆՔՆԵՐ",
              "SERVER WORKS",
              "ТЕХНИЧЕСКИЕ РАБОТЫ");
}

std::string Maintenance_Text1() {
  return Pick("Սերվերում ընթանում են տեխնիկական աշխատանքներ",
              "We are doing maintenance on the server",
              "На сервере проводятся технические работы");
}

// Gives no time for the end of the work, so it stays true however long the maintenance takes.
std::string Maintenance_Text2() {
  return Pick("Խնդրում ենք փորձել մի փոքր ուշ",
              "Please try again a little later",
              "Пожалуйста, зайдите чуть позже");
}

// The line break is in the literal, with a space on either side, so the second line begins with a
// space. A translation that drops the \n would run both halves together on one line.
std::string LoginFailPopup() {
  return Pick("ԽՆԴՐՈՒՄ ԵՆՔ ՍՏՈՒԳԵԼ ԻՆՏԵՐՆԵՏ ԿԱՊԸ \n ԿԱՄ ԿԱՊՎԵՔ ՄԵԶ ՀԵՏ",
              "PLEASE CHECK THE INTERNET CONNECTION \n OR CONTACT US",
              "ПОЖАЛУЙСТА, ПРОВЕРЬТЕ ПОДКЛЮЧЕНИЕ К ИНТЕРНЕТУ \n ИЛИ СВЯЖИТЕСЬ С НАМИ");
}

std::string Ads_NotAvailable() {
  return Pick("Այս պահին հասանելի գովազդ չկա, խնդրում ենք փորձել մի փոքր ուշ",
              "There is no available video at the moment. Please, try again later!",
              "На данный момент нет доступного видео, попробуйте позже!");
}

std::string Loader_Loading() {
  return Pick("Բեռնում...",
              "Loading...",
              "Загрузка...");
}

std::string Loader_Connecting() {
  return Pick("Միացում...",
              "Connecting...",
              "Подключение...");
}

// Speaks of a status that has run out, and its button offers to renew. VIP_Required_Text addresses
// a player who lacks the status, with buttons to become VIP or to decline.
std::string VIP_Expired_Text() {
  return Pick("Ձեր VIP կարգավիճակի ժամկետը լրացել է",
              "Your VIP status has expired",
              "Срок вашего VIP статуса истёк");
}

std::string VIP_Expired_Button() {
  return Pick("ԵՐԿԱՐԱՑՆԵԼ",
              "RENEW",
              "ПРОДЛИТЬ");
}

std::string VIP_Required_Text() {
  return Pick("Այս հնարավորությունը հասանելի է միայն VIP խաղացողներին",
              "This feature is available to VIP players only",
              "Эта возможность доступна только VIP игрокам");
}

std::string VIP_Required_Button1() {
  return Pick("ԴԱՌՆԱԼ VIP",
              "BECOME VIP",
              "СТАТЬ VIP");
}

std::string VIP_Required_Button2() {
  return Pick("ՈՉ ՀԻՄԱ",
              "NOT NOW",
              "НЕ СЕЙЧАС");
}

// English matches VIP_Required_Button1, but Armenian and Russian differ: this is a call to the
// player in the imperative, the button uses the infinitive. Merging the two getters would lose
// that.
std::string VIP_Buy_Flag() {
  return Pick("ԴԱՐՁԻ՛Ր VIP",
              "BECOME VIP",
              "СТАНЬ VIP");
}

// The number is part of the text and the noun is in the singular, as in the month and year texts.
// A period of another length needs a new getter or a format, not just a changed digit.
std::string VIP_Buy_Week() {
  return Pick("1 ՇԱԲԱԹ",
              "1 WEEK",
              "1 НЕДЕЛЯ");
}

std::string VIP_Buy_Month() {
  return Pick("1 ԱՄԻՍ",
              "1 MONTH",
              "1 МЕСЯЦ");
}

std::string VIP_Buy_Year() {
  return Pick("1 ՏԱՐԻ",
              "1 YEAR",
              "1 ГОД");
}

std::string VIP_Info_Flag() {
  return Pick("VIP ԱՌԱՎԵԼՈՒԹՅՈՒՆՆԵՐ",
              "VIP BENEFITS",
              "VIP ПРЕИМУЩЕСТВА");
}

std::string VIP_Info_Button() {
  return Pick("ԳՆԵԼ VIP",
              "GET VIP",
              "КУПИТЬ VIP");
}

std::string VIP_EditName_Save() {
  return Pick("ՊԱՀՊԱՆԵԼ",
              "SAVE",
              "СОХРАНИТЬ");
}

std::string VIP_EditName_Cancel() {
  return Pick("ՉԵՂԱՐԿԵԼ",
              "CANCEL",
              "ОТМЕНА");
}

std::string VIP_EditName_EnterNickname() {
  return Pick("Մուտքագրեք նոր անունը",
              "Enter a new nickname",
              "Введите новый ник");
}

std::string RealCardOffer_SuccessTitle() {
  return Pick("Շնորհակալություն։ Ձեր հայտն ընդունված է",
              "Thank you! Your request has been received",
              "Спасибо! Ваша заявка принята");
}

// The question is about giving up the gift, so the answer yes means refusal and no keeps the
// offer. Turning the question round would swap the meaning of RealCardOffer_Yes and
// RealCardOffer_No.
std::string RealCardOffer_CancelTitle() {
  return Pick("Վստա՞հ եք, որ ցանկանում եք հրաժարվել նվերից",
              "Are you sure you want to give up your gift?",
              "Вы уверены, что хотите отказаться от подарка?");
}

std::string RealCardOffer_CancelButton() {
  return Pick("ՉԵՂԱՐԿԵԼ",
              "CANCEL",
              "ОТМЕНА");
}

std::string RealCardOffer_SubmitButton() {
  return Pick("ՈՒՂԱՐԿԵԼ",
              "SUBMIT",
              "ОТПРАВИТЬ");
}

std::string RealCardOffer_Yes() {
  return Pick("ԱՅՈ",
              "YES",
              "ДА");
}

std::string Common_OK() {
  return Pick("ԼԱՎ",
              "OK",
              "ОК");
}

std::string RealCardOffer_No() {
  return Pick("ՈՉ",
              "NO",
              "НЕТ");
}

// Armenian and Russian name both the first name and the surname, so the label is meant for one
// field that holds the two together.
std::string RealCardOffer_FullName() {
  return Pick("Անուն, ազգանուն",
              "Full name",
              "Имя и фамилия");
}

std::string RealCardOffer_Email() {
  return Pick("Էլ. փոստ",
              "E-mail",
              "Эл. почта");
}

std::string RealCardOffer_Country() {
  return Pick("Երկիր",
              "Country",
              "Страна");
}

std::string RealCardOffer_City() {
  return Pick("Քաղաք",
              "City",
              "Город");
}

std::string RealCardOffer_Address() {
  return Pick("Հասցե",
              "Address",
              "Адрес");
}

std::string RealCardOffer_ZIP() {
  return Pick("Փոստային ինդեքս",
              "ZIP code",
              "Почтовый индекс");
}

std::string RealCardOffer_Phone() {
  return Pick("Հեռախոսահամար",
              "Phone number",
              "Номер телефона");
}

std::string RealCardOffer_Title() {
  return Pick("ՆՎԵՐ՝ ԻՍԿԱԿԱՆ ԽԱՂԱՔԱՐՏԵՐ",
              "GIFT: REAL PLAYING CARDS",
              "ПОДАРОК: НАСТОЯЩИЕ ИГРАЛЬНЫЕ КАРТЫ");
}

std::string RealCardOffer_Fill() {
  return Pick("Լրացրեք առաքման տվյալները՝ նվերը ստանալու համար",
              "Fill in your delivery details to receive the gift",
              "Заполните данные для доставки, чтобы получить подарок");
}

// English and Russian bring their own break and take two lines; the Armenian word has none and
// stays on one. The label needs room for both layouts.
std::string RealCardOffer_PlayingCards() {
  return Pick("Խաղաքարտեր",
              "Playing\n\rCards",
              "Игральные\n\rКарты");
}

std::string RealCardOffer_Bonus() {
  return Pick("Բոնուս",
              "Bonus",
              "Бонус");
}

std::string GameCenterAlert_Title() {
  return Pick("Խաղային ծառայություններ",
              "Game services",
              "Игровые сервисы");
}

// Speaks of game services in general and names none, so the text does not depend on the platform
// the game runs on.
std::string GameCenterAlert_Body() {
  return Pick("Մուտք գործեք խաղային ծառայություններ սարքի կարգավորումներից",
              "Please sign in to the game services in your device settings",
              "Войдите в игровые сервисы в настройках устройства");
}

std::string ChestPopUp() {
  return Pick("Շնորհավորում ենք",
              "Congratulations",
              "Поздравляем");
}

std::string WatchAd_Title() {
  return Pick("ՍՏԱՑԻ՛Ր ԱՆՎՃԱՐ ԿԱՐՄԻՐ ՉԻՊԵՐ",
              "EARN FREE RED CHIPS!",
              "ПОЛУЧИ БЕСПЛАТНЫЕ КРАСНЫЕ ФИШКИ!");
}

// The 30 is plain text and does not follow the reward that is really given. A different amount
// means editing all three strings.
std::string WatchAd_Description() {
  return Pick("Դիտի՛ր գովազդ և ստացի՛ր 30 ԼՐԱՑՈՒՑԻՉ կարմիր միավոր հենց հիմա",
              "Watch the ad and get 30 EXTRA red chips now!",
              "Посмотри рекламу и получи 30 ДОПОЛНИТЕЛЬНЫХ красных фишек сейчас!");
}

std::string WatchAd_Button() {
  return Pick("ՍՏԱՆԱԼ",
              "GET",
              "ПОЛУЧИТЬ");
}

std::string BlockedUser_Title() {
  return Pick("ՁԵՐ ԷՋԸ ԱՐԳԵԼԱՓԱԿՎԱԾ Է",
              "YOUR ACCOUNT IS BLOCKED",
              "ВАШ АККАУНТ ЗАБЛОКИРОВАН");
}

// Stops in mid-sentence, without a full stop, so that the time left can follow: "will be unblocked
// in" and then, say, "2 days". Text placed behind it has to fit all three languages.
std::string BlockedUser_DescriptionUpper() {
  return Pick("Ձեր էջը արգելափակված է բազմաթիվ բողոքների պատճառով և հասանելի կլինի",
              "Your account is blocked due to numerous player complaints and will be unblocked in",
              "Ваш аккаунт заблокирован по причине многочисленных жалоб игроков и будет разблокирован через");
}

// Names the kinds of table that stay open to a blocked player. The list is fixed text, so it must
// be kept in step with the tables such a player may really join.
std::string BlockedUser_DescriptionLower() {
  return Pick("Դուք կարող եք վայելել խաղը Միկրո և Արագ սեղանների շուրջ",
              "Before your account is unblocked you can still enjoy the game round Fast and Micro tables.",
              " До того, как ваш аккаунт будет разблокирован, вы все равно можете наслаждаться игрой за Быстрым и Микро столами.");
}

// Breaks off after "contact", so the contact itself has to come right after it on the screen.
std::string BlockedUser_SupportDescription() {
  return Pick("Հարցերի դեպքում խնդրում ենք կապվել",
              "If you have any questions, please contact",
              "Если у вас есть вопросы, свяжитесь с");
}

std::string HotOffer_OfferTitle() {
  return Pick("Հատուկ առաջարկ",
              "Special offer",
              "Специальное предложение");
}

// Quotes the caption of the buy button in each language, in capitals. If that caption is reworded,
// the quotation has to change too, or the player is sent to a button that is not there.
std::string HotOffer_OfferDescription() {
  return Pick("Շտապի՛ր։ Սա միանվագ հատուկ առաջարկ է քեզ համար։ Սեղմի՛ր ԳՆԵԼ ՀԻՄԱ և ստացի՛ր ավելի շատ ԿԱՐՄԻՐ ՉԻՊԵՐ նույն գնով։",
              "Hurry up! This is a one time offer special for you. Click on BUY NOW and get extra more RED CHIPS with the same price!",
              "Спеши! Это разовое специальное предложение для тебя. Нажми КУПИТЬ СЕЙЧАС и получи больше КРАСНЫХ ФИШЕК по той же цене!");
}

std::string HotOffer_ConfirmationTitle() {
  return Pick("Վստա՞հ ես",
              "Are you sure?",
              "Ты уверен?");
}

std::string AccountIssue_Title() {
  return Pick("Էջի հետ կապված խնդիր",
              "Account Issue",
              "Проблема с аккаунтом");
}

// Ends in "here" and so depends on the way to get in touch being shown next to it.
std::string AccountIssue_Description() {
  return Pick("Եթե կորցրել եք Ձեր էջը, խնդրում ենք կապվել մեզ հետ այստեղ",
              "If you are having issues with account loss, please contact us here",
              "Если у вас возникли проблемы с потерей аккаунта, свяжитесь с нами здесь");
}

std::string RegistrationScreen_InfoTitle() {
  return Pick("ՊԱՀՊԱՆԵՔ ՁԵՐ ԷՋԸ",
              "KEEP YOUR ACCOUNT SAFE",
              "СОХРАНИТЕ СВОЙ АККАУНТ");
}

std::string RegistrationScreen_InfoDescription() {
  return Pick("Գրանցվեք, որպեսզի չկորցնեք Ձեր առաջընթացը և չիպերը",
              "Register so that you never lose your progress and chips",
              "Зарегистрируйтесь, чтобы не потерять свой прогресс и фишки");
}

// One field takes either kind of address. RegistrationScreen_ErrorInvalidFormat therefore names
// neither, and fits a mistyped e-mail as well as a mistyped phone number.
std::string RegistrationScreen_EmailTitle() {
  return Pick("ՆՇԵՔ ԷԼ-ՓՈՍՏԻ ՀԱՍՑԵՆ ԿԱՄ ՀԵՌԱԽՈՍԱՀԱՄԱՐ",
              "ENTER E-MAIL OR PHONE NUMBER",
              "ВВЕДИТЕ E-MAIL ИЛИ НОМЕР ТЕЛЕФОНА");
}

std::string RegistrationScreen_Password() {
  return Pick("Գաղտնաբառ",
              "Password",
              "Пароль");
}

std::string RegistrationScreen_PasswordConfirm() {
  return Pick("Կրկնեք գաղտնաբառը",
              "Confirm password",
              "Повторите пароль");
}

std::string RegistrationScreen_Register() {
  return Pick("ԳՐԱՆՑՎԵԼ",
              "REGISTER",
              "ЗАРЕГИСТРИРОВАТЬСЯ");
}

std::string RegistrationScreen_Cancel() {
  return Pick("ՉԵՂԱՐԿԵԼ",
              "CANCEL",
              "ОТМЕНА");
}

// States the password rule before an error occurs: at least 8 characters, letters or numbers. The
// minimum is repeated in RegistrationScreen_ErrorShortPassword and the permitted characters in
// RegistrationScreen_PasswordInvalidFormat, so the three texts have to change together.
std::string RegistrationScreen_InfoAdditional() {
  return Pick("Գաղտնաբառը պետք է պարունակի առնվազն 8 տառ կամ թիվ",
              "The password must have at least 8 letters or numbers",
              "Пароль должен содержать не менее 8 букв или цифр");
}

std::string RegistrationScreen_ErrorInvalidFormat() {
  return Pick("Անվավեր ձևաչափ",
              "Invalid format",
              "Неверный формат");
}

std::string RegistrationScreen_ErrorShortPassword() {
  return Pick("Կարճ գաղտնաբառ, մին 8 սիմվոլ",
              "Short password, min 8 symbols",
              "Слишком короткий пароль, min 8 symbols");
}

// Says that the password does not match, not that it breaks a rule; length and characters have
// messages of their own.
std::string RegistrationScreen_WrongPassword() {
  return Pick("Սխալ գաղտնաբառ",
              "Wrong password",
              "Неверный пароль");
}

std::string RegistrationScreen_PasswordInvalidFormat() {
  return Pick("Կարելի է օգտագորել միայն տառեր եվ թվեր",
              "You can only use letters and nubmers",
              "Можно использовать только буквы и числа");
}

// The numbered titles and descriptions go together by number: 1 warns that the data will be lost,
// 2 asks for the last time, 3 reports that the account is gone.
std::string DeleteAccountPopup_Title1() {
  return Pick("Ջնջել էջը",
              "Delete account",
              "Удалить аккаунт");
}

// Only the Russian text is upper-cased.
std::string DeleteAccountPopup_Title2() {
  // Russian leaves here, with a mixed-case literal that UpperCase raises. A new Russian wording
  // has to be entered on this line to be seen.
  if (language() == Language::Russian) return UpperCase("Последнее предупреждение");
  // Reached for Armenian and English, whose literals are already in capitals. The Russian argument
  // completes the call, as Pick takes three texts.
  return Pick("ՎԵՐՋԻՆ ԶԳՈւՇԱՑՈւՄ",
              "FINAL NOTICE",
              "Последнее предупреждение");
}

std::string DeleteAccountPopup_Title3() {
  return Pick("ԷՋԸ ՋՆՋՎԱԾ Է",
              "ACCOUNT DELETED",
              "АККАУНТ УДАЛЁН");
}

std::string DeleteAccountPopup_Description1() {
  return Pick("Էջը ջնջելու դեպքում Ձեր բոլոր տվյալները կկորչեն։",
              "If you delete account all your data will be lost.",
              "Если вы удалите аккаунт, все ваши данные будут потеряны.");
}

// Says outright that the account cannot be restored. This is the last text before the deletion, so
// that warning must survive any rewording.
std::string DeleteAccountPopup_Description2() {
  return Pick("Վստա՞հ եք, որ ցանկանում եք ջնջել էջը։ Այն հնարավոր չի լինի վերականգնել։",
              "Are you sure you want to delete account? You will not be able to restore it again.",
              "Вы уверены, что хотите удалить аккаунт? Восстановить его будет невозможно.");
}

// The \n puts the farewell on a line of its own, which begins with a space. The text asks the
// player to leave the app and start it again, which is what DeleteAccountPopup_Exit is worded for.
std::string DeleteAccountPopup_Description3() {
  return Pick("Անհրաժեշտ է դուրս գալ հավելվածից և նորից մուտք գործել, եթե ցանկանում եք ստեղծել նոր էջ։\n Կհանդիպե՜նք շուտով։",
              "You need to exit the app and launch it again if you want create new account!\n See you soon!",
              "Вам нужно выйти из приложения и запустить его снова, если вы хотите создать новую учетную запись!\n До скорого!");
}

// Written in the first person, as the player's own statement next to a toggle, in answer to the
// question in DeleteAccountPopup_Description2.
std::string DeleteAccountPopup_ToggleText() {
  return Pick("Այո, համոզված եմ",
              "Yes, I am sure",
              "Да, я уверен");
}

std::string DeleteAccountPopup_Delete() {
  return Pick("ՋՆՋԵԼ",
              "DELETE",
              "УДАЛИТЬ");
}

std::string DeleteAccountPopup_Exit() {
  return Pick("ԵԼՔ",
              "EXIT",
              "ВЫЙТИ");
}

std::string Settings_Settings() {
  return Pick("Կարգավորումներ",
              "Settings",
              "Настройки");
}

// The Russian text is broken into two lines by its own \n, while Armenian and English stay on one.
// Settings_TermsAndConditions does the same, so both labels need the height of two lines.
std::string Settings_PrivacyPolicy() {
  return Pick("Գաղտնիության քաղաքականություն",
              "Privacy Policy",
              "Политикa \n конфиденциальности");
}

std::string Settings_TermsAndConditions() {
  return Pick("Օգտագործման պայմաններ",
              "Terms & Conditions",
              "Условия \n использования");
}

std::string LogoutPopup_Logout() {
  return Pick("Դուրս գալ",
              "Log out",
              "Выход из аккаунта");
}

// Armenian and English equal LogoutPopup_Logout, but Russian has a verb here to suit a button and
// a noun phrase there to suit a heading. The two getters cannot be merged.
std::string LogoutPopup_LogoutButton() {
  return Pick("Դուրս գալ",
              "Log out",
              "Выйти");
}

std::string LogoutPopup_Description() {
  return Pick("Վստա՞հ եք, որ ցանկանում եք դուրս գալ",
              "Are you sure you want to log out?",
              "Вы уверены, что хотите выйти?");
}

// Names no cause, so it fits any request that fails and gives the player nothing more precise than
// to try again.
std::string Common_RequestFailed() {
  return Pick("Ինչ-որ բան այն չէ: Խնդրում ենք կրկին փորձել",
              "Something went wrong. Please try again",
              "Что-то пошло не так. Пожалуйста, попробуйте ещё раз");
}

}  // namespace tess::LanguageManager
