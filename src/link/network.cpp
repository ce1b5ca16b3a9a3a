/*
 * Builds, sends and logs HTTPS requests, and maps tournament request kinds to addresses.
 * NetworkService joins the environment's base with a path from the table, adds the session token
 * and hands the request to WebClient. WebClient applies the time-outs and CA file, and its
 * completion turns the HTTP reply into a WebResult, logs it and calls the caller back. Success or
 * failure is decided in one place, WebResult::failed, so a status from 1 to 399 counts as success.
 */
#include "link/network.h"

#include <algorithm>
#include <array>

#include "platform/core/number_conversion.h"

namespace tess::network {
namespace {

// Indexed by the numeric value of RequestType, so the order must follow the enum: TournamentTop is
// 4 and finds "/api/tournament/top/". A new kind needs its path at the matching index and a larger
// array size. The trailing slashes differ between entries and go out as written.
constexpr std::array<std::string_view, 10> kRequestPaths = {
    "/api/tournament/v2/list/",
    "/api/tournament/join/",
    "/api/tournament/leave/",
    "/api/tournament/getUser/",
    "/api/tournament/top/",
    "/api/tournament/userPosition/",
    "/api/tournament/history/",
    "/api/tournament/calculation-points/",
    "/api/tournament/room",
    "/api/tournament/leaderboard",
};

// Spelled out as ASCII ranges so that the result does not depend on the locale, as std::isalnum
// would.
bool isUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // char may be signed, and a byte above 0x7F would then shift to a negative index into kHex. As
    // unsigned, 0xC3 gives 12 and 3, so "é" (C3 A9) becomes "%C3%A9". A space becomes "%20", not
    // "+".
    auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string encodePairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    // After the first pair the output holds at least "=", so the separator is right even when a
    // key and its value are both empty.
    if (!out.empty()) out.push_back('&');
    out += percentEncode(key);
    out.push_back('=');
    out += percentEncode(value);
  }
  return out;
}

std::string withQuery(std::string url, const QueryParams& query) {
  // The "?" is added without looking for one, so the url passed in must not already carry a query.
  if (query.empty()) return url;
  return url + "?" + encodePairs(query);
}

std::optional<RequestSettings> RequestSettings::fromJson(const nlohmann::json& json, std::string_view origin) {
  if (!json.is_object()) {
    Log::error("requests: {}: the request settings are not an object", origin);
    return std::nullopt;
  }
  RequestSettings settings;
  // Below a second a request could never complete (and 0.0001 s used to become 0 ms: no time-out
  // at all); above five minutes a stalled request would hold its caller for ever in practice.
  auto readSeconds = [&](const char* key, std::chrono::milliseconds& out) {
    // An absent key keeps the default. A key that is present with null is not a number and refuses
    // the settings.
    auto it = json.find(key);
    if (it == json.end()) return true;
    // Seconds become whole milliseconds before the range check: 1.5 gives 1500 and passes, 0.5
    // gives 500 and is refused, 300 gives 300000 and is just allowed. The empty optional is tested
    // first, so the comparisons never read a missing value.
    const auto ms = it->is_number() ? checkedInteger<std::int64_t>(it->get<double>() * 1000) : std::nullopt;
    if (!ms || *ms < kMinTimeout.count() || *ms > kMaxTimeout.count()) {
      Log::error("requests: {}: \"{}\" must be a number of seconds of at least 1 and at most 300", origin, key);
      return false;
    }
    out = std::chrono::milliseconds(*ms);
    return true;
  };
  // The first fault ends the reading, and no half-filled settings are returned.
  if (!readSeconds("connectTimeoutSeconds", settings.connectTimeout)) return std::nullopt;
  if (!readSeconds("totalTimeoutSeconds", settings.totalTimeout)) return std::nullopt;
  return settings;
}

std::string WebResult::header(std::string_view name) const {
  // Copies the headers into a temporary response to reuse its lookup, so each call costs a copy of
  // the whole list.
  net::HttpResponse reply;
  reply.headers = headers;
  return reply.header(name);
}

std::string WebResult::errorText() const {
  // The server's own words come first, then the transport error; the bare status is left for a
  // reply with an empty body.
  if (!text.empty()) return text;
  if (!error.empty()) return error;
  return "HTTP error " + std::to_string(status);
}

void RequestLog::LogRequestSend(const std::string& api) { Log::debug("request sent: {}", api); }

void RequestLog::LogRequestSuccess(const std::string& api, const std::string& response) {
  Log::debug("request success: {} response: {}", api, response);
}

void RequestLog::LogRequestFail(const std::string& api, int statusCode, const std::string& errorMessage) {
  Log::warning("request failed: {} status code: {} message: {}", api, statusCode, errorMessage);
}

// The HTTP client is kept by reference and must outlive this object. log_ starts out non-null, and
// the sending methods use it without a check.
WebClient::WebClient(net::HttpClient& http, RequestSettings settings, CaFileSource caFile)
    : http_(http), settings_(settings), caFile_(std::move(caFile)), log_(std::make_shared<RequestLog>()) {}

void WebClient::setRequestLog(std::shared_ptr<RequestLog> log) {
  // Null brings back the default log, which keeps log_ non-null.
  log_ = log ? std::move(log) : std::make_shared<RequestLog>();
}

void WebClient::send(std::string method, std::string url, Headers headers, std::string body, Done done,
                     std::optional<std::chrono::milliseconds> timeout) {
  start(std::move(method), std::move(url), std::move(headers), std::move(body), {}, std::move(done), timeout);
}

void WebClient::sendReading(std::string method, std::string url, Headers headers, std::string body, BodyReader read,
                            Done done) {
  start(std::move(method), std::move(url), std::move(headers), std::move(body), std::move(read), std::move(done),
        std::nullopt);
}

// Common path of send and sendReading. The callbacks capture what they need by value and not this
// object, so later changes to the settings or the log do not affect a request already sent.
void WebClient::start(std::string method, std::string url, Headers headers, std::string body, BodyReader read,
                      Done done, std::optional<std::chrono::milliseconds> timeout) {
  log_->LogRequestSend(url);
  net::HttpRequest request;
  request.method = std::move(method);
  // Copied, not moved, because the completion still needs the address for its log line.
  request.url = url;
  request.headers = std::move(headers);
  request.body = std::move(body);
  // A request's own time-out can shorten the connect limit but not lengthen it. With the default
  // 10 s connect limit, a time-out of 3 s gives 3 s for both, while 60 s leaves connecting at 10 s
  // and allows 60 s in total.
  request.connectTimeout = timeout ? std::min(*timeout, settings_.connectTimeout) : settings_.connectTimeout;
  request.totalTimeout = timeout ? *timeout : settings_.totalTimeout;
  // Asked anew for each request, so a change of environment applies from the next one.
  if (caFile_) request.caFile = caFile_();
  net::ReplyReader onReply;
  if (read) {
    onReply = [read = std::move(read)](const net::HttpResponse& r) {
      // Reads the body by reference on the HTTP thread and leaves it in place, so the completion
      // still receives the text. A failed reply never reaches the reader.
      if (r.succeeded()) read(static_cast<int>(r.status), r.body);
    };
  }
  // The log is held by the completion so a replaced log still sees the requests it saw sent.
  http_.send(std::move(request), std::move(onReply), [log = log_, url = std::move(url), done = std::move(done)](net::HttpResponse r) {
    // The response is owned by this callback, so its body and error can be moved out instead of
    // copied.
    WebResult result{static_cast<int>(r.status), std::move(r.body), r.failure, std::move(r.error), {}};
    result.headers = std::move(r.headers);
    if (result.failed()) {
      // Without a reply the text says what went wrong, so the caller's error callback can tell.
      if (result.failure != net::HttpFailure::None && result.text.empty()) result.text = result.error;
      log->LogRequestFail(url, result.status, result.text);
    } else {
      log->LogRequestSuccess(url, result.text);
    }
    if (done) done(std::move(result));
  });
}

// Follows the same steps as start but keeps the reply's text from the log. The address is still
// logged whole, so personal data must not be put in the query.
void WebClient::sendPrivate(std::string method, std::string url, Headers headers, std::string body, Done done) {
  log_->LogRequestSend(url);
  net::HttpRequest request;
  request.method = std::move(method);
  request.url = url;
  request.headers = std::move(headers);
  request.body = std::move(body);
  request.connectTimeout = settings_.connectTimeout;
  request.totalTimeout = settings_.totalTimeout;
  if (caFile_) request.caFile = caFile_();
  http_.send(std::move(request), [log = log_, url = std::move(url), done = std::move(done)](net::HttpResponse r) {
    WebResult result{static_cast<int>(r.status), std::move(r.body), r.failure, std::move(r.error), {}};
    result.headers = std::move(r.headers);
    if (result.failed()) {
      // When no reply came, the transport error is logged; an HTTP error status may come with a
      // personal body, so only the status is shown. The caller gets the full text either way.
      log->LogRequestFail(url, result.status, result.failure != net::HttpFailure::None ? result.error : "(not shown)");
      if (result.failure != net::HttpFailure::None && result.text.empty()) result.text = result.error;
    } else {
      log->LogRequestSuccess(url, "(not shown)");
    }
    if (done) done(std::move(result));
  });
}

WebClient& WebClient::shared() {
  // Created on first use with default time-outs and no CA file source; changes made through the
  // setters affect everyone who uses this client.
  static WebClient client(net::HttpClient::shared());
  return client;
}

namespace detail {

std::string toJsonText(const nlohmann::json& json) {
  // Invalid UTF-8 in a text is replaced rather than thrown on: a body always goes out.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void logUnreadable(const std::string& url, std::string_view what, const std::string& error) {
  Log::error("request {}: the reply cannot be read as {}: {}", url, what, error);
}

}  // namespace detail

void PostForm(WebClient& client, std::string url, const FormFields& fields, Headers headers, WebClient::Done done) {
  // Added after the caller's headers without a search for an existing one, so callers should not
  // pass a content type themselves.
  headers.emplace_back("Content-Type", std::string(kFormContentType));
  client.send("POST", std::move(url), std::move(headers), encodePairs(fields), std::move(done));
}

std::string_view requestPath(RequestType type) {
  // A negative value wraps to a huge index, so the single upper bound check also catches it.
  auto i = static_cast<std::size_t>(type);
  return i < kRequestPaths.size() ? kRequestPaths[i] : std::string_view{};
}

// Paths, tokens and client are held by reference and must outlive the service.
NetworkService::NetworkService(const link::RequestPaths& paths, const link::SessionTokens& tokens, WebClient& client)
    : paths_(paths), tokens_(tokens), client_(client) {
  for (std::size_t i = 0; i < kRequestPaths.size(); ++i) {
    _endpoints.emplace_back(static_cast<RequestType>(i), std::string(kRequestPaths[i]));
  }
}

std::string NetworkService::Url() const { return paths_.route(); }

std::string NetworkService::address(RequestType type) const {
  std::string base = Url();
  // Checked before joining, so an unknown environment gives "" rather than a bare path; callers
  // test only for an empty address.
  if (base.empty()) return {};
  for (const auto& [kind, path] : _endpoints) {
    if (kind == type) return base + path;
  }
  return {};
}

void NetworkService::GetText(RequestType type, const QueryParams& query, TextHandler onSuccess, ErrorHandler onError) {
  std::string url = address(type);
  if (url.empty()) {
    Log::error("tournament service: no address for request kind {}", static_cast<int>(type));
    // With no address the error handler runs before GetText returns, with status 0 as for a
    // request that got no reply.
    if (onError) onError(0, "no address for this request");
    return;
  }
  // The token is read at this moment, so a renewed one is used from the next request on without
  // rebuilding the service.
  client_.send("GET", withQuery(std::move(url), query), {{"jwt", tokens_.JWT}}, {},
               [onSuccess = std::move(onSuccess), onError = std::move(onError)](WebResult result) {
                 // At most one of the two handlers runs, and either may be empty.
                 if (result.failed()) {
                   if (onError) onError(result.status, std::move(result.text));
                 } else if (onSuccess) {
                   onSuccess(result.status, std::move(result.text));
                 }
               });
}

// Works like GetText, with the same early failure. The body is sent exactly as given, so the
// caller must pass finished JSON text.
void NetworkService::PostText(RequestType type, std::string jsonBody, TextHandler onSuccess, ErrorHandler onError) {
  std::string url = address(type);
  if (url.empty()) {
    Log::error("tournament service: no address for request kind {}", static_cast<int>(type));
    if (onError) onError(0, "no address for this request");
    return;
  }
  client_.send("POST", std::move(url), {{"Content-Type", std::string(kJsonContentType)}, {"jwt", tokens_.JWT}},
               std::move(jsonBody),
               [onSuccess = std::move(onSuccess), onError = std::move(onError)](WebResult result) {
                 if (result.failed()) {
                   if (onError) onError(result.status, std::move(result.text));
                 } else if (onSuccess) {
                   onSuccess(result.status, std::move(result.text));
                 }
               });
}

}  // namespace tess::network
