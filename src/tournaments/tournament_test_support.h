#pragma once
// For the tournaments' tests: a request service that keeps every request and lets the test answer
// each one (or fail it) when it likes, and small record builders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "link/network.h"
#include "tournaments/tournament_records.h"

namespace tess::tournaments::testing {

class ScriptedService : public network::INetworkService {
 public:
  struct Request {
    std::string method;
    network::RequestType type{};
    network::QueryParams query;
    std::string body;
    TextHandler onSuccess;
    network::ErrorHandler onError;
    bool done = false;
  };

  void GetText(network::RequestType type, const network::QueryParams& query, TextHandler onSuccess,
               network::ErrorHandler onError) override {
    requests.push_back({"GET", type, query, {}, std::move(onSuccess), std::move(onError)});
  }
  void PostText(network::RequestType type, std::string body, TextHandler onSuccess,
                network::ErrorHandler onError) override {
    requests.push_back({"POST", type, {}, std::move(body), std::move(onSuccess), std::move(onError)});
  }

  // The oldest unanswered request of `type`; fails the test when there is none.
  Request* pending(network::RequestType type) {
    for (auto& r : requests)
      if (!r.done && r.type == type) return &r;
    ADD_FAILURE() << "no request of kind " << static_cast<int>(type) << " waits";
    return nullptr;
  }
  int count(network::RequestType type) const {
    int n = 0;
    for (const auto& r : requests) n += r.type == type ? 1 : 0;
    return n;
  }
  // Answers the oldest unanswered request of `type` with `text` (status 200).
  void reply(network::RequestType type, const std::string& text) {
    if (Request* r = pending(type)) {
      r->done = true;
      if (r->onSuccess) r->onSuccess(200, text);
    }
  }
  void reply(network::RequestType type, const nlohmann::json& json) { reply(type, json.dump()); }
  void fail(network::RequestType type, int status, const std::string& text = "error") {
    if (Request* r = pending(type)) {
      r->done = true;
      if (r->onError) r->onError(status, text);
    }
  }

  std::vector<Request> requests;
};

// A running tournament record as the server sends it.
inline nlohmann::json tournamentJson(const std::string& id, int gameCount = 30) {
  return {{"_id", id},
          {"startDate", 1'900'000'000'000LL},
          {"endDate", 1'900'000'000'000LL + 9'000'000LL},
          {"gameCount", gameCount},
          {"minLevel", 5},
          {"rewardInfo", {"Ֆոնդ", "Фонд", "Fund"}},
          {"shortDescription", {"Կարճ", "Коротко", "Short"}},
          {"rewards", {"1000", "500", "100", "100", "100"}},
          {"info", {"Տեղեկ", "Инфо", "Info"}},
          {"name", {"Գավաթ " + id, "Кубок " + id, "Cup " + id}},
          {"tournamentFund", {{"vip", false}, {"red", 175000}}},
          {"image", ""}};
}

inline nlohmann::json scoresJson(const std::string& id, const std::vector<int>& scores) {
  nlohmann::json list = nlohmann::json::array();
  for (int s : scores) list.push_back({{"score", s}});
  return {{"tourId", id}, {"scores", list}};
}

}  // namespace tess::tournaments::testing
