#pragma once
// Masks secrets in text bound for a log: session tokens in "token=" query values (access_token=,
// identityToken= too), JWT-shaped strings, and the members "authToken", "access_token", "token",
// "jwt", "identityToken", "password" and "friendsGamePass" of JSON text.

#include <string>
#include <string_view>

namespace tess {

std::string redact(std::string_view text);

}  // namespace tess
