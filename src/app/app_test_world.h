#pragma once
// The client's template world for tests: the shipped templates with every name the app registers,
// the procedural sprites and the fonts, on an engine stepped by a manual clock (frames of 0.05 s).

#include <gtest/gtest.h>

#include <string_view>

#include "app/template_names.h"
#include "platform/core/clock.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/action_registry.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template_library.h"
#include "platform/scene/template_snapshot.h"
#include "platform/scene/world.h"

namespace tess::app_test {

struct AppWorld : ::testing::Test {
  AppWorld() {
    app::registerTemplateNames(scene::ComponentRegistry::global(), scene::ActionRegistry::global());
    fontsReady = text.init();
    render::registerProceduralSprites(sprites, &text);
    world.attach(engine);
    world.resources() = {&sprites, &text, &templates};
  }

  // Error lines logged since the fixture was made.
  std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const auto& r : log.sink().records())
      if (r.level == LogLevel::Error) out.push_back(r.message);
    return out;
  }

  ScopedLogCapture log;
  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  ManualClock clock{engine, 0.05};
  render::SpriteRegistry sprites;
  render::TextEngine text{&sprites};
  bool fontsReady = false;
  scene::TemplateLibrary templates{scene::defaultTemplateRoot(), &sprites};
  scene::World world;
};

}  // namespace tess::app_test
