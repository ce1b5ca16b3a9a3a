#include "platform/sdk/crash_reporter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>

#include <unistd.h>

#include <fmt/format.h>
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

TEST(CrashReporterTest, TheReportsFileIsRotatedLikeTheLog) {
  const auto dir = scratch("rotated");
  CrashReporter reporter({.directory = dir, .maxFileBytes = 1000, .keptFiles = 2});
  const std::string message(150, 'm');
  for (int i = 0; i < 40; ++i) reporter.recordException(fmt::format("E{}", i), message);
  EXPECT_TRUE(std::filesystem::exists(dir / "reports.1.jsonl"));
  EXPECT_TRUE(std::filesystem::exists(dir / "reports.2.jsonl"));
  EXPECT_FALSE(std::filesystem::exists(dir / "reports.3.jsonl"));
  for (auto name : {"reports.jsonl", "reports.1.jsonl", "reports.2.jsonl"}) {
    EXPECT_LE(std::filesystem::file_size(dir / name), 1000u) << name;
  }
  // Whole lines on both sides of a rotation, the newest in the current file.
  auto current = readLines(reporter.reportFile());
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(current.back()["type"], "E39");
  auto older = readLines(dir / "reports.1.jsonl");
  ASSERT_FALSE(older.empty());
  EXPECT_EQ(std::stoi(older.back()["type"].get<std::string>().substr(1)) + 1,
            std::stoi(current.front()["type"].get<std::string>().substr(1)));
}

TEST(CrashReporterTest, TheLogIsOnDiskBeforeTheReportIs) {
  const auto dir = scratch("flushed");
  auto file = std::make_shared<RotatingFileLogSink>(dir, "client");
  Log::addSink(file);
  CrashReporter reporter({.directory = dir});
  for (int i = 0; i < 200; ++i) Log::info("what happened {}", i);
  reporter.recordException("LateException", "the end");
  std::ifstream in(dir / "client.log");
  std::stringstream text;
  text << in.rdbuf();
  Log::removeSink(file);
  EXPECT_NE(text.str().find("what happened 199\n"), std::string::npos);
  EXPECT_NE(text.str().find("crash reporter: LateException: the end"), std::string::npos);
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
