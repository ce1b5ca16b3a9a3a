/*
 * Builds the JSON payloads of the player's moves and requests and publishes them on the hub's game
 * or player channel. The functions in the messages namespace only turn arguments into a payload,
 * or into an empty optional when a card or bid has no form. The senders call them, log and stop on
 * an empty result, and hand the rest to toGame or toUser, which look up the channel at that
 * moment. A true result therefore means that the message was given to Publish, not that the server
 * accepted the move. Keys appear in the order of assignment, so the order of these statements is
 * part of the format.
 */
#include "table/table_messages.h"

#include <cstdint>

#include "link/server_client.h"
#include "platform/core/log.h"
#include "table/card_deserializer.h"

namespace tess::table {

namespace messages {

namespace {

// The enum goes out as its number, as in "event":8.
Json eventCode(link::EventType code) { return Json(static_cast<std::int64_t>(code)); }

// The move's own keys, then the default data, then the code.
Json move(Json own, const MoveDefaults& defaults, link::EventType code) {
  // The own keys are already in the object, so these three land behind them: {"card":"k"} becomes
  // {"card":"k","roomId":"r17","state":58,"event":8}.
  own["roomId"] = defaults.roomId;
  own["state"] = defaults.state;
  own["event"] = eventCode(code);
  return own;
}

// Only a missing id gives false; an id that is present but empty would still go out as a string.
Json tournamentValue(const std::optional<std::string>& tournamentId) {
  return tournamentId ? Json(*tournamentId) : Json(false);
}

}  // namespace

std::optional<Json> card(Card card, const MoveDefaults& defaults) {
  const std::string_view letter = CardDeserializer::GetCard(card);
  // A suit or rank outside the deck, such as suit 4 or rank 8, has no letter and so gives no
  // message.
  if (letter.empty()) return std::nullopt;
  Json own = Json::object();
  own["card"] = std::string(letter);
  return move(std::move(own), defaults, link::EventType::PLAY);
}

std::optional<Json> bid(int talkNumber, int cardType, bool isCapout, const MoveDefaults& defaults) {
  // Both ends are inclusive: 8 and 63 pass while 7 and 64 do not, and suit 4 passes while 5 and -1
  // do not.
  if (talkNumber < kMinBid || talkNumber > kMaxBid || cardType < 0 || cardType > kNoTrump) return std::nullopt;
  Json bazarInfo = Json::object();
  bazarInfo["talkNumber"] = talkNumber;
  bazarInfo["cardType"] = cardType;
  // An ordinary bid has no "isCapout" key at all, rather than one set to false.
  if (isCapout) bazarInfo["isCapout"] = true;
  Json own = Json::object();
  own["bazarInfo"] = std::move(bazarInfo);
  return move(std::move(own), defaults, link::EventType::TALK);
}

Json talk(bool Pass, bool isContra, bool isRecontra, const MoveDefaults& defaults) {
  Json bazarInfo = Json::object();
  // The first flag that is set wins, in the order pass, contra, recontra, so at most one key is
  // written. With none set, "bazarInfo" goes out as an empty object.
  if (Pass) {
    bazarInfo["Pass"] = true;
  } else if (isContra) {
    bazarInfo["isContra"] = true;
  } else if (isRecontra) {
    bazarInfo["isRecontra"] = true;
  }
  Json own = Json::object();
  own["bazarInfo"] = std::move(bazarInfo);
  return move(std::move(own), defaults, link::EventType::TALK);
}

// The flag is negative: true declines the offer and false announces.
Json announce(bool cancel, const MoveDefaults& defaults) {
  Json own = Json::object();
  own["cancel"] = cancel;
  return move(std::move(own), defaults, link::EventType::ANNOUNCEMENT);
}

Json findRoom(std::string_view roomType, const std::optional<std::string>& tournamentId, bool battle) {
  Json m = Json::object();
  m["event"] = eventCode(link::EventType::FIND_ROOM);
  m["tournament"] = tournamentValue(tournamentId);
  m["battle"] = battle;
  m["roomType"] = std::string(roomType);
  return m;
}

Json forceLeave(std::optional<int> partnerId) {
  Json m = Json::object();
  m["event"] = eventCode(link::EventType::FORCE_LEAVE);
  if (partnerId) m["partnerId"] = *partnerId;
  return m;
}

Json gift(int giftId, int receiverId) {
  Json m = Json::object();
  m["event"] = eventCode(link::EventType::GIFT_SEND);
  m["giftId"] = giftId;
  m["receiverId"] = receiverId;
  return m;
}

Json stopWaiting() {
  Json m = Json::object();
  m["event"] = eventCode(link::EventType::FORCE_LEAVE_USER);
  return m;
}

Json partnerReplay(int partnerId, std::string_view roomType, const std::optional<std::string>& tournamentId,
                   bool battle) {
  Json m = Json::object();
  m["event"] = eventCode(link::EventType::PARTNER_REPLAY);
  m["partnerId"] = partnerId;
  m["roomType"] = std::string(roomType);
  m["tournament"] = tournamentValue(tournamentId);
  m["battle"] = battle;
  return m;
}

Json emoji(int emojiId) {
  Json m = Json::object();
  m["event"] = eventCode(link::EventType::EMOJI_SEND);
  m["emojiId"] = emojiId;
  m["chat"] = false;
  return m;
}

// Shares the event code and the "emojiId" key with emoji(); only "chat" tells a phrase from an
// emoji, so the two number ranges may overlap.
Json dialogue(int dialogueId) {
  Json m = Json::object();
  m["event"] = eventCode(link::EventType::EMOJI_SEND);
  m["emojiId"] = dialogueId;
  m["chat"] = true;
  return m;
}

}  // namespace messages

// ---- senders ----------------------------------------------------------------------------------

link::FrontEndManager* TableMessages::hub() const { return hub_ ? hub_ : link::FrontEndManager::instance(); }

// Tests the same condition as toGame(), but says nothing about whether a particular card or bid
// has a form.
bool TableMessages::canSendMoves() const {
  auto* h = hub();
  return h && h->channel_game_server().has_value();
}

bool TableMessages::toGame(std::string_view what, const link::Json& message) const {
  auto* h = hub();
  // A missing hub and a missing channel both end as an empty optional and share the error below.
  // The lookup is repeated for each message because joining and leaving a room changes the answer.
  auto channel = h ? h->channel_game_server() : std::nullopt;
  if (!channel) {
    Log::error("table: the {} message is not sent: there is no game channel", what);
    return false;
  }
  channel->Publish(message);
  return true;
}

// The player's channel does not depend on a room, so a room can be asked for before one is joined.
bool TableMessages::toUser(std::string_view what, const link::Json& message) const {
  auto* h = hub();
  auto channel = h ? h->channel_user_server() : std::nullopt;
  if (!channel) {
    Log::error("table: the {} message is not sent: there is no player channel", what);
    return false;
  }
  channel->Publish(message);
  return true;
}

bool TableMessages::sendCard(Card card, const MoveDefaults& defaults) const {
  auto message = messages::card(card, defaults);
  // The form is checked before the channel, so a card outside the deck is logged as such even when
  // no room is joined.
  if (!message) {
    Log::error("table: no card message for suit {} rank {}: not a card of the deck", card.cardType, card.cardNumber);
    return false;
  }
  return toGame("card", *message);
}

bool TableMessages::sendTalk(int talkNumber, int cardType, bool isCapout, const MoveDefaults& defaults) const {
  auto message = messages::bid(talkNumber, cardType, isCapout, defaults);
  if (!message) {
    Log::error("table: the bid {} in suit {} is not sent: bids run from {} to {} in suits 0 to {}", talkNumber,
               cardType, kMinBid, kMaxBid, kNoTrump);
    return false;
  }
  return toGame("bid", *message);
}

// The argument types pick the overload: two ints and a bool make a bid, three bools make this
// call. Every combination of flags has a form, so only a missing channel can fail here.
bool TableMessages::sendTalk(bool Pass, bool isContra, bool isRecontra, const MoveDefaults& defaults) const {
  return toGame("bid", messages::talk(Pass, isContra, isRecontra, defaults));
}

bool TableMessages::sendAnnounce(bool cancel, const MoveDefaults& defaults) const {
  return toGame("announcement answer", messages::announce(cancel, defaults));
}

bool TableMessages::sendFindRoom(std::string_view roomType, const std::optional<std::string>& tournamentId,
                                 bool battle) const {
  return toUser("find room", messages::findRoom(roomType, tournamentId, battle));
}

bool TableMessages::sendForceLeave(std::optional<int> partnerId) const {
  auto* h = hub();
  // Being in no room is an expected state here, hence a warning rather than the error that
  // toGame() would log.
  if (!h || !h->channel_game_client()) {
    Log::warning("table: the leave message is not sent: the player is in no room");
    return false;
  }
  const bool sent = toGame("leave", messages::forceLeave(partnerId));
  // The leave message travels on the very channel that is dropped here, so it has to be published
  // first. The channels are left even if that failed, and the result still tells whether the
  // message went out.
  h->LeaveRoomChannels();
  return sent;
}

bool TableMessages::sendGift(int giftIndex, int receiverId) const {
  return toGame("gift", messages::gift(giftIndex, receiverId));
}

bool TableMessages::sendStopWaiting() const { return toUser("stop waiting", messages::stopWaiting()); }

bool TableMessages::sendPartnerReplay(int partnerId, std::string_view roomType,
                                      const std::optional<std::string>& tournamentId, bool battle) const {
  return toUser("partner replay", messages::partnerReplay(partnerId, roomType, tournamentId, battle));
}

bool TableMessages::sendEmoji(int emojiId) const { return toGame("emoji", messages::emoji(emojiId)); }

bool TableMessages::sendDialogue(int dialogueId) const { return toGame("chat phrase", messages::dialogue(dialogueId)); }

}  // namespace tess::table
