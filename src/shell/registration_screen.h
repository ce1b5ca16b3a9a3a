#pragma once
// The registration screen: after the welcome, when the server's registration check asks for it, a
// signed-in player attaches an e-mail address or a phone number and a password to the account.
// Each field is checked as it changes (e-mail or an 11-digit phone number; letters and digits, at
// least 8 of them; a confirmation equal to the password, checked again whenever the password
// changes). The request carries the session token; a refused or failed request keeps the screen
// open with an error, a successful one closes it.
//
// RegistrationManager makes the screen from its template, shows at most one, and forgets it once
// it has hidden. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/event_system_manager.h"
#include "shell/singleton.h"
#include "shell/views.h"
#include "shell/widgets.h"
#include "shell/durations.h"

namespace tess::shell {

// The check of one field: whether it is valid, and the error to show (nothing: no error shown).
struct FieldCheck {
  bool valid = false;
  std::optional<std::string> error;
  bool operator==(const FieldCheck&) const = default;
};

class RegistrationScreen : public BaseScreen {
 public:
  static constexpr float kFade = durations::kPopupFade;

  // The patterns of the entries. E-mail addresses match whatever the case of their letters.
  static bool isEmail(std::string_view text);
  static bool isPhone(std::string_view text);
  static bool isPasswordText(std::string_view text);
  static FieldCheck checkEmailOrPhone(std::string_view text);
  static FieldCheck checkPassword(std::string_view text);
  static FieldCheck checkConfirmation(std::string_view confirmation, std::string_view password);

  void Initialize(const IViewDataContainer* data) override;
  void ReInitialize(const IViewDataContainer* data) override { Initialize(data); }
  void DeInitialize(const IViewDataContainer* data) override;

  void OnRegister();
  void OnCancel();

  bool requestRunning() const { return requesting_; }
  bool allValid() const;
  std::string errorText() const;

 protected:
  void onCreated() override;
  void onDestroy() override;
  Task show(Action beforeShow, Action afterShow) override;
  Task hide(Action beforeHide, Action afterHide) override;

 private:
  void validateEmailOrPhone();
  void validatePassword();
  void validateConfirmation();
  static void apply(ValidatableInputField* field, const FieldCheck& check);
  void requestDone(bool accepted);

  scene::Handle<scene::CanvasGroup> group_;
  scene::Handle<ValidatableInputField> _emailPhoneInput, _passwordInput, _passwordConfirmInput;
  scene::Handle<scene::Button> register_, cancel_;
  scene::Handle<scene::Text> error_;
  InputBlock block_;
  bool requesting_ = false;
  SubscriptionBag subs_;
};

class RegistrationManager : public Singleton<RegistrationManager> {
 public:
  // Template settings: the screen's template and where it is made (this node when unset).
  std::string screenTemplate = "views/RegistrationScreen";
  scene::NodeHandle container;

  // Nothing when a screen is shown already.
  void ShowRegistrationScreen();
  void HideRegistrationScreen();
  RegistrationScreen* screen() const { return screen_.get(); }

 private:
  scene::Handle<RegistrationScreen> screen_;
};

}  // namespace tess::shell
