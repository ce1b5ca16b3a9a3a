#pragma once
// Frame time as the frame loop publishes it. All values are seconds.

#include <cstdint>

namespace tess {

// Whether a wait, tween or timer follows game time (scaled) or real time (unscaled).
enum class TimeMode { Scaled, Unscaled };

struct Time {
  double deltaTime = 0.0;          // this frame's step, multiplied by timeScale
  double unscaledDeltaTime = 0.0;  // this frame's real step
  double timeScale = 1.0;
  std::uint64_t frameCount = 0;    // frames begun since start; 1 during the first frame
  double time = 0.0;               // game time since start (sum of deltaTime)
  double unscaledTime = 0.0;       // real time since start (sum of unscaledDeltaTime)

  double delta(TimeMode mode) const { return mode == TimeMode::Scaled ? deltaTime : unscaledDeltaTime; }
  double now(TimeMode mode) const { return mode == TimeMode::Scaled ? time : unscaledTime; }
};

}  // namespace tess
