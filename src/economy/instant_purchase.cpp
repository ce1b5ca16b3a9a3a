/*
 * Fades the chip purchase popups in and out, fills their tiles and registers both kinds as
 * components. The base class does the work and asks the gold or red subclass for prices, currency,
 * chip type and whether to destroy the node after hiding. Input is blocked while a fade runs; show
 * turns the canvas group's raycasts on after its fade, and hide turns them off before its own.
 */
#include "economy/instant_purchase.h"

#include "economy/store.h"
#include "link/account.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "shell/component_props.h"
#include "shell/node_tweens.h"
#include "shell/template_props.h"

namespace tess::economy {

void InstantPurchasePopup::onCreated() {
  if (!_canvasGroup) _canvasGroup = node().getComponent<scene::CanvasGroup>();
  scene::Handle<InstantPurchasePopup> self(this);
  if (scene::Button* b = _closeButton.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &InstantPurchasePopup::CloseButtonListener));
}

void InstantPurchasePopup::Initialize() {
  const std::vector<std::string> list = prices();
  const std::string code = currency();
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    StorePopupItem* tile = _elements[i].get();
    // A null tile is skipped but keeps its index, so the tiles after it still get their own
    // prices. With four tiles and three prices, i = 3 falls through to the branch without a price
    // and logs tile 4 of 4.
    if (!tile) continue;
    if (i < list.size()) {
      tile->Initialize(code, list[i], chipType());
      continue;
    }
    // More tiles than prices (a store without prices yet): the tile shows its pack without a price.
    Log::error("instant purchase: no store price for tile {} of {}", i + 1, _elements.size());
    tile->Initialize(code, "", chipType());
    if (tile->_price) tile->_price->setText("");
  }
}

Task InstantPurchasePopup::show(shell::Action, shell::Action) {
  if (EventSystemManager* input = EventSystemManager::Instance()) block_ = input->Block();
  tween::Tween t = shell::fadeCanvasGroup(_canvasGroup, 1.f, kFadeSeconds).setId(animationId());
  co_await t;
  block_.release();
  if (scene::CanvasGroup* g = _canvasGroup.get()) g->setBlocksRaycasts(true);
}

Task InstantPurchasePopup::hide(shell::Action, shell::Action) {
  if (EventSystemManager* input = EventSystemManager::Instance()) block_ = input->Block();
  if (scene::CanvasGroup* g = _canvasGroup.get()) g->setBlocksRaycasts(false);
  tween::Tween t = shell::fadeCanvasGroup(_canvasGroup, 0.f, kFadeSeconds).setId(animationId());
  co_await t;
  block_.release();
  // Comes last, since destroying the node ends this component too; nothing after it may use a
  // member.
  if (destroyWhenHidden()) node().destroy();
}

std::vector<std::string> InstantPurchasePopupGold::prices() const { return IAPManager::GetPrices_GoldChips(); }
std::string InstantPurchasePopupGold::currency() const { return IAPManager::GetCurrency_GoldChips(); }

std::vector<std::string> InstantPurchasePopupRed::prices() const {
  // The discount is the account's at the moment Initialize asks for the prices.
  return IAPManager::GetPrices_RedChips(link::Account::current().discountType);
}
std::string InstantPurchasePopupRed::currency() const { return IAPManager::GetCurrency_RedChips(); }

void registerInstantPurchaseComponents(scene::ComponentRegistry& r) {
  using shell::props::componentListProp;
  using shell::props::componentProp;
  // The pointer only carries the type P, so a null one is enough and is not dereferenced.
  auto add = [&r]<class P>(const char* name, P*) {
    r.add<P>(name)
        .prop("_canvasGroup", componentProp<P, scene::CanvasGroup>(&P::_canvasGroup))
        .prop("_elements", componentListProp<P, StorePopupItem>(&P::_elements))
        .prop("_closeButton", componentProp<P, scene::Button>(&P::_closeButton));
  };
  add("InstantPurchasePopupGold", static_cast<InstantPurchasePopupGold*>(nullptr));
  add("InstantPurchasePopupRed", static_cast<InstantPurchasePopupRed*>(nullptr));
}

}  // namespace tess::economy
