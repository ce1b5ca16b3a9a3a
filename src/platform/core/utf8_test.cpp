#include "platform/core/utf8.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

TEST(AppendUtf8, WritesEachSequenceLengthAtItsBoundaries) {
  struct Case {
    char32_t cp;
    std::string bytes;
  };
  const Case cases[] = {
      {U'\0', std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x0531, "\xD4\xB1"},  // Armenian capital Ayb
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    std::string out;
    appendUtf8(c.cp, out);
    EXPECT_EQ(out, c.bytes) << std::hex << static_cast<unsigned>(c.cp);
  }
}

TEST(AppendUtf8, WritesTheReplacementCharacterForSurrogatesAndValuesOutOfRange) {
  for (char32_t cp : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
    std::string out;
    appendUtf8(cp, out);
    EXPECT_EQ(out, "\xEF\xBF\xBD") << std::hex << static_cast<unsigned>(cp);
  }
}

TEST(AppendUtf8, AppendsAfterWhatIsAlreadyThere) {
  std::string out = "ab";
  appendUtf8(0x0451, out);  // ё
  EXPECT_EQ(out, "ab\xD1\x91");
}

}  // namespace
}  // namespace tess
