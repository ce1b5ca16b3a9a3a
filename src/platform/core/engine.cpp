/*
 * Runs a frame as a fixed sequence of phases on the main thread. The clock-driven entry points
 * turn clock readings into a delta and hand it to frame(), which updates the time, drains the
 * dispatcher, and then raises each phase's hooks, resuming tasks along the way. Between frames,
 * secondsUntilDue() combines the dispatcher, the task scheduler and the registered queries to tell
 * how long a loop can wait. Live engines are kept on a stack, whose top is the current one.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/task.h"
#include "platform/core/thread_check.h"

namespace tess {
namespace {

// Engines alive, oldest first; the last one is current.
std::vector<Engine*>& engineStack() {
  static std::vector<Engine*> stack;
  return stack;
}

}  // namespace

const char* toString(FramePhase phase) {
  switch (phase) {
    case FramePhase::Dispatch: return "Dispatch";
    case FramePhase::Input: return "Input";
    case FramePhase::FixedUpdate: return "FixedUpdate";
    case FramePhase::Update: return "Update";
    case FramePhase::Tasks: return "Tasks";
    case FramePhase::Tweens: return "Tweens";
    case FramePhase::Timers: return "Timers";
    case FramePhase::EndOfFrame: return "EndOfFrame";
    case FramePhase::Destroy: return "Destroy";
    case FramePhase::Layout: return "Layout";
    case FramePhase::Render: return "Render";
  }
  return "?";
}

Engine::Engine(EngineOptions options)
    : options_(options),
      dispatcher_(options.dispatcher ? options.dispatcher : &Dispatcher::main()),
      tasks_(std::make_unique<TaskScheduler>(*this)) {
  MainThread::bindIfUnbound();  // the thread that makes the engine runs it
  TESS_ASSERT_MAIN_THREAD("the engine");
  // The negated test also catches NaN. A step length of zero or less would keep the catch-up loop
  // in frame() from making progress.
  if (!(options_.fixedDeltaTime > 0.0)) options_.fixedDeltaTime = 0.02;
  if (options_.maxFixedStepsPerFrame < 1) options_.maxFixedStepsPerFrame = 1;
  engineStack().push_back(this);
}

Engine::~Engine() {
  // Task frames may still reach services (a tween kill in a destructor), so they go first; the
  // engine stays current until everything it owns is gone.
  tasks_->stopAll();
  while (!services_.empty()) services_.pop_back();
  // The scheduler object outlives the services, so it still exists while their destructors run.
  tasks_.reset();
  // Erases by value, so engines need not be destroyed in reverse order of creation.
  std::erase(engineStack(), this);
}

Engine& Engine::current() {
  auto& stack = engineStack();
  if (!stack.empty()) return *stack.back();
  static Engine* fallback = new Engine();  // kept until exit: tasks and tweens may outlive main()
  return *fallback;
}

// Zero, negative, NaN and infinite scales all become 0, which stops scaled time. A change made
// during a frame reaches time_ only in the next one.
void Engine::setTimeScale(double scale) { timeScale_ = (scale > 0.0 && std::isfinite(scale)) ? scale : 0.0; }

Subscription Engine::addHook(FramePhase phase, Hook hook) {
  if (!hook) return {};
  const char* name = toString(phase);
  // The wrapper catches whatever the hook throws, so a failing hook does not keep the phase's
  // other hooks from running.
  return hooks_[static_cast<std::size_t>(phase)].subscribe([hook = std::move(hook), name](const Time& t) {
    try {
      hook(t);
    } catch (const std::exception& e) {
      Log::error("engine: a {} hook threw: {}", name, e.what());
    } catch (...) {
      Log::error("engine: a {} hook threw a non-standard exception", name);
    }
  });
}

void Engine::runPhase(FramePhase phase) {
  phase_ = phase;
  hooks_[static_cast<std::size_t>(phase)].raise(time_);
}

void Engine::frameFrom(const Clock& clock) { frameFromClock(clock, options_.maxDeltaTime); }

// Passes kNeverDue as the cap in place of maxDeltaTime, so a long wait is not cut to the usual
// frame limit.
void Engine::frameAfterIdle(const Clock& clock) { frameFromClock(clock, kNeverDue); }

void Engine::frameFromClock(const Clock& clock, double maxDelta) {
  const double now = clock.now();
  // The first reading has nothing to be measured against, so it gives a delta of 0 instead of the
  // clock's whole age.
  double delta = clockStarted_ ? now - lastClockNow_ : 0.0;
  clockStarted_ = true;
  lastClockNow_ = now;
  frame(std::min(delta, maxDelta));
}

double Engine::secondsUntilDue() const {
  TESS_ASSERT_MAIN_THREAD("the engine's due time");
  if (dispatcher_->pending() > 0) return 0.0;
  double due = tasks_->secondsUntilDue();
  // By index, so a query that ends a subscription cannot break the walk.
  const auto& queries = dueQueries_->queries;
  for (std::size_t i = 0; i < queries.size() && due > 0.0; ++i) {
    double answer = kNeverDue;
    try {
      answer = queries[i].second();
    } catch (const std::exception& e) {
      Log::error("engine: a due query threw: {}", e.what());
      answer = 0.0;  // when in doubt, run the frame
    }
    if (!(answer >= 0.0)) answer = 0.0;  // negative or NaN: due now
    due = std::min(due, answer);
  }
  return due;
}

Subscription Engine::addDueQuery(std::function<double()> query) {
  TESS_ASSERT_MAIN_THREAD("the engine's due queries");
  if (!query) return {};
  const std::uint64_t id = dueQueries_->nextId++;
  dueQueries_->queries.emplace_back(id, std::move(query));
  // Holds the list weakly, so a subscription that outlives the engine ends without touching freed
  // memory.
  return Subscription([weak = std::weak_ptr<DueQueries>(dueQueries_), id] {
    if (auto queries = weak.lock()) std::erase_if(queries->queries, [id](const auto& q) { return q.first == id; });
  });
}

double Engine::realSecondsUntil(double time, TimeMode mode) const {
  const double left = time - time_.now(mode);
  if (!(left > 0.0)) return 0.0;
  if (mode == TimeMode::Unscaled) return left;
  // With 3 scaled seconds left, a scale of 0.5 gives 6 real seconds; at scale 0 the time is never
  // reached.
  return timeScale_ > 0.0 ? left / timeScale_ : kNeverDue;
}

void Engine::frame(double unscaledDelta) {
  TESS_ASSERT_MAIN_THREAD("the engine's frame loop");
  if (inFrame_) {
    Log::error("engine: frame() called inside frame {}; ignored", time_.frameCount);
    return;
  }
  if (!(unscaledDelta > 0.0) || !std::isfinite(unscaledDelta)) unscaledDelta = 0.0;
  inFrame_ = true;

  time_.frameCount += 1;
  time_.timeScale = timeScale_;
  time_.unscaledDeltaTime = unscaledDelta;
  // Uses the scale copied at the start of the frame; the accumulator below takes this scaled
  // delta, so fixed steps also stop at scale 0.
  time_.deltaTime = unscaledDelta * timeScale_;
  time_.time += time_.deltaTime;
  time_.unscaledTime += unscaledDelta;

  // Set by hand because the drained closures run before runPhase() would set it.
  phase_ = FramePhase::Dispatch;
  dispatcher_->drain();
  runPhase(FramePhase::Dispatch);

  runPhase(FramePhase::Input);

  phase_ = FramePhase::FixedUpdate;
  fixedAccumulator_ += time_.deltaTime;
  const double fixed = options_.fixedDeltaTime;
  int steps = 0;
  auto& fixedHooks = hooks_[static_cast<std::size_t>(FramePhase::FixedUpdate)];
  // With 0.02 s steps, a 0.05 s delta runs two steps and carries 0.01 s into the next frame. The
  // small tolerance lets a sum that rounding left just short of a step still count as one.
  while (fixedAccumulator_ + fixed * 1e-6 >= fixed) {
    if (steps == options_.maxFixedStepsPerFrame) {
      fixedAccumulator_ = 0.0;  // too far behind: drop the backlog rather than spiral
      break;
    }
    // Hooks get a copy with the fixed delta; time and frameCount stay those of the frame, the same
    // for all its steps.
    Time fixedTime = time_;
    fixedTime.deltaTime = fixed;
    fixedHooks.raise(fixedTime);
    fixedAccumulator_ -= fixed;
    ++steps;
  }
  // A step accepted through the tolerance can leave a tiny negative remainder.
  if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;

  runPhase(FramePhase::Update);

  phase_ = FramePhase::Tasks;
  // Tasks resume before this phase's hooks, so the hooks see what the tasks did in this frame.
  tasks_->resumeFrame(time_);
  runPhase(FramePhase::Tasks);

  runPhase(FramePhase::Tweens);
  runPhase(FramePhase::Timers);

  phase_ = FramePhase::EndOfFrame;
  tasks_->resumeEndOfFrame(time_);
  runPhase(FramePhase::EndOfFrame);

  runPhase(FramePhase::Destroy);
  runPhase(FramePhase::Layout);
  runPhase(FramePhase::Render);

  inFrame_ = false;
}

}  // namespace tess
