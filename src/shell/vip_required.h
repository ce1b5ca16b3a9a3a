#pragma once
// The notice that a feature is for VIP players only. The popup hub activates its object (when the
// store is ready); its buy button closes it and the player panel and leads to the VIP purchase at a
// table, or to the store's VIP tab in the lobby; the close and "not now" buttons close it; the info
// button closes the player panel and this popup and opens the VIP information.

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::shell {

class VIPRequired : public scene::Component {
 public:
  static VIPRequired* instance();

  scene::Handle<scene::Button> closeButton, buyButton, notNowButton, infoButton;

  void OnCloseButton();
  void OnBuyButton();
  void OnInfoButton();

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  SubscriptionBag clicks_;
};

void registerVipPopups(scene::ComponentRegistry& registry);

}  // namespace tess::shell
