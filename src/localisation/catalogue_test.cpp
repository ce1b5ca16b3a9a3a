// The fixed texts of the catalogue: present in every language, exactly as written, upper-cased where
// they should be and never cached across a change of language.

#include <cstddef>
#include <cstdint>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "localisation/all_getters_test_table.h"
#include "localisation/language_test_support.h"
#include "localisation/texts.h"

namespace tess::texts_test {
namespace {

namespace lm = LanguageManager;
using lm::Language;

// Walks the text one sequence at a time: the lead byte gives the length, and each byte after it
// must be a continuation byte. The check covers structure only and never works out the code point.
// An empty text skips the loop and counts as valid.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto lead = static_cast<std::uint8_t>(s[i]);
    // The high bits of the lead byte select the length. For "й", stored as 0xD0 0xB9, 0xD0 & 0xE0
    // is 0xC0, so the length is 2. A byte that cannot start a sequence, such as a stray
    // continuation byte 0x80 to 0xBF or anything from 0xF8 up, matches no pattern and gets 0.
    std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                       : (lead & 0xF8) == 0xF0   ? 4
                                                                 : 0;
    // Length 0 must be refused here, because adding it to i below would loop forever. The second
    // test keeps s[i + k] inside the text: a lone 0xD0 at the end of a one-byte text gives 0 + 2 >
    // 1 and fails.
    if (length == 0 || i + length > s.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      // Continuation bytes have the form 10xxxxxx, so the mask keeps the top two bits and drops
      // the six payload bits.
      if ((static_cast<std::uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// Whether valid UTF-8 text holds a code point of U+0300 to U+036F: in UTF-8 those are 0xCC followed by
// any continuation byte (U+0300 to U+033F) or 0xCD followed by 0x80 to 0xAF (U+0340 to U+036F).
bool HasCombiningMark(std::string_view s) {
  // Written as i + 1 < size() because size() is unsigned: size() - 1 would wrap round to a huge
  // value for an empty text. Stepping by single bytes is enough, since 0xCC and 0xCD lie outside
  // the continuation range 0x80 to 0xBF and so can only be lead bytes in valid UTF-8.
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    const auto lead = static_cast<std::uint8_t>(s[i]);
    const auto next = static_cast<std::uint8_t>(s[i + 1]);
    // A composed "й" is 0xD0 0xB9 and passes. The decomposed form is 0xD0 0xB8 0xCC 0x86, where
    // the 0xCC is caught. The bound on next lets through 0xCD 0xB0 and above, which is U+0370
    // onwards and no longer a combining mark.
    if (lead == 0xCC || (lead == 0xCD && next < 0xB0)) return true;
  }
  return false;
}

// Texts that are empty by design: these three in every language, the Armenian-only ending in English
// and Russian.
bool EmptyByDesign(std::string_view name, Language language) {
  // Built once, on the first call. The views point at string literals, which live as long as the
  // program, so keeping them in a static set is sound.
  static const std::set<std::string_view> everywhere{"Team_Creation_ConditionErrorLevel",
                                                     "Team_Creation_ConditionErrorWinRate",
                                                     "Team_Creation_ChooseNameError"};
  // The caller compares this answer for equality with text.empty(), so a name listed here must be
  // empty; being listed does not merely excuse it. Giving one of these texts some content means
  // removing its name from the set.
  if (everywhere.count(name)) return true;
  return name == "Notification_TeamArmenian" && language != Language::Armenian;
}

// Every getter, then every text of the getters that choose by an argument.
std::vector<Getter> GettersAndChoices() {
  // The list is a separate vector, so appending to it leaves the table of getters alone, and the
  // test below can still compare the sizes of the two tables.
  std::vector<Getter> all = AllGetters();
  // Both iterators have to belong to one container, so this relies on AllChosenTexts() returning a
  // reference to a single table. Returned by value, the two calls would yield iterators of two
  // different temporaries.
  all.insert(all.end(), AllChosenTexts().begin(), AllChosenTexts().end());
  return all;
}

// Checks the tables themselves first, for size and unique names, and then reads every text in
// every language. The sources are set before any getter is called because some texts depend on
// them.
TEST_F(LanguageTest, EveryGetterHasATextInEveryLanguage) {
  // Every network with a text, so that Exit_Text2 is checked too; a team, so that the texts that
  // name it are checked with the name.
  lm::SetSignInKindSource([] { return 2; });
  lm::SetCurrentTeamNameSource([] { return std::optional<std::string>("Lions"); });
  // The count is written out so that a getter dropped from the table cannot go unnoticed. Adding
  // or removing a getter means changing this number too; until then the ASSERT ends the test
  // before any text is read.
  ASSERT_EQ(AllGetters().size(), 575u);
  std::set<std::string_view> names;
  // The set collapses equal names, so one name listed twice, in either table or across both,
  // leaves it one smaller than the sum of the table sizes.
  for (const auto& getter : GettersAndChoices()) names.insert(getter.name);
  EXPECT_EQ(names.size(), AllGetters().size() + AllChosenTexts().size()) << "a getter is listed twice";

  for (Language language : lm::kLanguages) {
    // The getters take no language and answer in the current one, so it has to be applied before
    // the first of them is called.
    lm::ApplyStoredLanguage(language);
    for (const auto& getter : GettersAndChoices()) {
      SCOPED_TRACE(std::string(getter.name) + " in " + std::string(lm::LanguageName(language)));
      const std::string text = getter.get();
      // Works in both directions: a missing text fails, and so does a text where EmptyByDesign
      // expects none.
      EXPECT_EQ(text.empty(), EmptyByDesign(getter.name, language)) << text;
      EXPECT_TRUE(IsValidUtf8(text));
      // The name is looked for anywhere in the text, so a key with other words around it is caught
      // as well.
      EXPECT_EQ(text.find(getter.name), std::string::npos) << "shows its own key";
    }
  }
}

// HasCombiningMark needs valid UTF-8, which EveryGetterHasATextInEveryLanguage checks for these
// same texts under the same sources. If both tests fail, look at that one first.
TEST_F(LanguageTest, EveryTextIsComposed) {
  // Letters such as "й" and "ё" are stored as one code point (Unicode normalisation form C), never as
  // a base letter followed by a combining mark: fonts and comparisons treat the two differently. The
  // scripts of the catalogue need no combining marks at all (U+0300 to U+036F).
  lm::SetSignInKindSource([] { return 2; });
  lm::SetCurrentTeamNameSource([] { return std::optional<std::string>("Lions"); });
  for (Language language : lm::kLanguages) {
    lm::ApplyStoredLanguage(language);
    for (const auto& getter : GettersAndChoices()) {
      const std::string text = getter.get();
      EXPECT_FALSE(HasCombiningMark(text))
          << getter.name << " in " << lm::LanguageName(language) << " holds a combining mark";
    }
  }
}

// Here the getter is the outer loop and the language changes inside it, so all the failures of one
// text are reported together.
TEST_F(LanguageTest, EachLanguageHasItsOwnScript) {
  // A text copied into the wrong column shows up as an English text with Cyrillic or Armenian
  // letters, or the other way round. Names and codes in Latin letters are allowed everywhere.
  // In UTF-8 the letters of both scripts begin with their own lead bytes.
  auto hasArmenian = [](std::string_view s) { return s.find_first_of("\xD4\xD5\xD6") != s.npos; };
  // These two lead bytes cover U+0400 to U+047F, which includes the whole Russian alphabet.
  // find_first_of matches any single byte of its argument, and as none of them falls in the
  // continuation range 0x80 to 0xBF, a hit is always the start of a letter.
  auto hasCyrillic = [](std::string_view s) { return s.find_first_of("\xD0\xD1") != s.npos; };
  lm::SetSignInKindSource([] { return 2; });
  // The name has to be in Latin letters, because texts that contain it are checked in all three
  // languages. A Cyrillic name would fail the English and Armenian checks, an Armenian one the
  // English and Russian.
  lm::SetCurrentTeamNameSource([] { return std::optional<std::string>("Lions"); });
  for (const auto& getter : GettersAndChoices()) {
    SCOPED_TRACE(getter.name);
    lm::ApplyStoredLanguage(Language::English);
    const std::string english = getter.get();
    // English is held to the strictest rule, with neither script allowed. Russian and Armenian are
    // each checked only for the other's letters, so a Russian text ending in "min 8 symbols"
    // passes.
    EXPECT_FALSE(hasArmenian(english) || hasCyrillic(english)) << english;
    lm::ApplyStoredLanguage(Language::Russian);
    EXPECT_FALSE(hasArmenian(getter.get()));
    lm::ApplyStoredLanguage(Language::Armenian);
    EXPECT_FALSE(hasCyrillic(getter.get()));
  }
}

// One row of the tables below. The plain function pointer limits rows to getters without
// arguments. The name is used only in failure messages, so nothing checks that it matches the
// getter beside it.
struct SpotCheck {
  const char* name;
  std::string (*get)();
  Language language;
  const char* expected;
};

// The comparison is byte for byte, so this source has to stay in UTF-8, and an editor that trims
// or normalises strings would break rows. Even the number of spaces counts: Menu_CountDown has two
// before the X in Armenian and three in English and Russian. A deliberate change to one of these
// texts needs the same change here.
TEST_F(LanguageTest, TextsAreExactlyAsWritten) {
  // Double, leading and trailing spaces, line breaks, tags, mixed scripts and misspellings all stay.
  const SpotCheck checks[] = {
      {"Login_Title", &lm::Login_Title, Language::Armenian, "Մուտք"},
      {"Login_Title", &lm::Login_Title, Language::English, "Log in with"},
      {"Login_Title", &lm::Login_Title, Language::Russian, "Вход через"},
      {"Guest1_NameError", &lm::Guest1_NameError, Language::English, "Name length should be from 3 to 12.  May contain letters, numbers, and underscore ( _ )"},
      {"Guest1_NameError", &lm::Guest1_NameError, Language::Russian, "Количество букв в имени должно быть от 3 до 12. Может содержать буквы, цифры и ( _ ) подчеркивание"},
      {"Guest2_Title", &lm::Guest2_Title, Language::Russian, "ПРОВЕРЬТЕ"},
      {"Menu_CountDown", &lm::Menu_CountDown, Language::Armenian, "ՍՏԱՑԻ՛Ր  X"},
      {"Menu_CountDown", &lm::Menu_CountDown, Language::English, "GET   X"},
      {"Menu_CountDown", &lm::Menu_CountDown, Language::Russian, "ПОЛУЧИ   X"},
      {"Menu_CashGames", &lm::Menu_CashGames, Language::English, "CASH GAMES"},
      {"Menu_CashGames", &lm::Menu_CashGames, Language::Russian, "ИГРА"},
      {"Settings_Logout", &lm::Settings_Logout, Language::English, "Quit"},
      {"LoginFailPopup", &lm::LoginFailPopup, Language::English, "PLEASE CHECK THE INTERNET CONNECTION \n OR CONTACT US"},
      {"RealCardOffer_PlayingCards", &lm::RealCardOffer_PlayingCards, Language::Armenian, "Խաղաքարտեր"},
      {"RealCardOffer_PlayingCards", &lm::RealCardOffer_PlayingCards, Language::English, "Playing\n\rCards"},
      {"RealCardOffer_PlayingCards", &lm::RealCardOffer_PlayingCards, Language::Russian, "Игральные\n\rКарты"},
      {"BlockedUser_DescriptionLower", &lm::BlockedUser_DescriptionLower, Language::Russian, " До того, как ваш аккаунт будет разблокирован, вы все равно можете наслаждаться игрой за Быстрым и Микро столами."},
      {"RegistrationScreen_ErrorShortPassword", &lm::RegistrationScreen_ErrorShortPassword, Language::Russian, "Слишком короткий пароль, min 8 symbols"},
      {"RegistrationScreen_PasswordInvalidFormat", &lm::RegistrationScreen_PasswordInvalidFormat, Language::Armenian, "Կարելի է օգտագորել միայն տառեր եվ թվեր"},
      {"RegistrationScreen_PasswordInvalidFormat", &lm::RegistrationScreen_PasswordInvalidFormat, Language::English, "You can only use letters and nubmers"},
      {"DeleteAccountPopup_Description3", &lm::DeleteAccountPopup_Description3, Language::English, "You need to exit the app and launch it again if you want create new account!\n See you soon!"},
      {"Settings_PrivacyPolicy", &lm::Settings_PrivacyPolicy, Language::Russian, "Политикa \n конфиденциальности"},
      {"UserInfo_ReportedText", &lm::UserInfo_ReportedText, Language::Armenian, "Արված է"},
      {"UserInfo_ReportedText", &lm::UserInfo_ReportedText, Language::English, "Reported"},
      {"UserInfo_ReportedText", &lm::UserInfo_ReportedText, Language::Russian, "Сделано"},
      {"WatchAd_Title", &lm::WatchAd_Title, Language::English, "EARN FREE RED CHIPS!"},
      {"HotOffer_OfferDescription", &lm::HotOffer_OfferDescription, Language::English, "Hurry up! This is a one time offer special for you. Click on BUY NOW and get extra more RED CHIPS with the same price!"},
      {"DeleteAccountPopup_Description2", &lm::DeleteAccountPopup_Description2, Language::English, "Are you sure you want to delete account? You will not be able to restore it again."},
      {"AccountIssue_Description", &lm::AccountIssue_Description, Language::English, "If you are having issues with account loss, please contact us here"},
      {"Menu_Wheel_Spin", &lm::Menu_Wheel_Spin, Language::English, "SPIN"},
      {"Common_OK", &lm::Common_OK, Language::English, "OK"},
      {"Guest2_No", &lm::Guest2_No, Language::English, "NO"},
      {"Games_Training", &lm::Games_Training, Language::Armenian, "ՈՒՍՈՒՑՈՂԱԿԱՆ"},
      {"Games_Training", &lm::Games_Training, Language::English, "TRAINING"},
      {"Games_Training", &lm::Games_Training, Language::Russian, "ТРЕНИРОВОЧНАЯ"},
      {"Game_Rich", &lm::Game_Rich, Language::English, "RICH GAME"},
      {"Friends_TableIsUnAvailable", &lm::Friends_TableIsUnAvailable, Language::English, "Table is unavailable. Please try again later or contact you host friend."},
      {"Friends_JoinGameDescription", &lm::Friends_JoinGameDescription, Language::English, "Enter password and join your friends' table"},
      {"Friends_Copied", &lm::Friends_Copied, Language::Armenian, "ՊԱՏՃԵՆՎԱԾ Է"},
      {"Friends_Copied", &lm::Friends_Copied, Language::English, "COPIED"},
      {"Friends_Copied", &lm::Friends_Copied, Language::Russian, "СКОПИРОВАНО"},
      {"Gameplay_Capot", &lm::Gameplay_Capot, Language::Russian, "Капо"},
      {"Gameplay_CancelAnnounce", &lm::Gameplay_CancelAnnounce, Language::Russian, "Oтменить"},
      {"Gameplay_4x", &lm::Gameplay_4x, Language::Armenian, "4 թուղթ"},
      {"Gameplay_4x", &lm::Gameplay_4x, Language::English, "4x"},
      {"Gameplay_4x", &lm::Gameplay_4x, Language::Russian, "4x"},
      {"Gameplay_Hint_Classic", &lm::Gameplay_Hint_Classic, Language::Armenian, "Խաղը 301-ից է, և այս սեղանի շուրջ խաղում են 40-րդ խաղամակարդակից բարձր մասնակիցները "},
      {"Gameplay_Hint_Bonus", &lm::Gameplay_Hint_Bonus, Language::Russian, "У Вас есть шанс выиграть Красные фишки, играя  зелеными фишками"},
      {"Gameplay_Hint_Rich", &lm::Gameplay_Hint_Rich, Language::Armenian, "Խնդրում ենք սպասել: Համակարգը ընտրում է համապատասխան խաղացողներին."},
      {"Gameplay_Hint_Rich", &lm::Gameplay_Hint_Rich, Language::Russian, "Просим подождать. Система выбирает подходящих игроков."},
      {"NotEnoughGreenBecome", &lm::NotEnoughGreenBecome, Language::Armenian, "<color=#FFFFFF>ԴԱՐՁԻ’Ր</color> VIP ԽԱՂԱՑՈՂ ՄԵԿ ԱՄՍՈՎ <color=#FFFFFF>ԵՎ ՍՏԱՑԻ’Ր 1000 ԿԱՆԱՉ ՉԻՊ</color>"},
      {"NotEnoughGreenBecome", &lm::NotEnoughGreenBecome, Language::English, "<color=#FFFFFF>BECOME</color> VIP FOR 1 MONTH <color=#FFFFFF>AND GET 1000 GREEN CHIPS!</color>"},
      {"NotEnoughGreenBecome", &lm::NotEnoughGreenBecome, Language::Russian, "<color=#FFFFFF>СТАНЬ</color> ИГРОКОМ VIP НА МЕСЯЦ <color=#FFFFFF>И ПОЛУЧИ 1000 ЗЕЛЁНЫХ ФИШЕК!</color>"},
      {"NotEnoughGoldNotEnough", &lm::NotEnoughGoldNotEnough, Language::Armenian, "Նվերներ ուղարկելու համար հարկավոր են ԴԵՂԻՆ ՉԻՊԵՐ։ <b>Գնի՚ր հիմա։</b>"},
      {"NotEnoughGoldNotEnough", &lm::NotEnoughGoldNotEnough, Language::English, "YOU NEED GOLD CHIPS TO SEND GIFTS. <b>Buy Now!</b>"},
      {"NotEnough_Title", &lm::NotEnough_Title, Language::English, "YOU DON'T HAVE ENOUGH CHIPS TO PLAY THE GAME"},
      {"Flag_Congrats", &lm::Flag_Congrats, Language::English, "Congratulations"},
      {"Gameplay_GiftPanel_Title", &lm::Gameplay_GiftPanel_Title, Language::English, "GIFTS"},
  };
  for (const auto& check : checks) {
    SCOPED_TRACE(std::string(check.name) + " in " + std::string(lm::LanguageName(check.language)));
    // Each row applies its own language, so rows can be added or reordered freely.
    lm::ApplyStoredLanguage(check.language);
    // EXPECT rather than ASSERT, so that one wrong text does not hide the rows after it.
    EXPECT_EQ(check.get(), check.expected);
  }
}

// The expected strings are what the getters return, after any upper-casing. Rows in all three
// scripts matter: a conversion that handled only ASCII could satisfy the English rows and still
// leave Cyrillic and Armenian letters small.
TEST_F(LanguageTest, UpperCasedGettersUpperCaseTheirLanguage) {
  const SpotCheck checks[] = {
      {"Guest1_Cancel", &lm::Guest1_Cancel, Language::Armenian, "ՉԵՂԱՐԿԵԼ"},
      {"Guest1_Cancel", &lm::Guest1_Cancel, Language::English, "CANCEL"},
      {"Guest1_Cancel", &lm::Guest1_Cancel, Language::Russian, "ОТМЕНИТЬ"},
      {"RateUs_Rate", &lm::RateUs_Rate, Language::English, "RATE US"},
      {"RateUs_Rate", &lm::RateUs_Rate, Language::Russian, "ОЦЕНИТЕ НАС"},
      {"Flag_YouWon", &lm::Flag_YouWon, Language::Armenian, "ԴՈՒՔ ՀԱՂԹԵՑԻՔ"},
      {"Flag_YouWon", &lm::Flag_YouWon, Language::English, "YOU WON"},
      {"Flag_YouWon", &lm::Flag_YouWon, Language::Russian, "ВЫ ВЫИГРАЛИ"},
      {"Flag_YouLost", &lm::Flag_YouLost, Language::English, "YOU LOST"},
      {"Flag_TheyWon", &lm::Flag_TheyWon, Language::Armenian, "ՆՐԱՆՔ ՀԱՂԹԵՑԻՆ"},
      {"Flag_TheyLost", &lm::Flag_TheyLost, Language::Russian, "ОНИ ПРОИГРАЛИ"},
      {"Flag_ContraWon", &lm::Flag_ContraWon, Language::Armenian, "ՔՈՒԱՆՇ ՀԱՂԹԱՆԱԿ"},
      {"Flag_ContraLost", &lm::Flag_ContraLost, Language::Russian, "КОНТРА ПОРАЖЕНИЕ"},
      // Only the Russian text of this title is upper-cased; the Armenian keeps its small letter ւ.
      {"DeleteAccountPopup_Title2", &lm::DeleteAccountPopup_Title2, Language::Russian, "ПОСЛЕДНЕЕ ПРЕДУПРЕЖДЕНИЕ"},
      {"DeleteAccountPopup_Title2", &lm::DeleteAccountPopup_Title2, Language::Armenian, "ՎԵՐՋԻՆ ԶԳՈւՇԱՑՈւՄ"},
      {"DeleteAccountPopup_Title2", &lm::DeleteAccountPopup_Title2, Language::English, "FINAL NOTICE"},
  };
  for (const auto& check : checks) {
    SCOPED_TRACE(std::string(check.name) + " in " + std::string(lm::LanguageName(check.language)));
    lm::ApplyStoredLanguage(check.language);
    EXPECT_EQ(check.get(), check.expected);
  }
}

// Switches with SetLanguage, which notifies subscribers, and reads texts both during the
// notification and after it. A getter that kept its first result would pass the opening Armenian
// check and fail at the English one.
TEST_F(LanguageTest, GettersFollowEveryChangeOfLanguage) {
  // Declared before the subscription because the callback writes to it by reference: locals are
  // destroyed in reverse order, so the string outlives sub.
  std::string seenInsideChange;
  // Calling a getter from inside the callback tests the order within SetLanguage: the new language
  // must be in force before subscribers run, or the callback would still read the Armenian text.
  auto sub = lm::OnLanguageChange().subscribe([&] { seenInsideChange = lm::Guest1_Cancel(); });
  // Nothing in this test has set a language yet, so this line relies on the fixture starting in
  // Armenian.
  EXPECT_EQ(lm::Games_Big(), "ՄԵԾ");
  lm::SetLanguage(Language::English);
  EXPECT_EQ(seenInsideChange, "CANCEL");
  EXPECT_EQ(lm::Games_Big(), "BIG");
  lm::SetLanguage(Language::Russian);
  EXPECT_EQ(seenInsideChange, "ОТМЕНИТЬ");
  EXPECT_EQ(lm::Games_Big(), "БОЛЬШАЯ");
  // A text built from arguments has to follow the language as well; 1 and 2 land in the Russian
  // wording in the order they were passed.
  EXPECT_EQ(lm::Games_Cost(1, 2), "СТАВКА 1 - ВЫИГРЫШ 2");
  lm::SetLanguage(Language::Armenian);
  // Going back to a language already used must bring back its first text, not leave the Russian
  // one in place.
  EXPECT_EQ(lm::Games_Big(), "ՄԵԾ");
}

}  // namespace
}  // namespace tess::texts_test
