/*
 * Builds one template in a private world, runs a single frame and draws it into an off-screen
 * renderer, all inside the constructor. The finished state is kept only when each step worked, so
 * the accessors merely test for it and read from it. The PNG helper goes through the same object
 * and hands its pixels to the image writer.
 */
#include "platform/scene/template_snapshot.h"

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/image/image_io.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/canvas.h"
#include "platform/scene/graphic.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"

namespace tess::scene {

// An empty variable counts as unset; a value of /opt/a gives /opt/a/ui.
std::filesystem::path defaultTemplateRoot() {
  if (const char* env = std::getenv("TESSARINE_ASSETS"); env && *env) return std::filesystem::path(env) / "ui";
  return std::filesystem::path(TESSARINE_SOURCE_DIR) / "assets" / "ui";
}

// Members are destroyed in reverse order, so the world goes before the library, text engine and
// sprites it points to. `sprites` must stay above `text` and `templates`, which take its address.
struct TemplateSnapshot::State {
  State(const std::filesystem::path& root) : templates(root, &sprites) {}
  std::unique_ptr<render::HeadlessRenderer> renderer;
  render::SpriteRegistry sprites;
  render::TextEngine text{&sprites};
  TemplateLibrary templates;
  World world;
  Node* root = nullptr;
};

TemplateSnapshot::TemplateSnapshot(std::string_view templateName, int width, int height,
                                   const std::filesystem::path& templateRoot) {
  if (width <= 0 || height <= 0) {
    Log::error("template snapshot: invalid size {}x{}", width, height);
    return;
  }
  auto state = std::make_unique<State>(templateRoot);
  std::string error;
  state->renderer = render::HeadlessRenderer::create(width, height, &error);
  if (!state->renderer) return;
  if (!state->text.init({}, &error)) return;
  // Must precede the build, because loading a template checks its sprite names against this
  // registry.
  render::registerProceduralSprites(state->sprites, &state->text);

  World& world = state->world;
  world.resources() = {&state->sprites, &state->text, &state->templates};
  world.setScreenSize({static_cast<float>(width), static_cast<float>(height)});
  Scene& scene = world.createScene("Snapshot");
  auto node = state->templates.build(templateName);
  if (!node) return;
  // Taken before the move below, which hands over ownership but leaves the node at its address.
  state->root = node.get();
  if (!node->getComponent<Canvas>()) {
    Node* canvas = scene.createRoot("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addChild(std::move(node));
  } else {
    scene.addRoot(std::move(node));
  }
  world.update(0.f);
  world.flushDestroyed();
  world.layout();
  drawWorld(world, *state->renderer, render::Color::rgb(0x1b5e3a));
  // Assigned last, so an early return leaves ok() false.
  state_ = std::move(state);
}

TemplateSnapshot::~TemplateSnapshot() = default;

std::optional<render::Bitmap> TemplateSnapshot::pixels() const {
  if (!state_) return std::nullopt;
  return state_->renderer->readPixels();
}

// The search starts at the template's own root, so an added canvas is not part of the path.
std::optional<render::Rect> TemplateSnapshot::screenRect(std::string_view path) const {
  if (!state_) return std::nullopt;
  Node* node = state_->root->find(path);
  if (!node) return std::nullopt;
  return screenRectOf(*node);
}

bool renderTemplateToPng(std::string_view templateName, const std::string& path, int width, int height,
                         const std::filesystem::path& templateRoot) {
  TemplateSnapshot snapshot(templateName, width, height, templateRoot);
  auto picture = snapshot.pixels();
  return picture && image::savePng(*picture, path);
}

}  // namespace tess::scene
