// The test server paces a game so that each event arrives when the client's animation for the one
// before is over. Its pacing table must wait at least as long as each animation it covers, or the
// end-to-end tests see events land in the middle of an animation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "shell/durations.h"
#include "table/durations.h"

namespace tess::table {
namespace {

// The "name: milliseconds" entries of the test server's pacing table.
std::map<std::string, double> serverPacing() {
  const auto path = std::filesystem::path(TESSARINE_SOURCE_DIR) / "tools" / "devserver" / "lib" / "game" / "pacing.js";
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::stringstream text;
  text << in.rdbuf();
  const std::string source = text.str();
  const auto begin = source.find("Object.freeze({");
  const auto end = source.find("});", begin);
  EXPECT_NE(begin, std::string::npos) << path << " holds no frozen pacing table";
  std::map<std::string, double> pace;
  if (begin == std::string::npos || end == std::string::npos) return pace;
  // One entry a line: `name: 1600,` (a comment may follow, and lines of comment only).
  std::istringstream table(source.substr(begin, end - begin));
  for (std::string line; std::getline(table, line);) {
    const auto nameAt = line.find_first_not_of(' ');
    const auto colon = line.find(':');
    if (nameAt == std::string::npos || colon == std::string::npos || colon <= nameAt) continue;
    const std::string name = line.substr(nameAt, colon - nameAt);
    if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) continue;
    const auto digits = line.find_first_not_of(' ', colon + 1);
    const auto digitsEnd = line.find_first_not_of("0123456789", digits);
    if (digits == std::string::npos || digitsEnd == digits) continue;
    pace[name] = std::stod(line.substr(digits, digitsEnd - digits)) / 1000.0;
  }
  return pace;
}

TEST(TestServerPacing, EachWaitCoversTheClientAnimationItFollows) {
  const std::map<std::string, double> pace = serverPacing();
  struct Covered {
    const char* wait;
    const char* animation;
    double seconds;
  };
  using namespace durations;
  const Covered cases[] = {
      {"playersInfo", "the lobby's fade into the table", shell::durations::kToTableDelay + shell::durations::kScreenFade},
      {"deal", "the four greetings", 3 * kGreetingStep},
      {"bazar", "the deal", kDeal},
      {"play", "the contract's bid circle", kBidRevealDelay + kBidCircleGrow},
      {"afterTrick", "a trick's collection", kTrickCollectWait + kTrickCollect},
      {"roundEnd", "the last trick's collection", kTrickCollectWait + kTrickCollect},
      {"showAnnouncement", "an announcement's cards", kAnnouncedShown},
      {"nextDeal", "the global score's count after the round's sheet", kScoreCountDelay + kScoreCount},
  };
  for (const Covered& c : cases) {
    SCOPED_TRACE(c.wait);
    const auto it = pace.find(c.wait);
    ASSERT_NE(it, pace.end()) << "the pacing table has no \"" << c.wait << "\"";
    EXPECT_GE(it->second + 1e-6, c.seconds) << "\"" << c.wait << "\" is shorter than " << c.animation;
  }
}

}  // namespace
}  // namespace tess::table
