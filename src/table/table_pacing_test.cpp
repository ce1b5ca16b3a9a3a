// The test server paces a game so that each event arrives when the client's animation for the one
// before is over. Its pacing table must wait at least as long as each animation it covers, or the
// end-to-end tests see events land in the middle of an animation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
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
  const std::string table = source.substr(begin, end - begin);
  const std::regex entry(R"((\w+):\s*(\d+))");
  for (auto it = std::sregex_iterator(table.begin(), table.end(), entry); it != std::sregex_iterator(); ++it)
    pace[(*it)[1].str()] = std::stod((*it)[2].str()) / 1000.0;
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
