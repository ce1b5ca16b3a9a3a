/*
 * Sends the tournament requests through the network service and turns the reply texts into
 * records. A request body becomes JSON text or a query parameter; the reply then runs through
 * parseReply and the reader for its record, and ends in exactly one of the two callbacks. The
 * point table takes its own path, since its reader works on the raw text. The error callback is
 * handed over twice, to the service and to the reply handler, so callers get unreadable replies
 * through the same callback they pass to the service.
 */
#include "tournaments/tournament_requests.h"

#include "platform/core/log.h"
#include "platform/core/optional_call.h"

namespace tess::tournaments {
namespace {

using network::RequestType;
using Json = nlohmann::json;

// Reads a reply text with `read` (JSON value -> optional record) and hands the record over; a reply
// it cannot read is logged and goes to the error callback.
template <class T, class Read>
network::INetworkService::TextHandler reading(RequestType type, Read read, std::function<void(T)> onSuccess,
                                              network::ErrorHandler onError) {
  // The handler owns its callbacks and copies the request type, so it holds no reference to the
  // arguments of the call that made it and may run after that call has returned.
  return [type, read, onSuccess = std::move(onSuccess), onError = std::move(onError)](int status, std::string text) {
    std::string error;
    std::optional<T> value;
    // The value stays empty both when the text is not JSON and when the reader refuses its shape;
    // either step leaves its reason in the same error text.
    if (auto json = parseReply(text, error)) value = read(*json, error);
    if (!value) {
      Log::error("tournaments: the reply of {} is unreadable ({})", network::requestPath(type), error);
      // The caller gets the status and the raw text as they arrived, so this callback can also run
      // with a status that reports success.
      callIfSet(onError, status, std::move(text));
      return;
    }
    callIfSet(onSuccess, std::move(*value));
  };
}

}  // namespace

void TournamentRequests::List(const TournamentListRequestBody& body, Success<std::vector<TournamentDto>> onSuccess,
                              Failure onError) {
  // onError is copied into the reader and passed again to the service, so it must not be moved in
  // the first of the two; onSuccess has a single user and can be.
  service_.PostText(RequestType::TournamentList, toJsonText(body),
                    reading<std::vector<TournamentDto>>(RequestType::TournamentList, readTournamentList,
                                                        std::move(onSuccess), onError),
                    onError);
}

void TournamentRequests::GetUser(const TournamentGetUserRequestBody& body,
                                 Success<TournamentGetUserResponseBody> onSuccess, Failure onError) {
  service_.PostText(RequestType::TournamentGetUser, toJsonText(body),
                    reading<TournamentGetUserResponseBody>(RequestType::TournamentGetUser, readGetUser,
                                                           std::move(onSuccess), onError),
                    onError);
}

// A reply whose success is false is still a readable reply and reaches onSuccess. The caller has
// to look at success, and at message if it is set, to learn whether the player joined.
void TournamentRequests::Join(const JoinTournamentRequestBody& body, Success<JoinTournamentResponseBody> onSuccess,
                              Failure onError) {
  service_.PostText(RequestType::TournamentJoin, toJsonText(body),
                    reading<JoinTournamentResponseBody>(RequestType::TournamentJoin, readJoin, std::move(onSuccess),
                                                        onError),
                    onError);
}

void TournamentRequests::Top(const TournamentTopRequestBody& body,
                             Success<std::vector<TournamentTopResponseItem>> onSuccess, Failure onError) {
  service_.PostText(RequestType::TournamentTop, toJsonText(body),
                    reading<std::vector<TournamentTopResponseItem>>(RequestType::TournamentTop, readTop,
                                                                    std::move(onSuccess), onError),
                    onError);
}

void TournamentRequests::UserPosition(const TournamentUserPositionRequestBody& body,
                                      Success<TournamentUserPositionResponseBody> onSuccess, Failure onError) {
  service_.PostText(RequestType::TournamentUserPosition, toJsonText(body),
                    reading<TournamentUserPositionResponseBody>(RequestType::TournamentUserPosition,
                                                                readUserPosition, std::move(onSuccess), onError),
                    onError);
}

// The result type is written with its namespace because inside the class the plain name means this
// method.
void TournamentRequests::CalculationPoints(Success<tournaments::CalculationPoints> onSuccess, Failure onError) {
  service_.GetText(
      RequestType::TournamentCalculationPoints, {},
      [onSuccess = std::move(onSuccess), onError](int status, std::string text) {
        std::string error;
        // The text goes to the reader unparsed: parseReply would give a JSON object with sorted
        // keys, and the server's order of the events would be lost.
        auto points = readCalculationPoints(text, error);
        if (!points) {
          Log::error("tournaments: the point table is unreadable ({})", error);
          callIfSet(onError, status, std::move(text));
          return;
        }
        callIfSet(onSuccess, std::move(*points));
      },
      onError);
}

void TournamentRequests::Rooms(const std::string& tourId, Success<TournamentRoomsListRequestBody> onSuccess,
                               Failure onError) {
  // The tournament id travels as the query parameter "id" here but as "tournamentId" in the
  // leaderboard request, so the two calls cannot share their parameters.
  service_.GetText(RequestType::TournamentRooms, {{"id", tourId}},
                   reading<TournamentRoomsListRequestBody>(RequestType::TournamentRooms, readRooms,
                                                           std::move(onSuccess), onError),
                   onError);
}

// A reply without rows counts as readable: onSuccess then gets an empty leaderboard, and a place
// that is missing or null is 0.
void TournamentRequests::LeaderBoard(const std::string& tourId, Success<TournamentLeaderboardListRequestBody> onSuccess,
                                     Failure onError) {
  service_.GetText(RequestType::TournamentLeaderBoard, {{"tournamentId", tourId}},
                   reading<TournamentLeaderboardListRequestBody>(RequestType::TournamentLeaderBoard, readLeaderboard,
                                                                 std::move(onSuccess), onError),
                   onError);
}

}  // namespace tess::tournaments
