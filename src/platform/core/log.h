#pragma once
// The engine's debug log: levelled lines, fanned out to sinks. Every line passes the
// redactor first, so session tokens and passwords never reach a sink. Lines below Info are dropped
// unless the minimum level is lowered (the client's --verbose).

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/core/event.h"

namespace tess {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

std::string_view toString(LogLevel level);

struct LogRecord {
  LogLevel level = LogLevel::Info;
  std::string message;  // already redacted
  std::chrono::system_clock::time_point time;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  // Called under the log's lock, from whichever thread logged; keep it short. A line logged from
  // inside a sink's write (on the same thread) is dropped instead of deadlocking.
  virtual void write(const LogRecord& record) = 0;
  // Returns once what the sink has queued is written out (sinks that queue nothing return at once).
  virtual void flush() {}
};

class Log {
 public:
  static void write(LogLevel level, std::string_view message);

  template <class... Args>
  static void debug(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void info(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void warning(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void error(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  static void addSink(std::shared_ptr<LogSink> sink);
  static void removeSink(const std::shared_ptr<LogSink>& sink);
  static void clearSinks();
  // Lines below this level (Info unless set) are dropped before they reach any sink.
  static void setMinLevel(LogLevel level);
  static LogLevel minLevel();
  // Writes out what every sink has queued; also run at exit.
  static void flush();
};

// `text` without the rich-text colour and bold tags ("<color=red>", "<color=#EECDABFF>", "</color>",
// "<b>", "</b>") that the on-screen console draws; every other character stays.
std::string plainText(std::string_view text);

// Keeps every record in memory; tests read it.
class MemoryLogSink : public LogSink {
 public:
  void write(const LogRecord& record) override;
  std::vector<LogRecord> records() const;
  // True when some line contains `needle`.
  bool contains(std::string_view needle) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
};

// Writes "LEVEL message" lines to standard error, without rich-text tags.
class StderrLogSink : public LogSink {
 public:
  void write(const LogRecord& record) override;
};

// Renames <directory>/<name><extension> to <name>.1<extension>, shifting older ones up to
// <name>.<keep><extension> and dropping the one beyond. Errors (a file missing) are ignored.
void rotateNumberedFiles(const std::filesystem::path& directory, std::string_view name, std::string_view extension,
                         int keep);

// Appends "time LEVEL message" lines, without rich-text tags, to <directory>/<name>.log. When the file would pass maxBytes it
// is renamed to <name>.1.log (older ones shift up to <name>.<maxFiles>.log, the oldest is dropped)
// and a new file is begun. A directory or file that cannot be opened is reported once on stderr and
// the lines are dropped.
//
// write() only queues the line: a writer thread of its own formats and writes it, so a caller never
// waits for the disk. flush() and the destructor wait until the queue is written. When the disk falls
// behind by more than maxQueuedBytes, further lines are dropped and their number is written in their
// place once the writer catches up.
class RotatingFileLogSink : public LogSink {
 public:
  RotatingFileLogSink(std::filesystem::path directory, std::string name = "tessarine",
                      std::size_t maxBytes = 1024 * 1024, int maxFiles = 3,
                      std::size_t maxQueuedBytes = 4 * 1024 * 1024);
  ~RotatingFileLogSink() override;
  void write(const LogRecord& record) override;
  // Waits (at most a few seconds, so a stuck disk cannot hang the caller) for the queue to be written.
  void flush() override;
  std::filesystem::path currentFile() const;

  // $XDG_STATE_HOME/tessarine, or ~/.local/state/tessarine.
  static std::filesystem::path defaultDirectory();

 private:
  void run();
  void writeLine(const std::string& line);
  void openFile();

  std::filesystem::path directory_;
  std::string name_;
  std::size_t maxBytes_;
  int maxFiles_;
  std::size_t maxQueuedBytes_;
  // Only the writer thread touches the file.
  std::FILE* file_ = nullptr;
  std::size_t size_ = 0;
  bool failed_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;     // a line was queued, or the sink is closing
  std::condition_variable written_;  // the writer finished a batch
  std::vector<LogRecord> queue_;
  std::size_t queuedBytes_ = 0;
  std::uint64_t queued_ = 0;   // lines queued so far
  std::uint64_t writtenLines_ = 0;  // of those, lines the writer is done with
  std::uint64_t dropped_ = 0;  // lines dropped since the last note
  bool closing_ = false;
  std::thread writer_;  // last: starts once everything above is ready
};

// Raises onRecord for every line (the diagnostics overlay listens). Subscribers are called on the
// logging thread, under the log's lock: post to the main thread to do real work.
class EventLogSink : public LogSink {
 public:
  void write(const LogRecord& record) override { onRecord.raise(record); }
  Event<const LogRecord&> onRecord;
};

// Adds a memory sink for the lifetime of the object (tests).
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  // Also lowers (or raises) the log's minimum level to `level` until the capture ends.
  explicit ScopedLogCapture(LogLevel level);
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  MemoryLogSink& sink() { return *sink_; }
  bool contains(std::string_view needle) const { return sink_->contains(needle); }

 private:
  std::shared_ptr<MemoryLogSink> sink_;
  std::optional<LogLevel> previousLevel_;
};

}  // namespace tess
