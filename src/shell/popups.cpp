/*
 * Receives popup requests from anywhere in the client and carries them out on one registered hub.
 * A static entry point goes through withHub to that hub, which then switches a popup node on or
 * off or calls a function in services. The waiting overlay has its own timer task, and the
 * connection watchdog is built at creation and built again by bindHub once there is a link to
 * reconnect. Callbacks that can run later hold a handle to the hub and look it up on each call, so
 * they do nothing after it is gone.
 */
#include "shell/popups.h"

#include "link/account.h"
#include "link/server_client.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"

namespace tess::shell {
namespace {
// The first hub created keeps this place until it is destroyed. A hub created meanwhile does not
// replace it, and is not promoted when the first one goes.
scene::Handle<PopUps> g_instance;

// Runs f before returning, which is why the entry points may capture their arguments by reference.
// Without a hub the call is dropped with a warning that names the entry point.
template <class F>
void withHub(const char* entry, F f) {
  if (PopUps* p = PopUps::instance()) {
    f(*p);
  } else {
    Log::warning("PopUps.{}: no popup hub exists", entry);
  }
}
}  // namespace

PopUps* PopUps::instance() { return g_instance.get(); }

void PopUps::onCreated() {
  if (!g_instance) g_instance = this;
  makeWatchdog({});
}

// Replaces any earlier watchdog along with its state, so an arm() given to the old one does not
// carry over.
void PopUps::makeWatchdog(std::function<void(std::function<void()>)> reconnect) {
  scene::Handle<PopUps> self(this);
  ConnectionWatchdog::Hooks hooks;
  hooks.setOverlay = [self](bool visible) {
    if (PopUps* p = self.get()) activate(p->lostConnectionGameobject, visible);
  };
  hooks.overlayVisible = [self] {
    PopUps* p = self.get();
    scene::Node* n = p ? p->lostConnectionGameobject.get() : nullptr;
    return n && n->activeSelf();
  };
  hooks.reconnect = std::move(reconnect);
  // Its task belongs to the hub: it ends when the hub is destroyed, even alone.
  watchdog_ = std::make_unique<ConnectionWatchdog>(*this, std::move(hooks));
}

void PopUps::onStart() { bindButtons(); }

// Subscriptions go first, so no server frame or button press arrives while the rest is taken down.
// The global handle is cleared only by the hub it points to; destroying a second hub leaves the
// first one registered.
void PopUps::onDestroy() {
  hubSubs_.clear();
  buttonSubs_.clear();
  watchdog_.reset();
  if (g_instance.get() == this) g_instance.reset();
}

// An unset or destroyed node is skipped, so a hub may be wired with only some of its popups.
void PopUps::activate(const scene::NodeHandle& node, bool active) {
  if (scene::Node* n = node.get()) n->setActive(active);
}

link::Account& PopUps::account() const { return services.account ? *services.account : link::Account::current(); }

// ---- entry points ---------------------------------------------------------------------------

void PopUps::ShowLoginFailed() {
  withHub("ShowLoginFailed", [](PopUps& p) {
    callIfSet(p.services.showLoginFailed);
  });
}

void PopUps::BlockedUser(std::chrono::system_clock::time_point blockedUntil) {
  withHub("BlockedUser", [&](PopUps& p) {
    callIfSet(p.services.showBlockedUser, blockedUntil);
  });
}

void PopUps::RichUnavailable() {
  withHub("RichUnavailable", [](PopUps& p) {
    callIfSet(p.services.showRichUnavailable);
  });
}

void PopUps::NotEnoughChips(int errorCode) {
  withHub("NotEnoughChips", [&](PopUps& p) { p.OpenNotEnoughChips(errorCode); });
}

void PopUps::OpenNotEnoughChips(int errorCode) {
  switch (errorCode) {
    case 0: activate(notEnoughGreenGameobject); break;
    case 1: activate(notEnoughRedGameobject); break;
    case 2: activate(notEnoughGoldGameobject); break;
    default: break;
  }
}

void PopUps::Maintenance() {
  withHub("Maintenance", [](PopUps& p) { p.OpenMaintenance(); });
}
void PopUps::OpenMaintenance() { activate(maintenanceGameobject); }

void PopUps::VIP_Expired() {
  withHub("VIP_Expired", [](PopUps& p) { activate(p.vipExpiredGameobject); });
}
void PopUps::VIP_Info() {
  withHub("VIP_Info", [](PopUps& p) { activate(p.vipInfoGameobject); });
}
void PopUps::VIP_Buy() {
  withHub("VIP_Buy", [](PopUps& p) { activate(p.vipBuyGameobject); });
}
void PopUps::VIP_EditName() {
  withHub("VIP_EditName", [](PopUps& p) { activate(p.vipEditNameGameobject); });
}
void PopUps::VIP_Required() {
  withHub("VIP_Required", [](PopUps& p) {
    // When the store is not ready, only its configuration is requested. The popup is not opened
    // later by itself; the caller has to ask again.
    if (p.storeReady())
      activate(p.vipRequiredGameobject);
    else
      p.askGameConfig();
  });
}

void PopUps::ExitPopUp() {
  withHub("ExitPopUp", [](PopUps& p) { activate(p.exitGameobject); });
}

void PopUps::LevelUp(const std::vector<std::string>& levels, int redChips, int greenChips, int goldChips) {
  withHub("LevelUp", [&](PopUps& p) { p.OpenLevelUp(levels, redChips, greenChips, goldChips); });
}
void PopUps::OpenLevelUp(const std::vector<std::string>& levels, int redChips, int greenChips, int goldChips) {
  callIfSet(services.levelUp, levels, redChips, greenChips, goldChips);
}

void PopUps::SetWaitingScreen(bool value, float disableTime, bool isGameRequest) {
  withHub("SetWaitingScreen", [&](PopUps& p) { p.WaitingScreen(value, disableTime, isGameRequest); });
}

void PopUps::StopWaitingScreenGameWaiting() {
  // Clears only the flag. The overlay and its timer carry on, but when the timer fires, no stop
  // message is sent.
  withHub("StopWaitingScreenGameWaiting", [](PopUps& p) { p.isWaitingForGame = false; });
}

void PopUps::AddResources(const Json& notifications) {
  withHub("AddResources", [&](PopUps& p) { p.OnAddResources(notifications); });
}

void PopUps::ShowToast(std::string text) {
  withHub("ShowToast", [&](PopUps& p) {
    if (ToastView* t = p.toast.get())
      t->show(std::move(text));
    else
      Log::warning("PopUps.ShowToast: the hub has no toast view");
  });
}

void PopUps::OpenTest() {
  withHub("OpenTest", [](PopUps& p) {
    // The order is red, yellow, green, unlike ChipAmounts, which has green second; this raises
    // 15500 red chips.
    callIfSet(p.services.raiseChipsBought, 15500, 0, 0, false);
  });
}

// ---- waiting overlay ------------------------------------------------------------------------

void PopUps::WaitingScreen(bool value, float disableTime, bool isGameRequest) {
  scene::Node* overlay = waitingGameobject.get();
  if (!overlay) {
    Log::warning("PopUps: the hub has no waiting overlay");
    return;
  }
  // With the overlay up, (true, 0, false) returns here and leaves a running search's flag and
  // timer alone, while (true, 10, true) goes on and starts a fresh 10 s timer.
  if (overlay->activeSelf() == value) {
    // A search for a table always gets its own stop timer, also when the overlay is already up
    // (the welcome shows it too): otherwise the search would never give up.
    if (!(value && isGameRequest && disableTime != 0.f)) return;
  }
  // A timer of an earlier state must not hide this one.
  waitingTimer_.stop();
  overlay->setActive(value);
  // Set on each pass that gets this far, so hiding with isGameRequest false also ends the search
  // as far as the timer is concerned.
  isWaitingForGame = isGameRequest;
  if (disableTime != 0.f) waitingTimer_ = startTask(waitingStop(disableTime));
}

// Hides the overlay when the time is up, then tells the server to stop searching if the search is
// still on and the player is not at a table. The flag is read after the wait, so clearing it in
// the meantime prevents the message. An unset inGame counts as not at a table.
Task PopUps::waitingStop(float seconds) {
  co_await WaitSeconds(seconds);
  // Not done through WaitingScreen(false, ...), which would stop the timer this task runs under
  // and overwrite isWaitingForGame before it is read below.
  activate(waitingGameobject, false);
  const bool atTable = services.inGame && services.inGame();
  if (isWaitingForGame && !atTable && services.sendStopWaiting) services.sendStopWaiting();
}

// ---- notifications --------------------------------------------------------------------------

void PopUps::OnOffers(const Json& json) {
  auto choice = chooseOffer(json);
  // Only a value that is not a list stops here; an empty list still reaches openOffers, with kind
  // 0.
  if (!choice) return;
  if (services.openOffers)
    services.openOffers(choice->kind, choice->closeButton, choice->okButton, std::move(choice->urls));
}

void PopUps::OnAddResources(const Json& notifications) {
  // Each grant makes its own addResources call, so 500 red chips and a known VIP pack give two.
  // Only the VIP one goes on to mark the account and switch the name colour and avatar at once.
  for (const ResourceGrant& grant : readResources(notifications, services.vipPackBonus)) {
    callIfSet(services.addResources, grant.chips, false);
    if (!grant.vip) continue;
    account().isVIP = true;
    if (scene::Text* t = usernameText.get()) t->setColor(vipColor);
    activate(avatarVIPGameobject, true);
    activate(avatarSimpleGameobject, false);
  }
}

void PopUps::CheckNotifications(const Json& json) {
  withHub("CheckNotifications", [&](PopUps& p) {
    // Returns before the developer log, so a reply without notifications writes nothing.
    if (json.is_null()) return;
    if (p.services.devMode && p.services.devMode()) Log::info("CheckNotifications: {}", json.dump(2));
    // The balances already include these chips: the account keeps the server's values and the
    // popup holds the amounts back on the counters until its chips land.
    for (const ChipAmounts& c : readBalanceNotifications(json)) callIfSet(p.services.addResources, c, true);
  });
}

// ---- connection watchdog --------------------------------------------------------------------

void PopUps::CheckConnection() {
  if (watchdog_) watchdog_->frameReceived();
}

// Clearing first lets the hub be bound again without handling each frame twice. The link must be
// owned by a shared_ptr: otherwise weak_from_this gives an empty pointer and the watchdog's
// reconnect requests do nothing.
void PopUps::bindHub(link::FrontEndManager& hub) {
  hubSubs_.clear();
  scene::Handle<PopUps> self(this);
  hubSubs_ += hub.OnMessage.subscribe(scene::whileAlive(self, &PopUps::CheckConnection));
  hubSubs_ += hub.onFirstLogin.subscribe([self] {
    // The watchdog is looked up when the event fires, so this arms the one made at the end of
    // bindHub, not the one present at subscription.
    if (PopUps* p = self.get(); p && p->watchdog_) p->watchdog_->arm();
  });
  hubSubs_ += hub.onSetWaitingScreen.subscribe([self](bool show) {
    // A time of 0 sets no timer, so a screen shown by the link stays until something hides it.
    if (PopUps* p = self.get()) p->WaitingScreen(show, 0.f, false);
  });
  hubSubs_ += hub.onOffers.subscribe(scene::whileAlive(self, &PopUps::OnOffers));
  // A weak pointer keeps the watchdog from prolonging the link's life; once the link is gone, a
  // reconnect request is dropped and onOpen is not called.
  std::weak_ptr<link::FrontEndManager> weakHub = hub.weak_from_this();
  makeWatchdog([weakHub](std::function<void()> onOpen) {
    if (auto h = weakHub.lock()) h->ReconnectSocket(std::move(onOpen));
  });
}

// ---- buttons --------------------------------------------------------------------------------

void PopUps::bindButtons() {
  // Dropping the old subscriptions first keeps a repeated binding from running a handler twice per
  // press.
  buttonSubs_.clear();
  scene::Handle<PopUps> self(this);
  auto bind = [&](const scene::Handle<scene::Button>& button, void (PopUps::*handler)()) {
    if (scene::Button* b = button.get())
      buttonSubs_ += b->onClick.subscribe([self, handler] {
        if (PopUps* p = self.get()) (p->*handler)();
      });
  };
  bind(buyChipsButton, &PopUps::OnBuyRedChips);
  bind(buyChipsGreenButton, &PopUps::OnBuyGreenChips);
  bind(freeChipsButton, &PopUps::OnFreeRedChips);
  bind(exitNotEnoughButton, &PopUps::OnNotEnoughExit);
  bind(exitNotEnoughGreenButton, &PopUps::OnNotEnoughExit);
  bind(exitNotEnoughGoldButton, &PopUps::OnNotEnoughGoldExit);
}

void PopUps::OnBuyRedChips() {
  // Without a ready store the popup stays open under the waiting overlay, which gets no timer
  // here. Nothing is retried from this method, so the player has to press again once the overlay
  // is gone.
  if (!storeReady()) {
    askGameConfig();
    WaitingScreen(true, 0.f, false);
    return;
  }
  // Team screen, tournament and table are left before the menu switches to the shop, and the popup
  // closes last.
  callIfSet(services.hideTeamScreen);
  callIfSet(services.hideTournament);
  callIfSet(services.goMenuFromGame);
  callIfSet(services.switchMenuElement, "BuyChips");
  activate(notEnoughRedGameobject, false);
}

void PopUps::OnBuyGreenChips() {
  if (!storeReady()) {
    askGameConfig();
    WaitingScreen(true, 0.f, false);
    return;
  }
  callIfSet(services.goMenuFromGame);
  callIfSet(services.switchMenuElement, "BuyChips VIP");
  activate(notEnoughGreenGameobject, false);
}

// Needs no store check, as it leads to the free chips and not to a purchase.
void PopUps::OnFreeRedChips() {
  callIfSet(services.goMenuFromGame);
  callIfSet(services.switchMenuElement, "FreeChips");
  activate(notEnoughRedGameobject, false);
}

// Serves the exit buttons of both the red and the green popup and is not told which was pressed,
// so it hides both. It also leaves the table, which the gold popup's exit does not do.
void PopUps::OnNotEnoughExit() {
  callIfSet(services.goMenuFromGame);
  activate(notEnoughRedGameobject, false);
  activate(notEnoughGreenGameobject, false);
}

void PopUps::OnNotEnoughGoldExit() { activate(notEnoughGoldGameobject, false); }

}  // namespace tess::shell
