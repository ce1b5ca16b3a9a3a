#pragma once
// The tournament screens' shared animations and timers, in seconds, in one place. Each class names
// its own constants after these; what only one class uses stays a constant of that class.

namespace tess::tournaments::durations {

inline constexpr float kScreenFade = 0.4f;  // a tournament screen or panel fades in or out
inline constexpr float kTick = 1.f;         // a countdown's text is written again this often

}  // namespace tess::tournaments::durations
