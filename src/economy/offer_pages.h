#pragma once
// The addresses of the server's web-page offers. The session token goes only to pages of the
// operator: an https address whose host (and port) is one of the configured page hosts; any other
// address is refused, so the token never leaves for a host nobody vouched for.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/language.h"

namespace tess::economy {

// "HY", "EN" or "RU"; "" for any other value.
std::string_view offerLocaleCode(LanguageManager::Language language);

// Whether `url` is an https address on one of `hosts` ("name" or "name:port", compared without
// regard to case; "name" also matches "name:443"). User information ("user@host"), another scheme,
// another port and a host that only begins or ends like an allowed one are refused.
bool isOperatorPage(std::string_view url, const std::vector<std::string>& hosts);

// The address to load: `url` followed directly by the token, then "&locale=" and the code; nothing
// (logged, without the token) when the page is not the operator's.
std::optional<std::string> offerPageAddress(std::string_view url, std::string_view token, std::string_view locale,
                                            const std::vector<std::string>& hosts);

}  // namespace tess::economy
