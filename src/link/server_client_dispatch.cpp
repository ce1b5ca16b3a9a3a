// Dispatch: the table of event codes, and every server event, converted to a payload map, through
// the welcome gate to the handler registered for its code.
#include <fmt/format.h>

#include "platform/core/exception_barrier.h"
#include "link/server_client.h"
#include "platform/core/log.h"

namespace tess::link {

namespace {

// One slot of the code table. A code that is never named keeps the defaults: an empty name and
// handled false.
struct CodeInfo {
  std::string_view name;
  bool handled = false;
};

// Evaluated at compile time, so naming a code at or beyond kEventCodeCount stops the build instead
// of writing past the array.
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

// The code comes from the server, so both ends are checked before it is used as an index; -1 fails
// the first test.
bool inTable(std::int32_t code) { return code >= 0 && code < kEventCodeCount; }

}  // namespace

// Empty for a code outside the table and for a gap in it, such as 3.
std::string_view eventTypeName(std::int32_t code) { return inTable(code) ? kCodeTable[code].name : std::string_view{}; }
bool takesHandler(std::int32_t code) { return inTable(code) && kCodeTable[code].handled; }

// The listener holds the hub weakly, so a socket or channel that keeps it does not keep the hub
// alive; once the hub is gone, messages are ignored.
ScClient::Listener FrontEndManager::boundOnMessage(EventSource source) {
  return [weak = weak_from_this(), source](const std::string& name, const Json& data) {
    if (auto h = weak.lock()) h->onMessage(name, data, source);
  };
}

void FrontEndManager::onMessage(const std::string& name, const Json& data, EventSource source) {
  if (name == "listen") {
    onListen();
  } else {
    ServerEventHandler(data, source);
  }
}

void FrontEndManager::ServerEventHandler(const Json& data, EventSource source) {
  ConversionError error;
  auto payload = JsonConversionExtensions::ToDictionary(data, &error);
  if (!payload) {
    Log::error("FrontEndManager: server event dropped: {}", error.message);
    return;
  }
  const PayloadValue* event = payload->find("event");
  // Null when "event" is absent or not an integer. It points into the payload, so it is read
  // before the payload is moved into the queue.
  const std::int64_t* raw = event ? event->asInt() : nullptr;
  if (!raw) {
    Log::error("FrontEndManager: server event dropped: it has no integer \"event\"");
    return;
  }
  // Keeps the low 32 bits: 4294967303 (2^32 + 7) becomes 7, and -1 stays -1.
  const auto code = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(*raw)));
  if (code == static_cast<std::int32_t>(EventType::JWT_CHANGED) && source == EventSource::OtherChannel) {
    Log::error("FrontEndManager: a team token event on a channel other clients publish on; dropped");
    return;
  }

  {
    // Testing the gate and queueing share one lock, which is released before dispatchOpen, so
    // handlers run without gateMutex_. The welcome answer must pass a closed gate, since it is
    // what starts the welcome.
    std::unique_lock lock(gateMutex_);
    if (!welcomed_ && code != static_cast<std::int32_t>(EventType::JOIN_ROOM) &&
        code != static_cast<std::int32_t>(EventType::WELCOME_USER_CB)) {
      delayed_.push_back(HeldEvent{code, std::move(*payload)});
      return;
    }
  }
  dispatchOpen(code, *payload);
}

// The welcome answer is tested first because the table marks it as not handled, and the next check
// would drop it. That check also keeps the index into handlers_ in range.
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
    // The shared copy keeps the handler alive through the call even if its slot is replaced
    // meanwhile, and lets the call run outside the lock.
    handler = handlers_[code];
  }
  if (!handler) {
    Log::debug("FrontEndManager: no handler registered for {} ({}); dropped", code, eventTypeName(code));
    return;
  }
  // The payload is passed by reference and belongs to the caller, so a handler that defers work
  // has to copy out what it needs first.
  runGuarded([&] { return fmt::format("FrontEndManager: the handler of {} ({})", code, eventTypeName(code)); },
              [&] { (*handler)(payload); });
}

}  // namespace tess::link
