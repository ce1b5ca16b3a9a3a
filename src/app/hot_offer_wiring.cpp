/*
 * Connects the offer popup, the store, the popup hub and the gift form by storing lambdas in their
 * service tables. Binding first drops what an earlier lobby left in shared state: the offer
 * waiting for a store and the names of enabled decorations. After that the lambdas look up the
 * lobby, store and form at each call, since these may not exist yet. Server replies go back
 * through the popup hub, not straight to the form.
 */
#include "app/hot_offer_wiring.h"

#include "economy/hot_offer.h"
#include "economy/real_card.h"
#include "economy/store_screen.h"
#include "link/hub_requests.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "shell/lobby.h"
#include "shell/popups.h"

namespace tess::app {
namespace {

// The decoration on the store's pack named by `path` below the lobby's store screen.
economy::OfferWithRealCardAnimation* decoration(const char* name) {
  shell::MenuManager* lobby = shell::MenuManager::Instance();
  scene::Node* store = lobby ? lobby->buyChipsRect.get() : nullptr;
  if (!store) return nullptr;
  for (auto* offer : store->getComponentsInChildren<economy::OfferWithRealCardAnimation>(true))
    if (offer->node().name() == name) return offer;
  return nullptr;
}

// Enabled for the rest of the run; a decoration not made yet starts when its screen is first shown.
void animate(const char* name) {
  // Recorded before the lookup, so a call made while there is no store screen still counts and
  // running() reports it.
  economy::OfferWithRealCardAnimation::enabledOffers().insert(name);
  economy::OfferWithRealCardAnimation* offer = decoration(name);
  if (!offer) return;
  offer->EnableAnimation();
  // Skipped when the decoration is already active, so a repeated call does not start it over.
  if (!offer->IsActive) offer->StartAnimation();
}

bool running(const char* name) {
  economy::OfferWithRealCardAnimation* offer = decoration(name);
  // With no decoration to ask, the recorded name answers; once one is found, its own IsActive
  // decides, even if the name is enabled.
  if (!offer) return economy::OfferWithRealCardAnimation::enabledOffers().count(name) > 0;
  return offer->IsActive;
}

// The form, made over the whole scene when first needed.
economy::RealCardGiftSubmitForm* form() {
  if (auto* f = economy::RealCardGiftSubmitForm::instance()) return f;
  shell::PopUps* popups = shell::PopUps::instance();
  // "Cover" is searched for from the topmost node above the hub. Any missing link leaves a null
  // that falls through to the one log line, so callers must check the result.
  scene::Node* root = popups ? &popups->node() : nullptr;
  while (root && root->parent()) root = root->parent();
  scene::World* world = root ? root->world() : nullptr;
  scene::Node* canvas = root ? root->find("Cover") : nullptr;
  scene::Node* made = world && canvas ? scene::instantiate(*world, "views/RealCardGiftSubmitForm", canvas) : nullptr;
  auto* f = made ? made->getComponent<economy::RealCardGiftSubmitForm>() : nullptr;
  if (!f) Log::error("real card: the gift form cannot be made");
  return f;
}

}  // namespace

void bindHotOffersAndRealCard(link::HubRequests& requests, shell::MenuManager& lobby) {
  auto& hot = economy::HotOfferPopup::services();
  economy::BuyChips::whenMade() = nullptr;
  hot.initializeOfferState = [](const economy::HotOfferItemData& data) {
    if (economy::BuyChips* store = economy::BuyChips::Instance()) {
      store->InitializeOfferState(data);
      return;
    }
    // The store screen is made on its first show: the offer waits for it, counting to its end.
    economy::HotOfferItemData offer = data;
    // Milliseconds left become a fixed end in clock seconds: 90000 at clock 500 gives 590.
    offer.endsAt = economy::offerClockNow() + data.expireAt / 1000.0;
    economy::BuyChips::whenMade() = [offer](economy::BuyChips& store) mutable {
      // An offer with under a second left is dropped. Otherwise the remaining time is written back
      // in milliseconds, 60 seconds as 60000, hence the mutable lambda.
      if (offer.secondsLeft() < 1.0) return;
      offer.expireAt = offer.secondsLeft() * 1000.0;
      store.InitializeOfferState(offer);
    };
  };
  hot.openStoreOffer = [] { shell::MenuManager::StaticSwitchMenuElement("BuyChips Offer"); };

  // A new lobby: no offer is enabled until its configuration says so.
  economy::OfferWithRealCardAnimation::enabledOffers().clear();
  auto& s = lobby.services;
  s.store.animateChipsCardOffer = [] { animate("ChipsCardOffer"); };
  s.store.animateVipCardOffer = [] { animate("VipCardOffer"); };
  s.store.chipsCardOfferActive = [] { return running("ChipsCardOffer"); };
  s.store.vipCardOfferActive = [] { return running("VipCardOffer"); };

  auto& hooks = shell::PopUps::realCardForm();
  hooks.open = [] {
    if (auto* f = form()) f->Toggle(true);
  };
  hooks.fill = [](const std::map<std::string, std::string>& details) {
    // Uses only an existing form, so details that arrive late do not create one.
    if (auto* f = economy::RealCardGiftSubmitForm::instance()) f->PasteData(details);
  };
  hooks.success = [] {
    if (auto* f = form()) f->Success();
  };
  hooks.fail = [] {
    if (auto* f = form()) f->Fail();
  };
  auto& fs = economy::RealCardGiftSubmitForm::services();
  link::HubRequests* r = &requests;
  fs.load = [r] {
    // Compares the pointer before using it, because these lambdas can outlive the hub they
    // captured; after a change of hub nothing is sent.
    if (link::HubRequests::instance() != r) return;
    r->post_getRealCardForm([](std::map<std::string, std::string> details) {
      shell::PopUps::FillRealCardSubmitForm(details);
    });
  };
  fs.send = [r](const std::vector<std::pair<std::string, std::string>>& fields) {
    if (link::HubRequests::instance() != r) return;
    r->post_realCardForm(fields, [](bool ok) {
      if (ok) shell::PopUps::OpenRealCardSubmitFormSuccess();
      else shell::PopUps::OpenRealCardSubmitFormFail();
    });
  };
}

}  // namespace tess::app
