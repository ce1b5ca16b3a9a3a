// The rules of creating a team apart from its screens: the name check, the condition fields, the
// refusal texts and codes, and the random draw of logo icons.
#include <gtest/gtest.h>

#include <set>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "teams/team_creation_rules.h"
#include "teams/team_logo.h"

namespace tess::teams {
namespace {

namespace lm = LanguageManager;

// Builds a server configuration around one pattern; the default lengths of 4 and 14 are the bounds
// the name cases below sit on.
link::TeamInfoResponseBody::CreateConfig rules(std::string pattern, int min = 4, int max = 14) {
  link::TeamInfoResponseBody::CreateConfig c;
  c.nameRegExp = std::move(pattern);
  c.nameMinLength = min;
  c.nameMaxLength = max;
  return c;
}

TEST(TeamCreationRules, ConditionValuesAreWholeIntegersWithinAnInt) {
  // An empty optional marks text that must be refused. 2147483647 is the largest 32-bit value and
  // 2147483648 the first beyond it; a leading space or plus sign is refused because the parser
  // skips neither.
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"40", 40},          {"0", 0},           {"-1", -1},           {"2147483647", 2147483647},
      {"2147483648", {}},  {"99999999999", {}}, {"", {}},             {"12a", {}},
      {" 5", {}},          {"+5", {}},         {"4.5", {}},
  };
  // The quotes make an empty text or a leading space visible in a failure message.
  for (const Case& c : cases) EXPECT_EQ(ParseConditionValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(TeamCreationRules, TheConditionFieldsAreMarkedByTheLocalRules) {
  // The lowest allowed level is 10 throughout, so "9" is marked and "10" is not. Win rates are
  // tried at both ends, 0 and 100, and one step outside each. "3000000000" is above the minimum
  // yet still marked, because it does not fit the integer.
  struct Case {
    const char* level;
    const char* winRate;
    bool typing;  // while typing an empty field is not an error; at the check it is
    bool levelBad, rateBad;
  } cases[] = {
      {"9", "50", true, true, false},      {"10", "100", true, false, false}, {"", "", true, false, false},
      {"", "", false, true, true},          {"10", "0", false, false, false},  {"12", "101", false, false, true},
      {"12", "-1", false, false, true},     {"3000000000", "40", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " / " + c.winRate + (c.typing ? " typing" : " checked"));
    // The flag is inverted: typing means that an empty field is not an error.
    EXPECT_EQ(LevelInError(c.level, 10, !c.typing), c.levelBad);
    EXPECT_EQ(WinRateInError(c.winRate, !c.typing), c.rateBad);
  }
}

TEST(TeamCreationRules, ANameNeedsThePatternAndItsLengthInCharacters) {
  const TeamNameRule rule(rules(R"(^[A-Z0-9\-_#* ]+$)"));
  // Stops the test here if the pattern failed to compile, since the cases would then be judged by
  // length alone.
  ASSERT_TRUE(rule.hasPattern());
  // Three letters fall short of 4, fourteen just fit and fifteen do not. The Armenian name has six
  // characters, so its length passes and the pattern refuses it. "red fox" fails because the rule
  // expects text already upper-cased and does not convert it.
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {
      {"ABC", false},           {"ABCD", true},   {"RED FOX #1", true}, {"ABCDEFGHIJKLMN", true},
      {"ABCDEFGHIJKLMNO", false}, {"", false},    {"ԱՐԱՐԱՏ", false},    {"red fox", false},
  };
  for (const Case& c : cases) EXPECT_EQ(rule.Accepts(c.name), c.ok) << c.name;
  // An empty field passes only where no least length is asked for.
  EXPECT_TRUE(TeamNameRule(rules(".*", 0, 14)).Accepts(""));
  // A match anywhere counts unless the pattern is anchored.
  EXPECT_TRUE(TeamNameRule(rules("[0-9]")).Accepts("TEAM7"));
}

TEST(TeamCreationRules, APatternThatDoesNotCompileLeavesTheLengthsCountedInCharacters) {
  // The unclosed bracket makes compilation throw; the constructor catches that and leaves the rule
  // without a pattern.
  const TeamNameRule rule(rules("([A-Z", 4, 6));
  EXPECT_FALSE(rule.hasPattern());
  EXPECT_TRUE(rule.Accepts("ԱՐԱՐԱՏ")) << "six letters, twelve bytes";
  // Three letters take six bytes, so counting bytes would wrongly accept this name within 4 to 6.
  EXPECT_FALSE(rule.Accepts("ԱՐԱ"));
  // Nine letters, over the maximum of 6.
  EXPECT_FALSE(rule.Accepts("ԱՐԱՐԱՏՅԱՆ"));
}

TEST(TeamCreationRules, RefusalsReadTheirReasonAndTheirText) {
  // The expected texts are English, so the language is set before any of them is asked for.
  lm::ApplyStoredLanguage(lm::Language::English);
  EXPECT_EQ(NameRefusalText(8), "This name is not allowed");
  EXPECT_EQ(NameRefusalText(1), "This name is already in use. Please try another one");
  EXPECT_EQ(NameRefusalText(0), "Latin characters, digits and punctuation (-_#*).  \nName length should be from 4 to 14");
  // A code without a name text gives none, leaving the caller to handle it.
  EXPECT_EQ(NameRefusalText(2), std::nullopt);
  // The two codes are read independently: a body without "response" still yields its error code 9.
  // A quoted "3" is not taken for a number, and broken JSON, an empty body or a top-level array
  // gives none for both.
  struct Case {
    const char* body;
    std::optional<std::int32_t> message, code;
  } cases[] = {
      {R"({"errorCode": 15, "response": {"success": false, "message": 3}})", 3, 15},
      {R"({"errorCode": 9})", {}, 9},
      {R"({"response": {"message": "3"}})", {}, {}},
      {R"({"errorCode": 99999999999})", {}, {}},
      {"<html>busy</html>", {}, {}},
      {"", {}, {}},
      {"[1]", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RefusalMessage(c.body), c.message) << c.body;
    EXPECT_EQ(RefusalErrorCode(c.body), c.code) << c.body;
  }
  // Language is shared state, so Armenian is set again for later tests. The checks above do not
  // end the test on a mismatch, so this line is still reached.
  lm::ApplyStoredLanguage(lm::Language::Armenian);
}

TEST(TeamLogoRules, SetsAreFoundByTheirRangeAndTheirServerName) {
  // Both sides of a range edge are tried: 20 still belongs to the first set and 21 opens the
  // second; 60 and 61 do the same for the last two. Icon 0 belongs to no set.
  EXPECT_EQ(SetTypeOfIcon(0), std::nullopt);
  EXPECT_EQ(SetTypeOfIcon(1), SetType::Main);
  EXPECT_EQ(SetTypeOfIcon(20), SetType::Main);
  EXPECT_EQ(SetTypeOfIcon(21), SetType::Brutal);
  EXPECT_EQ(SetTypeOfIcon(60), SetType::Gentlemen);
  EXPECT_EQ(SetTypeOfIcon(61), SetType::Cool);
  EXPECT_EQ(SetTypeOfName("main-set"), SetType::Main);
  EXPECT_EQ(SetTypeOfName("brutal-set"), SetType::Brutal);
  EXPECT_EQ(SetTypeOfName("gentleman-set"), SetType::Gentlemen);
  EXPECT_EQ(SetTypeOfName("cool-set"), SetType::Cool);
  // The server name must match in full; a shortened one finds no set.
  EXPECT_EQ(SetTypeOfName("main"), std::nullopt);
}

TEST(TeamLogoRules, DrawsAreDistinctOwnedIconsNotYetTakenAndEndWhenTheyRunOut) {
  const std::vector<std::int32_t> main = {1, 2, 3, 4, 5};
  const std::vector<std::int32_t> brutal = {21, 22};
  // The random source takes the number of choices and returns an index, so a fixed answer makes
  // each draw predictable.
  auto first = [](int) { return 0; };  // the worst luck: always the first choice
  EXPECT_EQ(DrawIcons({main}, {}, 3, first), (std::vector<std::int32_t>{1, 2, 3}));
  // With 1 and 3 taken, the first free icons are 2, 4 and 5.
  EXPECT_EQ(DrawIcons({main}, {1, 3}, 3, first), (std::vector<std::int32_t>{2, 4, 5}));
  EXPECT_EQ(DrawIcons({{1, 2, 3}}, {1, 2}, 3, first), (std::vector<std::int32_t>{3})) << "two are taken: one is left";
  EXPECT_TRUE(DrawIcons({}, {}, 3, first).empty());
  auto last = [](int n) { return n - 1; };
  // Taking the last choice empties the second list with 22 and 21, then the draw goes on to 5 from
  // the first.
  EXPECT_EQ(DrawIcons({main, brutal}, {}, 3, last), (std::vector<std::int32_t>{22, 21, 5}));
  // An out-of-range answer of the random source is clamped, never read past the lists.
  EXPECT_EQ(DrawIcons({brutal}, {}, 2, [](int) { return 99; }), (std::vector<std::int32_t>{22, 21}));
}

}  // namespace
}  // namespace tess::teams
