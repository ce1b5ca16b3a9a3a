#pragma once
// Drawing the world and hit-testing it, in the same order: canvases by sorting order (lower
// first), each canvas's subtree depth-first. Nodes outside every canvas are not drawn.

#include <vector>

#include "platform/render/renderer.h"
#include "platform/scene/math.h"

namespace tess::scene {

class World;
class Node;
class Graphic;

void drawWorld(World& world, render::Renderer& renderer, render::Color clear = render::Color::black());

struct RaycastHit {
  Graphic* graphic = nullptr;
  Node* node = nullptr;
};
// Every raycast-target graphic under the screen point, the top-most first. Honours inactive nodes,
// canvas groups that do not block raycasts, rect masks and canvas sorting order.
std::vector<RaycastHit> raycastAll(World& world, Vec2 screenPoint);

}  // namespace tess::scene
