#include "teams/invite_ftue.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/tween/tween.h"
#include "shell/node_tweens.h"
#include "shell/view_parts.h"

namespace tess::teams {

using namespace shell::parts;

void InviteFtue::onCreated() {
  FadeOverlay::onCreated();
  _frame = shell::parts::node(*this, "Target");
  _bubble = shell::parts::node(*this, "Bubble");
  for (const char* piece : {"Dimmer/Top", "Dimmer/Bottom", "Dimmer/Left", "Dimmer/Right"})
    _dimmer.push_back(shell::parts::node(*this, piece));
  cutOut(std::nullopt);
  onClick(_disposables, *this, "Dimmer", &InviteFtue::DimmerButtonListener);
  onClick(_disposables, *this, "Target", &InviteFtue::TargetButtonListener);
  if (scene::Node* f = _frame.get())
    shell::scaleTo(f, {kPulseScale, kPulseScale, 1.f}, kPulseSeconds).setLoops(-1, tween::LoopType::Yoyo);
}

void InviteFtue::SetTarget(scene::Node* target) {
  _target = scene::NodeHandle(target);
  follow();
}

void InviteFtue::TargetButtonListener() {
  Hide();
  OnTargetPressed.raise();
}

void InviteFtue::onUpdate(float) {
  const scene::CanvasGroup* g = group();
  if (g && g->alpha() > 0.f) follow();
}

// The frame over the target's centre, the bubble (pivot at its top left) just under it, and the
// dimmer around the frame.
void InviteFtue::follow() {
  scene::Node* target = _target.get();
  scene::Node* frame = _frame.get();
  if (!target || !frame) return;
  const scene::Vec2 centre = target->transform().worldRect().center();
  const float z = frame->transform().worldPosition().z;
  frame->transform().setWorldPosition({centre.x, centre.y, z});
  const scene::Vec3 at = frame->transform().localPosition();
  const scene::Vec2 half = frame->transform().size() * 0.5f;
  if (scene::Node* bubble = _bubble.get()) bubble->transform().setLocalPosition({at.x - half.x, at.y - half.y - kBubbleGap, 0.f});
  cutOut(scene::Rect{at.x - half.x, at.y - half.y, half.x * 2.f, half.y * 2.f});
}

// Four pieces of the dimmer cover the overlay but for `hole` (the overlay's own space, whose origin
// is its centre, like the dimmer's); without a hole the first covers it all.
void InviteFtue::cutOut(std::optional<scene::Rect> hole) {
  if (_dimmer.size() != 4) return;
  const scene::Rect all = node().transform().rect();
  const scene::Rect h = hole ? *hole : scene::Rect{all.x, all.y + all.h, all.w, 0.f};
  const float top = all.y + all.h, right = all.x + all.w;
  const scene::Rect pieces[4] = {
      {all.x, h.y + h.h, all.w, top - (h.y + h.h)},
      {all.x, all.y, all.w, h.y - all.y},
      {all.x, h.y, h.x - all.x, h.h},
      {h.x + h.w, h.y, right - (h.x + h.w), h.h},
  };
  for (int i = 0; i < 4; ++i) {
    scene::Node* n = _dimmer[i].get();
    if (!n) continue;
    const scene::Rect& p = pieces[i];
    n->transform().setSizeDelta({std::max(0.f, p.w), std::max(0.f, p.h)});
    n->transform().setLocalPosition({p.x, p.y, 0.f});
  }
}

}  // namespace tess::teams
