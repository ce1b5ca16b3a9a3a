/*
 * Checks encoding at the limits of each sequence length, then runs good and malformed text through
 * repair, validation and decoding, which must agree with each other. Expected bytes are written
 * out by hand, so the encoder is not tested against itself. Malformed input is expected to give
 * one U+FFFD for each bad byte.
 */
#include "platform/core/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tess {
namespace {

TEST(AppendUtf8, WritesEachSequenceLengthAtItsBoundaries) {
  struct Case {
    char32_t cp;
    std::string bytes;
  };
  // Holds the last value of each length beside the first of the next, such as 0x7FF and 0x800. NUL
  // needs the string constructor with a count, since a literal would end at it.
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
  // Both ends of the surrogate range, the first value past U+10FFFF and the largest a char32_t can
  // hold.
  for (char32_t cp : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
    std::string out;
    appendUtf8(cp, out);
    EXPECT_EQ(out, "\xEF\xBF\xBD") << std::hex << static_cast<unsigned>(cp);
  }
}

TEST(AppendUtf8, AppendsAfterWhatIsAlreadyThere) {
  std::string out = "ab";
  // 0x451 splits into 0x11 and 0x11, which gives D1 91.
  appendUtf8(0x0451, out);  // ё
  EXPECT_EQ(out, "ab\xD1\x91");
}

constexpr const char* kFFFD = "\xEF\xBF\xBD";

// `before`, then `n` replacement characters, then `after`.
std::string replaced(std::string_view before, int n, std::string_view after = {}) {
  std::string out(before);
  for (int i = 0; i < n; ++i) out.append(kFFFD);
  out.append(after);
  return out;
}

TEST(ValidUtf8, KeepsWellFormedTextAndReplacesEveryMalformedByte) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  // The replacement counts follow from taking one byte at a time: in E0 80 AF the lead is refused,
  // then 80 and AF are each refused as strays, so three. In F0 9F 98 z the letter survives because
  // the broken sequence does not swallow it.
  const Case cases[] = {
      {"ascii with a NUL", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"each length at its ends", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      {"letters", "Պետրոս Пётр", "Պետրոս Пётр"},
      // C0 80 is an overlong NUL: it must not decode to one.
      {"overlong NUL", "a\xC0\x80z", replaced("a", 2, "z")},
      {"overlong two-byte", "\xC1\xBF", replaced("", 2)},
      {"overlong three-byte", "\xE0\x80\xAF", replaced("", 3)},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", replaced("", 4)},
      {"high surrogate", "\xED\xA0\x80", replaced("", 3)},
      {"low surrogate", "\xED\xBF\xBF", replaced("", 3)},
      {"above U+10FFFF", "\xF4\x90\x80\x80", replaced("", 4)},
      {"lead bytes that begin nothing", "\xF5\x80\xFE\xFF", replaced("", 4)},
      {"stray continuation", "x\x80y", replaced("x", 1, "y")},
      {"truncated at the end", "ok\xE2\x82", replaced("ok", 2)},
      {"truncated before ascii", "\xF0\x9F\x98z", replaced("", 3, "z")},
      {"replacement character itself", kFFFD, kFFFD},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toValidUtf8(c.in), c.out) << c.name;
    // Text is valid exactly when repair leaves it unchanged. That includes a real U+FFFD in the
    // input, which is well formed.
    EXPECT_EQ(isValidUtf8(c.in), c.in == c.out) << c.name;
    EXPECT_TRUE(isValidUtf8(c.out)) << c.name;
    // Decoding agrees: one code point per sequence or malformed byte, each within Unicode.
    std::string encoded;
    // Decoding and encoding again must give the same bytes as the direct repair.
    for (char32_t cp : decodeUtf8(c.in)) {
      EXPECT_FALSE(cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) << c.name;
      appendUtf8(cp, encoded);
    }
    EXPECT_EQ(encoded, c.out) << c.name;
  }
}

TEST(ValidUtf8, SequenceLengthsStepOverWholeCodePoints) {
  // Sequences of 1, 2, 3 and 4 bytes, then a lone C0 that counts as one malformed byte.
  const std::string text = "a\xD4\xB1\xE2\x99\xA5\xF0\x9F\x82\xA1\xC0";
  std::vector<std::size_t> lengths;
  for (std::size_t i = 0; i < text.size(); i += utf8SequenceLength(text, i)) lengths.push_back(utf8SequenceLength(text, i));
  EXPECT_EQ(lengths, (std::vector<std::size_t>{1, 2, 3, 4, 1}));
  EXPECT_EQ(decodeUtf8At(text, 1).codePoint, U'Ա');
  EXPECT_FALSE(decodeUtf8At(text, text.size() - 1).wellFormed);
}

}  // namespace
}  // namespace tess
