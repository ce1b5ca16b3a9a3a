/*
 * Hands log lines to the registered sinks. Log::write drops a line below the minimum level, or one
 * no sink would take, before doing any costly work; otherwise it redacts the text once, stamps it
 * and gives it to the sinks in turn under one process-wide lock. The rotating file sink only
 * queues the record there, and its own thread formats, rotates and writes, so a slow disk does not
 * hold up the threads that log. Flushing works on a copy of the sink list, outside that lock.
 */
#include "platform/core/log.h"

#include <cctype>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/core/redact.h"

namespace tess {
namespace {

// The mutex guards `sinks` and is held while they write; the atomics let Log::write turn a line
// away without taking it.
struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  std::atomic<std::size_t> sinkCount{0};  // sinks.size(), readable without the lock
  std::atomic<LogLevel> minLevel{LogLevel::Info};
};

// Set while this thread is inside a sink's write: a line logged from there is dropped, since the
// log's lock is held.
thread_local bool insideSink = false;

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
  if (level < s.minLevel.load(std::memory_order_relaxed) || insideSink) return;
  // No sink would take the line: skip the redaction and the lock.
  if (s.sinkCount.load(std::memory_order_relaxed) == 0) return;
  // Redacted once, before any sink sees the record and before the lock is taken, so other threads
  // do not wait for it.
  LogRecord record{level, redact(message), std::chrono::system_clock::now()};
  std::lock_guard lock(s.mutex);
  insideSink = true;
  for (auto& sink : s.sinks) {
    try {
      sink->write(record);
    } catch (...) {
      // A failing sink must not take the others (or the caller) down.
    }
  }
  // Reached even when a sink threw, since the catch above swallows it; a flag left set would
  // silence this thread for good.
  insideSink = false;
}

// Like removeSink() and clearSinks(), this takes the log's lock, so a sink must not call it from
// its write: that thread already holds the lock.
void Log::addSink(std::shared_ptr<LogSink> sink) {
  // The sinks are never destroyed (see state()), so what they queued is written out at exit.
  static const bool flushedAtExit = std::atexit(&Log::flush) == 0;
  (void)flushedAtExit;
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.push_back(std::move(sink));
  s.sinkCount.store(s.sinks.size());
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // Erases all equal pointers, so a sink that was added twice is gone after one call.
  std::erase(s.sinks, sink);
  s.sinkCount.store(s.sinks.size());
}

void Log::clearSinks() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.clear();
  s.sinkCount.store(0);
}

void Log::setMinLevel(LogLevel level) { state().minLevel.store(level); }
LogLevel Log::minLevel() { return state().minLevel.load(); }

void Log::flush() {
  if (insideSink) return;  // the log's lock is held on this thread
  std::vector<std::shared_ptr<LogSink>> sinks;
  {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The copied pointers keep the sinks alive if another thread removes them during the flush.
    sinks = s.sinks;
  }
  // Outside the log's lock: other threads go on logging while the disk catches up.
  for (auto& sink : sinks) {
    try {
      sink->flush();
    } catch (...) {
    }
  }
}

// Strips bold and colour tags and keeps any other '<' as text: "<color=#f00>hi</color> a<b"
// becomes "hi a<b".
std::string plainText(std::string_view text) {
  const auto tagAt = [&](std::size_t at) -> std::size_t {  // the tag's length, 0 for none
    const std::string_view rest = text.substr(at);
    for (std::string_view fixed : {"</color>", "<b>", "</b>"})
      if (rest.substr(0, fixed.size()) == fixed) return fixed.size();
    constexpr std::string_view kOpen = "<color=";
    if (rest.substr(0, kOpen.size()) != kOpen) return 0;
    std::size_t i = kOpen.size();
    while (i < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[i])) || rest[i] == '#')) ++i;
    // The colour must be non-empty and closed by '>': "<color=red>" gives 11, while "<color=>" and
    // an unfinished "<color=red" give 0 and stay in the text.
    return i > kOpen.size() && i < rest.size() && rest[i] == '>' ? i + 1 : 0;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<')
      if (const std::size_t tag = tagAt(i)) {
        i += tag;
        continue;
      }
    out += text[i++];
  }
  return out;
}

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
  // %s needs a terminated string; data() will do because toString() returns views of whole
  // literals.
  std::fprintf(stderr, "%-5s %s\n", toString(record.level).data(), plainText(record.message).c_str());
}

namespace {

std::string timestamp(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
  std::tm parts{};
  // Fills the local `parts`; plain gmtime would return a buffer shared between threads.
  gmtime_r(&seconds, &parts);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &parts);
  return fmt::format("{}.{:03}Z", buffer, millis);
}

}  // namespace

// With keep = 3, file 3 is removed, 2 becomes 3, 1 becomes 2 and the unnumbered file becomes 1.
// Going from the highest number down keeps a rename from landing on a file still to be moved.
// Errors go into `ec` and are ignored, so gaps in the numbering do no harm.
void rotateNumberedFiles(const std::filesystem::path& directory, std::string_view name, std::string_view extension,
                         int keep) {
  std::error_code ec;
  auto numbered = [&](int n) { return directory / fmt::format("{}.{}{}", name, n, extension); };
  std::filesystem::remove(numbered(keep), ec);
  for (int n = keep - 1; n >= 1; --n) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
  std::filesystem::rename(directory / fmt::format("{}{}", name, extension), numbered(1), ec);
}

RotatingFileLogSink::RotatingFileLogSink(std::filesystem::path directory, std::string name, std::size_t maxBytes,
                                         int maxFiles, std::size_t maxQueuedBytes)
    : directory_(std::move(directory)),
      name_(std::move(name)),
      maxBytes_(std::max<std::size_t>(maxBytes, 256)),
      maxFiles_(std::max(maxFiles, 1)),
      maxQueuedBytes_(maxQueuedBytes) {
  openFile();
  // Started last, when the file is open and the limits are set. From here until the join in the
  // destructor, file_ and size_ belong to the writer thread and need no lock.
  writer_ = std::thread([this] { run(); });
}

RotatingFileLogSink::~RotatingFileLogSink() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the writer cannot miss it between testing its condition and going to
    // sleep.
    closing_ = true;
  }
  wake_.notify_all();
  writer_.join();  // the writer empties the queue before it ends
  if (file_) std::fclose(file_);
}

std::filesystem::path RotatingFileLogSink::currentFile() const { return directory_ / (name_ + ".log"); }

// An empty variable counts as unset; with neither set, the path is relative to the working
// directory.
std::filesystem::path RotatingFileLogSink::defaultDirectory() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) {
    return std::filesystem::path(state) / "tessarine";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "state" / "tessarine";
}

void RotatingFileLogSink::openFile() {
  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  file_ = std::fopen(currentFile().c_str(), "a");
  if (!file_) {
    // Printed once, and straight to stderr, because a line sent through Log could come back to
    // this sink.
    if (!failed_) std::fprintf(stderr, "log: cannot open %s; file logging is off\n", currentFile().c_str());
    failed_ = true;
    return;
  }
  // The file is opened for appending, so what it already holds counts towards the size limit.
  size_ = static_cast<std::size_t>(std::filesystem::file_size(currentFile(), ec));
  if (ec) size_ = 0;
}

void RotatingFileLogSink::write(const LogRecord& record) {
  {
    std::lock_guard lock(mutex_);
    // Only message bytes count: with a limit of 100 and 90 queued, a message of 20 is counted as
    // dropped, which bounds the queue when the disk is slow.
    if (queuedBytes_ + record.message.size() > maxQueuedBytes_) {
      ++dropped_;
      return;
    }
    queuedBytes_ += record.message.size();
    queue_.push_back(record);
    ++queued_;
  }
  wake_.notify_one();
}

// Waits for the lines queued before the call, not for later ones, and for 5 seconds at most. Lines
// count as written even when no file is open, so a sink that is off does not hold the caller up.
void RotatingFileLogSink::flush() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = queued_;
  written_.wait_for(lock, std::chrono::seconds(5), [&] { return writtenLines_ >= target; });
}

void RotatingFileLogSink::run() {
  std::vector<LogRecord> batch;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return closing_ || !queue_.empty() || dropped_ > 0; });
    // Closing alone does not end the loop: what is still queued or counted as dropped is written
    // first.
    if (closing_ && queue_.empty() && dropped_ == 0) return;
    // `batch` is empty here, so the swap empties the queue and lets both vectors reuse their
    // memory.
    batch.swap(queue_);
    queuedBytes_ = 0;
    const std::uint64_t dropped = std::exchange(dropped_, 0);
    // The disk work runs unlocked, so threads calling write() can go on queueing meanwhile.
    lock.unlock();
    for (const LogRecord& record : batch) {
      writeLine(fmt::format("{} {:<5} {}\n", timestamp(record.time), toString(record.level), plainText(record.message)));
    }
    if (dropped > 0) {
      writeLine(fmt::format("{} {:<5} log: {} lines dropped: the disk fell behind\n",
                            timestamp(std::chrono::system_clock::now()), toString(LogLevel::Warning), dropped));
    }
    // Comes before writtenLines_ is raised, so a completed flush() means the lines have left the
    // stdio buffer.
    if (file_) std::fflush(file_);
    const std::size_t done = batch.size();
    batch.clear();
    lock.lock();
    writtenLines_ += done;
    written_.notify_all();
  }
}

void RotatingFileLogSink::writeLine(const std::string& line) {
  // At 950 bytes with a limit of 1000, a line of 60 rotates first. The size_ > 0 test lets a line
  // longer than the limit go into an empty file instead of rotating that away.
  if (file_ && size_ > 0 && size_ + line.size() > maxBytes_) {
    std::fclose(file_);
    file_ = nullptr;
    rotateNumberedFiles(directory_, name_, ".log", maxFiles_);
    size_ = 0;
    openFile();
  }
  // When reopening failed, file_ stays null, so this line and later ones are discarded.
  if (!file_) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  size_ += line.size();
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<MemoryLogSink>()) { Log::addSink(sink_); }
// Only this constructor sets previousLevel_, so a capture that left the level alone does not
// restore it. Nested captures must end in reverse order for the first level to come back.
ScopedLogCapture::ScopedLogCapture(LogLevel level) : ScopedLogCapture() {
  previousLevel_ = Log::minLevel();
  Log::setMinLevel(level);
}
ScopedLogCapture::~ScopedLogCapture() {
  Log::removeSink(sink_);
  if (previousLevel_) Log::setMinLevel(*previousLevel_);
}

}  // namespace tess
