#pragma once
// The main-thread dispatcher: a thread-safe FIFO of closures that the frame loop drains once per
// frame. A closure posted while the queue drains runs in the next drain, never in the current one.
//
// Closures must not hold raw pointers to objects that can die; use postTo() with a weak_ptr (or a
// node handle) so a closure whose target is gone is dropped.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace tess {

class Dispatcher {
 public:
  using Task = std::function<void()>;

  // Any thread.
  void post(Task task);

  // Any thread: runs `fn(target)` on the main thread only if `target` is still alive then.
  template <class T, class F>
  void postTo(std::weak_ptr<T> target, F fn) {
    post([target = std::move(target), fn = std::move(fn)]() mutable {
      if (auto locked = target.lock()) fn(*locked);
    });
  }

  // Main thread: runs every closure queued before the call, in order. Returns how many ran.
  std::size_t drain();

  std::size_t pending() const;
  void clear();

  // Any thread. `wake` is called on the posting thread when a post finds the queue empty, so a loop
  // that sleeps while nothing is queued wakes up for it. It runs with the queue locked: it must not
  // post, and once setWakeHandler() returns, the previous handler is not running and never runs
  // again. Empty: no call.
  void setWakeHandler(std::function<void()> wake);

  // The process-wide dispatcher drained by the engine's frame loop.
  static Dispatcher& main();

 private:
  mutable std::mutex mutex_;
  std::vector<Task> queue_;
  std::vector<Task> draining_;  // main thread only; kept to reuse its storage
  std::function<void()> wake_;
};

}  // namespace tess
