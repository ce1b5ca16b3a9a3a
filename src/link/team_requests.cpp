/*
 * Builds the team requests as forms, JSON bodies or GETs and sorts each reply into a success or a
 * failure. Every completion is wrapped by guarded, so the code inside may use this object. Simple
 * operations pass the reply text on through plain, while the record lists are filled into a shared
 * ListRead on the HTTP thread and given out by handOver on the main thread. Two operations can
 * change session state before the caller hears of success: GetTeamUserInfo updates the account's
 * summary, and PostSubmitCreation replaces the token that teamHeader puts on later requests.
 * cachedGet sends and renews the entity tags kept in this object.
 */
#include "link/team_requests.h"

#include "link/account.h"
#include "link/json_fields.h"
#include "link/reporting.h"
#include "link/team_lists.h"
#include "platform/core/log.h"

namespace tess::link {

namespace {

// "{0}?page={1}&limit={2}" and the same with "&gameVersion={3}".
std::string pageQuery(const std::string& url, int page, int limit) {
  // The address must not carry a query of its own, because "?" is added unconditionally. Page 2
  // with limit 20 ends in "?page=2&limit=20", and GetTeamNotifications relies on that when it
  // continues with "&".
  return url + "?page=" + std::to_string(page) + "&limit=" + std::to_string(limit);
}

}  // namespace

TeamRequests::TeamRequests(TeamRequestsEnvironment env) : env_(std::move(env)) {}
TeamRequests::~TeamRequests() = default;

// These three look up their fallback at each call rather than at construction, so building the
// object with null pointers does not touch the shared instances.
network::WebClient& TeamRequests::web() const { return env_.web ? *env_.web : network::WebClient::shared(); }
SessionTokens& TeamRequests::tokens() const { return env_.tokens ? *env_.tokens : SessionTokens::current(); }
Account& TeamRequests::account() const { return env_.account ? *env_.account : Account::current(); }

void TeamRequests::report(const std::exception& e) const {
  if (env_.report) {
    env_.report(e);
  } else {
    Log::error("team requests: {}", e.what());
  }
}

// The token is read while a request is being built, so a changed token applies from the next
// request on, including the second request cachedGet may make. Requests already sent keep the old
// one.
network::Headers TeamRequests::teamHeader() const {
  // Without a team token the header is left out rather than sent empty.
  if (tokens().TeamJwt.empty()) return {};
  return {{"jwt", tokens().TeamJwt}};
}

// alive_ is the only lasting owner of its integer, so the weak pointer expires when this object is
// destroyed and the late result is dropped. The check and the call are not one atomic step:
// completions and destruction must therefore stay on the same thread. Any completion that captures
// this or a reference to a member has to be wrapped here.
TeamRequests::Done TeamRequests::guarded(std::function<void(network::WebResult)> fn) const {
  return [alive = std::weak_ptr<int>(alive_), fn = std::move(fn)](network::WebResult result) {
    if (!alive.expired()) fn(std::move(result));
  };
}

void TeamRequests::send(std::string method, std::string url, network::Headers headers, std::string body, Done done) {
  web().send(std::move(method), std::move(url), std::move(headers), std::move(body), std::move(done));
}

void TeamRequests::sendForm(std::string url, const network::FormFields& fields, Done done) {
  auto headers = teamHeader();
  headers.emplace_back("Content-Type", std::string(network::kFormContentType));
  send("POST", std::move(url), std::move(headers), network::encodePairs(fields), std::move(done));
}

// The ordered JSON type keeps the fields in the order they were inserted, where the default type
// would sort them by key.
void TeamRequests::sendJson(std::string url, const nlohmann::ordered_json& body, Done done) {
  auto headers = teamHeader();
  headers.emplace_back("Content-Type", std::string(network::kJsonContentType));
  // The indent of -1 gives compact text. With the replace handler, invalid UTF-8 in a player's
  // input becomes the replacement character; the default handler would throw out of the request
  // call.
  send("POST", std::move(url), std::move(headers), body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
       std::move(done));
}

void TeamRequests::get(std::string url, Done done) { send("GET", std::move(url), teamHeader(), {}, std::move(done)); }

// The choice of text matters only on failure: Body passes what the server wrote, Description
// passes errorText(). An operation that needs the status on success, or has work to do before it,
// cannot use this and writes its own completion.
TeamRequests::Done TeamRequests::plain(FailureText text, Success success, Failure failure) {
  return guarded([text, success = std::move(success), failure = std::move(failure)](network::WebResult r) {
    if (r.failed()) {
      if (failure) failure(text == FailureText::Body ? r.text : r.errorText(), r.status);
      return;
    }
    if (success) success(std::move(r.text));
  });
}

// ---- the team information ----------------------------------------------------------------------

void TeamRequests::GetTeamUserInfo(Success success, Failure failure) {
  sendForm(env_.paths->url_team_user_info(), {{"", ""}},
           guarded([this, success = std::move(success), failure = std::move(failure)](network::WebResult r) {
             if (r.failed()) {
               // Only a failed request goes to the crash reporter; a reply that arrives but cannot
               // be parsed is just logged below.
               report(GetTeamUserInfoFailedWithException(r.errorText(), r.status));
               if (failure) failure(r.errorText(), r.status);
               return;
             }
             std::string problem;
             auto info = fields::parse<TeamInfoResponseBody>(r.text, problem);
             if (!info) {
               Log::error("teams: the team information cannot be read: {}", problem);
               // The status passed here belongs to a reply that did arrive, so it can be a success
               // code such as 200. Callers must not judge the outcome by the status alone.
               if (failure) failure("the team information cannot be read: " + problem, r.status);
               return;
             }
             updateAccount(*info);
             if (success) success(std::move(r.text));
           }));
}

// Brings the account's summary in line with a parsed reply. Without team data it only marks a held
// team as lost; with team data it builds a new summary and replaces the old one whole, so fields
// not assigned below take the record's defaults.
void TeamRequests::updateAccount(const TeamInfoResponseBody& info) {
  Account& acc = account();
  // A player without a summary, or whose summary has no id, is left untouched, so wasInTeam is not
  // set for someone with no known team. The test is for presence, so an id of 0 counts as held.
  // Going from id 12 to none clears the id and sets wasInTeam, while the other fields stay as they
  // were.
  if (!info.teamData) {
    // The server says no team: a player who held one was removed while away.
    if (acc.teamUserInfoData && acc.teamUserInfoData->teamId) {
      acc.teamUserInfoData->teamId.reset();
      acc.teamUserInfoData->wasInTeam = true;
    }
    return;
  }
  TeamUserInfoData summary;
  summary.teamId = info.teamData->teamId;
  summary.name = info.teamData->name;
  summary.logo = info.teamData->logo;
  summary.userId = acc.userId;
  // Points into info.teamUsers, so it may be used only while info lives. The first row with the
  // player's id wins if there are duplicates.
  const TeamMemberInfo* me = nullptr;
  for (const auto& member : info.teamUsers) {
    if (member.userId == acc.userId) {
      me = &member;
      break;
    }
  }
  if (me) {
    summary.leader = me->leader;
    summary.totalGames = me->totalGames;
    summary.totalStars = me->totalStars;
    summary.totalBattles = me->totalBattles;
  } else {
    // The mismatch is not treated as a failure: the summary is still stored with the team's id,
    // name and logo, and the leader flag and totals keep their defaults.
    Log::warning("teams: the player {} is not among the members of team {}", acc.userId, info.teamData->teamId);
  }
  acc.teamUserInfoData = std::move(summary);
}

// Behaves like a plain request with the Description text, except that a failure is reported before
// the caller is told.
void TeamRequests::GetTeamMembers(Success success, Failure failure) {
  get(env_.paths->url_team_members(),
      guarded([this, success = std::move(success), failure = std::move(failure)](network::WebResult r) {
        if (r.failed()) {
          report(GetTeamMembersFailedWithException(r.errorText(), r.status));
          if (failure) failure(r.errorText(), r.status);
          return;
        }
        if (success) success(std::move(r.text));
      }));
}

// ---- the cached lists ---------------------------------------------------------------------------

void TeamRequests::cachedGet(std::string url, std::string& tag, const HasCopy& kept, network::WebClient::BodyReader read,
                             SuccessWithStatus success, Failure failure, bool reportFailure, bool retried) {
  auto headers = teamHeader();
  if (!tag.empty()) headers.emplace_back("If-None-Match", tag);
  // tag is captured by reference and must therefore name a member of this object, which guarded
  // keeps from being used after destruction. kept is copied, so assigning a new callback to the
  // public member does not affect a request under way. The lambda is mutable because the retry
  // moves its captures out.
  auto done = guarded([this, url, &tag, kept, read, success = std::move(success), failure = std::move(failure),
                       reportFailure, retried](network::WebResult r) mutable {
    if (r.failed()) {
      if (reportFailure) report(GetTeamMembersFailedWithException(r.errorText(), r.status));
      if (failure) failure(r.errorText(), r.status);
      return;
    }
    tag = r.header("ETag");
    // An unset kept counts as having no copy. Example: the tag is still stored but the caller
    // dropped its list, so the 304 brings nothing to show; the tag is cleared and the second
    // request goes out without If-None-Match. The retried flag allows this once, so repeated 304
    // replies cannot loop.
    if (r.status == 304 && !(kept && kept()) && !retried) {
      // The tag outlived the copy it stood for: ask for the whole list.
      tag.clear();
      // The captures are moved from here on, so nothing may use them afterwards and the return has
      // to follow at once.
      cachedGet(std::move(url), tag, kept, std::move(read), std::move(success), std::move(failure), reportFailure, true);
      return;
    }
    if (success) success(std::move(r.text), r.status);
  });
  // Without a reader, as for the chat history, the text is simply handed to success on the main
  // thread.
  if (!read) {
    send("GET", std::move(url), std::move(headers), {}, std::move(done));
    return;
  }
  web().sendReading("GET", std::move(url), std::move(headers), {},
                    [read](int status, const std::string& body) {
                      if (status != 304) read(status, body);
                    },
                    std::move(done));
}

void TeamRequests::GetChatHistory(SuccessWithStatus success, Failure failure) {
  // The empty reader leaves the text unparsed, and the two flags mean that failures are reported
  // and that this is the first attempt.
  cachedGet(env_.paths->url_team_chat_history(), _chatHistoryHash, chatHistoryKept, {}, std::move(success),
            std::move(failure), true, false);
}

void TeamRequests::GetLeaderboardPast(PastLeaderboardSuccess success, Failure failure) {
  // Shared by the reader, which fills it on the HTTP thread, and the completion, which empties it
  // on the main thread. It lives until both are gone, whichever is released last.
  auto read = std::make_shared<ListRead<LeaderboardTeamData>>();
  cachedGet(
      env_.paths->url_team_leaderboard_past(), _leaderboardPastHash, pastLeaderboardKept,
      [read](int, const std::string& body) { read->readInto(body); },
      [read, success, failure](std::string, int status) {
        // Must come before handOver: the reader is skipped on a 304, so nothing was read into the
        // shared object for this reply.
        if (status == 304) {
          if (success) success({}, 304);
          return;
        }
        // The lambda holds success by reference, which is valid only because handOver is expected
        // to call it before returning. If that call were ever postponed, success would have to be
        // captured by value.
        handOver<LeaderboardTeamData>(
            *read, "past leaderboard", status,
            [&success, status](Leaderboard teams) {
              if (success) success(std::move(teams), status);
            },
            failure);
      },
      failure, false, false);
}

// With both tags empty, the next GetChatHistory and GetLeaderboardPast send no If-None-Match and
// so ask for the full lists.
void TeamRequests::ForgetTeamCaches() {
  _chatHistoryHash.clear();
  _leaderboardPastHash.clear();
}

// ---- plain lists --------------------------------------------------------------------------------

template <class Record>
void TeamRequests::getList(std::string url, const char* what, std::function<void(std::vector<Record>)> success,
                           Failure failure) {
  // Owned jointly by the reader and the completion. The reader is not wrapped by guarded, so it
  // may run after this object is gone and must capture nothing but this pointer.
  auto read = std::make_shared<ListRead<Record>>();
  web().sendReading("GET", std::move(url), teamHeader(), {},
                    [read](int, const std::string& body) { read->readInto(body); },
                    guarded([read, what, success = std::move(success), failure = std::move(failure)](network::WebResult r) {
                      // The request's own failure is settled first, so whatever the reader made of
                      // an error body is never looked at.
                      if (r.failed()) {
                        if (failure) failure(r.errorText(), r.status);
                        return;
                      }
                      handOver(*read, what, r.status, success, failure);
                    }));
}

void TeamRequests::GetLeaderBoardCurrent(LeaderboardSuccess success, Failure failure) {
  getList<LeaderboardTeamData>(env_.paths->url_team_leaderboard_current(), "leaderboard", std::move(success),
                               std::move(failure));
}

void TeamRequests::GetBattleDetails(Success success, Failure failure) {
  get(env_.paths->url_battle_details(),
      plain(FailureText::Description, std::move(success), std::move(failure)));
}

void TeamRequests::GetMyTeamPast(MemberRowsSuccess success, Failure failure) {
  getList<MemberProgressData>(env_.paths->url_team_myteam_past(), "past battle rows", std::move(success),
                              std::move(failure));
}

void TeamRequests::GetMyTeamCurrent(MemberRowsSuccess success, Failure failure) {
  getList<MemberProgressData>(env_.paths->url_team_myteam_current(), "current battle rows", std::move(success),
                              std::move(failure));
}

void TeamRequests::GetTeamSearchResult(const std::string& key, Success success, Failure failure) {
  sendForm(env_.paths->url_team_search_result(), {{"key", key}},
           plain(FailureText::Description, std::move(success), std::move(failure)));
}

// Cannot go through plain, because this success callback also takes the status, and takes it ahead
// of the text.
void TeamRequests::GetTeamSearchList(int page, int limit, StatusFirstSuccess success, Failure failure) {
  get(pageQuery(env_.paths->url_team_search_list(), page, limit),
      guarded([success = std::move(success), failure = std::move(failure)](network::WebResult r) {
        if (r.failed()) {
          if (failure) failure(r.errorText(), r.status);
          return;
        }
        if (success) success(r.status, std::move(r.text));
      }));
}

void TeamRequests::GetTeamNotifications(int page, int limit, Success success, Failure failure) {
  // With no appVersion callback the parameter is still sent, with an empty value. Encoding keeps a
  // character such as "&" in the version from starting another parameter.
  const std::string version = env_.appVersion ? env_.appVersion() : std::string();
  get(pageQuery(env_.paths->url_team_notifications(), page, limit) + "&gameVersion=" + network::percentEncode(version),
      plain(FailureText::Body, std::move(success), std::move(failure)));
}

// Sent as a GET with no body, despite the name.
void TeamRequests::PostGetIcons(Success success, Failure failure) {
  get(env_.paths->url_team_get_icons(), plain(FailureText::Body, std::move(success), std::move(failure)));
}

// ---- membership ---------------------------------------------------------------------------------

void TeamRequests::PostJoinTeam(int teamId, Success success, Failure failure) {
  sendForm(env_.paths->url_team_user_join_request(), {{"requestTeamId", std::to_string(teamId)}},
           plain(FailureText::Body, std::move(success), std::move(failure)));
}

void TeamRequests::PostAcceptInvite(const MemberInviteAnswerBody& body, Success success, Failure failure) {
  sendJson(env_.paths->url_team_user_accept_invite(), nlohmann::ordered_json(body),
           plain(FailureText::Body, std::move(success), std::move(failure)));
}

void TeamRequests::PostAcceptRequest(const LeaderJoinAnswerBody& body, Success success, Failure failure) {
  sendJson(env_.paths->url_team_accept_request(), nlohmann::ordered_json(body),
           plain(FailureText::Body, std::move(success), std::move(failure)));
}

void TeamRequests::PostInvitePlayer(int playerId, Success success, Failure failure) {
  // A braced list of pairs that start with a string becomes a JSON object, so player 7 gives
  // {"invitedUserId":7} and not an array.
  sendJson(env_.paths->url_team_invite_player(), nlohmann::ordered_json{{"invitedUserId", playerId}},
           plain(FailureText::Body, std::move(success), std::move(failure)));
}

void TeamRequests::PostCanInvite(int userId, Success success, Failure failure) {
  sendJson(env_.paths->url_can_invite(), nlohmann::ordered_json(CanInviteRequestBody{userId}),
           plain(FailureText::Body, std::move(success), std::move(failure)));
}

void TeamRequests::PostLeaveTeam(Success success, Failure failure) {
  sendForm(env_.paths->url_team_leave(), {{"", ""}}, plain(FailureText::Body, std::move(success), std::move(failure)));
}

void TeamRequests::PostKickUser(int id, Success success, Failure failure) {
  sendForm(env_.paths->url_team_kick(), {{"memberId", std::to_string(id)}},
           plain(FailureText::Body, std::move(success), std::move(failure)));
}

void TeamRequests::PostSeenIntro(const SeenIntroRequestBody& body, Success success, Failure failure) {
  sendJson(env_.paths->url_seen_intro(), nlohmann::ordered_json(body),
           plain(FailureText::Body, std::move(success), std::move(failure)));
}

void TeamRequests::PostBuyIconSet(const BuyIconSetBody& body, Success success, Failure failure) {
  // The object is written by hand from setId, so a field added to BuyIconSetBody is not sent until
  // it is added here too.
  sendJson(env_.paths->url_team_buy_iconSet(), nlohmann::ordered_json{{"setId", body.setId}},
           plain(FailureText::Body, std::move(success), std::move(failure)));
}

// ---- the team host ------------------------------------------------------------------------------

void TeamRequests::PostEditLogo(const EditRequestBody& body, Success success, Failure failure) {
  sendJson(env_.paths->url_team_edit(), nlohmann::ordered_json(body),
           plain(FailureText::Body, std::move(success), std::move(failure)));
}

void TeamRequests::PostValidateCreationTerms(const ValidateRequestData& data, Success success, Failure failure) {
  sendJson(env_.paths->url_team_create_validate(), nlohmann::ordered_json(data),
           plain(FailureText::Body, std::move(success), std::move(failure)));
}

// Uses its own completion because a success has to be parsed for the new token first. A failed
// request passes on the server's reply body, while an unreadable reply passes a message made here.
void TeamRequests::PostSubmitCreation(const SubmitRequestData& data, Success success, Failure failure) {
  sendJson(env_.paths->url_team_create_submit(), nlohmann::ordered_json(data),
           guarded([this, success = std::move(success), failure = std::move(failure)](network::WebResult r) {
             if (r.failed()) {
               if (failure) failure(r.text, r.status);
               return;
             }
             std::string problem;
             auto reply = fields::parse<SubmitResponseBody>(r.text, problem);
             if (!reply) {
               Log::error("teams: the creation reply cannot be read: {}", problem);
               if (failure) failure("the creation reply cannot be read: " + problem, r.status);
               return;
             }
             // Set before the callback so that a request started from within success already
             // carries the new token. The reply text is moved only afterwards, once parsing is
             // finished with it.
             tokens().TeamJwt = reply->token;
             if (success) success(std::move(r.text));
           }));
}

}  // namespace tess::link
