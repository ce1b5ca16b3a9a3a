#pragma once
// The crash reporter: custom keys, the user id, and non-fatal reports of exceptions. Each report is
// written as one JSON line to <directory>/reports.jsonl and, when a report address is configured,
// posted there as JSON. A report's message passes the log redactor first, so tokens never reach
// the file or the address. The file is rotated like the log (reports.1.jsonl and older, a fixed
// number kept), and the log's queued lines are written out before a report is. Safe from any thread.

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tess::net {
class HttpClient;
}

namespace tess::sdk {

struct CrashReport {
  std::string type;     // the exception's type name
  std::string message;  // redacted
  std::string userId;
  std::map<std::string, std::string> customKeys;
  std::chrono::system_clock::time_point time;
};

nlohmann::json toJson(const CrashReport& report);

class CrashReporter {
 public:
  struct Options {
    std::filesystem::path directory = defaultDirectory();
    // Where reports are posted (https://...); empty: only the file.
    std::string reportUrl{};
    std::string caFile{};
    // The client that posts; nullptr: net::HttpClient::shared().
    net::HttpClient* http = nullptr;
    // reports.jsonl is renamed to reports.1.jsonl when it would pass this; keptFiles old ones stay.
    std::size_t maxFileBytes = 1024 * 1024;
    int keptFiles = 3;
  };

  // $XDG_STATE_HOME/tessarine, or ~/.local/state/tessarine.
  static std::filesystem::path defaultDirectory();

  CrashReporter();
  explicit CrashReporter(Options options);

  void setCustomKey(std::string key, std::string value);
  void setUserId(std::string userId);
  // Records a non-fatal report. A file that cannot be written gives a logged error, nothing more.
  void recordException(std::string_view type, std::string_view message);

  std::filesystem::path reportFile() const;
  // The last 100 reports recorded by this object, oldest first.
  std::vector<CrashReport> reports() const;

  // The process-wide reporter (file only until configure() names an address).
  static CrashReporter& shared();
  // Replaces the shared reporter's options; keys and user id stay.
  void configure(Options options);

 private:
  void append(const CrashReport& report);
  void post(const CrashReport& report, const Options& options);

  mutable std::mutex mutex_;
  Options options_;
  std::string userId_;
  std::map<std::string, std::string> customKeys_;
  std::vector<CrashReport> reports_;
};

}  // namespace tess::sdk
