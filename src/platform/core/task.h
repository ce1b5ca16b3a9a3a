#pragma once
// Cooperative tasks: C++20 coroutines run by the frame loop on the main thread.
//
//   Task blink(Image& img) {
//     for (;;) { img.toggle(); co_await WaitSeconds(0.5); }
//   }
//   TaskHandle h = node.startTask(blink(img));
//
// A Task does nothing until it is started on a TaskHost; startTask runs its first step at once,
// inside the call, up to its first co_await that has to wait. Then it resumes in the Tasks phase of
// the frame its wait ends in (end-of-frame waits in the EndOfFrame phase).
//
// A task ends when its body returns, when it is stopped by its handle, or when its host stops all of
// its tasks: on TaskHost::stopAllTasks(), when the host is deactivated (setTasksActive(false)) and
// when the host is destroyed. A stopped task never resumes; its coroutine frame (and every local in
// it) is destroyed at once, or, when the task stops itself while running, as soon as it next
// suspends. An exception escaping a task body is logged and ends that task only.
//
// Awaitables (inside a Task only):
//   co_await NextFrame{};                   the next frame
//   co_await WaitFrames{n};                 the n-th frame after this one (n <= 0: no wait)
//   co_await WaitSeconds{s};                s seconds of game time; WaitSeconds{s, TimeMode::Unscaled}
//                                           real time. A WaitSeconds object may be kept and awaited
//                                           again; each await waits the full span anew.
//   co_await WaitUntil{pred};               until pred() is true (checked now, then once per frame)
//   co_await WaitWhile{pred};               while pred() is true
//   co_await EndOfFrame{};                  the end of this frame (or of the next, when awaited
//                                           during or after the end of this one)
//   co_await handle;                        another task (a TaskHandle) has ended, however it ended
//                                           (checked in the Tasks phase: the same frame when that
//                                           task ended earlier in the pass, else the next frame)
//   co_await otherTask();                   starts the Task on this task's host and waits for it
//   co_await WaitAll(a, b) / WaitAll(list); every task of the list has ended
// A tween is awaited through the tween library (co_await tween).

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/lifetime.h"
#include "platform/core/time.h"

namespace tess {

class Engine;
class TaskHost;
class TaskScheduler;
struct TaskState;

class Task {
 public:
  struct promise_type {
    TaskState* state = nullptr;  // set when the task is started
    std::exception_ptr error;

    Task get_return_object() noexcept { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle handle) noexcept : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Task& operator=(Task&& other) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  // An unstarted task's frame is destroyed with it; its body never runs.
  ~Task();

  bool valid() const { return static_cast<bool>(handle_); }
  // Gives up ownership of the frame (used when the task is started).
  Handle release() noexcept { return std::exchange(handle_, nullptr); }

  // `co_await someTask()` inside a task: starts it on the awaiting task's host and waits for it.
  struct StartAndWait;
  StartAndWait operator co_await() && noexcept;

 private:
  Handle handle_;
};

// A reference to a started task; it keeps only the task's small status record alive, never its
// coroutine frame. Empty when starting failed.
class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::shared_ptr<TaskState> state) : state_(std::move(state)) {}

  // True while the task has neither finished nor been stopped.
  bool running() const;
  // True once it has finished or been stopped (an empty handle counts as ended).
  bool ended() const { return !running(); }
  // True when its body returned (not stopped, no exception).
  bool finished() const;
  // Stops the task; does nothing when it already ended.
  void stop() const;
  explicit operator bool() const { return static_cast<bool>(state_); }
  bool sameTask(const TaskHandle& other) const { return state_ == other.state_; }

  struct Awaiter;
  Awaiter operator co_await() const noexcept;

  const std::shared_ptr<TaskState>& state() const { return state_; }

 private:
  std::shared_ptr<TaskState> state_;
};

// The owner of tasks; scene nodes and components derive from it. Main thread only.
class TaskHost {
 public:
  TaskHost() = default;
  // Stops every task of the host; none resumes afterwards.
  virtual ~TaskHost();
  TaskHost(const TaskHost&) = delete;
  TaskHost& operator=(const TaskHost&) = delete;

  // Starts `task` on Engine::current() and runs its first step now. Refused (logged error, empty
  // handle, body never runs) while the host's tasks are inactive or when `task` is empty.
  TaskHandle startTask(Task task);
  // Starts each task in order; returns their handles in the same order.
  std::vector<TaskHandle> startTasks(std::vector<Task> tasks);
  // Stops one task of this host (a handle of another host's task is ignored).
  void stopTask(const TaskHandle& handle);
  void stopAllTasks();
  std::size_t runningTaskCount() const;

  // Deactivating stops every task and refuses new ones until the host is active again.
  void setTasksActive(bool active);
  bool tasksActive() const { return tasksActive_; }

  // Expires when the host is destroyed or ended; tweens and queued closures bind to it.
  LifetimeToken lifetimeToken() const { return lifetime_.token(); }

  // Ends the host ahead of its destruction: stops every task, refuses new ones for good and expires
  // the lifetime token. An owner calls it while the object is still whole, so that no task frame
  // or tween outlives the members it uses.
  void endHost();
  bool hostEnded() const { return ended_; }

  // What the host is, for log lines (a node's path, a component's type and node); empty by default.
  virtual std::string describeTaskHost() const { return {}; }

 private:
  friend class TaskScheduler;
  std::vector<std::weak_ptr<TaskState>> tasks_;
  Lifetime lifetime_;
  bool tasksActive_ = true;
  bool ended_ = false;
};

// ---- awaitables -------------------------------------------------------------------------------

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitFrames {
  int count = 1;
  bool await_ready() const noexcept { return count <= 0; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

class WaitSeconds {
 public:
  explicit WaitSeconds(double seconds, TimeMode mode = TimeMode::Scaled) : seconds_(seconds), mode_(mode) {}
  double seconds() const { return seconds_; }
  TimeMode mode() const { return mode_; }

  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}

 private:
  double seconds_;
  TimeMode mode_;
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return !condition || condition(); }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const { return !condition || !condition(); }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

// GCC 12 miscompiles a braced list inside a co_await expression ("array used as initializer"):
// write co_await WaitAll(a, b) or build the vector first, never co_await WaitAll({a, b}).
struct WaitAll {
  explicit WaitAll(std::vector<TaskHandle> handles) : tasks(std::move(handles)) {}
  template <class... More>
  explicit WaitAll(TaskHandle first, More... more) {
    tasks.reserve(1 + sizeof...(more));
    tasks.push_back(std::move(first));
    (tasks.push_back(TaskHandle(std::move(more))), ...);
  }
  std::vector<TaskHandle> tasks;
  bool await_ready() const;
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

struct TaskHandle::Awaiter {
  TaskHandle target;
  bool await_ready() const { return !target.running(); }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};
inline TaskHandle::Awaiter TaskHandle::operator co_await() const noexcept { return Awaiter{*this}; }

struct Task::StartAndWait {
  Task child;
  TaskHandle started;
  bool await_ready() const noexcept { return false; }
  // Starts the child on the awaiting task's host; does not suspend when the child ended at once.
  bool await_suspend(Task::Handle h);
  void await_resume() const noexcept {}
};
inline Task::StartAndWait Task::operator co_await() && noexcept { return StartAndWait{std::move(*this), {}}; }

// ---- the scheduler (owned by the Engine) --------------------------------------------------------

class TaskScheduler {
 public:
  explicit TaskScheduler(Engine& engine);
  // Stops every task that is still alive.
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  TaskHandle start(TaskHost& host, Task task);
  // The Tasks phase and the EndOfFrame phase.
  void resumeFrame(const Time& time);
  void resumeEndOfFrame(const Time& time);

  void stopAll();
  std::size_t liveCount() const;
  // When the earliest waiting task can resume, as Engine::secondsUntilDue() counts it: 0 for a task
  // that checks something every frame (next frame, frames, a condition, the end of the frame, tasks
  // that have ended), the real time left for one waiting seconds. A task waiting for running tasks
  // resumes when they end, so it counts only through them.
  double secondsUntilDue() const;

  // Used by the awaitables.
  Engine& engine() { return engine_; }

 private:
  friend class TaskHost;
  friend class TaskHandle;
  void run(const std::shared_ptr<TaskState>& state);
  void resumeWhere(const Time& time, bool endOfFrame);
  void compact();

  Engine& engine_;
  std::vector<std::shared_ptr<TaskState>> live_;
  int resumeDepth_ = 0;
};

}  // namespace tess
