/*
 * Implements timer() and interval() on a per-engine service that keeps a list of entries and goes
 * through it in the Timers phase. Subscribing adds an entry to the current engine's service;
 * disposing just marks it dead, and a later pass removes it. The service also tells the engine how
 * long it is until the earliest live entry is due.
 */
#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/rx/reactive.h"

namespace tess::rx {
namespace {

// Delivers every timer and interval of one engine in its Timers phase.
class TimerService final : public EngineService {
 public:
  struct Entry {
    double due = 0.0;     // on the clock of `mode`
    double period = 0.0;  // 0: fires once
    TimeMode mode = TimeMode::Scaled;
    std::int64_t next = 0;
    std::uint64_t bornFrame = 0;
    bool alive = true;
    std::function<void(const std::int64_t&)> observer;
  };

  explicit TimerService(Engine& engine) : engine_(engine) {
    hook_ = engine_.addHook(FramePhase::Timers, [this](const Time& time) { update(time); });
    due_ = engine_.addDueQuery([this] { return secondsUntilDue(); });
  }

  Subscription add(double dueSeconds, double periodSeconds, TimeMode mode,
                   std::function<void(const std::int64_t&)> observer) {
    auto entry = std::make_shared<Entry>();
    // Negative delays count as 0. The due time is absolute on the chosen clock and counted from
    // the subscription, not from the call to timer().
    entry->due = engine_.time().now(mode) + std::max(0.0, dueSeconds);
    entry->period = periodSeconds;
    entry->mode = mode;
    entry->bornFrame = engine_.time().frameCount;
    entry->observer = std::move(observer);
    entries_.push_back(entry);
    // Weak, so a subscription that outlives the service finds nothing to mark.
    std::weak_ptr<Entry> weak = entry;
    return Subscription([weak] {
      if (auto e = weak.lock()) e->alive = false;
    });
  }

 private:
  double secondsUntilDue() const {
    double due = kNeverDue;
    for (const auto& e : entries_)
      if (e->alive) due = std::min(due, engine_.realSecondsUntil(e->due, e->mode));
    return due;
  }

  void update(const Time& time) {
    // Timers made during this pass wait for the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // The copy keeps the entry reachable if its observer adds a timer and entries_ reallocates.
      std::shared_ptr<Entry> e = entries_[i];
      if (!e->alive || time.frameCount <= e->bornFrame) continue;
      const double now = time.now(e->mode);
      // The tolerance lets a sum of frame steps that lands a hair short of the due time still
      // count.
      while (e->alive && now + 1e-7 >= e->due) {
        // Value and due time move on before the call, so a throwing observer does not get the same
        // tick again. With due 0.5, period 0.25 and now 1.3, the loop delivers 0 to 3 and leaves
        // due at 1.5.
        const std::int64_t value = e->next++;
        if (e->period > 0.0) {
          e->due += e->period;
        } else {
          e->alive = false;
        }
        try {
          e->observer(value);
        } catch (const std::exception& ex) {
          Log::error("rx timer: a subscriber threw: {}", ex.what());
        }
      }
    }
    // Erasing waits until here so that the indices stay valid during the pass.
    std::erase_if(entries_, [](const auto& e) { return !e->alive; });
  }

  Engine& engine_;
  Subscription hook_;
  Subscription due_;
  std::vector<std::shared_ptr<Entry>> entries_;
};

Observable<std::int64_t> makeTimer(double dueSeconds, double periodSeconds, TimeMode mode) {
  return Observable<std::int64_t>([=](Observable<std::int64_t>::Observer observer) -> Subscription {
    return Engine::current().service<TimerService>().add(dueSeconds, periodSeconds, mode, std::move(observer));
  });
}

}  // namespace

Observable<std::int64_t> timer(double dueSeconds, TimeMode mode) { return makeTimer(dueSeconds, 0.0, mode); }

Observable<std::int64_t> timer(double dueSeconds, double periodSeconds, TimeMode mode) {
  // Written as a negation so that NaN is caught too.
  if (!(periodSeconds > 0.0)) {
    Log::error("rx: a repeating timer needs a period above 0 (got {}); it fires once", periodSeconds);
    periodSeconds = 0.0;
  }
  return makeTimer(dueSeconds, periodSeconds, mode);
}

Observable<std::int64_t> interval(double periodSeconds, TimeMode mode) {
  return timer(periodSeconds, periodSeconds, mode);
}

}  // namespace tess::rx
