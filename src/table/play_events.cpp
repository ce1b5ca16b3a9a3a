// The events of the deal, the bazar and the play of the cards.

#include <optional>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "table/card_deserializer.h"
#include "table/event_reading.h"
#include "table/table_event_handlers.h"

namespace tess::table {

namespace {

// A contra or recontra flag of a bid: said when the key holds anything but null or JSON false.
bool said(const PayloadMap& map, std::string_view key) {
  const PayloadValue* v = EventReader::present(map, key);
  if (!v) return false;
  const bool* b = v->asBool();
  return !b || *b;
}

// The announcement words of a seat: the list's texts, then "isBlot" last. Nothing when neither key
// is there, or when the list is not a list.
std::optional<std::vector<std::string>> announcementWords(EventReader& r, const PayloadMap& payload) {
  auto list = r.listAt(payload, "declareAnnouncementWords", "the announcement words");
  if (list.wrongKind) return std::nullopt;
  const PayloadValue* blot = r.present(payload, "isBlot");
  if (!list.value && !blot) return std::nullopt;
  std::vector<std::string> words = list.value ? r.Convert_ToStrings(*list.value) : std::vector<std::string>{};
  if (blot) words.push_back(r.Convert_ToString(payload, "isBlot"));
  return words;
}

// Lists of announcements, each a list of card letters: every one whose cards are readable, in
// order, with its place in the list. One that is not is left out (a fault under `key`).
std::vector<std::pair<std::size_t, CardList>> announcementCards(EventReader& r, const PayloadList& list,
                                                                std::string_view key, std::string_view step) {
  std::vector<std::pair<std::size_t, CardList>> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const PayloadList* letters = list[i].asList();
    if (!letters) {
      r.wrongKind(key, list[i], "a list of card letters", step);
      continue;
    }
    if (auto cards = r.cards(*letters, key, kHeldCards, step)) out.emplace_back(i, std::move(*cards));
  }
  return out;
}

}  // namespace

void TableEventHandlers::GET_CARDS_evt(const PayloadMap& payload) {
  // A deal is the whole hand: eight cards, each once. Anything else leaves the hand as it was.
  EventReader r("GET_CARDS");
  auto list = r.listAt(payload, "cards", "the deal");
  if (list.wrongKind) return;
  if (!list.value) {
    r.fault("cards", "no {}; the deal refused", r.name("cards"));
    return;
  }
  if (!r.cards(*list.value, "cards", kDealtHand, "the deal refused")) return;
  std::vector<std::string> letters = r.Convert_ToStrings(*list.value);
  toTable([letters = std::move(letters)](TableEvents& table) { table.CardsForPlayer(letters, true); });
}

void TableEventHandlers::VALID_CARDS_evt(const PayloadMap& payload) {
  EventReader r("VALID_CARDS");
  // The cards the player may play now; none locks the hand. A list that cannot be the player's
  // leaves the marks as they are.
  auto valid = r.listAt(payload, "cards", "the playable cards");
  if (!valid.wrongKind) {
    std::optional<CardList> playable =
        valid.value ? r.cards(*valid.value, "cards", kHeldCards, "the playable cards refused") : CardList{};
    if (playable) toTable([playable = std::move(*playable)](TableEvents& table) { table.ValidCards(playable); });
  }
  // The announcements the player may make, each with its own cards.
  auto offers = r.listAt(payload, "announcements", "the announcement offers");
  if (!offers.value) return;
  for (auto& [index, offered] : announcementCards(r, *offers.value, "announcements", "that offer skipped")) {
    toTable([offered = std::move(offered)](TableEvents& table) { table.AnnouncementOffer("", offered); });
  }
}

void TableEventHandlers::NEXT_evt(const PayloadMap& payload) {
  EventReader r("NEXT");
  const int userId = r.Convert_ToInt32(payload, "userId");
  const int startFrom = r.Convert_ToInt32(payload, "startFrom");
  const bool isBazar = r.present(payload, "bazarState") != nullptr;
  int state = r.Convert_ToInt32(payload, "bazarState");
  if (r.present(payload, "playState")) state = r.Convert_ToInt32(payload, "playState");
  const float timeout = r.seconds(payload, "timeout");
  lastState_.store(state);
  toTable([=](TableEvents& table) { table.Next(userId, startFrom, state, timeout, isBazar); });
}

void TableEventHandlers::TALK_evt(const PayloadMap& payload) {
  EventReader r("TALK");
  Talk talk;
  bool readable = true;
  talk.userId = r.Convert_ToInt32(payload, "userId");
  talk.talkNumber = r.Convert_ToInt32(payload, "value");
  talk.cardType = r.Convert_ToInt32(payload, "suit");
  talk.isCapout = r.Convert_ToBoolean(payload, "isCapout");
  if (const PayloadValue* pass = r.present(payload, "pass")) {
    if (const bool* b = pass->asBool()) {
      talk.Pass = *b;
    } else {
      r.wrongKind("pass", *pass, "a boolean", "the bid");
      readable = false;
    }
  }
  talk.isContra = said(payload, "isContra");
  talk.isRecontra = said(payload, "isRecontra");
  talk.timeout = r.seconds(payload, "timeout");
  auto next = r.listAt(payload, "nextUsers", "the bid");
  if (next.wrongKind) {
    readable = false;
  } else if (next.value && (next.value->size() == 1 || next.value->size() == 2)) {
    const std::vector<int> ids = r.Convert_ToInt32s(*next.value, "nextUsers");
    for (std::size_t i = 0; i < ids.size(); ++i) talk.nextUsers[i] = ids[i];
  }
  talk.botCount = r.Convert_ToInt32(payload, "botCount");
  talk.isBot = r.Convert_ToBoolean(payload, "isBot");
  talk.state = r.Convert_ToInt32(payload, "state");
  if (readable) {
    lastState_.store(talk.state);
    toTable([talk](TableEvents& table) { table.Talked(talk); });
  }

  // The bazar is over: its contract.
  auto finish = r.mapAt(payload, "bazarFinish", "the contract");
  if (!finish.value) return;
  const PayloadMap& f = *finish.value;
  auto scope = r.within("bazarFinish");
  Contract contract;
  contract.userId = r.Convert_ToInt32(f, "userId");
  contract.talkNumber = r.Convert_ToInt32(f, "contractValue");
  contract.isFourPass = r.Convert_ToBoolean(f, "fourPass");
  contract.cardType = r.Convert_ToInt32(f, "contractSuit");
  contract.isCapout = r.Convert_ToBoolean(f, "isCapout");
  if (!r.sayer(f, "isContra", "userId", "the contract", contract.contraUser, contract.isContra) ||
      !r.sayer(f, "isRecontra", "userId", "the contract", contract.recontraUser, contract.isRecontra)) {
    return;
  }
  toTable([contract](TableEvents& table) { table.FirstPlay(contract); });
}

void TableEventHandlers::FIRST_PLAY_evt(const PayloadMap& payload) {
  EventReader r("FIRST_PLAY");
  Contract contract;
  contract.userId = r.Convert_ToInt32(payload, "userId");
  contract.talkNumber = r.Convert_ToInt32(payload, "value");
  contract.cardType = r.Convert_ToInt32(payload, "suit");
  contract.isCapout = r.Convert_ToBoolean(payload, "isCapout");
  // {"status": said, "userId": who}
  auto readSayer = [&](std::string_view key, int& user, bool& isSaid) {
    auto entry = r.mapAt(payload, key, "the contract");
    if (entry.wrongKind) return false;
    if (entry.value) {
      auto scope = r.within(key);
      isSaid = r.Convert_ToBoolean(*entry.value, "status");
      user = isSaid ? r.Convert_ToInt32(*entry.value, "userId") : 0;
    }
    return true;
  };
  if (!readSayer("isContra", contract.contraUser, contract.isContra) ||
      !readSayer("isRecontra", contract.recontraUser, contract.isRecontra)) {
    return;
  }
  toTable([contract](TableEvents& table) { table.FirstPlay(contract); });
}

void TableEventHandlers::PLAYED_CARD_evt(const PayloadMap& payload) {
  EventReader r("PLAYED_CARD");
  const int userId = r.Convert_ToInt32(payload, "userId");

  // 1. The card. A state that is not a number keeps the one before, so the next move still
  // carries the server's last state.
  const PayloadValue* playStateValue = r.present(payload, "playState");
  std::optional<int> state = EventReader::stateValue(playStateValue);
  if (!state) {
    state = lastState_.load();
    if (playStateValue) {
      r.fault("playState", "{} {} is not a number; the state stays {}", r.name("playState"),
              EventReader::shown(*playStateValue), *state);
    } else {
      Log::warning("PLAYED_CARD: no \"playState\"; the state stays {}", *state);
    }
  }
  if (const std::optional<Card> card = r.card(payload, "card", fmt::format("the card of user {} skipped", userId))) {
    const int playState = *state;
    const bool isBot = r.Convert_ToBoolean(payload, "isBot");
    const int botCount = r.Convert_ToInt32(payload, "botCount");
    lastState_.store(playState);
    toTable([=, card = *card](TableEvents& table) { table.CardPlayed(card, userId, playState, isBot, botCount); });
  }

  // 2. The words of the player's announcements.
  if (auto words = announcementWords(r, payload)) {
    toTable([userId, words = std::move(*words)](TableEvents& table) { table.AnnouncementPublish(userId, words); });
  }

  // 3. The running round score.
  auto score = r.listAt(payload, "score", "the round score");
  if (score.value) {
    toTable([roundScore = r.Convert_ToInt32s(*score.value, "score")](TableEvents& table) {
      table.UpdateRoundScore(roundScore);
    });
  }

  // 4. Whose turn it is next.
  auto users = r.listAt(payload, "users", "the next turn");
  const int nextUser = users.value && !users.value->empty() ? r.Convert_ToInt32(&users.value->front(), "users") : 0;
  if (!users.wrongKind) {
    const float timeout = r.seconds(payload, "timeout");
    toTable([=](TableEvents& table) { table.Play(nextUser, timeout); });
  }

  // 5. The announcements shown on the next player's seat, 2 s apart.
  auto shownList = r.listAt(payload, "showAnnouncements", "the shown announcements");
  if (shownList.value && !shownList.value->empty()) {
    if (users.wrongKind) {
      r.fault("showAnnouncements", "{} have no seat (\"users\" is unreadable); skipped", r.name("showAnnouncements"));
    } else {
      std::vector<std::pair<float, CardList>> announcements;
      for (auto& [index, shownCards] :
           announcementCards(r, *shownList.value, "showAnnouncements", "that announcement skipped")) {
        announcements.emplace_back(2.0f * static_cast<float>(index), std::move(shownCards));
      }
      if (!announcements.empty()) {
        toTable([nextUser, announcements = std::move(announcements)](TableEvents& table) {
          for (const auto& [delay, cards] : announcements) table.AnnouncementShow(nextUser, delay, cards);
        });
      }
    }
  }

  // 6. The trick this card closed: four cards in the order of play, led by a server seat 0 to 3.
  auto hand = r.mapAt(payload, "hand", "the trick");
  if (!hand.value) return;
  auto scope = r.within("hand");
  auto letters = r.listAt(*hand.value, "cards", "the trick");
  if (letters.wrongKind) return;
  if (!letters.value) {
    r.fault("cards", "no {}; the trick skipped", r.name("cards"));
    return;
  }
  std::optional<CardList> trick = r.cards(*letters.value, "cards", kClosedTrick, "the trick skipped");
  if (!trick) return;
  const int winnerUser = r.Convert_ToInt32(*hand.value, "winnerUser");
  const int startFrom = r.Convert_ToInt32(*hand.value, "startFrom");
  if (startFrom < 0 || startFrom > 3) {
    r.fault("startFrom", "{} {} is not a seat 0 to 3; the trick skipped", r.name("startFrom"), startFrom);
    return;
  }
  toTable([trick = std::move(*trick), winnerUser, startFrom](TableEvents& table) {
    table.LastHandCards(trick, winnerUser, startFrom);
  });
}

void TableEventHandlers::ANNOUNCEMENT_PUBLIC_evt(const PayloadMap& payload) {
  EventReader r("ANNOUNCEMENT_PUBLIC");
  const int userId = r.Convert_ToInt32(payload, "userId");
  if (auto words = announcementWords(r, payload)) {
    toTable([userId, words = std::move(*words)](TableEvents& table) { table.AnnouncementPublish(userId, words); });
  }
}

void TableEventHandlers::UPDATE_ROUNDE_SCORE_evt(const PayloadMap& payload) {
  EventReader r("UPDATE_ROUND_SCORE");
  auto score = r.listAt(payload, "roundScore", "the round score");
  if (score.wrongKind) return;
  std::vector<int> roundScore = score.value ? r.Convert_ToInt32s(*score.value, "roundScore") : std::vector<int>{};
  toTable([roundScore = std::move(roundScore)](TableEvents& table) { table.UpdateRoundScore(roundScore); });
}

}  // namespace tess::table
