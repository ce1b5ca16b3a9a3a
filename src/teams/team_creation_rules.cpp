/*
 * Decides whether typed team names and join conditions are acceptable, and turns the server's
 * refusal bodies into codes and player texts. The numeric field checks share one strict integer
 * parser, while the name check counts UTF-8 characters before running the compiled pattern. Bad
 * input yields an empty optional, an error mark or a refused name instead of an exception.
 */
#include "teams/team_creation_rules.h"

#include <algorithm>
#include <charconv>
#include <limits>

// The standard regular expressions' own code warns of uninitialised members under the sanitizer
// build's optimisation (a false alarm inside the library): quiet for this file's use of them only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>

#include <nlohmann/json.hpp>

#include "link/json_fields.h"
#include "localisation/text_case.h"
#include "localisation/texts.h"
#include "platform/core/log.h"

namespace tess::teams {

namespace lm = LanguageManager;

// Held through a shared pointer to const, so copies of a rule share one compiled pattern.
struct TeamNameRule::Pattern {
  std::regex regex;
};

namespace {

// Characters of UTF-8 text: every byte that does not continue a sequence.
std::size_t characters(std::string_view utf8) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx: "Ա" is D4 B1, where D4 is counted and B1 is not,
  // giving one character.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::optional<std::int32_t> integerAt(const nlohmann::json& j, std::initializer_list<const char*> path) {
  const nlohmann::json* at = &j;
  for (const char* key : path) {
    // Must come before the lookup below, since indexing a const object by a key it lacks is
    // undefined.
    if (!at->is_object() || !at->contains(key)) return std::nullopt;
    at = &(*at)[key];
  }
  if (!at->is_number_integer()) return std::nullopt;
  const auto v = at->get<std::int64_t>();
  // Read as 64 bits first, so 99999999999 is refused here rather than cut down to some other code.
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::optional<std::int32_t> refusalValue(const std::string& body, std::initializer_list<const char*> path) {
  std::string problem;
  auto json = link::fields::parse<nlohmann::json>(body, problem);
  if (!json) return std::nullopt;
  return integerAt(*json, path);
}

}  // namespace

std::optional<std::int32_t> ParseConditionValue(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  // Parsing stops at a stray character without an error: "12a" gives 12 with the position at "a",
  // so the end must be compared too.
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

bool LevelInError(std::string_view text, std::int32_t minJoinLevel, bool emptyIsError) {
  if (text.empty()) return emptyIsError;
  const auto value = ParseConditionValue(text);
  // Unreadable or overflowing text counts as an error, and testing that first keeps the
  // dereference valid.
  return !value || *value < minJoinLevel;
}

bool WinRateInError(std::string_view text, bool emptyIsError) {
  if (text.empty()) return emptyIsError;
  const auto value = ParseConditionValue(text);
  return !value || *value < 0 || *value > 100;
}

TeamNameRule::TeamNameRule(const link::TeamInfoResponseBody::CreateConfig& config)
    : min_(config.nameMinLength), max_(config.nameMaxLength) {
  try {
    pattern_ = std::make_shared<const Pattern>(Pattern{std::regex(config.nameRegExp, std::regex::ECMAScript)});
  } catch (const std::regex_error& e) {
    Log::error("teams: the team-name pattern does not compile ({}); only the lengths are checked", e.what());
    pattern_.reset();
  }
}

bool TeamNameRule::Accepts(std::string_view upperCased) const {
  const std::size_t length = characters(upperCased);
  // A negative minimum is raised to 0 before the cast, which would otherwise make it a huge
  // unsigned length.
  if (length < static_cast<std::size_t>(std::max(min_, 0))) return false;
  if (!upperCased.empty() && length > static_cast<std::size_t>(std::max(max_, 0))) return false;
  if (!pattern_) return true;
  try {
    // Matching can throw as well as compiling, when a pattern grows too complex for a name; such a
    // name is refused.
    return std::regex_search(upperCased.begin(), upperCased.end(), pattern_->regex);
  } catch (const std::regex_error& e) {
    Log::error("teams: the team-name pattern failed on a name ({})", e.what());
    return false;
  }
}

std::optional<std::string> NameRefusalText(std::int32_t message) {
  switch (message) {
    case 8: return lm::Team_Creation_Error_NameNotAllowed();
    case 1: return lm::Team_Creation_Error_NameInUse();
    case 0: return NamingRuleText();
    default: return std::nullopt;
  }
}

std::string NamingRuleText() { return lm::Team_Creation_ErrorMessage("  "); }

std::optional<std::int32_t> RefusalMessage(const std::string& body) { return refusalValue(body, {"response", "message"}); }

std::optional<std::int32_t> RefusalErrorCode(const std::string& body) { return refusalValue(body, {"errorCode"}); }

}  // namespace tess::teams

#pragma GCC diagnostic pop
