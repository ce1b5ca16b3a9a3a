#pragma once
// Internals of the tween library: the tween state machine, typed value tweens, shakes, sequences and
// the per-engine manager. Not for use outside src/platform/tween.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/tween/tween.h"

namespace tess::tween::detail {

class SequenceCore;
class TweenManager;

class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  virtual ~TweenCore() = default;

  // Settings.
  std::string id;
  float delay = 0.f;
  float duration = 0.f;
  Ease ease = kDefaultEase;
  EaseParams easeParams;
  std::shared_ptr<const Curve> curve;  // replaces `ease` when set
  int loops = 1;                       // -1: endless
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  bool ambient = false;  // slow decorative motion: frames at the ambient pace are enough
  TimeMode mode = TimeMode::Scaled;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
  LifetimeToken target;
  bool hasTarget = false;

  // State.
  bool alive = true;           // false once completed or killed
  bool started = false;        // the delay passed and the start value was read
  bool finished = false;       // the last loop ended
  bool inSequence = false;
  bool running = false;        // inside goTo(): an end() now only marks it dead
  std::uint64_t bornFrame = 0;
  double elapsed = 0.0;        // total time given to it, delay included (standalone tweens)
  double position = 0.0;       // the time goTo() last placed it at
  int completedLoops = 0;
  TweenManager* manager = nullptr;

  bool targetAlive() const { return !hasTarget || !target.expired(); }
  bool endless() const { return loops < 0; }
  // Delay plus every loop; infinite for endless tweens.
  double span() const;
  float easeAt(float t) const { return curve ? curve->evaluate(t) : evaluate(ease, t, easeParams); }

  // Places the tween at `time` (delay included), running the callbacks of what it passed moving
  // forward. With `forceFinish` it also ends there (completing an endless tween). Returns true when
  // the tween has finished.
  bool goTo(double time, bool forceFinish = false);
  // The final time used by kill(complete): the end, or the end of the current loop when endless.
  double completionTime() const;

 protected:
  virtual void captureStart() = 0;
  // Shows `progress` (0..1, eased already) of loop `loopIndex`.
  virtual void apply(float easedProgress, int loopIndex) = 0;
  // Called when it moves back to before its start (inside a sequence): show the start state.
  virtual void rewind() { apply(easeAt(0.f), 0); }

 private:
  void show(double local);  // the value at `local` time into the loops, no callbacks
  int loopAt(double local) const;

 protected:
  void fire(const std::function<void()>& callback);
};

template <class T>
class ValueTween final : public TweenCore {
 public:
  ValueTween(Getter<T> getter, Setter<T> setter, T endValue)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

 protected:
  void captureStart() override {
    start_ = getter_ ? getter_() : T{};
    change_ = relative ? end_ : end_ - start_;
  }
  void apply(float eased, int loopIndex) override {
    if (!setter_) return;
    float steps = eased;
    if (loopType == LoopType::Incremental) steps += static_cast<float>(loopIndex);
    setter_(start_ + change_ * steps);
  }

 private:
  Getter<T> getter_;
  Setter<T> setter_;
  T end_;
  T start_{};
  T change_{};
};

// int values are computed as floats and rounded to the nearest.
template <>
class ValueTween<int> final : public TweenCore {
 public:
  ValueTween(Getter<int> getter, Setter<int> setter, int endValue)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

 protected:
  void captureStart() override {
    start_ = getter_ ? static_cast<float>(getter_()) : 0.f;
    change_ = relative ? static_cast<float>(end_) : static_cast<float>(end_) - start_;
  }
  void apply(float eased, int loopIndex) override;

 private:
  Getter<int> getter_;
  Setter<int> setter_;
  int end_;
  float start_ = 0.f;
  float change_ = 0.f;
};

class DelayTween final : public TweenCore {
 protected:
  void captureStart() override {}
  void apply(float, int) override {}
};

// Moves through a chain of random offsets around the value it started from and ends back on it.
class ShakeTween final : public TweenCore {
 public:
  ShakeTween(Getter<Vec3> getter, Setter<Vec3> setter, ShakeOptions options, std::mt19937& random)
      : getter_(std::move(getter)), setter_(std::move(setter)), options_(options), random_(random) {}

 protected:
  void captureStart() override;
  void apply(float eased, int loopIndex) override;

 private:
  Getter<Vec3> getter_;
  Setter<Vec3> setter_;
  ShakeOptions options_;
  std::mt19937& random_;
  Vec3 origin_{};
  std::vector<Vec3> points_;  // offsets; the first and last are zero
};

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }
  ~SequenceCore() override;

  struct Item {
    float at = 0.f;
    std::shared_ptr<TweenCore> tween;  // or
    std::function<void()> callback;
  };

  // Adds at `at`; refused (logged) when the tween cannot join. Returns true when added.
  bool add(float at, const std::shared_ptr<TweenCore>& tween);
  void addCallback(float at, std::function<void()> callback);
  void addInterval(float seconds);
  void prepend(float seconds);
  float appendTime() const { return duration; }
  float lastStart() const { return lastStart_; }
  bool acceptsItems() const;
  // Marks every nested tween dead (the sequence ended).
  void releaseChildren();

 protected:
  void captureStart() override {}
  void apply(float eased, int loopIndex) override;
  void rewind() override;

 private:
  void render(double timeline);

  std::vector<Item> items_;  // kept sorted by `at` (stable)
  float lastStart_ = 0.f;
  int currentLoop_ = 0;
  double lastTimeline_ = -1.0;  // callbacks fire for times above this
  double shownTimeline_ = 0.0;
};

// One per engine: updates every standalone tween in the Tweens phase.
class TweenManager final : public EngineService {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager() override;

  static TweenManager& current() { return Engine::current().service<TweenManager>(); }

  void add(const std::shared_ptr<TweenCore>& tween);
  void update(const Time& time);
  // Ends a tween (not one inside a sequence); returns true when it was alive.
  bool end(TweenCore& tween, bool complete);

  template <class Pred>
  std::size_t endWhere(Pred pred, bool complete) {
    std::vector<std::shared_ptr<TweenCore>> matches;
    for (auto& t : tweens_) {
      if (t->alive && !t->inSequence && pred(*t)) matches.push_back(t);
    }
    std::size_t count = 0;
    for (auto& t : matches) count += end(*t, complete) ? 1 : 0;
    return count;
  }
  std::size_t activeCount() const;
  bool anyWithId(std::string_view id) const;
  // For Engine::secondsUntilDue(): 0 while a tween moves, the time left when every tween is still
  // in its delay.
  double secondsUntilDue() const;

  std::mt19937& random() { return random_; }
  Engine& engine() { return engine_; }

 private:
  void compact();

  Engine& engine_;
  std::vector<std::shared_ptr<TweenCore>> tweens_;
  Subscription hook_;
  Subscription due_;
  std::mt19937 random_{0x7e55u};
  int updating_ = 0;
};

}  // namespace tess::tween::detail
