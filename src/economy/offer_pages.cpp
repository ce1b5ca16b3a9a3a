/*
 * Decides which web-page offers may be loaded and builds their addresses. offerPageAddress first
 * asks isOperatorPage, which compares the host part of the address with the configured hosts, and
 * appends the token and locale only after a match.
 */
#include "economy/offer_pages.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"

namespace tess::economy {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// `head` must already be lower case; only `text` is lowered.
bool startsWithNoCase(std::string_view text, std::string_view head) {
  return text.size() >= head.size() && lower(text.substr(0, head.size())) == head;
}

}  // namespace

std::string_view offerLocaleCode(LanguageManager::Language language) {
  switch (language) {
    case LanguageManager::Language::Armenian: return "HY";
    case LanguageManager::Language::English: return "EN";
    case LanguageManager::Language::Russian: return "RU";
  }
  return "";
}

bool isOperatorPage(std::string_view url, const std::vector<std::string>& hosts) {
  constexpr std::string_view kScheme = "https://";
  if (!startsWithNoCase(url, kScheme)) return false;
  std::string_view rest = url.substr(kScheme.size());
  // The authority ends at the first of these characters, or at the end of the text. The backslash
  // counts because browsers read it as a slash in https addresses.
  const std::size_t end = rest.find_first_of("/?#\\");
  const std::string authority = lower(rest.substr(0, end));
  if (authority.empty() || authority.find_first_of("@ %\t\r\n") != std::string::npos) return false;
  for (const std::string& allowed : hosts) {
    const std::string a = lower(allowed);
    if (a.empty()) continue;
    if (authority == a) return true;
    // 443 is the default https port, so a host listed without a port also matches with it written
    // out.
    if (a.find(':') == std::string::npos && authority == a + ":443") return true;
  }
  return false;
}

std::optional<std::string> offerPageAddress(std::string_view url, std::string_view token, std::string_view locale,
                                            const std::vector<std::string>& hosts) {
  if (!isOperatorPage(url, hosts)) {
    Log::error("offers: the page {} is not on a host of the operator; it is skipped", url);
    return std::nullopt;
  }
  std::string address(url);
  address += token;
  address += "&locale=";
  address += locale;
  return address;
}

}  // namespace tess::economy
