#pragma once
// The team server's requests: twenty-four operations under "/tgapi/", each sent with the team token
// in the header "jwt" (no header while no token is known) and answered through a success and a
// failure callback on the main thread. Either callback may be empty.
//
// A failure gets a text and the HTTP status (0 when no reply came); the text is the reply body or a
// short description of what went wrong, as each operation says. Two lists are fetched with entity
// tags ("If-None-Match", 304); the tags are kept only together with the caller's copy of the list
// and forgotten at ForgetTeamCaches (logout, a change of team). Main thread only; a completion that
// arrives after this object is gone is dropped. The operations the teams controller uses are
// virtual, so its tests can answer them.
//
// The leaderboards and the my-team lists are read into records on the HTTP thread (they may hold
// thousands of teams); their callers get the rows, and a reply that cannot be read is logged and
// reaches the failure with its status.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "link/network.h"
#include "link/request_records.h"
#include "link/requests.h"
#include "link/team_records.h"

namespace tess::link {

class Account;

struct TeamRequestsEnvironment {
  const RequestPaths* paths = nullptr;  // required
  network::WebClient* web = nullptr;    // the shared web client when null
  SessionTokens* tokens = nullptr;      // SessionTokens::current() when null
  Account* account = nullptr;           // Account::current() when null
  // The application version sent with the notifications page.
  std::function<std::string()> appVersion;
  // Sends an exception to the crash reporter; a logged error when unset.
  std::function<void(const std::exception&)> report;
};

class TeamRequests {
 public:
  using Success = std::function<void(std::string text)>;
  using SuccessWithStatus = std::function<void(std::string text, int status)>;
  using StatusFirstSuccess = std::function<void(int status, std::string text)>;
  using Failure = std::function<void(std::string text, int status)>;
  using Leaderboard = std::vector<LeaderboardTeamData>;
  using LeaderboardSuccess = std::function<void(Leaderboard teams)>;
  using PastLeaderboardSuccess = std::function<void(Leaderboard teams, int status)>;
  using MemberRowsSuccess = std::function<void(std::vector<MemberProgressData> rows)>;
  // Whether the caller still holds its copy of a cached list (a 304 is only useful with one).
  using HasCopy = std::function<bool()>;

  explicit TeamRequests(TeamRequestsEnvironment env);
  virtual ~TeamRequests();
  TeamRequests(const TeamRequests&) = delete;
  TeamRequests& operator=(const TeamRequests&) = delete;

  // The player's team information. Before `success` the account's team summary follows the reply
  // (see team_requests.cpp); a reply that cannot be read is a failure with its status.
  virtual void GetTeamUserInfo(Success success, Failure failure);
  virtual void PostJoinTeam(int teamId, Success success, Failure failure);
  virtual void PostAcceptInvite(const MemberInviteAnswerBody& body, Success success, Failure failure);
  virtual void PostAcceptRequest(const LeaderJoinAnswerBody& body, Success success, Failure failure);
  virtual void GetTeamMembers(Success success, Failure failure);
  // A 304 reaches `success` with an empty text and the status 304, and only while `chatHistoryKept`
  // says the caller holds its copy; without one the history is asked for again without a tag.
  virtual void GetChatHistory(SuccessWithStatus success, Failure failure);
  // The same rule with `pastLeaderboardKept`; a 304 reaches `success` as (no teams, 304).
  virtual void GetLeaderboardPast(PastLeaderboardSuccess success, Failure failure);
  virtual void GetLeaderBoardCurrent(LeaderboardSuccess success, Failure failure);
  virtual void GetBattleDetails(Success success, Failure failure);
  virtual void GetMyTeamPast(MemberRowsSuccess success, Failure failure);
  virtual void GetMyTeamCurrent(MemberRowsSuccess success, Failure failure);
  virtual void GetTeamSearchResult(const std::string& key, Success success, Failure failure);
  virtual void GetTeamSearchList(int page, int limit, StatusFirstSuccess success, Failure failure);
  virtual void PostInvitePlayer(int playerId, Success success, Failure failure);
  void PostEditLogo(const EditRequestBody& body, Success success, Failure failure);
  void PostValidateCreationTerms(const ValidateRequestData& data, Success success, Failure failure);
  virtual void PostGetIcons(Success success, Failure failure);
  // On success the team token becomes the reply's before `success` runs; a reply that cannot be
  // read is a failure with its status and leaves the token.
  void PostSubmitCreation(const SubmitRequestData& data, Success success, Failure failure);
  virtual void GetTeamNotifications(int page, int limit, Success success, Failure failure);
  virtual void PostLeaveTeam(Success success, Failure failure);
  virtual void PostKickUser(int id, Success success, Failure failure);
  virtual void PostCanInvite(int userId, Success success, Failure failure);
  virtual void PostSeenIntro(const SeenIntroRequestBody& body, Success success, Failure failure);
  void PostBuyIconSet(const BuyIconSetBody& body, Success success, Failure failure);

  // Forgets both entity tags.
  virtual void ForgetTeamCaches();
  const std::string& chatHistoryTag() const { return _chatHistoryHash; }
  const std::string& leaderboardPastTag() const { return _leaderboardPastHash; }

  HasCopy chatHistoryKept;
  HasCopy pastLeaderboardKept;

 private:
  enum class FailureText { Description, Body };
  using Done = network::WebClient::Done;

  network::Headers teamHeader() const;
  void send(std::string method, std::string url, network::Headers headers, std::string body, Done done);
  void sendForm(std::string url, const network::FormFields& fields, Done done);
  void sendJson(std::string url, const nlohmann::ordered_json& body, Done done);
  void get(std::string url, Done done);
  // A GET whose reply is a list of records, read on the HTTP thread.
  template <class Record>
  void getList(std::string url, const char* what, std::function<void(std::vector<Record>)> success, Failure failure);
  // The completion of a plain request: failure with the chosen text, else `success`.
  Done plain(FailureText text, Success success, Failure failure);
  Done guarded(std::function<void(network::WebResult)> fn) const;
  // `read`, when set, takes each reply but a 304 on the HTTP thread.
  void cachedGet(std::string url, std::string& tag, const HasCopy& kept, network::WebClient::BodyReader read,
                 SuccessWithStatus success, Failure failure, bool reportFailure, bool retried);
  void updateAccount(const TeamInfoResponseBody& info);
  void report(const std::exception& e) const;

  network::WebClient& web() const;
  SessionTokens& tokens() const;
  Account& account() const;

  TeamRequestsEnvironment env_;
  std::string _chatHistoryHash;
  std::string _leaderboardPastHash;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tess::link
