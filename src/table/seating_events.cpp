// The events of seating, leaving, gifts and emoji, and the rejoin of a running game.

#include <algorithm>

#include "link/server_client.h"
#include "platform/core/log.h"
#include "shell/popups.h"
#include "table/event_reading.h"
#include "table/game_manager.h"
#include "table/seat_players.h"
#include "table/table_event_handlers.h"
#include "table/table_messages.h"

namespace tess::table {

namespace {

using link::Convert_ToBoolean;
using link::Convert_ToInt32;
using link::Convert_ToString;
using link::PayloadMap;
using link::PayloadValue;
using namespace reading;


// The gift error that opens the not-enough-chips popup, and that popup's code (gold).
constexpr std::string_view kNotEnough = "notEnough";
constexpr int kNotEnoughGold = 2;

}  // namespace

// ---- seating ------------------------------------------------------------------------------------

std::optional<Seating> TableEventHandlers::readSeating(const char* event, const PayloadMap& data, bool exactlyFour,
                                                       bool newGame) const {
  auto users = listAt(data, "users", event, "the seating");
  if (!users.value) {
    if (!users.wrongKind) Log::error("{}: no \"users\"; the seating is ignored", event);
    return std::nullopt;
  }
  const std::size_t count = users.value->size();
  if (count < 4 || (exactlyFour && count != 4)) {
    Log::error("{}: \"users\" holds {} ids, not {}4; the seating is ignored", event, count,
               exactlyFour ? "" : "at least ");
    return std::nullopt;
  }
  Seating seating;
  seating.newGame = newGame;
  for (std::size_t i = 0; i < 4; ++i) seating.usersList[i] = Convert_ToInt32((*users.value)[i]);
  const int me = playerId();
  if (std::find(seating.usersList.begin(), seating.usersList.end(), me) == seating.usersList.end()) {
    Log::error("{}: the local player {} is not among the seats {}, {}, {}, {}; the seating is ignored", event, me,
               seating.usersList[0], seating.usersList[1], seating.usersList[2], seating.usersList[3]);
    return std::nullopt;
  }
  seating.players = readSeatPlayers(data, event);
  return seating;
}

void TableEventHandlers::handOverSeating(Seating seating, bool allAvatars) {
  const int me = playerId();
  const auto seat = std::find(seating.usersList.begin(), seating.usersList.end(), me) - seating.usersList.begin();
  playerTeam_.store(static_cast<int>(seat % 2));

  struct Avatar {
    std::string url;
    int userId;
    int gender;
  };
  std::vector<Avatar> avatars;
  for (const auto& player : seating.players) {
    if (allAvatars || player.userId != me) avatars.push_back({player.avatar, player.userId, player.gender});
  }
  toTable([seating = std::move(seating)](TableEvents& table) { table.setUsers(seating); });
  if (env_.downloadAvatar && !avatars.empty()) {
    toMain([download = env_.downloadAvatar, avatars = std::move(avatars)] {
      for (const auto& a : avatars) download(a.url, a.userId, a.gender);
    });
  }
}

void TableEventHandlers::JOIN_ROOM_evt(const PayloadMap& payload) {
  const PayloadValue* id = present(payload, "roomId");
  const std::string roomId = id && (id->isText() || id->isInt()) ? Convert_ToString(id) : std::string();
  if (roomId.empty()) {
    Log::error("JOIN_ROOM: no room id; no room is joined");
    return;
  }
  auto& hub = *env_.hub;
  // A room joined before on this connection is left first, so that its publications stop reaching
  // the table. One of an earlier connection went with its socket.
  if (auto old = hub.channel_game_client(); old && old->isOn(hub.socket().get())) hub.LeaveRoomChannels();
  hub.JoinRoomChannels(roomId);
  toTable([roomId](TableEvents& table) { table.JoinedRoom(roomId); });
}

void TableEventHandlers::PLAYERS_INFO_evt(const PayloadMap& payload) {
  // Any seating ends a rejoined game's session, even one that seats nobody.
  toMain([] { GameManager::isContinuingLastSession = false; });
  auto data = mapAt(payload, "data", "PLAYERS_INFO", "the seating");
  if (!data.value) {
    if (!data.wrongKind) Log::error("PLAYERS_INFO: no \"data\"; the seating is ignored");
    return;
  }
  auto seating = readSeating("PLAYERS_INFO", *data.value, false, true);
  if (!seating) return;
  toMain([hub = std::weak_ptr<link::FrontEndManager>(env_.hub)] {
    if (auto h = hub.lock()) h->onPlayersInfo.raise();
  });
  handOverSeating(std::move(*seating), false);
}

// ---- the rejoin -----------------------------------------------------------------------------------

void TableEventHandlers::continueLastSession(const PayloadMap& data) {
  const char* event = "WELCOME_USER_CB";
  auto seating = readSeating(event, data, true, false);
  if (!seating) {
    Log::error("WELCOME_USER_CB: the running game cannot be rejoined without its seats");
    return;
  }
  std::weak_ptr<link::FrontEndManager> hub = env_.hub;
  // Read by the seats (the bots keep the pictures they had) from the seating on.
  toMain([] { GameManager::isContinuingLastSession = true; });

  const std::string roomType = Convert_ToString(present(data, "roomType"));
  toMain([hub, roomType] {
    if (auto h = hub.lock()) h->onAllowPlay.raise(true, roomType, 0, true, std::nullopt);
  });
  if (env_.setCurrentTournament) env_.setCurrentTournament(Convert_ToString(present(data, "tournament")));
  handOverSeating(std::move(*seating), true);

  // The hand, as it is: no deal.
  if (auto cards = listAt(data, "cards", event, "the hand"); !cards.wrongKind) {
    std::vector<std::string> letters = cards.value ? cardLetters(*cards.value, event) : std::vector<std::string>{};
    toTable([letters = std::move(letters)](TableEvents& table) { table.CardsForPlayer(letters, false); });
  }

  // The current trick, the scores and the state.
  {
    LastSessionInfo info;
    bool readable = true;
    auto trick = listAt(data, "currentHand", event, "the current trick and scores");
    readable = !trick.wrongKind;
    if (trick.value) {
      const int startFrom = i32(data, "handStartFrom");
      auto cards = allCards(*trick.value, "WELCOME_USER_CB currentHand");
      if (!cards || cards->size() > 4) {
        Log::error("WELCOME_USER_CB: the current trick is unreadable; it is not shown");
      } else if (!cards->empty() && (startFrom < 0 || startFrom > 3)) {
        Log::error("WELCOME_USER_CB: the current trick's leading seat {} is not a seat 0 to 3; it is not shown",
                   startFrom);
      } else {
        info.currentHand = std::move(*cards);
        info.handStartFrom = startFrom;
      }
    }
    for (int team = 0; team < 2 && readable; ++team) {
      const std::string key = fmt::format("team{}", team);
      auto scores = mapAt(data, key, event, "the current trick and scores");
      if (scores.wrongKind) readable = false;
      if (!scores.value) continue;
      info.roundScores[team] = i32(*scores.value, "score");
      info.globalScores[team] = i32(*scores.value, "globalScore");
    }
    info.state = i32(data, "state");
    if (readable) {
      lastState_.store(info.state);
      toTable([info = std::move(info)](TableEvents& table) { table.setLastSessionInfo(info); });
    }
  }

  // The bazar: the last bid, or the contract, with contra and recontra.
  {
    LastSessionBazarInfo bazar;
    bazar.bazarState = i32(data, "bazarState");
    auto info = mapAt(data, "bazarInfo", event, "the bazar");
    bool readable = !info.wrongKind;
    if (info.value) {
      const PayloadMap& b = *info.value;
      if (present(b, "talkNumber")) bazar.talkNumber = i32(b, "talkNumber");
      if (present(b, "cardType")) bazar.cardType = i32(b, "cardType");
      bazar.user = i32(b, "user");
      bazar.isCapout = Convert_ToBoolean(b.find("isCapout"));
      readable =
          sayer(b, "isContra", "user", "WELCOME_USER_CB bazarInfo", "the bazar", bazar.contraUser, bazar.isContra) &&
          sayer(b, "isRecontra", "user", "WELCOME_USER_CB bazarInfo", "the bazar", bazar.recontraUser,
                bazar.isRecontra);
    }
    // A bid shown on a seat must be one of the bazar: its number picks the text and its suit the picture.
    const bool shown = bazar.user != 0 && bazar.talkNumber != -1;
    const bool isBid =
        bazar.talkNumber >= kMinBid && bazar.talkNumber <= kMaxBid && bazar.cardType >= 0 && bazar.cardType <= kNoTrump;
    if (readable && shown && !isBid) {
      Log::error("WELCOME_USER_CB: the last bid {} in suit {} is not a bid of the bazar; it is not shown",
                 bazar.talkNumber, bazar.cardType);
      bazar.talkNumber = -1;
    }
    if (readable) toTable([bazar](TableEvents& table) { table.setLastSessionBazarInfo(bazar); });
  }

  toMain([hub] {
    if (auto h = hub.lock()) h->onContinueLastSession.raise();
  });
}

// ---- leaving, gifts and emoji -------------------------------------------------------------------

void TableEventHandlers::FORCE_LEAVE_evt(const PayloadMap& payload) {
  const int userId = i32(payload, "userId");
  if (userId == playerId()) {
    env_.hub->LeaveRoomChannels();
    return;
  }
  toTable([userId](TableEvents& table) { table.ForceLeave(userId); });
}

void TableEventHandlers::FORCE_LEAVE_USER_evt(const PayloadMap&) {
  toMain([hub = std::weak_ptr<link::FrontEndManager>(env_.hub)] {
    if (auto h = hub.lock()) h->onCancelQueue.raise();
  });
}

void TableEventHandlers::PARTNER_LEAVE_evt(const PayloadMap& payload) {
  if (i32(payload, "userId") == playerId()) return;
  toTable([](TableEvents& table) { table.PartnerLeave(); });
}

void TableEventHandlers::GIFT_evt(const PayloadMap& payload) {
  const int senderId = i32(payload, "userId");
  const int giftId = i32(payload, "giftId");
  const int receiverId = i32(payload, "receiverId");
  toTable([=](TableEvents& table) { table.GiftSent(senderId, receiverId, giftId); });
}

void TableEventHandlers::GIFT_SEND_evt(const PayloadMap& payload) {
  if (link::Convert_ToBoolean(payload.find("success"))) {
    const int giftId = i32(payload, "giftId");
    toMain([hub = std::weak_ptr<link::FrontEndManager>(env_.hub), giftId] {
      if (auto h = hub.lock()) h->onGiftBought.raise(giftId);
    });
    return;
  }
  const PayloadValue* error = present(payload, "error");
  if (!error) return;
  toMain([notEnough = Convert_ToString(error) == kNotEnough] {
    if (notEnough) shell::PopUps::NotEnoughChips(kNotEnoughGold);
  });
}

void TableEventHandlers::EMOJI_evt(const PayloadMap& payload) {
  const int userId = i32(payload, "userId");
  const int emojiId = i32(payload, "emojiId");
  if (Convert_ToBoolean(payload.find("chat"))) {
    toTable([=](TableEvents& table) { table.ChatDialogue(userId, emojiId); });
  } else {
    toTable([=](TableEvents& table) { table.Emoji(userId, emojiId); });
  }
}

}  // namespace tess::table
