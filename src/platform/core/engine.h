#pragma once
// The frame loop. One Engine runs the whole client; tests make their own fresh Engine, which
// becomes Engine::current() for its lifetime.
//
// Order of one frame(dt), fixed:
//   1. time       frameCount + 1; deltaTime = dt * timeScale
//   2. Dispatch   the dispatcher is drained (closures queued before this point; later ones wait a frame)
//   3. Input      input hooks (pointer and keyboard events onto the node tree)
//   4. FixedUpdate  fixed-step hooks, zero or more times, each with deltaTime = fixedDeltaTime
//   5. Update     node update hooks
//   6. Tasks      tasks waiting for a frame, frames, seconds, a condition, a tween or a task resume
//   7. Tweens     tweens advance
//   8. Timers     reactive timers and intervals fire
//   9. EndOfFrame tasks waiting for the end of the frame resume, then end-of-frame hooks
//  10. Destroy    deferred destruction (nodes destroyed during the frame go here)
//  11. Layout     layout hooks
//  12. Render     render hooks
// Hooks of one phase run in the order they were added; a hook added during a phase runs from the
// next frame on.
//
// Between frames, secondsUntilDue() tells a window loop how long the next frame can wait: a frame
// with no work (no closure queued, no task or tween running, no timer due, nothing in the scene to
// lay out or load) would change nothing on the screen, so the loop sleeps instead of drawing it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/dispatcher.h"
#include "platform/core/event.h"
#include "platform/core/time.h"

namespace tess {

class Clock;
class TaskScheduler;

enum class FramePhase {
  Dispatch,
  Input,
  FixedUpdate,
  Update,
  Tasks,
  Tweens,
  Timers,
  EndOfFrame,
  Destroy,
  Layout,
  Render,
};
inline constexpr std::size_t kFramePhaseCount = 11;

const char* toString(FramePhase phase);

// What a due query answers when nothing it holds will ever need a frame by itself.
inline constexpr double kNeverDue = std::numeric_limits<double>::infinity();

struct EngineOptions {
  // The dispatcher drained each frame; null means Dispatcher::main().
  Dispatcher* dispatcher = nullptr;
  double fixedDeltaTime = 0.02;
  int maxFixedStepsPerFrame = 8;
  // In frameFrom(clock), a longer real step (a stall, a debugger pause) counts as this much.
  double maxDeltaTime = 1.0 / 3.0;
};

// A per-engine singleton of another layer (the tween manager, the timer service, ...), made on first
// use by Engine::service<T>() with T(Engine&), and destroyed with the engine in reverse order.
class EngineService {
 public:
  virtual ~EngineService() = default;
};

class Engine {
 public:
  using Hook = std::function<void(const Time&)>;

  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The most recently made engine that is still alive. When there is none, a process-wide default
  // engine is made on first use and kept until exit.
  static Engine& current();

  // Runs one frame of `unscaledDelta` seconds (negative counts as 0). Calling it from inside a
  // frame is refused with a logged error.
  void frame(double unscaledDelta);
  // Runs one frame of the time passed on `clock` since the previous call (0 on the first), at most
  // maxDeltaTime.
  void frameFrom(const Clock& clock);
  // frameFrom() for a loop that slept because nothing was due (secondsUntilDue() > 0): the whole time
  // since the previous frame counts, however long, so timed waits end on time. Nothing was running
  // every frame, so no animation jumps.
  void frameAfterIdle(const Clock& clock);

  // Seconds of real time the next frame can wait before it has work: 0 when it has work now (a
  // closure is queued, a task or tween runs every frame, the scene changed), the time until the
  // earliest timed wait ends (a task waiting seconds, a timer, a tween's delay), or kNeverDue when
  // only something from outside (input, a closure posted from another thread) can give it work.
  // Asks the task scheduler, the dispatcher and every due query.
  double secondsUntilDue() const;
  // Adds what `query` holds to secondsUntilDue(): it answers like secondsUntilDue() for its own
  // waits. Main thread only; the query ends with the subscription (or the engine).
  [[nodiscard]] Subscription addDueQuery(std::function<double()> query);
  // Seconds of real time until the clock of `mode` reaches `time`: 0 when it has, kNeverDue when
  // game time stands still (time scale 0) and `mode` is Scaled.
  double realSecondsUntil(double time, TimeMode mode) const;

  const Time& time() const { return time_; }
  double timeScale() const { return timeScale_; }
  // Takes effect from the next frame; negative counts as 0.
  void setTimeScale(double scale);
  double fixedDeltaTime() const { return options_.fixedDeltaTime; }

  bool inFrame() const { return inFrame_; }
  // The phase now running; meaningful only while inFrame().
  FramePhase phase() const { return phase_; }

  [[nodiscard]] Subscription addHook(FramePhase phase, Hook hook);

  Dispatcher& dispatcher() { return *dispatcher_; }
  TaskScheduler& tasks() { return *tasks_; }

  template <class S>
  S& service() {
    const void* key = &serviceKey<S>;
    for (auto& [k, s] : services_) {
      if (k == key) return static_cast<S&>(*s);
    }
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    services_.emplace_back(key, std::move(owned));
    return ref;
  }

 private:
  template <class S>
  static inline const char serviceKey = 0;

  void runPhase(FramePhase phase);
  void frameFromClock(const Clock& clock, double maxDelta);

  struct DueQueries {
    std::vector<std::pair<std::uint64_t, std::function<double()>>> queries;
    std::uint64_t nextId = 1;
  };

  EngineOptions options_;
  Dispatcher* dispatcher_;
  std::unique_ptr<TaskScheduler> tasks_;
  std::array<Event<const Time&>, kFramePhaseCount> hooks_;
  std::vector<std::pair<const void*, std::unique_ptr<EngineService>>> services_;
  std::shared_ptr<DueQueries> dueQueries_ = std::make_shared<DueQueries>();
  Time time_;
  double timeScale_ = 1.0;
  double fixedAccumulator_ = 0.0;
  double lastClockNow_ = 0.0;
  bool clockStarted_ = false;
  bool inFrame_ = false;
  FramePhase phase_ = FramePhase::Dispatch;
};

}  // namespace tess
