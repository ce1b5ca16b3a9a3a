#include "teams/name_pattern.h"

// GCC 12 warns, with the sanitizers on, of a member that "may be used uninitialized" deep inside
// <regex>'s own compiler; the engine initialises it. Only this file includes <regex>.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>

#include "platform/core/log.h"

namespace tess::teams {

struct NamePattern::Compiled {
  std::regex regex;
};

std::optional<NamePattern> NamePattern::Compile(const std::string& pattern) {
  if (pattern.empty()) return std::nullopt;
  try {
    NamePattern p;
    p.compiled_ = std::make_shared<const Compiled>(Compiled{std::regex(pattern, std::regex::ECMAScript)});
    return p;
  } catch (const std::regex_error& e) {
    Log::error("teams: the team-name pattern does not compile ({}); names are checked by their length alone", e.what());
    return std::nullopt;
  }
}

bool NamePattern::Matches(std::string_view text) const {
  return compiled_ && std::regex_match(text.begin(), text.end(), compiled_->regex);
}

}  // namespace tess::teams
