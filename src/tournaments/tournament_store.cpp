/*
 * Keeps the tournament state of the run and raises events when the list, points, standings or
 * rooms change. Begin calls clear an entry and hand out a ticket from one rising counter; the
 * matching Set call must bring that ticket back and is refused if a newer request has taken over.
 * Writers create a missing entry through entry(), while readers use find() and give an empty
 * answer for an unknown id.
 */
#include "tournaments/tournament_store.h"

#include "platform/core/log.h"

namespace tess::tournaments {

TournamentStore& TournamentStore::current() {
  static TournamentStore store;
  return store;
}

void TournamentStore::ReplaceList(std::vector<TournamentDto> list) {
  list_ = std::move(list);
  listReceived_ = true;
  onListChanged.raise();
}

const TournamentDto* TournamentStore::Tournament(std::string_view id) const {
  // The pointer leads into list_ and is valid only until the next ReplaceList or Clear.
  for (const TournamentDto& t : list_)
    if (t.Id == id) return &t;
  return nullptr;
}

void TournamentStore::ReplaceJoined(TournamentGetUserResponseBody reply) {
  // A new object is built instead of changing the old one, so whoever still holds the earlier
  // shared value reads it unchanged.
  auto value = std::make_shared<Joined>();
  value->tournaments = std::move(reply.Tournaments);
  value->scores = std::move(reply.ToursGameScores);
  joined_.forceSet(std::move(value));
}

const TournamentDto* TournamentStore::JoinedTournament(std::string_view id) const {
  const JoinedValue& joined = joined_.value();
  if (!joined) return nullptr;
  for (const TournamentDto& t : joined->tournaments)
    if (t.Id == id) return &t;
  return nullptr;
}

const ToursGameScore* TournamentStore::ScoresOf(std::string_view id) const {
  const JoinedValue& joined = joined_.value();
  if (!joined) return nullptr;
  const ToursGameScore* found = nullptr;
  int count = 0;
  for (const ToursGameScore& s : joined->scores) {
    if (s.TourId != id) continue;
    found = &s;
    ++count;
  }
  if (count == 1) return found;
  Log::error("tournaments: {} score records for the joined tournament {}; exactly one is needed", count, id);
  return nullptr;
}

TournamentStore::Ticket TournamentStore::BeginStanding(const std::string& id) {
  Entry& e = entry(id);
  e.standing.reset();
  e.standingTicket = lastStanding_ = nextTicket_++;
  onStandingChanged.raise(id);
  return e.standingTicket;
}

bool TournamentStore::SetStanding(const std::string& id, Ticket ticket, Standing standing) {
  Entry& e = entry(id);
  // Both checks are needed. With ticket 5 for A and then 6 for B, 5 still matches A's entry but
  // not lastStanding_, so A's late reply is dropped.
  if (ticket != e.standingTicket || ticket != lastStanding_) {
    Log::info("tournaments: a superseded place reply for {} is dropped", id);
    return false;
  }
  e.standingTicket = 0;
  e.standing = standing;
  onStandingChanged.raise(id);
  return true;
}

TournamentStore::Ticket TournamentStore::BeginStandingOf(const std::string& id) {
  Entry& e = entry(id);
  e.standing.reset();
  // lastStanding_ is left alone, so requests for A and B can wait side by side and both replies
  // are kept.
  e.standingTicket = nextTicket_++;
  onStandingChanged.raise(id);
  return e.standingTicket;
}

bool TournamentStore::SetStandingOf(const std::string& id, Ticket ticket, Standing standing) {
  Entry& e = entry(id);
  if (ticket != e.standingTicket) {
    Log::info("tournaments: a superseded place reply for {} is dropped", id);
    return false;
  }
  e.standingTicket = 0;
  e.standing = standing;
  onStandingChanged.raise(id);
  return true;
}

void TournamentStore::UpdatePosition(const std::string& id, std::int32_t position) {
  Entry& e = entry(id);
  // A nonzero ticket means a reply with both place and score is awaited. Otherwise only the place
  // changes: a known score stays, a new standing gets 0, and an unchanged standing raises nothing.
  if (e.standingTicket != 0) return;
  Standing s = e.standing.value_or(Standing{});
  s.position = position;
  if (e.standing == s) return;
  e.standing = s;
  onStandingChanged.raise(id);
}

std::optional<TournamentStore::Standing> TournamentStore::StandingOf(std::string_view id) const {
  const Entry* e = find(id);
  return e ? e->standing : std::nullopt;
}

TournamentStore::Ticket TournamentStore::BeginRooms(const std::string& id) {
  Entry& e = entry(id);
  e.roomType.clear();
  e.roomsTicket = lastRooms_ = nextTicket_++;
  onRoomsChanged.raise(id);
  return e.roomsTicket;
}

bool TournamentStore::SetRooms(const std::string& id, Ticket ticket, const std::vector<TournamentRoomsListData>& rooms) {
  Entry& e = entry(id);
  if (ticket != e.roomsTicket || ticket != lastRooms_) {
    Log::info("tournaments: a superseded rooms reply for {} is dropped", id);
    return false;
  }
  e.roomsTicket = 0;
  e.roomType = rooms.size() == 1 ? rooms.front().roomType : std::string();
  onRoomsChanged.raise(id);
  return true;
}

std::string TournamentStore::RoomTypeOf(std::string_view id) const {
  const Entry* e = find(id);
  return e && e->roomsTicket == 0 ? e->roomType : std::string();
}

void TournamentStore::SetRanges(const std::string& id, RewardRanges ranges) { entry(id).ranges = std::move(ranges); }

const RewardRanges& TournamentStore::RangesOf(std::string_view id) const {
  // Lives for the whole run, so the reference returned for an unknown id stays valid.
  static const RewardRanges none;
  const Entry* e = find(id);
  return e ? e->ranges : none;
}

void TournamentStore::ReplacePoints(CalculationPoints points) {
  points_ = std::move(points);
  onPointsChanged.raise();
}

void TournamentStore::Clear() {
  list_.clear();
  listReceived_ = false;
  joined_.forceSet(nullptr);
  // nextTicket_ is not reset. A reply to a request from before the clearing meets a fresh entry
  // with ticket 0 or a higher one, and is dropped.
  entries_.clear();
  points_.reset();
  currentId_.clear();
  onListChanged.raise();
  onPointsChanged.raise();
}

const TournamentStore::Entry* TournamentStore::find(std::string_view id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace tess::tournaments
