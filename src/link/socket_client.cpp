// The socket's life: creation, the transport's events, opening, reconnecting, closing and retiring,
// and the settings read by the other parts. Its other jobs have their own files:
// socket_client_frame_writing.cpp, socket_client_frame_reading.cpp, socket_client_routing.cpp,
// socket_client_acks.cpp and socket_client_channels.cpp.
#include "link/socket_client.h"

#include "platform/core/exception_barrier.h"
#include "platform/core/log.h"
#include "platform/rx/reactive.h"

namespace tess::link::ScClient {

namespace {

constexpr std::chrono::milliseconds kKeepAlivePing{7000};

const std::string kHashPing = "#1";
const std::string kHashPong = "#2";

}  // namespace

// Creation takes two steps because wire() calls weak_from_this(), which yields an empty pointer
// until a shared_ptr owns the object. Wired from the constructor, every transport event would be
// dropped.
std::shared_ptr<Socket> Socket::Create(std::string url, int protocolVersion, SocketEnvironment env) {
  std::shared_ptr<Socket> socket(new Socket(std::move(url), protocolVersion, std::move(env)));
  socket->wire();
  return socket;
}

Socket::Socket(std::string url, int protocolVersion, SocketEnvironment env) : url_(std::move(url)), env_(std::move(env)) {
  // Version 1 answers with "#1" and "#2"; any other version keeps the ping members as the class
  // initialises them.
  if (protocolVersion == 1) {
    ping_ = kHashPing;
    pong_ = kHashPong;
    hashPingsOnly_ = true;
  }
  if (!env_.dispatcher) env_.dispatcher = &Dispatcher::main();
  if (!env_.clock) {
    // Static, so the pointer stored in env_ stays valid for every socket that shares this clock.
    static const RealClock realTime;
    env_.clock = &realTime;
  }
  net::WebSocketOptions options;
  options.url = url_;
  options.keepAlivePing = kKeepAlivePing;
  options.caFile = env_.caFile;
  // Without a factory, or when it returns null, the object still exists but is inert: Connect()
  // logs and returns, state() says Closed, and the closing calls skip the transport.
  if (env_.factory) socket_ = env_.factory(options);
  if (!socket_) Log::error("socket: no websocket transport could be made");
}

// The transport's events reach the socket behind the exception barrier: whatever a handler does,
// the transport's read loop goes on.
void Socket::wire() {
  if (!socket_) return;
  // A strong pointer in these handlers would form a ring, since the socket owns the transport that
  // calls them, and the destructor would not run. Locking the weak one also keeps the socket alive
  // until the handler returns.
  std::weak_ptr<Socket> weak = weak_from_this();
  transportSubs_ += socket_->onOpened.subscribe([weak] {
    runGuarded("socket: the opening", [&] {
      if (auto s = weak.lock()) s->OnWebsocketConnected();
    });
  });
  transportSubs_ += socket_->onError.subscribe([weak](std::string error) {
    runGuarded("socket: the report of a transport error", [&] {
      if (auto s = weak.lock()) s->OnWebsocketError(error);
    });
  });
  transportSubs_ += socket_->onClosed.subscribe([weak](std::uint16_t code, std::string reason) {
    runGuarded("socket: the closing", [&] {
      if (auto s = weak.lock()) s->OnWebsocketClosed(code, reason);
    });
  });
  transportSubs_ += socket_->onText.subscribe([weak](const std::string& text) {
    runGuarded("socket: the handling of a received frame", [&] {
      if (auto s = weak.lock()) s->OnWebsocketMessageReceived(text);
    });
  });
  transportSubs_ += socket_->onBinary.subscribe([weak](std::vector<std::uint8_t> data) {
    runGuarded("socket: the handling of a received binary frame", [&] {
      if (auto s = weak.lock()) s->OnWebsocketDataReceived(data);
    });
  });
}

Socket::~Socket() {
  // Unsubscribing comes first so that dispose() cannot call back into a half-destroyed socket. The
  // exchange lets just one caller dispose the transport, whether that is Dispose() or this
  // destructor.
  transportSubs_.clear();
  if (socket_ && !disposed_.exchange(true)) socket_->dispose();
}

void Socket::SetReconnectStrategy(std::shared_ptr<IReconnectStrategy> strategy) {
  std::lock_guard lock(mutex_);
  strategy_ = std::move(strategy);
}

void Socket::SetListener(std::shared_ptr<IBasicListener> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

void Socket::SetAuthToken(std::optional<std::string> token) {
  std::lock_guard lock(mutex_);
  authToken_ = std::move(token);
}

std::optional<std::string> Socket::authToken() const {
  std::lock_guard lock(mutex_);
  return authToken_;
}

void Socket::SetProxy(const std::string& host, int port) {
  if (socket_) socket_->setProxy(net::HttpProxy{host, port});
}

void Socket::SetSslCertVerification(bool acceptUntrusted) {
  if (acceptUntrusted) {
    Log::error("socket: accepting untrusted server certificates is refused; verification stays on");
  }
}

std::string Socket::id() const {
  std::lock_guard lock(mutex_);
  return id_;
}

const std::string& Socket::pingText() const { return ping_; }

const std::string& Socket::pongText() const { return pong_; }

net::WebSocketState Socket::state() const { return socket_ ? socket_->state() : net::WebSocketState::Closed; }

std::shared_ptr<IBasicListener> Socket::listener() const {
  std::lock_guard lock(mutex_);
  return listener_;
}

// Works on a copy of the listener taken under the lock, so the call itself runs without mutex_ and
// may use id() or SetAuthToken(). The copy also keeps the listener alive if Detach() drops it
// meanwhile.
void Socket::tellListener(const char* what, const std::function<void(IBasicListener&)>& call) {
  if (auto l = listener()) runGuarded(what, [&] { call(*l); });
}

void Socket::raiseOnMain(Event<> Socket::*event) {
  env_.dispatcher->postTo(weak_from_this(), [event](Socket& s) {
    // Tested when the posted work runs, not when it is posted, so an event still queued at
    // Detach() is not raised.
    if (!s.detached_.load()) (s.*event).raise();
  });
}

// ---- connection --------------------------------------------------------------------------------

void Socket::Connect() {
  if (!socket_ || disposed_.load()) {
    Log::warning("socket: connect ignored, the socket is disposed");
    return;
  }
  const auto st = socket_->state();
  if (st == net::WebSocketState::Connecting || st == net::WebSocketState::Open) {
    Log::info("Socket already connected");
    return;
  }
  socket_->open();
}

void Socket::Reconnect() {
  env_.dispatcher->postTo(weak_from_this(), [](Socket& s) { s.reconnectOnMain(); });
}

// The timer holds the socket only weakly: a socket retired or gone before the interval ends is not
// opened again.
void Socket::reconnectOnMain() {
  // Checked again here because the socket may have been retired after Reconnect() posted this.
  if (detached_.load() || disposed_.load()) return;
  int interval = 0;
  {
    std::lock_guard lock(mutex_);
    if (strategy_) {
      // The strategy updates its values before the interval is read, both under one lock. With no
      // strategy the interval stays 0 and the socket reopens at once.
      strategy_->ProcessValues();
      interval = strategy_->GetReconnectInterval();
    }
  }
  std::weak_ptr<Socket> weak = weak_from_this();
  auto reopen = [weak] {
    auto s = weak.lock();
    if (s && !s->detached_.load()) s->Connect();
  };
  if (interval <= 0) {
    reopen();
    return;
  }
  // A one-shot timer that keeps its own subscription until it has fired.
  auto subscription = std::make_shared<Subscription>();
  // The interval is in milliseconds, so 1500 gives a timer of 1.5 s, in unscaled time. The reset
  // must stay last: dropping the subscription may destroy this closure, and reopen with it.
  auto fire = [subscription, reopen](std::int64_t) mutable {
    reopen();
    subscription.reset();
  };
  *subscription = rx::timer(interval / 1000.0, TimeMode::Unscaled).subscribe(std::move(fire));
}

void Socket::Disconnect() {
  if (socket_ && !disposed_.load()) socket_->close();
}

// The closed event is awaited under no lock of the socket's own: the transport may raise it on
// this thread, from inside close().
void Socket::CloseAndDispose() {
  // Detaching first removes listener and strategy, so the closed event that follows neither
  // reaches the listener nor starts a reconnect. It still fails the pending acks and sets
  // closeSeen_.
  Detach();
  if (socket_ && !disposed_.load()) {
    const auto st = socket_->state();
    if (st == net::WebSocketState::Connecting || st == net::WebSocketState::Open) {
      {
        std::lock_guard lock(closeMutex_);
        // Must be cleared before close(): if the closed event is raised inside that call, clearing
        // afterwards would erase it and the wait would run its full length.
        closeSeen_ = false;
      }
      socket_->close(1000, {});
      std::unique_lock lock(closeMutex_);
      if (!closeSignal_.wait_for(lock, kGoodbyeWait, [this] { return closeSeen_; })) {
        Log::info("socket: no close frame from the server within {} ms", kGoodbyeWait.count());
      }
    }
  }
  Dispose();
}

// The callbacks still waiting for an answer get their "connection closed" error here, before the
// call returns; nothing of the socket runs afterwards.
void Socket::Dispose() {
  // May be called repeatedly, as when CloseAndDispose() is followed by WaitUntilTransportIdle().
  // Once the subscriptions are gone no closed event arrives to fail the pending acks, so that is
  // done explicitly at the end.
  Detach();
  transportSubs_.clear();
  if (socket_ && !disposed_.exchange(true)) socket_->dispose();
  failPendingAcks(/*restartCount=*/false);
}

bool Socket::WaitUntilTransportIdle(std::chrono::milliseconds limit) {
  // Waiting ends the socket for good, as it disposes first. The result is true at once when there
  // is no transport.
  Dispose();
  return !socket_ || socket_->waitUntilIdle(limit);
}

void Socket::Detach() {
  // The flag goes up before anything is torn down, because queued events and reconnect timers look
  // at it when they run. The connection itself stays open; closing it is up to the caller.
  detached_.store(true);
  {
    std::lock_guard lock(mutex_);
    listener_.reset();
    strategy_.reset();
  }
  clearHandlers();
  OnMessage.clear();
  OnOpened.clear();
}

// ---- the transport's events --------------------------------------------------------------------

void Socket::OnWebsocketConnected() {
  raiseOnMain(&Socket::OnOpened);
  startSilenceWatch();
  // Whatever still waits was sent while no connection was open: its frame never left.
  failPendingAcks(/*restartCount=*/true);
  std::optional<std::string> token;
  {
    std::lock_guard lock(mutex_);
    // A successful opening starts the count afresh, so the next loss of connection has all its
    // attempts again.
    if (strategy_) strategy_->SetAttemptsMade(0);
    token = authToken_;
  }
  // Sent after the old acks have been failed, so nothing the handshake leaves waiting is swept
  // away with them, and outside the lock, using the copied token.
  sendHandshake(token);
  tellListener("socket: the listener's OnConnected", [&](IBasicListener& l) { l.OnConnected(*this); });
}

void Socket::OnWebsocketError(const std::string& error) {
  tellListener("socket: the listener's OnConnectError", [&](IBasicListener& l) { l.OnConnectError(*this, error); });
}

void Socket::OnWebsocketClosed(std::uint16_t code, const std::string& reason) {
  Log::debug("socket: closed (code {}{}{})", code, reason.empty() ? "" : ", ", reason);
  failPendingAcks(/*restartCount=*/false);
  tellListener("socket: the listener's OnDisconnected", [&](IBasicListener& l) { l.OnDisconnected(*this); });
  bool reconnect = false;
  {
    std::lock_guard lock(mutex_);
    // Looked up after the listener was told, so a strategy changed or removed in OnDisconnected
    // already counts. After Detach() there is none, and no reconnect follows.
    reconnect = strategy_ && !strategy_->AreAttemptsComplete();
  }
  if (reconnect) Reconnect();
  {
    // Set last, so CloseAndDispose() wakes only when the handling above is finished. Writing it
    // under closeMutex_ keeps the waiter from missing the signal between testing the flag and
    // going to sleep.
    std::lock_guard lock(closeMutex_);
    closeSeen_ = true;
  }
  closeSignal_.notify_all();
}

// Binary frames are dropped after a debug line; only text frames carry on to message handling.
void Socket::OnWebsocketDataReceived(const std::vector<std::uint8_t>& /*data*/) { Log::debug("Data received "); }

}  // namespace tess::link::ScClient
