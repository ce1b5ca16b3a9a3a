#pragma once
// The diagnostics overlay's tests: the overlay from its shipped templates, installed in the headless
// world (testing/headless_world.h) on frames of 0.05 s.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component_registry.h"
#include "shell/diagnostics/diagnostics_overlay.h"
#include "shell/diagnostics/hud_delegate.h"
#include "testing/headless_world.h"

namespace tess::Hexmoor::Log::testing {

inline std::filesystem::path ShippedTemplates() {
  return DiagnosticsTemplateRoot(std::filesystem::path(TESSARINE_SOURCE_DIR) / "assets");
}

struct DiagnosticsWorld : ::testing::Test, tess::testing::HeadlessWorld {
  DiagnosticsWorld() : HeadlessWorld({.frameSeconds = 0.05}) {
    scene::registerSceneComponents(registry);
    RegisterDiagnosticsComponents(registry);
    // The overlay brings its own templates.
    world.resources().templates = nullptr;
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
  scene::Scene& lobby = world.createScene("Lobby");
  std::unique_ptr<DiagnosticsOverlay> overlay;
};

}  // namespace tess::Hexmoor::Log::testing
