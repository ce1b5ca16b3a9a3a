/*
 * Runs the rewarded-video buttons, the payout texts and the two ad popups of the free-chips
 * feature. A server answer reaches a button through the shared event in its services and either
 * restores the label or starts a countdown, which asks the server again when it runs out. The
 * services are static and are filled in from outside; each function is tested before it is called.
 * The payouts and the current menu and no-ads popup are kept in function-local statics, so they
 * can be reached without a scene lookup. Callbacks hold handles instead of raw pointers and check
 * them, because a component can be destroyed before its callback runs.
 */
#include "economy/free_chips.h"

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "platform/tween/tween.h"
#include "shell/component_props.h"
#include "shell/node_tweens.h"
#include "shell/popups_manager.h"

namespace tess::economy {
namespace lm = LanguageManager;
namespace {

scene::Handle<FreeChipsMenu>& menuInstance() {
  static scene::Handle<FreeChipsMenu> h;
  return h;
}
// Kept apart from the screen, so amounts that arrive before it exists are not lost. Empty means
// that none have come yet, which differs from a payout of 0, shown as "+0".
std::optional<std::pair<int, int>>& payouts() {
  static std::optional<std::pair<int, int>> p;
  return p;
}
scene::Handle<NoAdsPopup>& noAdsInstance() {
  static scene::Handle<NoAdsPopup> h;
  return h;
}

// Does nothing when the handle is empty, so a template may leave a text out.
void write(const scene::Handle<scene::Text>& t, const std::string& text) {
  if (scene::Text* x = t.get()) x->setText(text);
}

scene::Text* textAt(scene::Node& from, std::string_view path) {
  scene::Node* n = from.find(path);
  return n ? n->getComponent<scene::Text>() : nullptr;
}

// HH:MM:SS of the time left, in total hours.
std::string clockText(long long ms) {
  // Parts of a second are dropped: 1500 ms gives 00:00:01. Hours do not wrap at a day: 90000000 ms
  // is 90000 s and gives 25:00:00.
  const long long seconds = ms / 1000;
  return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace

// ---- the screen's payouts ----------------------------------------------------------------------------

FreeChipsMenu* FreeChipsMenu::instance() { return menuInstance().get(); }

void FreeChipsMenu::onCreated() {
  menuInstance() = this;
  // Only fills in what the template or the creating code left unset.
  if (!_redRewardText) _redRewardText = textAt(node(), "Card/Red/Amount");
  if (!_goldRewardText) _goldRewardText = textAt(node(), "Card/Gold/Amount");
  if (payouts()) SetChips(payouts()->first, payouts()->second);
}

void FreeChipsMenu::SetPayouts(int redChips, int goldChips) {
  // Stored before the screen is looked up, so a screen made later finds the same amounts in
  // onCreated.
  payouts() = std::pair{redChips, goldChips};
  if (FreeChipsMenu* m = instance()) m->SetChips(redChips, goldChips);
}

void FreeChipsMenu::onDestroy() {
  // A newer screen may have registered itself before this one is destroyed; its entry must stay.
  if (menuInstance().get() == this) menuInstance() = nullptr;
}

void FreeChipsMenu::SetChips(int redChips, int goldChips) {
  // Appended rather than "+" + ...: GCC 12 warns falsely (-Wrestrict) on the inlined concatenation.
  const auto plus = [](int n) {
    std::string s(1, '+');
    s += std::to_string(n);
    return s;
  };
  write(_redRewardText, plus(redChips));
  write(_goldRewardText, plus(goldChips));
}

// ---- the video buttons ---------------------------------------------------------------------------------

FreeChipsVideoButton::Services& FreeChipsVideoButton::services() {
  static Services s;
  return s;
}

void FreeChipsVideoButton::onCreated() {
  if (!button) button = node().getComponent<scene::Button>();
  if (!timer) timer = node().findChild("Clock");
  if (!textTimer) textTimer = textAt(node(), "Label");
  scene::Handle<FreeChipsVideoButton> self(this);
  if (scene::Button* b = button.get())
    subs_ += b->onClick.subscribe(scene::whileAlive(self, &FreeChipsVideoButton::OnClick));
  // Rewrites the text only while the label is showing. During a wait the text is a clock, which
  // needs no translation and must not be overwritten.
  subs_ += lm::OnLanguageChange().subscribe([self] {
    if (FreeChipsVideoButton* v = self.get(); v && v->showsLabel_) write(v->textTimer, lm::Menu_FreeChips_Video());
  });
  showLabel();
  listenToAnswers();
}

void FreeChipsVideoButton::showLabel() {
  showsLabel_ = true;
  write(textTimer, lm::Menu_FreeChips_Video());
}

// A second try, for the case that the answers event was not yet set in the services at creation.
// If the button already listens, this does nothing.
void FreeChipsVideoButton::onStart() { listenToAnswers(); }

// From its creation on, hidden or not: the hub drops an answer nobody listens to, and the answer
// to the requests the screen sends as it opens can come before the button's first frame.
void FreeChipsVideoButton::listenToAnswers() {
  // A second subscription would handle each answer twice. The flag is set only once an event is
  // found, so a call without one can be repeated later.
  if (listening_) return;
  Event<bool, int, Type>* answers = services().tryViewAnswers;
  if (!answers) return;
  listening_ = true;
  scene::Handle<FreeChipsVideoButton> self(this);
  subs_ += answers->subscribe(scene::whileAlive(self, &FreeChipsVideoButton::OnTryViewVideo));
}

void FreeChipsVideoButton::OnTryViewVideo(bool canView, int ms, Type type) {
  // Both colours arrive through the same event.
  if (type != _type) return;
  available = canView;
  // Ends the earlier count before any branch below; otherwise it would keep writing its old time
  // over the new text and ask the server at its end.
  TryVideoCouroutine.stop();
  // A refusal without a time, such as (false, 0), shows the label but leaves the button
  // unavailable. No count starts, so the server is not asked again in a loop.
  if (canView || ms <= 0) {
    showLabel();
    return;
  }
  showsLabel_ = false;
  // A hidden button shows the wait; the screen asks again each time it opens, and its answer
  // starts the count.
  if (!node().activeInHierarchy()) {
    write(textTimer, clockText(ms));
    return;
  }
  startCountdown(ms);
}

// The coroutine takes its state as parameters, which are copied into its frame. Captures would
// live in the temporary lambda, which is gone by the time the first wait ends. The button is
// looked up again after each wait, as it may have been destroyed meanwhile.
void FreeChipsVideoButton::startCountdown(int ms) {
  TryVideoCouroutine = startTask([](scene::Handle<FreeChipsVideoButton> self, long long remaining) -> Task {
    WaitSeconds second{kTickSeconds, TimeMode::Unscaled};
    while (remaining > 0) {
      FreeChipsVideoButton* b = self.get();
      if (!b) co_return;
      write(b->textTimer, clockText(remaining));
      co_await second;
      // A started second counts in full: 1500 ms shows 00:00:01, then 500 ms shows 00:00:00, and
      // the loop ends after two seconds at -500.
      remaining -= 1000;
    }
    // The wait is over: the server says whether a video may be watched now.
    FreeChipsVideoButton* b = self.get();
    if (!b) co_return;
    write(b->textTimer, clockText(0));
    // The button stays unavailable until an answer arrives; the end of the count alone does not
    // allow a video.
    if (services().askAgain) services().askAgain(b->_type);
  }(scene::Handle<FreeChipsVideoButton>(this), ms));
}

void FreeChipsVideoButton::OnClick() {
  if (available && services().showVideo) services().showVideo(_type);
}

// On an unavailable button the press leaves a running shake alone; the release inside restarts it.
void FreeChipsVideoButton::onPointerDown(scene::PointerEvent&) {
  pressed = true;
  if (available) tween::kill(kShakeId);
}

void FreeChipsVideoButton::onPointerEnter(scene::PointerEvent&) {
  entered = true;
  if (pressed) tween::kill(kShakeId);
}

void FreeChipsVideoButton::onPointerExit(scene::PointerEvent&) {
  entered = false;
  if (pressed) tween::kill(kShakeId);
}

// The press is cleared even when the release is outside, or later pointer moves would still count
// as dragging.
void FreeChipsVideoButton::onPointerUp(scene::PointerEvent&) {
  pressed = false;
  if (!entered) return;
  tween::kill(kShakeId);
  if (!available) shakeClock();
}

void FreeChipsVideoButton::shakeClock() {
  scene::Node* clock = timer.get();
  if (!clock) return;
  // A shake that was cut short leaves the clock tilted, so the new one has to start from upright.
  clock->transform().setLocalEulerAngles({0, 0, 0});
  scene::NodeHandle h(clock);
  tween::ShakeOptions options;
  // Only z has strength, so the clock turns in the plane of the screen.
  options.strength = {0.f, 0.f, 25.f};
  options.vibrato = 25;
  options.randomness = 25.f;
  tween::shake(
      clock->lifetimeToken(), [h] { return h ? h->transform().localEulerAngles() : scene::Vec3{}; },
      [h](scene::Vec3 e) {
        if (scene::Node* n = h.get()) n->transform().setLocalEulerAngles(e);
      },
      kShakeSeconds, options)
      .setId(kShakeId);
}

// ---- the watch-ad popup --------------------------------------------------------------------------------

WatchAdPopup::Services& WatchAdPopup::services() {
  static Services s;
  return s;
}

void WatchAdPopup::onCreated() {
  FadePopup::onCreated();
  _title = require<scene::Text>("Card/Title");
  _description = require<scene::Text>("Card/Description");
  _buttonText = require<scene::Text>("Card/Watch/Label");
  watch_ = require<scene::Button>("Card/Watch");
  close_ = require<scene::Button>("Card/Close");
  scene::Handle<WatchAdPopup> self(this);
  // Passing null is fine here, because Initialize does not read its data.
  clicks_ += lm::OnLanguageChange().subscribe([self] {
    if (WatchAdPopup* p = self.get()) p->Initialize(nullptr);
  });
  if (scene::Button* b = watch_.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &WatchAdPopup::WatchButtonListener));
  if (scene::Button* b = close_.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &WatchAdPopup::CloseButtonListener));
}

void WatchAdPopup::Initialize(const shell::IViewDataContainer*) {
  write(_title, lm::WatchAd_Title());
  write(_description, lm::WatchAd_Description());
  write(_buttonText, lm::WatchAd_Button());
}

// Asks the queue to hide this popup before opening the free-chips screen. Either step is skipped
// if its target is not there.
void WatchAdPopup::WatchButtonListener() {
  if (auto* queue = shell::PopupsManager::Instance()) queue->HidePopup();
  if (services().openFreeChips) services().openFreeChips();
}

void WatchAdPopup::CloseButtonListener() {
  if (auto* queue = shell::PopupsManager::Instance()) queue->HidePopup();
}

// ---- the no-ads popup ----------------------------------------------------------------------------------

NoAdsPopup* NoAdsPopup::instance() { return noAdsInstance().get(); }

void NoAdsPopup::onCreated() {
  noAdsInstance() = this;
  write(messageText, lm::Ads_NotAvailable());
  write(buttonText, lm::Common_OK());
  scene::Handle<NoAdsPopup> self(this);
  clicks_ += lm::OnLanguageChange().subscribe([self] {
    if (NoAdsPopup* p = self.get()) {
      write(p->messageText, lm::Ads_NotAvailable());
      write(p->buttonText, lm::Common_OK());
    }
  });
  if (scene::Button* b = okButton.get())
    clicks_ += b->onClick.subscribe([self] {
      if (auto* p = self.get()) p->Hide();
    });
}

void NoAdsPopup::onDestroy() {
  if (noAdsInstance().get() == this) noAdsInstance() = nullptr;
}

void NoAdsPopup::Show() {
  // Has to be read before setActive(true), after which the node always counts as active.
  const bool wasHidden = !node().activeSelf();
  // Also tells a Hide still under way not to switch the node off when its shrinking ends.
  shown_ = true;
  node().setActive(true);
  // Only a hidden popup starts from nothing. One that is shown again while shrinking grows back
  // from its present size without a jump.
  if (wasHidden) {
    if (scene::Image* i = fadeImage.get()) {
      render::Color c = i->color();
      c.a = 0.f;
      i->setColor(c);
    }
    if (scene::Node* p = panelRect.get()) p->transform().setLocalScale({0, 0, 1});
  }
  // The texts in the language of this moment.
  write(messageText, lm::Ads_NotAvailable());
  write(buttonText, lm::Common_OK());
  if (scene::Image* i = fadeImage.get()) {
    render::Color c = i->color();
    c.a = 0.78f;
    shell::colorTo(i, c, kShowSeconds);
  }
  shell::scaleTo(panelRect.get(), {1, 1, 1}, kShowSeconds);
}

void NoAdsPopup::Hide() {
  shown_ = false;
  scene::Image* image = fadeImage.get();
  scene::Node* panel = panelRect.get();
  // Stops the opening animations first, so they do not pull against the closing ones on the same
  // colour and scale.
  if (image) tween::killTarget(image->lifetimeToken());
  if (panel) tween::killTarget(panel->lifetimeToken());
  if (image) {
    render::Color c = image->color();
    c.a = 0.f;
    shell::colorTo(image, c, kShowSeconds);
  }
  scene::Handle<NoAdsPopup> self(this);
  // Runs when the shrinking ends, 0.3 s later. If Show was called in between, shown_ is true again
  // and the popup stays active.
  const auto done = [self] {
    if (NoAdsPopup* p = self.get(); p && !p->shown_) p->node().setActive(false);
  };
  if (panel) {
    shell::scaleTo(panel, {0, 0, 1}, kShowSeconds).onComplete(done);
  } else {
    // Without a panel there is no shrinking to wait for, so the node is switched off at once.
    done();
  }
}

// ---- template names ----------------------------------------------------------------------------------

void registerFreeChipsComponents(scene::ComponentRegistry& r) {
  using shell::props::componentProp;
  using shell::props::nodeHandleProp;
  using M = FreeChipsMenu;
  r.add<M>("FreeChipsMenu")
      .prop("_redRewardText", componentProp<M, scene::Text>(&M::_redRewardText))
      .prop("_goldRewardText", componentProp<M, scene::Text>(&M::_goldRewardText));
  using B = FreeChipsVideoButton;
  // Accepts exactly "Red" or "Gold"; "red" fails with the message. A template that leaves _type
  // out gets the member's default, Red.
  auto type = [](B& b, scene::PropertyInput& in) {
    std::string v;
    if (!in.string(v)) return false;
    if (v == "Red") b._type = B::Type::Red;
    else if (v == "Gold") b._type = B::Type::Gold;
    else return in.fail("expected Red or Gold");
    return true;
  };
  r.add<B>("FreeChipsVideoButton")
      .prop("_type", type)
      .prop("button", componentProp<B, scene::Button>(&B::button))
      .prop("timer", nodeHandleProp<B>(&B::timer))
      .prop("textTimer", componentProp<B, scene::Text>(&B::textTimer));
  // Has no properties, because onCreated finds the parts by their fixed paths under "Card".
  r.add<WatchAdPopup>("WatchAdPopup");
  using N = NoAdsPopup;
  r.add<N>("NoAdsPopup")
      .prop("panelRect", nodeHandleProp<N>(&N::panelRect))
      .prop("fadeImage", componentProp<N, scene::Image>(&N::fadeImage))
      .prop("messageText", componentProp<N, scene::Text>(&N::messageText))
      .prop("buttonText", componentProp<N, scene::Text>(&N::buttonText))
      .prop("okButton", componentProp<N, scene::Button>(&N::okButton));
}

}  // namespace tess::economy
