#pragma once
// What the client knows about tournaments, in one place: the tournaments by id (the last list
// reply), the tournaments the player has joined with his game scores (the last getUser reply), per
// tournament his place and points, its room type and its reward ranges, the point table, and the
// tournament whose games the player plays now. The JSON requests and the hub's form requests both
// feed it; the screens read it and keep no copy of their own.
//
// Each reply is read whole before it reaches the store, and then replaces its part at once, raising
// that part's change. Per-tournament entries are cleared when a new request for them starts, and a
// reply that a newer request has superseded (for the same or another tournament) is dropped, so one
// tournament's place or room type never shows on another one's screen. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/rx/reactive.h"
#include "tournaments/reward_ranges.h"
#include "tournaments/tournament_records.h"

namespace tess::tournaments {

class TournamentStore {
 public:
  // The joined tournaments and the player's scores of one getUser reply.
  struct Joined {
    std::vector<TournamentDto> tournaments;
    std::vector<ToursGameScore> scores;
  };
  // Null until the first getUser reply.
  using JoinedValue = std::shared_ptr<const Joined>;

  struct Standing {
    std::int32_t position = 0;  // 1 = first
    std::int32_t score = 0;
    bool operator==(const Standing&) const = default;
  };

  using Ticket = std::uint64_t;

  // The store of this run.
  static TournamentStore& current();

  // ---- the tournaments -------------------------------------------------------------------------
  void ReplaceList(std::vector<TournamentDto> list);
  const std::vector<TournamentDto>& Tournaments() const { return list_; }
  // The tournament of the list with that id, or null.
  const TournamentDto* Tournament(std::string_view id) const;
  bool listReceived() const { return listReceived_; }

  // ---- joined tournaments ----------------------------------------------------------------------
  // Pushed to JoinedTournaments on every reply, whether or not it changed anything.
  void ReplaceJoined(TournamentGetUserResponseBody reply);
  const rx::ReactiveProperty<JoinedValue>& JoinedTournaments() const { return joined_; }
  bool IsJoined(std::string_view id) const { return JoinedTournament(id) != nullptr; }
  // The first joined tournament with that id, or null.
  const TournamentDto* JoinedTournament(std::string_view id) const;
  // The one score record of a joined tournament; null (logged) when there is none or more than one.
  const ToursGameScore* ScoresOf(std::string_view id) const;

  // ---- the player's place and points per tournament --------------------------------------------
  // A new request: the entry is cleared; the ticket must come back with the reply.
  Ticket BeginStanding(const std::string& id);
  // Keeps the reply of the request `ticket`; false (and nothing kept) when a newer request started.
  bool SetStanding(const std::string& id, Ticket ticket, Standing standing);
  // The same for requests of several tournaments at once (the lobby's, one per joined tournament):
  // a reply is dropped only when a newer request for the same tournament started.
  Ticket BeginStandingOf(const std::string& id);
  bool SetStandingOf(const std::string& id, Ticket ticket, Standing standing);
  // A place the server told without a request of this store (the leaderboard's, the hub's form
  // reply): kept unless a request for the tournament is still awaited.
  void UpdatePosition(const std::string& id, std::int32_t position);
  std::optional<Standing> StandingOf(std::string_view id) const;

  // ---- the tables of a tournament ----------------------------------------------------------------
  Ticket BeginRooms(const std::string& id);
  // Exactly one room keeps its room type; none or several keep none. False when superseded.
  bool SetRooms(const std::string& id, Ticket ticket, const std::vector<TournamentRoomsListData>& rooms);
  // The single room type of the tournament, or "" (none known, several, or a request awaited).
  std::string RoomTypeOf(std::string_view id) const;

  // ---- reward ranges -----------------------------------------------------------------------------
  void SetRanges(const std::string& id, RewardRanges ranges);
  // Empty when none were set.
  const RewardRanges& RangesOf(std::string_view id) const;

  // ---- the point table -----------------------------------------------------------------------------
  void ReplacePoints(CalculationPoints points);
  // Nothing until a reply came.
  const std::optional<CalculationPoints>& Points() const { return points_; }

  // ---- the tournament of the player's games ----------------------------------------------------------
  void SetCurrentId(std::string id) { currentId_ = std::move(id); }
  const std::string& CurrentId() const { return currentId_; }

  // Forgets everything (a new sign-in).
  void Clear();

  Event<> onListChanged;
  Event<> onPointsChanged;
  Event<std::string> onStandingChanged;  // the tournament's id
  Event<std::string> onRoomsChanged;

 private:
  struct Entry {
    std::optional<Standing> standing;
    Ticket standingTicket = 0;
    std::string roomType;
    Ticket roomsTicket = 0;
    RewardRanges ranges;
  };
  Entry& entry(const std::string& id) { return entries_[id]; }
  const Entry* find(std::string_view id) const;

  std::vector<TournamentDto> list_;
  bool listReceived_ = false;
  rx::ReactiveProperty<JoinedValue> joined_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::optional<CalculationPoints> points_;
  std::string currentId_;
  Ticket lastStanding_ = 0;
  Ticket lastRooms_ = 0;
  Ticket nextTicket_ = 1;
};

}  // namespace tess::tournaments
