#pragma once
// The search for a table on the player's own server channel and the server's answers to it: the
// find-room and stop-waiting messages, the allow-play answer (ALLOW_PLAY, 21) and the room the
// player was placed in (JOIN_ROOM, 2, handled even while the welcome gate is closed). The answers
// are read on the transport thread and handed to the main thread.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "link/payload.h"
#include "platform/core/dispatcher.h"
#include "platform/core/event.h"

namespace tess::link {

class FrontEndManager;

// {"event": 1, "tournament": <id or false>, "battle": <bool>, "roomType": <text>} on
// "user_<id>_server"; not sent when that channel does not exist.
void sendFindRoom(FrontEndManager& hub, const std::string& roomType, const std::optional<std::string>& tournamentId,
                  bool battle);
// {"event": 27} on "user_<id>_server".
void sendStopWaiting(FrontEndManager& hub);

// "2031-01-01T00:00:00Z" or with fractions of a second and an offset; nothing for other text.
std::optional<std::chrono::system_clock::time_point> parseDateTime(std::string_view text);

struct AllowPlay {
  bool allowPlay = false;
  std::string roomType;
  int error = 0;
  std::optional<std::chrono::system_clock::time_point> blockedUntil;
};
// Reads an allow-play payload; nothing (logged) when "allowPlay" is not a boolean.
std::optional<AllowPlay> readAllowPlay(const PayloadMap& payload);

class RoomSearchEvents {
 public:
  // Registers the ALLOW_PLAY and JOIN_ROOM handlers of `hub`. The allow-play answer reaches the
  // hub's onAllowPlay; the room reaches onJoinRoom, after its channels were made.
  void install(FrontEndManager& hub, Dispatcher& dispatcher);

  // Main thread: the room id.
  const Event<std::string>& onJoinRoom() const { return *joinRoom_; }

 private:
  // Shared with the handler, which the transport thread may still hold after this object has gone.
  std::shared_ptr<Event<std::string>> joinRoom_ = std::make_shared<Event<std::string>>();
};

}  // namespace tess::link
