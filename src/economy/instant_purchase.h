#pragma once
// The instant purchase popups: chips bought on the spot when a team action lacks them, without
// leaving for the store screen. The gold popup (three gold packs) stays in its owner's layout and is
// shown again on the next need; the red popup (four red packs at the account's discount) is made from
// its template for one use and destroys itself when hidden. Their tiles start the purchases; the
// credit arrives as after any purchase.
//
// Main thread.

#include <string_view>
#include <vector>

#include "economy/store_popup_item.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/canvas.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "shell/event_system_manager.h"
#include "shell/views.h"

namespace tess::scene {
class ComponentRegistry;
class Node;
}  // namespace tess::scene

namespace tess::economy {

class InstantPurchasePopup : public shell::BaseView {
 public:
  static constexpr float kFadeSeconds = 0.4f;

  // ---- set with the template ----
  scene::Handle<scene::CanvasGroup> _canvasGroup;
  std::vector<scene::Handle<StorePopupItem>> _elements;
  scene::Handle<scene::Button> _closeButton;

  // Fills every tile with its price; a tile beyond the store's prices shows none (logged).
  void Initialize();
  void CloseButtonListener() { Hide(); }

 protected:
  virtual ChipType chipType() const = 0;
  virtual std::vector<std::string> prices() const = 0;
  virtual std::string currency() const = 0;
  virtual bool destroyWhenHidden() const = 0;

  void onCreated() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  InputBlock block_;
  SubscriptionBag clicks_;
};

class InstantPurchasePopupGold : public InstantPurchasePopup {
 public:
  static constexpr std::string_view kTemplate = "views/InstantPurchasePopupGold";

 protected:
  ChipType chipType() const override { return ChipType::Gold; }
  std::vector<std::string> prices() const override;
  std::string currency() const override;
  bool destroyWhenHidden() const override { return false; }
};

class InstantPurchasePopupRed : public InstantPurchasePopup {
 public:
  static constexpr std::string_view kTemplate = "views/InstantPurchasePopupRed";

 protected:
  ChipType chipType() const override { return ChipType::Red; }
  std::vector<std::string> prices() const override;
  std::string currency() const override;
  bool destroyWhenHidden() const override { return true; }
};

void registerInstantPurchaseComponents(scene::ComponentRegistry& registry);

}  // namespace tess::economy
