/*
 * Turns frame start times into the earliest next start, on a fixed grid while frames keep up.
 */
#include "platform/core/frame_pacer.h"

#include <cmath>

namespace tess {

FramePacer::FramePacer(double framesPerSecond) {
  const bool usable = std::isfinite(framesPerSecond) && framesPerSecond > 0.0 && framesPerSecond <= 1000.0;
  period_ = 1.0 / (usable ? framesPerSecond : 60.0);
}

double FramePacer::frameBegan(double now) {
  const double next = slot_ + period_;
  // At 50 frames per second after slot 1.0, a start at 1.025 keeps slot 1.02; 1.032 restarts the
  // grid.
  const bool onSchedule = started_ && now >= next && now < next + period_ / 2.0;
  slot_ = onSchedule ? next : now;
  started_ = true;
  return slot_ + period_;
}

}  // namespace tess
