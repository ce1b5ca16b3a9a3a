#pragma once
// The command line of the tessarine executable.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tess::app {

struct CommandLine {
  bool headless = false;          // draw off-screen with the software renderer; no display needed
  std::string screenshot;         // write the frame as PNG once the scene has settled, then exit
  std::optional<int> frames;      // stop after this many frames
  std::string templateName;       // developer tool: render one UI template (or show it live)
  std::optional<int> serverEnv;   // 0 Live, 1 Test, 2 Local (the test server), 3, 4
  std::string configDir;          // servers.json and the preferences live here
  bool verbose = false;           // log Debug lines too (as the "verboseLog" preference does)
  bool diagnostics = false;       // development builds: the diagnostics overlay over every screen
  bool frameStatistics = false;   // a live window logs once a second the frames run and drawn (benchmarks)
  bool help = false;
};

struct ParsedCommandLine {
  std::optional<CommandLine> options;  // nothing when the line was refused
  std::string error;                   // why it was refused
};

ParsedCommandLine parseCommandLine(const std::vector<std::string_view>& args);
std::string usageText();

}  // namespace tess::app
