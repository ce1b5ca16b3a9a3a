#pragma once
// Tweens of a node's placement and look that the lobby's screens use: anchored position (both axes
// or one), local x, scale, z rotation, a canvas group's alpha and a graphic's colour. Each tween
// holds a handle, never a pointer, dies with its node, and is a dead tween when the node or the
// component is gone.

#include "platform/scene/canvas.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/transform_tweens.h"
#include "platform/tween/tween.h"

namespace tess::shell {

inline tween::Tween moveAnchored(scene::Node* node, scene::Vec2 to, float duration) {
  if (!node) return {};
  scene::NodeHandle h(node);
  return tween::to<scene::Vec2>(
      node->lifetimeToken(), [h] { return h ? h->transform().anchoredPosition() : scene::Vec2{}; },
      [h](scene::Vec2 p) {
        if (auto* n = h.get()) n->transform().setAnchoredPosition(p);
      },
      to, duration);
}

inline tween::Tween moveAnchoredX(scene::Node* node, float x, float duration) {
  if (!node) return {};
  scene::NodeHandle h(node);
  return tween::to<float>(
      node->lifetimeToken(), [h] { return h ? h->transform().anchoredPosition().x : 0.f; },
      [h](float v) {
        if (auto* n = h.get()) n->transform().setAnchoredPosition({v, n->transform().anchoredPosition().y});
      },
      x, duration);
}

inline tween::Tween moveAnchoredY(scene::Node* node, float y, float duration) {
  if (!node) return {};
  scene::NodeHandle h(node);
  return tween::to<float>(
      node->lifetimeToken(), [h] { return h ? h->transform().anchoredPosition().y : 0.f; },
      [h](float v) {
        if (auto* n = h.get()) n->transform().setAnchoredPosition({n->transform().anchoredPosition().x, v});
      },
      y, duration);
}

// The node's local or world position; nothing when there is no node.
inline tween::Tween moveLocal(scene::Node* node, scene::Vec3 to, float duration) {
  return node ? scene::moveLocal(*node, to, duration) : tween::Tween{};
}
inline tween::Tween moveWorld(scene::Node* node, scene::Vec3 to, float duration) {
  return node ? scene::moveWorld(*node, to, duration) : tween::Tween{};
}

// The local x of the node's pivot in its parent (what a panel's "local position" is).
inline tween::Tween moveLocalX(scene::Node* node, float x, float duration) {
  if (!node) return {};
  scene::NodeHandle h(node);
  return tween::to<float>(
      node->lifetimeToken(), [h] { return h ? h->transform().localPosition().x : 0.f; },
      [h](float v) {
        if (auto* n = h.get()) {
          auto p = n->transform().localPosition();
          n->transform().setLocalPosition({v, p.y, p.z});
        }
      },
      x, duration);
}

inline tween::Tween scaleTo(scene::Node* node, scene::Vec3 to, float duration) {
  if (!node) return {};
  scene::NodeHandle h(node);
  return tween::to<scene::Vec3>(
      node->lifetimeToken(), [h] { return h ? h->transform().localScale() : scene::Vec3{1, 1, 1}; },
      [h](scene::Vec3 s) {
        if (auto* n = h.get()) n->transform().setLocalScale(s);
      },
      to, duration);
}

inline tween::Tween rotateZTo(scene::Node* node, float degrees, float duration) {
  if (!node) return {};
  scene::NodeHandle h(node);
  return tween::to<float>(
      node->lifetimeToken(), [h] { return h ? h->transform().localEulerAngles().z : 0.f; },
      [h](float z) {
        if (auto* n = h.get()) {
          auto e = n->transform().localEulerAngles();
          n->transform().setLocalEulerAngles({e.x, e.y, z});
        }
      },
      degrees, duration);
}

// A canvas group's alpha to `alpha`; the tween lives as long as the group, and a group that is gone
// gives a dead tween (awaited at once).
inline tween::Tween fadeCanvasGroup(scene::Handle<scene::CanvasGroup> group, float alpha, float duration) {
  scene::CanvasGroup* g = group.get();
  if (!g) return {};
  return tween::to<float>(
      g->lifetimeToken(), [group] { return group ? group->alpha() : 0.f; },
      [group](float a) {
        if (scene::CanvasGroup* target = group.get()) target->setAlpha(a);
      },
      alpha, duration);
}

inline tween::Tween fadeGroup(scene::CanvasGroup* group, float alpha, float duration) {
  if (!group) return {};
  scene::Handle<scene::CanvasGroup> h(group);
  return tween::to<float>(
      group->node().lifetimeToken(), [h] { return h ? h->alpha() : 0.f; },
      [h](float a) {
        if (auto* g = h.get()) g->setAlpha(a);
      },
      alpha, duration);
}

inline tween::Tween colorTo(scene::Graphic* graphic, render::Color to, float duration) {
  if (!graphic) return {};
  scene::Handle<scene::Graphic> h(graphic);
  return tween::to<Color>(
      graphic->node().lifetimeToken(),
      [h] {
        const render::Color c = h ? h->color() : render::Color::white();
        return Color{c.r, c.g, c.b, c.a};
      },
      [h](Color c) {
        if (auto* g = h.get()) g->setColor(render::Color(c.r, c.g, c.b, c.a));
      },
      Color{to.r, to.g, to.b, to.a}, duration);
}

// The graphic's alpha, its colour kept.
inline tween::Tween fadeTo(scene::Graphic* graphic, float alpha, float duration) {
  if (!graphic) return {};
  render::Color c = graphic->color();
  c.a = alpha;
  return colorTo(graphic, c, duration);
}

}  // namespace tess::shell
