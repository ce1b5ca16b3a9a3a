/*
 * Turns the sign-in calls of three social SDK surfaces into one form POST and hands the answer
 * back in each SDK's own shape. The calls meet in StandInProvider::signIn, where readAnswer
 * reduces the reply to a token, a cancellation or an error. OK and Facebook also keep a session
 * flag in the preferences, while VK keeps its results in memory alone. Replies may come after
 * their receiver is gone, so each completion checks a lifetime token before it touches the object.
 * The OK plugin needs Init before the other calls, since without a callback its results are
 * dropped.
 */
#include "platform/sdk/social_standins.h"

#include <random>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/net/http_client.h"

namespace tess::sdk {
namespace {

std::string randomHex(std::size_t digits) {
  std::random_device source;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string out;
  for (std::size_t i = 0; i < digits; ++i) out.push_back("0123456789abcdef"[digit(source)]);
  return out;
}

// Letters, digits and "-._~" pass unchanged and other bytes become "%XX": a space (0x20) gives
// "%20". The loop variable is unsigned because a negative char would index outside kHex.
std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// "ok" gives "standin.ok.session". The value 1 there means signed in; a missing key reads as
// signed out.
std::string sessionKey(std::string_view network) { return "standin." + std::string(network) + ".session"; }

StandInProvider::Answer unavailable() {
  StandInProvider::Answer a;
  a.outcome = StandInProvider::Answer::Outcome::Error;
  a.error = "not available";
  return a;
}

// The outcome starts as Error, so the early returns need only set the text. A cancellation is
// looked for before an error, and an error before a token.
StandInProvider::Answer readAnswer(const net::HttpResponse& r) {
  StandInProvider::Answer a;
  if (!r.succeeded()) {
    a.error = r.failure == net::HttpFailure::None ? "the provider answered " + std::to_string(r.status)
                                                  : "the provider cannot be reached: " + r.error;
    return a;
  }
  // Parsing without exceptions: malformed text yields a discarded value, which is no object and
  // ends in the branch below.
  const nlohmann::json reply = nlohmann::json::parse(r.body, nullptr, false);
  if (!reply.is_object()) {
    a.error = "the provider's answer is not a JSON object";
    return a;
  }
  a.text = r.body;
  if (auto c = reply.find("cancelled"); c != reply.end() && c->is_boolean() && c->get<bool>()) {
    a.outcome = StandInProvider::Answer::Outcome::Cancelled;
    return a;
  }
  // The key's presence is enough, whatever its type: {"error": null} is an error with the text
  // "null".
  if (auto e = reply.find("error"); e != reply.end()) {
    a.error = e->is_string() ? e->get<std::string>() : e->dump();
    return a;
  }
  a.outcome = StandInProvider::Answer::Outcome::Token;
  // A missing or non-string token still leaves the outcome at Token, with accessToken empty.
  if (auto t = reply.find("access_token"); t != reply.end() && t->is_string()) a.accessToken = t->get<std::string>();
  // A numeric id is accepted as well: 42 becomes "42".
  if (auto u = reply.find("user_id"); u != reply.end()) a.userId = u->is_string() ? u->get<std::string>() : u->dump();
  return a;
}

}  // namespace

// ---- provider -----------------------------------------------------------------------------------

StandInProvider::StandInProvider(Config config, Preferences& accounts) : config_(std::move(config)), accounts_(accounts) {}

// The base is asked for anew at each call, so a change of server takes effect at the next sign-in.
bool StandInProvider::available() const { return config_.base && !config_.base().empty(); }

std::string StandInProvider::subject(std::string_view network) {
  const std::string key = "standin." + std::string(network) + ".subject";
  std::string id = accounts_.getString(key);
  // Only a value of the full 16 digits is reused; anything else is replaced by a new account. A
  // failed save is logged and the new id is used all the same.
  if (id.size() == 16) return id;
  id = randomHex(16);
  accounts_.setString(key, id);
  if (!accounts_.save()) Log::warning("social stand-in: the {} account could not be stored", network);
  return id;
}

void StandInProvider::signIn(std::string_view network, std::function<void(Answer)> done) {
  if (!available()) {
    // Here done runs before signIn returns, while with a provider it runs later. Callers must cope
    // with both.
    if (done) done(unavailable());
    return;
  }
  net::HttpRequest request;
  request.method = "POST";
  request.url = config_.base() + std::string(kPath);
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
  request.body = "network=" + percentEncode(network) + "&subject=" + percentEncode(subject(network));
  request.connectTimeout = config_.timeout;
  request.totalTimeout = config_.timeout;
  request.caFile = config_.caFile ? config_.caFile() : std::string();
  request.maxBodyBytes = 64 * 1024;
  net::HttpClient& http = config_.http ? *config_.http : net::HttpClient::shared();
  http.send(std::move(request), [alive = lifetime_.token(), done = std::move(done)](net::HttpResponse r) {
    // After the provider's end the reply is dropped and done is not called at all.
    if (alive.expired() || !done) return;
    done(readAnswer(r));
  });
}

// ---- OK -----------------------------------------------------------------------------------------

void StandInOkPlugin::Init(const std::string&, const std::string&, std::shared_ptr<OkLoginCallback> callback) {
  callback_ = std::move(callback);
}

void StandInOkPlugin::Auth() { signIn(); }

void StandInOkPlugin::CheckToken() {
  // Without the flag the check fails at once and sends nothing. With it a fresh token is
  // requested, since tokens are not stored.
  if (accounts_.getInt(sessionKey("ok")) != 1) {
    if (callback_) callback_->onError(R"({"error":"no session"})");
    return;
  }
  signIn();
}

void StandInOkPlugin::signIn() {
  provider_.signIn("ok", [this, alive = lifetime_.token()](StandInProvider::Answer a) {
    // callback_ is read when the answer arrives, so a later Init redirects a sign-in already under
    // way. The lifetime test must come first, as callback_ belongs to this object.
    if (alive.expired() || !callback_) return;
    switch (a.outcome) {
      case StandInProvider::Answer::Outcome::Token:
        // Stored before the callback runs, so a CheckToken made from inside it finds the session.
        // A cancellation or an error leaves an earlier flag as it was.
        accounts_.setInt(sessionKey("ok"), 1);
        accounts_.save();
        callback_->onSuccess(a.text);
        break;
      case StandInProvider::Answer::Outcome::Cancelled:
        callback_->onCancel(a.text);
        break;
      case StandInProvider::Answer::Outcome::Error:
        // Built as JSON so that quotes in the error text are escaped.
        callback_->onError(nlohmann::json{{"error", a.error}}.dump());
        break;
    }
  });
}

// ---- Facebook -----------------------------------------------------------------------------------

void StandInFacebookSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
  // Set before the callback, which runs inside Init and may ask IsInitialized.
  initialized_ = true;
  if (onInitComplete) onInitComplete();
}

bool StandInFacebookSdk::IsLoggedIn() const { return accounts_.getInt(sessionKey("fb")) == 1; }

void StandInFacebookSdk::LogInWithReadPermissions(std::vector<std::string>, std::function<void(FacebookLoginResult)> done) {
  provider_.signIn("fb", [this, alive = lifetime_.token(), done = std::move(done)](StandInProvider::Answer a) {
    if (alive.expired()) return;
    FacebookLoginResult result;
    if (a.outcome == StandInProvider::Answer::Outcome::Token) {
      token_ = a.accessToken;
      accounts_.setInt(sessionKey("fb"), 1);
      accounts_.save();
      result.loggedIn = true;
    } else {
      // On failure the former token and flag stay. A cancellation leaves result.error empty,
      // because readAnswer returns before it sets one.
      result.cancelled = a.outcome == StandInProvider::Answer::Outcome::Cancelled;
      result.error = a.error;
    }
    if (done) done(result);
  });
}

void StandInFacebookSdk::RefreshCurrentAccessToken(std::function<void()> done) {
  provider_.signIn("fb", [this, alive = lifetime_.token(), done = std::move(done)](StandInProvider::Answer a) {
    if (alive.expired()) return;
    // A failed refresh empties the token but keeps the session flag, so IsLoggedIn may be true
    // without a token. done is called either way and gets no result; the caller has to look at
    // CurrentAccessToken.
    token_ = a.outcome == StandInProvider::Answer::Outcome::Token ? a.accessToken : std::string();
    if (done) done();
  });
}

void StandInFacebookSdk::LogOut() {
  token_.clear();
  accounts_.deleteKey(sessionKey("fb"));
  accounts_.save();
}

// ---- VK -----------------------------------------------------------------------------------------

void StandInVkSdk::Login() {
  provider_.signIn("vk", [this, alive = lifetime_.token()](StandInProvider::Answer a) {
    if (alive.expired()) return;
    switch (a.outcome) {
      case StandInProvider::Answer::Outcome::Token:
        // Token and user id are set before the event, because its listeners get no arguments and
        // read them from here.
        token_ = a.accessToken;
        userId_ = a.userId;
        loggedIn.raise();
        break;
      case StandInProvider::Answer::Outcome::Cancelled:
        loginFailed.raise("cancelled");
        break;
      case StandInProvider::Answer::Outcome::Error:
        loginFailed.raise(a.error);
        break;
    }
  });
}

}  // namespace tess::sdk
