#include "platform/core/task.h"

#include <algorithm>
#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/thread_check.h"

namespace tess {

enum class TaskStatus { Running, Finished, Stopped, Failed };
enum class WaitKind { None, Frame, Seconds, Until, While, EndOfFrame, Tasks };

// The status record of a started task. The scheduler owns it while the task runs; handles keep it
// readable afterwards. The coroutine frame is destroyed as soon as the task ends.
struct TaskState {
  Task::Handle handle;
  TaskScheduler* scheduler = nullptr;  // null once the scheduler is gone
  TaskHost* host = nullptr;            // null once the task ended or its host let go of it
  TaskStatus status = TaskStatus::Running;
  bool resuming = false;
  bool stopRequested = false;

  WaitKind wait = WaitKind::None;
  std::uint64_t frame = 0;   // Frame: resume at this frame count; EndOfFrame: at the end of it
  double until = 0.0;        // Seconds: resume once the clock of `mode` reaches it
  TimeMode mode = TimeMode::Scaled;
  std::function<bool()> condition;
  std::vector<TaskHandle> awaited;

  void destroyFrame() {
    if (handle) std::exchange(handle, nullptr).destroy();
    condition = nullptr;
    awaited.clear();
    host = nullptr;
  }
};

namespace {

TaskState& stateOf(Task::Handle h) { return *h.promise().state; }

const Time& timeOf(const TaskState& s) { return s.scheduler->engine().time(); }

// Stops a task; a task that is running right now is stopped when it next suspends.
void stopState(TaskState& s) {
  if (s.status != TaskStatus::Running) return;
  if (s.resuming) {
    s.stopRequested = true;
    s.host = nullptr;
    return;
  }
  s.status = TaskStatus::Stopped;
  s.destroyFrame();
}

}  // namespace

// ---- Task -----------------------------------------------------------------------------------------

Task& Task::operator=(Task&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

// ---- TaskHandle -----------------------------------------------------------------------------------

bool TaskHandle::running() const { return state_ && state_->status == TaskStatus::Running && !state_->stopRequested; }
bool TaskHandle::finished() const { return state_ && state_->status == TaskStatus::Finished; }
void TaskHandle::stop() const {
  if (state_) stopState(*state_);
}

// ---- TaskHost -------------------------------------------------------------------------------------

TaskHost::~TaskHost() { stopAllTasks(); }

TaskHandle TaskHost::startTask(Task task) { return Engine::current().tasks().start(*this, std::move(task)); }

std::vector<TaskHandle> TaskHost::startTasks(std::vector<Task> tasks) {
  std::vector<TaskHandle> handles;
  handles.reserve(tasks.size());
  for (auto& t : tasks) handles.push_back(startTask(std::move(t)));
  return handles;
}

void TaskHost::stopTask(const TaskHandle& handle) {
  const auto& s = handle.state();
  if (s && s->host == this) stopState(*s);
}

void TaskHost::stopAllTasks() {
  auto tasks = std::move(tasks_);
  tasks_.clear();
  for (auto& weak : tasks) {
    if (auto s = weak.lock()) stopState(*s);
  }
}

std::size_t TaskHost::runningTaskCount() const {
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& weak) {
    auto s = weak.lock();
    return s && s->status == TaskStatus::Running && !s->stopRequested;
  }));
}

void TaskHost::setTasksActive(bool active) {
  tasksActive_ = active && !ended_;
  if (!active) stopAllTasks();
}

void TaskHost::endHost() {
  ended_ = true;
  setTasksActive(false);
  lifetime_.end();
}

// ---- awaitables -----------------------------------------------------------------------------------

void NextFrame::await_suspend(Task::Handle h) const {
  auto& s = stateOf(h);
  s.wait = WaitKind::Frame;
  s.frame = timeOf(s).frameCount + 1;
}

void WaitFrames::await_suspend(Task::Handle h) const {
  auto& s = stateOf(h);
  s.wait = WaitKind::Frame;
  s.frame = timeOf(s).frameCount + static_cast<std::uint64_t>(count);
}

void WaitSeconds::await_suspend(Task::Handle h) const {
  auto& s = stateOf(h);
  const Time& t = timeOf(s);
  s.wait = WaitKind::Seconds;
  s.mode = mode_;
  s.until = t.now(mode_) + seconds_;
  s.frame = t.frameCount + 1;  // never resumes in the frame it began waiting
}

void WaitUntil::await_suspend(Task::Handle h) const {
  auto& s = stateOf(h);
  s.wait = WaitKind::Until;
  s.condition = condition;
}

void WaitWhile::await_suspend(Task::Handle h) const {
  auto& s = stateOf(h);
  s.wait = WaitKind::While;
  s.condition = condition;
}

void EndOfFrame::await_suspend(Task::Handle h) const {
  auto& s = stateOf(h);
  Engine& engine = s.scheduler->engine();
  const bool beforeEnd = engine.inFrame() && engine.phase() < FramePhase::EndOfFrame;
  s.wait = WaitKind::EndOfFrame;
  s.frame = engine.time().frameCount + (beforeEnd ? 0 : 1);
}

bool WaitAll::await_ready() const {
  return std::none_of(tasks.begin(), tasks.end(), [](const TaskHandle& t) { return t.running(); });
}

void WaitAll::await_suspend(Task::Handle h) const {
  auto& s = stateOf(h);
  s.wait = WaitKind::Tasks;
  s.awaited = tasks;
}

void TaskHandle::Awaiter::await_suspend(Task::Handle h) const {
  auto& s = stateOf(h);
  s.wait = WaitKind::Tasks;
  s.awaited.assign(1, target);
}

bool Task::StartAndWait::await_suspend(Task::Handle h) {
  auto& s = stateOf(h);
  if (!s.host) return true;  // the awaiting task is being stopped; it will not resume
  started = s.host->startTask(std::move(child));
  if (!started.running()) return false;
  s.wait = WaitKind::Tasks;
  s.awaited.assign(1, started);
  return true;
}

// ---- TaskScheduler --------------------------------------------------------------------------------

TaskScheduler::TaskScheduler(Engine& engine) : engine_(engine) {}

TaskScheduler::~TaskScheduler() {
  stopAll();
  for (auto& s : live_) s->scheduler = nullptr;
}

TaskHandle TaskScheduler::start(TaskHost& host, Task task) {
  TESS_ASSERT_MAIN_THREAD("the task scheduler");
  if (!task.valid()) {
    Log::error("task: start refused: the task is empty");
    return {};
  }
  if (!host.tasksActive()) {
    const std::string what = host.describeTaskHost();
    Log::error("task: start refused: the host is inactive{}", what.empty() ? std::string() : " (" + what + ")");
    return {};  // `task` dies here with its frame; the body never runs
  }
  auto state = std::make_shared<TaskState>();
  state->handle = task.release();
  state->handle.promise().state = state.get();
  state->scheduler = this;
  state->host = &host;
  if (host.tasks_.size() >= 16 && host.tasks_.size() == host.tasks_.capacity()) {
    std::erase_if(host.tasks_, [](const auto& weak) {
      auto s = weak.lock();
      return !s || s->status != TaskStatus::Running;
    });
  }
  host.tasks_.push_back(state);
  live_.push_back(state);
  run(state);
  return TaskHandle(state);
}

void TaskScheduler::run(const std::shared_ptr<TaskState>& state) {
  TaskState& s = *state;
  s.wait = WaitKind::None;
  s.condition = nullptr;
  s.awaited.clear();
  s.resuming = true;
  s.handle.resume();
  s.resuming = false;
  if (s.handle.done()) {
    if (auto error = std::exchange(s.handle.promise().error, nullptr)) {
      s.status = TaskStatus::Failed;
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        Log::error("task: ended by an exception: {}", e.what());
      } catch (...) {
        Log::error("task: ended by a non-standard exception");
      }
    } else {
      s.status = s.stopRequested ? TaskStatus::Stopped : TaskStatus::Finished;
    }
    s.destroyFrame();
  } else if (s.stopRequested) {
    s.status = TaskStatus::Stopped;
    s.destroyFrame();
  }
}

void TaskScheduler::resumeFrame(const Time& time) { resumeWhere(time, false); }
void TaskScheduler::resumeEndOfFrame(const Time& time) { resumeWhere(time, true); }

void TaskScheduler::resumeWhere(const Time& time, bool endOfFrame) {
  ++resumeDepth_;
  // Tasks started while this pass runs already had their first step; they wait for the next pass.
  const std::size_t count = live_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<TaskState> s = live_[i];
    if (s->status != TaskStatus::Running || s->resuming || s->stopRequested) continue;
    bool ready = false;
    switch (s->wait) {
      case WaitKind::None: break;
      case WaitKind::Frame: ready = !endOfFrame && time.frameCount >= s->frame; break;
      case WaitKind::Seconds:
        // A small tolerance so that ten frames of 0.1 s end a 1 s wait.
        ready = !endOfFrame && time.frameCount >= s->frame && time.now(s->mode) + 1e-7 >= s->until;
        break;
      case WaitKind::Until:
      case WaitKind::While:
        if (endOfFrame) break;
        try {
          const bool value = s->condition ? s->condition() : true;
          ready = s->wait == WaitKind::Until ? value : !value;
        } catch (const std::exception& e) {
          Log::error("task: its wait condition threw: {}; the task is stopped", e.what());
          stopState(*s);
        }
        break;
      case WaitKind::EndOfFrame: ready = endOfFrame && time.frameCount >= s->frame; break;
      case WaitKind::Tasks:
        ready = !endOfFrame &&
                std::none_of(s->awaited.begin(), s->awaited.end(), [](const TaskHandle& t) { return t.running(); });
        break;
    }
    if (ready && s->status == TaskStatus::Running) run(s);
  }
  --resumeDepth_;
  if (resumeDepth_ == 0) compact();
}

void TaskScheduler::compact() {
  std::erase_if(live_, [](const auto& s) { return s->status != TaskStatus::Running; });
}

void TaskScheduler::stopAll() {
  // Destroying one frame may stop or start others; go until nothing runs.
  for (std::size_t i = 0; i < live_.size(); ++i) {
    auto s = live_[i];
    stopState(*s);
  }
  if (resumeDepth_ == 0) compact();
}

double TaskScheduler::secondsUntilDue() const {
  double due = kNeverDue;
  for (const auto& s : live_) {
    if (s->status != TaskStatus::Running || s->stopRequested) continue;
    switch (s->wait) {
      case WaitKind::None: break;  // running right now
      case WaitKind::Frame:
      case WaitKind::Until:
      case WaitKind::While:
      case WaitKind::EndOfFrame: return 0.0;
      case WaitKind::Seconds: due = std::min(due, engine_.realSecondsUntil(s->until, s->mode)); break;
      case WaitKind::Tasks:
        if (std::none_of(s->awaited.begin(), s->awaited.end(), [](const TaskHandle& t) { return t.running(); }))
          return 0.0;
        break;
    }
    if (due <= 0.0) return 0.0;
  }
  return due;
}

std::size_t TaskScheduler::liveCount() const {
  return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](const auto& s) {
    return s->status == TaskStatus::Running && !s->stopRequested;
  }));
}

}  // namespace tess
