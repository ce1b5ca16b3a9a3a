#pragma once
// The login panel's own behaviours: the buttons a desktop offers (Apple's is hidden, the guest
// button takes its place) and the start-up sign-in that the server client's screen object runs
// when it starts.

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"

namespace tess::shell {

class CheckDeviceForLogin : public scene::Component {
 public:
  scene::Handle<scene::Button> _ios, _playAsGuest, _ok, _fb;
  scene::NodeHandle _guestPositionReference;

 protected:
  void onStart() override;
};

// Starts the sign-in of the stored kind once, when the scene "Main" starts.
class ServerClientStart : public scene::Component {
 protected:
  void onStart() override;
};

}  // namespace tess::shell
