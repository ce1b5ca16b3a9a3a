/*
 * Runs a seat's turn timer and the warning sound that goes with it. Timeout sets the look of the
 * turn and starts the countdown task, which redraws the ring each frame and finishes in endSteps;
 * StopTimer returns the seat to rest at once and raises a flag that the task reads at its next
 * frame. isTimerActive blocks ScaleDownAvatar, so it has to be cleared before that call. Tweens
 * share one id per timer, so a single kill clears them all.
 */
#include "table/timeout_counter.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/scene/transform_tweens.h"
#include "platform/tween/tween.h"
#include "table/look_tweens.h"

namespace tess::table {

// ---- the warning sound -----------------------------------------------------------------------------

void TimeoutAudioSource::onCreated() {
  Singleton<TimeoutAudioSource>::onCreated();
  if (!_audioSource) _audioSource = node().getComponent<scene::AudioSource>();
  // The default clip name is given only to a source with neither a clip nor a name, so a
  // configured sound is kept.
  if (scene::AudioSource* s = source(); s && !s->clip() && s->clipName().empty() && !clipName.empty())
    s->setClipName(clipName);
}

scene::AudioSource* TimeoutAudioSource::source() const { return _audioSource.get(); }

// Does nothing when there is no instance or it has no source, so a countdown can call it without
// checking.
void TimeoutAudioSource::Play() {
  if (TimeoutAudioSource* self = Instance())
    if (scene::AudioSource* s = self->source()) s->play();
}

void TimeoutAudioSource::Stop() {
  if (TimeoutAudioSource* self = Instance())
    if (scene::AudioSource* s = self->source()) s->stop();
}

bool TimeoutAudioSource::playing() {
  TimeoutAudioSource* self = Instance();
  scene::AudioSource* s = self ? self->source() : nullptr;
  return s && s->isPlaying();
}

// ---- the timer ---------------------------------------------------------------------------------------

void TimeoutCounter::onCreated() {
  setFills(0.f);
  setVipBackground(false);
}

// Fills both rings, so the one not in use this turn keeps no stale amount from an earlier one.
void TimeoutCounter::setFills(float fill) {
  if (scene::Image* r = timeoutSimpleImage.get()) r->setFillAmount(fill);
  if (scene::Image* r = timeoutVIPImage.get()) r->setFillAmount(fill);
}

void TimeoutCounter::setVipBackground(bool shown) {
  if (scene::Node* n = vipTimeoutBackgroundGameobject.get()) n->setActive(shown);
}

void TimeoutCounter::circlesTo(render::Color outer, render::Color inner, float seconds) {
  const std::string id = tweenId();
  colorTo(scene::Handle<scene::Graphic>(outerCircleImage.get()), outer, seconds).setId(id);
  colorTo(scene::Handle<scene::Graphic>(innerCircleImage.get()), inner, seconds).setId(id);
}

void TimeoutCounter::grow(const scene::NodeHandle& avatar) {
  if (scene::Node* n = avatar.get())
    scene::scaleTo(*n, {kGrownScale, kGrownScale, 1.f}, timer).setEase(ease).setId(tweenId());
}

void TimeoutCounter::ScaleUpAvatar() { grow(isVIP ? vipAvatarRect : avatarRect); }

// All three avatars go back to scale 1, so it need not know which one had grown.
void TimeoutCounter::ScaleDownAvatar() {
  if (isTimerActive || isAvatarMenuOpen) return;
  for (const scene::NodeHandle& avatar : {vipAvatarRect, avatarRect, botAvatarRect})
    if (scene::Node* n = avatar.get()) scene::scaleTo(*n, {1.f, 1.f, 1.f}, timer).setEase(ease).setId(tweenId());
}

void TimeoutCounter::Timeout(float time, bool isBot, bool vip) {
  tween::kill(tweenId());
  // Set before the branches, because ScaleUpAvatar and currentRing choose by it.
  isVIP = vip;
  // The bot test comes first, so a bot seat grows the bot avatar whatever vip says. Only an
  // ordinary seat recolours its circles.
  if (isBot) {
    grow(botAvatarRect);
  } else if (isVIP) {
    ScaleUpAvatar();
    setVipBackground(true);
  } else {
    // The circles start from their resting colours even when a restart catches them partway
    // through a change.
    if (scene::Image* o = outerCircleImage.get()) o->setColor(outerColor);
    if (scene::Image* i = innerCircleImage.get()) i->setColor(innerColor);
    circlesTo(endColor, endColor, kColourSeconds);
    ScaleUpAvatar();
  }
  isTimerActive = true;
  // An earlier countdown ends here without its end steps.
  stopAllTasks();
  // Must come before startTask, which runs the countdown up to its first wait: a turn of 0.03 s or
  // less has its ring emptied there, and filling it afterwards would undo that.
  setFills(1.f);
  countdown_ = startTask(countdown(time));
}

Task TimeoutCounter::countdown(float time) {
  Engine& engine = Engine::current();
  // Drops a stop raised while nothing was counting, which would otherwise end this countdown at
  // once.
  Stop = false;
  const double t1 = engine.time().time;
  // A span of zero or less has nothing to count down: the ring shows empty and the countdown ends
  // at the next frame.
  const double usable = static_cast<double>(time) - kEndMargin;
  bool warned = false;
  double elapsed = 0;  // the local player's time, summed frame by frame after the warning's test
  bool reachedEnd = false;
  for (;;) {
    // The end is acted on one frame after it is reached, so the empty ring is drawn before the end
    // steps run.
    if (reachedEnd) break;
    if (Stop) {
      Stop = false;
      break;
    }
    const double passed = engine.time().time - t1;
    // A time of 2.03 s leaves 2 s usable, so after 0.5 s the fill is 1 - 0.5 / 2 = 0.75.
    const double fill = usable > 0 ? 1.0 - passed / usable : 0.0;
    if (scene::Image* ring = currentRing()) ring->setFillAmount(static_cast<float>(std::clamp(fill, 0.0, 1.0)));
    if (_isPlayer) {
      // With a limit of 2.016 s, a 3 s turn warns once 0.984 s have passed, and a 1.5 s turn in
      // its first step. The flag keeps a warning that was silenced from starting again.
      if (!warned && time - elapsed <= kWarningSeconds) {
        warned = true;
        TimeoutAudioSource::Play();
      }
      elapsed += engine.time().deltaTime;
    }
    reachedEnd = passed >= usable;
    co_await NextFrame{};
  }
  endSteps();
}

// Reached both when time runs out and after StopTimer. In the second case it repeats the return to
// rest one frame later, with the same result.
void TimeoutCounter::endSteps() {
  circlesTo(outerColor, innerColor, kColourSeconds);
  isTimerActive = false;
  ScaleDownAvatar();
  setFills(0.f);
  setVipBackground(false);
}

// Leaves the warning sound alone; TimeoutAudioSource::Stop is what silences it.
void TimeoutCounter::StopTimer() {
  // The turn's grow and colour tweens go first, or they would compete with the ones started below.
  tween::kill(tweenId());
  Stop = true;
  circlesTo(outerColor, innerColor, kStopColourSeconds);
  isTimerActive = false;
  ScaleDownAvatar();
  setVipBackground(false);
  // A running countdown empties the rings at its next frame; without one they empty now.
  if (!countdown_.running()) setFills(0.f);
}

void TimeoutCounter::onDisable() {
  // The countdown stops with the node; the seat comes back at rest, not with a stale ring.
  if (!isTimerActive) return;
  isTimerActive = false;
  Stop = false;
  setFills(0.f);
  setVipBackground(false);
}

}  // namespace tess::table
