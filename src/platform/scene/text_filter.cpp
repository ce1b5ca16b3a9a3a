/*
 * Decides, one typed character at a time, what a text field of a given content type accepts.
 * acceptCharacter() looks at the text so far and the caret, and returns the character to insert,
 * possibly changed, or 0 to refuse it. Positions are counted in code points and turned into byte
 * offsets by the utf8 helpers.
 */
#include "platform/scene/text_filter.h"

#include <algorithm>
#include <vector>

#include "platform/core/utf8.h"

namespace tess::scene {

namespace utf8 {

std::size_t length(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i += utf8SequenceLength(text, i)) ++n;
  return n;
}

// An index past the end gives the text's size. In "aя" index 1 is byte 1 and index 2 is byte 3.
std::size_t byteOffset(std::string_view text, std::size_t index) {
  std::size_t i = 0;
  for (; i < text.size() && index > 0; --index) i += utf8SequenceLength(text, i);
  return std::min(i, text.size());
}

std::string encode(char32_t cp) {
  std::string out;
  appendUtf8(cp, out);
  return out;
}

}  // namespace utf8

namespace {

bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isCyrillic(char32_t c) { return c >= 0x0400 && c <= 0x04FF; }
bool isArmenian(char32_t c) { return (c >= 0x0531 && c <= 0x0556) || (c >= 0x0561 && c <= 0x0587); }

// The code point just before `index`, or 0 at the start.
char32_t before(std::string_view text, std::size_t index) {
  if (index == 0) return 0;
  auto cps = decodeUtf8(text.substr(0, utf8::byteOffset(text, index)));
  return cps.empty() ? 0 : cps.back();
}

// A byte search is enough for ASCII, as those bytes never occur inside a longer UTF-8 sequence.
bool contains(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

}  // namespace

bool isLetter(char32_t cp) {
  if (isAsciiLetter(cp) || isArmenian(cp)) return true;
  // Cyrillic letters; the combining marks and signs U+0482..U+0489 are not letters.
  return isCyrillic(cp) && !(cp >= 0x0482 && cp <= 0x0489);
}

// U+0587 counts as a letter but lies outside the last range, so it comes back unchanged.
char32_t toUpper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0x0430 && c <= 0x044F) return c - 0x20;  // а..я
  if (c >= 0x0450 && c <= 0x045F) return c - 0x50;  // ѐ..џ
  if (c >= 0x0561 && c <= 0x0586) return c - 0x30;  // ա..ֆ
  return c;
}

char32_t acceptCharacter(ContentType type, std::string_view text, std::size_t index, char32_t cp) {
  if (cp < 0x20 || cp == 0x7F) return 0;
  switch (type) {
    case ContentType::None:
      return cp;
    case ContentType::Integer:
      // Nothing may go before a minus: a 5 typed at the start of "-3" would give "5-3".
      if (isDigit(cp)) return (index == 0 && contains(text, '-')) ? 0 : cp;
      if (cp == '-') return (index == 0 && !contains(text, '-')) ? cp : 0;
      return 0;
    case ContentType::Decimal:
      if (isDigit(cp)) return (index == 0 && contains(text, '-')) ? 0 : cp;
      if (cp == '-') return (index == 0 && !contains(text, '-')) ? cp : 0;
      if (cp == '.') return (!contains(text, '.') && !(index == 0 && contains(text, '-'))) ? cp : 0;
      return 0;
    case ContentType::Alphanumeric:
      return (isLetter(cp) || isDigit(cp)) ? cp : 0;
    case ContentType::Name: {
      char32_t prev = before(text, index);
      if (cp == ' ') {
        // No leading space and no two in a row (on either side of the caret).
        char32_t next = 0;
        auto cps = decodeUtf8(text.substr(utf8::byteOffset(text, index)));
        if (!cps.empty()) next = cps.front();
        return (prev == 0 || prev == ' ' || next == ' ') ? 0 : cp;
      }
      // Needs a letter just before it, so neither can lead or follow another.
      if (cp == '-' || cp == '\'') return (prev != 0 && isLetter(prev)) ? cp : 0;
      if (!isLetter(cp)) return 0;
      // Only the start and a space begin a new word; a letter after a hyphen keeps its case.
      return (prev == 0 || prev == ' ') ? toUpper(cp) : cp;
    }
    case ContentType::Email: {
      if (isAsciiLetter(cp) || isDigit(cp)) return cp;
      if (cp == '@') return contains(text, '@') ? 0 : cp;
      static constexpr std::string_view kSymbols = "!#$%&'*+-/=?^_`{|}~.";
      // The range check must come before the cast, which would cut U+0123 down to 0x23, a '#'.
      return (cp < 0x80 && contains(kSymbols, static_cast<char>(cp))) ? cp : 0;
    }
  }
  return 0;
}

}  // namespace tess::scene
