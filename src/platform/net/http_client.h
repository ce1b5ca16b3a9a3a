#pragma once
// The HTTPS client: one libcurl multi handle driven by a thread of its own. Requests are queued from
// any thread; each completion is handed to a deliverer (by default the main-thread dispatcher), so
// the caller's callback runs on the main thread.
//
// TLS is always verified: against the system's store and, when a request names one, an extra CA
// file (the test server's CA) added beside it. Every request has a connect and a total timeout; a
// request that runs out of time completes with status 0 and HttpFailure::Timeout.
//
// Headers are never logged: they may carry session tokens.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tess::net {

enum class HttpFailure {
  None,      // an HTTP reply arrived (whatever its status)
  Network,   // no reply: refused, reset, name not resolved, bad address
  Timeout,   // the connect or the total timeout ran out
  Tls,       // the TLS handshake or the certificate check failed
};

std::string_view toString(HttpFailure failure);

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PUT, DELETE
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // sent as is for every method but GET
  std::chrono::milliseconds connectTimeout{10000};
  std::chrono::milliseconds totalTimeout{15000};
  // Extra trusted roots (PEM), beside the system's store. Empty: the system's store alone.
  std::string caFile;
  // A reply body longer than this ends the transfer as a network failure; 0: no limit.
  std::size_t maxBodyBytes = 0;
};

struct HttpResponse;

// Runs on the loop's thread once a request has ended, before its completion is handed on: a large
// reply is read there (parsed into records the completion then takes) instead of on the caller's
// thread. It may touch nothing that belongs to another thread; what it throws is logged and the
// completion runs all the same.
using ReplyReader = std::function<void(const HttpResponse&)>;

struct HttpResponse {
  long status = 0;  // HTTP status; 0 when no reply arrived
  std::string body;
  HttpFailure failure = HttpFailure::None;
  std::string error;  // what went wrong, for failures; empty otherwise
  // The final reply's header lines as name and value (names as sent, values trimmed), in order.
  std::vector<std::pair<std::string, std::string>> headers;

  // The value of the first header named `name` (compared ignoring case); empty when absent.
  std::string header(std::string_view name) const;
  // A reply arrived and its status is below 400.
  bool succeeded() const { return failure == HttpFailure::None && status > 0 && status < 400; }
};

class HttpClient {
 public:
  using Task = std::function<void()>;
  // Hands a completion to the thread that should run it.
  using Deliver = std::function<void(Task)>;
  using Completion = std::function<void(HttpResponse)>;

  // Posts completions to tess::Dispatcher::main().
  static Deliver mainThreadDeliver();

  explicit HttpClient(Deliver deliver = mainThreadDeliver());
  // Stops the loop thread. Requests still running are abandoned: their completions never run.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Any thread. Queues the request; `done` runs once, through the deliverer, when it ends.
  void send(HttpRequest request, Completion done);
  // The same, with `read` run on the loop's thread on the outcome before `done` is handed on.
  void send(HttpRequest request, ReplyReader read, Completion done);

  // Requests queued or running.
  std::size_t inFlight() const;

  // The process-wide client, delivering on the main thread; made at first use.
  static HttpClient& shared();

 private:
  struct Loop;
  std::unique_ptr<Loop> loop_;
};

}  // namespace tess::net
