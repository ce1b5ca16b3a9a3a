#pragma once
// UTF-8 encoding of single code points.

#include <string>

namespace tess {

// Appends the UTF-8 bytes of `cp`; a surrogate or a value above U+10FFFF is written as U+FFFD.
void appendUtf8(char32_t cp, std::string& out);

}  // namespace tess
