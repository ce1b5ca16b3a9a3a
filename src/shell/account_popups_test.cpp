// The account screens' own rules that need no server: the blocked popup's remaining-time text,
// the side menu's language drop-down order and drawing order, the reading of the account-issue
// notice's data and which server links may be opened.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/account_popups.h"
#include "shell/blocked_user_popup.h"
#include "shell/menu_settings.h"

namespace tess::shell {
namespace {

using LanguageManager::Language;

TEST(BlockedUserPopupText, UnpaddedFieldsWithTheDaysOnlyWhenThereAreAny) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {86400 + 2 * 3600 + 3 * 60 + 4, "1:2:3:4"},
      {59, "0:0:59"},
      {3600, "1:0:0"},
      {86400, "1:0:0:0"},
      {10 * 86400 + 23 * 3600 + 59 * 60 + 59.9, "10:23:59:59"},
      {0.5, "0:0:0"},
      // A block that has run out shows zero rather than keeping an old value or going negative.
      {0, "0:0:0"},
      {-30, "0:0:0"},
      {std::numeric_limits<double>::quiet_NaN(), "0:0:0"},
  };
  for (const auto& c : cases) EXPECT_EQ(BlockedUserPopup::remainingText(c.seconds), c.text) << c.seconds;
}

TEST(MenuSettingsLanguages, TheDropDownListsTheOtherTwoAndTheCurrentOneIsDrawnOnTop) {
  using Order = std::array<Language, 2>;
  EXPECT_EQ(MenuSettings::dropdownOrder(Language::Armenian), (Order{Language::English, Language::Russian}));
  EXPECT_EQ(MenuSettings::dropdownOrder(Language::English), (Order{Language::Russian, Language::Armenian}));
  EXPECT_EQ(MenuSettings::dropdownOrder(Language::Russian), (Order{Language::English, Language::Armenian}));
  // English, Russian, Armenian.
  using Drawing = std::array<int, 3>;
  EXPECT_EQ(MenuSettings::drawingOrder(Language::Armenian), (Drawing{2, 1, 3}));
  EXPECT_EQ(MenuSettings::drawingOrder(Language::English), (Drawing{3, 2, 1}));
  EXPECT_EQ(MenuSettings::drawingOrder(Language::Russian), (Drawing{2, 3, 1}));
}

TEST(AccountIssueData, IsReadAsJsonWithItsEscapesIntact) {
  // Escaped quotes, a backslash and Armenian letters written as \u escapes: stripping every
  // backslash would have broken all three.
  const std::string text = R"({"telegramUrl":"https://t.example/a\"b\\c","whatsappUrl":"https://wa.example/\u0531\u0532"})";
  auto read = AccountIssuesPopup::Read(nlohmann::json(text));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->telegramUrl, "https://t.example/a\"b\\c");
  EXPECT_EQ(read->whatsappUrl, "https://wa.example/\u0531\u0532");

  // The data may also come as an object; a missing link is empty.
  read = AccountIssuesPopup::Read({{"telegramUrl", "https://t.example/x"}});
  ASSERT_TRUE(read);
  EXPECT_EQ(read->whatsappUrl, "");

  for (const nlohmann::json& bad : {nlohmann::json("{not json"), nlohmann::json(42), nlohmann::json("[1, 2]"),
                                    nlohmann::json({{"telegramUrl", 7}})}) {
    EXPECT_FALSE(AccountIssuesPopup::Read(bad)) << bad.dump();
  }
}

TEST(ServerLinks, OnlyAbsoluteHttpsAddressesAreOpened) {
  const struct {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://t.example/support", true},
      {"HTTPS://T.EXAMPLE/", true},
      {"http://t.example/", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https:///path", false},
      {"https://t.example/a b", false},
      {"https://t.example\\@evil", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isHttpsLink(c.url), c.opened) << c.url;
}

}  // namespace
}  // namespace tess::shell
