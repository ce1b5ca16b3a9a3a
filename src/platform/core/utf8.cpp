/*
 * Decodes, checks, repairs and encodes UTF-8. One function judges the sequence at a position, and
 * the whole-text loops step by the length it returns, which is at least 1, so they always reach
 * the end. Repair copies good sequences as they are and encodes U+FFFD for each bad byte.
 */
#include "platform/core/utf8.h"

namespace tess {

Utf8Sequence decodeUtf8At(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1, true};
  // The lead byte gives the length and the range of the second byte, which is what rules out
  // overlong forms (E0 80..9F, F0 80..8F), surrogates (ED A0..BF) and values above U+10FFFF
  // (F4 90..BF); C0, C1 and F5..FF never begin a sequence.
  std::size_t length = 0;
  char32_t cp = 0;
  // Bounds for the next byte; the lead byte may narrow them.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // The default result takes one byte, so the caller tries again at the very next one.
    return {};
  }
  // Catches a sequence cut off by the end of the text before any byte past it is read.
  if (length > text.size() - pos) return {};
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = byte(pos + k);
    if (next < low || next > high) return {};
    // Each further byte adds six bits: D4 B1 starts with 0x14, and 0x14 << 6 | 0x31 gives 0x531.
    cp = (cp << 6) | (next & 0x3F);
    // Only the second byte has a special range; later ones may be anything from 80 to BF.
    low = 0x80;
    high = 0xBF;
  }
  return {cp, length, true};
}

std::vector<char32_t> decodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  // Enough for any input, as each code point takes at least one byte.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Sequence s = decodeUtf8At(text, i);
    out.push_back(s.codePoint);
    i += s.length;
  }
  return out;
}

std::size_t utf8SequenceLength(std::string_view text, std::size_t i) { return decodeUtf8At(text, i).length; }

bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Sequence s = decodeUtf8At(text, i);
    if (!s.wellFormed) return false;
    i += s.length;
  }
  return true;
}

std::string toValidUtf8(std::string_view text) {
  std::string out;
  // Only a first guess: a bad byte grows to the three bytes of U+FFFD.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Sequence s = decodeUtf8At(text, i);
    if (s.wellFormed) {
      out.append(text.substr(i, s.length));
    } else {
      appendUtf8(kReplacementCharacter, out);
    }
    i += s.length;
  }
  return out;
}

void appendUtf8(char32_t cp, std::string& out) {
  // Comes first, so the branches below see only values that can be encoded.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // For 0x800 the three parts are 0, 0x20 and 0, which gives E0 A0 80.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace tess
