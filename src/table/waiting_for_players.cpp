/*
 * Runs two looping wait displays from their enable and disable hooks. WaitingForPlayers starts a
 * spin and a countdown when enabled, and the countdown's completion reveals the cancel button;
 * Disable() ends the count and deactivates the node after the closing fill. WaitingUI loops a fill
 * and a turn under one tween id, so a single kill ends both. Callbacks reach their objects through
 * handles, which are tested before use.
 */
#include "table/waiting_for_players.h"

#include "link/room_type.h"
#include "localisation/texts.h"
#include "platform/scene/canvas.h"
#include "platform/scene/node.h"
#include "platform/scene/transform_tweens.h"
#include "table/look_tweens.h"
#include "table/durations.h"

namespace tess::table {
namespace {

// Turns `node` from upright to `degrees` about its own axis over `seconds`, again and again.
tween::Tween spinForever(scene::Node& node, float degrees, float seconds) {
  scene::Vec3 e = node.transform().localEulerAngles();
  // Zeroing z first keeps a spin that was stopped midway from starting at an angle. With -360
  // degrees the end of a turn looks like its start, so the restart shows no jump.
  node.transform().setLocalEulerAngles({e.x, e.y, 0.f});
  return scene::rotateTo(node, {e.x, e.y, degrees}, seconds).setLoops(-1, tween::LoopType::Restart);
}

}  // namespace

std::optional<std::string> WaitingForPlayers::hintFor(const std::string& roomType) {
  using link::RoomKind;
  switch (link::roomKind(roomType)) {
    case RoomKind::Fast:
    case RoomKind::Micro: return LanguageManager::Gameplay_Hint_Micro();
    case RoomKind::Big: return LanguageManager::Gameplay_Hint_Big();
    case RoomKind::Classic: return LanguageManager::Gameplay_Hint_Classic();
    case RoomKind::Professional: return LanguageManager::Gameplay_Hint_Professional();
    case RoomKind::Friends: return LanguageManager::Gameplay_Hint_Friends();
    case RoomKind::Bonus: return LanguageManager::Gameplay_Hint_Bonus();
    case RoomKind::Rich: return LanguageManager::Gameplay_Hint_Rich();
    case RoomKind::Training:
    case RoomKind::Other: break;
  }
  // An empty result makes onEnable leave the hint text as it is.
  return std::nullopt;
}

void WaitingForPlayers::onEnable() {
  StartRolling();
  if (scene::Button* b = cancelButton.get()) {
    b->node().setActive(false);
    // Disable() turned the button off, so each showing has to turn it on again.
    b->setInteractable(true);
  }
  if (scene::Image* i = loadingCircleImage.get()) {
    // A closing fill still running from Disable() would go on filling the circle and hide the
    // panel at its end.
    tween::killTarget(i->lifetimeToken());
    i->setFillAmount(0.5f);
  }
  if (session)
    if (auto hint = hintFor(session->roomType))
      if (scene::Text* t = hintText.get()) t->setText(*hint);
}

void WaitingForPlayers::onDisable() {
  StopRolling();
  tween::kill(kCountTweenId);
  if (scene::Text* t = countText.get()) t->setText("");
}

void WaitingForPlayers::StartRolling() {
  // Called again while the panel shows, this would otherwise put a second spin on top of the
  // first.
  StopRolling();
  if (scene::Node* c = circle()) spin_ = spinForever(*c, -360.f, kSpinSeconds).setEase(tween::Ease::Linear);
  tween::kill(kCountTweenId);
  timer = waitTime;
  if (scene::Text* t = countText.get()) t->setText(std::to_string(timer));
  scene::Handle<WaitingForPlayers> self(this);
  // Counts from waitTime to 0 over waitTime seconds at linear pace, so timer drops by one a
  // second: with 30 it is near 20 after ten seconds.
  tween::to<int>(
      lifetimeToken(), [self] { return self ? self->timer : 0; },
      [self](int v) {
        if (self) self->timer = v;
      },
      0, static_cast<float>(waitTime))
      .setEase(tween::Ease::Linear)
      .setId(kCountTweenId)
      .onUpdate([self] {
        if (WaitingForPlayers* w = self.get())
          if (scene::Text* t = w->countText.get()) t->setText(std::to_string(w->timer));
      })
      .onComplete([self] {
        WaitingForPlayers* w = self.get();
        if (!w) return;
        if (scene::Text* t = w->countText.get()) t->setText("");
        if (scene::Text* t = w->hintText.get()) t->setText("");
        if (scene::Button* b = w->cancelButton.get()) b->node().setActive(true);
      });
}

void WaitingForPlayers::StopRolling() {
  spin_.kill();
  if (scene::Node* c = circle()) tween::killTarget(c->lifetimeToken());
}

void WaitingForPlayers::Disable() {
  scene::NodeHandle panel(&node());
  if (scene::Image* i = loadingCircleImage.get()) {
    tween::killTarget(i->lifetimeToken());
    // Fills from the current amount, which onEnable set to one half.
    fillTo(loadingCircleImage, 1.f, kCloseSeconds).onComplete([panel] {
      if (scene::Node* n = panel.get()) n->setActive(false);
    });
  } else {
    // Without the image, a plain delay keeps the closing time the same.
    tween::delay(lifetimeToken(), kCloseSeconds).onComplete([panel] {
      if (scene::Node* n = panel.get()) n->setActive(false);
    });
  }
  // Otherwise the count could run out during the closing and its completion would bring up the
  // cancel button.
  tween::kill(kCountTweenId);
  if (scene::Text* t = countText.get()) t->setText("");
  if (scene::Button* b = cancelButton.get()) b->setInteractable(false);
}

void WaitingUI::onCreated() {
  scene::CanvasGroup* g = node().getComponent<scene::CanvasGroup>();
  // The fade-in needs a canvas group, so one is added if the node has none.
  if (!g) g = node().addComponent<scene::CanvasGroup>();
  canvasGroup_ = g;
}

void WaitingUI::onEnable() {
  tween::kill(kTweenId);
  scene::Image* image = circleImage.get();
  if (image) {
    image->setFillAmount(1.f);
    // A loop killed on its return leg leaves this true, so it is reset for the first leg.
    image->fillClockwise = false;
    scene::Handle<scene::Image> h(image);
    fillTo(h, 0.f, durations::kWaitingCircleFill)
        .setEase(circleAnimationCurve)
        .setLoops(-1, tween::LoopType::Yoyo)
        .setId(kTweenId)
        .onStepComplete([h] {
          // The direction flips after each leg: the fill runs 1 to 0 counter-clockwise, then 0 to
          // 1 clockwise, and so on.
          if (scene::Image* i = h.get()) i->fillClockwise = !i->fillClockwise;
        });
  }
  if (scene::Node* c = circleTransform.get())
    spinForever(*c, -360.f, durations::kWaitingCircleTurn).setEase(circleAnimationCurve).setId(kTweenId);
  if (scene::CanvasGroup* g = canvasGroup_.get()) {
    g->setAlpha(0.f);
    fadeGroup(canvasGroup_, 1.f, durations::kWaitingFadeIn);
  }
}

// Both loops are endless and would not stop by themselves.
void WaitingUI::onDisable() { tween::kill(kTweenId); }

}  // namespace tess::table
