#pragma once
// Friends games: the three socket messages (create a table, join one by its password, choose the
// partner), the five server events that answer them (58 to 62), read on the transport thread and
// raised on the main thread through the hub's notifications, and the records the table reads from
// the joined-friend and partner-chosen events.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/payload.h"
#include "link/team_records.h"
#include "platform/core/dispatcher.h"

namespace tess::link {

class FrontEndManager;

// {"event": 63} on "user_<id>_server".
void sendCreateGame(FrontEndManager& hub);
// {"event": 64, "password": ...} on "user_<id>_server".
void sendJoinGame(FrontEndManager& hub, const std::string& password);
// {"event": 65, "userId": own id, "partnerId": ...} on the table's "room_<id>_server"; not sent
// without that channel.
void sendChoosePartner(FrontEndManager& hub, int userId, int partnerId);

// A player as the friends events describe him.
struct UserInfo {
  float rate = 0;
  std::int32_t userId = 0;
  std::string username;
  std::string name;
  std::string avatarUrl;
  std::int32_t total = 0;
  std::int32_t level = 0;
  std::int32_t gender = 0;
  bool isPlayer = false;
  bool isBot = false;
  bool isVIP = false;
  std::int32_t bagesLevel = 0;
  std::vector<std::int32_t> gifts;
  std::optional<TeamUserInfoData> teamUserInfo;
};

struct FriendJoinedData {
  UserInfo userInfo;
};

// The table's players as the server orders them (the first entry is the game master's).
struct PartnerSelectedData {
  std::vector<UserInfo> users;
};

struct FriendLeftData {
  std::int32_t userId = 0;
  bool partner = false;
  bool master = false;
};

// The reply of the friends-game password request. The balances are those the server reports after
// the purchase ("red", "green", "yellow"), for the ones it sends.
struct FriendsGameResponse {
  bool success = false;
  bool error = false;
  std::int32_t code = 0;
  std::string friendsGamePass;
  std::int32_t friendsGameTimer = 0;  // milliseconds of validity
  std::optional<std::int32_t> red, green, yellow;
};
// Nothing (logged) when the text is not a JSON object or a field has the wrong kind.
std::optional<FriendsGameResponse> readFriendsGameResponse(const std::string& text);

// Nothing (logged) when the payload lacks the record or its player id.
// Read leniently (payload.h); the team block of a player is read strictly, and left out when it
// cannot be read.
const fields::FieldList<UserInfo>& fieldsOf(const UserInfo&);
const fields::FieldList<FriendLeftData>& fieldsOf(const FriendLeftData&);
std::optional<UserInfo> readUserInfo(const PayloadValue& value);
std::optional<FriendJoinedData> readFriendJoined(const PayloadMap& payload);
std::optional<PartnerSelectedData> readPartnerSelected(const PayloadMap& payload);
std::optional<FriendLeftData> readFriendLeft(const PayloadMap& payload);

// Registers the handlers of the events 58 to 62: each payload reaches the matching notification of
// the hub (onCreateAllow, onFriendsAllowPlay, onPartnerChosen, onFriendJoined, onFriendLeft) on the
// main thread, when it has subscribers.
void installFriendsGameEvents(FrontEndManager& hub, Dispatcher& dispatcher);

}  // namespace tess::link
