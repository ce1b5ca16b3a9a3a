/*
 * Publishes the friends-game messages on the hub's channels, forwards the matching server events
 * to the hub, and turns payloads and the password reply into records. Forwarding and reading are
 * separate: a notification carries the payload as it came, and the read functions make a record of
 * it. A reader returns no value when something the record cannot do without is missing, so a
 * caller tests the optional before using it.
 */
#include "link/friends_games.h"

#include <climits>

#include <nlohmann/json.hpp>

#include "link/json_fields.h"
#include "link/server_client.h"
#include "platform/core/log.h"

namespace tess::link {
namespace {

// The code is cast to an integer, so the message carries a number. Callers add their own keys to
// the returned object.
Json message(EventType code) { return Json::object({{"event", static_cast<std::int64_t>(code)}}); }

}  // namespace

void sendCreateGame(FrontEndManager& hub) {
  // Without the channel the message is dropped, not kept for later, and the caller gets no result
  // to test; the warning is the only trace.
  auto channel = hub.channel_user_server();
  if (!channel) {
    Log::warning("friends: the player's server channel does not exist; the create message is not sent");
    return;
  }
  channel->Publish(message(EventType::CREATE_FRIENDS_GAME));
}

void sendJoinGame(FrontEndManager& hub, const std::string& password) {
  auto channel = hub.channel_user_server();
  if (!channel) {
    Log::warning("friends: the player's server channel does not exist; the join message is not sent");
    return;
  }
  Json m = message(EventType::JOIN_FRIENDS_GAME);
  m["password"] = password;
  channel->Publish(m);
}

void sendChoosePartner(FrontEndManager& hub, int userId, int partnerId) {
  // This goes through the table's channel, where the two messages above use the player's own.
  auto channel = hub.channel_game_server();
  if (!channel) {
    Log::warning("friends: the table's server channel does not exist; the partner choice is not sent");
    return;
  }
  Json m = message(EventType::CHOOSE_PARTNER);
  m["userId"] = userId;
  m["partnerId"] = partnerId;
  channel->Publish(m);
}

// The argument only selects the overload and is not read. teamUserInfo is not in the list because
// readUserInfo fills it separately.
const fields::FieldList<UserInfo>& fieldsOf(const UserInfo&) {
  using R = UserInfo;
  using fields::field;
  // Allocated once and never freed, so the reference stays valid even while other static objects
  // are destroyed at exit.
  static const fields::FieldList<R>& list = *new fields::FieldList<R>{
      "player",
      {field<&R::rate>("rate"), field<&R::userId>("userId"), field<&R::username>("username"), field<&R::name>("name"),
       field<&R::avatarUrl>("avatarUrl"), field<&R::total>("total"), field<&R::level>("level"),
       field<&R::gender>("gender"), field<&R::isPlayer>("isPlayer"), field<&R::isBot>("isBot"),
       field<&R::isVIP>("isVIP"), field<&R::bagesLevel>("bagesLevel"), field<&R::gifts>("gifts")}};
  return list;
}

const fields::FieldList<FriendLeftData>& fieldsOf(const FriendLeftData&) {
  using R = FriendLeftData;
  using fields::field;
  static const fields::FieldList<R>& list = *new fields::FieldList<R>{
      "friend left", {field<&R::userId>("userId"), field<&R::partner>("partner"), field<&R::master>("master")}};
  return list;
}

std::optional<UserInfo> readUserInfo(const PayloadValue& value) {
  const PayloadMap* m = value.asMap();
  // Only the presence of the id is tested here; the values themselves are left to the lenient read
  // below.
  if (!m || !m->find("userId")) {
    Log::error("friends: a player record without its \"userId\" is skipped");
    return std::nullopt;
  }
  UserInfo u = fields::readLenient<UserInfo>(*m);
  // A team block that is absent or not a map is passed over without a log line; the player is
  // still returned.
  if (const PayloadValue* t = m->find("teamUserInfo"); t && t->asMap()) {
    try {
      // The block is written out as text and parsed again to get the nlohmann::json whose get
      // fills the record. A standard exception from any of these steps lands in the catch below,
      // so a bad team block costs the team and not the player.
      u.teamUserInfo = nlohmann::json::parse(toJson(*t).dump()).get<TeamUserInfoData>();
    } catch (const std::exception& e) {
      Log::error("friends: the player's team block cannot be read ({}); left out", e.what());
    }
  }
  return u;
}

std::optional<FriendJoinedData> readFriendJoined(const PayloadMap& payload) {
  const PayloadValue* info = payload.find("userInfo");
  auto user = info ? readUserInfo(*info) : std::nullopt;
  if (!user) return std::nullopt;
  return FriendJoinedData{std::move(*user)};
}

std::optional<PartnerSelectedData> readPartnerSelected(const PayloadMap& payload) {
  const PayloadValue* users = payload.find("users");
  // A missing "users" and one that is not a list both become null here and are refused together.
  // An empty list passes and gives a record without players.
  const PayloadList* list = users ? users->asList() : nullptr;
  if (!list) {
    Log::error("friends: the partner choice has no list of players; dropped");
    return std::nullopt;
  }
  PartnerSelectedData d;
  for (const auto& e : *list) {
    auto u = readUserInfo(e);
    if (!u) return std::nullopt;  // the seats follow the list's order: a gap would shift them
    d.users.push_back(std::move(*u));
  }
  return d;
}

std::optional<FriendLeftData> readFriendLeft(const PayloadMap& payload) {
  // The record's userId defaults to 0, which could not be told from a 0 that was sent, so absence
  // is caught before reading.
  if (!payload.find("userId")) {
    Log::error("friends: a friend left without a \"userId\"; dropped");
    return std::nullopt;
  }
  return fields::readLenient<FriendLeftData>(payload);
}

std::optional<FriendsGameResponse> readFriendsGameResponse(const std::string& text) {
  // With exceptions turned off, malformed text gives a discarded value. That is not an object
  // either, so "<html>" and "[]" fail the same test below.
  const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
  if (!reply.is_object()) {
    Log::error("friends: the password reply is not a JSON object");
    return std::nullopt;
  }
  FriendsGameResponse r;
  // Returns false only for a value of the wrong kind. A missing or null field is accepted and
  // leaves the default in place.
  auto boolean = [&](const char* key, bool& out) {
    auto it = reply.find(key);
    if (it == reply.end() || it->is_null()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
  };
  auto integer = [&](const char* key, auto& out) {
    auto it = reply.find(key);
    if (it == reply.end() || it->is_null()) return true;
    if (!it->is_number_integer()) return false;
    // Taken at 64 bits so that the range test comes before the narrowing: 99999999999 is refused
    // instead of being cut down to some other 32-bit number.
    const auto v = it->get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<std::int32_t>(v);
    return true;
  };
  std::int32_t red = 0, green = 0, yellow = 0;
  const bool ok = boolean("success", r.success) && boolean("error", r.error) && integer("code", r.code) &&
                  integer("friendsGameTimer", r.friendsGameTimer) && integer("red", red) && integer("green", green) &&
                  integer("yellow", yellow);
  if (!ok) {
    Log::error("friends: the password reply has a field of the wrong kind");
    return std::nullopt;
  }
  if (auto it = reply.find("friendsGamePass"); it != reply.end() && !it->is_null()) {
    if (!it->is_string()) {
      Log::error("friends: the password in the reply is not a text");
      return std::nullopt;
    }
    r.friendsGamePass = it->get<std::string>();
  }
  if (reply.contains("red")) r.red = red;
  if (reply.contains("green")) r.green = green;
  if (reply.contains("yellow")) r.yellow = yellow;
  // Only a successful reply must bring a password and a positive validity; a refusal such as
  // success false with code -1 is returned without them.
  if (r.success && (r.friendsGamePass.empty() || r.friendsGameTimer <= 0)) {
    Log::error("friends: a successful password reply without a password or a validity");
    return std::nullopt;
  }
  return r;
}

void installFriendsGameEvents(FrontEndManager& hub, Dispatcher& dispatcher) {
  // The handlers are stored in the hub, so a shared pointer in them would make the hub keep itself
  // alive. weak_from_this is empty unless a shared_ptr already owns the hub, so install the events
  // after that.
  std::weak_ptr<FrontEndManager> weak = hub.weak_from_this();
  auto forward = [&](EventType code, Event<PayloadMap> FrontEndManager::*event) {
    // The dispatcher is held by reference and must outlive these handlers.
    hub.setHandler(code, [weak, &dispatcher, event](const PayloadMap& payload) {
      // The payload is copied into the posted task, as the handler's reference need not last until
      // the task runs. Subscribers are counted when the task runs, so one added after the frame
      // arrived is still served.
      dispatcher.postTo(weak, [event, payload](FrontEndManager& h) {
        if ((h.*event).subscriberCount() > 0) (h.*event).raise(payload);
      });
    });
  };
  forward(EventType::ALLOW_CREATE_FRIENDS_GAME, &FrontEndManager::onCreateAllow);
  forward(EventType::ALLOW_JOIN_FRIENDS_GAME, &FrontEndManager::onFriendsAllowPlay);
  forward(EventType::FRIENDS_PARTNER_CHOSEN, &FrontEndManager::onPartnerChosen);
  forward(EventType::FRIEND_JOINED, &FrontEndManager::onFriendJoined);
  forward(EventType::FRIEND_LEFT, &FrontEndManager::onFriendLeft);
}

}  // namespace tess::link
