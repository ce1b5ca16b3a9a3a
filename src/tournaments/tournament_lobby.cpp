/*
 * Decides which tournament panel is open and turns panel actions into server requests and replies
 * into stored state. An action calls one of the forms, the matching On... method takes the reply,
 * and onChanged tells the panels to read again. A join runs through two replies: the join's own,
 * then the joined tournaments, after which the game list opens. The game list is chained as well:
 * the place is asked first, and only a place the store keeps leads to the request for the
 * standings around it.
 */
#include "tournaments/tournament_lobby.h"

#include <ctime>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/optional_call.h"

namespace tess::tournaments {
namespace {

TournamentLobby* g_instance = nullptr;

// Whole seconds are enough for a date, so 86400000 ms becomes 86400 s and gives "02.01.1970". A
// time of 0 or less gives an empty text. The month counts from 0 and the year from 1900, hence the
// additions.
std::string dateOf(std::int64_t ms) {
  if (ms <= 0) return {};
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  if (!gmtime_r(&seconds, &tm)) return {};
  return fmt::format("{:02}.{:02}.{:04}", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
}

}  // namespace

TournamentLobby::TournamentLobby(TournamentStore& store) : store_(store) {
  g_instance = this;
  // Other tournaments' standings change too, since a place is asked for each joined one; only the
  // current one affects the texts shown here. The store is held by reference and must outlive the
  // lobby.
  subs_ += store_.onStandingChanged.subscribe([this](const std::string& id) {
    if (id == currentId()) onChanged.raise();
  });
}

TournamentLobby::~TournamentLobby() {
  // A lobby made later may have taken the pointer over already, and it must not be cleared then.
  if (g_instance == this) g_instance = nullptr;
}

TournamentLobby* TournamentLobby::instance() { return g_instance; }

std::string TournamentLobby::RewardAt(const TournamentDto& t, std::int32_t place) {
  // Places count from 1 and the list from 0: with two rewards, place 2 reads entry 1 and place 3
  // gives "0". Testing for less than 1 first keeps a negative place out of the unsigned cast.
  if (place < 1 || static_cast<std::size_t>(place) > t.Rewards.size()) return "0";
  return t.Rewards[static_cast<std::size_t>(place) - 1];
}

std::vector<std::string> TournamentLobby::PlayedPoints(const TournamentStore& store, const std::string& id) {
  std::vector<std::string> out;
  const ToursGameScore* scores = store.IsJoined(id) ? store.ScoresOf(id) : nullptr;
  if (!scores) return out;
  for (const auto& s : scores->Scores) out.push_back(s.score >= 1 ? std::to_string(s.score) : "0");
  return out;
}

HistoryRow TournamentLobby::HistoryRowOf(const TournamentHistoryEntry& e) {
  HistoryRow row;
  row.name = textInCurrentLanguage(e.name).value_or("");
  row.date = dateOf(e.endDate);
  row.reward = e.reward;
  row.place = e.position;
  return row;
}

std::vector<HistoryRow> TournamentLobby::history() const {
  std::vector<HistoryRow> rows;
  // Rows are built anew at each call from the entries as received, so names follow a change of
  // language without a new request.
  for (const auto& e : history_) rows.push_back(HistoryRowOf(e));
  return rows;
}

const std::string& TournamentLobby::currentId() const { return store_.CurrentId(); }

const TournamentDto* TournamentLobby::current() const { return store_.Tournament(currentId()); }

std::string TournamentLobby::scoreText() const {
  auto s = store_.StandingOf(currentId());
  return s ? std::to_string(s->score) : "0";
}

std::string TournamentLobby::placeText() const {
  auto s = store_.StandingOf(currentId());
  return s ? std::to_string(s->position) : "0";
}

std::string TournamentLobby::rewardText() const {
  const TournamentDto* t = current();
  auto s = store_.StandingOf(currentId());
  return t && s ? RewardAt(*t, s->position) : "0";
}

// ---- replies -------------------------------------------------------------------------------------

void TournamentLobby::OnTournamentList() {
  // A panel of a tournament no longer listed closes.
  if (panel_ != Panel::None && panel_ != Panel::History && !current()) {
    Log::warning("tournaments: the open panel's tournament {} left the list; the panel closes", currentId());
    show(Panel::None);
  } else {
    // show() raises the event itself, so either branch raises it once.
    onChanged.raise();
  }
}

void TournamentLobby::OnTournamentGetUser() {
  const auto joined = store_.JoinedTournaments().value();
  if (joined) {
    // Counting by id asks each tournament at most once. One that is joined once but listed twice
    // gives listed 2 and is skipped.
    std::map<std::string, int> seen;
    for (const TournamentDto& t : joined->tournaments) ++seen[t.Id];
    for (const auto& [id, count] : seen) {
      int listed = 0;
      for (const TournamentDto& t : store_.Tournaments()) listed += t.Id == id;
      if (listed != 1 || count != 1) {
        Log::warning("tournaments: the joined tournament {} is listed {} times and joined {} times; its place is not asked",
                     id, listed, count);
        continue;
      }
      askPosition(id);
    }
  }
  // Set by an accepted join. The panel waits for this reply because only now can the store hold
  // the new tournament as joined.
  if (joinWait_) {
    joinWait_ = false;
    openGameListNow();
  }
  callIfSet(forms.waitingOverlay, false);
  onChanged.raise();
}

void TournamentLobby::OnTournamentJoin(const nlohmann::json& reply) {
  std::string error;
  auto join = readJoin(reply, error);
  if (join && join->success) {
    // Set before the request goes out, so a reply arriving within the call already finds it. The
    // overlay stays up on this path and is taken down by OnTournamentGetUser; a refusal takes it
    // down below.
    joinWait_ = true;
    callIfSet(forms.getUser);
    return;
  }
  Log::info("tournaments: the join of {} is refused ({})", currentId(), join ? "success false" : error);
  callIfSet(forms.waitingOverlay, false);
}

void TournamentLobby::OnTournamentUserPosition(const nlohmann::json& reply) {
  // A reply that is not an object is treated like one without an index, as find is only of use on
  // objects.
  const auto found = reply.is_object() ? reply.find("index") : reply.end();
  const nlohmann::json* index = found != reply.end() ? &*found : nullptr;
  if (!index || !index->is_number_integer()) {
    Log::error("tournaments: a place reply without its index is dropped");
    return;
  }
  auto it = pending_.find(index->get<int>());
  if (it == pending_.end()) {
    Log::warning("tournaments: a place reply of no awaited request ({}) is dropped", index->get<int>());
    return;
  }
  // Copied out because erasing destroys the entry. It is erased before the body is read, so a
  // refused reply also uses up its request and a repeat is dropped.
  Pending p = it->second;
  pending_.erase(it);
  std::string error;
  auto body = readUserPosition(reply, error);
  bool kept = false;
  if (!body) {
    Log::error("tournaments: the place reply of {} is refused ({})", p.id, error);
  } else {
    kept = store_.SetStandingOf(p.id, p.ticket, {body->position, body->score});
  }
  // The standings follow the place the store keeps (a superseded reply waits for the newer one).
  if (kept && gameListAwaited_ && p.id == currentId()) {
    gameListAwaited_ = false;
    auto s = store_.StandingOf(p.id);
    const std::int32_t place = s ? s->position : 0;
    // Place 420 gives skip 270, so the rows asked for are places 271 to 570; place 300 gives skip
    // 0 and places 1 to 300.
    const std::int32_t skip = TopSkip(place);
    Log::info("tournaments: Pos: {} Skip: {}", place, skip);
    // OnTournamentTop takes the tournament and the first place from these two and not from the
    // reply, so they are set before the request.
    topFor_ = p.id;
    topSkip_ = skip;
    callIfSet(forms.top, p.id, skip, kTopLimit);
  }
  onChanged.raise();
}

void TournamentLobby::OnTournamentTop(const nlohmann::json& reply) {
  std::string error;
  auto rows = readTop(reply, error);
  if (!rows) {
    Log::error("tournaments: the standings reply is refused ({}); the standings stay", error);
    return;
  }
  const TournamentDto* t = store_.Tournament(topFor_);
  if (!t) {
    Log::warning("tournaments: the standings of {} came for no listed tournament", topFor_);
    return;
  }
  auto s = store_.StandingOf(topFor_);
  StandingsRows out;
  out.userPosition = s ? s->position : 0;
  out.startPosition = topSkip_;
  out.maxGames = t->GameCount;
  for (std::size_t i = 0; i < rows->size() && i < static_cast<std::size_t>(kTopLimit); ++i) {
    const auto& r = (*rows)[i];
    // The place is worked out from the row's order, not read from the reply: after skip 270, the
    // first row is 271.
    out.rows.push_back({r.username, out.startPosition + 1 + static_cast<std::int32_t>(i), r.score, r.gameCount});
  }
  standings_ = std::move(out);
  ++standingsVersion_;
  onChanged.raise();
}

void TournamentLobby::OnTournamentHistory(const nlohmann::json& reply) {
  std::string error;
  auto entries = readHistory(reply, error);
  if (!entries) {
    Log::error("tournaments: the history reply is refused ({}); the history stays", error);
    return;
  }
  history_ = std::move(*entries);
  ++historyVersion_;
  onChanged.raise();
}

// ---- actions -------------------------------------------------------------------------------------

void TournamentLobby::askPosition(const std::string& id) {
  // An older request for the same tournament is superseded (and may never answer).
  std::erase_if(pending_, [&id](const auto& entry) { return entry.second.id == id; });
  // Each request gets a new index, so a late reply to a superseded one finds no entry and is
  // dropped.
  const int index = nextIndex_++;
  // The entry is in the map before the form is called, so a reply within that call can be matched.
  pending_[index] = {id, store_.BeginStandingOf(id)};
  callIfSet(forms.userPosition, id, index);
}

void TournamentLobby::OpenFor(const std::string& id) {
  if (!store_.Tournament(id)) {
    Log::warning("tournaments: GAMES for {}, which the list does not hold", id);
    return;
  }
  // Must come first, since both panels below work on the store's current tournament and take no
  // id.
  store_.SetCurrentId(id);
  if (store_.IsJoined(id)) {
    OpenGameList();
  } else {
    OpenJoin();
  }
}

void TournamentLobby::OpenJoin() {
  if (!current()) return;
  show(Panel::Join);
}

void TournamentLobby::OpenGameList() {
  if (!current()) return;
  openGameListNow();
}

// The panel opens at once with what the store holds; the place asked again, the standings follow.
void TournamentLobby::openGameListNow() {
  // Lets the next kept place of the current tournament ask for the standings, once; places asked
  // for otherwise do not.
  gameListAwaited_ = true;
  show(Panel::GameList);
  askPosition(currentId());
}

void TournamentLobby::OpenAbout(bool fromJoin) {
  if (!current()) return;
  // Set before show(), whose event makes listeners read it.
  aboutFromJoin_ = fromJoin;
  show(Panel::About);
}

void TournamentLobby::OpenGamePick() {
  if (!current()) return;
  show(Panel::GamePick);
}

void TournamentLobby::OpenHistory() {
  // Needs no current tournament. Entries of the last accepted reply stay on show until a new one
  // is taken.
  callIfSet(forms.history);
  show(Panel::History);
}

void TournamentLobby::JoinTournament() {
  if (!current() || store_.IsJoined(currentId())) return;
  callIfSet(forms.waitingOverlay, true);
  callIfSet(forms.join, currentId());
}

void TournamentLobby::PlayGame(const std::string& roomType) {
  if (!current()) return;
  // A copy, because show() raises onChanged and a listener could change the store's current id
  // before the game starts.
  const std::string id = currentId();
  show(Panel::None);
  callIfSet(startGame, roomType, id);
}

void TournamentLobby::Close() { show(Panel::None); }

void TournamentLobby::show(Panel p) {
  panel_ = p;
  onChanged.raise();
}

}  // namespace tess::tournaments
