#pragma once
// The quit confirmation: "yes" ends the application, "no" hides the popup. It lives inactive in
// "Main" and is shown by activating its node.

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"

namespace tess {

class ExitPopUp : public scene::Component {
 public:
  scene::Handle<scene::Button> buttonYes;
  scene::Handle<scene::Button> buttonNo;

  void OnYes();
  void OnNo();

 protected:
  void onStart() override;

 private:
  SubscriptionBag clicks_;
};

}  // namespace tess
