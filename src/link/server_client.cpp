#include "link/server_client.h"

#include <exception>

#include "link/settings.h"
#include "platform/core/log.h"

namespace tess::link {

namespace {

FrontEndManager* g_instance = nullptr;

struct CodeInfo {
  std::string_view name;
  bool handled = false;
};

constexpr std::array<CodeInfo, kEventCodeCount> makeCodeTable() {
  std::array<CodeInfo, kEventCodeCount> t{};
  auto named = [&](int code, std::string_view name, bool handled) { t[code] = CodeInfo{name, handled}; };
  named(0, "WELCOME_USER", false);
  named(1, "FIND_ROOM", false);
  named(2, "JOIN_ROOM", true);
  named(4, "GET_CARDS", true);
  named(5, "VALID_CARDS", true);
  named(6, "UPDATE_GLOBAL_SCORE", true);
  named(7, "PLAYED_CARD", true);
  named(8, "PLAY", false);
  named(11, "UPDATE_ROUND_SCORE", true);
  named(12, "TALK", true);
  named(14, "WELCOME_USER_CB", false);  // starts the welcome task instead of a handler
  named(16, "PLAYERS_INFO", true);
  named(17, "ANNOUNCEMENT", false);
  named(19, "ANNOUNCEMENT_PUBLIC", true);
  named(21, "ALLOW_PLAY", true);
  named(23, "FIRST_PLAY", true);
  named(24, "FORCE_LEAVE", true);
  named(25, "GIFT_SEND", true);
  named(26, "GIFT_GET", true);
  named(27, "FORCE_LEAVE_USER", true);
  named(30, "NEXT", true);
  named(31, "PARTNER_REPLAY", false);
  named(32, "PARTNER_LEAVE", true);
  named(34, "EMOJI_SEND", false);
  named(35, "EMOJI_GET", true);
  named(36, "CHARGE_USER", true);
  named(56, "OPEN_HEYZAP", false);
  named(57, "GET_TORUNAMENT_LIST", true);
  named(58, "ALLOW_CREATE_FRIENDS_GAME", true);
  named(59, "ALLOW_JOIN_FRIENDS_GAME", true);
  named(60, "FRIENDS_PARTNER_CHOSEN", true);
  named(61, "FRIEND_JOINED", true);
  named(62, "FRIEND_LEFT", true);
  named(63, "CREATE_FRIENDS_GAME", false);
  named(64, "JOIN_FRIENDS_GAME", false);
  named(65, "CHOOSE_PARTNER", false);
  named(66, "FRIENDS_IN_ROOM", false);
  named(67, "JWT_CHANGED", true);
  named(68, "TEAM_NOTIFICATION", true);
  named(69, "TEAM_CHAT", true);
  named(70, "TEAM_REQUEST_NOTIFICATION", false);
  named(71, "BATTLE_UPDATE", true);
  return t;
}

constexpr auto kCodeTable = makeCodeTable();

bool inTable(std::int32_t code) { return code >= 0 && code < kEventCodeCount; }

}  // namespace

std::string_view eventTypeName(std::int32_t code) { return inTable(code) ? kCodeTable[code].name : std::string_view{}; }
bool takesHandler(std::int32_t code) { return inTable(code) && kCodeTable[code].handled; }

// ---- WelcomeDone -----------------------------------------------------------------------------

struct WelcomeDone::State {
  std::weak_ptr<FrontEndManager> hub;
  Dispatcher* dispatcher = nullptr;
  std::uint64_t epoch = 0;
  std::atomic<bool> fired{false};

  void fireNow() {
    if (fired.exchange(true)) return;
    if (auto h = hub.lock()) h->openGate(epoch);
  }
  // A task dropped without reporting its end still ends: the gate opens on the main thread.
  ~State() {
    if (fired.exchange(true) || !dispatcher) return;
    dispatcher->postTo(hub, [epoch = epoch](FrontEndManager& h) { h.openGate(epoch); });
  }
};

void WelcomeDone::operator()() const {
  if (state_) state_->fireNow();
}

// ---- the hub listener ------------------------------------------------------------------------

class FrontEndManager::SocketListener : public ScClient::IBasicListener {
 public:
  explicit SocketListener(std::weak_ptr<FrontEndManager> hub) : hub_(std::move(hub)) {}

  void OnConnected(ScClient::Socket&) override {}
  void OnAuthentication(ScClient::Socket&, bool) override {}

  void OnDisconnected(ScClient::Socket&) override {
    auto h = hub_.lock();
    if (!h) return;
    // Every close leads to one reconnection attempt on the next frame.
    h->env_.dispatcher->postTo(hub_, [](FrontEndManager& hub) { hub.ReconnectSocket(nullptr); });
  }

  void OnConnectError(ScClient::Socket&, const std::string& error) override {
    Log::error("socket connection error {}", error);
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
};

// ---- life --------------------------------------------------------------------------------------

std::shared_ptr<FrontEndManager> FrontEndManager::create(HubEnvironment env) {
  std::shared_ptr<FrontEndManager> hub(new FrontEndManager(std::move(env)));
  if (g_instance) Log::warning("FrontEndManager: a second hub replaces the first as the instance");
  g_instance = hub.get();
  return hub;
}

FrontEndManager* FrontEndManager::instance() { return g_instance; }

FrontEndManager::FrontEndManager(HubEnvironment env) : env_(std::move(env)) {
  if (!env_.dispatcher) env_.dispatcher = &Dispatcher::main();
}

FrontEndManager::~FrontEndManager() {
  if (g_instance == this) g_instance = nullptr;
  socketSubs_.clear();
  std::shared_ptr<ScClient::Socket> s;
  {
    std::lock_guard lock(linkMutex_);
    s = std::move(socket_);
  }
  if (s) s->Dispose();
}

bool FrontEndManager::setHandler(EventType code, EventHandler handler) {
  const auto c = static_cast<std::int32_t>(code);
  if (!takesHandler(c)) {
    Log::error("FrontEndManager: code {} ({}) takes no handler; registration refused", c, eventTypeName(c));
    return false;
  }
  std::lock_guard lock(handlersMutex_);
  handlers_[c] = handler ? std::make_shared<const EventHandler>(std::move(handler)) : nullptr;
  return true;
}

void FrontEndManager::setWelcomeTask(WelcomeTask task) {
  std::lock_guard lock(handlersMutex_);
  welcomeTask_ = task ? std::make_shared<const WelcomeTask>(std::move(task)) : nullptr;
}

void FrontEndManager::setPlayerId(int playerId) { playerId_.store(playerId); }
int FrontEndManager::playerId() const { return playerId_.load(); }

void FrontEndManager::setAccountTeamId(std::optional<int> teamId) {
  std::lock_guard lock(teamMutex_);
  accountTeamId_ = teamId;
}

void FrontEndManager::report(const std::string& what) {
  if (env_.reportException) {
    env_.reportException(what);
  } else {
    Log::error("FrontEndManager: {}", what);
  }
}

void FrontEndManager::OnApplicationResumed() {
  canRepeatListRequest = canRepeatHistoryRequest = canRepeatGetUserRequest = canRepeatTopRequest = true;
}

// ---- connection --------------------------------------------------------------------------------

std::shared_ptr<ScClient::Socket> FrontEndManager::makeSocket(int protocolVersion) {
  ScClient::SocketEnvironment senv;
  senv.factory = env_.factory;
  senv.dispatcher = env_.dispatcher;
  senv.caFile = env_.caFile;
  auto s = ScClient::Socket::Create(url_, protocolVersion, std::move(senv));
  if (env_.proxy) s->SetProxy(env_.proxy->host, env_.proxy->port);
  return s;
}

ScClient::Listener FrontEndManager::boundOnMessage() {
  return [weak = weak_from_this()](const std::string& name, const Json& data) {
    if (auto h = weak.lock()) h->onMessage(name, data);
  };
}

void FrontEndManager::install(std::shared_ptr<ScClient::Socket> s, std::function<void()> onOpen) {
  socketSubs_.clear();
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

void FrontEndManager::DisconnectSocket() {
  if (auto s = socket()) s->Disconnect();
}

void FrontEndManager::Disconnect() {
  try {
    if (auto c = channel_user_client()) c->Unsubscribe();
    if (auto c = channel_game_client()) c->Unsubscribe();
    if (auto s = socket()) s->Dispose();
  } catch (const std::exception& e) {
    report(fmt::format("Disconnect failed: {}", e.what()));
  }
}

void FrontEndManager::Quit() {
  try {
    if (auto s = socket()) s->Disconnect();
  } catch (const std::exception& e) {
    report(fmt::format("closing the socket at quit failed: {}", e.what()));
  }
}

std::shared_ptr<ScClient::Socket> FrontEndManager::socket() const {
  std::lock_guard lock(linkMutex_);
  return socket_;
}

// ---- channels --------------------------------------------------------------------------------

std::optional<ScClient::Channel> FrontEndManager::channel_user_client() const {
  std::lock_guard lock(linkMutex_);
  return userClient_;
}
std::optional<ScClient::Channel> FrontEndManager::channel_user_server() const {
  std::lock_guard lock(linkMutex_);
  return userServer_;
}
std::optional<ScClient::Channel> FrontEndManager::channel_game_client() const {
  std::lock_guard lock(linkMutex_);
  return gameClient_;
}
std::optional<ScClient::Channel> FrontEndManager::channel_game_server() const {
  std::lock_guard lock(linkMutex_);
  return gameServer_;
}
std::optional<ScClient::Channel> FrontEndManager::channel_team_client() const {
  std::lock_guard lock(teamMutex_);
  return teamClient_;
}
std::optional<ScClient::Channel> FrontEndManager::channel_team_server() const {
  std::lock_guard lock(teamMutex_);
  return teamServer_;
}

void FrontEndManager::JoinRoomChannels(const std::string& roomId) {
  auto s = socket();
  if (!s) {
    Log::warning("FrontEndManager: room channels not made, there is no socket");
    return;
  }
  ScClient::Channel client(s, "room_" + roomId + "_client");
  ScClient::Channel server(s, "room_" + roomId + "_server");
  {
    std::lock_guard lock(linkMutex_);
    gameClient_ = client;
    gameServer_ = server;
  }
  client.OnMessage(boundOnMessage());
  client.Subscribe();
}

void FrontEndManager::LeaveRoomChannels() {
  std::optional<ScClient::Channel> client;
  {
    std::lock_guard lock(linkMutex_);
    client = std::exchange(gameClient_, std::nullopt);
    gameServer_.reset();
  }
  if (client) client->Unsubscribe();
}

// A pair exists per connection: one made on an earlier socket is replaced, so team events keep
// arriving after a reconnection. Called at every "listen" (fromListen, the account team id the main
// thread published) and by the teams controller after the player made or joined a team (team id
// from its team info).
void FrontEndManager::SubscribeTeamChannel(bool fromListen) {
  auto s = socket();
  if (!s) return;
  std::lock_guard lock(teamMutex_);
  const bool pairOnThisConnection =
      (teamClient_ && teamClient_->isOn(s.get())) || (teamServer_ && teamServer_->isOn(s.get()));
  if (pairOnThisConnection) return;
  std::optional<int> teamId;
  if (fromListen) {
    teamId = accountTeamId_;
  } else if (env_.teamInfoTeamId) {
    teamId = env_.teamInfoTeamId();
  }
  if (!teamId) return;
  const std::string id = std::to_string(*teamId);
  teamServer_.emplace(s, id + "_team_game_server");
  teamClient_.emplace(s, id + "_team_game_client");
  teamClient_->OnMessage(boundOnMessage());
  teamClient_->Subscribe();
}

void FrontEndManager::UnsubscribeTeamChannel() {
  std::lock_guard lock(teamMutex_);
  if (teamServer_) {
    teamServer_->Unsubscribe();
    teamServer_.reset();
  }
  if (teamClient_) {
    teamClient_->Unsubscribe();
    teamClient_.reset();
  }
}

void FrontEndManager::SendTeamChannelMessage(const Json& data) {
  auto server = channel_team_server();
  if (!server) {
    Log::warning("FrontEndManager: team message dropped, the player has no team channel");
    return;
  }
  server->Publish(data);
}

// ---- dispatch --------------------------------------------------------------------------------

void FrontEndManager::onMessage(const std::string& name, const Json& data) {
  if (name == "listen") {
    onListen();
  } else {
    ServerEventHandler(data);
  }
}

void FrontEndManager::onListen() {
  auto s = socket();
  if (!s) return;
  const std::string player = std::to_string(playerId());
  ScClient::Channel client(s, "user_" + player + "_client");
  ScClient::Channel server(s, "user_" + player + "_server");
  {
    std::lock_guard lock(linkMutex_);
    userClient_ = client;
    userServer_ = server;
  }
  client.OnMessage(boundOnMessage());
  client.Subscribe();
  {
    std::lock_guard lock(gateMutex_);
    welcomed_ = false;
    ++epoch_;
    delayed_.clear();
  }
  env_.dispatcher->postTo(weak_from_this(), [](FrontEndManager& h) { h.onSetWaitingScreen.raise(true); });
  server.Publish(Json::object({{"event", static_cast<std::int64_t>(EventType::WELCOME_USER)}}));
  SubscribeTeamChannel(true);
}

void FrontEndManager::ServerEventHandler(const Json& data) {
  ConversionError error;
  auto payload = JsonConversionExtensions::ToDictionary(data, &error);
  if (!payload) {
    Log::error("FrontEndManager: server event dropped: {}", error.message);
    return;
  }
  const PayloadValue* event = payload->find("event");
  const std::int64_t* raw = event ? event->asInt() : nullptr;
  if (!raw) {
    Log::error("FrontEndManager: server event dropped: it has no integer \"event\"");
    return;
  }
  const auto code = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(*raw)));

  {
    std::unique_lock lock(gateMutex_);
    if (!welcomed_ && code != static_cast<std::int32_t>(EventType::JOIN_ROOM) &&
        code != static_cast<std::int32_t>(EventType::WELCOME_USER_CB)) {
      delayed_.push_back(HeldEvent{code, std::move(*payload)});
      return;
    }
  }
  dispatchOpen(code, *payload);
}

void FrontEndManager::dispatchOpen(std::int32_t code, const PayloadMap& payload) {
  if (code == static_cast<std::int32_t>(EventType::WELCOME_USER_CB)) {
    startWelcome(payload);
    return;
  }
  if (!takesHandler(code)) {
    Log::debug("FrontEndManager: event {} has no handler; dropped", code);
    return;
  }
  std::shared_ptr<const EventHandler> handler;
  {
    std::lock_guard lock(handlersMutex_);
    handler = handlers_[code];
  }
  if (!handler) {
    Log::debug("FrontEndManager: no handler registered for {} ({}); dropped", code, eventTypeName(code));
    return;
  }
  try {
    (*handler)(payload);
  } catch (const std::exception& e) {
    Log::error("FrontEndManager: the handler of {} ({}) failed: {}", code, eventTypeName(code), e.what());
  }
}

void FrontEndManager::startWelcome(const PayloadMap& payload) {
  std::uint64_t epoch = 0;
  {
    std::lock_guard lock(gateMutex_);
    epoch = epoch_;
  }
  env_.dispatcher->postTo(weak_from_this(), [payload, epoch](FrontEndManager& h) {
    auto state = std::make_shared<WelcomeDone::State>();
    state->hub = h.weak_from_this();
    state->dispatcher = h.env_.dispatcher;
    state->epoch = epoch;
    WelcomeDone done(state);
    state.reset();
    std::shared_ptr<const WelcomeTask> task;
    {
      std::lock_guard lock(h.handlersMutex_);
      task = h.welcomeTask_;
    }
    if (!task) {
      done();
      return;
    }
    try {
      (*task)(payload, done);
    } catch (const std::exception& e) {
      Log::error("FrontEndManager: the welcome task failed: {}", e.what());
      done();
    }
  });
}

void FrontEndManager::ContinueDelayedData() {
  std::uint64_t epoch = 0;
  {
    std::lock_guard lock(gateMutex_);
    epoch = epoch_;
  }
  openGate(epoch);
}

// Opens the gate after the welcome task of "listen" number `epoch` has ended. The held-back events
// are taken out of the list under the lock and replayed outside it, in arrival order; events that
// arrive during the replay are still held (the gate opens only once the list is found empty), so a
// live event can never overtake a held-back one. A welcome of an earlier "listen" opens nothing.
void FrontEndManager::openGate(std::uint64_t epoch) {
  {
    std::lock_guard lock(gateMutex_);
    if (epoch != epoch_) return;
  }
  env_.dispatcher->postTo(weak_from_this(), [](FrontEndManager& h) { h.onSetWaitingScreen.raise(false); });
  for (;;) {
    std::vector<HeldEvent> batch;
    {
      std::lock_guard lock(gateMutex_);
      if (epoch != epoch_) return;
      if (delayed_.empty()) {
        welcomed_ = true;
        return;
      }
      batch.swap(delayed_);
    }
    for (const auto& held : batch) dispatchOpen(held.code, held.payload);
  }
}

bool FrontEndManager::welcomed() const {
  std::lock_guard lock(gateMutex_);
  return welcomed_;
}

std::size_t FrontEndManager::heldBackCount() const {
  std::lock_guard lock(gateMutex_);
  return delayed_.size();
}

}  // namespace tess::link
