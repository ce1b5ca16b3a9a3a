// The tournament texts: fixed words exactly as written, the unlock notice's pieces, and the texts
// composed from a number.

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "localisation/language_test_support.h"
#include "localisation/texts.h"

namespace tess::texts_test {
namespace {

namespace lm = LanguageManager;
using lm::Language;

// Each row gives a label, a getter, a language and the expected text. Letter case is part of what
// is pinned: "JOIN" is in capitals while "Win" is not. Some texts are pinned in one language only,
// such as Tournament_Pts in Russian, so these rows say nothing about its Armenian and English
// wording.
TEST_F(LanguageTest, TournamentTextsAreExactlyAsWritten) {
  // Tournament_Place exists with and without a number, so its rows call it in a lambda with an
  // empty argument list, which settles the form meant; the label keeps the parentheses to tell it
  // from Tournament_Place(3) below. The reward rows belong together: English reads "Reward" then
  // "List", Russian "Список" then "Наград", so translating either getter by its name alone would
  // turn the Russian heading round.
  ExpectTexts({
      {"Tournament_EndDate", &lm::Tournament_EndDate, Language::Armenian, "Ավարտ"},
      {"Tournament_EndDate", &lm::Tournament_EndDate, Language::English, "Time left"},
      {"Tournament_EndDate", &lm::Tournament_EndDate, Language::Russian, "Осталось"},
      {"Tournament_Pts", &lm::Tournament_Pts, Language::Russian, "оч"},
      {"Tournament_GamePick_Points", &lm::Tournament_GamePick_Points, Language::Armenian, "ՄԻԱՎՈՐ"},
      // The two halves of one heading; the Russian heading puts its words the other way round.
      {"Tournament_Reward_Title", &lm::Tournament_Reward_Title, Language::English, "Reward"},
      {"Tournament_List_Description", &lm::Tournament_List_Description, Language::English, "List"},
      {"Tournament_Reward_Title", &lm::Tournament_Reward_Title, Language::Russian, "Список"},
      {"Tournament_List_Description", &lm::Tournament_List_Description, Language::Russian, "Наград"},
      {"Tournament_Left_Till_End", &lm::Tournament_Left_Till_End, Language::Armenian, "Մինչև մրցաշարի ավարտը մնացել է!"},
      {"Tournament_Left_Till_End", &lm::Tournament_Left_Till_End, Language::English, "Left till the end of the tournament!"},
      {"Tournament_Place()", [] { return lm::Tournament_Place(); }, Language::Armenian, "տեղ"},
      {"Tournament_Place()", [] { return lm::Tournament_Place(); }, Language::English, "place"},
      {"Tournament_Place()", [] { return lm::Tournament_Place(); }, Language::Russian, "место"},
      {"Tournament_Join", &lm::Tournament_Join, Language::English, "JOIN"},
      {"Tournament_Win", &lm::Tournament_Win, Language::English, "Win"},
      {"Tournament_Scores", &lm::Tournament_Scores, Language::English, "Scores"},
      {"Tournament_GameList_Score", &lm::Tournament_GameList_Score, Language::English, "Score"},
  });
}

// Tournament_Unlock takes the index of a piece, not a level. In order 0 to 3 the English pieces
// are "TOURNAMENT", "UNLOCKS", "on" and "LEVEL"; no piece holds the level number, unlike
// Tournament_Unlock_Level(20) below, which returns a whole sentence with the number in it.
TEST_F(LanguageTest, TournamentUnlockNoticeHasFourPieces) {
  // Each lambda fixes the index, so that the row's getter can be called without arguments. Piece 2
  // is expected in small letters ("է", "on", "на"), so capitalising it in the getter to match its
  // neighbours breaks these rows.
  ExpectTexts({
      {"0", [] { return lm::Tournament_Unlock(0); }, Language::Armenian, "ՄՐՑՈՒՅԹԸ"},
      {"0", [] { return lm::Tournament_Unlock(0); }, Language::English, "TOURNAMENT"},
      {"0", [] { return lm::Tournament_Unlock(0); }, Language::Russian, "ТУРНИР"},
      // Pieces 1 and 3 are upper-cased; piece 2 is upper-cased by the screen that shows it.
      {"1", [] { return lm::Tournament_Unlock(1); }, Language::Armenian, "ՀԱՍԱՆԵԼԻ"},
      {"1", [] { return lm::Tournament_Unlock(1); }, Language::English, "UNLOCKS"},
      {"1", [] { return lm::Tournament_Unlock(1); }, Language::Russian, "ДОСТУПЕН"},
      {"2", [] { return lm::Tournament_Unlock(2); }, Language::Armenian, "է"},
      {"2", [] { return lm::Tournament_Unlock(2); }, Language::English, "on"},
      {"2", [] { return lm::Tournament_Unlock(2); }, Language::Russian, "на"},
      {"3", [] { return lm::Tournament_Unlock(3); }, Language::Armenian, "ՄԱԿԱՐԴԱԿԻՑ"},
      {"3", [] { return lm::Tournament_Unlock(3); }, Language::English, "LEVEL"},
      {"3", [] { return lm::Tournament_Unlock(3); }, Language::Russian, "УРОВНЕ"},
  });
  // An index outside 0 to 3 gives an empty string in every language, so a wrong index shows
  // nothing instead of a neighbouring piece.
  for (Language language : lm::kLanguages) {
    // The language has to be set before the calls, because a getter reads it at the moment it is
    // called.
    lm::ApplyStoredLanguage(language);
    // -1 and 4 lie just beside the valid range and catch a bound that is off by one; INT_MIN and
    // INT_MAX catch index arithmetic or narrowing that would wrap back into the range.
    for (int outside : {-1, 4, INT_MIN, INT_MAX}) {
      EXPECT_EQ(lm::Tournament_Unlock(outside), "") << outside;
    }
  }
}

// The number's place depends on the language: 20 ends the English "UNLOCKS ON LEVEL 20" but stands
// inside the Armenian and Russian sentences, so these texts cannot be built by appending the
// number to a fixed part.
TEST_F(LanguageTest, TournamentTextsComposedFromANumber) {
  // Numbers appear in plain digits: 1000000 gets no group separators, and 0 and -2 are written out
  // rather than refused or replaced. The Armenian ordinal ending follows the case of its sentence,
  // "20-ՐԴ" in Tournament_Unlock_Level and "20-րդ" in Tournament_Access_Level.
  ExpectTexts({
      {"Tournament_Unlock_Level(20)", [] { return lm::Tournament_Unlock_Level(20); }, Language::English, "UNLOCKS ON LEVEL 20"},
      {"Tournament_Unlock_Level(20)", [] { return lm::Tournament_Unlock_Level(20); }, Language::Armenian, "ՀԱՍԱՆԵԼԻ Է 20-ՐԴ ԽԱՂԱՄԱԿԱՐԴԱԿԻՑ"},
      {"Tournament_Unlock_Level(20)", [] { return lm::Tournament_Unlock_Level(20); }, Language::Russian, "ДОСТУПЕН НА 20 УРОВНЕ"},
      {"Tournament_Access_Level(20)", [] { return lm::Tournament_Access_Level(20); }, Language::English, "Get access to Tournament all features after level 20"},
      {"Tournament_Access_Level(20)", [] { return lm::Tournament_Access_Level(20); }, Language::Armenian, "Մրցաշարը հասանելի է 20-րդ խաղամակարդակից"},
      {"Tournament_Access_Level(20)", [] { return lm::Tournament_Access_Level(20); }, Language::Russian, "Получи доступ к турниру после 20 уровня"},
      {"Tournament_VIP_Month(1)", [] { return lm::Tournament_VIP_Month(1); }, Language::English, "1 Month VIP"},
      {"Tournament_VIP_Month(1)", [] { return lm::Tournament_VIP_Month(1); }, Language::Armenian, "1 Ամիս VIP"},
      {"Tournament_VIP_Month(12)", [] { return lm::Tournament_VIP_Month(12); }, Language::Russian, "12 Месяц VIP"},
      {"Tournament_History_PlayedGames(7)", [] { return lm::Tournament_History_PlayedGames(7); }, Language::English, "7 Played Tournaments"},
      {"Tournament_History_PlayedGames(0)", [] { return lm::Tournament_History_PlayedGames(0); }, Language::Armenian, "0 խաղացած մրցույթ"},
      {"Tournament_History_PlayedGames(1000000)", [] { return lm::Tournament_History_PlayedGames(1000000); }, Language::Russian, "1000000 сыгранных турниров"},
      {"Tournament_Place(3)", [] { return lm::Tournament_Place(3); }, Language::English, "3 place"},
      {"Tournament_Place(1)", [] { return lm::Tournament_Place(1); }, Language::Armenian, "1 տեղ"},
      {"Tournament_Place(-2)", [] { return lm::Tournament_Place(-2); }, Language::Russian, "-2 место"},
  });
}

// Both getters have two forms that return the same word in different case. The form with a string
// gives the column title and ignores what the string holds; the form without arguments gives the
// capitals.
TEST_F(LanguageTest, GamesListColumnTitlesIgnoreTheirArgumentAndTabsAreCapitals) {
  // Whether an argument is passed selects the form, not its content: "17" and "" both give
  // "Position", so replacing a call that passes an empty string by one without arguments changes
  // the text to "POSITION".
  ExpectTexts({
      {"Position(any)", [] { return lm::Tournament_GameList_Position("17"); }, Language::English, "Position"},
      {"Position(empty)", [] { return lm::Tournament_GameList_Position(""); }, Language::English, "Position"},
      {"Position()", [] { return lm::Tournament_GameList_Position(); }, Language::English, "POSITION"},
      {"Position(any)", [] { return lm::Tournament_GameList_Position("x"); }, Language::Armenian, "Դիրք"},
      {"Position()", [] { return lm::Tournament_GameList_Position(); }, Language::Armenian, "ԴԻՐՔ"},
      {"Position(any)", [] { return lm::Tournament_GameList_Position("x"); }, Language::Russian, "Позиция"},
      {"Position()", [] { return lm::Tournament_GameList_Position(); }, Language::Russian, "ПОЗИЦИЯ"},
      {"Reward(any)", [] { return lm::Tournament_GameList_Reward("5"); }, Language::English, "Reward"},
      {"Reward()", [] { return lm::Tournament_GameList_Reward(); }, Language::English, "REWARD"},
      {"Reward(any)", [] { return lm::Tournament_GameList_Reward("5"); }, Language::Armenian, "Մրցանակ"},
      {"Reward()", [] { return lm::Tournament_GameList_Reward(); }, Language::Armenian, "ՄՐՑԱՆԱԿ"},
      {"Reward(any)", [] { return lm::Tournament_GameList_Reward("5"); }, Language::Russian, "Награда"},
      {"Reward()", [] { return lm::Tournament_GameList_Reward(); }, Language::Russian, "НАГРАДА"},
  });
}

}  // namespace
}  // namespace tess::texts_test
