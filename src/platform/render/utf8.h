#pragma once
// UTF-8 decoding for glyph checks and line breaking.

#include <string>
#include <string_view>
#include <vector>

namespace tess::render {

// Code points of a UTF-8 string; a malformed byte becomes U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);
// Length in bytes of the UTF-8 sequence starting at text[i] (1 for a malformed byte).
size_t utf8SequenceLength(std::string_view text, size_t i);

}  // namespace tess::render
