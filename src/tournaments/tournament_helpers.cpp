/*
 * Runs the join and leaderboard requests and reports their outcome through events. Joining is a
 * chain: Execute sends the join, and joined either handles a refusal or asks for the player's
 * data, whose arrival raises OnSuccess. The leaderboard helper turns either kind of reply into
 * numbered rows, keeps them in _collection and raises Success. Its two fetches share the counter
 * latest_, so starting one makes the other's pending answer stale. Callers should subscribe to the
 * events before starting a request.
 */
#include "tournaments/tournament_helpers.h"

#include "link/account.h"
#include "link/settings.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"

namespace tess::tournaments {
namespace {

// Gives an empty version when there is no settings instance, so the request can still be built.
std::string gameVersion() {
  const link::Settings* s = link::Settings::instance();
  return s ? s->version : std::string();
}

}  // namespace

// ---- joining ------------------------------------------------------------------------------------------

JoinTournamentHelper::JoinTournamentHelper(const void* owner, TournamentRequests& requests, std::string tournamentId,
                                           JoinRefusalActions refusal)
    : owner_(owner), _networkService(requests), _tournamentId(std::move(tournamentId)), refusal_(std::move(refusal)) {}

std::shared_ptr<JoinTournamentHelper> JoinTournamentHelper::Create(const void* owner, TournamentRequests& requests,
                                                                   std::string tournamentId,
                                                                   JoinRefusalActions refusal) {
  // The constructor is private, which rules out make_shared here. The object must be owned by a
  // shared_ptr, because the requests call shared_from_this.
  return std::shared_ptr<JoinTournamentHelper>(
      new JoinTournamentHelper(owner, requests, std::move(tournamentId), std::move(refusal)));
}

void JoinTournamentHelper::Execute() {
  const link::Account& a = link::Account::current();
  // The callbacks capture this pointer, so the helper outlives a caller that lets go of it before
  // the reply.
  auto self = shared_from_this();
  _networkService.Join(
      JoinTournamentRequestBody::Create(a.userId, _tournamentId, a.username),
      [self](JoinTournamentResponseBody reply) { self->joined(reply); },
      [self](int status, const std::string&) {
        Log::warning("tournaments: the join of {} failed ({})", self->_tournamentId, status);
        self->OnFail.raise();
      });
}

void JoinTournamentHelper::joined(const JoinTournamentResponseBody& reply) {
  if (!reply.success) {
    // message is optional: a refusal without one does not equal 6 and goes on to the general
    // refusal below.
    if (reply.message == kPayingPlayersOnly) {
      Log::info("tournaments: {} is for paying players only", _tournamentId);
      // This branch raises neither OnSuccess nor OnFail, so a caller that waits for an event must
      // do its cleanup in these actions. Both are empty by default.
      callIfSet(refusal_.hideScreen);
      callIfSet(refusal_.showRichUnavailable);
      return;
    }
    Log::info("tournaments: the join of {} was refused (message {})", _tournamentId,
              reply.message ? std::to_string(*reply.message) : std::string("none"));
    OnFail.raise();
    return;
  }
  auto self = shared_from_this();
  // Success is reported only after this second request. If it fails, OnFail is raised although the
  // server accepted the join, so OnFail does not prove that the player is outside the tournament.
  _networkService.GetUser(
      TournamentGetUserRequestBody::Create(link::Account::current().userId, gameVersion()),
      [self](TournamentGetUserResponseBody user) { self->OnSuccess.raise(user); },
      [self](int status, const std::string&) {
        Log::warning("tournaments: the player's tournaments after the join failed ({})", status);
        self->OnFail.raise();
      });
}

// ---- the leaderboard ------------------------------------------------------------------------------------

GetTournamentLeaderboardHelper::GetTournamentLeaderboardHelper(TournamentRequests& requests, LeaderboardTabData data)
    : _networkService(requests), _data(std::move(data)) {}

std::shared_ptr<GetTournamentLeaderboardHelper> GetTournamentLeaderboardHelper::Create(TournamentRequests& requests,
                                                                                       LeaderboardTabData data) {
  return std::shared_ptr<GetTournamentLeaderboardHelper>(new GetTournamentLeaderboardHelper(requests, std::move(data)));
}

// Joins a reply item with the tournament's own figures from _data, which are the same in every
// row. The place is counted by the caller.
std::shared_ptr<LeaderboardRowData> GetTournamentLeaderboardHelper::row(const TournamentTopResponseItem& item,
                                                                         std::int32_t place) const {
  auto r = std::make_shared<LeaderboardRowData>();
  r->username = item.username;
  r->score = item.score;
  r->userId = item.userId;
  r->playedGames = item.gameCount;
  r->gamesCount = _data.gamesCount;
  r->position = place;
  r->rewardedPositionsCount = _data.rewardsCount;
  return r;
}

void GetTournamentLeaderboardHelper::failed(std::uint64_t request, int status, const std::string& text,
                                            const char* what) {
  // A failure of a superseded request is dropped silently, just like a late reply, so it cannot
  // report an error over newer rows.
  if (request != latest_) return;
  Log::error("XXX : {} response fail {} {}", what, status, text);
  Fail.raise();
}

void GetTournamentLeaderboardHelper::GetLeaderBoard() {
  // Each call takes a new number. If request 1 is still pending when request 2 starts, latest_ is
  // 2 and the answer to 1 is ignored, whichever arrives first.
  const std::uint64_t request = ++latest_;
  auto self = shared_from_this();
  _networkService.LeaderBoard(
      _data.tourId,
      [self, request](TournamentLeaderboardListRequestBody reply) {
        if (request != self->latest_) return;
        self->SetPosition.raise(reply.userPosition);
        LeaderboardRows rows;
        rows.reserve(reply.leaderboard.size());
        // Places go up by one from the reply's start: a start of 48 with three items gives 48, 49
        // and 50.
        std::int32_t place = reply.startPosition;
        for (const auto& item : reply.leaderboard) rows.push_back(self->row(item, place++));
        // Stored before Success is raised, so a listener that calls rows() already sees the new
        // rows.
        self->_collection = std::move(rows);
        self->Success.raise(self->_collection);
      },
      [self, request](int status, const std::string& text) { self->failed(request, status, text, "leaderboard"); });
}

void GetTournamentLeaderboardHelper::GetLeaderBoardTop() {
  const std::uint64_t request = ++latest_;
  auto self = shared_from_this();
  _networkService.Top(
      TournamentTopRequestBody{_data.tourId, 0, 0},
      [self, request](std::vector<TournamentTopResponseItem> reply) {
        if (request != self->latest_) return;
        LeaderboardRows rows;
        rows.reserve(reply.size());
        // This reply is a bare list without a start place, so counting begins at 1. SetPosition is
        // not raised on this path.
        std::int32_t place = 1;
        for (const auto& item : reply) rows.push_back(self->row(item, place++));
        self->_collection = std::move(rows);
        self->Success.raise(self->_collection);
      },
      [self, request](int status, const std::string& text) { self->failed(request, status, text, "top"); });
}

}  // namespace tess::tournaments
