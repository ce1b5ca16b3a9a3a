#pragma once
// The store's and the offers' shared timers, in seconds, in one place. Each class names its own
// constants after these; what only one class uses stays a constant of that class.

namespace tess::economy::durations {

inline constexpr float kTick = 1.f;  // a countdown or a running discount is looked at again this often

}  // namespace tess::economy::durations
