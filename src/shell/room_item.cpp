/*
 * Turns a distance fed in from outside into the look of one card. Update_Distance merely stores
 * the numbers; applyLook, run from onUpdate, rewrites scale, colours and alphas from them. The
 * pointer handlers mostly change speed, delta, lerp_max and lerp_speed, which applyLook and
 * onFixedUpdate pick up later, while Lock sets the flag that picks applyLook's branch. Scene parts
 * are reached through handles tested at the point of use, so a card may lack a part and still
 * work.
 */
#include "shell/room_item.h"

#include <cmath>
#include <random>

#include "platform/scene/node.h"
#include "platform/scene/layout.h"
#include "platform/scene/while_alive.h"
#include "shell/node_tweens.h"

namespace tess::shell {
namespace {

void tint(const scene::Handle<scene::Graphic>& g, render::Color c) {
  if (auto* graphic = g.get()) graphic->setColor(c);
}

void enableGraphic(const scene::Handle<scene::Graphic>& g, bool on) {
  if (auto* graphic = g.get()) graphic->setEnabled(on);
}

// 0 .. length .. 0 as t grows (Mathf.PingPong).
float pingPong(float t, float length) {
  // A zero length would make std::fmod return NaN. Otherwise, with length 0.7, t = 1.0 lies past
  // the turn and gives 1.4 - 1.0 = 0.4.
  if (length <= 0.f) return 0.f;
  const float m = std::fmod(t, 2.f * length);
  return m <= length ? m : 2.f * length - m;
}

}  // namespace

// Falls back to the component's own node, so the result is not null and callers use it without a
// test.
scene::Node* Item_Effect::card() const {
  scene::Node* n = this_rect.get();
  return n ? n : &node();
}

scene::Image* Item_Effect::picture() const {
  scene::Node* n = image_tr.get();
  return n ? n->getComponent<scene::Image>() : nullptr;
}

void Item_Effect::onCreated() {
  // The picture's own scale is kept before a press can change it: onPointerDown shrinks from this
  // value, not from the current one, so repeated presses do not add up.
  if (scene::Node* n = image_tr.get()) init_scale = n->transform().localScale();
  if (!button) button = card()->getComponent<scene::Button>();
  if (auto* b = button.get()) {
    scene::Handle<Item_Effect> self(this);
    click_ = b->onClick.subscribe(scene::whileAlive(self, &Item_Effect::ButtonClick));
  }
  Reset();
}

void Item_Effect::Reset() {
  card()->transform().setLocalScale({1, 1, 1});
  if (auto* t = text.get()) t->setColor(text_inactive_color);
  if (auto* t = text2.get()) t->setColor(text_inactive_color);
  if (auto* t = textUnlock.get()) t->setColor(text_inactive_color);
  if (auto* c = img_chip.get()) c->setColor(text_inactive_color);
  // The same alpha applyLook gives at the zone's edge, where half is 0, so the picture does not
  // jump when the card crosses it.
  if (auto* p = picture()) p->setAlpha(0.4f);
  enableGraphic(f_img, false);
  enableGraphic(b_img, false);
  enableGraphic(f_img_2, false);
  if (auto* p = psys.get(); p && p->isPlaying()) {
    p->stop();
    p->clear();
  }
  if (auto* g = ribbon_group.get()) g->setAlpha(0.f);
  if (auto* r = ribbon_controller.get()) r->Reset();
  if (!unlocked) {
    tint(lock_up, {1, 1, 1, 0});
    tint(lock_down, {1, 1, 1, 0});
  }
}

void Item_Effect::Update_Distance(float d, float max_d) {
  distance = d;
  max_dist = max_d;
}

void Item_Effect::onUpdate(float dt) {
  time_ += dt;
  applyLook();
}

void Item_Effect::applyLook() {
  // The card's scale is set once a frame, to its final value: a scale that does not change leaves
  // the layout alone.
  if (distance < max_dist) {
    in_zone = true;
    // k is 0 at the zone's edge and max_dist at the centre. With max_dist 1 and distance 0.5, k =
    // 0.5 and half = 0.25: scale 1.065, text alpha 0.45, picture alpha 0.65.
    const float k = max_dist - distance;
    const float half = k / 2.f;
    dist_delta = k;
    const float s = 1.f + 0.13f * k;
    card()->transform().setLocalScale({s, s, s});
    const render::Color textColor{1, 1, 1, half + 0.2f};
    if (auto* t = text.get()) t->setColor(textColor);
    if (auto* t = text2.get()) t->setColor(textColor);
    if (auto* t = textUnlock.get()) t->setColor(textColor);
    if (auto* p = picture()) {
      const render::Color base = unlocked ? render::Color::white() : image_lock_color;
      p->setColor(base.withAlpha(half + 0.4f));
    }
    if (auto* c = img_chip.get()) c->setColor(textColor);
    if (auto* g = ribbon_group.get()) g->setAlpha(half);
    if (unlocked) {
      enableGraphic(f_img, true);
      enableGraphic(b_img, true);
      tint(f_img, color.withAlpha(0.1f * k + delta));
      tint(b_img, color.withAlpha(0.1f * k + delta));
      // At rest the pulse climbs to 0.7 in 0.7 / 0.6, about 1.17 s, and falls back in the same
      // time; pressed, with lerp_speed 2, it takes 0.35 s each way.
      lerp_alpha = pingPong(time_ * lerp_speed, lerp_max);
      enableGraphic(f_img_2, true);
      tint(f_img_2, color.withAlpha(lerp_alpha * k * 0.3f));
      // Also starts the particles again on the next frame after ButtonClick has cleared them, as
      // long as the card is in the zone.
      if (auto* p = psys.get(); p && !p->isEmitting()) p->play();
    } else {
      tint(lock_up, {1, 1, 1, half});
      tint(lock_down, {1, 1, 1, half});
    }
  } else {
    card()->transform().setLocalScale({1, 1, 1});
    // in_zone makes this run once, on the frame the card leaves; clearing ribbonOpened lets the
    // next focus play the ribbon again.
    if (in_zone) {
      Reset();
      in_zone = false;
      ribbonOpened = false;
    }
  }
}

void Item_Effect::onFixedUpdate(float) {
  auto spin = [this](scene::Node* n) {
    if (!n) return;
    auto e = n->transform().localEulerAngles();
    n->transform().setLocalEulerAngles({e.x, e.y, e.z + speed});
  };
  spin(flare_tr.get());
  if (auto* p = psys.get()) spin(&p->node());
}

void Item_Effect::Lock(bool b) {
  unlocked = !b;
  if (auto* btn = button.get()) btn->setInteractable(unlocked);
  if (auto* t = text.get()) t->node().setActive(unlocked);
  if (auto* t = textUnlock.get()) t->node().setActive(!unlocked);
  if (auto* l = lock_trans.get()) l->setActive(!unlocked);
  if (!unlocked) {
    // A card locked while it glows stops glowing at once, not only when it leaves the zone.
    enableGraphic(f_img, false);
    enableGraphic(b_img, false);
    enableGraphic(f_img_2, false);
    if (auto* p = psys.get(); p && p->isPlaying()) {
      p->stop();
      p->clear();
    }
  }
  // Inside the zone applyLook sets the alpha of the lock's halves; outside it does not touch them,
  // so they are hidden here.
  if (!unlocked && !in_zone) {
    tint(lock_up, {1, 1, 1, 0});
    tint(lock_down, {1, 1, 1, 0});
  }
}

void Item_Effect::Enable_Button(bool b) {
  // The card may not have been shown yet (the training card starts hidden from level 20): its
  // button is found here too, so that it is switched off before it ever appears.
  if (!button) button = card()->getComponent<scene::Button>();
  if (auto* btn = button.get()) btn->setEnabled(b);
  if (auto* zone = hitZone.get()) zone->setActive(b);
}

void Item_Effect::OnFocused() {
  focus_.stop();
  focus_ = startTask(focused());
}

Task Item_Effect::focused() {
  if (auto* l = lock_trans.get()) l->setActive(!unlocked);
  co_await WaitSeconds(0.2);
  if (auto* r = ribbon_controller.get(); r && !ribbonOpened) {
    ribbonOpened = true;
    r->PlayForward(1.f);
  }
  if (auto* c = img_chip.get()) scaleTo(&c->node(), {1.8f, 1.8f, 1.8f}, 0.2f).setEase(tween::Ease::OutQuart);
  co_await WaitSeconds(0.2);
  // Read after the waits, so a Lock call made in between counts. The second wait gives the chip's
  // 0.2 s growth time to finish before LockShake takes its scale to 1.3.
  if (!unlocked) LockShake();
}

void Item_Effect::OnFocusLost() {
  if (auto* l = lock_trans.get()) l->setActive(!unlocked);
}

void Item_Effect::LockShake() {
  scene::Node* lock = lock_trans.get();
  scene::Image* chip = img_chip.get();
  // Running tweens on both nodes are ended first, or a second press would leave two tweens writing
  // the same angle or scale.
  if (lock) tween::killTarget(lock->lifetimeToken(), true);
  if (chip) tween::killTarget(chip->node().lifetimeToken(), true);
  if (lock) {
    scene::NodeHandle h(lock);
    tween::ShakeOptions options;
    options.strength = {0.f, 0.f, 10.f};
    options.vibrato = 100;
    options.randomness = 90.f;
    tween::shake(
        lock->lifetimeToken(), [h] { return h ? h->transform().localEulerAngles() : scene::Vec3{}; },
        [h](scene::Vec3 e) {
          if (auto* n = h.get()) n->transform().setLocalEulerAngles(e);
        },
        0.4f, options);
  }
  if (chip) scaleTo(&chip->node(), {1.3f, 1.3f, 1.3f}, 0.4f).setEase(tween::Ease::OutBounce);
}

void Item_Effect::onPointerDown(scene::PointerEvent&) {
  if (!unlocked) {
    LockShake();
    return;
  }
  speed = 0.f;
  delta = 0.7f;
  lerp_max = 0.7f;
  lerp_speed = 2.f;
  if (auto* f = flare_tr.get()) f->transform().setLocalScale({1.25f, 1.25f, 1.25f});
  if (auto* n = image_tr.get()) n->transform().setLocalScale({init_scale.x * 0.92f, init_scale.y * 0.92f, init_scale.z * 0.92f});
}

void Item_Effect::onPointerExit(scene::PointerEvent&) {
  speed = 0.3f;
  delta = 0.f;
  lerp_max = 0.7f;
  lerp_speed = 0.6f;
  if (auto* f = flare_tr.get()) f->transform().setLocalScale({1, 1, 1});
  if (auto* n = image_tr.get()) n->transform().setLocalScale(init_scale);
}

void Item_Effect::ButtonClick() {
  if (!unlocked) return;
  if (auto* p = psys.get()) {
    p->stop();
    p->clear();
  }
  scene::Node* parent = card()->parent();
  // The emitter is looked up beside the card, under the same parent; without one the click ends
  // after clearing the card's own particles.
  scene::Node* blow = parent ? parent->findChild("particle_blow") : nullptr;
  auto* effect = blow ? blow->getComponent<scene::ParticleEmitter>() : nullptr;
  if (!effect) return;
  blow->transform().setWorldPosition(card()->transform().worldPosition());
  static std::mt19937 random{std::random_device{}()};
  const float a = std::uniform_real_distribution<float>(0.1f, 0.4f)(random);
  effect->startColorMin = color.withAlpha(a);
  effect->startColorMax = color.withAlpha(a);
  effect->play();
}

}  // namespace tess::shell
