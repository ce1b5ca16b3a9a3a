/*
 * Supplies time in two ways: real seconds since construction, or seconds moved by hand. The manual
 * route ends in stepBy(), which moves the clock and then runs one engine frame of that length.
 */
#include "platform/core/clock.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tess {

double RealClock::now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

// Starts from a valid length because setFrameDelta() keeps the old value when it refuses its
// argument.
ManualClock::ManualClock(Engine& engine, double frameDelta) : engine_(engine), frameDelta_(1.0 / 60.0) {
  setFrameDelta(frameDelta);
}

void ManualClock::setFrameDelta(double seconds) {
  if (!(seconds > 0.0) || !std::isfinite(seconds)) {
    Log::error("manual clock: frame length {} refused, keeping {}", seconds, frameDelta_);
    return;
  }
  frameDelta_ = seconds;
}

std::uint64_t ManualClock::advance(double seconds) {
  if (!(seconds > 0.0)) return 0;
  // Rounding noise well below a frame must not add an extra, tiny frame.
  const double epsilon = frameDelta_ * 1e-6;
  // With 1/60 s frames, 0.04 s is 2.4 frames: two whole ones, then a remainder of about 0.0067 s,
  // so 3 is returned.
  const auto whole = static_cast<std::uint64_t>(std::floor(seconds / frameDelta_ + 1e-6));
  step(whole);
  const double rest = seconds - static_cast<double>(whole) * frameDelta_;
  if (rest > epsilon) {
    stepBy(rest);
    return whole + 1;
  }
  return whole;
}

void ManualClock::step(std::uint64_t count) {
  for (std::uint64_t i = 0; i < count; ++i) stepBy(frameDelta_);
}

void ManualClock::stepBy(double seconds) {
  if (seconds < 0.0) seconds = 0.0;
  if (beforeStep_ && seconds > 0.0) beforeStep_(seconds);
  now_ += seconds;
  engine_.frame(seconds);
}

}  // namespace tess
