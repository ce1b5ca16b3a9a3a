#pragma once
// The engine's debug log: levelled lines, fanned out to sinks. Every line passes the
// redactor first, so session tokens and passwords never reach a sink.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <memory>
#include <string>
#include <string_view>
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
  // Lines below this level are dropped before they reach any sink.
  static void setMinLevel(LogLevel level);
  static LogLevel minLevel();
};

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

// Writes "LEVEL message" lines to standard error.
class StderrLogSink : public LogSink {
 public:
  void write(const LogRecord& record) override;
};

// Appends "time LEVEL message" lines to <directory>/<name>.log. When the file would pass maxBytes it
// is renamed to <name>.1.log (older ones shift up to <name>.<maxFiles>.log, the oldest is dropped)
// and a new file is begun. A directory or file that cannot be opened is reported once on stderr and
// the lines are dropped.
class RotatingFileLogSink : public LogSink {
 public:
  RotatingFileLogSink(std::filesystem::path directory, std::string name = "tessarine",
                      std::size_t maxBytes = 1024 * 1024, int maxFiles = 3);
  ~RotatingFileLogSink() override;
  void write(const LogRecord& record) override;
  std::filesystem::path currentFile() const;

  // $XDG_STATE_HOME/tessarine, or ~/.local/state/tessarine.
  static std::filesystem::path defaultDirectory();

 private:
  void openFile();
  void rotate();

  std::filesystem::path directory_;
  std::string name_;
  std::size_t maxBytes_;
  int maxFiles_;
  std::FILE* file_ = nullptr;
  std::size_t size_ = 0;
  bool failed_ = false;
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
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  MemoryLogSink& sink() { return *sink_; }
  bool contains(std::string_view needle) const { return sink_->contains(needle); }

 private:
  std::shared_ptr<MemoryLogSink> sink_;
};

}  // namespace tess
