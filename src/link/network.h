#pragma once
// The HTTPS request framework: typed GET and POST requests that send JSON and read the reply into a
// record, the tournament service that maps a request kind to its path, and the web client beneath
// them that the hub's own form requests use too.
//
// Every callback runs on the main thread but a reply reader (`WebClient::sendReading`), which
// runs on the HTTP thread. A request fails, reaching its error callback with the
// HTTP status and the reply text, when no reply came (status 0: refused, timed out, TLS failure),
// when the status is 400 or above, or when the reply cannot be read as the expected record.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "link/json_fields.h"
#include "link/requests.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"

namespace tess::network {

using Headers = std::vector<std::pair<std::string, std::string>>;
// Query pairs, sent in this order.
using QueryParams = std::vector<std::pair<std::string, std::string>>;
// Form fields, sent in this order.
using FormFields = std::vector<std::pair<std::string, std::string>>;
using ErrorHandler = std::function<void(int statusCode, std::string text)>;

// RFC 3986 percent-encoding of UTF-8 text: everything but letters, digits and "-._~".
std::string percentEncode(std::string_view text);
// "key=value&..." with both sides percent-encoded, for queries and form bodies.
std::string encodePairs(const std::vector<std::pair<std::string, std::string>>& pairs);
// `url` + "?" + the encoded pairs; `url` alone when there are none.
std::string withQuery(std::string url, const QueryParams& query);

inline constexpr std::string_view kJsonContentType = "application/json";
inline constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

struct RequestSettings {
  std::chrono::milliseconds connectTimeout{10000};
  std::chrono::milliseconds totalTimeout{15000};

  // The range a configured time-out must lie in.
  static constexpr std::chrono::milliseconds kMinTimeout{1000};
  static constexpr std::chrono::milliseconds kMaxTimeout{300000};

  // Reads {"connectTimeoutSeconds": n, "totalTimeoutSeconds": n} (each optional, from 1 to 300
  // seconds); on a fault logs it and returns nothing.
  static std::optional<RequestSettings> fromJson(const nlohmann::json& json, std::string_view origin);
};

// Where request sends, successes and failures are reported (the request log of the shell). The
// default writes send and success lines at debug level and failures as warnings.
class RequestLog {
 public:
  virtual ~RequestLog() = default;
  virtual void LogRequestSend(const std::string& api);
  virtual void LogRequestSuccess(const std::string& api, const std::string& response);
  virtual void LogRequestFail(const std::string& api, int statusCode, const std::string& errorMessage);
};

struct WebResult {
  int status = 0;  // 0 when no reply came
  std::string text;
  net::HttpFailure failure = net::HttpFailure::None;
  std::string error;  // what went wrong when no reply came
  std::vector<std::pair<std::string, std::string>> headers;  // the reply's headers

  // The value of the first header named `name`, ignoring case; empty when absent.
  std::string header(std::string_view name) const;
  // No reply, or an HTTP error status.
  bool failed() const { return failure != net::HttpFailure::None || status <= 0 || status >= 400; }
  // For a failure: the reply text, what went wrong when no reply came, or "HTTP error <status>".
  std::string errorText() const;
};

// Sends requests through an HttpClient with the timeouts and the extra CA file of the settings,
// reporting each to the request log. Main thread only.
class WebClient {
 public:
  using Done = std::function<void(WebResult)>;
  // Reads a reply that is not a failure (its status and body) on the HTTP thread, before `done`
  // runs on the main thread; it must touch nothing that is main-thread only.
  using BodyReader = std::function<void(int status, const std::string& body)>;
  using CaFileSource = std::function<std::string()>;

  explicit WebClient(net::HttpClient& http, RequestSettings settings = {}, CaFileSource caFile = {});

  // Logs the send, sends, and on completion logs the success or the failure and calls `done`.
  // `timeout`, when given, bounds this request's connection and whole time instead of the settings.
  void send(std::string method, std::string url, Headers headers, std::string body, Done done,
            std::optional<std::chrono::milliseconds> timeout = std::nullopt);
  // The same for a request whose reply carries personal data: the request log gets the address
  // and the status, never the reply's text.
  void sendPrivate(std::string method, std::string url, Headers headers, std::string body, Done done);
  // `send` for a large reply: `read` takes it on the HTTP thread (see BodyReader), `done` runs after.
  void sendReading(std::string method, std::string url, Headers headers, std::string body, BodyReader read,
                   Done done);

  void setSettings(RequestSettings settings) { settings_ = settings; }
  const RequestSettings& settings() const { return settings_; }
  void setCaFileSource(CaFileSource source) { caFile_ = std::move(source); }
  void setRequestLog(std::shared_ptr<RequestLog> log);
  RequestLog& requestLog() const { return *log_; }

  // The process-wide client over net::HttpClient::shared().
  static WebClient& shared();

 private:
  void start(std::string method, std::string url, Headers headers, std::string body, BodyReader read, Done done,
             std::optional<std::chrono::milliseconds> timeout);

  net::HttpClient& http_;
  RequestSettings settings_;
  CaFileSource caFile_;
  std::shared_ptr<RequestLog> log_;
};

namespace detail {

std::string toJsonText(const nlohmann::json& json);
void logUnreadable(const std::string& url, std::string_view what, const std::string& error);

// Reads a successful reply into T and calls `success`; when it does not fit, calls `error` with the
// status and the text instead.
template <class T>
void deliver(const std::string& url, const WebResult& result, const std::function<void(T)>& success,
             const ErrorHandler& error) {
  std::string problem;
  std::optional<T> value = link::fields::parse<T>(result.text, problem);
  if (!value) {
    logUnreadable(url, typeid(T).name(), problem);
    if (error) error(result.status, result.text);
    return;
  }
  if (success) success(std::move(*value));
}

template <class T>
WebClient::Done completion(std::string url, std::function<void(T)> success, ErrorHandler error) {
  return [url = std::move(url), success = std::move(success), error = std::move(error)](WebResult result) {
    if (result.failed()) {
      if (error) error(result.status, std::move(result.text));
      return;
    }
    deliver<T>(url, result, success, error);
  };
}

}  // namespace detail

template <class TResponseBody>
class GetRequest {
 public:
  using SuccessHandler = std::function<void(TResponseBody)>;

  GetRequest(std::string url, SuccessHandler successHandler, ErrorHandler errorHandler,
             WebClient& client = WebClient::shared())
      : _url(std::move(url)),
        _successHandler(std::move(successHandler)),
        _errorHandler(std::move(errorHandler)),
        _client(&client) {}

  void SetRequestHeader(std::string headerName, std::string value) {
    _headers.emplace_back(std::move(headerName), std::move(value));
  }

  void Send() {
    _client->send("GET", _url, _headers, {}, detail::completion<TResponseBody>(_url, _successHandler, _errorHandler));
  }

 private:
  std::string _url;
  SuccessHandler _successHandler;
  ErrorHandler _errorHandler;
  Headers _headers;
  WebClient* _client;
};

// Posts `requestBody` as compact JSON text in UTF-8 with the content type "application/json".
template <class TRequestBody, class KResponseBody>
class PostRequest {
 public:
  using SuccessHandler = std::function<void(KResponseBody)>;

  PostRequest(std::string url, const TRequestBody& requestBody, SuccessHandler successHandler,
              ErrorHandler errorHandler, WebClient& client = WebClient::shared())
      : _url(std::move(url)),
        _body(detail::toJsonText(nlohmann::json(requestBody))),
        _successHandler(std::move(successHandler)),
        _errorHandler(std::move(errorHandler)),
        _client(&client) {
    _headers.emplace_back("Content-Type", std::string(kJsonContentType));
  }

  void SetRequestHeader(std::string headerName, std::string value) {
    _headers.emplace_back(std::move(headerName), std::move(value));
  }

  void Send() {
    _client->send("POST", _url, _headers, _body,
                  detail::completion<KResponseBody>(_url, _successHandler, _errorHandler));
  }

 private:
  std::string _url;
  std::string _body;
  SuccessHandler _successHandler;
  ErrorHandler _errorHandler;
  Headers _headers;
  WebClient* _client;
};

// Posts an HTML form (fields in the given order, UTF-8, percent-encoded) and hands back the raw
// result; the hub's own requests read it themselves.
void PostForm(WebClient& client, std::string url, const FormFields& fields, Headers headers, WebClient::Done done);

enum class RequestType : std::int32_t {
  TournamentList = 0,
  TournamentJoin = 1,
  TournamentLeave = 2,
  TournamentGetUser = 3,
  TournamentTop = 4,
  TournamentUserPosition = 5,
  TournamentHistory = 6,
  TournamentCalculationPoints = 7,
  TournamentRooms = 8,
  TournamentLeaderBoard = 9,
};

// The kinds' paths on the environment's HTTPS base; "" for a value outside the table.
std::string_view requestPath(RequestType type);

// The tournament service's requests. Every one carries the session token in the header "jwt" (the
// server answers a tournament request only for the player it names). The text-level operations are
// virtual so that a caller's tests can answer them; the typed operations read the reply on top of them.
class INetworkService {
 public:
  using TextHandler = std::function<void(int status, std::string text)>;

  virtual ~INetworkService() = default;

  // GET of the kind's address with `query` appended (none when empty).
  virtual void GetText(RequestType type, const QueryParams& query, TextHandler onSuccess, ErrorHandler onError) = 0;
  // POST of `jsonBody` to the kind's address.
  virtual void PostText(RequestType type, std::string jsonBody, TextHandler onSuccess, ErrorHandler onError) = 0;

  template <class T>
  void Get(RequestType type, std::function<void(T)> onSuccess, ErrorHandler onError) {
    GetText(type, {}, reader<T>(type, std::move(onSuccess), onError), onError);
  }

  template <class TBody, class TResponse>
  void Post(RequestType type, const TBody& requestBody, std::function<void(TResponse)> onSuccess,
            ErrorHandler onError) {
    PostText(type, detail::toJsonText(nlohmann::json(requestBody)),
             reader<TResponse>(type, std::move(onSuccess), onError), onError);
  }

  template <class T>
  void GetWithHeader(RequestType type, std::function<void(T)> onSuccess, ErrorHandler onError,
                     const QueryParams& queryParams) {
    GetText(type, queryParams, reader<T>(type, std::move(onSuccess), onError), onError);
  }

 private:
  template <class T>
  static TextHandler reader(RequestType type, std::function<void(T)> onSuccess, ErrorHandler onError) {
    return [type, onSuccess = std::move(onSuccess), onError = std::move(onError)](int status, std::string text) {
      WebResult result{status, std::move(text), net::HttpFailure::None, {}, {}};
      detail::deliver<T>(std::string(requestPath(type)), result, onSuccess, onError);
    };
  }
};

class NetworkService : public INetworkService {
 public:
  NetworkService(const link::RequestPaths& paths, const link::SessionTokens& tokens,
                 WebClient& client = WebClient::shared());

  void GetText(RequestType type, const QueryParams& query, TextHandler onSuccess, ErrorHandler onError) override;
  void PostText(RequestType type, std::string jsonBody, TextHandler onSuccess, ErrorHandler onError) override;

  // The environment's HTTPS base.
  std::string Url() const;
  // The full address of a kind; "" when the environment or the kind is unknown.
  std::string address(RequestType type) const;

 private:
  const link::RequestPaths& paths_;
  const link::SessionTokens& tokens_;
  WebClient& client_;
  std::vector<std::pair<RequestType, std::string>> _endpoints;
};

}  // namespace tess::network
