#pragma once
// Puts the diagnostics overlay over everything a world shows: its templates come from their own
// folder (assets/diagnostics), it survives every scene load, and a feed added to the log hands the
// console the lines the log's redactor lets through.

#include <filesystem>
#include <memory>

#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/template_library.h"

namespace tess::render {
class SpriteRegistry;
}
namespace tess::scene {
class ComponentRegistry;
class World;
}  // namespace tess::scene

namespace tess::Hexmoor::Log {

// The template names of the overlay's components.
void RegisterDiagnosticsComponents(scene::ComponentRegistry& registry);

// The overlay's folder of templates under the assets folder.
std::filesystem::path DiagnosticsTemplateRoot(const std::filesystem::path& assetsRoot);

class DiagnosticsOverlay {
 public:
  static constexpr const char* kTemplate = "HUD";

  // The overlay from the templates under `templateRoot`, with the names registered in `registry`
  // (RegisterDiagnosticsComponents must have run on it). Null (logged) when the templates are broken.
  static std::unique_ptr<DiagnosticsOverlay> Install(scene::World& world, std::filesystem::path templateRoot,
                                                     const render::SpriteRegistry* sprites,
                                                     const scene::ComponentRegistry* registry = nullptr);
  // Takes the feed off the log and destroys the overlay.
  ~DiagnosticsOverlay();
  DiagnosticsOverlay(const DiagnosticsOverlay&) = delete;
  DiagnosticsOverlay& operator=(const DiagnosticsOverlay&) = delete;

  scene::Node* root() const { return root_.get(); }
  const scene::TemplateLibrary& templates() const { return templates_; }

 private:
  DiagnosticsOverlay(std::filesystem::path templateRoot, const render::SpriteRegistry* sprites,
                     const scene::ComponentRegistry* registry);

  scene::TemplateLibrary templates_;
  std::shared_ptr<EventLogSink> feed_ = std::make_shared<EventLogSink>();
  scene::NodeHandle root_;
};

}  // namespace tess::Hexmoor::Log
