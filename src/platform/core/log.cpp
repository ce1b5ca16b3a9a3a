#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/core/redact.h"

namespace tess {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  LogLevel minLevel = LogLevel::Debug;
};

LogState& state() {
  static LogState* s = new LogState();  // never destroyed: logging may happen during exit
  return *s;
}

}  // namespace

std::string_view toString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARN";
    case LogLevel::Error: return "ERROR";
  }
  return "?";
}

void Log::write(LogLevel level, std::string_view message) {
  auto& s = state();
  if (level < s.minLevel) return;
  LogRecord record{level, redact(message), std::chrono::system_clock::now()};
  std::lock_guard lock(s.mutex);
  for (auto& sink : s.sinks) sink->write(record);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::erase(s.sinks, sink);
}

void Log::clearSinks() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.clear();
}

void Log::setMinLevel(LogLevel level) { state().minLevel = level; }
LogLevel Log::minLevel() { return state().minLevel; }

void MemoryLogSink::write(const LogRecord& record) {
  std::lock_guard lock(mutex_);
  records_.push_back(record);
}

std::vector<LogRecord> MemoryLogSink::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

bool MemoryLogSink::contains(std::string_view needle) const {
  std::lock_guard lock(mutex_);
  return std::any_of(records_.begin(), records_.end(),
                     [&](const LogRecord& r) { return r.message.find(needle) != std::string::npos; });
}

void MemoryLogSink::clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

void StderrLogSink::write(const LogRecord& record) {
  std::fprintf(stderr, "%-5s %s\n", toString(record.level).data(), record.message.c_str());
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<MemoryLogSink>()) { Log::addSink(sink_); }
ScopedLogCapture::~ScopedLogCapture() { Log::removeSink(sink_); }

}  // namespace tess
