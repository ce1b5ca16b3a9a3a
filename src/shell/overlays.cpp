/*
 * Drives the overlays from their component events: the spinner turns per frame, the
 * lost-connection notice pulses between enable and disable, the maintenance button leads back to
 * the menu, and toasts pass through a queue that one task at a time empties.
 */
#include "shell/overlays.h"

#include <cmath>

#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "platform/tween/tween.h"
#include "shell/node_tweens.h"
#include "shell/popups.h"

namespace tess::shell {

void Spinner::onUpdate(float dt) {
  auto& t = node().transform();
  scene::Vec3 e = t.localEulerAngles();
  e.z += degreesPerSecond * dt;
  // Keeps the angle from growing without bound; fmod keeps the sign, so -385 becomes -25 and the
  // turn shows no jump.
  if (e.z > 360.f || e.z < -360.f) e.z = std::fmod(e.z, 360.f);
  t.setLocalEulerAngles(e);
}

// The pulse repeats without end and starts from the text's present colour, so onDisable has to
// kill it by id and restore startColor before the next one.
void LostConnectionUI::onEnable() {
  scene::Text* text = connectingText.get();
  if (!text) return;
  text->setText(LanguageManager::ConnectionLost_Connecting());
  tween::kill(kTweenId);
  scene::Handle<scene::Text> h(text);
  const render::Color end = endColor;
  tween::to<Color>(
      text->lifetimeToken(),
      [h] {
        const render::Color c = h ? h->color() : render::Color::white();
        return Color{c.r, c.g, c.b, c.a};
      },
      [h](Color c) {
        if (auto* tt = h.get()) tt->setColor(render::Color(c.r, c.g, c.b, c.a));
      },
      Color{end.r, end.g, end.b, end.a}, 1.f)
      .setId(kTweenId)
      .setLoops(-1, tween::LoopType::Yoyo)
      .setEase(animationCurve);
}

void LostConnectionUI::onDisable() {
  tween::kill(kTweenId);
  if (auto* t = connectingText.get()) t->setColor(startColor);
}

void MaintenanceUI::onStart() {
  scene::Button* button = closeButton.get();
  if (!button) {
    Log::error("maintenance overlay '{}': no close button", node().name());
    return;
  }
  scene::Handle<MaintenanceUI> self(this);
  closeClick_ = button->onClick.subscribe(scene::whileAlive(self, &MaintenanceUI::Close));
}

void MaintenanceUI::onDestroy() { closeClick_.reset(); }

void MaintenanceUI::Close() {
  PopUps* hub = PopUps::instance();
  if (hub && hub->services.goMenuFromGame) {
    hub->services.goMenuFromGame();
  } else {
    Log::warning("maintenance overlay: no lobby to return to");
  }
  // The overlay hides itself even when there is no lobby to return to.
  node().setActive(false);
}

void ToastView::onCreated() {
  group_ = node().getComponent<scene::CanvasGroup>();
  if (!group_) group_ = node().addComponent<scene::CanvasGroup>();
  group_->setAlpha(0.f);
  group_->setBlocksRaycasts(false);
  if (scene::Node* n = node().find("Label")) label_ = n->getComponent<scene::Text>();
  if (!label_) Log::error("toast '{}': the template has no Label text", node().name());
}

std::string ToastView::current() const {
  if (!showing_) return {};
  auto* l = label_.get();
  return l ? l->text() : std::string();
}

void ToastView::show(std::string text) {
  queue_.push_back(std::move(text));
  // One run at a time: a running one picks the new text up from the queue, and a second would
  // fight over the same label and alpha.
  if (!task_.running()) task_ = startTask(run());
}

// Runs on the toast itself, so `this` stays valid across each wait; the group and the label are
// other components, reached again through their handles after every wait.
Task ToastView::run() {
  while (!queue_.empty()) {
    // Taken off the queue before the waits, so pending counts the texts still to come: with three
    // asked for, it gives 2 while the first shows.
    std::string text = std::move(queue_.front());
    queue_.pop_front();
    if (auto* l = label_.get()) l->setText(text);
    showing_ = true;
    tween::Tween in = fadeCanvasGroup(group_, 1.f, kFadeSeconds);
    co_await in;
    co_await WaitSeconds(kShowSeconds);
    tween::Tween out = fadeCanvasGroup(group_, 0.f, kFadeSeconds);
    co_await out;
    showing_ = false;
  }
}

}  // namespace tess::shell
