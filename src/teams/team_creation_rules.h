#pragma once
// The rules of creating a team and of its join conditions, apart from any screen: the team-name
// check (the server's pattern, the length in characters, the text upper-cased letter by letter),
// the local checks of the two condition fields, and the texts of the server's refusals.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "link/team_records.h"

namespace tess::teams {

// Reads a whole decimal integer ("-3", "40"); none for an empty text, stray characters or a value
// beyond a 32-bit int.
std::optional<std::int32_t> ParseConditionValue(std::string_view text);

// Join conditions typed by the player: a level below the lowest allowed is an error, as is a win
// rate outside 0 to 100. An empty field is an error only when `emptyIsError` (at the creation's
// check; while typing it is not).
bool LevelInError(std::string_view text, std::int32_t minJoinLevel, bool emptyIsError);
bool WinRateInError(std::string_view text, bool emptyIsError);

class TeamNameRule {
 public:
  // Compiles the server's pattern (ECMAScript); a pattern that does not compile is logged and the
  // lengths alone decide.
  explicit TeamNameRule(const link::TeamInfoResponseBody::CreateConfig& config);

  // Whether the upper-cased name passes: the pattern finds a match in it, it holds at least the
  // least number of characters, and at most the most (or is empty).
  bool Accepts(std::string_view upperCased) const;
  bool hasPattern() const { return pattern_ != nullptr; }

 private:
  struct Pattern;  // the compiled std::regex, kept out of this header
  std::shared_ptr<const Pattern> pattern_;
  std::int32_t min_ = 0, max_ = 0;
};

// The text of a name refused by the server (reason 8, 1 or 0); none for any other reason.
std::optional<std::string> NameRefusalText(std::int32_t message);
// The naming rule's text, with its line break.
std::string NamingRuleText();

// The reason code of a refusal body ({"response": {"message": n}}); none when it cannot be read.
std::optional<std::int32_t> RefusalMessage(const std::string& body);
// The error code of a refusal body ({"errorCode": n}); none when it cannot be read.
std::optional<std::int32_t> RefusalErrorCode(const std::string& body);

}  // namespace tess::teams
