/*
 * Sends the hub's HTTP requests and turns the replies into events and callbacks. The tasks share
 * one pattern: started() makes a Pending, filler() gives the web client a callback that completes
 * it, and the task waits for its done flag before reading the result. Work put off through queue()
 * and callbacks wrapped by guarded() are dropped once this object is gone. The environment's hub
 * is used without a null test, so it must be set; the web client, account, tokens and settings
 * fall back to shared ones.
 */
#include "link/hub_requests.h"

#include "link/account.h"
#include "link/json_fields.h"
#include "link/reporting.h"
#include "link/server_client.h"
#include "link/settings.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"

namespace tess::link {
namespace {

HubRequests* g_instance = nullptr;

// The size test must come first: for a text of two characters and a tail of three the subtraction
// would wrap round and substr would throw.
bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

HubRequests::HubRequests(HubRequestsEnvironment env)
    : env_(std::move(env)) {
  // The dispatcher is settled once here, while the other fallbacks are looked up at each call.
  if (!env_.dispatcher) env_.dispatcher = &Dispatcher::main();
  g_instance = this;
}

HubRequests::~HubRequests() {
  // The newest object is the instance. Destroying an older one must not clear the pointer to its
  // successor.
  if (g_instance == this) g_instance = nullptr;
}

HubRequests* HubRequests::instance() { return g_instance; }

// ---- plumbing ---------------------------------------------------------------------------------

Settings* HubRequests::settings() const { return env_.settings ? env_.settings : Settings::instance(); }
Account& HubRequests::account() const { return env_.account ? *env_.account : Account::current(); }
SessionTokens& HubRequests::tokens() const { return env_.tokens ? *env_.tokens : SessionTokens::current(); }
network::WebClient& HubRequests::web() const { return env_.web ? *env_.web : network::WebClient::shared(); }
net::HttpClient& HubRequests::http() const { return env_.http ? *env_.http : net::HttpClient::shared(); }
std::string HubRequests::playerIdText() const { return std::to_string(env_.hub->playerId()); }
network::Headers HubRequests::sessionHeader() const { return {{"jwt", tokens().JWT}}; }

// The lifetime token is tested when the function runs, not when it is posted, so fn may use this
// object's members. A function still waiting when the object is destroyed is skipped without
// notice.
void HubRequests::queue(std::function<void()> fn) {
  env_.dispatcher->post([alive = lifetimeToken(), fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

// The same protection for a web reply: after destruction neither a success nor a failure callback
// is called.
HubRequests::Done HubRequests::guarded(std::function<void(network::WebResult)> fn) {
  return [alive = lifetimeToken(), fn = std::move(fn)](network::WebResult result) {
    if (!alive.expired()) fn(std::move(result));
  };
}

void HubRequests::report(const std::exception& e) {
  if (env_.report) {
    env_.report(e);
  } else {
    Log::error("hub requests: {}", e.what());
  }
}

// Without a provider the picture is null, so picture handlers must accept null.
image::BitmapPtr HubRequests::defaultPicture(int gender) const {
  return defaultAvatar ? defaultAvatar(gender) : nullptr;
}

void HubRequests::sendForm(std::string url, const network::FormFields& fields, network::Headers headers,
                           std::string_view contentType, Done done, std::optional<std::chrono::milliseconds> timeout) {
  headers.emplace_back("Content-Type", std::string(contentType));
  web().send("POST", std::move(url), std::move(headers), network::encodePairs(fields), std::move(done), timeout);
}

void HubRequests::sendJson(std::string method, std::string url, const Json& body, network::Headers headers,
                           Done done) {
  headers.emplace_back("Content-Type", std::string(network::kJsonContentType));
  web().send(std::move(method), std::move(url), std::move(headers), network::detail::toJsonText(body),
             std::move(done));
}

void HubRequests::get(std::string url, network::Headers headers, Done done) {
  web().send("GET", std::move(url), std::move(headers), {}, std::move(done));
}

std::shared_ptr<HubRequests::Pending> HubRequests::started() { return std::make_shared<Pending>(); }

// The callback shares ownership of the Pending and does not touch this object, so a late reply
// still has a valid place to go. The result is stored before done is set, because the waiting task
// reads it as soon as it sees the flag.
HubRequests::Done HubRequests::filler(const std::shared_ptr<Pending>& pending) {
  return [pending](network::WebResult r) {
    pending->result = std::move(r);
    pending->done = true;
  };
}

// ---- user info --------------------------------------------------------------------------------

TaskHandle HubRequests::post_userInfo(bool inGameplayRequest, float delay) {
  return startTask(userInfo(inGameplayRequest, delay));
}

Task HubRequests::userInfo(bool inGameplayRequest, float delay) {
  // The wait comes first, so that the server has had the time to settle the game it reports on.
  if (delay > 0.f) co_await WaitSeconds(delay);
  Settings* s = settings();
  auto pending = started();
  sendForm(paths().url_user_info(), {{"userId", playerIdText()}, {"platform", Settings::platformName(s)}}, {},
           network::kFormContentType, filler(pending));
  WaitUntil arrived{[pending] { return pending->done; }};
  co_await arrived;
  const network::WebResult& r = pending->result;
  // A failed request ends the task without an event or a log line here; balancesRefresh is the
  // variant that tells its caller.
  if (r.failed()) co_return;
  if (r.text.empty()) {
    Log::error("user info: the reply is empty; the player's data stays as it was");
    co_return;
  }
  std::string problem;
  auto info = fields::parse<UserInfoReply>(r.text, problem);
  if (!info) {
    Log::error("user info: the reply cannot be read: {}", problem);
    co_return;
  }
  // Outside gameplay the level-up request is awaited before the player's data is queued.
  if (!inGameplayRequest) co_await post_getLevelUp();
  // Copied because the queued function can run after this task, and the reply it holds, have
  // ended.
  const UserInfoReply v = *info;
  queue([this, v, inGameplayRequest] {
    // The two zeros and the empty Json are fixed arguments, not values from the reply.
    env_.hub->onUserInfo.raise(v.rate, v.out, v.total, v.red, v.green, v.yellow, 0, v.edge, v.points, v.level, 0,
                               inGameplayRequest, Json());
  });
}

TaskHandle HubRequests::post_refreshBalances(std::function<void(bool refreshed)> done) {
  return startTask(balancesRefresh(std::move(done)));
}

// Makes the same request as userInfo, but asks for no level-up and tells the caller how it went.
Task HubRequests::balancesRefresh(std::function<void(bool)> done) {
  Settings* s = settings();
  auto pending = started();
  sendForm(paths().url_user_info(), {{"userId", playerIdText()}, {"platform", s ? s->osType : "android"}}, {},
           network::kFormContentType, filler(pending));
  WaitUntil arrived{[pending] { return pending->done; }};
  co_await arrived;
  const network::WebResult& r = pending->result;
  // An empty problem means the request itself went through. After a failed one the parse is
  // skipped and info stays empty, so the single branch below handles both a failed request and an
  // unreadable reply.
  std::string problem = r.failed() ? r.errorText() : std::string();
  std::optional<UserInfoReply> info;
  if (problem.empty()) info = fields::parse<UserInfoReply>(r.text, problem);
  if (!info) {
    Log::error("balances: the refresh brought nothing ({}); the balances stay as they were", problem);
    if (done) done(false);
    co_return;
  }
  const UserInfoReply v = *info;
  // On success done runs after onUserInfo has been raised, so its subscribers have already been
  // told of the balances. On failure it is called straight from the task. If this object is
  // destroyed before the queued function runs, done is not called at all.
  queue([this, v, done] {
    env_.hub->onUserInfo.raise(v.rate, v.out, v.total, v.red, v.green, v.yellow, 0, v.edge, v.points, v.level, 0,
                               false, Json());
    if (done) done(true);
  });
}

// ---- account deletion and registration check -------------------------------------------------

void HubRequests::PostDeleteUser(std::function<void()> onSuccess, std::function<void()> onFail) {
  sendJson("POST", paths().url_delete_user(), Json::object(), sessionHeader(),
           guarded([onSuccess = std::move(onSuccess), onFail = std::move(onFail)](network::WebResult r) {
             // Success is judged by the request alone; the body of the reply is not read.
             if (!r.failed()) {
               if (onSuccess) onSuccess();
             } else if (onFail) {
               onFail();
             }
           }));
}

TaskHandle HubRequests::PostRegistrationStandardCheck(std::function<void()> done) {
  return startTask(registrationCheck(std::move(done)));
}

Task HubRequests::registrationCheck(std::function<void()> done) {
  // Input stays off until the reply has come, whatever it brings.
  callIfSet(env_.setInput, false);
  auto pending = started();
  sendJson("POST", paths().url_auth_standard_check(), Json::object(), sessionHeader(),
           filler(pending));
  WaitUntil arrived{[pending] { return pending->done; }};
  co_await arrived;
  const network::WebResult& r = pending->result;
  if (!r.failed()) {
    std::string problem;
    auto reply = fields::parse<AuthStandardCheckResponseBody>(r.text, problem);
    if (!reply) {
      Log::error("registration check: the reply cannot be read: {}", problem);
    } else if (reply->show) {
      // Raised while input is still off and before done is called.
      onRegistrationRequired.raise();
    }
  }
  // Every outcome passes here, including a failed request and an unreadable reply. An early
  // co_return added above would leave input switched off and done uncalled.
  callIfSet(env_.setInput, true);
  if (done) done();
}

// ---- game configuration and festivals -----------------------------------------------------------

TaskHandle HubRequests::GetGameConfig() { return startTask(gameConfig()); }

Task HubRequests::gameConfig() {
  Settings* s = settings();
  // Without settings the zone is the name of the None authorization type, so the parameter is
  // still sent.
  const std::string zone(Settings::authorizationName(s ? s->authType : Settings::AuthorizationType::None));
  const std::string url = paths().url_game_config() + "?userId=" + playerIdText() + "&zone=" + zone +
                          "&platform=" + Settings::platformName(s);
  auto pending = started();
  get(url, {{"version", s ? s->version : std::string()}}, filler(pending));
  WaitUntil arrived{[pending] { return pending->done; }};
  co_await arrived;
  const network::WebResult& r = pending->result;
  if (r.failed()) {
    // A failed request and an unusable reply end alike: the error is reported, the waiting screen
    // hidden and the failure event raised, while onGameConfig is not.
    report(GetGameConfigRequestFailedWithException(r.errorText(), r.status));
    onHideWaitingScreen.raise();
    onGameConfigFailed.raise();
    co_return;
  }
  Json config = Json::parse(r.text, nullptr, false);
  if (config.is_discarded() || !config.is_object()) {
    Log::error("game configuration: the reply is not a JSON object; the configuration in force stays");
    report(GetGameConfigRequestFailedWithException("the reply is not a JSON object", r.status));
    onHideWaitingScreen.raise();
    onGameConfigFailed.raise();
    co_return;
  }
  // Raised directly and not through queue(), so subscribers have the configuration before the
  // festivals are requested.
  env_.hub->onGameConfig.raise(config);
  // The festivals are fetched within this task, so whoever waits for GetGameConfig waits for them
  // too. A failure there does not undo the configuration.
  co_await festivals();
}

TaskHandle HubRequests::GetFestivals() { return startTask(festivals()); }

Task HubRequests::festivals() {
  auto pending = started();
  get(paths().url_get_festivals() + "?userId=" + playerIdText(), {}, filler(pending));
  WaitUntil arrived{[pending] { return pending->done; }};
  co_await arrived;
  const network::WebResult& r = pending->result;
  // No festivals reply leaves everything as it was, without an event; only text that is not JSON
  // is logged and hides the waiting screen.
  if (r.failed() || r.text.empty()) co_return;
  Json list = Json::parse(r.text, nullptr, false);
  if (list.is_discarded()) {
    Log::error("Got exception : GetFestivalsIE");
    onHideWaitingScreen.raise();
    co_return;
  }
  // The shape of the value is not checked, so subscribers must be ready for any valid JSON, even
  // null.
  queue([this, list] { onFestivals.raise(list); });
}

// ---- pictures ---------------------------------------------------------------------------------

void HubRequests::DownloadAvatar(const std::string& url, int gender, PictureHandler requestHandler) {
  // The ending is compared by its exact letters: "a.gif" gets the default picture, "a.GIF" goes on
  // to the download. In this branch the handler runs before the method returns.
  if (url.empty() || endsWith(url, "gif")) {
    if (requestHandler) requestHandler(defaultPicture(gender));
    return;
  }
  net::DownloadTexture(http(), url, paths().caFile(), env_.pictures,
                       [alive = lifetimeToken(), this, gender, handler = std::move(requestHandler)](net::TextureResult r) {
                         // This test must stay ahead of report and defaultPicture, which use the
                         // object.
                         if (alive.expired()) return;
                         if (!r.ok()) {
                           report(network::exceptions::RequestFailedException(r.status, {}, r.error));
                           // A failed download still answers the handler, with the default picture
                           // for the gender.
                           if (handler) handler(defaultPicture(gender));
                           return;
                         }
                         if (handler) handler(r.texture);
                       });
}

void HubRequests::DownloadSignInAvatar(const std::string& url, PictureHandler done) {
  net::DownloadTexture(http(), url, paths().caFile(), env_.pictures,
                       [alive = lifetimeToken(), this, done = std::move(done)](net::TextureResult r) {
                         if (alive.expired()) return;
                         if (!r.ok()) {
                           const std::string line = "Avatar download error::" + r.error;
                           // A given errorLog takes the line in place of the normal log, not in
                           // addition to it.
                           if (env_.errorLog) {
                             env_.errorLog(line);
                           } else {
                             Log::error("{}", line);
                           }
                         }
                         // Called after a failure too, with whatever texture the result holds;
                         // unlike DownloadAvatar, no default picture is put in its place.
                         if (done) done(r.texture);
                       });
}

}  // namespace tess::link
