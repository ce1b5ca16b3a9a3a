// The hub itself: the one instance, handler and welcome task registration, the session facts and
// error reports. Its other jobs have their own files: server_client_connection.cpp (the socket's
// lifecycle and reconnect pacing), server_client_welcome_gate.cpp, server_client_channels.cpp and
// server_client_dispatch.cpp.
#include "link/server_client.h"

#include "platform/core/log.h"

namespace tess::link {

namespace {

// Does not own the hub: the caller's shared pointer from `create` decides how long it lives.
FrontEndManager* g_instance = nullptr;

}  // namespace

std::shared_ptr<FrontEndManager> FrontEndManager::create(HubEnvironment env) {
  // The constructor is private, which rules out `make_shared`. Shared ownership is needed for
  // `weak_from_this` to work.
  std::shared_ptr<FrontEndManager> hub(new FrontEndManager(std::move(env)));
  if (g_instance) Log::warning("FrontEndManager: a second hub replaces the first as the instance");
  g_instance = hub.get();
  return hub;
}

FrontEndManager* FrontEndManager::instance() { return g_instance; }

FrontEndManager::FrontEndManager(HubEnvironment env) : env_(std::move(env)) {
  if (!env_.dispatcher) env_.dispatcher = &Dispatcher::main();
  if (!env_.clock) {
    // Static, so the pointer stored in `env_` stays valid after the constructor returns and hubs
    // can share the clock.
    static const RealClock realTime;
    env_.clock = &realTime;
  }
}

FrontEndManager::~FrontEndManager() {
  // A later hub may have taken the place already; its pointer must not be cleared by the older one
  // going away.
  if (g_instance == this) g_instance = nullptr;
  socketSubs_.clear();
  std::shared_ptr<ScClient::Socket> s;
  {
    std::lock_guard lock(linkMutex_);
    // Moved out under the lock but disposed after it, so nothing that runs during disposal can
    // block on `linkMutex_`.
    s = std::move(socket_);
  }
  if (s) s->Dispose();
}

bool FrontEndManager::setHandler(EventType code, EventHandler handler) {
  const auto c = static_cast<std::int32_t>(code);
  // The code becomes an array index below, so the refusal has to come first.
  if (!takesHandler(c)) {
    Log::error("FrontEndManager: code {} ({}) takes no handler; registration refused", c, eventTypeName(c));
    return false;
  }
  std::lock_guard lock(handlersMutex_);
  // An empty handler clears the slot, and the call still returns true.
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

// Returns an owning copy, so the socket object stays alive for the caller even if the hub replaces
// it meanwhile.
std::shared_ptr<ScClient::Socket> FrontEndManager::socket() const {
  std::lock_guard lock(linkMutex_);
  return socket_;
}

}  // namespace tess::link
