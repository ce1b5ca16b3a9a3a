// The events of seating, leaving, gifts and emoji, and the rejoin of a running game.

#include <algorithm>

#include "link/server_client.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "shell/popups.h"
#include "table/card_deserializer.h"
#include "table/event_reading.h"
#include "table/seat_players.h"
#include "table/table_event_handlers.h"
#include "table/table_messages.h"

namespace tess::table {

namespace {

// The gift error that opens the not-enough-chips popup, and that popup's code (gold).
constexpr std::string_view kNotEnough = "notEnough";
constexpr int kNotEnoughGold = 2;

}  // namespace

// ---- seating ------------------------------------------------------------------------------------

std::optional<Seating> TableEventHandlers::readSeating(EventReader& r, const PayloadMap& data, bool exactlyFour,
                                                       bool newGame) const {
  // An absent list and one of the wrong kind both come back without a value. The reader has
  // already logged the wrong kind, so this branch logs just the absent one; otherwise the same
  // problem would be reported twice.
  auto users = r.listAt(data, "users", "the seating");
  if (!users.value) {
    if (!users.wrongKind) r.fault("users", "no {}; the seating is ignored", r.name("users"));
    return std::nullopt;
  }
  // PLAYERS_INFO accepts four ids or more, while the rejoin passes exactlyFour and refuses five.
  // The count must be checked before the loop below, which indexes the first four without looking
  // at the size.
  const std::size_t count = users.value->size();
  if (count < 4 || (exactlyFour && count != 4)) {
    r.fault("users", "{} holds {} ids, not {}4; the seating is ignored", r.name("users"), count,
            exactlyFour ? "" : "at least ");
    return std::nullopt;
  }
  Seating seating;
  seating.newGame = newGame;
  // The position in usersList is the server seat, so the order must be kept. With ids 102, 103,
  // 104, 101, 999 the local player 101 lands on seat 3 and 999 is not read.
  for (std::size_t i = 0; i < 4; ++i) seating.usersList[i] = r.Convert_ToInt32(&(*users.value)[i], "users");
  const int me = playerId();
  // handOverSeating relies on this check. Without the local player its search would end at
  // position 4, and 4 % 2 would quietly give team 0.
  if (std::find(seating.usersList.begin(), seating.usersList.end(), me) == seating.usersList.end()) {
    r.fault("users", "the local player {} is not among the seats {}, {}, {}, {}; the seating is ignored", me,
            seating.usersList[0], seating.usersList[1], seating.usersList[2], seating.usersList[3]);
    return std::nullopt;
  }
  // The details follow the order of "usersInfo", not of the seats, and there may be fewer than
  // four of them. Match them to a seat by userId, not by index. A seating without details is still
  // valid.
  seating.players = readSeatPlayers(r, data);
  return seating;
}

// Expects a seating from readSeating, where the local player is known to be present. Partners sit
// opposite: seats 0 and 2 are team 0, seats 1 and 3 team 1. The team is stored here directly, not
// in the step queued for the table. With allAvatars the local player's own picture is fetched too,
// as the rejoin wants.
void TableEventHandlers::handOverSeating(Seating seating, bool allAvatars) {
  const int me = playerId();
  const auto seat = std::find(seating.usersList.begin(), seating.usersList.end(), me) - seating.usersList.begin();
  playerTeam_.store(static_cast<int>(seat % 2));

  struct Avatar {
    std::string url;
    int userId;
    int gender;
  };
  // The avatars have to be collected before the seating is moved into the table's step below;
  // afterwards its player list may no longer be read.
  std::vector<Avatar> avatars;
  for (const auto& player : seating.players) {
    if (allAvatars || player.userId != me) avatars.push_back({player.avatar, player.userId, player.gender});
  }
  toTable([seating = std::move(seating)](TableEvents& table) { table.setUsers(seating); });
  // The downloader is optional. It is copied into the step, which therefore holds what it needs.
  // An empty url is passed on like the others, so the downloader has to cope with it.
  if (env_.downloadAvatar && !avatars.empty()) {
    toMain([download = env_.downloadAvatar, avatars = std::move(avatars)] {
      for (const auto& a : avatars) download(a.url, a.userId, a.gender);
    });
  }
}

void TableEventHandlers::JOIN_ROOM_evt(const PayloadMap& payload) {
  EventReader r("JOIN_ROOM");
  // The room id may arrive as a text or as an integer, and both end up as text. Other kinds count
  // as no id, just like an empty text.
  const PayloadValue* id = r.present(payload, "roomId");
  const std::string roomId = id && (id->isText() || id->isInt()) ? link::Convert_ToString(id) : std::string();
  if (roomId.empty()) {
    r.fault("roomId", "no room id; no room is joined");
    return;
  }
  auto& hub = *env_.hub;
  // A room joined before on this connection is left first, so that its publications stop reaching
  // the table. One of an earlier connection went with its socket.
  if (auto old = hub.channel_game_client(); old && old->isOn(hub.socket().get())) hub.LeaveRoomChannels();
  // The channels are joined before the table is told. The id is captured by value because the
  // payload need not outlive this call.
  hub.JoinRoomChannels(roomId);
  toTable([roomId](TableEvents& table) { table.JoinedRoom(roomId); });
}

void TableEventHandlers::PLAYERS_INFO_evt(const PayloadMap& payload) {
  EventReader r("PLAYERS_INFO");
  // Any seating ends a rejoined game's session, even one that seats nobody.
  toMain([session = env_.session] {
    if (session) session->isContinuingLastSession = false;
  });
  // The session step above is queued before this read, so the early returns below cannot skip it.
  auto data = r.mapAt(payload, "data", "the seating");
  if (!data.value) {
    if (!data.wrongKind) r.fault("data", "no {}; the seating is ignored", r.name("data"));
    return;
  }
  auto scope = r.within("data");
  auto seating = readSeating(r, *data.value, false, true);
  if (!seating) return;
  // The step holds the hub weakly: it does not keep the hub alive, and does nothing when the hub
  // is gone. It is queued ahead of the seating, so onPlayersInfo comes before setUsers.
  toMain([hub = std::weak_ptr<link::FrontEndManager>(env_.hub)] {
    if (auto h = hub.lock()) h->onPlayersInfo.raise();
  });
  handOverSeating(std::move(*seating), false);
}

// ---- the rejoin -----------------------------------------------------------------------------------

void TableEventHandlers::continueLastSession(const PayloadMap& data) {
  EventReader r("WELCOME_USER_CB");
  // `data` is already the inner dictionary. The scope just adds the prefix to logged names, so a
  // fault reads "data.users" and not "users".
  auto outer = r.within("data");
  // Everything the table is rebuilt from is read first: the seats, the hand and the trick on the
  // board. When one of them cannot be the game's, nothing of the game is handed over.
  auto seating = readSeating(r, data, true, false);

  // The hand, as it is (no deal): at most eight cards, each once; none is a hand too.
  auto hand = r.listAt(data, "cards", "the running game refused");
  // An empty optional means an unusable hand, whereas an absent key gives an empty but valid one.
  // A value of the wrong kind also gives an empty list here, which is why the refusal below tests
  // wrongKind as well.
  std::optional<CardList> held =
      hand.value ? r.cards(*hand.value, "cards", kHeldCards, "the running game refused") : CardList{};

  // The current trick, led by a server seat 0 to 3.
  LastSessionInfo info;
  auto trick = r.listAt(data, "currentHand", "the running game refused");
  std::optional<CardList> onBoard =
      trick.value ? r.cards(*trick.value, "currentHand", kTrickSoFar, "the running game refused") : CardList{};
  // Without a trick the leader is not read and keeps its default. The range is checked just for a
  // trick that holds cards, since an empty one has no leader to place.
  if (trick.value) info.handStartFrom = r.Convert_ToInt32(data, "handStartFrom");
  if (onBoard && !onBoard->empty() && (info.handStartFrom < 0 || info.handStartFrom > 3)) {
    r.fault("handStartFrom", "{} {} is not a seat 0 to 3; the running game refused", r.name("handStartFrom"),
            info.handStartFrom);
    // Dropping the trick is what makes the combined check below refuse the game.
    onBoard.reset();
  }
  // The refusal waits until seats, hand and trick have all been read, so the log names each bad
  // part. Nothing has been queued or stored before this point, hence a plain return leaves the
  // table as it was.
  if (!seating || hand.wrongKind || !held || trick.wrongKind || !onBoard) {
    r.fault("data", "the running game cannot be rejoined");
    return;
  }
  info.currentHand = std::move(*onBoard);

  std::weak_ptr<link::FrontEndManager> hub = env_.hub;
  // Read by the seats (the bots keep the pictures they had) from the seating on.
  toMain([session = env_.session] {
    if (session) session->isContinuingLastSession = true;
  });

  const std::string roomType = r.Convert_ToString(data, "roomType");
  toMain([hub, roomType] {
    if (auto h = hub.lock()) h->onAllowPlay.raise(true, roomType, 0, true, std::nullopt);
  });
  // The running game's tournament: its id, or false (absent, null) outside tournaments, which is "".
  if (env_.setCurrentTournament) {
    // Only a text is an id. Absent, null and false silently mean no tournament; true or 12 mean
    // the same but are logged.
    const link::PayloadValue* tournament = data.find("tournament");
    const std::string* id = tournament ? tournament->asText() : nullptr;
    const bool none = !tournament || tournament->isNull() || (tournament->asBool() && !*tournament->asBool());
    if (!id && !none)
      r.fault("tournament", "{} is {}, neither a tournament id nor false; the game is taken as no tournament's",
              r.name("tournament"), EventReader::kindName(*tournament));
    // Called directly instead of being queued, so it takes effect before the queued steps run. An
    // empty text is passed on purpose, to clear an earlier id.
    env_.setCurrentTournament(id ? *id : std::string());
  }
  handOverSeating(std::move(*seating), true);

  // The table takes cards as letters, so the checked hand is turned back into them in the same
  // order. The false marks a hand that is not freshly dealt.
  std::vector<std::string> letters;
  for (const Card& c : *held) letters.emplace_back(CardDeserializer::GetCard(c));
  toTable([letters = std::move(letters)](TableEvents& table) { table.CardsForPlayer(letters, false); });

  // The scores and the state, with the trick.
  {
    // An absent team keeps its default scores and the step goes on. A team of the wrong kind ends
    // the loop and drops the whole step, including the trick and the stored state.
    bool readable = true;
    for (int team = 0; team < 2 && readable; ++team) {
      const std::string key = fmt::format("team{}", team);
      auto scores = r.mapAt(data, key, "the current trick and scores");
      if (scores.wrongKind) readable = false;
      if (!scores.value) continue;
      auto scope = r.within(key);
      info.roundScores[team] = r.Convert_ToInt32(*scores.value, "score");
      info.globalScores[team] = r.Convert_ToInt32(*scores.value, "globalScore");
    }
    info.state = r.Convert_ToInt32(data, "state");
    if (readable) {
      // The state is stored before `info` is moved into the table's step.
      lastState_.store(info.state);
      toTable([info = std::move(info)](TableEvents& table) { table.setLastSessionInfo(info); });
    }
  }

  // The bazar: the last bid, or the contract, with contra and recontra.
  {
    LastSessionBazarInfo bazar;
    bazar.bazarState = r.Convert_ToInt32(data, "bazarState");
    auto bazarInfo = r.mapAt(data, "bazarInfo", "the bazar");
    bool readable = !bazarInfo.wrongKind;
    if (bazarInfo.value) {
      const PayloadMap& b = *bazarInfo.value;
      auto scope = r.within("bazarInfo");
      // Number and suit are converted only when present, so that an absent one stays -1, the mark
      // for no bid.
      if (r.present(b, "talkNumber")) bazar.talkNumber = r.Convert_ToInt32(b, "talkNumber");
      if (r.present(b, "cardType")) bazar.cardType = r.Convert_ToInt32(b, "cardType");
      bazar.user = r.Convert_ToInt32(b, "user");
      bazar.isCapout = r.Convert_ToBoolean(b, "isCapout");
      // The flag may be a dictionary naming who said it or a plain boolean: {"user":102} gives
      // true with user 102, while true gives true with user 0. A value of another kind skips the
      // bazar step.
      readable = r.sayer(b, "isContra", "user", "the bazar", bazar.contraUser, bazar.isContra) &&
                 r.sayer(b, "isRecontra", "user", "the bazar", bazar.recontraUser, bazar.isRecontra);
    }
    // A bid shown on a seat must be one of the bazar: its number picks the text and its suit the picture.
    const bool shown = bazar.user != 0 && bazar.talkNumber != -1;
    // Bid 8 in suit 0 passes; 64 in suit 2 fails on the number and 9 in suit 5 on the suit. A
    // missing suit is -1 and fails too.
    const bool isBid =
        bazar.talkNumber >= kMinBid && bazar.talkNumber <= kMaxBid && bazar.cardType >= 0 && bazar.cardType <= kNoTrump;
    if (readable && shown && !isBid) {
      r.fault("bazarInfo", "the last bid {} in suit {} is not a bid of the bazar; it is not shown", bazar.talkNumber,
              bazar.cardType);
      // Just the number is withdrawn, which is enough to hide the bid. User, suit, contra and
      // recontra still reach the table.
      bazar.talkNumber = -1;
    }
    if (readable) toTable([bazar](TableEvents& table) { table.setLastSessionBazarInfo(bazar); });
  }

  // Queued last, after the steps that rebuild the table, and also when the scores or the bazar
  // were skipped.
  toMain([hub] {
    if (auto h = hub.lock()) h->onContinueLastSession.raise();
  });
}

// ---- leaving, gifts and emoji -------------------------------------------------------------------

void TableEventHandlers::FORCE_LEAVE_evt(const PayloadMap& payload) {
  EventReader r("FORCE_LEAVE");
  const int userId = r.Convert_ToInt32(payload, "userId");
  // When the local player is the one removed, the room's channels are left at once and the table
  // gets no ForceLeave.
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
  EventReader r("PARTNER_LEAVE");
  // The table is not told of the local player's own leaving. For others it learns that the partner
  // left, without the id.
  if (r.Convert_ToInt32(payload, "userId") == playerId()) return;
  toTable([](TableEvents& table) { table.PartnerLeave(); });
}

void TableEventHandlers::GIFT_evt(const PayloadMap& payload) {
  EventReader r("GIFT_GET");
  const int senderId = r.Convert_ToInt32(payload, "userId");
  const int giftId = r.Convert_ToInt32(payload, "giftId");
  const int receiverId = r.Convert_ToInt32(payload, "receiverId");
  // The order here is sender, receiver, gift, unlike the reading order above. All three are ints,
  // so the compiler would not notice a swap.
  toTable([=](TableEvents& table) { table.GiftSent(senderId, receiverId, giftId); });
}

void TableEventHandlers::GIFT_SEND_evt(const PayloadMap& payload) {
  EventReader r("GIFT_SEND");
  if (r.Convert_ToBoolean(payload, "success")) {
    const int giftId = r.Convert_ToInt32(payload, "giftId");
    toMain([hub = std::weak_ptr<link::FrontEndManager>(env_.hub), giftId] {
      if (auto h = hub.lock()) h->onGiftBought.raise(giftId);
    });
    return;
  }
  // A failure without a reason ends here. One with another reason, such as "busy", queues a step
  // that does nothing.
  if (!r.present(payload, "error")) return;
  // The text is compared now and the step carries just the result, so it does not depend on the
  // payload.
  toMain([notEnough = r.Convert_ToString(payload, "error") == kNotEnough] {
    if (notEnough) shell::PopUps::NotEnoughChips(kNotEnoughGold);
  });
}

void TableEventHandlers::EMOJI_evt(const PayloadMap& payload) {
  EventReader r("EMOJI_GET");
  const int userId = r.Convert_ToInt32(payload, "userId");
  const int emojiId = r.Convert_ToInt32(payload, "emojiId");
  // The same two numbers serve both cases; "chat" decides whether emojiId is handed over as a chat
  // line or as an emoji.
  if (r.Convert_ToBoolean(payload, "chat")) {
    toTable([=](TableEvents& table) { table.ChatDialogue(userId, emojiId); });
  } else {
    toTable([=](TableEvents& table) { table.Emoji(userId, emojiId); });
  }
}

}  // namespace tess::table
