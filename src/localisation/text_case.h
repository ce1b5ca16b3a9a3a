#pragma once
// Culture-independent upper-casing of UTF-8 text for the scripts the texts use: Latin (Basic,
// Latin-1 and Extended-A), Cyrillic (with its supplement) and Armenian. Each code point maps
// to at most one code point (the simple case mapping), so letters without a single upper-case form,
// such as "ß" or the Armenian ligature "և", stay as they are. Bytes that are not valid UTF-8 are
// copied unchanged.

#include <string>
#include <string_view>

namespace tess {

char32_t UpperCaseCodePoint(char32_t c);
std::string UpperCase(std::string_view utf8);

}  // namespace tess
