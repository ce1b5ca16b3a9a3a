#pragma once
// The tournament requests as typed calls on the tournament service: each sends at once and later
// calls exactly one of its two callbacks on the main thread. A reply that is not of the reply's
// shape (not JSON, empty, a list where an object belongs, a key of the wrong kind at the top) is a
// failure too: it is logged and reaches the error callback with the reply's status and text, so a
// caller never waits for an answer that will not come. Inside a list a single bad record is dropped
// (logged) and the rest is delivered.

#include <functional>
#include <string>
#include <vector>

#include "link/network.h"
#include "tournaments/tournament_records.h"

namespace tess::tournaments {

class TournamentRequests {
 public:
  template <class T>
  using Success = std::function<void(T)>;
  using Failure = network::ErrorHandler;

  explicit TournamentRequests(network::INetworkService& service) : service_(service) {}

  void List(const TournamentListRequestBody& body, Success<std::vector<TournamentDto>> onSuccess, Failure onError);
  void GetUser(const TournamentGetUserRequestBody& body, Success<TournamentGetUserResponseBody> onSuccess,
               Failure onError);
  void Join(const JoinTournamentRequestBody& body, Success<JoinTournamentResponseBody> onSuccess, Failure onError);
  void Top(const TournamentTopRequestBody& body, Success<std::vector<TournamentTopResponseItem>> onSuccess,
           Failure onError);
  void UserPosition(const TournamentUserPositionRequestBody& body,
                    Success<TournamentUserPositionResponseBody> onSuccess, Failure onError);
  void CalculationPoints(Success<tournaments::CalculationPoints> onSuccess, Failure onError);
  // GET "/api/tournament/room?id=<tourId>".
  void Rooms(const std::string& tourId, Success<TournamentRoomsListRequestBody> onSuccess, Failure onError);
  // GET "/api/tournament/leaderboard?tournamentId=<tourId>".
  void LeaderBoard(const std::string& tourId, Success<TournamentLeaderboardListRequestBody> onSuccess,
                   Failure onError);

  network::INetworkService& service() const { return service_; }

 private:
  network::INetworkService& service_;
};

}  // namespace tess::tournaments
