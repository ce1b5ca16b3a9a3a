// The socket's lifecycle: the hub's listener of each socket, making, installing and retiring
// sockets, connecting, and the paced reconnection after a socket ends.
#include <fmt/format.h>

#include "link/server_client.h"
#include "link/settings.h"
#include "platform/core/log.h"
#include "platform/rx/reactive.h"

namespace tess::link {

// One per socket. It tells how the socket's connection ended: a session (the handshake was
// accepted), a handshake refused (the transport opened, the session never started) or a connection
// never made.
class FrontEndManager::SocketListener : public ScClient::IBasicListener {
 public:
  explicit SocketListener(std::weak_ptr<FrontEndManager> hub) : hub_(std::move(hub)) {}

  void OnConnected(ScClient::Socket&) override { opened_.store(true); }
  // The session starts: the main thread notes when, since a session that ends soon after counts
  // as a failed attempt.
  void OnAuthentication(ScClient::Socket& socket, bool) override {
    established_.store(true);
    auto h = hub_.lock();
    if (!h) return;
    h->env_.dispatcher->postTo(hub_, [weak = socket.weak_from_this()](FrontEndManager& hub) {
      auto s = weak.lock();
      if (s && s == hub.socket()) hub.sessionStartedAt_ = hub.env_.clock->now();
    });
  }

  void OnDisconnected(ScClient::Socket& socket) override {
    auto h = hub_.lock();
    if (!h) return;
    using Ending = ConnectionPacing::Ending;
    const Ending how = established_.load() ? Ending::SessionClosed
                       : opened_.load()    ? Ending::HandshakeRefused
                                           : Ending::ConnectFailed;
    h->env_.dispatcher->postTo(hub_, [how, weak = socket.weak_from_this()](FrontEndManager& hub) {
      auto s = weak.lock();
      if (s && s == hub.socket()) hub.socketEnded(how);
    });
  }

  // Only a connection that could not be made is a connect error; an error of a connection that had
  // opened ends in its close, which the pacing reports.
  void OnConnectError(ScClient::Socket&, const std::string& error) override {
    Log::error("socket connection error {}", error);
    if (opened_.load()) return;
    auto h = hub_.lock();
    if (!h) return;
    h->env_.dispatcher->postTo(hub_, [error](FrontEndManager& hub) { hub.onConnectError.raise(error); });
  }

  void OnSetAuthToken(const std::string& token, ScClient::Socket& socket) override {
    auto h = hub_.lock();
    if (!h) return;
    socket.SetAuthToken(token);
    socket.Emit("MobileAuth", Json(1));
    const DeviceFacts facts = h->deviceFacts();
    Json data = Json::object();
    data["device_version"] = facts.osVersion;
    data["device_type"] = facts.osType;
    data["device_model"] = facts.deviceModel;
    data["game_version"] = facts.version;
    data["onesignalId"] = facts.oneSignalId;
    socket.Emit("MobileAuth", data);
  }

 private:
  std::weak_ptr<FrontEndManager> hub_;
  std::atomic<bool> opened_{false};
  std::atomic<bool> established_{false};
};

std::shared_ptr<ScClient::Socket> FrontEndManager::makeSocket(int protocolVersion) {
  ScClient::SocketEnvironment senv;
  senv.factory = env_.factory;
  senv.dispatcher = env_.dispatcher;
  senv.caFile = env_.caFile;
  senv.clock = env_.clock;
  auto s = ScClient::Socket::Create(url_, protocolVersion, std::move(senv));
  if (env_.proxy) s->SetProxy(env_.proxy->host, env_.proxy->port);
  return s;
}

void FrontEndManager::install(std::shared_ptr<ScClient::Socket> s, std::function<void()> onOpen) {
  socketSubs_.clear();
  sessionStartedAt_.reset();
  socketSubs_ += s->OnMessage.subscribe([this] { OnMessage.raise(); });
  if (onOpen) socketSubs_ += s->OnOpened.subscribe(std::move(onOpen));
  s->SetListener(std::make_shared<SocketListener>(weak_from_this()));
  s->On("listen", boundOnMessage());
  s->On("data", boundOnMessage());
  std::shared_ptr<ScClient::Socket> old;
  {
    std::lock_guard lock(linkMutex_);
    old = std::exchange(socket_, s);
  }
  if (old) retire(old);
}

void FrontEndManager::retire(const std::shared_ptr<ScClient::Socket>& s) {
  // Closed and torn down, with its handlers detached, so no callback of the old connection runs later.
  s->Dispose();
}

// Taken on the main thread when a socket is made, since the settings are main-thread state; the
// token handshake that sends them runs on the transport thread.
void FrontEndManager::refreshDeviceFacts() {
  DeviceFacts facts;
  if (env_.deviceFacts) {
    facts = env_.deviceFacts();
  } else if (const Settings* settings = Settings::instance()) {
    facts = DeviceFacts{settings->osVersion, settings->osType, settings->deviceModel, settings->version,
                        settings->OneSignalId};
  }
  std::lock_guard lock(linkMutex_);
  deviceFacts_ = std::move(facts);
}

DeviceFacts FrontEndManager::deviceFacts() const {
  std::lock_guard lock(linkMutex_);
  return deviceFacts_;
}

void FrontEndManager::ConnectSocket() {
  pacing_.reset();
  retryTimer_.reset();
  pendingOnOpen_ = nullptr;
  refreshDeviceFacts();
  const std::string address = env_.socketAddress ? env_.socketAddress() : std::string();
  const std::string token = env_.sessionToken ? env_.sessionToken() : std::string();
  url_ = address + token;
  Log::info("socket: connecting to {}", url_);
  auto s = makeSocket(1);
  s->SetSslCertVerification(false);
  install(s, nullptr);
  s->Connect();
  onFirstLogin.raise();
}

void FrontEndManager::ReconnectSocket(std::function<void()> onOpen) {
  if (retryTimer_) {
    if (onOpen) pendingOnOpen_ = std::move(onOpen);
    return;
  }
  replaceSocket(std::move(onOpen));
}

void FrontEndManager::replaceSocket(std::function<void()> onOpen) {
  auto current = socket();
  if (!current) return;
  const auto st = current->state();
  if (st == net::WebSocketState::Connecting || st == net::WebSocketState::Open) return;
  Log::info("socket: reconnecting");
  refreshDeviceFacts();
  auto s = makeSocket(2);
  s->SetReconnectStrategy(std::make_shared<ScClient::ReconnectStrategy>(1000, 0, 0));
  install(s, std::move(onOpen));
  s->Connect();
}

void FrontEndManager::socketEnded(ConnectionPacing::Ending how) {
  const double sessionSeconds = sessionStartedAt_ ? env_.clock->now() - *sessionStartedAt_ : 0.0;
  sessionStartedAt_.reset();
  const auto next = pacing_.ended(how, sessionSeconds);
  if (next.backOffStep) {
    const std::string error =
        fmt::format("the server refused the connection {} times in a row; the next attempt is in {} s",
                    pacing_.refusalsInRow(), next.delaySeconds);
    Log::error("socket: {}", error);
    onConnectError.raise(error);
  }
  if (next.delaySeconds <= 0.0) {
    replaceSocket(nullptr);
    return;
  }
  retryTimer_ = rx::timer(next.delaySeconds, TimeMode::Unscaled).subscribe([weak = weak_from_this()](std::int64_t) {
    if (auto h = weak.lock()) h->attemptReconnect();
  });
}

void FrontEndManager::attemptReconnect() {
  retryTimer_.reset();
  replaceSocket(std::exchange(pendingOnOpen_, nullptr));
}

void FrontEndManager::DisconnectSocket() {
  if (auto s = socket()) s->Disconnect();
}

// Leaving says goodbye: the server gets a close frame (1000) after the frames already sent, not a
// dropped connection; the wait for its answer is short (ScClient::Socket::kGoodbyeWait).
void FrontEndManager::Disconnect() {
  retryTimer_.reset();
  pendingOnOpen_ = nullptr;
  try {
    if (auto c = channel_user_client()) c->Unsubscribe();
    if (auto c = channel_game_client()) c->Unsubscribe();
    if (auto s = socket()) s->CloseAndDispose();
  } catch (const std::exception& e) {
    report(fmt::format("Disconnect failed: {}", e.what()));
  }
}

void FrontEndManager::Quit() {
  retryTimer_.reset();
  pendingOnOpen_ = nullptr;
  try {
    if (auto s = socket()) s->CloseAndDispose();
  } catch (const std::exception& e) {
    report(fmt::format("closing the socket at quit failed: {}", e.what()));
  }
}

}  // namespace tess::link
