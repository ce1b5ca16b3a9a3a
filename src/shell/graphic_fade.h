#pragma once
// An alpha-only tween of a graphic: the colour stays, the alpha moves. The tween dies with the
// graphic; a graphic that is gone (or never set) gives a dead tween.

#include "platform/scene/graphic.h"
#include "platform/scene/object.h"
#include "platform/tween/tween.h"

namespace tess::shell {

inline tween::Tween fadeAlpha(scene::Handle<scene::Graphic> graphic, float alpha, float duration, float delay,
                              tween::Ease ease) {
  scene::Graphic* g = graphic.get();
  if (!g) return {};
  auto tw = tween::to<float>(
      g->lifetimeToken(),
      [graphic] {
        scene::Graphic* target = graphic.get();
        return target ? target->alpha() : 0.f;
      },
      [graphic](float a) {
        if (scene::Graphic* target = graphic.get()) target->setAlpha(a);
      },
      alpha, duration);
  tw.setEase(ease);
  if (delay > 0.f) tw.setDelay(delay);
  return tw;
}

}  // namespace tess::shell
