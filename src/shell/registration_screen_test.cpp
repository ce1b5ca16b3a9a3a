// The registration screen's checks of its three entries, and the guest nickname's rule.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "shell/guest_menu.h"
#include "shell/registration_screen.h"

namespace tess::shell {
namespace {

namespace lm = LanguageManager;

class RegistrationChecks : public ::testing::Test {
 protected:
  // The language is set before each test in this fixture, so an error text built in a test and the
  // one the check returns come from the same language.
  void SetUp() override { lm::ApplyStoredLanguage(lm::Language::English); }
};

// Both patterns run on every row, so a row also shows that an address is not taken for a phone
// number or the reverse. The phone rows bracket the length: 11 digits pass, 10 and 12 fail, and a
// leading plus fails although 11 digits follow it.
TEST_F(RegistrationChecks, AnEntryIsAnEmailAddressInAnyCaseOrElevenDigits) {
  const struct {
    const char* entry;
    bool email, phone;
  } cases[] = {
      {"ani@example.am", true, false},
      {"Ani.Hakobyan@Example.COM", true, false},  // upper-case letters are an address too
      {"a+tag@mail.example.org", true, false},
      {"37499123456", false, true},
      {"+37499123456", false, false},
      {"3749912345", false, false},
      {"374991234567", false, false},
      {"ani@", false, false},
      {"ani@example", false, false},
      {"ani example@x.am", false, false},
      {"a..b@x.am", false, false},
      {".ab@x.am", false, false},
      {"-ab@x.am", true, false},
      {"ab@-x.am", false, false},
      {"ab@x-.am", false, false},
      {"ab@my-host.x", true, false},
      {"ab@x..am", false, false},
      {"a@b@c.am", false, false},
      {"Õ¡@x.am", false, false},  // a letter outside ASCII
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RegistrationScreen::isEmail(c.entry), c.email) << c.entry;
    EXPECT_EQ(RegistrationScreen::isPhone(c.entry), c.phone) << c.entry;
  }
  EXPECT_EQ(RegistrationScreen::checkEmailOrPhone(""), (FieldCheck{false, std::nullopt})) << "empty: invalid, no error";
  EXPECT_EQ(RegistrationScreen::checkEmailOrPhone("Ani@Example.com"), (FieldCheck{true, std::nullopt}));
  // An error needs an entry that is not empty and matches neither pattern; here the plus sign
  // alone spoils an otherwise valid number.
  EXPECT_EQ(RegistrationScreen::checkEmailOrPhone("+37499123456"),
            (FieldCheck{false, lm::RegistrationScreen_ErrorInvalidFormat()}));
}

TEST_F(RegistrationChecks, ALongEntryIsRefusedQuickly) {
  // Long runs of letters without the parts an address needs: refused without working the pattern hard.
  for (std::size_t n : {60u, 250u, 5000u}) {
    // For n = 60 this makes 122 characters: 60 letters, the at sign, 60 letters and an exclamation
    // mark. There is no dot after the at sign, so a pattern that backtracks could try many splits
    // before giving up.
    const std::string entry = std::string(n, 'a') + "@" + std::string(n, 'b') + "!";
    // The clock starts after the entry is built, so only the match is timed.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(RegistrationScreen::isEmail(entry));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << n;
  }
}

// "abcdefg" has seven characters and fails on length alone, while "abcd-123" has eight, so only
// its hyphen can be the reason.
TEST_F(RegistrationChecks, APasswordHasLettersAndDigitsOnlyAndAtLeastEight) {
  const struct {
    const char* password;
    FieldCheck check;
  } cases[] = {
      {"", {false, std::nullopt}},
      {"abcdefg", {false, lm::RegistrationScreen_ErrorShortPassword()}},
      {"abcd1234", {true, std::nullopt}},
      {"ABCDEFGH", {true, std::nullopt}},
      {"abcd-123", {false, lm::RegistrationScreen_PasswordInvalidFormat()}},
  };
  for (const auto& c : cases) EXPECT_EQ(RegistrationScreen::checkPassword(c.password), c.check) << c.password;
  // A short password with a symbol names the symbols first.
  EXPECT_EQ(RegistrationScreen::checkPassword("a-b"), (FieldCheck{false, lm::RegistrationScreen_PasswordInvalidFormat()}));
}

TEST_F(RegistrationChecks, TheConfirmationMustEqualThePassword) {
  // An empty confirmation differs from the password too, yet gives no error: the empty case is
  // decided before the comparison.
  EXPECT_EQ(RegistrationScreen::checkConfirmation("", "abcd1234"), (FieldCheck{false, std::nullopt}));
  EXPECT_EQ(RegistrationScreen::checkConfirmation("abcd1234", "abcd1234"), (FieldCheck{true, std::nullopt}));
  EXPECT_EQ(RegistrationScreen::checkConfirmation("abcd1234", "abcd12345"),
            (FieldCheck{false, lm::RegistrationScreen_WrongPassword()}));
}

// The limits are met exactly: "Abc" has 3 characters, "Twelve_chars" 12 and "Thirteen_char" 13.
// "Ёжик" is there because Ё lies outside the contiguous Cyrillic range from А to я, so a rule
// built on that range alone would refuse it.
TEST(GuestName, ThreeToTwelveLettersDigitsOrUnderscores) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"Ab", false},
      {"Abc", true},
      {"Ani_1", true},
      {"Արամ", true},
      {"Иван_7", true},
      {"Ёжик", true},
      {"Twelve_chars", true},
      {"Thirteen_char", false},     // the error text says 3 to 12
      {"ԱբգդեզէըթժիլԽ", false},    // thirteen Armenian letters
      {"Ani Hak", false},
      {"Ani-Hak", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidGuestName(c.name), c.valid) << c.name;
}

}  // namespace
}  // namespace tess::shell
