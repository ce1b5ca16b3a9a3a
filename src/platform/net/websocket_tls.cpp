// The TLS websocket on Boost.Beast over Asio and OpenSSL: the public object, the socket's state
// across open/close/dispose, and how a connection ends. How a connection is set up is in
// websocket_connect.cpp, its reads and writes once open in websocket_traffic.cpp, the shared TLS
// context in tls_client_context.cpp.
//
// dispose(): the owner pointer that events go through is cleared under the event lock. From another
// thread that waits for a running callback to return; from inside a callback the lock is re-entered,
// so it cannot deadlock. After that no event reaches the owner; the teardown itself runs later on
// the network thread.
//
// The outgoing queue is capped (kMaxOutgoingBytes, counting frames queued and frames written but
// not yet taken by the kernel): a peer that stops reading does not make the process hold every
// frame for ever. Past the cap the socket starts closing at once and the connection is failed.

#include <boost/asio/post.hpp>
#include <chrono>
#include <thread>

#include "platform/core/log.h"
#include "platform/net/websocket_core.h"
#include "platform/net/websocket_network_thread.h"

namespace tess::net {
namespace tls_websocket {
namespace {

const char* stateName(WebSocketState s) {
  switch (s) {
    case WebSocketState::None: return "not opened";
    case WebSocketState::Connecting: return "connecting";
    case WebSocketState::Open: return "open";
    case WebSocketState::Closing: return "closing";
    case WebSocketState::Closed: return "closed";
  }
  return "?";
}

}  // namespace

void Connection::hardClose() {
  error_code ignored;
  resolver.cancel();
  connectTimer.cancel();
  keepAliveTimer.cancel();
  closeTimer.cancel();
  beast::get_lowest_layer(stream).shutdown(tcp::socket::shutdown_both, ignored);
  beast::get_lowest_layer(stream).close(ignored);
}

Core::Core(WebSocket& owner, const WebSocketOptions& options)
    : io_(NetworkThread::instance().io()), options_(options), proxy_(options.proxy), owner_(&owner) {}

// --- any thread -----------------------------------------------------------------------------

void Core::open() {
  std::unique_lock lock(mutex_);
  if (disposed_) {
    lock.unlock();
    Log::warning("websocket: open() after dispose() ignored");
    return;
  }
  const auto now = state_.load();
  if (now == WebSocketState::Connecting || now == WebSocketState::Open) {
    lock.unlock();
    Log::warning("websocket: open() ignored: already connecting or open");
    return;
  }
  state_ = WebSocketState::Connecting;
  outbox_.clear();
  outboxBytes_ = 0;
  unsentAtLastTake_ = 0;
  const std::uint64_t gen = ++gen_;
  // Posted under the lock so that the network thread sees open and close in the order they were
  // made, whichever threads made them.
  asio::post(io_, [self = shared_from_this(), gen, proxy = proxy_] { self->startConnect(gen, proxy); });
}

void Core::sendText(std::string text) {
  std::unique_lock lock(mutex_);
  if (state_.load() != WebSocketState::Open) {
    const auto now = state_.load();
    lock.unlock();
    Log::warning("websocket: text frame of {} bytes dropped: the socket is {}", text.size(), stateName(now));
    return;
  }
  if (outboxBytes_ + unsentAtLastTake_ + text.size() > kMaxOutgoingBytes) {
    // The socket closes from here on: later frames are refused as on any closing socket.
    state_ = WebSocketState::Closing;
    asio::post(io_, [self = shared_from_this(), gen = gen_] { self->failIfOverflowed(gen); });
    lock.unlock();
    Log::error("websocket: text frame of {} bytes dropped: the outgoing queue passed {} MB", text.size(),
               kMaxOutgoingBytes / (1024 * 1024));
    return;
  }
  outboxBytes_ += text.size();
  outbox_.push_back(std::move(text));
  if (!wakePending_) {
    wakePending_ = true;
    asio::post(io_, [self = shared_from_this()] { self->pumpWrites(); });
  }
}

void Core::close(std::uint16_t code, std::string reason) {
  std::lock_guard lock(mutex_);
  if (disposed_) return;
  const auto now = state_.load();
  if (now != WebSocketState::Connecting && now != WebSocketState::Open) return;
  state_ = WebSocketState::Closing;
  asio::post(io_, [self = shared_from_this(), gen = gen_, code, reason = std::move(reason)]() mutable {
    self->startClose(gen, code, std::move(reason));
  });
}

void Core::dispose() {
  {
    std::lock_guard events(eventMutex_);
    owner_ = nullptr;
  }
  std::lock_guard lock(mutex_);
  if (disposed_) return;
  disposed_ = true;
  ++gen_;
  state_ = WebSocketState::Closed;
  outbox_.clear();
  outboxBytes_ = 0;
  asio::post(io_, [self = shared_from_this()] { self->teardown(); });
}

bool Core::connectionsReleased() const {
  std::lock_guard made(madeMutex_);
  for (const auto& c : made_) {
    if (!c.expired()) return false;
  }
  return true;
}

void Core::setProxy(std::optional<HttpProxy> proxy) {
  std::lock_guard lock(mutex_);
  proxy_ = std::move(proxy);
}

// --- network thread -------------------------------------------------------------------------

void Core::finish(std::shared_ptr<Connection> c, std::uint16_t code, std::string reason,
                  std::optional<std::string> error, bool hard) {
  if (!c || c->phase == Phase::Finished) return;
  c->phase = Phase::Finished;
  c->connectTimer.cancel();
  c->keepAliveTimer.cancel();
  c->closeTimer.cancel();
  if (hard) c->hardClose();
  if (conn_ == c) conn_.reset();
  {
    std::lock_guard lock(mutex_);
    if (c->gen == gen_) {
      state_ = WebSocketState::Closed;
      outbox_.clear();
      outboxBytes_ = 0;
      unsentAtLastTake_ = 0;
    }
  }
  if (error) {
    // The owner hears of it through the error event and reports it; one line per drop is enough.
    Log::debug("websocket: {}", *error);
    emit("websocket: a handler of the error event", [&](WebSocket& o) { o.onError.raise(*error); });
  } else {
    Log::info("websocket: closed {} ({} {})", c->url.endpointText(), code, reason);
  }
  emit("websocket: a handler of the closed event", [&](WebSocket& o) { o.onClosed.raise(code, reason); });
}

void Core::fail(std::shared_ptr<Connection> c, std::string message, std::uint16_t code) {
  finish(std::move(c), code, message, message, true);
}

void Core::failIfOverflowed(std::uint64_t gen) {
  auto c = conn_;
  if (!isCurrent(c) || c->gen != gen) return;
  fail(c, "the outgoing queue passed " + std::to_string(kMaxOutgoingBytes / (1024 * 1024)) +
              " MB: " + c->url.endpointText() + " is not reading");
}

void Core::teardown() {
  if (auto c = std::exchange(conn_, nullptr)) {
    c->phase = Phase::Finished;
    c->hardClose();
  }
}

// --- the public object ----------------------------------------------------------------------

namespace {

class TlsWebSocket final : public WebSocket {
 public:
  explicit TlsWebSocket(const WebSocketOptions& options) : core_(std::make_shared<Core>(*this, options)) {}
  ~TlsWebSocket() override { core_->dispose(); }

  void open() override { core_->open(); }
  void sendText(std::string text) override { core_->sendText(std::move(text)); }
  void close(std::uint16_t code, std::string reason) override { core_->close(code, std::move(reason)); }
  void dispose() override { core_->dispose(); }
  WebSocketState state() const override { return core_->state(); }
  void setProxy(std::optional<HttpProxy> proxy) override { core_->setProxy(std::move(proxy)); }

  // The handlers of the network thread each hold the core: once only this object does, and the
  // connections are gone, nothing of the socket is left to run.
  bool waitUntilIdle(std::chrono::milliseconds limit) override {
    core_->dispose();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (core_.use_count() > 1 || !core_->connectionsReleased()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace
}  // namespace tls_websocket

std::unique_ptr<WebSocket> makeTlsWebSocket(const WebSocketOptions& options) {
  return std::make_unique<tls_websocket::TlsWebSocket>(options);
}

}  // namespace tess::net
