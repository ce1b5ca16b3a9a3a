#pragma once
// The team server's long lists (the leaderboards of every team, the my-team rows) are read into
// records on the HTTP thread: a `ListRead` is filled there by `readInto` and handed over on the main
// thread by `handOver`, which gives the rows to the caller or logs why they could not be read and
// reports a failure (the caller's state stays as it was).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "link/json_fields.h"
#include "platform/core/log.h"

namespace tess::link {

// A JSON list of records; none, with the reason in `problem`, when the text is not one. Touches
// nothing shared: any thread.
template <class Record>
std::optional<std::vector<Record>> readRecordList(std::string_view text, std::string& problem) {
  auto json = fields::parse<nlohmann::json>(text, problem);
  if (!json) return std::nullopt;
  if (!json->is_array()) {
    problem = "not a list";
    return std::nullopt;
  }
  std::vector<Record> rows;
  rows.reserve(json->size());
  try {
    for (const auto& entry : *json) rows.push_back(entry.get<Record>());
  } catch (const std::exception& e) {
    problem = e.what();
    return std::nullopt;
  }
  return rows;
}

// What the HTTP thread read from one reply. Written there before the completion is queued and read
// on the main thread only after it runs, so it needs no lock.
template <class Record>
struct ListRead {
  std::optional<std::vector<Record>> rows;
  std::string problem = "the reply was not read";

  void readInto(std::string_view text) { rows = readRecordList<Record>(text, problem); }
};

// Main thread: the rows to `success`, or the reason logged as "teams: the <what> cannot be read"
// and `failure` with it and the reply's status.
template <class Record>
void handOver(ListRead<Record>& read, const char* what, int status,
              const std::function<void(std::vector<Record>)>& success,
              const std::function<void(std::string, int)>& failure) {
  if (!read.rows) {
    Log::error("teams: the {} cannot be read: {}", what, read.problem);
    if (failure) failure(fmt::format("the {} cannot be read: {}", what, read.problem), status);
    return;
  }
  if (success) success(std::move(*read.rows));
  read.rows.reset();
}

}  // namespace tess::link
