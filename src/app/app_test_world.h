#pragma once
// The client's template world for tests: the headless world (testing/headless_world.h) with the
// shipped templates checked against every name the app registers, on frames of 0.05 s.

#include <gtest/gtest.h>

#include "app/template_names.h"
#include "platform/scene/action_registry.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template_snapshot.h"
#include "testing/headless_world.h"

namespace tess::app_test {

struct AppWorld : ::testing::Test, tess::testing::HeadlessWorld {
  AppWorld() : HeadlessWorld({.frameSeconds = 0.05, .ownRegistry = false, .screen = {0, 0}}) {
    app::registerTemplateNames(scene::ComponentRegistry::global(), scene::ActionRegistry::global());
  }
};

}  // namespace tess::app_test
