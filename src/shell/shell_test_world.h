#pragma once
// A fresh engine on a manual clock (frames of 0.05 s) with a world and one open scene, for the
// shell's tests. Nothing ever sleeps: tests step the clock.

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace tess::shell_test {

struct ShellWorld : ::testing::Test {
  ShellWorld() { world.attach(engine); }

  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  ManualClock clock{engine, 0.05};
  scene::World world;
  scene::Scene& scene = world.createScene("Test");
};

}  // namespace tess::shell_test
