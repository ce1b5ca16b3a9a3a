/*
 * Signs the player in and turns the server's reply into a running session. A guest first gets an
 * identity from LoginService, while a social kind arrives with an access token; both build a form
 * and meet in send(), which posts it and starts StartConnectIE(). That task waits for the reply,
 * and either ends in fail(), which forgets the stored kind, or remembers the kind, fills the
 * account and tokens, fetches the avatar and connects the socket. StartUp() repeats the kind
 * stored by an earlier run. User input is blocked while the task works, tracked by inputHeld_.
 */
#include "link/sign_in.h"

#include "link/account.h"
#include "link/developer_messages.h"
#include "link/server_client.h"
#include "link/social_manager.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"

namespace tess::link {
namespace {

// Points to the most recently constructed object and does not own it.
SignIn* g_instance = nullptr;

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The social kinds' paths and "zone" values.
struct SocialRoute {
  HubPath path;
  const char* zone;
};

// None and Native have no route; post_socialLogin() relies on the empty result to turn them away.
std::optional<SocialRoute> socialRoute(Settings::AuthorizationType kind) {
  using K = Settings::AuthorizationType;
  switch (kind) {
    case K::OK: return SocialRoute{HubPath::url_auth_ok, "ok"};
    case K::FB: return SocialRoute{HubPath::url_auth_fb, "fb"};
    case K::Apple: return SocialRoute{HubPath::url_auth_apple, "apple"};
    case K::VK: return SocialRoute{HubPath::url_auth_vk, "vk"};
    default: return std::nullopt;
  }
}

}  // namespace

// The sign-in request the reply task waits for.
struct SignIn::Request {
  // Shared by the web callback, which fills it, and the waiting task, which polls `done`. The
  // result has to be stored before the flag is set.
  bool done = false;
  network::WebResult result;
};

SignIn::SignIn(SignInEnvironment env) : env_(std::move(env)) {
  if (!env_.dispatcher) env_.dispatcher = &Dispatcher::main();
  g_instance = this;
}

SignIn::~SignIn() {
  // If the object goes away while a reply is being handled, the task can no longer give input
  // back, so it is done here.
  if (inputHeld_ && services.setInput) services.setInput(true);
  // A newer object may have taken the pointer over, and it must keep it.
  if (g_instance == this) g_instance = nullptr;
}

SignIn* SignIn::instance() { return g_instance; }

// May be null when neither source has settings, so callers check it; the three accessors below
// return references and need no check.
Settings* SignIn::settings() const { return env_.settings ? env_.settings : Settings::instance(); }
Account& SignIn::account() const { return env_.account ? *env_.account : Account::current(); }
SessionTokens& SignIn::tokens() const { return env_.tokens ? *env_.tokens : SessionTokens::current(); }
network::WebClient& SignIn::web() const { return env_.web ? *env_.web : network::WebClient::shared(); }

// Runs `fn` later through the dispatcher, and drops it if this object has been destroyed by then.
// That is why the queued lambdas can capture `this`.
void SignIn::queue(std::function<void()> fn) {
  env_.dispatcher->post([alive = lifetimeToken(), fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

// ---- start-up ---------------------------------------------------------------------------------

void SignIn::StartUp() {
  if (!makeGuestAdapter) Log::error("sign-in: no game-services adapter to sign guests in with");
  StartUp(makeGuestAdapter ? makeGuestAdapter() : nullptr);
}

void SignIn::StartUp(std::unique_ptr<ILogin> guest) {
  // Must precede the switch, because the Native case goes straight to LoginService for an
  // identity.
  LoginService::Instance().Initialize(std::move(guest));
  Settings* s = settings();
  // Without settings the kind counts as None, and the player has to choose a sign-in.
  const Kind stored = s ? s->authType : Kind::None;
  switch (stored) {
    case Kind::None: break;
    case Kind::OK: socialStart(Kind::OK); break;
    case Kind::FB: socialStart(Kind::FB); break;
    case Kind::Native: post_defaultGuestLogin(); break;
    case Kind::Apple: break;  // no Apple sign-in can succeed on this platform
    case Kind::VK: {
      // The object is passed as a parameter, not captured: the lambda is destroyed at the end of
      // this case while the coroutine is still suspended, and captures would die with it.
      auto wait = [](SignIn& self) -> Task {
        co_await NextFrame{};
        self.socialStart(Kind::VK);
      };
      startTask(wait(*this));
      break;
    }
  }
}

// ---- forms ------------------------------------------------------------------------------------

network::FormFields SignIn::guestForm(const LoginResult& identity, const std::string& username, bool male) const {
  // Without settings the device fields are still sent, as empty strings, so the set of fields
  // stays the same.
  const Settings* s = settings();
  network::FormFields form = {
      {"playerId", identity.email},
      {"deviceId", s ? s->deviceUniqueId : std::string()},
      {"name", username},
      {"gender", male ? "0" : "1"},
      {"allowNotifications", "1"},
      {"device_version", s ? s->osVersion : std::string()},
      {"device_type", s ? s->osType : std::string()},
      {"device_model", s ? s->deviceModel : std::string()},
      {"game_version", s ? s->version : std::string()},
      {"onesignalId", s ? s->OneSignalId : std::string()},
      {"firebaseToken", account().firebaseToken},
      {"newLvlupRequired", "true"},
  };
  // Added after the fields the server has always read: without it an e-mail alone would open the account.
  form.emplace_back("identityToken", identity.token);
  return form;
}

network::FormFields SignIn::socialForm(const std::string& accesToken, Kind authType, const AppleUserInfo& apple,
                                       const std::string& vkUserId) const {
  const Settings* s = settings();
  const auto route = socialRoute(authType);
  network::FormFields form;
  // The user id and name fields exist only for these kinds; OK and FB are identified by the access
  // token alone.
  if (authType == Kind::Apple) {
    form.emplace_back("userId", apple.userId);
    // Apple may leave the name out, so a fixed one fills the field.
    form.emplace_back("first_name", apple.firstName.empty() ? std::string("TessarinePlayer") : apple.firstName);
    form.emplace_back("last_name", apple.lastName);
  } else if (authType == Kind::VK) {
    form.emplace_back("userId", vkUserId);
  }
  form.emplace_back("allowNotifications", "1");
  form.emplace_back("access_token", accesToken);
  form.emplace_back("zone", route ? route->zone : "");
  form.emplace_back("deviceId", s ? s->deviceUniqueId : std::string());
  form.emplace_back("device_version", s ? s->osVersion : std::string());
  form.emplace_back("device_type", s ? s->osType : std::string());
  form.emplace_back("device_model", s ? s->deviceModel : std::string());
  form.emplace_back("game_version", s ? s->version : std::string());
  form.emplace_back("onesignalId", s ? s->OneSignalId : std::string());
  form.emplace_back("firebaseToken", account().firebaseToken);
  form.emplace_back("newLvlupRequired", "true");
  return form;
}

void SignIn::PostGuestLogin(std::string username, bool male) {
  // One sign-in at a time: running_ holds the task started by send(), and a second request is
  // dropped, not queued.
  if (running_.running()) {
    Log::warning("sign-in: a sign-in is already running; this one is ignored");
    return;
  }
  LoginService::Instance().Login(
      LoginType::Guest, [alive = lifetimeToken(), this, username = std::move(username), male](LoginResult result) {
        // The identity may arrive after this object is gone, so the token is checked before `this`
        // is used.
        if (alive.expired()) return;
        if (!result.success) {
          queue([this] {
            callIfSet(services.showLoginFailed);
            callIfSet(services.stopLoading, 0.f);
            Log::info("not success");
            DeveloperMessage("not success");
          });
          return;
        }
        // The form is posted only once the identity is known, and Native is the kind remembered if
        // the server accepts it.
        send(env_.paths->url_guest_login(), guestForm(result, username, male), Kind::Native);
      });
}

void SignIn::post_defaultGuestLogin() {
  const Settings* s = settings();
  const auto stored = s ? s->StoredGuestProfile() : std::nullopt;
  // No guest has been accepted on this device yet, so a placeholder name and male are sent.
  if (!stored) {
    PostGuestLogin("default", true);
    return;
  }
  // Stored gender 1 gives male = false, which guestForm() writes as "1" again, so the value
  // survives the round trip.
  PostGuestLogin(stored->name, stored->gender == 0);
}

void SignIn::post_socialLogin(const std::string& accesToken, Kind authType, const AppleUserInfo& appleUserInfo,
                              const std::string& vkUserId) {
  // The route is checked before the running task, so a wrong kind is reported as an error even
  // during another sign-in.
  const auto route = socialRoute(authType);
  if (!route) {
    Log::error("sign-in: {} is not a social kind", Settings::authorizationName(authType));
    return;
  }
  if (running_.running()) {
    Log::warning("sign-in: a sign-in is already running; this one is ignored");
    return;
  }
  send(env_.paths->url(route->path), socialForm(accesToken, authType, appleUserInfo, vkUserId), authType);
}

void SignIn::send(const std::string& url, const network::FormFields& form, Kind kind) {
  callIfSet(services.startLoading, 1);
  auto request = std::make_shared<Request>();
  // The callback holds only the shared request, not `this`, so a reply that comes after this
  // object is destroyed still has a valid place to land.
  network::PostForm(web(), url, form, {}, [request](network::WebResult r) {
    request->result = std::move(r);
    request->done = true;
  });
  // If the reply has already arrived by now, `done` is set and the task's wait condition is true
  // from the start.
  running_ = startTask(StartConnectIE(request, kind));
}

// ---- social kinds -------------------------------------------------------------------------------

void SignIn::socialStart(Kind kind) {
  // Only opens the provider's own flow; no form is posted here, since the access token is not
  // known yet.
  SocialManager* social = SocialManager::instance();
  if (!social) {
    socialFailed(std::string(Settings::authorizationName(kind)) + " is not available");
    return;
  }
  switch (kind) {
    case Kind::OK: social->InitOK(); break;
    case Kind::FB: social->InitFB(); break;
    case Kind::VK: social->AuthVK(); break;
    default: break;
  }
}

void SignIn::socialFailed(const std::string& why) { fail(why, false); }

// ---- the reply --------------------------------------------------------------------------------

void SignIn::fail(const std::string& why, bool okKind) {
  Log::warning("auth fail {}", why);
  // fail() is also reached from socialFailed(), where no reply task may have blocked input, so
  // input is released only if it is held.
  if (inputHeld_) {
    inputHeld_ = false;
    callIfSet(services.setInput, true);
  }
  if (okKind) env_.hub->onAuthOKFailed.raise();
  callIfSet(services.stopLoading, 0.f);
  callIfSet(services.showLoginFailed);
  // With None stored, the next StartUp() does not repeat a sign-in that has just failed.
  if (Settings* s = settings()) s->SetAuthType(Kind::None);
}

// The request is taken by value, so the coroutine frame keeps it alive across the waits and the
// reference `r` below stays valid.
Task SignIn::StartConnectIE(std::shared_ptr<Request> request, Kind kind) {
  callIfSet(services.setInput, false);
  inputHeld_ = true;
  WaitUntil arrived{[request] { return request->done; }};
  co_await arrived;
  const network::WebResult& r = request->result;
  // An empty body counts as a failure even when the transfer itself succeeded, because there is
  // nothing to parse.
  if (r.failed() || r.text.empty()) {
    fail(r.failed() ? r.errorText() : std::string("empty reply"), kind == Kind::OK);
    co_return;
  }
  SignInRead read = readSignInReply(r.text);
  if (read.outcome == SignInRead::Outcome::Refused) {
    fail("the server refused the sign-in: " + read.reason, kind == Kind::OK);
    co_return;
  }
  if (read.outcome == SignInRead::Outcome::Unreadable) {
    fail("the reply cannot be used: " + read.reason, kind == Kind::OK);
    co_return;
  }
  // Accepted: only now is the kind remembered for the next start.
  if (Settings* s = settings()) {
    s->SetAuthType(kind);
    if (kind == Kind::Native) s->SetGuestAuthed();
  }
  // `read.reply` is moved from here on; the rest of the task uses `reply`.
  const SignInReply reply = std::move(read.reply);
  if (Settings* s = settings(); s && kind == Kind::Native) s->SetGuestProfile(reply.displayName(), reply.gender);
  // Runs before the requests and the socket below, so that the tokens and the player id are
  // already in place for them.
  apply(reply);

  const std::string name = reply.displayName();
  const int userId = reply.userId;
  image::BitmapPtr picture;
  // Plain, case-sensitive suffix test: "me.gif" gets the default picture, while "me.GIF" is
  // downloaded.
  if (reply.avatar.empty() || endsWith(reply.avatar, "gif")) {
    picture = env_.requests->defaultAvatar ? env_.requests->defaultAvatar(reply.gender) : nullptr;
  } else {
    // The first member says that the download has ended, the second holds the picture. The flag is
    // separate because a null picture is also a valid end; waiting for a non-null one could last
    // forever.
    auto downloaded = std::make_shared<std::pair<bool, image::BitmapPtr>>(false, nullptr);
    env_.requests->DownloadSignInAvatar(reply.avatar, [downloaded](image::BitmapPtr p) {
      downloaded->second = std::move(p);
      downloaded->first = true;
    });
    WaitUntil arrived{[downloaded] { return downloaded->first; }};
  co_await arrived;
    picture = downloaded->second;
    // A failed download falls back to the same default picture, chosen by gender.
    if (!picture && env_.requests->defaultAvatar) picture = env_.requests->defaultAvatar(reply.gender);
  }
  // Name, id and picture are copied into the lambda, since the task's locals may be gone when it
  // runs.
  queue([this, name, userId, picture] { env_.requests->onUserInfo2.raise(name, userId, picture); });

  env_.requests->post_getLevelUp();
  env_.requests->post_getAllGifts();
  env_.hub->ConnectSocket();
  // A reply without this field leaves the account's current value unchanged.
  if (reply.isDeveloper) account().isDeveloper = *reply.isDeveloper;
  // Input comes back only here on success, so it stays blocked during the avatar download as well.
  inputHeld_ = false;
  callIfSet(services.setInput, true);
}

// The accepted reply into the session, in the order the rest of the client relies on.
void SignIn::apply(const SignInReply& reply) {
  Account& a = account();
  // Both tokens are stored before the team and tournament services start, so those can already
  // read them.
  tokens().JWT = reply.jwt;
  a.userId = reply.userId;
  a.teamUserInfoData = reply.teamInfo;
  tokens().TeamJwt = reply.teamInfo.jwt;
  callIfSet(services.initializeTeams);
  callIfSet(services.initializeTournaments);
  const nlohmann::json notifications = reply.notificationPrize;
  env_.hub->setPlayerId(reply.userId);
  callIfSet(services.setTablePlayerId, reply.userId);
  callIfSet(services.setReportedUserId, reply.userId);
  a.gender = reply.gender;
  a.friendsGamePassword = reply.friendsGamePass;
  a.friendsGamePasswordRemainingTime = reply.friendsGameTimer;
  // Turns the remaining milliseconds into a fixed end time: 90000 gives a moment 90 seconds from
  // now.
  a.friendsGamePasswordEndDate = Account::Clock::now() + std::chrono::milliseconds(reply.friendsGameTimer);
  // Badges and the fast game are optional in the reply; each is handed on only if it is present
  // and a handler is set.
  if (reply.bages && services.parseBadges) services.parseBadges(*reply.bages, reply.bagesLevel);
  if (reply.fastGame && services.processFastGameData) services.processFastGameData(*reply.fastGame);
  // The VIP event is queued ahead of the user info. Both lambdas copy what they need, because
  // `reply` belongs to the sign-in task and may not outlive the queue.
  queue([this, vip = reply.vip, end = reply.vipDt] { env_.hub->onVIPData.raise(vip, end, std::string()); });
  queue([this, r = reply, notifications] {
    env_.hub->onUserInfo.raise(r.rate, r.out, r.total, r.red, r.green, r.yellow, 0, r.edge, r.points, r.level,
                               r.bestScore, false, notifications);
  });
}

}  // namespace tess::link
