/*
 * Connects the buttons of the VIP notice and keeps a handle to the notice created last, which
 * instance returns. Clicks are subscribed once on creation and dropped on destruction, while
 * closing only deactivates the node, so the same object can be shown again with its buttons still
 * working. The buy and info actions close the player panel if it is shown, then open the next
 * popup or menu.
 */
#include "shell/vip_required.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "shell/component_props.h"
#include "shell/lobby.h"
#include "shell/popups.h"
#include "shell/user_info_panel.h"

namespace tess::shell {
namespace {

scene::Handle<VIPRequired> g_instance;

}  // namespace

VIPRequired* VIPRequired::instance() { return g_instance.get(); }

void VIPRequired::onCreated() {
  g_instance = scene::Handle<VIPRequired>(this);
  // The callbacks hold a handle and not a bare this, so a click does not reach a destroyed notice.
  scene::Handle<VIPRequired> self(this);
  for (const auto* close : {&closeButton, &notNowButton})
    if (scene::Button* b = close->get())
      clicks_ += b->onClick.subscribe(scene::whileAlive(self, &VIPRequired::OnCloseButton));
  if (scene::Button* b = buyButton.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &VIPRequired::OnBuyButton));
  if (scene::Button* b = infoButton.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &VIPRequired::OnInfoButton));
}

void VIPRequired::onDestroy() {
  clicks_.clear();
  // Resets only its own registration: when a newer notice has taken the slot, destroying the older
  // one must not clear it.
  if (g_instance.get() == this) g_instance.reset();
}

void VIPRequired::OnCloseButton() { node().setActive(false); }

void VIPRequired::OnBuyButton() {
  OnCloseButton();
  // Read before the panel closes, so the choice below rests on the state at the click.
  const bool atTable = MenuManager::inGame;
  if (UserInfoPanel* panel = UserInfoPanel::instance(); panel && panel->isShown()) panel->Close();
  if (atTable)
    PopUps::VIP_Buy();
  else
    MenuManager::StaticSwitchMenuElement("BuyChips VIP");
}

void VIPRequired::OnInfoButton() {
  if (UserInfoPanel* panel = UserInfoPanel::instance(); panel && panel->isShown()) panel->Close();
  OnCloseButton();
  PopUps::VIP_Info();
}

void registerVipPopups(scene::ComponentRegistry& registry) {
  using props::componentProp;
  using V = VIPRequired;
  registry.add<V>("VIPRequired")
      .prop("closeButton", componentProp<V, scene::Button>(&V::closeButton))
      .prop("buyButton", componentProp<V, scene::Button>(&V::buyButton))
      .prop("notNowButton", componentProp<V, scene::Button>(&V::notNowButton))
      .prop("infoButton", componentProp<V, scene::Button>(&V::infoButton));
}

}  // namespace tess::shell
