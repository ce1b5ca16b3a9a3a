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

// Decodes one well-formed UTF-8 sequence at `pos`; false for anything else (the byte is then
// copied as it is).
bool decode(std::string_view s, std::size_t pos, char32_t& out, std::size_t& length) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  std::uint8_t lead = byte(pos);
  char32_t minimum = 0;
  if (lead < 0x80) {
    out = lead;
    length = 1;
    return true;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    out = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    out = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    out = lead & 0x07;
    minimum = 0x10000;
  } else {
    return false;
  }
  if (pos + length > s.size()) return false;
  for (std::size_t i = 1; i < length; ++i) {
    std::uint8_t next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return false;
    out = (out << 6) | (next & 0x3F);
  }
  if (out < minimum || out > 0x10FFFF || (out >= 0xD800 && out <= 0xDFFF)) return false;
  return true;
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
    char32_t c = 0;
    std::size_t length = 1;
    if (decode(utf8, pos, c, length)) {
      appendUtf8(UpperCaseCodePoint(c), out);
      pos += length;
    } else {
      out += utf8[pos];
      ++pos;
    }
  }
  return out;
}

}  // namespace tess
