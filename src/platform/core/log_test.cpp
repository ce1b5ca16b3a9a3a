#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tess {
namespace {

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("tess-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(Log, EveryLineIsRedactedBeforeAnySinkSeesIt) {
  ScopedLogCapture capture;
  auto events = std::make_shared<EventLogSink>();
  std::vector<std::string> seen;
  auto sub = events->onRecord.subscribe([&](const LogRecord& r) { seen.push_back(r.message); });
  Log::addSink(events);
  Log::info("socket up wss://h/socket/socketcluster/?token={}", "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOjF9.c2ln");
  Log::info("sent {}", R"({"event":"#setAuthToken","data":{"token":"abc"}})");
  Log::removeSink(events);
  EXPECT_FALSE(capture.contains("eyJ"));
  EXPECT_FALSE(capture.contains("abc"));
  EXPECT_TRUE(capture.contains("?token=***"));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], R"(sent {"event":"#setAuthToken","data":{"token":"***"}})");
}

TEST(Log, LinesBelowTheMinimumLevelAreDropped) {
  ScopedLogCapture capture;
  const LogLevel before = Log::minLevel();
  Log::setMinLevel(LogLevel::Warning);
  Log::info("quiet");
  Log::error("loud");
  Log::setMinLevel(before);
  auto records = capture.sink().records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, LogLevel::Error);
}

TEST(Log, LoggingFromInsideASinkIsDroppedInsteadOfDeadlocking) {
  ScopedLogCapture capture;
  auto events = std::make_shared<EventLogSink>();
  auto sub = events->onRecord.subscribe([](const LogRecord&) { Log::warning("echo"); });
  Log::addSink(events);
  Log::info("original");
  Log::removeSink(events);
  EXPECT_TRUE(capture.contains("original"));
  EXPECT_FALSE(capture.contains("echo"));
}

TEST(RotatingFileLogSink, RotatesAndKeepsAFixedNumberOfOldFiles) {
  TempDir dir;
  {
    RotatingFileLogSink sink(dir.path, "client", 300, 2);
    for (int i = 0; i < 40; ++i) sink.write(LogRecord{LogLevel::Info, "line " + std::to_string(i), {}});
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path / "client.log"));
  EXPECT_TRUE(std::filesystem::exists(dir.path / "client.1.log"));
  EXPECT_TRUE(std::filesystem::exists(dir.path / "client.2.log"));
  EXPECT_FALSE(std::filesystem::exists(dir.path / "client.3.log"));
  for (auto name : {"client.log", "client.1.log", "client.2.log"}) {
    EXPECT_LE(std::filesystem::file_size(dir.path / name), 300u) << name;
  }
  const std::string newest = readFile(dir.path / "client.log");
  EXPECT_NE(newest.find("INFO  line 39\n"), std::string::npos);
  EXPECT_EQ(readFile(dir.path / "client.2.log").find("line 39"), std::string::npos);
}

TEST(RotatingFileLogSink, AppendsAcrossRestartsAndFollowsXdgStateHome) {
  TempDir dir;
  {
    RotatingFileLogSink first(dir.path);
    first.write(LogRecord{LogLevel::Warning, "before restart", {}});
  }
  {
    RotatingFileLogSink second(dir.path);
    second.write(LogRecord{LogLevel::Error, "after restart", {}});
  }
  const std::string text = readFile(dir.path / "tessarine.log");
  EXPECT_LT(text.find("before restart"), text.find("after restart"));

  ::setenv("XDG_STATE_HOME", "/tmp/state-test", 1);
  EXPECT_EQ(RotatingFileLogSink::defaultDirectory(), std::filesystem::path("/tmp/state-test/tessarine"));
  ::unsetenv("XDG_STATE_HOME");
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(RotatingFileLogSink::defaultDirectory(), std::filesystem::path("/home/someone/.local/state/tessarine"));
}

TEST(RotatingFileLogSink, UnopenableDirectoryDropsLinesQuietly) {
  RotatingFileLogSink sink("/proc/definitely/not/here");
  sink.write(LogRecord{LogLevel::Info, "lost", {}});  // no crash, nothing thrown
  SUCCEED();
}

}  // namespace
}  // namespace tess
