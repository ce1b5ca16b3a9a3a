// Getters that compose their text from arguments or choose it by one.

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "localisation/language_test_support.h"
#include "localisation/texts.h"

namespace tess::texts_test {
namespace {

namespace lm = LanguageManager;
using lm::Language;

// Checks the getters that build a text from arguments or choose one by number, word or sign-in
// network. Most tests set the current language with ApplyStoredLanguage, call a getter and compare
// the result with a literal written out in full. The language and the sign-in source are shared
// state outside the tests, so each has to be set before the getter that depends on it. Composed
// holds one finished result: its text has already been produced when the comparison loop runs, and
// the language is kept to label a failure.
struct Composed {
  Language language;
  std::string text;
  std::string expected;
};

TEST_F(LanguageTest, ComposedTextsInEachLanguage) {
  // Switches the language first and then calls the getter, so the two cannot drift apart in a row
  // of the table. The getter has to be passed as a lambda: a plain call in the argument list would
  // run before the switch and use the previous row's language.
  auto in = [](Language language, auto getter) {
    lm::ApplyStoredLanguage(language);
    return getter();
  };
  // The rows are evaluated in order while the array is built, and the strings are copies, so later
  // language switches do not affect earlier results. The language is written twice per row, once
  // for the switch and once for the failure label, and both have to agree.
  const Composed cases[] = {
      {Language::English, in(Language::English, [] { return lm::Games_Cost(100, 180); }), "BET 100 - WIN 180"},
      {Language::Armenian, in(Language::Armenian, [] { return lm::Games_Cost(100, 180); }), "ԴԻ՛Ր 100 - ՀԱՂԹԻ՛Ր 180"},
      {Language::English, in(Language::English, [] { return lm::Games_Cost(1000000, -5); }), "BET 1000000 - WIN -5"},
      {Language::Russian, in(Language::Russian, [] { return lm::Games_Bonus_Cost(250); }), "СТАВКА 250"},
      {Language::English, in(Language::English, [] { return lm::Games_UnlockLevel(20); }), "Unlock On Level 20"},
      {Language::Russian, in(Language::Russian, [] { return lm::Games_UnlockLevel(20); }), "Будет доступна на 20 уровне"},
      {Language::Armenian, in(Language::Armenian, [] { return lm::Games_UnlockLevel(20); }), "Հասանելի է 20-րդ մակարդակից"},
      {Language::Armenian, in(Language::Armenian, [] { return lm::Friends_Price(500); }), "500 ՉԻՊՈՎ"},
      {Language::English, in(Language::English, [] { return lm::Friends_Price(500); }), "FOR 500"},
      {Language::Russian, in(Language::Russian, [] { return lm::Friends_Price(500); }), "ЗА 500"},
      {Language::English, in(Language::English, [] { return lm::UserInfo_VIPDays(5); }), "<color=#EECDABFF>5</color> VIP days left"},
      {Language::Russian, in(Language::Russian, [] { return lm::UserInfo_VIPDays(5); }), "Осталось <color=#EECDABFF>5</color>дн. VIP"},
      {Language::Armenian, in(Language::Armenian, [] { return lm::UserInfo_VIPDays(5); }), "<color=#EECDABFF>5</color> VIP օր մնաց"},
      {Language::English, in(Language::English, [] { return lm::DateFormat(1, 2, 3, 4); }), "1d 2h 3m 4s "},
      {Language::Armenian, in(Language::Armenian, [] { return lm::DateFormat(1, 2, 3, 4); }), "1օ 2ժ 3ր 4վ "},
      {Language::Russian, in(Language::Russian, [] { return lm::DateFormat(10, 0, 59, 7); }), "10д 0ч 59м 7с "},
      {Language::English, in(Language::English, [] { return lm::Levelup_Reached("12"); }), "You have reached 12 level!"},
      {Language::Russian, in(Language::Russian, [] { return lm::Levelup_Reached("12"); }), "У Вас 12 уровень"},
      {Language::Armenian, in(Language::Armenian, [] { return lm::Levelup_Reached("12"); }), "Ձեզ մոտ 12 մակարդակն է"},
      {Language::English, in(Language::English, [] { return lm::HotOffer_OnlyNow("$4.99"); }), "ONLY NOW $4.99"},
      {Language::English, in(Language::English, [] { return lm::HotOffer_ConfirmationDescription("2d"); }), "If you can’t buy now, the offer is still active in our store for 2d."},
      // Only the English sentence ends with a full stop; an empty time leaves the frame alone.
      {Language::Russian, in(Language::Russian, [] { return lm::HotOffer_ConfirmationDescription(""); }), "Если не можешь купить сейчас, возможность доступна в магазине в течении "},
      {Language::English, in(Language::English, [] { return lm::Games_Fast_InGame_Description("00:12:30", 50); }), "Next ad available in 00:12:30. Watch the ad and bet 50 red chips to play the Fast game."},
      {Language::Armenian, in(Language::Armenian, [] { return lm::Games_Fast_InGame_Description("00:12:30", 50); }), "Հաջորդ գովազդը հասանելի է 00:12:30-ից: Դիտի՛ր գովազդը և դի՛ր 50 կարմիր միավոր Արագ խաղին մասնակցելու համար:"},
      {Language::Russian, in(Language::Russian, [] { return lm::Games_Fast_Description(50, 31, 1.5f); }), "Смотри рекламу и сделай ставку в 50 красных фишек для участия в Быстрой игре. Игра до 31 и доступна раз в 1.5 часа."},
      {Language::Armenian, in(Language::Armenian, [] { return lm::Games_Fast_Description(50, 31, 1.5f); }), "Դիտի՛ր գովազդ և դի՛ր 50 կարմիր միավոր Արագ խաղին մասնակցելու համար: Խաղը մինչև 31 է և հասանելի է 1.5 ժամը մեկ:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(lm::LanguageName(c.language));
    EXPECT_EQ(c.text, c.expected);
  }
}

TEST_F(LanguageTest, FastGameHoursHaveAtMostTwoDecimals) {
  lm::ApplyStoredLanguage(Language::English);
  const std::pair<float, const char*> cases[] = {
      {1.5f, "1.5"}, {2.f, "2"},     {0.f, "0"},       {0.25f, "0.25"}, {0.125f, "0.13"},
      {2.999f, "3"}, {12.34f, "12.34"}, {0.1f, "0.1"}, {1.005f, "1"},   {-0.001f, "0"},
  };
  for (const auto& [hours, text] : cases) {
    SCOPED_TRACE(text);
    // Comparing the whole sentence also shows that no stray zero or point remains around the
    // number: 2 has to give "once in 2 hour(s)", not "2." or "2.00".
    EXPECT_EQ(lm::Games_Fast_Description(50, 31, hours),
              std::string("Watch the ad and bet 50 red chips to play the Fast game. The score is "
                          "till 31 and the game is available once in ") +
                  text + " hour(s).");
  }
}

// The first and last numbers of both ranges are tested together with their neighbours outside,
// which catches a bound that is off by one.
TEST_F(LanguageTest, ChoicesByNumberAreEmptyOutsideTheirRange) {
  lm::ApplyStoredLanguage(Language::English);
  EXPECT_EQ(lm::VIP_Info_Text(1), "Avatar VIP frame");
  EXPECT_EQ(lm::VIP_Info_Text(7), "Up to 500 free gold chips");
  EXPECT_EQ(lm::Gameplay_ChatDialogue(1), "Cool");
  EXPECT_EQ(lm::Gameplay_ChatDialogue(6), "Thanks");
  lm::ApplyStoredLanguage(Language::Russian);
  EXPECT_EQ(lm::VIP_Info_Text(4), "Изменить свой ник");
  EXPECT_EQ(lm::Gameplay_ChatDialogue(5), "Никаких очков противнику");
  lm::ApplyStoredLanguage(Language::Armenian);
  EXPECT_EQ(lm::Gameplay_ChatDialogue(4), "Ապրի՛ ընկերս");

  // 8 is the first number past the seven advantages; the chat loop below uses 7, as there are six
  // phrases. INT_MIN and INT_MAX show that the range is checked before any arithmetic on the
  // number. Adding a row to either table means moving its bound here.
  for (int outside : {0, 8, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(lm::VIP_Info_Text(outside), "");
  }
  for (int outside : {0, 7, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(lm::Gameplay_ChatDialogue(outside), "");
  }
}

// The kind is a bare int because the named constants are local to the source file, and because the
// table also needs values that have no name.
struct ExitText {
  int signInKind;
  Language language;
  const char* expected;
};

// The three networks with a text are tried in the three languages. The remaining kinds need one
// language each, since an empty result does not depend on it.
TEST_F(LanguageTest, ExitTextFollowsTheSignInNetwork) {
  const ExitText cases[] = {
      {1, Language::Armenian, "Եթե ցանկանում եք մուտք գործել այլ Odnoklassniki-յան էջով, նախ պետք է դուրս գաք Ձեր բրաուզերից (դիտարկչից) կամ Odnoklassniki հավելվածից"},
      {1, Language::English, "If you want to log in the game with another Odnoklassniki account, first you need to log out from your browser or Odnoklassniki App"},
      {1, Language::Russian, "Если Вы хотите войти с другого Одноклассники аккаунта, Вам нужно выйти из Вашего браузера или приложения Одноклассники"},
      {2, Language::Armenian, "Եթե ցանկանում եք մուտք գործել այլ Facebook-յան էջով, նախ պետք է դուրս գաք Ձեր բրաուզերից (դիտարկչից) կամ Facebook հավելվածից"},
      {2, Language::English, "If you want to log in the game with another Facebook account, first you need to log out from your browser or Facebook App"},
      {2, Language::Russian, "Если Вы хотите войти с другого Фейсбук аккаунта, Вам нужно выйти из Вашего браузера или приложения Фейсбук"},
      {3, Language::Armenian, "Եթե ցանկանում եք մուտք գործել այլ Google-էջով, նախ պետք է դուրս գաք Ձեր էջից  Google Play-ում։"},
      {3, Language::English, "If you want to log in the game with another Google account, first you need to log out from your  Google Play account"},
      {3, Language::Russian, "Если Вы хотите войти с другого Гугл аккаунта, Вам нужно выйти из Вашего аккаунта в приложении Гугл Плей"},
      // None, Apple, VK and values the settings never hold have no text.
      {0, Language::English, ""},
      {4, Language::English, ""},
      {5, Language::Russian, ""},
      {-1, Language::Armenian, ""},
      {6, Language::English, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.signInKind) + " " + std::string(lm::LanguageName(c.language)));
    // The kind is captured by value, so the stored function does not refer to the loop variable
    // after the iteration ends.
    lm::SetSignInKindSource([kind = c.signInKind] { return kind; });
    lm::ApplyStoredLanguage(c.language);
    EXPECT_EQ(lm::Exit_Text2(), c.expected);
  }
}

// Guards against the kind being remembered: the same source gives another answer after the
// variable changes, with no second call to SetSignInKindSource.
TEST_F(LanguageTest, ExitTextReadsTheSignInNetworkAtEachCall) {
  int kind = 2;
  // The capture by reference is what lets the later assignment reach the getter. It also means
  // that this source must not be called once the test has returned.
  lm::SetSignInKindSource([&kind] { return kind; });
  lm::ApplyStoredLanguage(Language::English);
  EXPECT_NE(lm::Exit_Text2().find("Facebook"), std::string::npos);
  kind = 5;
  EXPECT_EQ(lm::Exit_Text2(), "");
  // Checks that a missing source counts as no sign-in, and at the same time drops the function
  // that refers to the local variable.
  lm::SetSignInKindSource(nullptr);
  EXPECT_EQ(lm::Exit_Text2(), "");
}

// Tests the shape of the message and not the contacts themselves, so they can be changed in one
// place without touching the test: the lead, something with an '@', the word for "or", then a part
// that is not empty.
TEST_F(LanguageTest, FailedDeliveryTextNamesBothContacts) {
  const std::pair<Language, std::string> leads[] = {
      {Language::English, "Oops! Something went wrong. Please contact us "},
      {Language::Armenian, "Վա՛յ, ինչ-որ խնդիր է առաջացել։ Խնդրում ենք կապ հաստատել մեզ հետ՝ "},
      {Language::Russian, "Упс! Что-то пошло не так. Свяжитесь с нами "},
  };
  const std::pair<Language, std::string> joins[] = {
      {Language::English, " or "}, {Language::Armenian, " կամ "}, {Language::Russian, " или "}};
  // The same index is used for both arrays, so their languages have to stand in the same order:
  // English, Armenian, Russian.
  for (std::size_t i = 0; i < 3; ++i) {
    lm::ApplyStoredLanguage(leads[i].first);
    const std::string text = lm::RealCardOffer_FailTitle();
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test that does not scan the rest of the text.
    EXPECT_EQ(text.rfind(leads[i].second, 0), 0u) << text;
    const std::string rest = text.substr(leads[i].second.size());
    const auto join = rest.find(joins[i].second);
    // Has to stop the test here: the lines below use the position for cutting and adding, which
    // makes no sense with npos.
    ASSERT_NE(join, std::string::npos) << text;
    EXPECT_NE(rest.substr(0, join).find('@'), std::string::npos) << "an e-mail address first";
    EXPECT_FALSE(rest.substr(join + joins[i].second.size()).empty()) << "then a telephone number";
  }
}

// The expected value comes from the getter behind each word, so the mapping is tested and a
// reworded translation does not break it. Words that differ only in case or by a trailing space
// have to come back unchanged, as the match is exact.
TEST_F(LanguageTest, TalkStringTurnsServerWordsIntoTexts) {
  struct Word {
    const char* key;
    // A pointer to a getter without arguments. It is called inside the language loop, so it
    // answers in the language just set.
    std::string (*text)();
  };
  const Word words[] = {
      {"Order", &lm::Gameplay_Order},     {"4x", &lm::Gameplay_4x},
      {"blot", &lm::Gameplay_Blot},       {"reblot", &lm::Gameplay_Reblot},
      {"tierce", &lm::Gameplay_Tierce},   {"Total", &lm::Gameplay_Total},
      {"Taken", &lm::Gameplay_Taken},     {"Pass", &lm::Gameplay_Pass},
      {"Contra", &lm::Gameplay_Contra},   {"Recontra", &lm::Gameplay_Recontra},
      {"Hello", &lm::Gameplay_Hello},
  };
  for (Language language : lm::kLanguages) {
    lm::ApplyStoredLanguage(language);
    SCOPED_TRACE(lm::LanguageName(language));
    for (const auto& word : words) {
      EXPECT_EQ(lm::Gameplay_TalkString(word.key), word.text()) << word.key;
    }
    // These two words give card-point numbers as digits, which are the same in the three languages
    // and have no getter to compare with.
    EXPECT_EQ(lm::Gameplay_TalkString("quarte"), "50");
    EXPECT_EQ(lm::Gameplay_TalkString("quint"), "100");
    // Unknown words, other cases and the empty word are shown as sent.
    for (const char* unknown : {"contra", "Blot", "belot", "TIERCE", "Order ", "", "100"}) {
      EXPECT_EQ(lm::Gameplay_TalkString(unknown), unknown);
    }
  }
  // Two literal texts anchor the test: the loop above compares getters with each other and would
  // also pass if both sides answered in the wrong language.
  lm::ApplyStoredLanguage(Language::Russian);
  EXPECT_EQ(lm::Gameplay_TalkString("Contra"), "Контра");
  EXPECT_EQ(lm::Gameplay_TalkString("Order"), "Заказ");
}

}  // namespace
}  // namespace tess::texts_test
