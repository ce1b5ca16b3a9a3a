#pragma once
// Masks secrets in text bound for a log: session tokens in "token=" query values,
// JWT-shaped strings, and the members "authToken", "token", "jwt" and "password" of JSON text.

#include <string>
#include <string_view>

namespace tess {

std::string redact(std::string_view text);

}  // namespace tess
