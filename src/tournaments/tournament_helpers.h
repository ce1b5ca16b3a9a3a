#pragma once
// Two request procedures of the tournament screens, each an object made for its use, given
// callbacks and executed:
//
// - JoinTournamentHelper joins the player to a tournament and, when the server accepts, asks for his
//   joined tournaments again, so that the caller opens the dashboard with fresh data. A refusal with
//   message 6 (the tournament is for paying players) closes the tournament screen and opens the
//   rich-game-unavailable popup; any other refusal, and every failure, raises OnFail.
// - GetTournamentLeaderboardHelper fetches a tournament's leaderboard, the part around the player or
//   the first places, and numbers its rows. Only the answer of the latest request is delivered.
//
// Main thread only. A helper stays alive while its requests are awaited (they hold it).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "shell/views.h"
#include "tournaments/tournament_records.h"
#include "tournaments/tournament_requests.h"

namespace tess::tournaments {

// What a join refusal with message 6 does (the model sets them).
struct JoinRefusalActions {
  std::function<void()> hideScreen;
  std::function<void()> showRichUnavailable;
};

class JoinTournamentHelper : public std::enable_shared_from_this<JoinTournamentHelper> {
 public:
  static constexpr std::int32_t kPayingPlayersOnly = 6;

  static std::shared_ptr<JoinTournamentHelper> Create(const void* owner, TournamentRequests& requests,
                                                      std::string tournamentId, JoinRefusalActions refusal = {});

  void Execute();
  void Dispose() {}

  Event<TournamentGetUserResponseBody> OnSuccess;
  Event<> OnFail;

 private:
  JoinTournamentHelper(const void* owner, TournamentRequests& requests, std::string tournamentId,
                       JoinRefusalActions refusal);
  void joined(const JoinTournamentResponseBody& reply);

  const void* owner_;
  TournamentRequests& _networkService;
  std::string _tournamentId;
  JoinRefusalActions refusal_;
};

// One row of a tournament leaderboard.
struct LeaderboardRowData : shell::IViewDataContainer {
  std::string username;
  std::int32_t score = 0;
  std::int32_t userId = 0;
  std::int32_t playedGames = 0;
  std::int32_t gamesCount = 0;
  std::int32_t position = 0;  // the row's place, from 1
  std::int32_t rewardedPositionsCount = 0;
};
using LeaderboardRows = std::vector<std::shared_ptr<LeaderboardRowData>>;

// What the leaderboard tab is started with.
struct LeaderboardTabData : shell::IViewDataContainer {
  std::string tourId;
  std::int32_t position = 0;       // the player's place
  std::int32_t rewardsCount = 0;   // rewarded places: the number of reward texts
  std::int32_t gamesCount = 0;     // the tournament's games per player
};

class GetTournamentLeaderboardHelper : public std::enable_shared_from_this<GetTournamentLeaderboardHelper> {
 public:
  static std::shared_ptr<GetTournamentLeaderboardHelper> Create(TournamentRequests& requests, LeaderboardTabData data);

  void Execute() { GetLeaderBoard(); }
  // The rows around the player: numbered from the reply's start place; SetPosition comes first.
  void GetLeaderBoard();
  // The first places in one reply (skip 0, limit 0), numbered from 1.
  void GetLeaderBoardTop();

  const LeaderboardRows& rows() const { return _collection; }

  Event<LeaderboardRows> Success;
  Event<> Fail;
  Event<std::int32_t> SetPosition;

 private:
  GetTournamentLeaderboardHelper(TournamentRequests& requests, LeaderboardTabData data);
  std::shared_ptr<LeaderboardRowData> row(const TournamentTopResponseItem& item, std::int32_t place) const;
  void failed(std::uint64_t request, int status, const std::string& text, const char* what);

  TournamentRequests& _networkService;
  LeaderboardTabData _data;
  LeaderboardRows _collection;
  std::uint64_t latest_ = 0;
};

}  // namespace tess::tournaments
