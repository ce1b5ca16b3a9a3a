#pragma once
// The handlers of the table's server events: the deal, the bazar and the play of the cards, the
// seating, the scores, the end of the game, leaving, gifts and emoji, and the rejoin of a running
// game that the welcome reply carries.
//
// Each handler runs where the hub calls it (the transport thread, or the main thread when held-back
// events are replayed), reads its payload into plain records and hands closures over to the main
// thread, in the order the event gives; only those closures reach the controller (TableEvents) or
// the rest of the client. The closures of one event run before any of a later event.
//
// Reading is lenient: a missing or null key leaves its default; numbers, flags and texts go through
// the lenient readers (EventReader, event_reading.h). A key of the wrong kind (a text where a list or
// a dictionary belongs, a "pass" that is not a boolean) skips only the step it belongs to: what was
// handed over before stays, and the steps after it still run. A list of cards is taken whole or not
// at all: one entry that is no card letter, a card named twice or a count the list cannot have
// (a deal of other than eight, more than eight playable cards, a trick of other than four) refuses
// the step it belongs to, so the hand, the marks or the board stay as they were. Each event writes
// at most one error line, naming the event and every key at fault.
//
// Turn times arrive in milliseconds and are handed over in seconds.

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "link/payload.h"
#include "link/reporting.h"
#include "platform/core/dispatcher.h"
#include "table/table_events.h"
#include "table/table_session.h"

namespace tess::link {
class FrontEndManager;
}

namespace tess::table {

class EventReader;

struct TableEventHandlersEnvironment {
  // Required: the hub whose events are handled, whose player id is the local player, whose game
  // channels the room events make and leave, and whose notifications some events raise.
  std::shared_ptr<link::FrontEndManager> hub;
  // Where the hand-overs run; the main dispatcher when null.
  Dispatcher* dispatcher = nullptr;
  // The controller, looked up on the main thread as each hand-over runs; a step for the controller
  // is dropped while this gives null.
  std::function<TableEvents*()> controller;
  // The client's table session, whose rejoin flag the seating and the rejoin write (on the main
  // thread, in the order of the hand-overs); not written while null. It outlives these handlers.
  TableSession* session = nullptr;

  // Hand-overs to the rest of the client (main thread); each is skipped while unset.
  // The avatar of a seat: the picture at `url` (the default one of `gender` for an empty address or
  // a GIF) goes to the seat of `userId`.
  std::function<void(const std::string& url, int userId, int gender)> downloadAvatar;
  // The fast-game data request made at the end of every game.
  std::function<void()> requestFastGameData;
  // An entry of the server's error log (the tournament and battle result of a game).
  std::function<void(const link::ReportData&)> recordLog;
  // The current tournament id of the tournaments service, set by the rejoin (main thread, at once).
  std::function<void(const std::string&)> setCurrentTournament;
};

class TableEventHandlers : public std::enable_shared_from_this<TableEventHandlers> {
 public:
  using PayloadMap = link::PayloadMap;

  static std::shared_ptr<TableEventHandlers> create(TableEventHandlersEnvironment env);
  TableEventHandlers(const TableEventHandlers&) = delete;
  TableEventHandlers& operator=(const TableEventHandlers&) = delete;

  // Registers every handler below with the hub, by its code. The hub holds them weakly: once this
  // object is gone they do nothing.
  void registerHandlers();

  // ---- the deal, the bazar and the play ----
  void GET_CARDS_evt(const PayloadMap& payload);
  void VALID_CARDS_evt(const PayloadMap& payload);
  void NEXT_evt(const PayloadMap& payload);
  void TALK_evt(const PayloadMap& payload);
  void FIRST_PLAY_evt(const PayloadMap& payload);
  void PLAYED_CARD_evt(const PayloadMap& payload);
  void ANNOUNCEMENT_PUBLIC_evt(const PayloadMap& payload);
  void UPDATE_ROUNDE_SCORE_evt(const PayloadMap& payload);

  // ---- seating, scores, leaving, gifts and emoji ----
  void JOIN_ROOM_evt(const PayloadMap& payload);
  void PLAYERS_INFO_evt(const PayloadMap& payload);
  void UPDATE_GLOBAL_SCORE_evt(const PayloadMap& payload);
  void FORCE_LEAVE_evt(const PayloadMap& payload);
  void FORCE_LEAVE_USER_evt(const PayloadMap& payload);
  void PARTNER_LEAVE_evt(const PayloadMap& payload);
  void GIFT_evt(const PayloadMap& payload);
  void GIFT_SEND_evt(const PayloadMap& payload);
  void EMOJI_evt(const PayloadMap& payload);

  // The running game of a welcome reply's "data", handed back to the table: called by the welcome
  // task on the main thread once the game configuration request has ended. Hands over, in order:
  // the permission to play (onAllowPlay, from the welcome), the seating (setUsers with newGame false)
  // and all four avatars, the hand (CardsForPlayer without the deal), the current trick, scores and
  // state (setLastSessionInfo), the bazar (setLastSessionBazarInfo), and onContinueLastSession.
  // A seat list that is not four ids with the local player among them, or a hand or a trick that
  // cannot be the game's, refuses the whole rejoin: nothing of it is handed over.
  void continueLastSession(const PayloadMap& data);

  // The local player's team (0 or 1), from the last seating; the score sheet's side 1 is this team.
  int playerTeam() const { return playerTeam_.load(); }
  // The server's last state value the handlers handed over.
  int lastState() const { return lastState_.load(); }

 private:
  explicit TableEventHandlers(TableEventHandlersEnvironment env);

  int playerId() const;
  // Hands a step for the controller over to the main thread.
  void toTable(std::function<void(TableEvents&)> step);
  // Hands any other step over to the main thread.
  void toMain(std::function<void()> step);
  // The seating of PLAYERS_INFO and of the rejoin: four ids in "users" (at least four, or exactly
  // four) with the local player among them, and the players' details. Nothing when unusable (logged).
  std::optional<Seating> readSeating(EventReader& r, const PayloadMap& data, bool exactlyFour, bool newGame) const;
  // Sets the player's team and hands over setUsers and the avatars (of the other seats, or of all).
  void handOverSeating(Seating seating, bool allAvatars);

  TableEventHandlersEnvironment env_;
  std::atomic<int> playerTeam_{0};
  std::atomic<int> lastState_{0};
};

}  // namespace tess::table
