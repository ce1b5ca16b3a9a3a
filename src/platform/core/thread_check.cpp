/*
 * Keeps the id of the main thread in one atomic shared by the whole process, where a default id
 * means that none is bound. The first thread to bind or to be checked claims it, and an Adopt
 * object replaces it for a scope. A failed check is reported and ends the process.
 */
#include "platform/core/thread_check.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/core/log.h"

namespace tess {
namespace {

std::atomic<std::thread::id> g_mainThread{};

std::string describe(std::thread::id id) {
  std::ostringstream out;
  out << id;
  return out.str();
}

}  // namespace

bool MainThread::isCurrent() {
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id bound = g_mainThread.load(std::memory_order_acquire);
  // When two threads race, one exchange succeeds. The loser's call writes the winner's id into
  // `bound`, so the comparison below uses the current value.
  if (bound == std::thread::id{} &&
      g_mainThread.compare_exchange_strong(bound, self, std::memory_order_acq_rel))
    return true;
  return bound == self;
}

void MainThread::bindIfUnbound() {
  std::thread::id unbound{};
  g_mainThread.compare_exchange_strong(unbound, std::this_thread::get_id(), std::memory_order_acq_rel);
}

std::thread::id MainThread::id() { return g_mainThread.load(std::memory_order_acquire); }

// Reads the earlier id and replaces it in one step. Nested adoptions must end in reverse order, or
// a stale id is put back.
MainThread::Adopt::Adopt() : previous_(g_mainThread.exchange(std::this_thread::get_id(), std::memory_order_acq_rel)) {}

MainThread::Adopt::~Adopt() { g_mainThread.store(previous_, std::memory_order_release); }

void mainThreadViolation(std::string_view object, const char* file, int line) {
  const std::string message =
      fmt::format("thread check: {} is main-thread only, but thread {} touched it (main thread {}) at {}:{}", object,
                  describe(std::this_thread::get_id()), describe(MainThread::id()), file, line);
  // Straight to stderr as well: the process ends before any log writer could run.
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  Log::error("{}", message);
  std::abort();
}

}  // namespace tess
