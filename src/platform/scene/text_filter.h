#pragma once
// What an input field accepts, one typed character at a time, and the UTF-8 helpers it edits with.
// Lengths and positions count characters (code points), never bytes, so an Armenian or Cyrillic
// letter counts as one.
//
//   None          anything but control characters
//   Integer       digits, with one leading '-'
//   Decimal       digits, one '.', with one leading '-'
//   Alphanumeric  letters (Latin, Cyrillic, Armenian) and digits
//   Name          letters, single spaces between words, '-' and '\'' inside words; the first letter
//                 of each word is made upper case
//   Email         Latin letters, digits, the characters ! # $ % & ' * + - / = ? ^ _ ` { | } ~ . and
//                 one '@'

#include <string>
#include <string_view>

namespace tess::scene {

enum class ContentType { None, Integer, Decimal, Alphanumeric, Name, Email };

namespace utf8 {
// Number of code points (a malformed byte counts as one).
std::size_t length(std::string_view text);
// Byte offset of code point `index` (clamped to the end).
std::size_t byteOffset(std::string_view text, std::size_t index);
// The code point encoded as UTF-8 (U+FFFD for invalid values).
std::string encode(char32_t cp);
}  // namespace utf8

bool isLetter(char32_t cp);
// Upper case of a basic Latin, Cyrillic (U+0430..U+045F) or Armenian lower-case letter; anything
// else unchanged.
char32_t toUpper(char32_t cp);

// The character `cp` as it goes in at code point `index` of `text` under `type` (Name may change
// its case), or 0 when the type refuses it there.
char32_t acceptCharacter(ContentType type, std::string_view text, std::size_t index, char32_t cp);

}  // namespace tess::scene
