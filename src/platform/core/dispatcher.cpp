#include "platform/core/dispatcher.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/core/thread_check.h"

namespace tess {

void Dispatcher::post(Task task) {
  if (!task) return;
  std::lock_guard lock(mutex_);
  const bool wasEmpty = queue_.empty();
  queue_.push_back(std::move(task));
  if (wasEmpty && wake_) {
    try {
      wake_();
    } catch (...) {
      // The closure is queued; a loop that did not wake finds it at its next frame.
    }
  }
}

void Dispatcher::setWakeHandler(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

std::size_t Dispatcher::drain() {
  if (this == &main()) {
    MainThread::bindIfUnbound();
    TESS_ASSERT_MAIN_THREAD("the main dispatcher's drain");
  }
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return 0;
    draining_.swap(queue_);
  }
  // Closures posted from here on land in queue_ and run in the next drain.
  const std::size_t count = draining_.size();
  for (auto& task : draining_) {
    try {
      task();
    } catch (const std::exception& e) {
      Log::error("dispatcher: a queued action threw: {}", e.what());
    } catch (...) {
      Log::error("dispatcher: a queued action threw a non-standard exception");
    }
  }
  draining_.clear();
  return count;
}

std::size_t Dispatcher::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void Dispatcher::clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

Dispatcher& Dispatcher::main() {
  static Dispatcher instance;
  return instance;
}

}  // namespace tess
