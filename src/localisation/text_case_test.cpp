#include "localisation/text_case.h"

#include <string>

#include <gtest/gtest.h>

namespace tess {
namespace {

struct CaseMapping {
  const char* input;
  const char* expected;
};

TEST(UpperCase, MapsLatinCyrillicAndArmenian) {
  const CaseMapping cases[] = {
      {"Cancel", "CANCEL"},
      {"Rate us", "RATE US"},
      {"You Won", "YOU WON"},
      {"Отменить", "ОТМЕНИТЬ"},
      {"Последнее предупреждение", "ПОСЛЕДНЕЕ ПРЕДУПРЕЖДЕНИЕ"},
      {"ёжик щёлк", "ЁЖИК ЩЁЛК"},             // ё lies outside а-я
      {"ѣ ґ ӏ ә", "Ѣ Ґ Ӏ Ә"},                 // historic, Ukrainian, palochka, Kazakh
      {"Դուք հաղթեցիք", "ԴՈՒՔ ՀԱՂԹԵՑԻՔ"},
      {"Քուանշ պարտություն", "ՔՈՒԱՆՇ ՊԱՐՏՈՒԹՅՈՒՆ"},
      {"Շնորհավորում ենք", "ՇՆՈՐՀԱՎՈՐՈՒՄ ԵՆՔ"},
      {"àéîõü ÿ", "ÀÉÎÕÜ Ÿ"},
      {"ł ő ž ı", "Ł Ő Ž I"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpperCase(c.input), c.expected) << c.input;
  }
}

TEST(UpperCase, LeavesWhatHasNoSingleUpperCaseForm) {
  const CaseMapping cases[] = {
      {"", ""},
      {"ß", "ß"},                        // would need two letters
      {"և", "և"},                        // Armenian ligature
      {"÷ 4x 100 ’ ՛ ՞ ։", "÷ 4X 100 ’ ՛ ՞ ։"},  // signs and punctuation
      {"<color=#eecdabff>5</color>", "<COLOR=#EECDABFF>5</COLOR>"},
      {"ԵՎ ТЕКСТ", "ԵՎ ТЕКСТ"},          // already upper case
      {"\n\r ♠♥", "\n\r ♠♥"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpperCase(c.input), c.expected) << c.input;
  }
}

TEST(UpperCase, CopiesBytesThatAreNotUtf8) {
  // A lone continuation byte, a cut sequence, an over-long "/" and a surrogate, each between letters.
  const std::string input = std::string("a\x80") + "b\xD5" + "c\xC0\xAF" + "d\xED\xA0\x80" + "e";
  const std::string expected = std::string("A\x80") + "B\xD5" + "C\xC0\xAF" + "D\xED\xA0\x80" + "E";
  EXPECT_EQ(UpperCase(input), expected);
}

TEST(UpperCase, KeepsFourByteCharacters) { EXPECT_EQ(UpperCase("a😀b"), "A😀B"); }

}  // namespace
}  // namespace tess
