#include "platform/net/http_client.h"

#include <cctype>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/core/dispatcher.h"
#include "platform/core/log.h"
#include "platform/core/exception_barrier.h"

namespace tess::net {
namespace {

// A reply body larger than this fails the request.
constexpr std::size_t kMaxBodyBytes = 8 * 1024 * 1024;

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One request in the multi handle.
struct Transfer {
  HttpRequest request;
  ReplyReader read;
  HttpClient::Completion done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string received;
  std::vector<std::pair<std::string, std::string>> receivedHeaders;
  // Why the body was refused part way (too large, out of memory); empty while it is taken.
  std::string refused;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (headers) curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }
};

// Called by libcurl: nothing may be thrown through it. Taking less than was given aborts the
// transfer, which then completes with the reason kept in `refused`.
size_t collectBody(char* data, size_t size, size_t count, void* user) noexcept {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t n = size * count;
  const std::size_t cap = transfer->request.maxBodyBytes != 0
                              ? std::min(transfer->request.maxBodyBytes, kMaxBodyBytes)
                              : kMaxBodyBytes;
  if (transfer->received.size() + n > cap) {
    try {
      transfer->refused = cap == kMaxBodyBytes ? std::string("the reply body is larger than 8 MB")
                                               : "the reply is larger than " + std::to_string(cap) + " bytes";
    } catch (const std::bad_alloc&) {
    }
    return 0;
  }
  try {
    transfer->received.append(data, n);
  } catch (const std::bad_alloc&) {
    transfer->refused = "out of memory for the reply body";
    return 0;
  }
  return n;
}

// Called by libcurl for each header line of each reply (a redirect's or a "100 Continue" too): a
// status line starts the set again, so the final reply's headers are what stays.
size_t collectHeader(char* data, size_t size, size_t count, void* user) noexcept {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t n = size * count;
  try {
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
      transfer->receivedHeaders.clear();
      return n;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || transfer->receivedHeaders.size() >= 200) return n;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    transfer->receivedHeaders.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  } catch (const std::bad_alloc&) {
    transfer->refused = "out of memory for the reply headers";
    return 0;
  }
  return n;
}

// Adds the request's CA file to the store curl has already filled with the system's roots.
CURLcode addExtraRoots(CURL*, void* sslContext, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  if (!store || X509_STORE_load_file(store, transfer->request.caFile.c_str()) != 1) {
    return CURLE_SSL_CACERT_BADFILE;
  }
  return CURLE_OK;
}

HttpFailure classify(CURLcode code) {
  switch (code) {
    case CURLE_OK: return HttpFailure::None;
    case CURLE_OPERATION_TIMEDOUT: return HttpFailure::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_USE_SSL_FAILED: return HttpFailure::Tls;
    default: return HttpFailure::Network;
  }
}

// Strips the query: it may carry values the log must not see.
std::string_view withoutQuery(std::string_view url) { return url.substr(0, url.find('?')); }

}  // namespace

std::string HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key.size() == name.size() &&
        std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return value;
  }
  return {};
}

std::string_view toString(HttpFailure failure) {
  switch (failure) {
    case HttpFailure::None: return "none";
    case HttpFailure::Network: return "network error";
    case HttpFailure::Timeout: return "timed out";
    case HttpFailure::Tls: return "TLS failure";
  }
  return "?";
}

struct HttpClient::Loop {
  explicit Loop(Deliver d) : deliver(std::move(d)) {
    initCurlOnce();
    multi = curl_multi_init();
    thread = std::thread([this] { run(); });
  }

  ~Loop() {
    stopping.store(true);
    curl_multi_wakeup(multi);
    thread.join();
    curl_multi_cleanup(multi);
  }

  void enqueue(std::unique_ptr<Transfer> transfer) {
    {
      std::lock_guard lock(mutex);
      queued.push_back(std::move(transfer));
      ++count;
    }
    curl_multi_wakeup(multi);
  }

  // Loop thread only. Each pass runs behind the exception barrier: whatever it throws (out of
  // memory, a failing deliverer) is logged, and the loop goes on with the next pass.
  void run() {
    std::vector<std::unique_ptr<Transfer>> running;
    while (!stopping.load()) {
      runGuarded("http: the request loop", [&] {
        startQueued(running);
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        finishDone(running);
      });
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Abandon what is left: remove the handles before the multi handle goes.
    for (auto& t : running) curl_multi_remove_handle(multi, t->easy);
    std::lock_guard lock(mutex);
    queued.clear();
    count = 0;
  }

  void startQueued(std::vector<std::unique_ptr<Transfer>>& running) {
    std::deque<std::unique_ptr<Transfer>> batch;
    {
      std::lock_guard lock(mutex);
      batch.swap(queued);
    }
    for (auto& t : batch) {
      bool configured = false;
      runGuarded("http: setting a request up", [&] { configured = configure(*t); });
      if (!configured) {
        complete(std::move(t), CURLE_BAD_FUNCTION_ARGUMENT);
        continue;
      }
      // Kept in `running` before libcurl holds the handle, so a failure in between loses nothing.
      running.push_back(std::move(t));
      if (curl_multi_add_handle(multi, running.back()->easy) != CURLM_OK) {
        auto failed = std::move(running.back());
        running.pop_back();
        complete(std::move(failed), CURLE_FAILED_INIT);
      }
    }
  }

  bool configure(Transfer& t) {
    const HttpRequest& r = t.request;
    for (const auto& [name, value] : r.headers) {
      // A line break would let a value add headers of its own.
      if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
        Log::error("http: refused {} {}: a header contains a line break", r.method, withoutQuery(r.url));
        return false;
      }
    }
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &collectBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &collectHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalTimeout.count()));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!r.caFile.empty()) {
      curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &addExtraRoots);
      curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &t);
    }
    if (r.method == "GET") {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
      if (r.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
      // No "100 Continue" round trip for bodies above 1 KB.
      t.headers = curl_slist_append(t.headers, "Expect:");
    }
    for (const auto& [name, value] : r.headers) {
      std::string line = name + ": " + value;
      t.headers = curl_slist_append(t.headers, line.c_str());
    }
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    return true;
  }

  void finishDone(std::vector<std::unique_ptr<Transfer>>& running) {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      CURLcode code = msg->data.result;
      curl_multi_remove_handle(multi, easy);
      auto it = std::find_if(running.begin(), running.end(), [easy](auto& t) { return t->easy == easy; });
      if (it == running.end()) continue;
      auto transfer = std::move(*it);
      running.erase(it);
      complete(std::move(transfer), code);
    }
  }

  // Hands the transfer's outcome to its deliverer. Never throws: a reply that cannot be read (out
  // of memory) completes as a failure, and a deliverer that throws loses only its own completion.
  void complete(std::unique_ptr<Transfer> t, CURLcode code) noexcept {
    {
      std::lock_guard lock(mutex);
      --count;
    }
    HttpResponse response;
    if (!runGuarded("http: reading a reply", [&] { response = responseOf(*t, code); })) {
      // Only an allocation can fail there; the text fits the string's own storage.
      response = HttpResponse{};
      response.failure = HttpFailure::Network;
      response.error = "out of memory";
    }
    if (!t->done) return;
    if (t->read) runGuarded("http: reading a reply for its caller", [&] { t->read(response); });
    runGuarded("http: the deliverer", [&] {
      deliver([done = std::move(t->done), response = std::move(response)]() mutable { done(std::move(response)); });
    });
  }

  static HttpResponse responseOf(Transfer& t, CURLcode code) {
    HttpResponse response;
    if (!t.refused.empty()) {
      response.failure = HttpFailure::Network;
      response.error = t.refused;
      Log::error("http: {} {} failed: {}", t.request.method, withoutQuery(t.request.url), response.error);
      return response;
    }
    response.failure = classify(code);
    if (response.failure == HttpFailure::None) {
      long status = 0;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      response.status = status;
      response.body = std::move(t.received);
      response.headers = std::move(t.receivedHeaders);
    } else {
      response.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
      Log::warning("http: {} {} {}: {}", t.request.method, withoutQuery(t.request.url), toString(response.failure),
                   response.error);
    }
    return response;
  }

  Deliver deliver;
  CURLM* multi = nullptr;
  std::atomic<bool> stopping{false};
  mutable std::mutex mutex;
  std::deque<std::unique_ptr<Transfer>> queued;
  std::size_t count = 0;
  std::thread thread;
};

HttpClient::Deliver HttpClient::mainThreadDeliver() {
  return [](Task task) { Dispatcher::main().post(std::move(task)); };
}

HttpClient::HttpClient(Deliver deliver) : loop_(std::make_unique<Loop>(std::move(deliver))) {}

HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest request, Completion done) { send(std::move(request), {}, std::move(done)); }

void HttpClient::send(HttpRequest request, ReplyReader read, Completion done) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->read = std::move(read);
  transfer->done = std::move(done);
  loop_->enqueue(std::move(transfer));
}

std::size_t HttpClient::inFlight() const {
  std::lock_guard lock(loop_->mutex);
  return loop_->count;
}

HttpClient& HttpClient::shared() {
  static HttpClient client;
  return client;
}

}  // namespace tess::net
