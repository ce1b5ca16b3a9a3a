#pragma once
// The engine's debug log: levelled lines, fanned out to sinks. Every line passes the
// redactor first, so session tokens and passwords never reach a sink.

#include <chrono>
#include <mutex>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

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
  // Called under the log's lock, from whichever thread logged; keep it short.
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
