#pragma once
// The card of one table type in the lobby's carousel. The carousel tells it every frame how far it
// stands from the centre: inside the zone it grows, brightens and shows its glow, flare, particles
// and ribbon; a locked card shows its lock and never glows. A press shrinks an unlocked card's
// picture and speeds up its glow, and shakes a locked card's lock; a click on an unlocked card
// bursts the shared "particle_blow" effect over it.

#include "platform/core/task.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/graphic.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/particle_emitter.h"
#include "platform/scene/pointer_events.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/ribbons.h"

namespace tess::shell {

class Item_Effect : public scene::Component, public scene::PointerDownHandler, public scene::PointerExitHandler {
 public:
  // ---- settings ----
  scene::NodeHandle this_rect;  // the card (this node when not set)
  scene::NodeHandle image_tr;   // the picture
  scene::Handle<scene::Text> text, text2, textUnlock;
  render::Color color = render::Color::white();
  float speed = 0.3f;  // degrees per physics step
  scene::NodeHandle flare_tr;
  scene::Handle<scene::Graphic> f_img, b_img, f_img_2;
  scene::Handle<scene::Image> img_chip;
  scene::Handle<scene::ParticleEmitter> psys;
  scene::Handle<Ribbon_Controller> ribbon_controller;
  scene::Handle<scene::CanvasGroup> ribbon_group;
  scene::NodeHandle lock_trans;
  scene::Handle<scene::Graphic> lock_up, lock_down;
  scene::Handle<scene::Button> button;
  scene::NodeHandle hitZone;  // the invisible touch area, switched with the button
  render::Color text_inactive_color{1, 1, 1, 0.2f};
  render::Color image_lock_color{0.5f, 0.5f, 0.5f, 1.f};

  // ---- state ----
  bool unlocked = true;
  float dist_delta = 0;
  float distance = 1e9f;
  float max_dist = 1;
  float delta = 0;
  float lerp_alpha = 0;
  float lerp_max = 0.7f;
  float lerp_speed = 0.6f;
  scene::Vec3 init_scale{1, 1, 1};
  bool in_zone = false;
  bool ribbonOpened = false;

  void Update_Distance(float d, float max_d);
  void Lock(bool b);
  void Enable_Button(bool b);
  void OnFocused();
  void OnFocusLost();
  void Reset();
  void ButtonClick();
  void LockShake();

  void onPointerDown(scene::PointerEvent& e) override;
  void onPointerExit(scene::PointerEvent& e) override;

  void onUpdate(float dt) override;
  void onFixedUpdate(float dt) override;

 protected:
  void onCreated() override;

 private:
  scene::Node* card() const;
  scene::Image* picture() const;
  void applyLook();
  Task focused();

  TaskHandle focus_;
  Subscription click_;
  float time_ = 0;
};

}  // namespace tess::shell
