/*
 * Runs the log once for each combination of flag and preference, writing to a real file in a
 * per-process temporary directory, and reads that file back once the log object is gone.
 */
#include "app/run_log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace tess::app {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RunLog, InfoUnlessTheFlagOrThePreferenceAsksForDebugAndTheFileIsCompleteWhenTheRunEnds) {
  struct Case {
    const char* name;
    bool verbose;
    std::optional<int> preference;
    bool debugLogged;
  };
  const Case cases[] = {
      {"default", false, std::nullopt, false},
      {"--verbose", true, std::nullopt, true},
      {"verboseLog 1", false, 1, true},
      {"verboseLog 0", false, 0, false},
  };
  const fs::path dir = fs::temp_directory_path() / ("tess-runlog-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    // Starts each case without the previous one's file, whose debug line could otherwise be found
    // again.
    fs::remove_all(dir);
    {
      RunLog log(c.verbose, dir);
      MemoryPreferences preferences;
      if (c.preference) preferences.setInt(RunLog::kVerboseLogKey, *c.preference);
      log.applyPreferences(preferences);
      for (int i = 0; i < 200; ++i) Log::info("info line {}", i);
      Log::debug("debug line");
    }
    const std::string text = readFile(dir / "tessarine.log");
    EXPECT_NE(text.find("info line 199\n"), std::string::npos) << c.name;
    EXPECT_EQ(text.find("debug line") != std::string::npos, c.debugLogged) << c.name;
  }
  fs::remove_all(dir);
  // The level is static and the log's destructor does not restore it, so it is put back for later
  // tests.
  Log::setMinLevel(LogLevel::Info);
}

}  // namespace
}  // namespace tess::app
