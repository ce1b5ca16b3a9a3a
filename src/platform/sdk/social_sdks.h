#pragma once
// The surfaces of the social networks' sign-in SDKs that the session relies on: the OK plugin with
// its callback interface, the Facebook SDK and the VK SDK. On a desktop none of the networks'
// own SDKs exists; social_standins.h has our stand-ins behind these surfaces.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"

namespace tess::sdk {

// The OK plugin's callback interface ("LoginCallback"). The plugin may call it on any thread.
class OkLoginCallback {
 public:
  virtual ~OkLoginCallback() = default;
  // The JSON text {"status": n, "access_token": "..."}.
  virtual void onSuccess(const std::string& text) = 0;
  virtual void onError(const std::string& text) = 0;
  virtual void onCancel(const std::string& text) = 0;
};

class OkPlugin {
 public:
  virtual ~OkPlugin() = default;
  // Later results go to `callback`.
  virtual void Init(const std::string& appId, const std::string& appKey, std::shared_ptr<OkLoginCallback> callback) = 0;
  // Shows the OK sign-in.
  virtual void Auth() = 0;
  // Checks the stored session; a valid one arrives as a success.
  virtual void CheckToken() = 0;
};

struct FacebookLoginResult {
  bool loggedIn = false;
  bool cancelled = false;
  std::string error;
};

class FacebookSdk {
 public:
  virtual ~FacebookSdk() = default;
  virtual bool IsInitialized() const = 0;
  // `onInitComplete` once initialised; `onGameShownChanged` when the SDK's screens cover the game
  // (false) or leave it (true).
  virtual void Init(std::function<void()> onInitComplete,
                    std::function<void(bool isGameShown)> onGameShownChanged) = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void LogInWithReadPermissions(std::vector<std::string> permissions,
                                        std::function<void(FacebookLoginResult)> done) = 0;
  virtual void RefreshCurrentAccessToken(std::function<void()> done) = 0;
  virtual std::string CurrentAccessToken() const = 0;
  virtual void LogOut() = 0;
};

class VkSdk {
 public:
  virtual ~VkSdk() = default;
  virtual void setForcedOAuth(bool forced) = 0;
  virtual void Login() = 0;
  // Empty while the SDK has none yet.
  virtual std::string AccessToken() const = 0;
  virtual std::string UserId() const = 0;
  // The sign-in dialog ended signed in (the token may follow a moment later), or without.
  Event<> loggedIn;
  Event<std::string> loginFailed;
};

}  // namespace tess::sdk
