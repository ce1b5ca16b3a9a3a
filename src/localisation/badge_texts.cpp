// The badge texts and the lines of the point calculation of tournament games, kept as data, and the
// getters that read them.

#include <array>
#include <cstddef>

#include "localisation/catalogue_pick.h"
#include "localisation/texts.h"

namespace tess::LanguageManager {
namespace {

// Each entry's texts are in the order of Language: Armenian, English, Russian.
// Titles.
constexpr std::array<BadgeTexts, 20> kBadgeTitles{{
    {"napoleon",
     {"Նապոլեոն",
      "Napoleon",
      "Наполеон"}},
    {"chiefAccountant",
     {"Գլխավոր հաշվապահ",
      "Chief accountant",
      "Главный бухгалтер"}},
    {"godOfMars",
     {"Մարսի աստված",
      "God of Mars",
      "Бог Марса"}},
    {"kingOfCapot",
     {"Կապուտի արքա",
      "King of Capot",
      "Король Капо"}},
    {"luckyThree",
     {"Հաջողակ եռյակ",
      "Lucky Three",
      "Счастливая тройка"}},
    {"pensioner",
     {"Թոշակառու",
      "Pensioner",
      "Пенсионер"}},
    {"hasher",
     {"Մսաղաց",
      "Hasher",
      "Мясорубка"}},
    {"fourWarriors",
     {"4 Ձիավոր",
      "4 Warriors",
      "4 Всадника"}},
    {"superBlot",
     {"Սուպեր Բլոտ",
      "Super Blot",
      "Супер Блот"}},
    {"sniper",
     {"Դիպուկահար",
      "Sniper",
      "Снайпер"}},
    {"opposition",
     {"Ընդդիմադիր",
      "Opposition",
      "Оппозиция"}},
    {"butcher",
     {"Դահիճ",
      "Butcher",
      "Палач"}},
    {"shadowAttack",
     {"Հնձվոր",
      "Shadow attack",
      "Косильщик"}},
    {"don",
     {"Դոն",
      "Don",
      "Дон"}},
    {"greateVictory",
     {"Փայլուն հաղթանակ",
      "Great Victory",
      "Блестящая победа"}},
    {"playTournament",
     {"Խաղա՛ Մրցաշարում",
      "Play Tournament",
      "Играй в Турнире"}},
    {"playBig",
     {"Խաղա՛ Մեծ խաղ",
      "Play Big Game",
      "Играй в Большую (игру)"}},
    {"playProf",
     {"Խաղա՛ Պրոֆ խաղ",
      "Play Prof Game",
      "Играй в Проф (игру)"}},
    {"winTournament",
     {"Հաղթի՛ր Մրցաշարում",
      "Win Tournament",
      "Выиграй в Турнире"}},
    {"noTrump",
     {"Չկա կոզիր",
      "No Trump",
      "Нет козыря"}},
}};
// Tasks, with "{0}" for the required count.
constexpr std::array<BadgeTexts, 20> kBadgeDescriptions{{
    {"napoleon",
     {"Ստիպե՛ք հակառակորդին տակ տալ {0} անգամ",
      "Make the opponent lose {0} times!",
      "Заставь противника проиграть {0} раз!"}},
    {"chiefAccountant",
     {"Խաղացե՛ք {0} խաղ",
      "Play {0} times!",
      "Сыграй {0} раз!"}},
    {"godOfMars",
     {"Կատարե՛ք {0} մարս",
      "Do mars {0} times!",
      "Сделай марс {0} раз!"}},
    {"kingOfCapot",
     {"Կատարե՛ք {0} կապուտ",
      "Do Capot {0} times!",
      "Сделай капо {0} раз!"}},
    {"luckyThree",
     {"Հավաքե՛ք {0} թերզ",
      "Get tierce {0} times!",
      "Набери терц {0} раз!"}},
    {"pensioner",
     {"Հավաքե՛ք {0} հիսուն",
      "Get 50 {0} times!",
      "Набери 50 {0} раз!"}},
    {"hasher",
     {"Հավաքե՛ք {0} հարյուր",
      "Get 100 {0} times!",
      "Набери 100 {0} раз!"}},
    {"fourWarriors",
     {"Հավաքե՛ք {0} չորս թուղթ",
      "Get 4X {0} times!",
      "Набери 4X {0} раз!"}},
    {"superBlot",
     {"Հավաքե՛ք {0} բլոտ ռեբլոտ",
      "Get belote-rebelote {0} times",
      "Набери блот-реблот {0} раз!"}},
    {"sniper",
     {"Հանե՛ք ձեր պատվերին մաքսիմալ մոտ թիվ (max +2)",
      "Get maximally close number to your order (max. +2)",
      "Набери максимально близкое число к своему заказу(max.+2)!"}},
    {"opposition",
     {"Կատարե՛ք {0} կոնտրա",
      "Do contra {0} times!",
      "Сделай контру {0} раз!"}},
    {"butcher",
     {"Կատարե՛ք {0} ռեկոնտրա",
      "Do recontra {0} times!",
      "Сделай реконтру {0} раз!"}},
    {"shadowAttack",
     {"{0} անգամ չախի'ր տուզը",
      "Trump ace {0} times!",
      "Бей туз козырем {0} раз!"}},
    {"don",
     {"Եղի՛ր ակտիվ",
      "Be active!",
      "Будь активным!"}},
    {"greateVictory",
     {"Հաղթի՛ր {0} անգամ",
      "Win {0} times!",
      "Выиграй {0} раз!"}},
    {"playTournament",
     {"Խաղա՛ Մրցաշարում {0} անգամ ",
      "Play Tournament games {0} times!",
      "Сыграй в Турнире {0} раз!"}},
    {"playBig",
     {"Խաղա՛ Մեծ խաղ {0} անգամ ",
      "Play Big Game {0} times!",
      "Сыграй в Большую игру {0} раз!"}},
    {"playProf",
     {"Խաղա՛ Վարպետների սեղանի շուրջ {0} անգամ",
      "Play Prof Game {0} times!",
      "Сыграй в Проф игру {0} раз!"}},
    {"winTournament",
     {"Հաղթի՛ր Մրցաշարում {0} անգամ",
      "Win in tournaments {0} times!",
      "Выиграй в Турнире {0} раз!"}},
    {"noTrump",
     {"Ասա՝ չկա կոզիր {0} անգամ (հանելով)",
      "Say No Trump {0} times (win)!",
      "Скажи: нет козыря {0} раз (выиграй)!"}},
}};
// Progress, with "{0}" for the count reached.
constexpr std::array<BadgeTexts, 20> kBadgeCompletedDescriptions{{
    {"napoleon",
     {"Դու ստիպել ես հակառակորդին տակ տալ {0} անգամ",
      "You made the opponent lose {0} times",
      "Ты заставил противника проиграть {0} раз"}},
    {"chiefAccountant",
     {"Դու խաղացել ես {0} խաղ",
      "You played {0} times",
      "Ты сыграл {0} раз"}},
    {"godOfMars",
     {"Դու կատարել ես {0} մարս",
      "You did mars {0} times",
      "Ты сделал марс {0} раз"}},
    {"kingOfCapot",
     {"Դու կատարել ես {0} կապուտ",
      "You did capot {0} times",
      "Ты сделал капо {0} раз"}},
    {"luckyThree",
     {"Դու հավաքել ես {0} թերզ",
      "You got tierce {0} times",
      "Ты набрал терц {0} раз"}},
    {"pensioner",
     {"Դու հավաքել ես {0} հատ հիսուն",
      "You got 50 {0} times",
      "Ты набрал 50 {0} раз"}},
    {"hasher",
     {"Դու հավաքել ես {0} հատ հարյուր",
      "You got 100 {0} times",
      "Ты набрал 100 {0} раз"}},
    {"fourWarriors",
     {"Դու հավաքել ես {0} չորս թուղթ",
      "You got 4X {0} times",
      "Ты набрал 4X {0} раз"}},
    {"superBlot",
     {"Դու հավաքել ես {0} բլոտ ռեբլոտ",
      "You got belote-rebelote {0} times",
      "Ты набрал блот-реблот {0} раз"}},
    {"sniper",
     {"Դու հանել ես քո պատվերին մաքսիմալ մոտ թիվ (max +2)",
      "You got maximally close number to your order (max. +2)",
      "Ты набрал максимально близкое число к своему заказу(max.+2)"}},
    {"opposition",
     {"Դու կատարել ես {0} կոնտրա",
      "You did contra {0} times",
      "Ты сделал контру {0} раз"}},
    {"butcher",
     {"Դու կատարել ես {0} ռեկոնտրա",
      "You did recontra {0} times",
      "Ты сделал реконтру {0} раз"}},
    {"shadowAttack",
     {"Դու չախել ես տուզը {0} անգամ",
      "You trumped ace {0} times",
      "Ты побил туз козырем {0} раз"}},
    {"don",
     {"Դու ակտիվ ես եղել՝ խաղալով նվազագույնը 1 խաղ ամեն օր",
      "You were active and played one game every day",
      "Ты был активным,играя 1 игру каждый день"}},
    {"greateVictory",
     {"Դու հաղթել ես {0} անգամ",
      "You won {0} times",
      "Ты выиграл {0} раз"}},
    {"playTournament",
     {"Դու խաղացել ես Մրցաշարում {0} անգամ",
      "You played Tournament games {0} times",
      "Ты сыграл в Турнире {0} раз"}},
    {"playBig",
     {"Դու խաղացել ես Մեծ խաղը {0} անգամ",
      "You played Big Game {0} times",
      "Ты сыграл в Большую игру {0} раз"}},
    {"playProf",
     {"Դու խաղացել ես Վարպետների սեղանի շուրջ {0} անգամ",
      "You played Prof Game {0} times",
      "Ты сыграл в Проф игру {0} раз"}},
    {"winTournament",
     {"Դու հաղթել ես Մրցաշարում {0} անգամ",
      "You won in tournaments {0} times",
      "Ты выиграл в Турнире {0} раз"}},
    {"noTrump",
     {"Դու ասել ես՝ չկա կոզիր {0} անգամ (հանելով)",
      "You said No Trump {0} times (win)",
      "Ты сказал: нет козыря {0} раз (выиграй)"}},
}};
// By ItemType, from opponentLeave (0) to opponentLoose (11).
constexpr std::array<LanguageTexts, 12> kCalculationItems{{
    {"Հակառակորդի խաղի լքում", "Opponent left the game", "Противник покинул игру"},  // opponentLeave
    {"Կապուտ", "Capot", "Капут"},  // capot
    {"Հաղթանակ", "Win", "Победа"},  // win
    {"Ռեպիկո", "Repiko", "Репико"},  // repiko
    {"Մեծ խաղասենյակ", "Big room", "Большая игра"},  // bigRoom
    {"Վարպետների խաղասենյակ", "Professional room", "Профессиональная игра"},  // professionalRoom
    {"Կոնտրա հաղթանակ", "Contra win", "Контра победа"},  // contraWon
    {"Դիպուկահար միավոր", "Sniper point", "Снайпер"},  // sniperPoint
    {"Ռեկոնտրա հաղթանակ", "Recontra win", "Реконтра победа"},  // recontraWon
    {"Առանց կոզր", "A trump", "Без козыря"},  // ATrump
    {"Խաղափուլի հաղթանակ", "Round win", "Победа раунда"},  // roundWin
    {"Հակառակորդի պարտություն", "Opponent lose", "Поражение противника"},  // opponentLoose
}};

// Looks an id up in one of the tables above, from the front, and returns a pointer to the entry's
// own texts, not a copy. The tables are constants that live as long as the program, so the pointer
// stays valid. An unknown id gives null, which each getter below tests before using the result.
const LanguageTexts* find(std::span<const BadgeTexts> badges, std::string_view id) {
  for (const BadgeTexts& badge : badges) {
    // The whole id must match, with its case and spaces: "Napoleon" and "napoleon " both miss
    // "napoleon". If an id were entered twice in a table, the first entry would win and the second
    // would never be shown.
    if (badge.id == id) return &badge.texts;
  }
  return nullptr;
}

// The text with every "{0}" filled with `count`.
std::string FillCount(std::string_view format, int count) {
  // Converted once and reused for each placeholder. The digits are plain, without grouping, so
  // 1000 gives "1000", and a negative count keeps its minus sign.
  const std::string number = std::to_string(count);
  std::string out;
  // The first position of `format` not yet copied; everything before it is already in `out`, with
  // its placeholders filled.
  std::size_t at = 0;
  // The search runs over `format` and never over `out`, so inserted digits are not scanned again.
  // For "Win {0} times!" and 50, the placeholder is found at 4: "Win " and "50" are appended, `at`
  // becomes 7, the next search finds nothing, and the tail " times!" completes "Win 50 times!".
  for (std::size_t found = format.find("{0}"); found != std::string_view::npos;
       found = format.find("{0}", at)) {
    // Copies the text between the last placeholder and this one. It is empty when the text begins
    // with "{0}", as the Armenian task of "shadowAttack" does. Positions count bytes, but in UTF-8
    // the ASCII "{0}" cannot occur inside an Armenian or Russian letter, so no letter is split.
    out.append(format.substr(at, found - at));
    out.append(number);
    // 3 is the length of "{0}" and must change together with the searched text. Other braces, such
    // as "{1}", are not special and are copied as they stand.
    at = found + 3;
  }
  // Copies what follows the last placeholder. Without any placeholder `at` is still 0 and the
  // whole text is copied, which is how "sniper" and "don" ignore their count. If the text ends in
  // "{0}", `at` equals its length, for which substr gives an empty piece and does not throw.
  out.append(format.substr(at));
  return out;
}

}  // namespace

// Returns a view of the chosen text, not a copy, so it must not outlive the characters it refers
// to. The language is read on each call: a change shows at the next call, while strings handed out
// earlier keep their old language.
std::string_view InCurrentLanguage(const LanguageTexts& texts) {
  // The value of the language is the index: 0 Armenian, 1 English, 2 Russian. Reordering either
  // the enumeration or the texts alone would show the wrong language.
  return texts[static_cast<std::size_t>(language())];
}

// The three lists are views of the constant tables, so nothing is copied and they stay valid. All
// of them keep the badges in the same order, so one position means the same badge in each.
std::span<const BadgeTexts> badgeTitles() { return kBadgeTitles; }
// The texts in this list and the next still contain "{0}"; a caller who reads them directly, and
// not through the getters, has to fill in the count.
std::span<const BadgeTexts> badgeDescriptions() { return kBadgeDescriptions; }
std::span<const BadgeTexts> badgeCompletedDescription() { return kBadgeCompletedDescriptions; }

// Titles have no placeholder, so the text is returned as it stands; the 4 in "4 Warriors" is part
// of the title. An unknown id gives an empty string.
std::string Badges_Title(std::string_view id) {
  const LanguageTexts* texts = find(kBadgeTitles, id);
  return texts ? std::string(InCurrentLanguage(*texts)) : std::string();
}

// The count goes in as a bare number and the words around it do not change. Digits that belong to
// the text stay: "pensioner" with 3 gives "Get 50 3 times!" in English. Zero is filled in like any
// other count.
std::string Badges_Description(std::string_view id, int requiredCount) {
  const LanguageTexts* texts = find(kBadgeDescriptions, id);
  return texts ? FillCount(InCurrentLanguage(*texts), requiredCount) : std::string();
}

// Works like Badges_Description on the table of progress texts. The count is only displayed; it is
// not compared with the required one, so a number above the goal appears unchanged.
std::string Badges_CurrentAchievementInfo(std::string_view id, int playedCount) {
  const LanguageTexts* texts = find(kBadgeCompletedDescriptions, id);
  return texts ? FillCount(InCurrentLanguage(*texts), playedCount) : std::string();
}

std::string CalculationItem(TournamentCalculationsPopup::ItemType type) {
  // A negative type becomes a very large unsigned number here, so the single comparison below
  // refuses it too.
  const auto index = static_cast<std::size_t>(type);
  // 11 is the last known line, "Opponent lose"; 12 and above give an empty string and do not read
  // past the table.
  if (index >= kCalculationItems.size()) return {};
  // The position in the table is the only link between a type and its text, so a line inserted in
  // the middle would shift all those after it.
  return std::string(InCurrentLanguage(kCalculationItems[index]));
}

}  // namespace tess::LanguageManager
