#include "teams/invite_ftue.h"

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

// The frame over the target's centre, the bubble (pivot at its top left) just under it.
void InviteFtue::follow() {
  scene::Node* target = _target.get();
  scene::Node* frame = _frame.get();
  if (!target || !frame) return;
  const scene::Vec2 centre = target->transform().worldRect().center();
  const float z = frame->transform().worldPosition().z;
  frame->transform().setWorldPosition({centre.x, centre.y, z});
  if (scene::Node* bubble = _bubble.get()) {
    const scene::Vec3 at = frame->transform().localPosition();
    const scene::Vec2 half = frame->transform().size() * 0.5f;
    bubble->transform().setLocalPosition({at.x - half.x, at.y - half.y - kBubbleGap, 0.f});
  }
}

}  // namespace tess::teams
