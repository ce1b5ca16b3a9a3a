/*
 * Prepares a temporary folder with the configuration and starts the client executable on a virtual
 * display with it. The files must be complete before the process starts, and at the end the
 * process goes before the folder. Window lookups are passed to the VirtualDisplay, which is held
 * by reference and must outlive this object.
 */
#include "testing/windowed_client.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "testing/child_process.h"
#include "testing/devserver.h"
#include "testing/virtual_display.h"

namespace tess::testing {

namespace fs = std::filesystem;

WindowedClient::WindowedClient(const std::string& executable, const VirtualDisplay& display, const DevServer& server,
                               const std::vector<std::string>& arguments, const std::string& preferencesJson)
    : display_(display) {
  // mkdtemp replaces the X's in place, so the string must be writable and holds the real path
  // afterwards.
  std::string pattern = (fs::temp_directory_path() / "tessarine-window-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the client");
  folder_ = pattern;

  // The shipped server list with the local environment pointed at the test server.
  fs::create_directories(configFolder());
  std::ifstream in(fs::path(TESSARINE_SOURCE_DIR) / "assets" / "config" / "servers.json");
  nlohmann::json servers = nlohmann::json::parse(in, nullptr, false);
  // Parsing without exceptions gives a discarded value for a missing file as well as for bad JSON,
  // so one check covers both.
  if (servers.is_discarded()) throw std::runtime_error("cannot read the shipped servers.json");
  servers["environments"]["Local"] = {{"host", fmt::format("127.0.0.1:{}", server.port())}, {"caFile", server.caFile()}};
  // The temporary stream is closed at the end of the statement, so the file is written out before
  // the client starts.
  std::ofstream(configFolder() / "servers.json") << servers.dump(2);
  if (!preferencesJson.empty()) std::ofstream(configFolder() / "preferences.json") << preferencesJson;

  std::vector<std::string> argv = {executable, "--config", configFolder().string(), "--server-env", "2"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // The two XDG folders keep the client's state and settings out of the user's home; logFile()
  // relies on the state path set here.
  process_ = std::make_unique<ChildProcess>(argv, std::map<std::string, std::string>{
                                                      {"DISPLAY", display.name()},
                                                      // The test script makes every test draw nowhere; this one needs the display.
                                                      {"SDL_VIDEODRIVER", "x11"},
                                                      {"SDL_AUDIODRIVER", "dummy"},
                                                      {"XDG_STATE_HOME", (folder_ / "state").string()},
                                                      {"XDG_CONFIG_HOME", (folder_ / "home").string()},
                                                  });
}

WindowedClient::~WindowedClient() {
  process_.reset();
  if (keep_) return;
  // The error_code overload reports a failed removal without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::optional<unsigned long> WindowedClient::waitForWindow(std::chrono::milliseconds timeout) {
  return display_.waitForWindow(process_->pid(), timeout);
}

}  // namespace tess::testing
