/*
 * Drives the popup through its life: parts are looked up on creation, buttons are wired on start,
 * Initialize fills the texts and starts the countdown, and show and hide fade the canvas group.
 * The callbacks given to the buttons and the timer hold a scene handle to the popup and test it
 * before use, because they may fire after the popup is gone. timer_ also serves as a flag: while
 * it is null at the start, and no animation runs, the node is switched off.
 */
#include "shell/blocked_user_popup.h"

#include <cmath>

#include <fmt/format.h>

#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "shell/application.h"
#include "shell/node_tweens.h"

namespace tess::shell {
namespace {

namespace lm = LanguageManager;

scene::Handle<BlockedUserPopup> g_instance;

void write(const scene::Handle<scene::Text>& label, const std::string& text) {
  if (auto* t = label.get()) t->setText(text);
}

// timerText returns a reference, so its fallback has to outlive the call; a temporary string would
// dangle.
const std::string kNoText;

}  // namespace

BlockedUserPopup* BlockedUserPopup::instance() { return g_instance.get(); }

std::string BlockedUserPopup::remainingText(double seconds) {
  // The finite check comes before the cast, since converting NaN or infinity to an integer is
  // undefined. The cast drops fractions, so 0.9 also reads "0:0:0". For example, 90061 gives 1
  // day, 25 % 24 = 1 hour, 1501 % 60 = 1 minute and 1 second: "1:1:1:1".
  if (!std::isfinite(seconds) || seconds <= 0) return "0:0:0";
  const auto whole = static_cast<long long>(seconds);
  const long long days = whole / 86400;
  const long long hours = whole / 3600 % 24;
  const long long minutes = whole / 60 % 60;
  const long long secs = whole % 60;
  if (days <= 0) return fmt::format("{}:{}:{}", hours, minutes, secs);
  return fmt::format("{}:{}:{}:{}", days, hours, minutes, secs);
}

void BlockedUserPopup::onCreated() {
  // The popup created last takes the slot.
  g_instance = this;
  group_ = node().getComponent<scene::CanvasGroup>();
  if (!group_) group_ = node().addComponent<scene::CanvasGroup>();
  title_ = require<scene::Text>("Card/Title");
  upper_ = require<scene::Text>("Card/DescriptionUpper");
  timer_text_ = require<scene::Text>("Card/Timer");
  lower_ = require<scene::Text>("Card/DescriptionLower");
  support_ = require<scene::Text>("Card/Support");
  close_ = require<scene::Button>("Card/Close");
  messenger_ = require<scene::Button>("Card/Contacts/Messenger");
  email_ = require<scene::Button>("Card/Contacts/Email");
}

void BlockedUserPopup::onStart() {
  scene::Handle<BlockedUserPopup> self(this);
  auto bind = [&](const scene::Handle<scene::Button>& button, void (BlockedUserPopup::*handler)()) {
    if (auto* b = button.get())
      clicks_ += b->onClick.subscribe([self, handler] {
        if (auto* p = self.get()) (p->*handler)();
      });
  };
  bind(close_, &BlockedUserPopup::OnClose);
  bind(messenger_, &BlockedUserPopup::OnMessenger);
  bind(email_, &BlockedUserPopup::OnEmail);
  // Waits unseen until it is asked for, unless it was asked for before its first frame.
  if (!timer_ && !animating()) node().setActive(false);
}

void BlockedUserPopup::onDestroy() {
  BaseView::onDestroy();
  timer_.reset();
  clicks_.clear();
  // Clears the slot only while it still points here, so destroying an older popup does not
  // unregister a newer one.
  if (g_instance.get() == this) g_instance.reset();
}

void BlockedUserPopup::Initialize(Clock::time_point blockedUntil, Clock::time_point now) {
  // The countdown runs on this node, so it has to be active (still transparent until shown).
  if (!node().activeSelf()) node().setActive(true);
  write(title_, lm::BlockedUser_Title());
  write(upper_, lm::BlockedUser_DescriptionUpper());
  write(lower_, lm::BlockedUser_DescriptionLower());
  write(support_, lm::BlockedUser_SupportDescription());
  // Initialize may be called again, so a countdown from an earlier call is stopped before its
  // replacement is set up.
  if (timer_) timer_->Stop();
  const double remaining = std::chrono::duration<double>(blockedUntil - now).count();
  write(timer_text_, remainingText(remaining));
  if (remaining <= 0) {
    // Without a timer counting() is false, and the text written above stays.
    timer_.reset();
    return;
  }
  scene::Handle<BlockedUserPopup> self(this);
  // The length is rounded up to whole seconds, 59.2 becoming 60, so that the last fraction is not
  // cut off the countdown.
  timer_ = std::make_unique<CountDownTimer>(static_cast<float>(std::ceil(remaining)), kTickSeconds, node(), [self](float left) {
    if (auto* p = self.get()) write(p->timer_text_, remainingText(left));
  });
  timer_->Start();
}

const std::string& BlockedUserPopup::timerText() const {
  const scene::Text* t = timer_text_.get();
  return t ? t->text() : kNoText;
}

Task BlockedUserPopup::show(Action beforeShow, Action afterShow) {
  if (beforeShow) beforeShow();
  tween::Tween fade = fadeGroup(group_.get(), 1.f, kFade).setId(animationId());
  co_await fade;
  // The group is read through its handle again after the wait, not kept as a pointer across it.
  if (auto* g = group_.get()) g->setBlocksRaycasts(true);
  if (afterShow) afterShow();
}

Task BlockedUserPopup::hide(Action beforeHide, Action afterHide) {
  if (beforeHide) beforeHide();
  if (timer_) timer_->Stop();
  if (auto* g = group_.get()) g->setBlocksRaycasts(false);
  tween::Tween fade = fadeGroup(group_.get(), 0.f, kFade).setId(animationId());
  co_await fade;
  if (afterHide) afterHide();
  // Comes last, so afterHide still runs with the node active. Initialize switches the node on
  // again.
  node().setActive(false);
}

void BlockedUserPopup::OnClose() { Hide(); }

void BlockedUserPopup::OnMessenger() {
  // Closes the popup whether or not a link is set; without one nothing is opened.
  Hide();
  if (!supportChatLink.empty()) Application::OpenURL(supportChatLink);
}

void BlockedUserPopup::OnEmail() {
  Hide();
  if (!supportEmailLink.empty()) Application::OpenURL(supportEmailLink);
}

}  // namespace tess::shell
