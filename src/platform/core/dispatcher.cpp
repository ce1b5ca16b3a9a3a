#include "platform/core/dispatcher.h"

#include "platform/core/log.h"

namespace tess {

void Dispatcher::post(Task task) {
  if (!task) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(task));
}

std::size_t Dispatcher::drain() {
  std::deque<Task> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  for (auto& task : batch) {
    try {
      task();
    } catch (const std::exception& e) {
      Log::error("dispatcher: a queued action threw: {}", e.what());
    }
  }
  return batch.size();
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
