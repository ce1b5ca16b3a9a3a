#pragma once
// The settings screen of the side menu: log out, delete the account, the terms and the privacy
// pages (opened in the system's browser), and, for developer accounts only, the switch between the
// five server environments. It fades in and out over 0.4 s and takes input only while shown; the
// side menu makes it from its template and destroys it once it has hidden.

#include <array>
#include <memory>
#include <string>

#include "link/requests.h"
#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/views.h"
#include "shell/durations.h"

namespace tess::shell {

class SettingsScreen : public BaseScreen {
 public:
  static constexpr float kFade = durations::kPopupFade;
  static constexpr std::string_view kTermsPath = "/terms-of-service/";
  static constexpr std::string_view kPrivacyPath = "/privacy-policy/";

  // Template setting: "https://" and the host of the terms and privacy pages.
  std::string pagesHost;

  void Initialize(const IViewDataContainer* data) override;
  void ReInitialize(const IViewDataContainer* data) override { Initialize(data); }
  void DeInitialize(const IViewDataContainer* data) override;

  void OnLogout();
  void OnDeleteAccount();
  void OnTerms();
  void OnPrivacy();

  bool environmentSwitcherShown() const;
  scene::Toggle* environmentToggle(link::QuillonEnvironment env) const;

 protected:
  void onCreated() override;
  Task show(Action beforeShow, Action afterShow) override;
  Task hide(Action beforeHide, Action afterHide) override;

 private:
  void bindButtons();
  void bindEnvironmentToggles();

  scene::Handle<scene::CanvasGroup> group_;
  scene::Handle<scene::Text> title_, logoutLabel_, deleteLabel_, termsLabel_, privacyLabel_;
  scene::Handle<scene::Button> close_, logout_, delete_, terms_, privacy_;
  scene::NodeHandle environmentPanel_;
  std::array<scene::Handle<scene::Toggle>, link::kEnvironmentCount> environmentToggles_;
  std::unique_ptr<link::EnvironmentSwitcher> switcher_;
  SubscriptionBag subs_;
};

}  // namespace tess::shell
