#pragma once
// The client executable (tessarine) in a real window on a virtual display, against the test game
// server, as `scripts/run` starts it: server environment 2 pointed at the server and trusting its
// CA, in a folder of its own for the configuration, the preferences, the logs and crash reports.
// For the tests of the real window and the pacing benchmark.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tess::testing {

class ChildProcess;
class DevServer;
class VirtualDisplay;

class WindowedClient {
 public:
  // Starts `executable` with `arguments` after the configuration ones, with `preferences` (a JSON
  // object, e.g. {"language": "English"}) as the stored preferences when given. Throws
  // std::runtime_error when it cannot.
  WindowedClient(const std::string& executable, const VirtualDisplay& display, const DevServer& server,
                 const std::vector<std::string>& arguments = {}, const std::string& preferencesJson = {});
  // Ends the client; removes the folder unless keepFolder() was called.
  ~WindowedClient();
  WindowedClient(const WindowedClient&) = delete;
  WindowedClient& operator=(const WindowedClient&) = delete;

  ChildProcess& process() { return *process_; }
  const std::filesystem::path& folder() const { return folder_; }
  // servers.json and preferences.json are here.
  std::filesystem::path configFolder() const { return folder_ / "config"; }
  // The client's log file.
  std::filesystem::path logFile() const { return folder_ / "state" / "tessarine" / "tessarine.log"; }
  // Leaves the folder for the reader of a failure.
  void keepFolder() { keep_ = true; }

  // The client's window once it is shown; nullopt when none came within `timeout`.
  std::optional<unsigned long> waitForWindow(std::chrono::milliseconds timeout);

 private:
  const VirtualDisplay& display_;
  std::filesystem::path folder_;
  std::unique_ptr<ChildProcess> process_;
  bool keep_ = false;
};

}  // namespace tess::testing
