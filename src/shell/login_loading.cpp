/*
 * Runs the loading screen's bar and the login-failed popup. The static calls reach the live screen
 * through a handle and do nothing when there is none. Starting resets the count and raises the
 * event with false; each Loaded() adds one, and the one that completes the count starts the last
 * fill, after which the event is raised with true. The bar's tweens share one id, so each step
 * kills the one before it.
 */
#include "shell/login_loading.h"

#include "link/settings.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "shell/application.h"
#include "shell/node_tweens.h"

namespace tess::shell {
namespace {

scene::Handle<LoginLoading> g_loading;
scene::Handle<LoginFailPopup> g_failPopup;

// Created on first use and owned by no screen, so a listener can subscribe before a screen exists
// and stays subscribed after it is destroyed.
Event<bool>& completed() {
  static Event<bool> event;
  return event;
}

}  // namespace

// ---- LoginLoading -------------------------------------------------------------------------------

const Event<bool>& LoginLoading::OnLoadingCompleted() { return completed(); }
LoginLoading* LoginLoading::instance() { return g_loading.get(); }

void LoginLoading::onCreated() {
  // Registered even if it is hidden on the next lines, so that StartLoading can find the screen
  // and activate it.
  g_loading = this;
  const link::Settings* s = link::Settings::instance();
  if (!s || s->authType == link::Settings::AuthorizationType::None) node().setActive(false);
}

void LoginLoading::onDestroy() {
  // Only the registered screen clears the handle; an old one destroyed late leaves its successor
  // in place.
  if (g_loading.get() == this) g_loading.reset();
}

void LoginLoading::StartLoading(int count) {
  if (auto* l = instance()) l->startLoading(count);
}
void LoginLoading::Loaded() {
  if (auto* l = instance()) l->loadedOne();
}
void LoginLoading::Stop(float delay) {
  if (auto* l = instance()) l->stop(delay);
}

float LoginLoading::bar() const {
  auto* s = loadSlider.get();
  return s ? s->normalizedValue() : 0.f;
}

void LoginLoading::setBar(float value) {
  if (auto* s = loadSlider.get()) s->setNormalizedValue(value, false);
}

namespace {
tween::Tween fillTo(const scene::Handle<scene::Slider>& slider, float to, float duration) {
  scene::Slider* bar = slider.get();
  if (!bar) return {};
  scene::Handle<scene::Slider> h(bar);
  return tween::to<float>(
      bar->node().lifetimeToken(), [h] { return h ? h->normalizedValue() : 0.f; },
      [h](float f) {
        if (auto* b = h.get()) b->setNormalizedValue(f, false);
      },
      to, duration);
}
}  // namespace

void LoginLoading::startLoading(int count) {
  // A delayed hide left from an earlier stop would otherwise close the screen during this new
  // loading.
  hideTimer_.kill();
  node().setActive(true);
  loaded = 0;
  setBar(0.f);
  completed().raise(false);
  loadCount = count;
  tween::kill(kTweenId);
  fillTo(loadSlider, 0.9f, minLoadTime).setId(kTweenId).setEase(tween::Ease::Linear);
}

void LoginLoading::loadedOne() {
  ++loaded;
  // Only the exact count triggers the fill: with loadCount 3 the first two calls just count, the
  // third fills the bar and a fourth does nothing.
  if (loaded != loadCount) return;
  tween::kill(kTweenId);
  fillTo(loadSlider, 1.f, fastLoadTime).setId(kTweenId).onComplete([] {
    // The 0.5 s pause lives with the event, so it still comes when the screen has just been hidden.
    tween::delay({}, 0.5f).onComplete([] { completed().raise(true); });
  });
}

// The bar empties at once and only the hiding waits; a delay of zero or less hides the screen
// immediately.
void LoginLoading::stop(float delay) {
  tween::kill(kTweenId);
  setBar(0.f);
  hideTimer_.kill();
  if (delay <= 0.f) {
    node().setActive(false);
    return;
  }
  scene::NodeHandle h(&node());
  hideTimer_ = tween::delay(node().lifetimeToken(), delay).onComplete([h] {
    if (auto* n = h.get()) n->setActive(false);
  });
}

// ---- LoginFailPopup ------------------------------------------------------------------------------

LoginFailPopup* LoginFailPopup::instance() { return g_failPopup.get(); }

void LoginFailPopup::onCreated() {
  g_failPopup = this;
  // Starts transparent and lets touches through to what lies beneath until it is shown.
  if (auto* g = canvasGroup.get()) {
    g->setAlpha(0.f);
    g->setBlocksRaycasts(false);
  }
}

void LoginFailPopup::onDestroy() {
  BaseView::onDestroy();
  if (g_failPopup.get() == this) g_failPopup.reset();
}

void LoginFailPopup::onStart() {
  if (auto* t = text.get()) t->setText(LanguageManager::LoginFailPopup());
  scene::Handle<LoginFailPopup> self(this);
  if (auto* b = okButton.get())
    buttons_ += b->onClick.subscribe([self] {
      if (auto* p = self.get()) p->Hide();
    });
  if (auto* b = emailButton.get())
    buttons_ += b->onClick.subscribe([self] {
      if (auto* p = self.get()) {
        // Without a support link the button only closes the popup.
        if (!p->supportLink.empty()) Application::OpenURL(p->supportLink);
        p->Hide();
      }
    });
}

Task LoginFailPopup::show(Action, Action afterShow) {
  // The texts follow the language chosen since the popup was last shown.
  if (auto* t = text.get()) t->setText(LanguageManager::LoginFailPopup());
  if (auto* t = okLabel.get()) t->setText(LanguageManager::Common_OK());
  node().setAsLastSibling();
  tween::Tween fade = fadeGroup(canvasGroup.get(), 1.f, kFade).setId(animationId());
  co_await fade;
  // Touches are taken only after the fade has ended, so a half-visible button cannot be pressed;
  // hide() turns them off before its fade for the same reason.
  if (auto* g = canvasGroup.get()) g->setBlocksRaycasts(true);
  if (afterShow) afterShow();
}

Task LoginFailPopup::hide(Action, Action afterHide) {
  if (auto* g = canvasGroup.get()) g->setBlocksRaycasts(false);
  tween::Tween fade = fadeGroup(canvasGroup.get(), 0.f, kFade).setId(animationId());
  co_await fade;
  if (afterHide) afterHide();
}

}  // namespace tess::shell
