// The events of the deal, the bazar and the play of the cards.

#include <optional>
#include <utility>

#include "platform/core/log.h"
#include "table/card_deserializer.h"
#include "table/event_reading.h"
#include "table/table_event_handlers.h"

namespace tess::table {

namespace {

using link::Convert_ToBoolean;
using link::Convert_ToInt32;
using link::Convert_ToString;
using link::PayloadMap;
using link::PayloadValue;
using namespace reading;


// A contra or recontra flag of a bid: said when the key holds anything but null or JSON false.
bool said(const PayloadMap& map, std::string_view key) {
  const PayloadValue* v = present(map, key);
  if (!v) return false;
  const bool* b = v->asBool();
  return !b || *b;
}

// The announcement words of a seat: the list's texts, then "isBlot" last. Nothing when neither key
// is there, or when the list is not a list.
std::optional<std::vector<std::string>> announcementWords(const PayloadMap& payload, std::string_view event) {
  auto list = listAt(payload, "declareAnnouncementWords", event, "the announcement words");
  if (list.wrongKind) return std::nullopt;
  const PayloadValue* blot = present(payload, "isBlot");
  if (!list.value && !blot) return std::nullopt;
  std::vector<std::string> words = list.value ? texts(*list.value) : std::vector<std::string>{};
  if (blot) words.push_back(Convert_ToString(blot));
  return words;
}

}  // namespace

void TableEventHandlers::GET_CARDS_evt(const PayloadMap& payload) {
  auto cards = listAt(payload, "cards", "GET_CARDS", "the deal");
  if (cards.wrongKind) return;
  std::vector<std::string> letters = cards.value ? cardLetters(*cards.value, "GET_CARDS") : std::vector<std::string>{};
  toTable([letters = std::move(letters)](TableEvents& table) { table.CardsForPlayer(letters, true); });
}

void TableEventHandlers::VALID_CARDS_evt(const PayloadMap& payload) {
  auto valid = listAt(payload, "cards", "VALID_CARDS", "the playable cards");
  if (!valid.wrongKind) {
    CardList playable = valid.value ? cards(*valid.value, "VALID_CARDS") : CardList{};
    toTable([playable = std::move(playable)](TableEvents& table) { table.ValidCards(playable); });
  }
  // The announcements the player may make, each with its own cards.
  auto offers = listAt(payload, "announcements", "VALID_CARDS", "the announcement offers");
  if (!offers.value) return;
  for (const auto& offer : *offers.value) {
    const link::PayloadList* letters = offer.asList();
    if (!letters) {
      logWrongKind("VALID_CARDS", "announcements", offer, "a list of card letters", "that offer");
      continue;
    }
    toTable([offered = cards(*letters, "VALID_CARDS announcement")](TableEvents& table) {
      table.AnnouncementOffer("", offered);
    });
  }
}

void TableEventHandlers::NEXT_evt(const PayloadMap& payload) {
  const int userId = i32(payload, "userId");
  const int startFrom = i32(payload, "startFrom");
  const PayloadValue* bazarState = present(payload, "bazarState");
  const bool isBazar = bazarState != nullptr;
  int state = Convert_ToInt32(bazarState);
  if (const PayloadValue* playState = present(payload, "playState")) state = Convert_ToInt32(playState);
  const float timeout = seconds(payload.find("timeout"));
  lastState_.store(state);
  toTable([=](TableEvents& table) { table.Next(userId, startFrom, state, timeout, isBazar); });
}

void TableEventHandlers::TALK_evt(const PayloadMap& payload) {
  Talk talk;
  bool readable = true;
  talk.userId = i32(payload, "userId");
  talk.talkNumber = i32(payload, "value");
  talk.cardType = i32(payload, "suit");
  talk.isCapout = flag(payload, "isCapout");
  if (const PayloadValue* pass = present(payload, "pass")) {
    if (const bool* b = pass->asBool()) {
      talk.Pass = *b;
    } else {
      logWrongKind("TALK", "pass", *pass, "a boolean", "the bid");
      readable = false;
    }
  }
  talk.isContra = said(payload, "isContra");
  talk.isRecontra = said(payload, "isRecontra");
  talk.timeout = seconds(payload.find("timeout"));
  auto next = listAt(payload, "nextUsers", "TALK", "the bid");
  if (next.wrongKind) {
    readable = false;
  } else if (next.value && (next.value->size() == 1 || next.value->size() == 2)) {
    for (std::size_t i = 0; i < next.value->size(); ++i) talk.nextUsers[i] = Convert_ToInt32((*next.value)[i]);
  }
  talk.botCount = i32(payload, "botCount");
  talk.isBot = flag(payload, "isBot");
  talk.state = i32(payload, "state");
  if (readable) {
    lastState_.store(talk.state);
    toTable([talk](TableEvents& table) { table.Talked(talk); });
  }

  // The bazar is over: its contract.
  auto finish = mapAt(payload, "bazarFinish", "TALK", "the contract");
  if (!finish.value) return;
  const PayloadMap& f = *finish.value;
  Contract contract;
  contract.userId = i32(f, "userId");
  contract.talkNumber = i32(f, "contractValue");
  contract.isFourPass = flag(f, "fourPass");
  contract.cardType = i32(f, "contractSuit");
  contract.isCapout = flag(f, "isCapout");
  if (!sayer(f, "isContra", "userId", "TALK bazarFinish", "the contract", contract.contraUser, contract.isContra) ||
      !sayer(f, "isRecontra", "userId", "TALK bazarFinish", "the contract", contract.recontraUser,
             contract.isRecontra)) {
    return;
  }
  toTable([contract](TableEvents& table) { table.FirstPlay(contract); });
}

void TableEventHandlers::FIRST_PLAY_evt(const PayloadMap& payload) {
  Contract contract;
  contract.userId = i32(payload, "userId");
  contract.talkNumber = i32(payload, "value");
  contract.cardType = i32(payload, "suit");
  contract.isCapout = flag(payload, "isCapout");
  // {"status": said, "userId": who}
  auto readSayer = [&](std::string_view key, int& user, bool& isSaid) {
    auto entry = mapAt(payload, key, "FIRST_PLAY", "the contract");
    if (entry.wrongKind) return false;
    if (entry.value) {
      isSaid = flag(*entry.value, "status");
      user = isSaid ? i32(*entry.value, "userId") : 0;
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
  const int userId = i32(payload, "userId");

  // 1. The card. A state that is not a number keeps the one before, so the next move still
  // carries the server's last state.
  const PayloadValue* playStateValue = present(payload, "playState");
  std::optional<int> state = stateValue(playStateValue);
  if (!state) {
    state = lastState_.load();
    if (playStateValue) {
      Log::error("PLAYED_CARD: \"playState\" {} is not a number; the state stays {}",
                 Convert_ToString(playStateValue).substr(0, 32), *state);
    } else {
      Log::warning("PLAYED_CARD: no \"playState\"; the state stays {}", *state);
    }
  }
  const PayloadValue* letter = present(payload, "card");
  const std::optional<Card> card =
      letter && letter->asText() ? CardDeserializer::decode(*letter->asText()) : std::nullopt;
  if (card) {
    const int playState = *state;
    const bool isBot = flag(payload, "isBot");
    const int botCount = i32(payload, "botCount");
    lastState_.store(playState);
    toTable([=](TableEvents& table) { table.CardPlayed(*card, userId, playState, isBot, botCount); });
  } else {
    const std::string got = letter ? fmt::format("\"{}\"", Convert_ToString(letter).substr(0, 8)) : "missing";
    Log::error("PLAYED_CARD: the card of user {} is {}, not a card letter; the played card skipped", userId, got);
  }

  // 2. The words of the player's announcements.
  if (auto words = announcementWords(payload, "PLAYED_CARD")) {
    toTable([userId, words = std::move(*words)](TableEvents& table) { table.AnnouncementPublish(userId, words); });
  }

  // 3. The running round score.
  auto score = listAt(payload, "score", "PLAYED_CARD", "the round score");
  if (score.value) {
    toTable([roundScore = ints(*score.value)](TableEvents& table) { table.UpdateRoundScore(roundScore); });
  }

  // 4. Whose turn it is next.
  auto users = listAt(payload, "users", "PLAYED_CARD", "the next turn");
  const int nextUser = users.value && !users.value->empty() ? Convert_ToInt32(users.value->front()) : 0;
  if (!users.wrongKind) {
    const float timeout = seconds(payload.find("timeout"));
    toTable([=](TableEvents& table) { table.Play(nextUser, timeout); });
  }

  // 5. The announcements shown on the next player's seat, 2 s apart.
  auto shown = listAt(payload, "showAnnouncements", "PLAYED_CARD", "the shown announcements");
  if (shown.value && !shown.value->empty()) {
    if (users.wrongKind) {
      Log::error("PLAYED_CARD: the shown announcements have no seat (\"users\" is unreadable); skipped");
    } else {
      std::vector<std::pair<float, CardList>> announcements;
      for (std::size_t i = 0; i < shown.value->size(); ++i) {
        const PayloadValue& entry = (*shown.value)[i];
        const link::PayloadList* letters = entry.asList();
        if (!letters) {
          logWrongKind("PLAYED_CARD", "showAnnouncements", entry, "a list of card letters", "that announcement");
          continue;
        }
        announcements.emplace_back(2.0f * static_cast<float>(i), cards(*letters, "PLAYED_CARD showAnnouncements"));
      }
      if (!announcements.empty()) {
        toTable([nextUser, announcements = std::move(announcements)](TableEvents& table) {
          for (const auto& [delay, shownCards] : announcements) table.AnnouncementShow(nextUser, delay, shownCards);
        });
      }
    }
  }

  // 6. The trick this card closed: four cards in the order of play, led by a server seat 0 to 3.
  auto hand = mapAt(payload, "hand", "PLAYED_CARD", "the trick");
  if (!hand.value) return;
  auto letters = listAt(*hand.value, "cards", "PLAYED_CARD hand", "the trick");
  if (letters.wrongKind) return;
  std::optional<CardList> trick =
      letters.value ? allCards(*letters.value, "PLAYED_CARD hand") : std::optional<CardList>(CardList{});
  if (!trick) {
    Log::error("PLAYED_CARD: the trick is skipped");
    return;
  }
  if (trick->size() != 4) {
    Log::error("PLAYED_CARD: the trick holds {} cards, not 4; skipped", trick->size());
    return;
  }
  const int winnerUser = i32(*hand.value, "winnerUser");
  const int startFrom = i32(*hand.value, "startFrom");
  if (startFrom < 0 || startFrom > 3) {
    Log::error("PLAYED_CARD: the trick's leading seat {} is not a seat 0 to 3; the trick skipped", startFrom);
    return;
  }
  toTable([trick = std::move(*trick), winnerUser, startFrom](TableEvents& table) {
    table.LastHandCards(trick, winnerUser, startFrom);
  });
}

void TableEventHandlers::ANNOUNCEMENT_PUBLIC_evt(const PayloadMap& payload) {
  const int userId = i32(payload, "userId");
  if (auto words = announcementWords(payload, "ANNOUNCEMENT_PUBLIC")) {
    toTable([userId, words = std::move(*words)](TableEvents& table) { table.AnnouncementPublish(userId, words); });
  }
}

void TableEventHandlers::UPDATE_ROUNDE_SCORE_evt(const PayloadMap& payload) {
  auto score = listAt(payload, "roundScore", "UPDATE_ROUND_SCORE", "the round score");
  if (score.wrongKind) return;
  std::vector<int> roundScore = score.value ? ints(*score.value) : std::vector<int>{};
  toTable([roundScore = std::move(roundScore)](TableEvents& table) { table.UpdateRoundScore(roundScore); });
}

}  // namespace tess::table
