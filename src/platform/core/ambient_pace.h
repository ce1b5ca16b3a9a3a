#pragma once
// The pace of slow decorative motion (a glow that breathes, dots that drift, a shine that pulses):
// while only such work is running, frames come this many times a second instead of at the
// display's rate. Each frame still moves it by the whole time since the last, so nothing runs
// slower; anything else that moves brings back the display's rate.

namespace tess {

inline constexpr double kAmbientFramesPerSecond = 20.0;

}  // namespace tess
