#include "shell/diagnostics/diagnostics_overlay.h"

#include <utility>

#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "shell/diagnostics/hud_delegate.h"

namespace tess::Hexmoor::Log {

std::filesystem::path DiagnosticsTemplateRoot(const std::filesystem::path& assetsRoot) {
  return assetsRoot / "diagnostics";
}

DiagnosticsOverlay::DiagnosticsOverlay(std::filesystem::path templateRoot, const render::SpriteRegistry* sprites,
                                       const scene::ComponentRegistry* registry)
    : templates_(std::move(templateRoot), sprites, registry) {}

std::unique_ptr<DiagnosticsOverlay> DiagnosticsOverlay::Install(scene::World& world, std::filesystem::path templateRoot,
                                                                const render::SpriteRegistry* sprites,
                                                                const scene::ComponentRegistry* registry) {
  std::unique_ptr<DiagnosticsOverlay> overlay(new DiagnosticsOverlay(std::move(templateRoot), sprites, registry));
  std::unique_ptr<scene::Node> hud = overlay->templates_.build(kTemplate);
  if (!hud) return nullptr;
  auto* delegate = hud->getComponent<HUDDelegate>();
  if (!delegate) {
    tess::Log::error("Diagnostics: the template '{}' has no HUDDelegate", kTemplate);
    return nullptr;
  }
  // Known before the overlay's hooks run: its start widgets open at once.
  delegate->templates = &overlay->templates_;
  delegate->logFeed = overlay->feed_;
  tess::Log::addSink(overlay->feed_);
  overlay->root_ = world.persistentScene().addRoot(std::move(hud));
  return overlay;
}

DiagnosticsOverlay::~DiagnosticsOverlay() {
  tess::Log::removeSink(feed_);
  if (scene::Node* r = root_.get()) {
    if (r->world()) {
      r->world()->destroyNow(r);
    } else {
      r->destroy();
    }
  }
}

}  // namespace tess::Hexmoor::Log
