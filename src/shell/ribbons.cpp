/*
 * Plays the banner's opening clip in either direction, and pops a two-picture view in and fades it
 * out. Each play method finds the player, makes the clip current, then sets speed and position
 * before playing. The two-picture view uses tweens instead, and its hide leaves the state its next
 * show starts from.
 */
#include "shell/ribbons.h"

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "shell/graphic_fade.h"
#include "shell/node_tweens.h"

namespace tess::shell {

scene::AnimationPlayer* Ribbon_Controller::player() {
  if (!anim) {
    // The found player is stored in the handle, so the child is searched only while the handle is
    // empty.
    if (scene::Node* first = node().firstChild()) anim = first->getComponent<scene::AnimationPlayer>();
  }
  scene::AnimationPlayer* p = anim.get();
  if (!p) {
    Log::error("Ribbon_Controller '{}': no animation player", node().name());
    return nullptr;
  }
  return p;
}

void Ribbon_Controller::onStart() {
  if (play_in_start) PlayForward(1.f);
}

namespace {

// Makes the ribbon's clip current without moving it, so a play goes on from where it stands.
bool select(scene::AnimationPlayer* p) {
  if (!p) return false;
  const scene::AnimationClip* current = p->currentClip();
  if (current && current->name == Ribbon_Controller::kClip) return true;
  if (!p->findClip(Ribbon_Controller::kClip)) {
    Log::error("ribbon: '{}' has no clip '{}'", p->node().name(), Ribbon_Controller::kClip);
    return false;
  }
  // The speed is set aside while the clip is started and stopped at speed 1, then put back, so
  // selecting does not change it.
  const float speed = p->speed();
  p->setSpeed(1.f);
  p->play(Ribbon_Controller::kClip);  // from its start
  p->stop();
  p->setSpeed(speed);
  return true;
}

}  // namespace

void Ribbon_Controller::PlayForward(float speed) {
  auto* p = player();
  if (!select(p)) return;
  p->setSpeed(speed);
  p->play();
}

void Ribbon_Controller::PlayBackward(float speed) {
  auto* p = player();
  if (!select(p)) return;
  p->setSpeed(-speed);
  // Playing backwards starts from the end, whatever the current position; a speed of 2 becomes -2.
  p->setNormalizedTime(1.f);
  p->play();
}

void Ribbon_Controller::Reset() {
  auto* p = player();
  if (!select(p)) return;
  p->setSpeed(-1.f);
  // At position 0 with a negative speed there is nothing left to play, so the ribbon rests at the
  // clip's start.
  p->setNormalizedTime(0.f);
  p->play();
}

void Ribbon_Controller::SetText(const std::string& str) {
  if (auto* t = text.get()) t->setText(str);
}

Task Ribbon::show(Action, Action) {
  for (auto* g : {_front.get(), _back.get()}) {
    if (!g) continue;
    // White has full alpha, which undoes the fade to 0 of an earlier hide.
    g->setColor(render::Color::white());
    scaleTo(&g->node(), {1, 1, 1}, 0.5f).setEase(tween::Ease::OutBack).setId(animationId());
  }
  // Waits one frame only, so the task ends while the half-second scaling still runs.
  co_await NextFrame{};
}

Task Ribbon::hide(Action, Action) {
  fadeAlpha(_front, 0.f, 0.25f, 0.f, tween::kDefaultEase).setId(animationId());
  tween::Tween back = fadeAlpha(_back, 0.f, 0.25f, 0.f, tween::kDefaultEase).setId(animationId());
  co_await back;
  // Scaled to zero only after the fade, or the pictures would vanish at once; the next show grows
  // them from here.
  for (auto* g : {_front.get(), _back.get()})
    if (g) g->node().transform().setLocalScale({0, 0, 0});
}

}  // namespace tess::shell
