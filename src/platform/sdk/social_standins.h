#pragma once
// Our stand-ins for the social networks' sign-in SDKs (OK, Facebook, VK). A real network shows
// its own sign-in and gives the app an access token; a stand-in asks the stand-in provider of the
// local test server for one instead: a POST of the form {"network", "subject"} to
// "/standin/oauth/token", where "subject" is this device's stand-in account of that network (a
// random id made on first use and kept with the platform's accounts, so the same account signs in
// again). The provider answers {"status", "access_token"} (VK adds "user_id"), or "cancelled" or
// "error". Against any other server the provider is not there and every sign-in ends with the
// error "not available".
//
// Sessions (signed in or not) are kept with the platform's accounts; access tokens only in memory
// and never in a log. Completions arrive through the HTTP client's deliverer.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/lifetime.h"
#include "platform/sdk/social_sdks.h"
#include "platform/storage/preferences.h"

namespace tess::net {
class HttpClient;
}

namespace tess::sdk {

class StandInProvider {
 public:
  static constexpr std::string_view kPath = "/standin/oauth/token";

  struct Config {
    // "https://host" of the provider; empty when the current server has none.
    std::function<std::string()> base;
    // Extra trusted roots for the provider's certificate.
    std::function<std::string()> caFile;
    net::HttpClient* http = nullptr;  // net::HttpClient::shared() when null
    std::chrono::milliseconds timeout{10000};
  };

  struct Answer {
    enum class Outcome { Token, Cancelled, Error };
    Outcome outcome = Outcome::Error;
    std::string text;         // the reply as it came (for a token: {"status", "access_token"})
    std::string accessToken;  // may be empty
    std::string userId;
    std::string error;
  };

  StandInProvider(Config config, Preferences& accounts);

  bool available() const;
  // The sign-in of this device's stand-in account of `network` ("ok", "fb", "vk").
  void signIn(std::string_view network, std::function<void(Answer)> done);
  // This device's stand-in account of `network`, made and kept on first use.
  std::string subject(std::string_view network);

 private:
  Config config_;
  Preferences& accounts_;
  Lifetime lifetime_;
};

class StandInOkPlugin : public OkPlugin {
 public:
  explicit StandInOkPlugin(StandInProvider& provider, Preferences& accounts) : provider_(provider), accounts_(accounts) {}
  void Init(const std::string& appId, const std::string& appKey, std::shared_ptr<OkLoginCallback> callback) override;
  void Auth() override;
  void CheckToken() override;

 private:
  void signIn();
  StandInProvider& provider_;
  Preferences& accounts_;
  std::shared_ptr<OkLoginCallback> callback_;
  Lifetime lifetime_;
};

class StandInFacebookSdk : public FacebookSdk {
 public:
  explicit StandInFacebookSdk(StandInProvider& provider, Preferences& accounts) : provider_(provider), accounts_(accounts) {}
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onGameShownChanged) override;
  bool IsLoggedIn() const override;
  void LogInWithReadPermissions(std::vector<std::string> permissions, std::function<void(FacebookLoginResult)> done) override;
  void RefreshCurrentAccessToken(std::function<void()> done) override;
  std::string CurrentAccessToken() const override { return token_; }
  void LogOut() override;

 private:
  StandInProvider& provider_;
  Preferences& accounts_;
  bool initialized_ = false;
  std::string token_;
  Lifetime lifetime_;
};

class StandInVkSdk : public VkSdk {
 public:
  explicit StandInVkSdk(StandInProvider& provider) : provider_(provider) {}
  void setForcedOAuth(bool forced) override { forcedOAuth_ = forced; }
  void Login() override;
  std::string AccessToken() const override { return token_; }
  std::string UserId() const override { return userId_; }
  bool forcedOAuth() const { return forcedOAuth_; }

 private:
  StandInProvider& provider_;
  bool forcedOAuth_ = true;
  std::string token_;
  std::string userId_;
  Lifetime lifetime_;
};

}  // namespace tess::sdk
