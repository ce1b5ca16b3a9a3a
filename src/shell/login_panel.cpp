/*
 * Prepares the login panel as it starts: the _ios element is hidden, the guest button moves to its
 * reference position if both exist, and sign-in begins when there is a server link.
 */
#include "shell/login_panel.h"

#include "link/sign_in.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"

namespace tess::shell {

void CheckDeviceForLogin::onStart() {
  if (auto* apple = _ios.get()) apple->node().setActive(false);
  scene::Node* reference = _guestPositionReference.get();
  scene::Button* guest = _playAsGuest.get();
  if (reference && guest) guest->node().transform().setAnchoredPosition(reference->transform().anchoredPosition());
}

void ServerClientStart::onStart() {
  if (auto* s = link::SignIn::instance()) {
    s->StartUp();
  } else {
    Log::warning("sign-in: no server link here; the login panel stays");
  }
}

}  // namespace tess::shell
