#pragma once
// The popup hub: class-wide entry points through which every part of the client shows the popups
// placed with the hub (not enough chips, maintenance, VIP, quit, ...), the waiting overlay, toasts,
// the chips and VIP granted by server notifications, and the connection watchdog with its
// lost-connection overlay.
//
// What belongs to other parts of the client (the store, the lobby's navigation, the table's stop
// message, the offers view, the level-up popup, the chips-added animations) is reached through
// PopUpsServices, set when the scene is wired; an unset service does nothing.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/render/types.h"
#include "platform/scene/component.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/connection_watchdog.h"
#include "shell/overlays.h"
#include "shell/popup_parsers.h"
#include "shell/views.h"

namespace tess::link {
class Account;
class FrontEndManager;
}  // namespace tess::link

namespace tess::shell {

struct PopUpsServices {
  std::function<bool()> storeInitialized;
  std::function<void()> requestGameConfig;
  std::function<void()> goMenuFromGame;
  std::function<void(std::string_view element)> switchMenuElement;
  std::function<bool()> inGame;
  std::function<void()> hideTeamScreen;
  std::function<void()> hideTournament;
  std::function<void()> sendStopWaiting;
  std::function<void(int kind, bool closeButton, bool okButton, std::deque<std::string> urls)> openOffers;
  // Shows chips being added to the shown balances (the add-resources popup). `inBalance`: the
  // account's balances already include them (a sign-in's notifications); otherwise the server has
  // credited them and a balance refresh brings them.
  std::function<void(ChipAmounts chips, bool inBalance)> addResources;
  std::function<std::optional<ChipAmounts>(int vipId)> vipPackBonus;
  std::function<void(const std::vector<std::string>& levels, int red, int green, int gold)> levelUp;
  std::function<void()> showLoginFailed;
  std::function<void(std::chrono::system_clock::time_point blockedUntil)> showBlockedUser;
  std::function<void()> showRichUnavailable;
  // The chips-bought notification (the test entry point raises it).
  std::function<void(int red, int yellow, int green, bool fromVip)> raiseChipsBought;
  std::function<bool()> devMode;
  // The signed-in player; null uses link::Account::current().
  link::Account* account = nullptr;
};

class PopUps : public scene::Component {
 public:
  static PopUps* instance();

  // ---- settings (from the template) ----
  scene::NodeHandle notEnoughRedGameobject, notEnoughGreenGameobject, notEnoughGoldGameobject;
  scene::NodeHandle exitGameobject;
  scene::NodeHandle waitingGameobject;
  scene::NodeHandle maintenanceGameobject;
  scene::NodeHandle vipRequiredGameobject, vipExpiredGameobject, vipInfoGameobject, vipBuyGameobject,
      vipEditNameGameobject;
  scene::NodeHandle lostConnectionGameobject;
  scene::NodeHandle avatarVIPGameobject, avatarSimpleGameobject;
  scene::Handle<scene::Text> usernameText;
  render::Color vipColor{1.f, 0.84f, 0.3f, 1.f};
  scene::Handle<ToastView> toast;
  scene::Handle<scene::Button> buyChipsButton, buyChipsGreenButton, freeChipsButton, exitNotEnoughButton,
      exitNotEnoughGreenButton, exitNotEnoughGoldButton;

  PopUpsServices services;

  // ---- state ----
  bool isWaitingForGame = false;

  // ---- entry points (act on the live hub; nothing happens without one) ----
  static void ShowLoginFailed();
  static void BlockedUser(std::chrono::system_clock::time_point blockedUntil);
  static void RichUnavailable();
  // 0 green, 1 red, 2 gold; any other code shows nothing.
  static void NotEnoughChips(int errorCode);
  static void Maintenance();
  static void VIP_Expired();
  static void VIP_Info();
  static void VIP_Buy();
  static void VIP_EditName();
  static void VIP_Required();
  static void ExitPopUp();
  static void LevelUp(const std::vector<std::string>& levels, int redChips, int greenChips, int goldChips);
  static void SetWaitingScreen(bool value, float disableTime, bool isGameRequest);
  static void StopWaitingScreenGameWaiting();
  static void AddResources(const Json& notifications);
  static void CheckNotifications(const Json& json);
  static void ShowToast(std::string text);
  static void OpenTest();
  static void WatchAd() {}
  // The real-card gift form's entry points, set with the form (nothing happens while unset).
  struct RealCardFormHooks {
    std::function<void()> open, success, fail;
    std::function<void(const std::map<std::string, std::string>&)> fill;
  };
  static RealCardFormHooks& realCardForm() {
    static RealCardFormHooks hooks;
    return hooks;
  }
  static void OpenRealCardSubmitForm() {
    if (realCardForm().open) realCardForm().open();
  }
  static void FillRealCardSubmitForm(const std::map<std::string, std::string>& details) {
    if (realCardForm().fill) realCardForm().fill(details);
  }
  static void OpenRealCardSubmitFormSuccess() {
    if (realCardForm().success) realCardForm().success();
  }
  static void OpenRealCardSubmitFormFail() {
    if (realCardForm().fail) realCardForm().fail();
  }

  // ---- instance operations ----
  void OpenNotEnoughChips(int errorCode);
  void OpenMaintenance();
  void OpenLevelUp(const std::vector<std::string>& levels, int redChips, int greenChips, int goldChips);
  void WaitingScreen(bool value, float disableTime, bool isGameRequest);
  void OnOffers(const Json& json);
  void OnAddResources(const Json& notifications);
  void CheckConnection();

  // Subscribes the hub to the server link: every received frame feeds the watchdog, the first
  // connection attempt arms it, the link's waiting-screen requests and offers come here, and the
  // watchdog's reconnect requests go to the link.
  void bindHub(link::FrontEndManager& hub);

  ConnectionWatchdog* watchdog() const { return watchdog_.get(); }
  bool waitingTimerRunning() const { return waitingTimer_.running(); }

  void OnBuyRedChips();
  void OnBuyGreenChips();
  void OnFreeRedChips();
  void OnNotEnoughExit();
  void OnNotEnoughGoldExit();

 protected:
  void onCreated() override;
  void onStart() override;
  void onDestroy() override;

 private:
  static void activate(const scene::NodeHandle& node, bool active = true);
  bool storeReady() const { return services.storeInitialized && services.storeInitialized(); }
  void askGameConfig() const {
    if (services.requestGameConfig) services.requestGameConfig();
  }
  link::Account& account() const;
  void bindButtons();
  void makeWatchdog(std::function<void(std::function<void()>)> reconnect);
  Task waitingStop(float seconds);

  std::unique_ptr<ConnectionWatchdog> watchdog_;
  TaskHandle waitingTimer_;
  SubscriptionBag buttonSubs_;
  SubscriptionBag hubSubs_;
};

}  // namespace tess::shell
