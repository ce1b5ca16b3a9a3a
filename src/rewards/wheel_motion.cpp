/*
 * Computes the wheel's progress angle frame by frame. spin() fixes the resting angle, step()
 * speeds the wheel up and records the angle of the last spinning frame, and stop() plans a curve
 * from that angle to the final one, which later steps follow by elapsed time. The peg count and
 * tick speed describe only the latest step.
 */
#include "rewards/wheel_motion.h"

#include <algorithm>
#include <cmath>

namespace tess::rewards {

float WheelMotion::spinCurve(float seconds) {
  if (seconds <= 0.f) return 0.f;
  if (seconds >= kSpinUpSeconds) return 1.f;
  const float t = seconds / kSpinUpSeconds;
  return t * t * (3.f - 2.f * t);
}

float WheelMotion::stopCurve(float s, float k) {
  s = std::clamp(s, 0.f, 1.f);
  // The coefficients add up to 1 at s = 1 and the slope there is 0 for any k, so the wheel arrives
  // exactly and without a jerk.
  return s * (k + s * ((3.f - 2.f * k) + s * (k - 2.f)));
}

float WheelMotion::rotation() const {
  return static_cast<float>(direction_ * std::fmod(angle_, 360.0));
}

bool WheelMotion::spin(int target, float offsetDegrees) {
  if (turning() || target < 0 || target >= kSectorCount) return false;
  // Where the progress must rest: direction · progress + 30·target + offset = 90 (mod 360).
  const float onWheel = kSectorDegrees * static_cast<float>(target) + offsetDegrees;
  // Target 5 with offset 3 and direction 1 gives 90 − 153 = −63; the result may be negative, and
  // stop() adds the full turns.
  restAngle_ = static_cast<float>(direction_) * (kPointerDegrees - onWheel);
  angle_ = std::fmod(angle_, 360.0);
  if (angle_ < 0.0) angle_ += 360.0;
  lastAngle_ = static_cast<float>(angle_);
  spinSeconds_ = 0.f;
  stopElapsed_ = 0.f;
  tickSpeed_ = 0.f;
  pegsPassed_ = 0;
  phase_ = Phase::Spinning;
  return true;
}

bool WheelMotion::stop() {
  if (phase_ != Phase::Spinning) return false;
  float extra = 720.f;
  stopSeconds_ = kStopSeconds;
  // From 200 with rest −63 the stop ends at 1017, 817 degrees on. At top speed the slope is 500·5
  // / 817 ≈ 3.06, above the limit, so one more turn makes it about 2.12.
  if (lastAngle_ > restAngle_) {
    stopSeconds_ = kLongStopSeconds;
    extra = 1080.f;
  }
  finalAngle_ = restAngle_ + extra;
  const float speed = kTopSpeed * spinCurve(spinSeconds_);
  float distance = finalAngle_ - lastAngle_;
  startSlope_ = speed * stopSeconds_ / distance;
  while (startSlope_ > kMaxStartSlope) {
    finalAngle_ += 360.f;
    distance += 360.f;
    startSlope_ = speed * stopSeconds_ / distance;
  }
  stopElapsed_ = 0.f;
  phase_ = Phase::Stopping;
  return true;
}

void WheelMotion::step(float dt) {
  pegsPassed_ = 0;
  if (!turning() || dt <= 0.f) return;
  const double before = angle_;
  if (phase_ == Phase::Spinning) {
    spinSeconds_ += dt;
    const float f = spinCurve(spinSeconds_);
    angle_ += static_cast<double>(dt) * kTopSpeed * f;
    angle_ = std::fmod(angle_, 360.0);
    // A wrap past 360 keeps the peg count right: compare in unwrapped terms.
    lastAngle_ = static_cast<float>(angle_);
    tickSpeed_ = 2.f * f;
    const double moved = dt * kTopSpeed * f;
    // From 355 a move of 8 gives floor(363 / 30) − floor(355 / 30) = 1 peg; the wrapped angle 3
    // would give −11.
    pegsPassed_ = static_cast<int>(std::floor((before + moved) / kSectorDegrees) - std::floor(before / kSectorDegrees));
    return;
  }
  stopElapsed_ += dt;
  float p = 1.f;
  if (stopElapsed_ >= stopSeconds_) {
    angle_ = finalAngle_;
    phase_ = Phase::Resting;
  } else {
    p = stopCurve(stopElapsed_ / stopSeconds_, startSlope_);
    angle_ = lastAngle_ + static_cast<double>(finalAngle_ - lastAngle_) * p;
  }
  tickSpeed_ = 2.f * (1.f - p) + 0.5f;
  // Counted before the resting angle is reduced below, for the same reason.
  pegsPassed_ = static_cast<int>(std::floor(angle_ / kSectorDegrees) - std::floor(before / kSectorDegrees));
  if (phase_ == Phase::Resting) {
    // The rest is kept small, so a later spin starts from a plain angle.
    angle_ = std::fmod(angle_, 360.0);
    if (angle_ < 0.0) angle_ += 360.0;
  }
}

}  // namespace tess::rewards
