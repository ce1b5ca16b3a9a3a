#pragma once
// The instant the tournament countdowns measure from: the system clock, or the one a test sets.

#include <chrono>
#include <functional>

namespace tess::tournaments {

inline std::function<std::chrono::system_clock::time_point()>& tournamentClock() {
  static std::function<std::chrono::system_clock::time_point()> clock;
  return clock;
}

inline std::chrono::system_clock::time_point tournamentNow() {
  return tournamentClock() ? tournamentClock()() : std::chrono::system_clock::now();
}

}  // namespace tess::tournaments
