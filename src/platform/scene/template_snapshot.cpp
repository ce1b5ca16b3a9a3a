#include "platform/scene/template_snapshot.h"

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/canvas.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"

namespace tess::scene {

std::filesystem::path defaultTemplateRoot() {
  if (const char* env = std::getenv("TESSARINE_ASSETS"); env && *env) return std::filesystem::path(env) / "ui";
  return std::filesystem::path(TESSARINE_SOURCE_DIR) / "assets" / "ui";
}

bool renderTemplateToPng(std::string_view templateName, const std::string& path, int width, int height,
                         const std::filesystem::path& templateRoot) {
  if (width <= 0 || height <= 0) {
    Log::error("template snapshot: invalid size {}x{}", width, height);
    return false;
  }
  std::string error;
  auto renderer = render::HeadlessRenderer::create(width, height, &error);
  if (!renderer) return false;
  render::SpriteRegistry sprites;
  render::TextEngine text(&sprites);
  if (!text.init({}, &error)) return false;
  render::registerProceduralSprites(sprites, &text);
  TemplateLibrary templates(templateRoot, &sprites);

  World world;
  world.resources() = {&sprites, &text, &templates};
  world.setScreenSize({static_cast<float>(width), static_cast<float>(height)});
  Scene& scene = world.createScene("Snapshot");
  auto node = templates.build(templateName);
  if (!node) return false;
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
  drawWorld(world, *renderer, render::Color::rgb(0x1b5e3a));
  return renderer->saveScreenshotPng(path);
}

}  // namespace tess::scene
