/*
 * Paints the cover black at creation, so the fade begun at start has an opaque colour to leave
 * from, puts the camera tag on the canvas's own node, and forwards scene changes to the world.
 */
#include "shell/main_scene.h"

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "shell/graphic_fade.h"

namespace tess {

void MainScene::onCreated() {
  if (scene::Graphic* g = blackImage.get()) g->setColor(render::Color::black());
}

void MainScene::onStart() { shell::fadeAlpha(blackImage, 0.f, 0.5f, 0.f, tween::Ease::Linear); }

void MainCanvas::onCreated() {
  scene::Canvas* c = canvas.get();
  if (!c) {
    Log::error("MainCanvas: no canvas set on '{}'", node().name());
    return;
  }
  c->node().setTag(kMainCameraTag);
}

void Navigator::NavigateTo(int level) {
  if (scene::World* w = world()) w->loadScene(level);
}

}  // namespace tess
