#include "platform/scene/scene_renderer.h"

#include <algorithm>
#include <optional>

#include "platform/scene/canvas.h"
#include "platform/scene/graphic.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace tess::scene {
namespace {

struct CanvasEntry {
  Canvas* canvas;
  int order;
  std::size_t sequence;
};

void collectCanvases(Node* node, std::vector<CanvasEntry>& out) {
  if (!node->activeSelf() || node->destroying()) return;
  if (auto* c = node->getComponent<Canvas>(); c && c->isActiveAndEnabled())
    out.push_back({c, c->sortingOrder(), out.size()});
  for (std::size_t i = 0; i < node->childCount(); ++i) collectCanvases(node->child(i), out);
}

std::vector<CanvasEntry> sortedCanvases(World& world) {
  std::vector<CanvasEntry> out;
  for (Scene* s : world.loadedScenes())
    for (Node* r : s->roots()) collectCanvases(r, out);
  std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.order < b.order; });
  return out;
}

bool hasMask(const Node& n) {
  auto* m = n.getComponent<RectMask>();
  return m && m->enabled();
}

// The clip a nested canvas inherits from masks above it; nullopt when none.
std::optional<render::Rect> inheritedClip(const Node& canvasNode) {
  std::optional<render::Rect> clip;
  for (const Node* n = canvasNode.parent(); n; n = n->parent()) {
    if (!hasMask(*n)) continue;
    render::Rect r = screenRectOf(*n);
    clip = clip ? clip->intersect(r) : r;
  }
  return clip;
}

struct Walker {
  World& world;
  Canvas* canvas;

  // Visits graphics in draw order; `visit(graphic, clip, alpha, blocks)`.
  template <class F>
  void walk(Node* node, float alpha, bool blocks, std::optional<render::Rect> clip, F& visit, bool isRoot) {
    if (!node->activeSelf() || node->destroying()) return;
    if (!isRoot)
      if (auto* c = node->getComponent<Canvas>(); c && c->isActiveAndEnabled()) return;  // drawn on its own
    for (auto* g : node->getComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      alpha *= g->alpha();
      blocks = blocks && g->blocksRaycasts();
    }
    bool masked = hasMask(*node);
    if (masked) {
      render::Rect r = screenRectOf(*node);
      clip = clip ? clip->intersect(r) : r;
    }
    visit.enterMask(masked, clip);
    for (auto& comp : node->components()) {
      if (!comp->live()) continue;
      if (auto* g = dynamic_cast<Graphic*>(comp.get())) visit.graphic(g, clip, alpha, blocks);
    }
    for (std::size_t i = 0; i < node->childCount(); ++i) walk(node->child(i), alpha, blocks, clip, visit, false);
    visit.exitMask(masked);
  }
};

struct DrawVisitor {
  render::Renderer& renderer;
  World& world;
  void enterMask(bool masked, const std::optional<render::Rect>& clip) {
    if (masked) renderer.pushClip(*clip);
  }
  void exitMask(bool masked) {
    if (masked) renderer.popClip();
  }
  void graphic(Graphic* g, const std::optional<render::Rect>&, float alpha, bool) {
    if (alpha <= 0.f) return;
    DrawContext ctx{renderer, world, alpha};
    g->draw(ctx);
  }
};

struct HitVisitor {
  Vec2 point;
  std::vector<RaycastHit> hits;  // draw order
  void enterMask(bool, const std::optional<render::Rect>&) {}
  void exitMask(bool) {}
  void graphic(Graphic* g, const std::optional<render::Rect>& clip, float, bool blocks) {
    if (!blocks || !g->raycastTarget()) return;
    if (clip && !(point.x >= clip->x && point.y >= clip->y && point.x <= clip->x + clip->w && point.y <= clip->y + clip->h))
      return;
    const Node& n = g->node();
    if (!n.transform().worldMatrix().invertible()) return;
    if (g->hitLocal(n.transform().screenToLocal(point))) hits.push_back({g, &g->node()});
  }
};

float startAlpha(const Node& canvasNode) {
  return canvasNode.parent() ? CanvasGroup::effectiveAlpha(*canvasNode.parent()) : 1.f;
}

bool startBlocks(const Node& canvasNode) {
  return canvasNode.parent() ? CanvasGroup::effectiveBlocksRaycasts(*canvasNode.parent()) : true;
}

}  // namespace

void drawWorld(World& world, render::Renderer& renderer, render::Color clear) {
  renderer.beginFrame(clear);
  for (auto& e : sortedCanvases(world)) {
    Node& n = e.canvas->node();
    auto clip = inheritedClip(n);
    if (clip) renderer.pushClip(*clip);
    Walker w{world, e.canvas};
    DrawVisitor v{renderer, world};
    w.walk(&n, startAlpha(n), true, clip, v, true);
    if (clip) renderer.popClip();
  }
  renderer.endFrame();
}

std::vector<RaycastHit> raycastAll(World& world, Vec2 screenPoint) {
  auto canvases = sortedCanvases(world);
  std::vector<RaycastHit> out;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Node& n = it->canvas->node();
    HitVisitor v{screenPoint, {}};
    Walker w{world, it->canvas};
    w.walk(&n, 1.f, startBlocks(n), inheritedClip(n), v, true);
    out.insert(out.end(), v.hits.rbegin(), v.hits.rend());
  }
  return out;
}

}  // namespace tess::scene
