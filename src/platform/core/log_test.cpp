/*
 * Drives the log from both ends: lines go in through Log's static calls or straight into a sink,
 * and the checks read what came out in a memory sink, an event subscriber, a file or a pipe. Log's
 * sinks and minimum level are process-wide, so tests remove the sinks they add and
 * ScopedLogCapture undoes its own changes when its scope ends. A file sink only queues in write(),
 * so tests that read a regular log file first flush or destroy the sink.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tess {
namespace {

// A file that cannot be opened yields an empty string, so a search for an expected line fails the
// check instead of throwing.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Names a directory after the seed and the running test and clears leftovers, but does not create
// it. Declare it before the sink, so that the sink is destroyed, and its file closed, before the
// directory is removed.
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
  // The URL token is caught by its "token=" prefix and masked up to the end of the line; the JSON
  // one is caught by its member name, so even a short value like abc is hidden.
  EXPECT_FALSE(capture.contains("eyJ"));
  EXPECT_FALSE(capture.contains("abc"));
  EXPECT_TRUE(capture.contains("?token=***"));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], R"(sent {"event":"#setAuthToken","data":{"token":"***"}})");
}

TEST(Log, LinesBelowTheMinimumLevelAreDroppedAndDebugLinesAreOffUnlessAskedFor) {
  {
    ScopedLogCapture capture;
    EXPECT_EQ(Log::minLevel(), LogLevel::Info);
    Log::debug("chatty");
    Log::info("normal");
    ASSERT_EQ(capture.sink().records().size(), 1u);
    EXPECT_EQ(capture.sink().records()[0].message, "normal");
  }
  {
    ScopedLogCapture capture(LogLevel::Warning);
    Log::info("quiet");
    Log::error("loud");
    auto records = capture.sink().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, LogLevel::Error);
  }
  {
    ScopedLogCapture capture(LogLevel::Debug);
    Log::debug("chatty");
    EXPECT_TRUE(capture.contains("chatty"));
  }
  // Each capture put back the level it had replaced, so the default holds again for later tests.
  EXPECT_EQ(Log::minLevel(), LogLevel::Info);
}

TEST(Log, LoggingFromInsideASinkIsDroppedInsteadOfDeadlocking) {
  ScopedLogCapture capture;
  auto events = std::make_shared<EventLogSink>();
  // The handler runs under the log's lock on the logging thread, so this nested warning would wait
  // for itself if it were not dropped.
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
    // At most 300 bytes a file and two old files. The inner scope matters: the destructor waits
    // for the writer, so every rotation is finished before the files are inspected.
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
  // Older files shift to higher numbers, so the last line written cannot be in the highest one.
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
  // Both sinks use the default name and so the same file; the second must append, not truncate,
  // for the first line to survive ahead of its own.
  EXPECT_LT(text.find("before restart"), text.find("after restart"));

  ::setenv("XDG_STATE_HOME", "/tmp/state-test", 1);
  EXPECT_EQ(RotatingFileLogSink::defaultDirectory(), std::filesystem::path("/tmp/state-test/tessarine"));
  ::unsetenv("XDG_STATE_HOME");
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(RotatingFileLogSink::defaultDirectory(), std::filesystem::path("/home/someone/.local/state/tessarine"));
}

TEST(RotatingFileLogSink, FlushReturnsOnceTheQueuedLinesAreInTheFile) {
  TempDir dir;
  auto sink = std::make_shared<RotatingFileLogSink>(dir.path, "client");
  sink->write(LogRecord{LogLevel::Info, "written directly", {}});
  sink->flush();
  // The sink still has the file open here, so flush() must also push out buffered output for a
  // second reader to see the line.
  EXPECT_NE(readFile(dir.path / "client.log").find("written directly\n"), std::string::npos);

  // Log::flush() reaches every sink the log writes to.
  Log::addSink(sink);
  for (int i = 0; i < 100; ++i) Log::info("through the log {}", i);
  Log::flush();
  EXPECT_NE(readFile(dir.path / "client.log").find("through the log 99\n"), std::string::npos);
  // The log shares ownership of the sink; left registered, it would outlive the directory and
  // receive the lines of later tests.
  Log::removeSink(sink);
}

TEST(Log, RichTextTagsLeaveTheFileButNotWhatTheConsoleReads) {
  // The fourth case must come through unchanged: loose angle brackets, a colour tag with no
  // colour, one cut short by another bracket, and an italic tag, which is not among the tags
  // removed.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"<color=red> \u25BC </color> {\"event\":14}", " \u25BC  {\"event\":14}"},
      {"<color=#EECDABFF>12</color> VIP days", "12 VIP days"},
      {"<b>bold</b> and <color=blue>blue</color>", "bold and blue"},
      {"a < b and c > d, <color=> <color=red <i>x</i>", "a < b and c > d, <color=> <color=red <i>x</i>"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(plainText(in), out) << in;

  TempDir dir;
  auto file = std::make_shared<RotatingFileLogSink>(dir.path, "client");
  auto console = std::make_shared<MemoryLogSink>();
  Log::addSink(file);
  Log::addSink(console);
  // The JSON is passed as an argument because braces in the format string itself would be read as
  // fmt placeholders.
  Log::info("<color=green> \u25B2 </color> {}", "{\"event\":8}");
  Log::flush();
  Log::removeSink(console);
  Log::removeSink(file);
  // Three spaces follow INFO: two from the level column and one that stood between the opening tag
  // and the arrow. Likewise the spaces on both sides of the closing tag remain.
  EXPECT_NE(readFile(dir.path / "client.log").find("INFO   \u25B2  {\"event\":8}\n"), std::string::npos)
      << readFile(dir.path / "client.log");
  EXPECT_TRUE(console->contains("<color=green> \u25B2 </color>"));
}

// The file is a pipe nobody reads: the writer thread is stuck in a write. Logging goes on without
// waiting; what does not fit the queue is dropped and counted, and once the pipe is read everything
// queued arrives in order.
TEST(RotatingFileLogSink, ASlowDiskNeverHoldsUpTheCallerAndTheQueueIsBounded) {
  TempDir dir;
  std::filesystem::create_directories(dir.path);
  const auto pipe = dir.path / "client.log";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opening a pipe for writing waits until a reader exists, and opening it for reading would wait
  // for a writer without O_NONBLOCK.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);  // so the sink can open its end
  ASSERT_GE(reader, 0);
  // The 1 GiB file limit keeps rotation out of this test, since a rotation would rename the pipe.
  auto sink = std::make_unique<RotatingFileLogSink>(dir.path, "client", 1u << 30, 1, /*maxQueuedBytes=*/64 * 1024);
  const std::string filler(100, 'x');
  // About 1 MB: far more than the pipe (64 KB) and the queue (64 KB) hold together.
  for (int i = 0; i < 10000; ++i) sink->write(LogRecord{LogLevel::Info, fmt::format("line {} {}", i, filler), {}});

  std::string text;
  // The destructor waits for the queue to drain, which needs this thread to read the pipe;
  // resetting the sink here directly would block both sides.
  std::thread closer([&] { sink.reset(); });  // writes out the queue, then closes the pipe
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the writer never closed the pipe";
    pollfd p{reader, POLLIN, 0};
    // The 100 ms timeout brings the loop back to the deadline check even when nothing arrives.
    if (::poll(&p, 1, 100) <= 0) continue;
    char buffer[65536];
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    if (n == 0) break;  // the sink closed its end
    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
  }
  closer.join();
  ::close(reader);

  std::vector<int> numbers;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (auto at = line.find("INFO  line "); at != std::string::npos) numbers.push_back(std::stoi(line.substr(at + 11)));
  }
  ASSERT_FALSE(numbers.empty());
  EXPECT_EQ(numbers.front(), 0);
  EXPECT_LT(numbers.size(), 10000u);
  // Gaps are expected where lines were dropped; only the order of the surviving lines must hold.
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_NE(text.find("lines dropped"), std::string::npos);
}

TEST(RotatingFileLogSink, UnopenableDirectoryDropsLinesQuietly) {
  // Directories cannot be created under /proc, even by root, so opening the file is sure to fail.
  RotatingFileLogSink sink("/proc/definitely/not/here");
  sink.write(LogRecord{LogLevel::Info, "lost", {}});  // no crash, nothing thrown
  SUCCEED();
}

}  // namespace
}  // namespace tess
