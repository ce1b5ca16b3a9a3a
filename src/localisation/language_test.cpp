/*
 * Checks the language state through its public functions: the loud change with its notification
 * and storing, the quiet start-up read, selection by name and the server index. The LanguageTest
 * fixture starts each test in Armenian with a fresh recording store, and it resets the language by
 * the quiet path, so the list of stored names begins empty. Tests count calls with a local
 * subscriber and compare that count with what the store received.
 */
#include "localisation/language.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "localisation/language_test_support.h"
#include "localisation/texts.h"
#include "platform/core/log.h"

namespace tess::texts_test {
namespace {

namespace lm = LanguageManager;
using lm::Language;

TEST_F(LanguageTest, StartsInArmenian) {
  EXPECT_EQ(lm::language(), Language::Armenian);
  EXPECT_EQ(lm::Login_Title(), "Մուտք");
}

TEST_F(LanguageTest, SetLanguageTellsSubscribersInOrderBeforeStoring) {
  std::vector<std::string> calls;
  auto first = lm::OnLanguageChange().subscribe([&] {
    // The texts already follow the new language; the store still holds the previous choice.
    calls.push_back("first " + lm::Login_Title() + " stored=" + store->last());
  });
  auto second = lm::OnLanguageChange().subscribe([&] { calls.push_back("second"); });

  lm::SetLanguage(Language::English);

  // Nothing follows "stored=" because the store had received no name when the first subscriber
  // ran. If storing came before the event, the text would end in "stored=English".
  EXPECT_EQ(calls, (std::vector<std::string>{"first Log in with stored=", "second"}));
  EXPECT_EQ(store->stored, std::vector<std::string>{"English"});
  EXPECT_EQ(lm::language(), Language::English);
}

TEST_F(LanguageTest, SettingTheCurrentLanguageAgainRepeatsEverything) {
  int calls = 0;
  auto sub = lm::OnLanguageChange().subscribe([&] { ++calls; });
  lm::SetLanguage(Language::Russian);
  lm::SetLanguage(Language::Russian);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(store->stored, (std::vector<std::string>{"Russian", "Russian"}));
}

TEST_F(LanguageTest, EndedSubscriptionIsNotCalled) {
  int calls = 0;
  {
    // The subscription ends with this block, so the change made after it finds no subscriber and
    // the counter stays at 0.
    auto sub = lm::OnLanguageChange().subscribe([&] { ++calls; });
  }
  lm::SetLanguage(Language::English);
  EXPECT_EQ(calls, 0);
}

TEST_F(LanguageTest, StoredNameIsTheMembersName) {
  for (Language language : lm::kLanguages) {
    lm::SetLanguage(language);
    EXPECT_EQ(store->last(), lm::LanguageName(language));
  }
  EXPECT_EQ(store->stored, (std::vector<std::string>{"Armenian", "English", "Russian"}));
}

TEST_F(LanguageTest, WithoutAStoreTheLanguageStillChanges) {
  // Replaces the store that the fixture has set; SetLanguage then takes its warning branch after
  // the language has already changed.
  lm::SetLanguageStore(nullptr);
  lm::SetLanguage(Language::Russian);
  EXPECT_EQ(lm::language(), Language::Russian);
}

TEST_F(LanguageTest, ValueOutsideTheEnumerationIsRefused) {
  ScopedLogCapture log;
  int calls = 0;
  auto sub = lm::OnLanguageChange().subscribe([&] { ++calls; });
  lm::SetLanguage(Language::English);
  // The refusal returns before the assignment, the event and the store, so the one call and the
  // one stored name both come from the English change above.
  lm::SetLanguage(static_cast<Language>(7));
  EXPECT_EQ(lm::language(), Language::English);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(store->stored, std::vector<std::string>{"English"});
  EXPECT_TRUE(log.contains("not a language"));
}

struct StoredCase {
  const char* stored;
  Language expected;
  bool logged;
};

// Names must match exactly: a lower-case first letter, a trailing space or a short form is logged
// and leaves Armenian in place. A missing preference is no error and is not logged.
TEST_F(LanguageTest, StartUpReadOfTheStoredChoice) {
  const StoredCase cases[] = {
      {"Russian", Language::Russian, false},
      {"English", Language::English, false},
      {"Armenian", Language::Armenian, false},
      {"", Language::Armenian, false},  // no preference yet
      {"english", Language::Armenian, true},
      {"Russian ", Language::Armenian, true},
      {"rus", Language::Armenian, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Goes back to Armenian by the quiet path. SetLanguage would add a name to the store, and the
    // check below that nothing was stored would fail.
    lm::ApplyStoredLanguage(Language::Armenian);
    int calls = 0;
    auto sub = lm::OnLanguageChange().subscribe([&] { ++calls; });
    ScopedLogCapture log;

    lm::ApplyStoredLanguage(std::string_view(c.stored));

    EXPECT_EQ(lm::language(), c.expected);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(store->stored.empty());
    EXPECT_EQ(log.contains("Stored language"), c.logged);
  }
}

TEST_F(LanguageTest, BadStoredValueKeepsTheLanguageInForce) {
  // Starts from Russian, not the default, to tell "keeps the language" apart from "falls back to
  // Armenian".
  lm::ApplyStoredLanguage(Language::Russian);
  lm::ApplyStoredLanguage(std::string_view("Deutsch"));
  EXPECT_EQ(lm::language(), Language::Russian);
  lm::ApplyStoredLanguage(static_cast<Language>(-1));
  EXPECT_EQ(lm::language(), Language::Russian);
}

TEST_F(LanguageTest, StoredRussianGivesRussianTextsAtOnce) {
  lm::ApplyStoredLanguage(std::string_view("Russian"));
  EXPECT_EQ(lm::Login_Title(), "Вход через");
}

TEST_F(LanguageTest, LanguageButtonsSelectByName) {
  EXPECT_TRUE(lm::SelectLanguageByName("English"));
  EXPECT_EQ(lm::language(), Language::English);
  EXPECT_EQ(store->stored, std::vector<std::string>{"English"});

  // Subscribed only after the successful selection, so the counter covers just the rejected names.
  int calls = 0;
  auto sub = lm::OnLanguageChange().subscribe([&] { ++calls; });
  for (const char* name : {"", "english", "Klingon"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(lm::SelectLanguageByName(name));
  }
  EXPECT_EQ(lm::language(), Language::English);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(store->stored.size(), 1u);
}

TEST_F(LanguageTest, ServerArraysAreOrderedArmenianRussianEnglish) {
  const std::string serverTexts[] = {"hy", "ru", "en"};
  const std::pair<Language, std::string> cases[] = {
      {Language::Armenian, "hy"}, {Language::English, "en"}, {Language::Russian, "ru"}};
  for (const auto& [language, expected] : cases) {
    lm::ApplyStoredLanguage(language);
    // For English the index is 2, which picks "en" although English stands second in the
    // enumeration.
    EXPECT_EQ(serverTexts[lm::ServerTextIndex()], expected);
  }
}

}  // namespace
}  // namespace tess::texts_test
