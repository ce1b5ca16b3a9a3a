// Texts of the table types, friends games, the table, the chat and missing chips.
// Getters with three fixed texts, in catalogue order.

#include "localisation/texts.h"

#include "localisation/catalogue_pick.h"

namespace tess::LanguageManager {

// Pick reads language() at the call and copies the one matching literal into a new string. A label
// that stores the result therefore keeps the old language until the getter is called again. The
// three arguments are all string views, so the compiler cannot notice a swapped pair: the order
// must stay Armenian, English, Russian. Armenian is also the fallback when language() holds a
// value outside the three cases.
std::string Games_Training() {
  return Pick("ՈՒՍՈՒՑՈՂԱԿԱՆ",
              "TRAINING",
              "ТРЕНИРОВОЧНАЯ");
}

// The cost is given as a word, not a number, so a caller cannot parse a price from it.
// NotEnough_Free and Team_Set_Free return the same three texts from their own literals; rewording
// one leaves the others as they are.
std::string Games_Training_Cost() {
  return Pick("ԱՆՎՃԱՐ",
              "FREE",
              "БЕСПЛАТНО");
}

// The Russian text is a feminine adjective agreeing with the unspoken "игра", as in the training,
// big, classic and bonus names. A Russian name added in another gender would clash with them.
// Games_Fast_Game below spells the noun out.
std::string Games_Fast() {
  return Pick("ԱՐԱԳ",
              "FAST",
              "БЫСТРАЯ");
}

std::string Games_Fast_Game() {
  return Pick("ԱՐԱԳ ԽԱՂ",
              "FAST GAME",
              "БЫСТРАЯ ИГРА");
}

std::string Games_Fast_Watch() {
  return Pick("ԴԻՏԵԼ",
              "WATCH",
              "СМОТРЕТЬ");
}

// A full sentence that states the condition; the getter checks nothing and returns the same text
// whether or not an ad was watched. Games_Fast_Watch holds the short wording for the action.
std::string Games_Fast_Availability() {
  return Pick("Արագ խաղը հասանելի է գովազդ դիտելուց հետո",
              "The Fast game is available after watching an ad",
              "Быстрая игра доступна после просмотра рекламы");
}

std::string Games_Micro() {
  return Pick("ՄԻԿՐՈ",
              "MICRO",
              "МИКРО");
}

// In UTF-8 an Armenian or Cyrillic letter takes two bytes, so a length in bytes is not a length in
// letters. "ՄԵԾ" has 3 letters and 6 bytes, "БОЛЬШАЯ" 7 letters and 14 bytes, "BIG" 3 of both.
// Cutting or padding a result by size() can split a letter.
std::string Games_Big() {
  return Pick("ՄԵԾ",
              "BIG",
              "БОЛЬШАЯ");
}

std::string Game_Classic() {
  return Pick("ԿԼԱՍՍԻԿ",
              "CLASSIC",
              "КЛАССИЧЕСКАЯ");
}

std::string Game_Rich() {
  return Pick("ՀԱՐՈՒՍՏ ԽԱՂ",
              "RICH GAME",
              "БОГАТАЯ ИГРА");
}

std::string Game_Friends() {
  return Pick("ԸՆԿԵՐՆԵՐ",
              "FRIENDS",
              "ДРУЗЬЯ");
}

// The Armenian and Russian titles are commands to the player, while button texts such as
// Friends_StartGameButton use the infinitive. Keep that difference when rewording, because English
// shows no trace of it.
std::string Friends_CreateNewGameTitle() {
  return Pick("ՍՏԵՂԾԻ՛Ր ՆՈՐ ԽԱՂ",
              "CREATE NEW GAME",
              "СОЗДАЙ НОВУЮ ИГРУ");
}

std::string Friends_CreateNewGameDescription() {
  return Pick("Գնի՛ր տոմսեր, ստեղծի՛ր սեղան և հրավիրի՛ր ընկերներիդ",
              "Buy tickets, create table and invite your friends!",
              "Купи билеты, создай стол и пригласи друзей!");
}

// The 24 is typed into each literal and is not computed from a ticket's lifetime. If the lifetime
// changes, three texts need editing here, and the getter's name carries the number too.
std::string Friends_24HourTickets() {
  return Pick("ՏՈՄՍԵՐ 24 ԺԱՄՎԱ ՀԱՄԱՐ",
              "24 HOURS TICKETS",
              "БИЛЕТЫ НА 24 ЧАСА");
}

std::string Friends_BuyNow() {
  return Pick("ԳՆԵԼ ՀԻՄԱ",
              "BUY NOW",
              "КУПИТЬ СЕЙЧАС");
}

// English is identical to Friends_JoinTheGameButton, but Armenian and Russian differ: a command
// here, an infinitive there. Merging the two getters would look harmless in English and put the
// wrong verb form on screen in the other languages.
std::string Friends_JoinGameTitle() {
  return Pick("ՄԻԱՑԻ՛Ր ԽԱՂԻՆ",
              "JOIN THE GAME",
              "ПРИСОЕДИНЯЙСЯ К ИГРЕ");
}

std::string Friends_JoinGameDescription() {
  return Pick("Մուտքագրի՛ր գաղտնաբառը և միացի՛ր ընկերներիդ սեղանին",
              "Enter password and join your friends' table",
              "Введи пароль и присоединяйся к столу друзей");
}

// One message covers a mistyped password and an expired one, so the player cannot tell from it
// which happened. A caller that needs to separate the cases has to do so before it picks the text.
std::string Friends_WrongPassword() {
  return Pick("Դուք մուտքագրել եք սխալ կամ հին գաղտնաբառ: Խնդրում ենք փորձել նորից:",
              "You entered a wrong or expired password. Please try again!",
              "Вы ввели неверный или старый пароль. Пожалуйста попробуйте снова.");
}

// This differs from Friends_JoinButton in more than capitals: the Russian here is "Присоединиться"
// and there "ВОЙТИ", another word. Upper-casing this text would not yield the button's.
std::string Friends_Join() {
  return Pick("Միանալ",
              "Join",
              "Присоединиться");
}

std::string Friends_StartNewGameTitle() {
  return Pick("ՍԿՍԻ՛Ր ՆՈՐ ԽԱՂ",
              "START NEW GAME",
              "НАЧНИ НОВУЮ ИГРУ");
}

std::string Friends_StartNewGameDescription() {
  return Pick("Ստեղծի՛ր նոր սեղան և խաղա՛ ընկերներիդ հետ",
              "Create new table and play with your friends",
              "Создай новый стол и играй с друзьями");
}

std::string Friends_StartGameButton() {
  return Pick("ՍԿՍԵԼ ԽԱՂԸ",
              "START GAME",
              "НАЧАТЬ ИГРУ");
}

std::string Friends_JoinTheGameButton() {
  return Pick("ՄԻԱՆԱԼ ԽԱՂԻՆ",
              "JOIN THE GAME",
              "ПРИСОЕДИНИТЬСЯ К ИГРЕ");
}

std::string Friends_EnterPasswordDescription() {
  return Pick("Մուտքագրեք սեղանի գաղտնաբառը",
              "Enter the table password",
              "Введите пароль стола");
}

std::string Friends_TableIsUnAvailable() {
  return Pick("Սեղանն անհասանելի է, խնդրում ենք փորձել մի փոքր ուշ կամ կապ հաստատել ձեզ հրավիրող ընկերոջ հետ",
              "Table is unavailable. Please try again later or contact you host friend.",
              "Стол недоступен. Пожалуйста повторите попытку позже или свяжитесь с другом, который пригласил вас.");
}

std::string Friends_JoinButton() {
  return Pick("ՄԻԱՆԱԼ",
              "JOIN",
              "ВОЙТИ");
}

std::string Friends_SelectPartnerDescription() {
  return Pick("ՍԿՍԵԼՈՒ ՀԱՄԱՐ ԸՆՏՐԻ՛Ր ԽԱՂԸՆԿԵՐ",
              "SELECT YOUR PARTNER TO START THE GAME",
              "ВЫБЕРИТЕ ПАРТНЕРА ДЛЯ НАЧАЛА ИГРЫ");
}

// The prompt before copying; Friends_Copied is the matching confirmation. Neither getter touches
// the clipboard or keeps state, so the caller decides when to change from one text to the other.
std::string Friends_TapToCopy() {
  return Pick("ՍԵՂՄԵՔ՝ ՊԱՏՃԵՆԵԼՈՒ ՀԱՄԱՐ",
              "TAP TO COPY",
              "НАЖМИТЕ, ЧТОБЫ СКОПИРОВАТЬ");
}

std::string Friends_Copied() {
  return Pick("ՊԱՏՃԵՆՎԱԾ Է",
              "COPIED",
              "СКОПИРОВАНО");
}

std::string Friends_Waiting() {
  return Pick("Սպասում...",
              "Waiting...",
              "Ожидание...");
}

// A caption without the time itself: the text has no placeholder, so the remaining time has to be
// shown separately.
std::string Friends_TimerDescription() {
  return Pick("Տոմսերի ժամկետի ավարտը",
              "Tickets expiration time",
              "Срок действия билетов");
}

std::string Games_Professional() {
  return Pick("ՎԱՐՊԵՏՆԵՐ",
              "PROFESSIONAL",
              "ПРОФЕССИОНАЛЫ");
}

std::string Games_Bonus() {
  return Pick("ԲՈՆՈՒՍ",
              "BONUS",
              "БОНУСНАЯ");
}

std::string Games_FastSoon() {
  return Pick("ՇՈՒՏՈՎ",
              "SOON",
              "СКОРО");
}

// Chosen with Pick, so "Congratulations" keeps its lower-case letters, unlike the win and loss
// texts that follow, which go through PickUpperCased.
std::string Flag_Congrats() {
  return Pick("Շնորհավորում ենք",
              "Congratulations",
              "Поздравляем");
}

// Stored in mixed case and upper-cased at each call, so "You Won" comes out as "YOU WON". The
// language is chosen first and the conversion then runs on that one text. Armenian and Russian
// letters lie outside ASCII, so UpperCase has to handle them as well; a plain ASCII conversion
// would change English alone.
std::string Flag_YouWon() {
  return PickUpperCased("Դուք հաղթեցիք",
                        "You Won",
                        "Вы выиграли");
}

std::string Flag_YouLost() {
  return PickUpperCased("Դուք պարտվեցիք",
                        "You Lost",
                        "Вы проиграли");
}

std::string Flag_TheyWon() {
  return PickUpperCased("Նրանք հաղթեցին",
                        "They Won",
                        "Они выиграли");
}

std::string Flag_TheyLost() {
  return PickUpperCased("Նրանք պարտվեցին",
                        "They Lost",
                        "Они проиграли");
}

// The Armenian word for contra, "Քուանշ", is the one Gameplay_Contra returns, and "Սուր" in the
// recontra results matches Gameplay_Recontra. The words are typed separately in each getter, so a
// new translation has to be made in both groups or the bid and its result will carry different
// names.
std::string Flag_ContraWon() {
  return PickUpperCased("Քուանշ հաղթանակ",
                        "Contra Won",
                        "Контра победа");
}

std::string Flag_ContraLost() {
  return PickUpperCased("Քուանշ պարտություն",
                        "Contra Lost",
                        "Контра поражение");
}

std::string Flag_RecontraWon() {
  return PickUpperCased("Սուր հաղթանակ",
                        "Recontra Won",
                        "Реконтра победа");
}

std::string Flag_RecontraLost() {
  return PickUpperCased("Սուր պարտություն",
                        "Recontra Lost",
                        "Реконтра поражение");
}

std::string Gameplay_Us() {
  return Pick("ՄԵՆՔ",
              "US",
              "МЫ");
}

std::string Gameplay_Them() {
  return Pick("ՆՐԱՆՔ",
              "THEM",
              "ОНИ");
}

std::string Gameplay_Waiting() {
  return Pick("Սպասում ենք խաղացողներին...",
              "Waiting for players...",
              "Ожидание игроков...");
}

std::string Gameplay_FinalScore() {
  return Pick("ՎԵՐՋՆԱԿԱՆ ՀԱՇԻՎ",
              "FINAL SCORE",
              "ИТОГОВЫЙ СЧЁТ");
}

std::string Gameplay_LeaveSure() {
  return Pick("Վստա՞հ եք, որ ցանկանում եք լքել խաղը",
              "Are you sure you want to leave the game?",
              "Вы уверены, что хотите покинуть игру?");
}

std::string Gameplay_Capot() {
  return Pick("Կապուտ",
              "Capot",
              "Капо");
}

// Russian uses "Заказ" both here and in Gameplay_Order, while Armenian and English have two
// different words. A returned text therefore does not identify its getter and must not serve as a
// key or be compared to find out which action was meant.
std::string Gameplay_Take() {
  return Pick("Քայլ",
              "Take",
              "Заказ");
}

std::string Gameplay_Contra() {
  return Pick("Քուանշ",
              "Contra",
              "Контра");
}

std::string Gameplay_Recontra() {
  return Pick("Սուր",
              "Recontra",
              "Реконтра");
}

std::string Gameplay_Pass() {
  return Pick("Փաս",
              "Pass",
              "Пас");
}

std::string Gameplay_Blot() {
  return Pick("Բլոտ",
              "Blot",
              "Блот");
}

std::string Gameplay_Reblot() {
  return Pick("Ռեբլոտ",
              "Reblot",
              "Реблот");
}

std::string Gameplay_Hello() {
  return Pick("Բարև",
              "Hello",
              "Привет");
}

std::string Gameplay_Announce() {
  return Pick("Հայտարարել",
              "Announce",
              "Объявить");
}

std::string Gameplay_CancelAnnounce() {
  return Pick("Հրաժարվել",
              "Cancel",
              "Oтменить");
}

std::string Gameplay_Tierce() {
  return Pick("Թերզ",
              "Tierce",
              "Терз");
}

// Russian reads the same as English here, whereas Armenian spells the idea out as "4 թուղթ". Leave
// room for the longer form in a narrow label.
std::string Gameplay_4x() {
  return Pick("4 թուղթ",
              "4x",
              "4x");
}

std::string Gameplay_Order() {
  return Pick("Խոսացած",
              "Order",
              "Заказ");
}

std::string Gameplay_Taken() {
  return Pick("Տարած",
              "Taken",
              "Набрано");
}

std::string Gameplay_Total() {
  return Pick("Ընդհանուր",
              "Total",
              "Всего");
}

// The waiting hints are one getter per table type, with no argument. Choosing the hint that fits
// the table is the caller's job, and a new table type needs a getter of its own.
std::string Gameplay_Hint_Micro() {
  return Pick("Համակարգը ընտրում է խաղացողներին։ Հիմնականում սկսնակներ են խաղում այս սեղանի շուրջ",
              "The system selects players. Mainly new players are using this room",
              "Система выбирает игроков. В основном новые игроки используют этот стол");
}

std::string Gameplay_Hint_Big() {
  return Pick("Խնդրում ենք սպասել։ Խաղը ընտրում է Ձեր խաղամակարդակին համապատասխան խաղացողներ",
              "Please wait. The system selects players appropriate to your level",
              "Пожалуйста, подождите. Система выбирает игроков, соответствующих вашему уровню");
}

// Both 301 and 40 are part of the sentence in all three languages. Nothing here reads the real
// target score or the level needed for entry, so a change to either rule has to be repeated by
// hand in six places.
std::string Gameplay_Hint_Classic() {
  return Pick("Խաղը 301-ից է, և այս սեղանի շուրջ խաղում են 40-րդ խաղամակարդակից բարձր մասնակիցները ",
              "The score is till 301 and only players above level 40 play here",
              "Игра до 301, и за этим столом играют игроки выше 40-го уровня");
}

std::string Gameplay_Hint_Professional() {
  return Pick("Դուք սպասում եք խաղի վարպետներին, նրանք շուտով կմիանան",
              "You are waiting for professional players, they will join soon",
              "Вы ждете профессиональных игроков, они скоро присоединятся");
}

std::string Gameplay_Hint_Friends() {
  return Pick("Խնդրում ենք սպասել մինչև ձեր ընկերները կմիանան խաղին",
              "Please wait until your friends join the game",
              "Пожалуйста, подождите, пока ваши друзья присоединятся к игре");
}

// Two chip colours play different parts: green chips are what the player plays with, red chips
// what can be won. Swapping the colour words in one language would reverse the offer for its
// readers.
std::string Gameplay_Hint_Bonus() {
  return Pick("Կանաչ չիպերով խաղալով՝ Դուք ունեք հնարավորություն հաղթելու Կարմիր չիպեր",
              "You have a chance to win Red chips playing with green chips",
              "У Вас есть шанс выиграть Красные фишки, играя  зелеными фишками");
}

std::string Gameplay_Hint_Rich() {
  return Pick("Խնդրում ենք սպասել: Համակարգը ընտրում է համապատասխան խաղացողներին.",
              "Please wait. The system selects suitable players.",
              "Просим подождать. Система выбирает подходящих игроков.");
}

std::string Gameplay_ChatPanel_Emojies_Title() {
  return Pick("ԷՄՈՋԻՆԵՐ",
              "EMOJIS",
              "ЭМОДЗИ");
}

std::string Gameplay_ChatPanel_Dialogues_Title() {
  return Pick("ԱՐՏԱՀԱՅՏՈՒԹՅՈՒՆՆԵՐ",
              "PHRASES",
              "ФРАЗЫ");
}

std::string Gameplay_GiftPanel_Title() {
  return Pick("ՆՎԵՐՆԵՐ",
              "GIFTS",
              "ПОДАРКИ");
}

std::string Gameplay_GiftPanel_Buy() {
  return Pick("ԳՆԵԼ",
              "BUY",
              "КУПИТЬ");
}

// The statement half of a two-part message; End_Newgame2 is the question that follows it. Neither
// text has a line break or a trailing space, so showing them together needs a separator from the
// caller.
std::string End_Newgame1() {
  return Pick("ՁԵՐ ԽԱՂԸՆԿԵՐԸ ԴՈՒՐՍ Է ԵԿԵԼ ԽԱՂԻՑ",
              "YOUR PARTNER LEFT THE TABLE",
              "ВАШ НАПАРНИК ВЫШЕЛ ИЗ ИГРЫ");
}

std::string End_Newgame2() {
  return Pick("ՍԿՍԵ՞Լ ՆՈՐ ԽԱՂ",
              "START A NEW GAME?",
              "НАЧАТЬ НОВУЮ ИГРУ?");
}

std::string End_Replay() {
  return Pick("ԽԱՂԱԼ ՆՈՒՅՆ ԽԱՂԸՆԿԵՐՈՋ ՀԵՏ",
              "PLAY AGAIN WITH THE SAME PARTNER",
              "СЫГРАТЬ С ТЕМ ЖЕ НАПАРНИКОМ");
}

std::string End_Share() {
  return Pick("ԿԻՍՎԵԼ",
              "SHARE",
              "ПОДЕЛИТЬСЯ");
}

std::string End_NewBest() {
  return Pick("ՆՈՐ ՌԵԿՈՐԴ",
              "NEW BEST",
              "НОВЫЙ РЕКОРД");
}

// The general shortage text, which names no colour. The getters starting with NotEnoughGreen and
// NotEnoughGold name the chip that is missing, so the caller has to know the kind before choosing.
std::string NotEnough_Title() {
  return Pick("ԴՈՒՔ ՉՈՒՆԵՔ ԲԱՎԱՐԱՐ ՉԻՊԵՐ ԽԱՂԱԼՈՒ ՀԱՄԱՐ",
              "YOU DON'T HAVE ENOUGH CHIPS TO PLAY THE GAME",
              "У ВАС НЕДОСТАТОЧНО ФИШЕК ДЛЯ ИГРЫ");
}

std::string NotEnough_BuyNow() {
  return Pick("ԳՆԵԼ ՀԻՄԱ",
              "BUY NOW",
              "КУПИТЬ СЕЙЧАС");
}

std::string NotEnough_Free() {
  return Pick("ԱՆՎՃԱՐ",
              "FREE",
              "БЕСПЛАТНО");
}

std::string NotEnoughGreenTitle() {
  return Pick("ԿԱՆԱՉ ՉԻՊԵՐ",
              "GREEN CHIPS",
              "ЗЕЛЁНЫЕ ФИШКИ");
}

std::string NotEnoughGreenBuy() {
  return Pick("ԳՆԵԼ",
              "BUY",
              "КУПИТЬ");
}

std::string NotEnoughGreenNotEnough() {
  return Pick("Դուք չունեք բավականաչափ կանաչ չիպ",
              "You Don't Have Enough Green Chips!",
              "У Вас недостаточно зеленых фишек!");
}

// Two pairs of colour tags split each sentence: the first and last parts are forced to white, and
// the middle part about VIP keeps the label's own colour. A label that does not interpret rich
// text would print the tags literally. When rewording, keep each opening tag with its closing one.
// The 1000 chips and the one month are fixed wording.
std::string NotEnoughGreenBecome() {
  return Pick("<color=#FFFFFF>ԴԱՐՁԻ’Ր</color> VIP ԽԱՂԱՑՈՂ ՄԵԿ ԱՄՍՈՎ <color=#FFFFFF>ԵՎ ՍՏԱՑԻ’Ր 1000 ԿԱՆԱՉ ՉԻՊ</color>",
              "<color=#FFFFFF>BECOME</color> VIP FOR 1 MONTH <color=#FFFFFF>AND GET 1000 GREEN CHIPS!</color>",
              "<color=#FFFFFF>СТАНЬ</color> ИГРОКОМ VIP НА МЕСЯЦ <color=#FFFFFF>И ПОЛУЧИ 1000 ЗЕЛЁНЫХ ФИШЕК!</color>");
}

std::string NotEnoughGreenVIP() {
  return Pick("ԴԱՌՆԱԼ VIP",
              "BECOME VIP",
              "СТАТЬ VIP");
}

std::string NotEnoughGreenFree() {
  return Pick("ԱՆՎՃԱՐ ԿԱՆԱՉ ՉԻՊԵՐ",
              "FREE GREEN CHIPS",
              "БЕСПЛАТНЫЕ ЗЕЛЁНЫЕ ФИШКИ");
}

// The adjective alone; NotEnoughGreenChips is the noun. Adjective comes before noun in all three
// languages, so the two joined by a space give the text of NotEnoughGreenTitle: "GREEN" and
// "CHIPS" make "GREEN CHIPS".
std::string NotEnoughGreenGreen() {
  return Pick("ԿԱՆԱՉ",
              "GREEN",
              "ЗЕЛЁНЫЕ");
}

std::string NotEnoughGreenChips() {
  return Pick("ՉԻՊԵՐ",
              "CHIPS",
              "ФИШКИ");
}

// Armenian calls these chips "ԴԵՂԻՆ", yellow, where English and Russian say gold. The same word
// stands in NotEnoughGoldBuy and NotEnoughGoldNotEnough, so the three have to change together.
std::string NotEnoughGoldTitle() {
  return Pick("ԴԵՂԻՆ ՉԻՊԵՐ",
              "GOLD CHIPS",
              "ЗОЛОТЫЕ ФИШКИ");
}

std::string NotEnoughGoldBuy() {
  return Pick("ԳՆԵԼ ԴԵՂԻՆ ՉԻՊԵՐ",
              "BUY GOLD CHIPS",
              "КУПИТЬ ЗОЛОТЫЕ ФИШКИ");
}

// The closing call to buy is wrapped in bold tags, so the label must have rich text enabled. The
// reason given is sending gifts, not playing a game, which makes the text unsuitable as a general
// message about missing gold chips.
std::string NotEnoughGoldNotEnough() {
  return Pick("Նվերներ ուղարկելու համար հարկավոր են ԴԵՂԻՆ ՉԻՊԵՐ։ <b>Գնի՚ր հիմա։</b>",
              "YOU NEED GOLD CHIPS TO SEND GIFTS. <b>Buy Now!</b>",
              "Чтобы отправлять подарки нужны ЗОЛОТЫЕ ФИШКИ. <b>Купи сейчас!</b>");
}

// States a rule without testing it: one purchase within the last 30 days. By this wording a
// purchase 10 days ago qualifies and one 45 days ago does not. The 30 is typed into each language.
std::string RichGamePopup_Description() {
  return Pick("Հարուստ խաղը վայելելու համար անհրաժեշտ է ունենալ մեկ վճարում վերջին 30 օրվա ընթացքում:",
              "You must have at least one purchase in the last 30 days to play the Rich game.",
              "Для богатой игры у вас должен быть хотя бы один платеж за последние 30 дней.");
}

std::string RichGamePopup_BuyChips() {
  return Pick("ԳՆԵԼ ՉԻՊԵՐ",
              "BUY CHIPS",
              "КУПИТЬ ФИШКИ");
}

}  // namespace tess::LanguageManager
