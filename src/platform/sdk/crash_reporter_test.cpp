#include "platform/sdk/crash_reporter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "testing/devserver.h"

namespace tess::sdk {
namespace {

std::filesystem::path scratch(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("tess-crash-" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(dir);
  return dir;
}

std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(CrashReporterTest, ReportsAreAppendedAsJsonLinesWithKeysAndUser) {
  CrashReporter reporter({.directory = scratch("lines")});
  reporter.recordException("FirstException", "before sign-in");
  reporter.setUserId("1234");
  reporter.setCustomKey("user", "1234");
  reporter.recordException("SecondException", "Սխալ: ошибка");

  auto lines = readLines(reporter.reportFile());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["type"], "FirstException");
  EXPECT_EQ(lines[0]["userId"], "");
  EXPECT_TRUE(lines[0]["customKeys"].empty());
  EXPECT_EQ(lines[1]["type"], "SecondException");
  EXPECT_EQ(lines[1]["message"], "Սխալ: ошибка");
  EXPECT_EQ(lines[1]["userId"], "1234");
  EXPECT_EQ(lines[1]["customKeys"]["user"], "1234");
  EXPECT_EQ(lines[1]["fatal"], false);
  EXPECT_EQ(reporter.reports().size(), 2u);
}

TEST(CrashReporterTest, TokensInAMessageAreMasked) {
  CrashReporter reporter({.directory = scratch("redact")});
  const std::string token =
      "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJ1c2VySWQiOjQyfQ.c2lnbmF0dXJlc2lnbmF0dXJlc2ln";
  reporter.recordException("WebsocketMessageException", "frame {\"token\":\"" + token + "\"}");
  auto lines = readLines(reporter.reportFile());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["message"].get<std::string>().find(token), std::string::npos) << lines[0]["message"];
}

TEST(CrashReporterTest, AnUnwritableDirectoryIsLoggedNotFatal) {
  auto blocker = scratch("blocked");
  std::filesystem::create_directories(blocker.parent_path());
  std::ofstream(blocker) << "a file where the directory should be";
  CrashReporter reporter({.directory = blocker / "sub"});
  ScopedLogCapture log;
  reporter.recordException("E", "m");
  EXPECT_TRUE(log.contains("crash reporter: cannot"));
  EXPECT_EQ(reporter.reports().size(), 1u);
}

TEST(CrashReporterTest, DefaultDirectoryFollowsXdgStateHome) {
  const char* old = std::getenv("XDG_STATE_HOME");
  std::string saved = old ? old : "";
  ::setenv("XDG_STATE_HOME", "/tmp/state-here", 1);
  EXPECT_EQ(CrashReporter::defaultDirectory(), std::filesystem::path("/tmp/state-here/tessarine"));
  if (old) {
    ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
}

TEST(CrashReporterTest, ReportsArePostedWhenAnAddressIsConfigured) {
  tess::testing::DevServer server;
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<net::HttpClient::Task> tasks;
  net::HttpClient http([&](net::HttpClient::Task task) {
    std::lock_guard lock(mutex);
    tasks.push_back(std::move(task));
    ready.notify_all();
  });
  CrashReporter reporter({.directory = scratch("post"),
                          .reportUrl = server.httpsBase() + "/crash-reports",
                          .caFile = server.caFile(),
                          .http = &http});
  reporter.setCustomKey("user", "7");
  reporter.recordException("BuyChipsRequestFailedException", "m");
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(ready.wait_for(lock, std::chrono::seconds(20), [&] { return !tasks.empty(); }));
  }
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/crash-reports");
  auto body = nlohmann::json::parse(requests[0].body);
  EXPECT_EQ(body["type"], "BuyChipsRequestFailedException");
  EXPECT_EQ(body["customKeys"]["user"], "7");
}

}  // namespace
}  // namespace tess::sdk
