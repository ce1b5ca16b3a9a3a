#pragma once
// The base of everything that draws: a colour, whether it is a raycast target, and the draw call.
// Also the conversions from scene space (y up) to the renderer's local and screen space (y down).

#include "platform/render/renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"

namespace tess::scene {

class Node;
class World;

struct DrawContext {
  render::Renderer& renderer;
  World& world;
  float alpha = 1.f;  // canvas group alpha of the node being drawn
};

// Local (scene, y up) -> screen pixels (y down), as the renderer takes it with drawRectOf().
render::Affine2D screenTransformOf(const Node& node);
// The node's rect in the renderer's local space (y down).
render::Rect drawRectOf(const Rect& sceneRect);
// The node's rect on screen (bounding box), for masks.
render::Rect screenRectOf(const Node& node);

class Graphic : public Component {
 public:
  render::Color color() const { return color_; }
  void setColor(render::Color c) { color_ = c; }
  float alpha() const { return color_.a; }
  void setAlpha(float a) { color_.a = a; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool v) { raycastTarget_ = v; }

  virtual void draw(DrawContext& ctx) = 0;
  // Whether a point in the node's local space hits this graphic (its rect by default).
  virtual bool hitLocal(Vec2 local) const;

 protected:
  render::Color tinted(const DrawContext& ctx) const { return color_.withAlpha(color_.a * ctx.alpha); }

 private:
  render::Color color_ = render::Color::white();
  bool raycastTarget_ = true;
};

// A graphic that draws nothing but takes hits: an invisible touch area.
class HitArea : public Graphic {
 public:
  void draw(DrawContext&) override {}
};

}  // namespace tess::scene
