#pragma once
// Tweens of how the table's views look: a graphic's colour, a canvas group's alpha, an image's
// fill and a node's anchors. Each holds a handle, never a pointer, dies with its target, and is a
// dead tween when the target is gone (or was never set).

#include <utility>

#include "platform/scene/canvas.h"
#include "platform/scene/graphic.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/tween/tween.h"
#include "shell/node_tweens.h"

namespace tess::table {

inline tween::Tween colorTo(scene::Handle<scene::Graphic> graphic, render::Color to, float duration) {
  scene::Graphic* g = graphic.get();
  if (!g) return {};
  return tween::to<Color>(
      g->lifetimeToken(),
      [graphic] {
        const render::Color c = graphic ? graphic->color() : render::Color::white();
        return Color{c.r, c.g, c.b, c.a};
      },
      [graphic](Color c) {
        if (scene::Graphic* target = graphic.get()) target->setColor(render::Color(c.r, c.g, c.b, c.a));
      },
      Color{to.r, to.g, to.b, to.a}, duration);
}

inline tween::Tween fadeGroup(scene::Handle<scene::CanvasGroup> group, float alpha, float duration) {
  return shell::fadeCanvasGroup(std::move(group), alpha, duration);
}

inline tween::Tween fillTo(scene::Handle<scene::Image> image, float fill, float duration) {
  scene::Image* i = image.get();
  if (!i) return {};
  return tween::to<float>(
      i->lifetimeToken(), [image] { return image ? image->fillAmount() : 0.f; },
      [image](float f) {
        if (scene::Image* target = image.get()) target->setFillAmount(f);
      },
      fill, duration);
}

// Both anchors of the node at once, as one tween of the four numbers.
inline tween::Tween anchorsTo(scene::Node& node, scene::Vec2 min, scene::Vec2 max, float duration) {
  scene::NodeHandle handle(&node);
  return tween::to<Color>(
      node.lifetimeToken(),
      [handle] {
        const scene::Node* n = handle.get();
        if (!n) return Color{};
        const scene::Vec2 a = n->transform().anchorMin(), b = n->transform().anchorMax();
        return Color{a.x, a.y, b.x, b.y};
      },
      [handle](Color v) {
        if (scene::Node* n = handle.get()) n->transform().setAnchors({v.r, v.g}, {v.b, v.a});
      },
      Color{min.x, min.y, max.x, max.y}, duration);
}

}  // namespace tess::table
