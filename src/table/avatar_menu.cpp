/*
 * Opens and closes the avatar's fan of buttons through one routine for both directions. show and
 * hide only wrap animate with the caller's callbacks; animate starts the scale and turn tweens,
 * switches the avatar, name plate and VIP ribbon, then fades the menu itself frame by frame. The
 * avatar button is off for the whole run, so pressing it cannot start the opposite direction half
 * way.
 */
#include "table/avatar_menu.h"

#include <algorithm>

#include "link/account.h"
#include "platform/core/engine.h"
#include "platform/scene/transform_tweens.h"
#include "table/timeout_counter.h"
#include "table/username.h"

namespace tess::table {

void AvatarMenu::onCreated() {
  if (!_canvasGroup) _canvasGroup = node().getComponent<scene::CanvasGroup>();
  // Closed until the player opens it.
  scene::Node& m = menu();
  m.transform().setLocalScale({0, 0, 1});
  m.transform().setLocalEulerAngles({0, 0, kClosedTurn});
  if (scene::CanvasGroup* g = _canvasGroup.get()) g->setAlpha(0.f);
}

scene::Node& AvatarMenu::menu() const {
  if (scene::Node* n = _rectTransform.get()) return *n;
  return node();
}

void AvatarMenu::ToggleBazarState(bool on) {
  for (const auto& button : {_giftButton, _emojiButton, _dialogueButton})
    if (scene::Button* b = button.get()) b->setInteractable(!on);
  for (const auto& icon : {_giftIcon, _emojiIcon, _dialogueIcon})
    if (scene::Image* i = icon.get()) i->setColor(on ? kBazarIconColour : render::Color::white());
}

Task AvatarMenu::show(shell::Action beforeShow, shell::Action afterShow) {
  if (beforeShow) beforeShow();
  // The co_await holds afterShow back until the fade has ended and the avatar button is on again.
  co_await animate(true);
  if (afterShow) afterShow();
}

Task AvatarMenu::hide(shell::Action beforeHide, shell::Action afterHide) {
  if (beforeHide) beforeHide();
  co_await animate(false);
  if (afterHide) afterHide();
}

Task AvatarMenu::animate(bool open) {
  // Set before anything moves, so IsOpen() tells where the menu is heading, not that it has
  // arrived.
  _isOpen = open;
  if (scene::Button* b = _avatarButton.get()) b->setInteractable(false);
  scene::Node& m = menu();
  // The two tweens are not awaited; the fade loop below runs for the same `duration` and so paces
  // the task.
  scene::scaleTo(m, open ? scene::Vec3{1, 1, 1} : scene::Vec3{0, 0, 1}, duration).setId(animationId());
  scene::rotateTo(m, {0, 0, open ? 0.f : kClosedTurn}, duration).setId(animationId());
  if (TimeoutCounter* timer = _timeoutCounter.get()) {
    timer->isAvatarMenuOpen = open;
    if (open) {
      timer->ScaleUpAvatar();
    } else {
      timer->ScaleDownAvatar();
    }
  }
  if (Username* plate = _username.get()) {
    if (open) {
      plate->Hide();
    } else {
      plate->Show();
    }
  }
  if (link::Account::current().isVIP)
    if (shell::BaseView* ribbon = _ribbon.get()) {
      if (open) {
        ribbon->Hide();
      } else {
        ribbon->Show();
      }
    }
  // The menu's alpha follows the time frame by frame.
  const float from = open ? 0.f : 1.f, to = open ? 1.f : 0.f;
  float passed = 0;
  // Opening over 0.5 s, alpha is 0.25 after 0.125 s; closing, it is 0.75. A `duration` of 0 skips
  // the loop, so nothing is divided by zero.
  while (passed < duration) {
    if (scene::CanvasGroup* g = _canvasGroup.get()) g->setAlpha(from + (to - from) * std::min(1.f, passed / duration));
    co_await NextFrame{};
    passed += static_cast<float>(Engine::current().time().deltaTime);
  }
  // The loop's last step still has `passed` below `duration`, so the end value has to be set here.
  if (scene::CanvasGroup* g = _canvasGroup.get()) g->setAlpha(to);
  if (scene::Button* b = _avatarButton.get()) b->setInteractable(true);
}

}  // namespace tess::table
