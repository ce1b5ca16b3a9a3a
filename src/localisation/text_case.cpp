#include "localisation/text_case.h"

#include <cstddef>
#include <cstdint>

#include "platform/core/utf8.h"

namespace tess {
namespace {

// In the blocks of (upper, lower) pairs starting at `first`, the lower-case letter is the second of
// its pair and its upper-case form the code point before it.
bool isSecondOfPair(char32_t c, char32_t first, char32_t last) {
  return c >= first && c <= last && (c - first) % 2 == 1;
}

char32_t latinUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if ((c >= 0x00E0 && c <= 0x00FE) && c != 0x00F7) return c - 0x20;
  if (c == 0x00FF) return 0x0178;
  if (c == 0x0131) return U'I';  // dotless i
  if (c == 0x017F) return U'S';  // long s
  if (isSecondOfPair(c, 0x0100, 0x012F)) return c - 1;
  if (isSecondOfPair(c, 0x0132, 0x0137)) return c - 1;
  if (isSecondOfPair(c, 0x0139, 0x0148)) return c - 1;
  if (isSecondOfPair(c, 0x014A, 0x0177)) return c - 1;
  if (isSecondOfPair(c, 0x0179, 0x017E)) return c - 1;
  return c;
}

char32_t cyrillicUpper(char32_t c) {
  if (c >= 0x0430 && c <= 0x044F) return c - 0x20;
  if (c >= 0x0450 && c <= 0x045F) return c - 0x50;
  if (isSecondOfPair(c, 0x0460, 0x0481)) return c - 1;
  if (isSecondOfPair(c, 0x048A, 0x04BF)) return c - 1;
  if (c == 0x04CF) return 0x04C0;  // palochka
  if (isSecondOfPair(c, 0x04C1, 0x04CE)) return c - 1;
  if (isSecondOfPair(c, 0x04D0, 0x052F)) return c - 1;
  return c;
}

char32_t armenianUpper(char32_t c) {
  if (c >= 0x0561 && c <= 0x0586) return c - 0x30;
  return c;
}

}  // namespace

char32_t UpperCaseCodePoint(char32_t c) {
  if (c < 0x0250) return latinUpper(c);
  if (c >= 0x0400 && c < 0x0530) return cyrillicUpper(c);
  if (c >= 0x0530 && c < 0x0590) return armenianUpper(c);
  return c;
}

std::string UpperCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // A malformed byte is copied as it is.
    const Utf8Sequence s = decodeUtf8At(utf8, pos);
    if (s.wellFormed) {
      appendUtf8(UpperCaseCodePoint(s.codePoint), out);
    } else {
      out += utf8[pos];
    }
    pos += s.length;
  }
  return out;
}

}  // namespace tess
