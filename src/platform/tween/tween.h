#pragma once
// Tweens: animate a value through a getter/setter pair, bound to a target's lifetime token.
//
//   tween::to(node.lifetimeToken(), [&] { return node.alpha(); }, [&](float a) { node.setAlpha(a); },
//             1.0f, 0.4f)
//       .setEase(tween::Ease::OutExpo).setDelay(0.1f).setId("chatPanel").onComplete([] { ... });
//
// Rules:
// - A tween starts counting in the frame after the one it was made in (or in the next frame, when
//   made outside a frame); it advances in the engine's Tweens phase by the scaled delta time, or the
//   unscaled one after setUnscaled().
// - Its start value is read from the getter when it starts, that is after its delay; onStart runs
//   then. Settings apply only when made before it starts.
// - The default ease is OutQuad (kDefaultEase).
// - It dies, without callbacks, when its target's token expires; an inactive target does not stop it.
//   A tween made with an empty token has no target and lives until it ends or is killed.
// - Loops: setLoops(n, type) with n = -1 for endless. Restart jumps back to the start value, Yoyo
//   plays back and forth (each direction is one loop), Incremental moves start and end by the
//   change each loop. onStepComplete runs at the end of each loop, onComplete at the end of the last.
// - kill(false) stops it where it is; kill(true) (or complete()) jumps to its final value (an endless
//   tween: the end of the current loop) and runs onComplete.
// - Inside a sequence a tween is driven by the sequence: its own delay and loops count as part of its
//   span (an endless tween counts as one loop), it is not killed by id or target separately, and
//   killing it alone has no effect.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/lifetime.h"
#include "platform/core/math.h"
#include "platform/core/task.h"
#include "platform/core/time.h"
#include "platform/tween/ease.h"

namespace tess::tween {

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

enum class LoopType { Restart, Yoyo, Incremental };

// A handle to a tween or a sequence. Cheap to copy; every call on a dead tween does nothing.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  Tween& setId(std::string id);
  Tween& setDelay(float seconds);
  Tween& setEase(Ease ease);
  Tween& setEase(Ease ease, const EaseParams& params);
  Tween& setEase(Curve curve);
  Tween& setLoops(int loops, LoopType type = LoopType::Restart);
  // The end value given is an offset from the start value.
  Tween& setRelative(bool relative = true);
  Tween& setUnscaled(bool unscaled = true);
  // Slow decorative motion (a shine that pulses): while nothing else has work, frames come at the
  // ambient pace (kAmbientFramesPerSecond), not the display's; each frame still moves it by the
  // whole time since the last, so it runs no slower. Inside a sequence the sequence decides.
  Tween& setAmbient(bool ambient = true);

  Tween& onStart(std::function<void()> callback);
  Tween& onUpdate(std::function<void()> callback);
  Tween& onStepComplete(std::function<void()> callback);
  Tween& onComplete(std::function<void()> callback);

  // Ends the tween; with `complete`, first jumps to the final value and runs onComplete.
  void kill(bool complete = false);
  void complete() { kill(true); }

  // False once it ended in any way (completed, killed, target gone).
  bool isActive() const;
  bool hasStarted() const;  // the delay has passed
  float duration() const;   // one loop, without the delay
  float elapsed() const;    // time into the current loop
  int completedLoops() const;
  std::string id() const;
  explicit operator bool() const { return isActive(); }

  // co_await tween: resumes the task in the frame after the tween ended (however it ended).
  WaitUntil operator co_await() const;
  WaitUntil waitForEnd() const;

  const std::weak_ptr<detail::TweenCore>& core() const { return core_; }

 private:
  std::weak_ptr<detail::TweenCore> core_;
};

// A timeline of tweens, intervals and callbacks; itself a tween (its ease defaults to Linear).
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::weak_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

  // At the end of the timeline.
  Sequence& append(Tween tween);
  // At the start time of the item added last (tween, interval or callback).
  Sequence& join(Tween tween);
  // At an absolute time of the timeline.
  Sequence& insert(float atTime, Tween tween);
  Sequence& appendInterval(float seconds);
  // Shifts everything added so far by `seconds`.
  Sequence& prependInterval(float seconds);
  Sequence& appendCallback(std::function<void()> callback);
  Sequence& insertCallback(float atTime, std::function<void()> callback);
  // A tween or sequence that already started, is already in a sequence, or is dead is refused with
  // a logged error (as is adding to a sequence that already started).
};

template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(T)>;

// Tweenable value types: float, int (rounded to the nearest), Vec2, Vec3, Color.
template <class T>
Tween to(LifetimeToken target, std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter,
         T endValue, float duration);

extern template Tween to<float>(LifetimeToken, Getter<float>, Setter<float>, float, float);
extern template Tween to<int>(LifetimeToken, Getter<int>, Setter<int>, int, float);
extern template Tween to<Vec2>(LifetimeToken, Getter<Vec2>, Setter<Vec2>, Vec2, float);
extern template Tween to<Vec3>(LifetimeToken, Getter<Vec3>, Setter<Vec3>, Vec3, float);
extern template Tween to<Color>(LifetimeToken, Getter<Color>, Setter<Color>, Color, float);

// An empty tween that only waits `duration` (use it for delayed callbacks: onComplete).
Tween delay(LifetimeToken target, float duration);

Sequence sequence(LifetimeToken target = {});

// Shakes around the value the getter gives when the shake starts, and ends back on it.
struct ShakeOptions {
  Vec3 strength{1.f, 1.f, 1.f};  // per axis; a zero axis does not move (one-axis shakes)
  int vibrato = 10;              // direction changes per second
  float randomness = 90.f;       // 0..180 degrees of random turn between two directions
  bool snapping = false;         // round the values to whole numbers
  bool fadeOut = true;           // strength falls to zero over the duration
};
Tween shake(LifetimeToken target, Getter<Vec3> getter, Setter<Vec3> setter, float duration,
            const ShakeOptions& options = {});
Tween shake(LifetimeToken target, Getter<Vec2> getter, Setter<Vec2> setter, float duration,
            const ShakeOptions& options = {});

// Control by id or target on Engine::current(); each returns how many tweens it ended.
std::size_t kill(std::string_view id, bool complete = false);
std::size_t killTarget(const LifetimeToken& target, bool complete = false);
std::size_t killAll(bool complete = false);
bool isTweening(std::string_view id);
std::size_t activeCount();

// Seeds the random source of the shakes (tests).
void setShakeSeed(unsigned seed);

}  // namespace tess::tween
