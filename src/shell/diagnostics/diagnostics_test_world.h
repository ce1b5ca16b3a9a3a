#pragma once
// The diagnostics overlay's tests: the overlay from its shipped templates, installed in a world on
// a manual clock (frames of 0.05 s) with the fonts and the procedural sprites.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/world.h"
#include "shell/diagnostics/diagnostics_overlay.h"
#include "shell/diagnostics/hud_delegate.h"

namespace tess::Hexmoor::Log::testing {

inline std::filesystem::path ShippedTemplates() {
  return DiagnosticsTemplateRoot(std::filesystem::path(TESSARINE_SOURCE_DIR) / "assets");
}

struct DiagnosticsWorld : ::testing::Test {
  DiagnosticsWorld() {
    fontsReady = text.init();
    render::registerProceduralSprites(sprites, &text);
    scene::registerSceneComponents(registry);
    RegisterDiagnosticsComponents(registry);
    world.attach(engine);
    world.resources() = {&sprites, &text, nullptr};
    world.setScreenSize({1280, 720});
  }

  void install() {
    overlay = DiagnosticsOverlay::Install(world, ShippedTemplates(), &sprites, &registry);
    ASSERT_NE(overlay, nullptr);
    clock.step();
  }
  HUDDelegate& hud() const { return *HUDDelegate::Instance(); }
  scene::Node* widget(const std::string& name) const { return hud().widgetsRoot->findChild(name); }
  void tapOpenButton() const { hud().preferences.openBtn->onClick.raise(); }
  std::vector<std::string> ringNames() const {
    std::vector<std::string> names;
    for (const auto& n : hud().nodes) names.push_back(n->name());
    return names;
  }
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
  scene::ComponentRegistry registry;
  scene::World world;
  scene::Scene& lobby = world.createScene("Lobby");
  std::unique_ptr<DiagnosticsOverlay> overlay;
};

}  // namespace tess::Hexmoor::Log::testing
