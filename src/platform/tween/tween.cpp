/*
 * Runs tweens and sequences once per frame and implements the handles that configure them. The
 * manager owns the cores through shared pointers, while handles keep weak ones, so a handle to an
 * ended tween turns inert. Each frame the manager adds the time delta to a core's elapsed time and
 * passes it to goTo, which works out loop and progress and calls the virtual apply to write the
 * value. A sequence is itself a core whose apply moves its children with goTo, so the manager
 * skips them. Ended cores are only marked dead and are erased after the update.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/core/ambient_pace.h"
#include "platform/core/log.h"
#include "platform/core/thread_check.h"
#include "platform/tween/tween_core.h"

namespace tess::tween {
namespace detail {
namespace {

// Time sums of many float frames land a hair short of round numbers; this much counts as there.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

// ---- TweenCore ------------------------------------------------------------------------------------

double TweenCore::span() const {
  // The delay counts once, not per loop: delay 0.5, duration 1 and 2 loops give 2.5 s.
  if (endless()) return std::numeric_limits<double>::infinity();
  return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

int TweenCore::loopAt(double local) const {
  // Also keeps a zero duration out of the division below.
  if (duration <= 0.f || local <= 0.0) return 0;
  // A time on a loop boundary still belongs to the loop that ends there, so its end value shows.
  int index = static_cast<int>(std::ceil(local / duration - kTimeEpsilon)) - 1;
  // Time past the end stays in the last loop. With duration 1, a local time of 1.0 gives loop 0
  // and 1.2 gives loop 1.
  if (!endless()) index = std::min(index, loops - 1);
  return std::max(index, 0);
}

// The time a completing kill jumps to. An endless tween has no end, so it finishes the loop it is
// in: delay 0.5, duration 1 and position 2.0 give a local time of 1.5, two loops, and 2.5. One
// that hasn't begun still completes one loop.
double TweenCore::completionTime() const {
  if (!endless()) return span();
  const double local = std::max(0.0, position - delay);
  const double loopsDone = duration > 0.f ? std::ceil(local / duration - kTimeEpsilon) : 0.0;
  return delay + std::max(1.0, loopsDone) * duration;
}

// Exceptions stop here, so one failing callback can't cut short the manager's update of the other
// tweens or leave goTo halfway through its state changes.
void TweenCore::fire(const std::function<void()>& callback) {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& e) {
    Log::error("tween '{}': a callback threw: {}", id, e.what());
  } catch (...) {
    Log::error("tween '{}': a callback threw a non-standard exception", id);
  }
}

void TweenCore::show(double local) {
  const int index = loopAt(local);
  // Progress within the loop. A zero duration counts as complete, which avoids dividing by zero.
  double within = duration > 0.f ? (local - static_cast<double>(index) * duration) / duration : 1.0;
  within = std::clamp(within, 0.0, 1.0);
  // Odd Yoyo loops mirror the progress before easing: a quarter into the second loop samples the
  // ease at 0.75, so the motion retraces the same curve.
  const bool backward = loopType == LoopType::Yoyo && index % 2 == 1;
  const auto p = static_cast<float>(within);
  apply(easeAt(backward ? 1.f - p : p), index);
}

// Moves the tween to `time`, counted from before its delay, and returns true once it is over.
// Going forward may fire callbacks; going back shows the earlier state without firing any of this
// tween's own. `forceFinish` jumps to the end whatever the time says. Any callback may kill the
// tween, so `alive` is checked again after each one before more state is touched.
bool TweenCore::goTo(double time, bool forceFinish) {
  if (!alive) return true;
  // Keeps `running` set on every way out of this function and restores the earlier value.
  // TweenManager::end reads it, so a completing kill from inside a callback doesn't enter goTo
  // again.
  struct Running {
    bool& flag;
    bool before;
    explicit Running(bool& f) : flag(f), before(f) { flag = true; }
    ~Running() { flag = before; }
  } guard(running);

  const bool backward = time < position;
  position = time;
  if (backward && !forceFinish) {  // only a sequence moves its tweens back
    // Cleared so the next forward pass can play to the end again, as a restarting sequence needs.
    finished = false;
    if (time < delay) {
      if (started) rewind();
      completedLoops = 0;
      return false;
    }
    const double local = time - delay;
    completedLoops = loopAt(local);
    show(local);
    return false;
  }
  // A sequence goes on visiting children that have ended; returning here keeps them from writing
  // their value or firing callbacks again.
  if (finished) return true;
  if (time + kTimeEpsilon < delay && !forceFinish) return false;
  if (!started) {
    started = true;
    // The start is captured when the delay has passed, not at creation, so ShakeTween, for one,
    // takes its origin from the value at that moment.
    captureStart();
    fire(onStart);
    if (!alive) return true;
  }
  const double local = std::max(0.0, time - delay);
  // The epsilon lets ten steps of 0.1 that add up to slightly less than 1 still end a one-second
  // tween on the tenth.
  const bool ends = forceFinish || duration <= 0.f ||
                    (!endless() && local + kTimeEpsilon >= static_cast<double>(duration) * loops);
  if (ends) {
    int last = endless() ? std::max(0, static_cast<int>(std::ceil(local / duration - kTimeEpsilon)) - 1)
                         : loops - 1;
    if (duration <= 0.f) last = endless() ? 0 : loops - 1;
    // A long frame can jump over several loops, and each one still reports its step. The last
    // loop's step fires further down, after the final value is written: three loops skipped at
    // once give two calls here and one there.
    while (completedLoops < last) {
      ++completedLoops;
      fire(onStepComplete);
      if (!alive) return true;
    }
    // An even number of Yoyo loops ends back at the start. Exactly 0 or 1 goes into the ease, so
    // the last value doesn't depend on where the frame fell.
    const bool backwardEnd = loopType == LoopType::Yoyo && last % 2 == 1;
    apply(easeAt(backwardEnd ? 0.f : 1.f), last);
    fire(onUpdate);
    if (!alive) return true;
    // Set before the step and complete callbacks, so they already see the full loop count.
    completedLoops = last + 1;
    finished = true;
    fire(onStepComplete);
    if (!alive) return true;
    fire(onComplete);
    return true;
  }
  const int index = loopAt(local);
  // Catches up on finished loops before the new one is shown, one call for each boundary crossed.
  while (completedLoops < index) {
    ++completedLoops;
    fire(onStepComplete);
    if (!alive) return true;
  }
  show(local);
  fire(onUpdate);
  // True only if onUpdate killed the tween.
  return !alive;
}

// Rounds to the nearest integer instead of cutting off, so a run from 0 to 10 shows 10 from about
// 0.95 on. Incremental loops add one whole change each: start 0, change 10, loop index 2 and half
// progress give 25.
void ValueTween<int>::apply(float eased, int loopIndex) {
  if (!setter_) return;
  float steps = eased;
  if (loopType == LoopType::Incremental) steps += static_cast<float>(loopIndex);
  setter_(static_cast<int>(std::lround(start_ + change_ * steps)));
}

// ---- ShakeTween -----------------------------------------------------------------------------------

void ShakeTween::captureStart() {
  origin_ = getter_ ? getter_() : Vec3{};
  // `vibrato` counts swings per second: 10 over 0.5 s gives 5 segments and 6 points. The minimum
  // of 2 leaves at least one point between the two ends that can differ from the origin.
  const int count = std::max(2, static_cast<int>(std::lround(options_.vibrato * duration)));
  // The first and last points stay zero, so the shake leaves from and returns to the origin.
  points_.assign(static_cast<std::size_t>(count) + 1, Vec3{});
  // The clamp also keeps the lower bound of `turn` from exceeding the upper one, which the
  // distribution requires. At 0 the swings alternate along one line.
  const float randomness = std::clamp(options_.randomness, 0.f, 180.f);
  std::uniform_real_distribution<float> turn(-randomness, randomness);
  std::uniform_real_distribution<float> start(0.f, 360.f);
  std::uniform_real_distribution<float> depth(-1.f, 1.f);
  float angle = start(random_);
  for (int i = 1; i < count; ++i) {
    // With 5 segments the inner points are scaled by 0.8, 0.6, 0.4 and 0.2.
    const float fade = options_.fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(count) : 1.f;
    // Each step swings to roughly the other side, turned by up to `randomness` degrees.
    angle += 180.f + turn(random_);
    const float radians = angle * 3.14159265f / 180.f;
    points_[static_cast<std::size_t>(i)] = Vec3{std::cos(radians) * options_.strength.x * fade,
                                                std::sin(radians) * options_.strength.y * fade,
                                                depth(random_) * options_.strength.z * fade};
  }
}

void ShakeTween::apply(float eased, int) {
  // Without captured points there is no segment to interpolate.
  if (!setter_ || points_.size() < 2) return;
  const auto segments = static_cast<float>(points_.size() - 1);
  const float f = std::clamp(eased, 0.f, 1.f) * segments;
  // The cap makes progress 1 use the end of the last segment instead of reading past the points.
  // With 6 points, 0.5 gives f = 2.5, segment 2, halfway; 1.0 gives segment 4 with s = 1.
  const auto k = std::min(static_cast<std::size_t>(f), points_.size() - 2);
  const float s = f - static_cast<float>(k);
  Vec3 value = origin_ + points_[k] + (points_[k + 1] - points_[k]) * s;
  if (options_.snapping) value = Vec3{std::round(value.x), std::round(value.y), std::round(value.z)};
  setter_(value);
}

// ---- SequenceCore ---------------------------------------------------------------------------------

SequenceCore::~SequenceCore() = default;

// `elapsed` closes the sequence on its first advance even while its own delay is still running and
// `started` is not yet set.
bool SequenceCore::acceptsItems() const { return alive && !started && elapsed == 0.0; }

// Places a tween at `at` seconds and hands its timing over to this sequence. A refused tween
// leaves the items, the length and the join point unchanged.
bool SequenceCore::add(float at, const std::shared_ptr<TweenCore>& tween) {
  if (!acceptsItems()) {
    Log::error("tween sequence '{}': cannot add to a sequence that already started or ended", id);
    return false;
  }
  // A tween still waiting in its delay has `elapsed` above zero, so it is refused too.
  if (!tween || !tween->alive || tween->inSequence || tween->started || tween->elapsed > 0.0 ||
      tween.get() == this) {
    Log::error("tween sequence '{}': refused a tween that is dead, started or in a sequence already", id);
    return false;
  }
  if (tween->endless()) {
    Log::warning("tween sequence '{}': an endless tween counts as one loop inside a sequence", id);
    // An endless span is infinite and would make the sequence's duration infinite.
    tween->loops = 1;
  }
  tween->inSequence = true;
  at = std::max(0.f, at);
  // upper_bound puts the item after others with the same start, so ties play in the order they
  // were added.
  auto pos = std::upper_bound(items_.begin(), items_.end(), at, [](float t, const Item& i) { return t < i.at; });
  items_.insert(pos, Item{at, tween, nullptr});
  lastStart_ = at;
  // The span is read once, here, so the tween's delay and loops have to be set before it is added.
  duration = std::max(duration, static_cast<float>(at + tween->span()));
  return true;
}

void SequenceCore::addCallback(float at, std::function<void()> callback) {
  if (!acceptsItems()) {
    Log::error("tween sequence '{}': cannot add to a sequence that already started or ended", id);
    return;
  }
  at = std::max(0.f, at);
  auto pos = std::upper_bound(items_.begin(), items_.end(), at, [](float t, const Item& i) { return t < i.at; });
  items_.insert(pos, Item{at, nullptr, std::move(callback)});
  lastStart_ = at;
  duration = std::max(duration, at);
}

void SequenceCore::addInterval(float seconds) {
  if (!acceptsItems()) return;
  // A join after an interval starts where the interval starts: at length 1, a 0.5 s interval sets
  // the join point to 1 and the length to 1.5.
  lastStart_ = duration;
  duration += std::max(0.f, seconds);
}

void SequenceCore::prepend(float seconds) {
  if (!acceptsItems() || seconds <= 0.f) return;
  // Every start moves by the same amount, so the items stay sorted.
  for (auto& item : items_) item.at += seconds;
  lastStart_ += seconds;
  duration += seconds;
}

// Marks the children dead at all depths without moving them or firing callbacks. The manager's
// next compact drops them from its list.
void SequenceCore::releaseChildren() {
  for (auto& item : items_) {
    if (!item.tween) continue;
    if (auto* nested = dynamic_cast<SequenceCore*>(item.tween.get())) nested->releaseChildren();
    item.tween->alive = false;
  }
}

// Shows all items at `timeline` seconds. A negative time lies before every item and so takes the
// started ones back to their beginnings.
void SequenceCore::render(double timeline) {
  const bool forward = timeline >= shownTimeline_;
  shownTimeline_ = timeline;
  auto visit = [&](Item& item) {
    if (item.callback) {
      // The window excludes the last time shown and includes the new one, so a callback fires once
      // per pass. Starting from -1 lets a callback at 0 fire.
      if (forward && lastTimeline_ < item.at && item.at <= timeline + kTimeEpsilon) fire(item.callback);
    } else if (item.tween->targetAlive()) {
      // The result is ignored: a finished child must stay alive, because a later loop may play it
      // again.
      item.tween->goTo(timeline - item.at);
    }
  };
  // Later items win when they animate the same value: forward in timeline order, back in reverse.
  if (forward) {
    // `alive` is tested for each item because a callback may end this sequence midway.
    for (std::size_t i = 0; i < items_.size() && alive; ++i) visit(items_[i]);
    // Carries the same epsilon as the test above; otherwise a callback that fired slightly early
    // would fire again next frame.
    lastTimeline_ = std::max(lastTimeline_, timeline + kTimeEpsilon);
  } else {
    for (std::size_t i = items_.size(); i-- > 0 && alive;) visit(items_[i]);
  }
}

void SequenceCore::apply(float eased, int loopIndex) {
  const double timeline = static_cast<double>(eased) * duration;
  if (loopIndex > currentLoop_) {
    // Close the loop that was running, then set up the new one.
    const bool wasBackward = loopType == LoopType::Yoyo && currentLoop_ % 2 == 1;
    // Brings the old loop to its end first, so children reach their final values and callbacks
    // near the end fire even when a frame jumps across the boundary.
    render(wasBackward ? 0.0 : duration);
    if (!alive) return;
    currentLoop_ = loopIndex;
    const bool backward = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    if (backward) {
      // No item time lies above infinity, so the window in render stays closed for the whole
      // backward loop.
      lastTimeline_ = std::numeric_limits<double>::infinity();  // callbacks fire moving forward only
    } else {
      // Yoyo skips this because its backward loop has just been closed at 0.
      if (loopType != LoopType::Yoyo) render(-1.0);  // restart: everything back to its start
      lastTimeline_ = -1.0;
    }
  } else if (loopIndex < currentLoop_) {
    // Reached when a parent moves this sequence back into an earlier loop.
    currentLoop_ = loopIndex;
    lastTimeline_ = -1.0;
  }
  render(timeline);
}

void SequenceCore::rewind() {
  render(-1.0);
  currentLoop_ = 0;
  // Reopens the window for callbacks, including those at time 0.
  lastTimeline_ = -1.0;
}

// ---- TweenManager ---------------------------------------------------------------------------------

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
  // Both lambdas capture `this`, so the destructor lets go of them before anything else.
  hook_ = engine_.addHook(FramePhase::Tweens, [this](const Time& time) { update(time); });
  due_ = engine_.addDueQuery([this] { return secondsUntilDue(); });
}

TweenManager::~TweenManager() {
  hook_.reset();
  due_.reset();
  // Handles whose core is still held elsewhere then report inactive.
  for (auto& t : tweens_) t->alive = false;
}

void TweenManager::add(const std::shared_ptr<TweenCore>& tween) {
  TESS_ASSERT_MAIN_THREAD("the tween manager");
  tween->manager = this;
  // update skips a tween in the frame it was added, so it first advances by a delta that passed
  // wholly after its creation.
  tween->bornFrame = engine_.time().frameCount;
  tweens_.push_back(tween);
}

// Ends a tween that plays on its own; with `complete` it first jumps to its end and fires the
// callbacks on the way. The core stays in the list, since this can run from a callback while
// update walks it.
bool TweenManager::end(TweenCore& tween, bool complete) {
  if (!tween.alive) return false;
  if (tween.inSequence) {
    Log::warning("tween '{}': it plays inside a sequence; end the sequence instead", tween.id);
    return false;
  }
  // A tween already inside goTo is only marked dead, and one whose target is gone must not write
  // its value.
  if (complete && !tween.running && tween.targetAlive()) tween.goTo(tween.completionTime(), true);
  tween.alive = false;
  if (auto* sequence = dynamic_cast<SequenceCore*>(&tween)) sequence->releaseChildren();
  return true;
}

void TweenManager::update(const Time& time) {
  ++updating_;
  // Callbacks may add tweens and so reallocate the vector. The fixed count leaves newcomers for
  // the next frame, and indexing stays valid where iterators would not.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenCore* t = tweens_[i].get();
    if (!t->alive || t->inSequence || t->bornFrame == time.frameCount) continue;
    if (!t->targetAlive()) {
      t->alive = false;  // its target died: no callbacks
      if (auto* sequence = dynamic_cast<SequenceCore*>(t)) sequence->releaseChildren();
      continue;
    }
    std::shared_ptr<TweenCore> hold = tweens_[i];  // callbacks may drop every other reference
    t->elapsed += time.delta(t->mode);
    if (t->goTo(t->elapsed)) {
      t->alive = false;
      if (auto* sequence = dynamic_cast<SequenceCore*>(t)) sequence->releaseChildren();
    }
  }
  --updating_;
  // Erasing during the walk would shift the indices, so it waits until the outermost update is
  // done.
  if (updating_ == 0) compact();
}

void TweenManager::compact() {
  std::erase_if(tweens_, [](const auto& t) { return !t->alive; });
}

std::size_t TweenManager::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->alive && !t->inSequence; }));
}

// Tells the engine how long it may wait before a tween needs a frame. A running tween that isn't
// ambient needs one at once, a running ambient one accepts the slower ambient rate, and one in its
// delay needs none until the delay ends. The soonest answer wins.
double TweenManager::secondsUntilDue() const {
  double due = kNeverDue;
  for (const auto& t : tweens_) {
    if (!t->alive || t->inSequence || !t->targetAlive()) continue;
    const double delayLeft = static_cast<double>(t->delay) - t->elapsed;
    if (!(delayLeft > 0.0)) {
      if (!t->ambient) return 0.0;
      due = std::min(due, 1.0 / kAmbientFramesPerSecond);
      continue;
    }
    // The delay runs on the tween's own clock, so its end is converted to real seconds.
    due = std::min(due, engine_.realSecondsUntil(engine_.time().now(t->mode) + delayLeft, t->mode));
  }
  return due;
}

bool TweenManager::anyWithId(std::string_view id) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const auto& t) { return t->alive && !t->inSequence && t->id == id; });
}

}  // namespace detail

using detail::TweenCore;
using detail::TweenManager;

namespace {

template <class Core>
Tween registerTween(std::shared_ptr<Core> core, LifetimeToken target, float duration) {
  // A NaN, infinite or negative duration becomes 0, so the tween ends on its first update after
  // the delay.
  core->duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
  // Read before the token is moved from on the next line.
  core->hasTarget = hasOwner(target);
  core->target = std::move(target);
  TweenManager::current().add(core);
  return Tween(std::weak_ptr<TweenCore>(core));
}

}  // namespace

// ---- Tween handle ---------------------------------------------------------------------------------

#define TESS_WITH_CORE(body)        \
  if (auto c = core_.lock()) {      \
    body;                           \
  }                                 \
  return *this

// Through the macro, setters on an expired handle do nothing and still return the handle, so a
// chain of calls keeps working.
Tween& Tween::setId(std::string id) { TESS_WITH_CORE(c->id = std::move(id)); }
Tween& Tween::setDelay(float seconds) { TESS_WITH_CORE(c->delay = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f); }
// Drops a curve set earlier, so the latest setEase call decides.
Tween& Tween::setEase(Ease ease) { TESS_WITH_CORE(c->ease = ease; c->curve.reset()); }
Tween& Tween::setEase(Ease ease, const EaseParams& params) {
  TESS_WITH_CORE(c->ease = ease; c->easeParams = params; c->curve.reset());
}
Tween& Tween::setEase(Curve curve) { TESS_WITH_CORE(c->curve = std::make_shared<const Curve>(std::move(curve))); }
Tween& Tween::setLoops(int loops, LoopType type) {
  // Any negative count is stored as -1, for endless, and 0 becomes one loop.
  TESS_WITH_CORE(c->loops = loops < 0 ? -1 : std::max(1, loops); c->loopType = type);
}
Tween& Tween::setRelative(bool relative) { TESS_WITH_CORE(c->relative = relative); }
Tween& Tween::setUnscaled(bool unscaled) { TESS_WITH_CORE(c->mode = unscaled ? TimeMode::Unscaled : TimeMode::Scaled); }
Tween& Tween::setAmbient(bool ambient) { TESS_WITH_CORE(c->ambient = ambient); }
Tween& Tween::onStart(std::function<void()> callback) { TESS_WITH_CORE(c->onStart = std::move(callback)); }
Tween& Tween::onUpdate(std::function<void()> callback) { TESS_WITH_CORE(c->onUpdate = std::move(callback)); }
Tween& Tween::onStepComplete(std::function<void()> callback) { TESS_WITH_CORE(c->onStepComplete = std::move(callback)); }
Tween& Tween::onComplete(std::function<void()> callback) { TESS_WITH_CORE(c->onComplete = std::move(callback)); }

#undef TESS_WITH_CORE

void Tween::kill(bool complete) {
  // `c` holds the core for the whole call, so callbacks that run while completing can't free it.
  if (auto c = core_.lock(); c && c->manager) c->manager->end(*c, complete);
}

bool Tween::isActive() const {
  auto c = core_.lock();
  return c && c->alive;
}
bool Tween::hasStarted() const {
  auto c = core_.lock();
  return c && c->started;
}
float Tween::duration() const {
  auto c = core_.lock();
  return c ? c->duration : 0.f;
}
float Tween::elapsed() const {
  auto c = core_.lock();
  if (!c || c->duration <= 0.f) return 0.f;
  // Time within the current loop, without the delay: delay 0.5, duration 1, position 2.7 and two
  // completed loops give 2.2 - 2 = 0.2.
  const double local = std::max(0.0, c->position - c->delay);
  return static_cast<float>(std::clamp(local - static_cast<double>(c->completedLoops) * c->duration, 0.0,
                                       static_cast<double>(c->duration)));
}
int Tween::completedLoops() const {
  auto c = core_.lock();
  return c ? c->completedLoops : 0;
}
std::string Tween::id() const {
  auto c = core_.lock();
  return c ? c->id : std::string();
}

WaitUntil Tween::waitForEnd() const {
  // Holds the core weakly, so waiting doesn't keep it alive; a core that is gone counts as ended.
  return WaitUntil{[weak = core_] {
    auto c = weak.lock();
    return !c || !c->alive;
  }};
}
WaitUntil Tween::operator co_await() const { return waitForEnd(); }

// ---- Sequence handle ------------------------------------------------------------------------------

namespace {
// Null for an expired handle or a core that isn't a sequence; the methods below then do nothing.
std::shared_ptr<detail::SequenceCore> sequenceOf(const std::weak_ptr<TweenCore>& weak) {
  return std::dynamic_pointer_cast<detail::SequenceCore>(weak.lock());
}
}  // namespace

Sequence& Sequence::append(Tween tween) {
  // An expired tween handle locks to null, which add refuses and logs.
  if (auto s = sequenceOf(core())) s->add(s->appendTime(), tween.core().lock());
  return *this;
}
Sequence& Sequence::join(Tween tween) {
  if (auto s = sequenceOf(core())) s->add(s->lastStart(), tween.core().lock());
  return *this;
}
Sequence& Sequence::insert(float atTime, Tween tween) {
  if (auto s = sequenceOf(core())) s->add(atTime, tween.core().lock());
  return *this;
}
Sequence& Sequence::appendInterval(float seconds) {
  if (auto s = sequenceOf(core())) s->addInterval(seconds);
  return *this;
}
Sequence& Sequence::prependInterval(float seconds) {
  if (auto s = sequenceOf(core())) s->prepend(seconds);
  return *this;
}
Sequence& Sequence::appendCallback(std::function<void()> callback) {
  if (auto s = sequenceOf(core())) s->addCallback(s->appendTime(), std::move(callback));
  return *this;
}
Sequence& Sequence::insertCallback(float atTime, std::function<void()> callback) {
  if (auto s = sequenceOf(core())) s->addCallback(atTime, std::move(callback));
  return *this;
}

// ---- creation -------------------------------------------------------------------------------------

template <class T>
Tween to(LifetimeToken target, std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter,
         T endValue, float duration) {
  // type_identity_t keeps the getter and setter out of deduction, so T comes from the end value
  // and plain lambdas convert.
  return registerTween(std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), endValue),
                       std::move(target), duration);
}

// The template body lives in this source file, so other sources can link only against these five
// types.
template Tween to<float>(LifetimeToken, Getter<float>, Setter<float>, float, float);
template Tween to<int>(LifetimeToken, Getter<int>, Setter<int>, int, float);
template Tween to<Vec2>(LifetimeToken, Getter<Vec2>, Setter<Vec2>, Vec2, float);
template Tween to<Vec3>(LifetimeToken, Getter<Vec3>, Setter<Vec3>, Vec3, float);
template Tween to<Color>(LifetimeToken, Getter<Color>, Setter<Color>, Color, float);

Tween delay(LifetimeToken target, float duration) {
  return registerTween(std::make_shared<detail::DelayTween>(), std::move(target), duration);
}

Sequence sequence(LifetimeToken target) {
  // Skips registerTween because a sequence has no duration of its own to set; it grows as items
  // are added.
  auto core = std::make_shared<detail::SequenceCore>();
  core->hasTarget = hasOwner(target);
  core->target = std::move(target);
  TweenManager::current().add(core);
  return Sequence(std::weak_ptr<TweenCore>(core));
}

Tween shake(LifetimeToken target, Getter<Vec3> getter, Setter<Vec3> setter, float duration,
            const ShakeOptions& options) {
  auto& manager = TweenManager::current();
  auto core = std::make_shared<detail::ShakeTween>(std::move(getter), std::move(setter), options, manager.random());
  // The points already are the motion. The default OutQuad would crowd the swings into the
  // beginning.
  core->ease = Ease::Linear;
  return registerTween(core, std::move(target), duration);
}

Tween shake(LifetimeToken target, Getter<Vec2> getter, Setter<Vec2> setter, float duration,
            const ShakeOptions& options) {
  ShakeOptions flat = options;
  flat.strength.z = 0.f;
  // Wraps the accessors and uses the 3D version with z held at 0. The wrappers are never empty
  // themselves, so they test the inner functions for null.
  return shake(
      std::move(target), [getter = std::move(getter)] { Vec2 v = getter ? getter() : Vec2{}; return Vec3{v.x, v.y, 0.f}; },
      [setter = std::move(setter)](Vec3 v) {
        if (setter) setter(Vec2{v.x, v.y});
      },
      duration, flat);
}

// ---- control --------------------------------------------------------------------------------------

std::size_t kill(std::string_view id, bool complete) {
  return TweenManager::current().endWhere([id](const TweenCore& t) { return t.id == id; }, complete);
}

std::size_t killTarget(const LifetimeToken& target, bool complete) {
  // Tweens without an owner are left out before the tokens are compared.
  return TweenManager::current().endWhere(
      [&target](const TweenCore& t) { return t.hasTarget && sameOwner(t.target, target); }, complete);
}

std::size_t killAll(bool complete) {
  return TweenManager::current().endWhere([](const TweenCore&) { return true; }, complete);
}

bool isTweening(std::string_view id) { return TweenManager::current().anyWithId(id); }

std::size_t activeCount() { return TweenManager::current().activeCount(); }

// Reseeds the generator shake() hands to new shakes, for repeatable motion.
void setShakeSeed(unsigned seed) { TweenManager::current().random().seed(seed); }

}  // namespace tess::tween
