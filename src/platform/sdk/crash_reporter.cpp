/*
 * Records non-fatal errors in memory, in a file with one JSON object per line and, when a report
 * URL is set, by HTTP POST. recordException() drives it all: it snapshots the user id and custom
 * keys, logs, stores and appends, then posts. One mutex guards the options, keys, user id and kept
 * reports, so these calls may come from several threads. Logging the report and posting happen
 * outside that lock.
 */
#include "platform/sdk/crash_reporter.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <fmt/chrono.h>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/redact.h"
#include "platform/net/http_client.h"

namespace tess::sdk {
namespace {

// Limits the list in memory, not the file: the 101st report pushes out the oldest.
constexpr std::size_t kKeptReports = 100;

// UTC with milliseconds: 1500 ms after the epoch gives 1970-01-01T00:00:01.500Z.
std::string isoTime(std::chrono::system_clock::time_point time) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", fmt::gmtime(std::chrono::system_clock::to_time_t(time)), ms);
}

}  // namespace

nlohmann::json toJson(const CrashReport& report) {
  return nlohmann::json{{"time", isoTime(report.time)},
                        {"fatal", false},
                        {"type", report.type},
                        {"message", report.message},
                        {"userId", report.userId},
                        {"customKeys", report.customKeys}};
}

std::filesystem::path CrashReporter::defaultDirectory() {
  // A variable that is set but empty counts as unset, which avoids a path relative to the working
  // directory.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) {
    return std::filesystem::path(state) / "tessarine";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "state" / "tessarine";
  }
  return std::filesystem::temp_directory_path() / "tessarine";
}

CrashReporter::CrashReporter() : CrashReporter(Options{}) {}

CrashReporter::CrashReporter(Options options) : options_(std::move(options)) {}

void CrashReporter::setCustomKey(std::string key, std::string value) {
  std::lock_guard lock(mutex_);
  customKeys_[std::move(key)] = std::move(value);
}

void CrashReporter::setUserId(std::string userId) {
  std::lock_guard lock(mutex_);
  userId_ = std::move(userId);
}

void CrashReporter::recordException(std::string_view type, std::string_view message) {
  CrashReport report;
  {
    std::lock_guard lock(mutex_);
    // The message is redacted once here, so the log, the file and the post all carry the same
    // text.
    report = CrashReport{std::string(type), redact(message), userId_, customKeys_, std::chrono::system_clock::now()};
  }
  Log::warning("crash reporter: {}: {}", report.type, report.message);
  // What led up to the report is on disk before the report is.
  Log::flush();
  Options options;
  {
    std::lock_guard lock(mutex_);
    reports_.push_back(report);
    if (reports_.size() > kKeptReports) reports_.erase(reports_.begin());
    append(report);
    // The options are copied under the lock, so a configure() on another thread cannot change them
    // while the report is being posted.
    options = options_;
  }
  if (!options.reportUrl.empty()) post(report, options);
}

// Call with mutex_ held: it reads options_, and the size check, rotation and write must not
// interleave with another report.
void CrashReporter::append(const CrashReport& report) {
  std::error_code ec;
  std::filesystem::create_directories(options_.directory, ec);
  if (ec) {
    Log::error("crash reporter: cannot make {}: {}", options_.directory.string(), ec.message());
    return;
  }
  // Invalid UTF-8 is replaced, since the default handler would throw. The dump has no line breaks
  // of its own, so a report stays on one line.
  const std::string line = toJson(report).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  const auto size = std::filesystem::file_size(reportFile(), ec);
  // With a limit of 1000 bytes, a 950-byte file and a 100-byte line rotate first. A missing file
  // sets ec and skips this, and an empty one is not rotated even for an oversized line.
  if (!ec && size > 0 && size + line.size() > options_.maxFileBytes) {
    rotateNumberedFiles(options_.directory, "reports", ".jsonl", std::max(options_.keptFiles, 1));
  }
  std::ofstream out(reportFile(), std::ios::app);
  out << line;
  if (!out) Log::error("crash reporter: cannot write {}", reportFile().string());
}

void CrashReporter::post(const CrashReport& report, const Options& options) {
  net::HttpRequest request;
  request.method = "POST";
  request.url = options.reportUrl;
  request.headers = {{"Content-Type", "application/json"}};
  request.body = toJson(report).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  request.caFile = options.caFile;
  net::HttpClient& http = options.http ? *options.http : net::HttpClient::shared();
  // The callback captures nothing, so it does not depend on the report or the reporter still
  // existing. A failed post is logged and not retried here.
  http.send(std::move(request), [](net::HttpResponse response) {
    if (!response.succeeded()) {
      Log::warning("crash reporter: posting a report failed (status {}): {}", response.status,
                   response.error.empty() ? response.body : response.error);
    }
  });
}

std::filesystem::path CrashReporter::reportFile() const { return options_.directory / "reports.jsonl"; }

std::vector<CrashReport> CrashReporter::reports() const {
  std::lock_guard lock(mutex_);
  return reports_;
}

CrashReporter& CrashReporter::shared() {
  // Built on first use with default options, which hold until configure() is called.
  static CrashReporter reporter;
  return reporter;
}

void CrashReporter::configure(Options options) {
  std::lock_guard lock(mutex_);
  // Replaces the options as a whole; reports, keys and user id already held are kept.
  options_ = std::move(options);
}

}  // namespace tess::sdk
