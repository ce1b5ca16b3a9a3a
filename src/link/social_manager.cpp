/*
 * Takes a player through an OK, Facebook or VK sign-in and ends each answer it acts on in one of
 * two calls on SignIn: post_socialLogin with a token found non-empty, or socialFailed with a
 * reason. OK answers are posted through the dispatcher, VK's come as event subscriptions, and
 * Facebook's as lambdas that check a lifetime token before touching the manager. Two paths run on
 * as tasks: OK waits out a short timer, VK polls each frame until its token appears. IsFB is
 * shared by the whole process; InitFB sets it, InitOK clears it, and LogOut depends on it.
 */
#include "link/social_manager.h"

#include <nlohmann/json.hpp>

#include "link/reporting.h"
#include "link/server_client.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tess::link {
namespace {
SocialManager* g_instance = nullptr;
}

bool SocialManager::IsFB = false;

// The OK plugin's answers: logged (the log masks the access token), then handed to the main
// thread, whatever thread the plugin called on.
class SocialManager::OkResultListener : public sdk::OkLoginCallback {
 public:
  // The owner is a bare pointer, good only while alive_ has not expired. The plugin receives this
  // listener as a shared_ptr, so it can outlive the manager.
  OkResultListener(SocialManager& owner, Dispatcher& dispatcher, LifetimeToken alive)
      : owner_(&owner), dispatcher_(dispatcher), alive_(std::move(alive)) {}

  void onSuccess(const std::string& text) override {
    Log::info("onSuccess: {}", text);
    hand([text](SocialManager& m) { m.onOkSuccess(text); });
  }
  void onError(const std::string& text) override {
    Log::info("onError: {}", text);
    hand([text](SocialManager& m) { m.onOkFailure(text); });
  }
  void onCancel(const std::string& text) override {
    Log::info("onCancel: {}", text);
    hand([text](SocialManager& m) { m.onOkFailure(text); });
  }

 private:
  // The lifetime check sits inside the posted closure because the manager may be destroyed between
  // the post and its run. The closure copies all it needs, so the listener may be gone by then
  // too.
  void hand(std::function<void(SocialManager&)> fn) {
    dispatcher_.post([owner = owner_, alive = alive_, fn = std::move(fn)] {
      if (!alive.expired()) fn(*owner);
    });
  }
  SocialManager* owner_;
  Dispatcher& dispatcher_;
  LifetimeToken alive_;
};

SocialManager::SocialManager(SignIn& signIn, FrontEndManager& hub, SocialSdks sdks, SocialOptions options,
                             Dispatcher* dispatcher)
    : signIn_(signIn), sdks_(sdks), options_(std::move(options)), dispatcher_(dispatcher ? dispatcher : &Dispatcher::main()) {
  g_instance = this;
  // A server reply with "error" to an OK sign-in has nothing more to do here: the sign-in's
  // failure path has shown the popup already.
  subs_ += hub.onAuthOKFailed.subscribe([] {});
  okListener_ = std::make_shared<OkResultListener>(*this, *dispatcher_, lifetimeToken());
  if (sdks_.ok) sdks_.ok->Init(options_.okAppId, options_.okAppKey, okListener_);
  if (sdks_.vk) {
    sdks_.vk->setForcedOAuth(false);
    subs_ += sdks_.vk->loggedIn.subscribe([this] {
      // A repeated loggedIn replaces the wait in progress; two waits side by side would each send
      // the token.
      vkWait_.stop();
      vkWait_ = startTask(waitForVkToken());
    });
    subs_ += sdks_.vk->loginFailed.subscribe([this](std::string why) { failed("VK: " + why, Kind::VK); });
  }
}

SocialManager::~SocialManager() {
  subs_.clear();
  // Assigning a new manager over an old one constructs the new one first, so this destructor may
  // find g_instance already pointing at the successor and must leave it.
  if (g_instance == this) g_instance = nullptr;
}

SocialManager* SocialManager::instance() { return g_instance; }

void SocialManager::post(std::function<void()> fn) {
  dispatcher_->post([alive = lifetimeToken(), fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

void SocialManager::failed(const std::string& why, Kind) { signIn_.socialFailed(why); }

void SocialManager::SendTokenToBackend(const std::string& token, Kind kind, const AppleUserInfo& appleUserInfo,
                                       const std::string& vkUserId) {
  signIn_.post_socialLogin(token, kind, appleUserInfo, vkUserId);
}

// ---- OK -----------------------------------------------------------------------------------------

void SocialManager::AuthOk() {
  if (!sdks_.ok) {
    failed("OK is not available", Kind::OK);
    return;
  }
  sdks_.ok->Auth();
}

void SocialManager::InitOK() {
  // Cleared before the plugin check, so a later LogOut leaves Facebook alone even when OK is
  // missing.
  IsFB = false;
  if (!sdks_.ok) {
    failed("OK is not available", Kind::OK);
    return;
  }
  // The answer comes through the same listener as Auth's, so a stored session and a fresh sign-in
  // share onOkSuccess and onOkFailure.
  sdks_.ok->CheckToken();
}

void SocialManager::onOkSuccess(const std::string& text) {
  // The lambda captures nothing on purpose: its closure dies when onOkSuccess returns, while
  // parameters are kept in the coroutine's own frame. The answer is therefore taken by value.
  auto wait = [](SocialManager& self, std::string answer) -> Task {
    co_await WaitSeconds(kOkSuccessDelay);
    // With exceptions off, bad JSON gives a discarded value that is not an object. That,
    // {"status":1} and {"access_token":5} all leave the token empty and end in failed().
    const nlohmann::json reply = nlohmann::json::parse(answer, nullptr, false);
    const auto token = reply.is_object() ? reply.find("access_token") : reply.end();
    self._okAccessToken = token != reply.end() && token->is_string() ? token->get<std::string>() : std::string();
    if (self._okAccessToken.empty()) {
      self.failed("OK answered without an access token", Kind::OK);
      co_return;
    }
    self.SendTokenToBackend(self._okAccessToken, Kind::OK, {}, {});
  };
  startTask(wait(*this, text));
}

// Serves errors and cancellations alike. {"error":"no session"} becomes "OK: no session"; text
// that is not JSON, or has no string under "error", becomes "OK: no sign-in".
void SocialManager::onOkFailure(const std::string& text) {
  const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
  const auto error = reply.is_object() ? reply.find("error") : reply.end();
  failed("OK: " + (error != reply.end() && error->is_string() ? error->get<std::string>() : std::string("no sign-in")),
         Kind::OK);
}

// ---- Facebook -----------------------------------------------------------------------------------

void SocialManager::InitFB() {
  IsFB = true;
  sdk::FacebookSdk* fb = sdks_.facebook;
  if (!fb) {
    failed("Facebook is not available", Kind::FB);
    return;
  }
  // An SDK that is already initialised goes straight to the login; only a first Init looks for an
  // existing session and refreshes its token instead.
  if (fb->IsInitialized()) {
    facebookLogIn();
    return;
  }
  fb->Init(
      [this, alive = lifetimeToken()] {
        if (alive.expired()) return;
        if (!sdks_.facebook->IsLoggedIn()) {
          facebookLogIn();
          return;
        }
        sdks_.facebook->RefreshCurrentAccessToken([this, alive] {
          if (!alive.expired()) sendFacebookToken();
        });
      },
      [](bool) { Log::debug("initHiden"); });
}

void SocialManager::facebookLogIn() {
  sdks_.facebook->LogInWithReadPermissions({"public_profile"}, [this, alive = lifetimeToken()](sdk::FacebookLoginResult r) {
    if (!alive.expired()) facebookAnswer(r);
  });
}

void SocialManager::facebookAnswer(const sdk::FacebookLoginResult& result) {
  if (result.loggedIn) {
    sendFacebookToken();
    return;
  }
  // Only a real error with a text is reported; a cancellation is the player's choice and just
  // takes the failure path.
  if (!result.cancelled && !result.error.empty()) ReportingService::instance().Send(FacebookLoginException(result.error));
  failed(result.cancelled ? std::string("Facebook sign-in cancelled") : "Facebook: " + result.error, Kind::FB);
}

void SocialManager::sendFacebookToken() {
  const std::string token = sdks_.facebook->CurrentAccessToken();
  if (token.empty()) {
    failed("Facebook gave no access token", Kind::FB);
    return;
  }
  SendTokenToBackend(token, Kind::FB, {}, {});
}

void SocialManager::LogOut() {
  if (IsFB && sdks_.facebook) sdks_.facebook->LogOut();
}

// ---- VK -----------------------------------------------------------------------------------------

void SocialManager::AuthVK() {
  if (!sdks_.vk) {
    failed("VK is not available", Kind::VK);
    return;
  }
  sdks_.vk->Login();
}

// Polls because the token may arrive later than the loggedIn event. Started at 100.0, the loop
// ends at 110.0 at the latest, or on the first frame with a token; if one is there already, it
// sends without waiting a frame. The token is read once more after the loop, so one that arrives
// on the deadline frame still counts.
Task SocialManager::waitForVkToken() {
  const double started = Engine::current().time().time;
  while (sdks_.vk->AccessToken().empty() && Engine::current().time().time - started < kVkTokenWait) {
    co_await NextFrame{};
  }
  const std::string token = sdks_.vk->AccessToken();
  if (token.empty()) {
    Log::error("VK token is empty");
    failed("VK gave no access token", Kind::VK);
    co_return;
  }
  SendTokenToBackend(token, Kind::VK, {}, sdks_.vk->UserId());
}

}  // namespace tess::link
