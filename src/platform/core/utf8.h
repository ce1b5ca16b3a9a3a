#pragma once
// UTF-8: the one validator and decoder of the code base, and encoding of single code points.
//
// A well-formed sequence is what RFC 3629 allows: the shortest form of a code point up to U+10FFFF
// that is not a surrogate. Every byte that does not begin a well-formed sequence (a stray
// continuation byte, a truncated sequence, an overlong form such as C0 80, a surrogate, a value
// above U+10FFFF) stands for one U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tess {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The sequence that starts at text[pos] (pos < text.size()).
struct Utf8Sequence {
  char32_t codePoint = kReplacementCharacter;  // U+FFFD for a malformed byte
  std::size_t length = 1;                      // bytes taken: 1 for a malformed byte
  bool wellFormed = false;
};
Utf8Sequence decodeUtf8At(std::string_view text, std::size_t pos);

// Code points of a UTF-8 string; a malformed byte becomes U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);
// Length in bytes of the UTF-8 sequence starting at text[i] (1 for a malformed byte).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i);
bool isValidUtf8(std::string_view text);
// The text with every malformed byte replaced by U+FFFD: always valid UTF-8, and `text` itself when
// it already was.
std::string toValidUtf8(std::string_view text);

// Appends the UTF-8 bytes of `cp`; a surrogate or a value above U+10FFFF is written as U+FFFD.
void appendUtf8(char32_t cp, std::string& out);

}  // namespace tess
