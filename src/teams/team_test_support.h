/*
 * Stands in for the team requests by turning each overridden call into an entry with an operation
 * name and its two callbacks. Entries wait in one queue in call order until answer or fail picks
 * the oldest with the given name, removes it and runs one callback. List requests first wrap their
 * success callback so that a test can answer them with plain text too.
 */
#pragma once
// A team server for the teams tests: every operation the controller and the screens send is kept
// with its callbacks, and answered (or failed) when the test says.

#include <deque>
#include <string>
#include <vector>

#include "link/requests.h"
#include "link/team_lists.h"
#include "link/team_requests.h"

namespace tess::teams::testing {

// Answers are queued per operation and given when the test says.
class FakeTeamRequests : public link::TeamRequests {
 public:
  explicit FakeTeamRequests(const link::RequestPaths& paths) : link::TeamRequests(environment(paths)) {}
  // Static because the base class is constructed from it, before the fake itself exists. It stores
  // the address of paths, so the caller keeps them alive.
  static link::TeamRequestsEnvironment environment(const link::RequestPaths& paths) {
    link::TeamRequestsEnvironment env;
    env.paths = &paths;
    return env;
  }
  struct Call {
    std::string op;
    Success success;
    Failure failure;
  };
  void GetTeamUserInfo(Success s, Failure f) override { calls.push_back({"info", std::move(s), std::move(f)}); }
  void GetTeamMembers(Success s, Failure f) override { calls.push_back({"members", std::move(s), std::move(f)}); }
  void PostGetIcons(Success s, Failure f) override { calls.push_back({"icons", std::move(s), std::move(f)}); }
  void PostLeaveTeam(Success s, Failure f) override { calls.push_back({"leave", std::move(s), std::move(f)}); }
  // The id is part of the name: PostKickUser(7) is answered as "kick 7", not "kick".
  void PostKickUser(int id, Success s, Failure f) override {
    calls.push_back({"kick " + std::to_string(id), std::move(s), std::move(f)});
  }
  void GetBattleDetails(Success s, Failure f) override { calls.push_back({"battle", std::move(s), std::move(f)}); }
  void PostSeenIntro(const link::SeenIntroRequestBody& b, Success s, Failure f) override {
    calls.push_back({"seen " + std::to_string(b.type), std::move(s), std::move(f)});
  }
  // The lists are answered with their text, read here as the requests read them off the main thread.
  void GetMyTeamCurrent(MemberRowsSuccess s, Failure f) override {
    // The failure callback is copied twice: one copy goes to the reader of the text, the other
    // serves fail().
    calls.push_back({"myteam current", readingList("current battle rows", std::move(s), f), f});
  }
  void GetMyTeamPast(MemberRowsSuccess s, Failure f) override {
    calls.push_back({"myteam past", readingList("past battle rows", std::move(s), f), f});
  }
  void GetLeaderBoardCurrent(LeaderboardSuccess s, Failure f) override {
    calls.push_back({"board current", readingList("leaderboard", std::move(s), f), f});
  }
  void GetLeaderboardPast(PastLeaderboardSuccess s, Failure f) override {
    // The past leaderboard's callback also takes a status, which is fixed at 200 here.
    LeaderboardSuccess ok = [s = std::move(s)](Leaderboard teams) { s(std::move(teams), 200); };
    calls.push_back({"board past", readingList("past leaderboard", std::move(ok), f), f});
  }
  // The chat history's answers carry `chatStatus`.
  void GetChatHistory(SuccessWithStatus s, Failure f) override {
    // chatStatus is read when the answer is given, so a test may change it after the request was
    // sent.
    calls.push_back({"chat", [this, s = std::move(s)](std::string text) { s(std::move(text), chatStatus); }, std::move(f)});
  }
  void ForgetTeamCaches() override { ++forgotten; }

  // Answers the oldest pending call of `op`.
  bool answer(const std::string& op, const std::string& text) {
    for (auto it = calls.begin(); it != calls.end(); ++it) {
      if (it->op != op) continue;
      auto call = std::move(*it);
      // The entry leaves the queue before its callback runs, because the callback may send a new
      // request and so change the queue under the iterator.
      calls.erase(it);
      if (call.success) call.success(text);
      return true;
    }
    return false;
  }
  bool fail(const std::string& op, int status) {
    for (auto it = calls.begin(); it != calls.end(); ++it) {
      if (it->op != op) continue;
      auto call = std::move(*it);
      calls.erase(it);
      // The return value tells that a call was found, even if it had no failure callback.
      if (call.failure) call.failure("failed", status);
      return true;
    }
    return false;
  }
  std::vector<std::string> pending() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.op);
    return out;
  }

  template <class Record>
  static Success readingList(const char* what, std::function<void(std::vector<Record>)> success, Failure failure) {
    return [what, success = std::move(success), failure = std::move(failure)](std::string text) {
      // A fresh reader for each answer, so no rows carry over from an earlier one.
      link::ListRead<Record> read;
      read.readInto(text);
      link::handOver(read, what, 200, success, failure);
    };
  }

  std::deque<Call> calls;
  int forgotten = 0;
  int chatStatus = 200;
};

}  // namespace tess::teams::testing
