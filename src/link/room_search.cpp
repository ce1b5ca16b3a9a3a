/*
 * Publishes the player's search requests on his server channel and turns the server's answers into
 * notifications. Each answer is read and checked where it arrives, then posted to the dispatcher
 * as copied values. The posted work refers to the hub weakly, so a pending answer does not keep it
 * alive.
 */
#include "link/room_search.h"

#include <cstdio>
#include <ctime>

#include "link/server_client.h"
#include "platform/core/log.h"

namespace tess::link {

void sendFindRoom(FrontEndManager& hub, const std::string& roomType, const std::optional<std::string>& tournamentId,
                  bool battle) {
  auto channel = hub.channel_user_server();
  if (!channel) {
    Log::warning("find room: the player's server channel does not exist; not sent");
    return;
  }
  Json message = Json::object();
  message["event"] = static_cast<std::int64_t>(EventType::FIND_ROOM);
  // The field is always present: the id as text, or the literal false outside a tournament.
  message["tournament"] = tournamentId ? Json(*tournamentId) : Json(false);
  message["battle"] = battle;
  message["roomType"] = roomType;
  channel->Publish(message);
}

void sendStopWaiting(FrontEndManager& hub) {
  auto channel = hub.channel_user_server();
  if (!channel) {
    Log::warning("stop waiting: the player's server channel does not exist; not sent");
    return;
  }
  channel->Publish(Json::object({{"event", static_cast<std::int64_t>(EventType::FORCE_LEAVE_USER)}}));
}

std::optional<std::chrono::system_clock::time_point> parseDateTime(std::string_view text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  int used = 0;
  const std::string copy(text);
  // `%n` stores the characters consumed and is not counted in the 6. Requiring 19, the length of
  // "2031-01-01T00:00:00", refuses short forms such as "2031-1-1T0:0:0" and makes `substr(19)`
  // below valid.
  if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 || used != 19) {
    return std::nullopt;
  }
  // Second 60 admits a leap second; `timegm` carries it into the next minute.
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
  std::string_view rest = text.substr(19);
  if (!rest.empty() && rest.front() == '.') {
    // Starts at 1 to count the dot, so 1 after the loop means a dot without digits. For ".250Z" it
    // ends at 4 and leaves "Z"; the fraction itself is discarded.
    std::size_t digits = 1;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 1) return std::nullopt;
    rest.remove_prefix(digits);
  }
  int offsetMinutes = 0;
  if (rest == "Z" || rest.empty()) {
  } else if (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && rest[3] == ':') {
    int oh = 0, om = 0;
    if (std::sscanf(std::string(rest.substr(1)).c_str(), "%2d:%2d", &oh, &om) != 2) return std::nullopt;
    // "+03:30" gives 210 minutes, which are subtracted at the end: 12:00+03:30 is 08:30 UTC.
    offsetMinutes = (rest[0] == '+' ? 1 : -1) * (oh * 60 + om);
  } else {
    return std::nullopt;
  }
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // `timegm` reads the fields as UTC, where `mktime` would apply the machine's time zone.
  const std::time_t utc = timegm(&tm);
  return std::chrono::system_clock::from_time_t(utc) - std::chrono::minutes(offsetMinutes);
}

std::optional<AllowPlay> readAllowPlay(const PayloadMap& payload) {
  const PayloadValue* allow = payload.find("allowPlay");
  const bool* value = allow ? allow->asBool() : nullptr;
  if (!value) {
    Log::error("allow play: \"allowPlay\" is missing or not a boolean; the answer is dropped");
    return std::nullopt;
  }
  AllowPlay a;
  a.allowPlay = *value;
  if (a.allowPlay) {
    a.roomType = Convert_ToString(payload.find("roomType"));
  } else {
    a.error = Convert_ToInt32(payload.find("message"));
  }
  // An unreadable time costs only this field; the answer itself is still delivered.
  if (const PayloadValue* until = payload.find("blockedUntil"); until && until->asText()) {
    a.blockedUntil = parseDateTime(*until->asText());
    if (!a.blockedUntil) Log::warning("allow play: \"blockedUntil\" is not a date and time");
  }
  return a;
}

void RoomSearchEvents::install(FrontEndManager& hub, Dispatcher& dispatcher) {
  // The hub stores these handlers, so a strong pointer here would make it own itself. The
  // dispatcher is held by reference and must outlive them.
  std::weak_ptr<FrontEndManager> weak = hub.weak_from_this();
  hub.setHandler(EventType::ALLOW_PLAY, [weak, &dispatcher](const PayloadMap& payload) {
    auto a = readAllowPlay(payload);
    if (!a) return;
    dispatcher.postTo(weak, [a = *a](FrontEndManager& h) {
      if (h.onAllowPlay.subscriberCount() == 0) return;
      h.onAllowPlay.raise(a.allowPlay, a.roomType, a.error, false, a.blockedUntil);
    });
  });
  hub.setHandler(EventType::JOIN_ROOM, [joined = joinRoom_, weak, &dispatcher](const PayloadMap& payload) {
    const std::string roomId = Convert_ToString(payload.find("roomId"));
    if (roomId.empty()) {
      Log::error("join room: the event has no room id; dropped");
      return;
    }
    auto h = weak.lock();
    if (!h) return;
    // Done before posting, so subscribers told of the room find its channels already made.
    h->JoinRoomChannels(roomId);
    dispatcher.postTo(weak, [joined, roomId](FrontEndManager&) { joined->raise(roomId); });
  });
}

}  // namespace tess::link
