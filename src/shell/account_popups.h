#pragma once
// The account popups of the popup queue: log out, delete the account in three steps, and the
// account-issue notice that the server sends with its user popups. Each fades in over 0.4 s and
// takes input once shown; each hides through the queue, which destroys it and shows the next.
//
// Logging out and deleting the account erase the whole preference storage of the device and end
// the application, so that the next start begins at the login panel.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/event_system_manager.h"
#include "shell/fade_popup.h"

namespace tess::shell {

// True for an absolute "https://" address with a host; links from the server open only then.
bool isHttpsLink(std::string_view url);

class LogoutPopup : public FadePopup {
 public:
  static constexpr std::string_view kPopupName = "LogoutPopup";

  void Initialize(const IViewDataContainer* data) override;
  // Logs out of the social network of the session, erases the preferences and quits.
  void OnLogout();
  void OnCancel();

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::Text> title_, description_, logoutLabel_, cancelLabel_;
  scene::Handle<scene::Button> logout_, cancel_;
  SubscriptionBag clicks_;
};

class DeleteAccountPopup : public FadePopup {
 public:
  static constexpr std::string_view kPopupName = "DeleteAccountPopup";
  enum class State { Next = 0, Delete = 1, Exit = 2 };

  void Initialize(const IViewDataContainer* data) override;
  void OnGreenButton();
  void OnToggle(bool on);
  void OnCancel();

  State state() const { return _state; }
  bool requestRunning() const { return requesting_; }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void toDelete();
  void sendDelete();
  void deleted();
  void deleteFailed();
  void setGreenInteractable(bool on);

  State _state = State::Next;
  scene::Handle<scene::Toggle> _toggle;
  scene::Handle<scene::Button> _greenButton, _closeButton, cancel_;
  scene::Handle<scene::CanvasGroup> _fadeInGroup;
  scene::NodeHandle confirmRow_;
  scene::Handle<scene::Text> title_, description_, toggleLabel_, greenLabel_, cancelLabel_, error_;
  InputBlock requestBlock_;
  bool requesting_ = false;
  SubscriptionBag clicks_;
};

class AccountIssuesPopup : public FadePopup {
 public:
  static constexpr std::string_view kPopupName = "AccountIssuesPopup";

  struct DataContainer : IViewDataContainer {
    std::string telegramUrl;
    std::string whatsappUrl;
  };
  // The "data" of a user popup of type 2: JSON text (or an object) with the two addresses as texts.
  // Nothing (logged) for anything else.
  static std::optional<DataContainer> Read(const nlohmann::json& data);

  // `data` must be a DataContainer.
  void Initialize(const IViewDataContainer* data) override;
  void OnTelegram();
  void OnWhatsApp();

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::Text> title_, description_;
  scene::Handle<scene::Button> telegram_, whatsapp_, close_;
  std::string telegramUrl_, whatsappUrl_;
  SubscriptionBag clicks_;
};

}  // namespace tess::shell
