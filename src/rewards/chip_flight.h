#pragma once
// The chip flight that the wheel's popup, the chests and the add-resources popup share: the chips
// burst out to their landing spots, then fly one after another, with one pause between them, to
// the counter they are counted into, fading as they arrive.
//
// A task of the view that owns the chips; it holds handles only, and a chip that is gone is skipped.

#include <functional>
#include <random>
#include <vector>

#include "platform/core/task.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"

namespace tess::rewards {

struct ChipFlight {
  static constexpr float kSpreadMin = 1.f, kSpreadMax = 1.5f;  // seconds to a landing spot
  static constexpr float kSpreadWait = 0.8f;
  static constexpr float kPauseMin = 0.05f, kPauseMax = 0.12f;  // between two chips' departures
  static constexpr float kFlySeconds = 0.7f;
  static constexpr float kFadeDelay = 0.4f, kFadeSeconds = 0.2f;

  std::vector<scene::NodeHandle> chips;
  std::vector<scene::NodeHandle> spots;  // chip j lands on spot j (the last spot for any beyond)
  scene::Vec3 collectAt;                  // world position of the counter
};

// Runs the flight (random durations and the one pause from `rng`, a random device when null);
// `landed` runs when the last chip has reached the counter.
Task flyChips(ChipFlight flight, std::mt19937* rng, std::function<void()> landed);

}  // namespace tess::rewards
