#pragma once
// For tests of code that sends HTTPS requests: stands in for the main-thread dispatcher, so the test
// thread runs each completion itself, waiting for it to be delivered instead of sleeping.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

#include "platform/net/http_client.h"

namespace tess::net::testing {

class TestDelivery {
 public:
  HttpClient::Deliver deliver() {
    return [this](HttpClient::Task task) {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
      ready_.notify_all();
    };
  }

  // Runs the next completion; false when none was delivered within `limit`.
  bool runNext(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    std::unique_lock lock(mutex_);
    if (!ready_.wait_for(lock, limit, [&] { return !tasks_.empty(); })) return false;
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    return true;
  }

  // Completions delivered and not run yet.
  std::size_t queued() {
    std::lock_guard lock(mutex_);
    return tasks_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<HttpClient::Task> tasks_;
};

}  // namespace tess::net::testing
