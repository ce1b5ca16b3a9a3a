#pragma once
// The social networks' sign-in (OK, Facebook, VK): the entry points of the login panel and of the
// start-up sign-in, the handling of each network's answer, the hand-over of its access token to
// the server's social sign-in (SignIn::post_socialLogin), and the network's log-out.
//
// The networks' SDKs are reached through the surfaces of platform/sdk/social_sdks.h (our
// stand-ins on a desktop). Every way a network's sign-in ends without a token goes the sign-in's
// failure path: input on, the loading screen stopped, the login-failed popup, the stored kind
// reset. That is: an OK error or cancellation, an OK answer without a token, a Facebook error or
// cancellation, a VK sign-in that failed or whose token did not come within kVkTokenWait seconds.
// The OK plugin may answer on any thread; both its answers continue on the main thread.
// Main thread only otherwise.

#include <memory>
#include <string>

#include "link/settings.h"
#include "link/sign_in.h"
#include "platform/core/dispatcher.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/sdk/social_sdks.h"

namespace tess::link {

struct SocialSdks {
  sdk::OkPlugin* ok = nullptr;
  sdk::FacebookSdk* facebook = nullptr;
  sdk::VkSdk* vk = nullptr;
};

// The build's configuration values of the networks.
struct SocialOptions {
  std::string okAppId;
  std::string okAppKey;
  std::string shareLink;
};

class SocialManager : public TaskHost {
 public:
  using Kind = Settings::AuthorizationType;
  // How long the VK token may take after the SDK says it signed in (game time).
  static constexpr double kVkTokenWait = 10.0;
  // The OK plugin's success continues after this timer, on the main thread.
  static constexpr double kOkSuccessDelay = 0.01;

  SocialManager(SignIn& signIn, FrontEndManager& hub, SocialSdks sdks, SocialOptions options = {},
                Dispatcher* dispatcher = nullptr);
  ~SocialManager() override;
  SocialManager(const SocialManager&) = delete;
  SocialManager& operator=(const SocialManager&) = delete;

  static SocialManager* instance();
  // The current social sign-in is Facebook.
  static bool IsFB;

  // The OK sign-in (the login panel's OK button).
  void AuthOk();
  // The OK plugin's check of its stored session (start-up with stored kind OK).
  void InitOK();
  // The Facebook sign-in (the login panel's button and the start-up with stored kind FB).
  void InitFB();
  // The VK sign-in (the login panel's button and the start-up with stored kind VK).
  void AuthVK();
  void AppleLogin() {}
  void Share() {}
  void InviteFriend() {}
  // Logs out of Facebook when the session signed in through it.
  void LogOut();
  void SendTokenToBackend(const std::string& token, Kind kind, const AppleUserInfo& appleUserInfo,
                          const std::string& vkUserId);

  const std::string& link() const { return options_.shareLink; }
  bool waitingForVkToken() const { return vkWait_.running(); }

 private:
  class OkResultListener;
  void onOkSuccess(const std::string& text);
  void onOkFailure(const std::string& text);
  void facebookLogIn();
  void facebookAnswer(const sdk::FacebookLoginResult& result);
  void sendFacebookToken();
  Task waitForVkToken();
  void failed(const std::string& why, Kind kind);
  void post(std::function<void()> fn);

  SignIn& signIn_;
  SocialSdks sdks_;
  SocialOptions options_;
  Dispatcher* dispatcher_;
  std::shared_ptr<OkResultListener> okListener_;
  std::string _okAccessToken;
  TaskHandle vkWait_;
  SubscriptionBag subs_;
};

}  // namespace tess::link
