#pragma once
// A fresh engine stepped in frames of 0.1 s, and a target whose lifetime tests can end.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/lifetime.h"
#include "platform/tween/tween.h"

namespace tess::tween {

struct TweenTest : ::testing::Test {
  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  ManualClock clock{engine, 0.1};
  std::unique_ptr<Lifetime> target = std::make_unique<Lifetime>();
  float value = 0.f;

  Tween floatTo(float end, float duration) {
    return to<float>(target->token(), [this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  Tween linearTo(float end, float duration) { return floatTo(end, duration).setEase(Ease::Linear); }
};

}  // namespace tess::tween
