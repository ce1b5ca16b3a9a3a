/*
 * Flips node geometry from scene space to the renderer's y-down space; a node outside any world is
 * treated as having screen height 0.
 */
#include "platform/scene/graphic.h"

#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace tess::scene {

render::Affine2D screenTransformOf(const Node& node) {
  World* w = node.world();
  float h = w ? w->screenSize().y : 0.f;
  Matrix2D m = node.transform().worldMatrix();
  // screen = flipScreen * world * flipLocal, flipLocal(x, y) = (x, -y), flipScreen(x, y) = (x, h - y).
  return {m.a, -m.b, -m.c, m.d, m.tx, h - m.ty};
}

// The scene rect's top edge becomes the smallest y: y = 10, h = 20 gives -30.
render::Rect drawRectOf(const Rect& r) { return {r.x, -(r.y + r.h), r.w, r.h}; }

render::Rect screenRectOf(const Node& node) {
  World* w = node.world();
  float h = w ? w->screenSize().y : 0.f;
  Rect wr = node.transform().worldRect();
  return {wr.x, h - (wr.y + wr.h), wr.w, wr.h};
}

bool Graphic::hitLocal(Vec2 local) const { return node().transform().rect().contains(local); }

}  // namespace tess::scene
