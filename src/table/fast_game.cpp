/*
 * Counts down the time until the video button can be pressed again, and runs the popup showing it
 * and the closing screen of a fast game. The time left, the ticker and its running flag are
 * static, so the countdown needs no popup, and one created later picks up the current state. Init
 * starts or cancels the countdown, tick takes off a second at a time, and onUpdate rewrites the
 * text while it runs. Both screens start inactive, and Show switches them on before starting their
 * tweens.
 */
#include "table/fast_game.h"

#include <fmt/format.h>

#include "localisation/texts.h"
#include "platform/rx/reactive.h"
#include "platform/scene/node.h"
#include "platform/scene/transform_tweens.h"
#include "platform/scene/while_alive.h"
#include "shell/graphic_fade.h"
#include "table/game_end.h"
#include "table/look_tweens.h"
#include "table/table_popup_texts.h"

namespace tess::table {
namespace {

using std::chrono::milliseconds;

// Each type gets its own static handle, so the popup and the end screen never replace each other.
template <class T>
scene::Handle<T>& currentOf() {
  static scene::Handle<T> handle;
  return handle;
}

// The one-second ticker of the countdown, when one was started.
Subscription& ticker() {
  static Subscription subscription;
  return subscription;
}
bool& tickerRuns() {
  static bool runs = false;
  return runs;
}

}  // namespace

std::function<void()> FastGamePopup::showVideo;
milliseconds FastGamePopup::timeLeft{0};
bool FastGamePopup::videoViewed = false;

FastGamePopup* FastGamePopup::instance() { return currentOf<FastGamePopup>().get(); }

bool FastGamePopup::counting() { return tickerRuns(); }

// Partial seconds are dropped and a negative time reads as zero. 3725 seconds give "01:02:05";
// hours start again after a day, so 90000 seconds give "01:00:00".
std::string FastGamePopup::TimeLeftText() {
  const auto total = std::chrono::duration_cast<std::chrono::seconds>(timeLeft).count();
  const long long clamped = total < 0 ? 0 : total;
  const long long hours = (clamped / 3600) % 24;
  const long long minutes = (clamped / 60) % 60;
  const long long seconds = clamped % 60;
  return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
}

// The button and the timer are opposites: the button can be pressed only while no countdown is
// shown. Without a live popup this does nothing, and onCreated applies the state later.
void FastGamePopup::showCountdown(bool shown) {
  FastGamePopup* p = instance();
  if (!p) return;
  if (scene::Button* b = p->videoButton.get()) b->setInteractable(!shown);
  if (scene::Text* t = p->timerText.get()) t->node().setActive(shown);
  if (Localization_FastGamePopupInGame* d = p->fastGameEndLocalization.get()) d->node().setActive(shown);
  if (shown) p->refresh();
}

void FastGamePopup::Init(int ms) {
  if (ms <= 0) {
    // A video may be watched now: no countdown goes on showing a time.
    ticker().reset();
    tickerRuns() = false;
    timeLeft = milliseconds{0};
    showCountdown(false);
    return;
  }
  // The previous ticker goes before the new time is set, so that only one takes seconds off.
  ticker().reset();
  timeLeft = milliseconds{ms};
  tickerRuns() = true;
  showCountdown(true);
  ticker() = rx::interval(1.0, TimeMode::Unscaled).subscribe([](std::int64_t) { tick(); });
}

void FastGamePopup::tick() {
  timeLeft -= milliseconds{1000};
  // Compares whole seconds, so a rest below one second ends the countdown: 2500 ms goes to 1500,
  // then to 500, and stops after two ticks.
  if (std::chrono::duration_cast<std::chrono::seconds>(timeLeft).count() > 0) return;
  tickerRuns() = false;
  showCountdown(false);
  ticker().reset();
}

void FastGamePopup::refresh() {
  const std::string left = TimeLeftText();
  if (scene::Text* t = timerText.get()) t->setText(left);
  if (Localization_FastGamePopupInGame* d = fastGameEndLocalization.get()) {
    d->timeLeftText = [] { return TimeLeftText(); };
    d->Translate();
  }
}

void FastGamePopup::onCreated() {
  currentOf<FastGamePopup>() = scene::Handle<FastGamePopup>(this);
  if (scene::Button* b = videoButton.get())
    clicks_ += b->onClick.subscribe([] {
      // Looked up at the click, so the hook may be set after the popup was created; while it is
      // unset a click does nothing.
      if (showVideo) showVideo();
    });
  scene::Handle<FastGamePopup> self(this);
  if (scene::Button* b = closeButton.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &FastGamePopup::Hide));
  // The state of the class, which may predate this popup.
  showCountdown(counting());
  if (scene::Image* f = fadeImage.get()) f->setAlpha(0.f);
  if (scene::Node* p = panelRect.get()) p->transform().setLocalScale({0, 0, 1});
  // Hidden until it is shown.
  node().setActive(false);
}

void FastGamePopup::onUpdate(float) {
  if (counting()) refresh();
}

void FastGamePopup::Show() {
  node().setActive(true);
  if (scene::Image* f = fadeImage.get()) {
    // A fade still running from Hide would pull the alpha the other way.
    tween::killTarget(f->lifetimeToken());
    shell::fadeAlpha(scene::Handle<scene::Graphic>(f), kBackdropAlpha, kSeconds, 0.f, tween::kDefaultEase);
  }
  if (scene::Node* p = panelRect.get()) {
    // The shrink started by Hide ends by switching the node off, so it has to be stopped before
    // the popup opens again.
    scene::stopTweens(*p);
    scene::scaleTo(*p, {1, 1, 1}, kSeconds);
  }
}

void FastGamePopup::Hide() {
  if (scene::Image* f = fadeImage.get()) {
    tween::killTarget(f->lifetimeToken());
    shell::fadeAlpha(scene::Handle<scene::Graphic>(f), 0.f, kSeconds, 0.f, tween::kDefaultEase);
  }
  scene::NodeHandle self(&node());
  if (scene::Node* p = panelRect.get()) {
    scene::stopTweens(*p);
    // The node is switched off at the end of the shrink, so that the shrink can be seen. The
    // handle covers a popup destroyed in the meantime.
    scene::scaleTo(*p, {0, 0, 1}, kSeconds).onComplete([self] {
      if (scene::Node* n = self.get()) n->setActive(false);
    });
  } else {
    // With no panel there is no tween to wait for, so the popup goes at once.
    node().setActive(false);
  }
}

// ---- the end of a fast game -----------------------------------------------------------------------------

FastGameEnd* FastGameEnd::instance() { return currentOf<FastGameEnd>().get(); }

void FastGameEnd::onCreated() {
  currentOf<FastGameEnd>() = scene::Handle<FastGameEnd>(this);
  // Show and Hide both fade through this group, so a missing one is taken from the node or added
  // to it.
  if (!canvasGroup.get()) {
    scene::CanvasGroup* g = node().getComponent<scene::CanvasGroup>();
    if (!g) g = node().addComponent<scene::CanvasGroup>();
    canvasGroup = g;
  }
  scene::Handle<FastGameEnd> self(this);
  if (scene::Button* b = okButton.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &FastGameEnd::Hide));
  node().setActive(false);
}

void FastGameEnd::Show() {
  // Made transparent before it is switched on, so it can't appear at full strength ahead of the
  // fade.
  if (scene::CanvasGroup* g = canvasGroup.get()) g->setAlpha(0.f);
  node().setActive(true);
  // Once it covers the game end screen, that screen goes.
  fadeGroup(canvasGroup, 1.f, kFadeSeconds).onComplete([] { GameEnd::TurnOffGameobject(); });
}

void FastGameEnd::Hide() {
  scene::NodeHandle self(&node());
  fadeGroup(canvasGroup, 0.f, kFadeSeconds).onComplete([self] {
    if (scene::Node* n = self.get()) n->setActive(false);
    // Told after the fade, even when this node is gone by then.
    GameEnd::OnFastGameEndClose();
  });
}

}  // namespace tess::table
