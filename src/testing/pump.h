#pragma once
// The one wait of the tests on what runs outside the manual clock (the network, another process,
// another thread): each wait has a deadline, so a fault fails instead of hanging.

#include <chrono>
#include <functional>

namespace tess::testing {

// Runs `step` until `condition` holds, checking it first; false once `limit` of real time has
// passed without it. `step` is what moves things on: a frame, a frame and a short yield to the
// network, a read.
inline bool pumpUntil(const std::function<bool()>& condition, std::chrono::steady_clock::duration limit,
                      const std::function<void()>& step) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    step();
  }
  return true;
}

}  // namespace tess::testing
