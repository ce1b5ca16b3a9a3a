/*
 * Connects the two buttons to their handlers when the component starts; a missing button is logged
 * and the other is still connected.
 */
#include "shell/exit_popup.h"

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "shell/application.h"

namespace tess {

void ExitPopUp::onStart() {
  scene::Handle<ExitPopUp> self(this);
  if (scene::Button* yes = buttonYes.get()) {
    clicks_ += yes->onClick.subscribe(scene::whileAlive(self, &ExitPopUp::OnYes));
  } else {
    Log::error("ExitPopUp: no yes button on '{}'", node().name());
  }
  if (scene::Button* no = buttonNo.get()) {
    clicks_ += no->onClick.subscribe(scene::whileAlive(self, &ExitPopUp::OnNo));
  } else {
    Log::error("ExitPopUp: no no button on '{}'", node().name());
  }
}

void ExitPopUp::OnYes() { Application::Quit(); }

// Only the node is deactivated: the click subscriptions stay in clicks_, ready for the next
// showing.
void ExitPopUp::OnNo() { node().setActive(false); }

}  // namespace tess
