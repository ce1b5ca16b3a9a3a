#pragma once
// The team-name pattern the team server sends (ECMAScript syntax), compiled once and matched
// whole. The regular-expression engine stays inside name_pattern.cpp.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tess::teams {

class NamePattern {
 public:
  // None, logged, when the pattern is empty or does not compile.
  static std::optional<NamePattern> Compile(const std::string& pattern);
  bool Matches(std::string_view text) const;

 private:
  struct Compiled;
  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace tess::teams
