#include "tournaments/tournament_records.h"

#include <array>

#include <fmt/format.h>

#include "link/json_fields.h"
#include "link/payload.h"
#include "localisation/language.h"
#include "platform/core/log.h"

namespace tess::tournaments {

namespace fields = link::fields;

namespace {

using fields::read;
using fields::RecordError;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr std::array<std::string_view, 12> kItemTypeNames = {
    "opponentLeave", "capot",       "win",         "repiko", "bigRoom",  "professionalRoom",
    "contraWon",     "sniperPoint", "recontraWon", "ATrump", "roundWin", "opponentLoose",
};

void readTexts(const Json& obj, std::string_view key, std::vector<std::string>& out) {
  const Json* v = fields::find(obj, key);
  if (!v || v->is_null()) return;
  if (!v->is_array()) throw RecordError(std::string(key) + ": expected a list of texts");
  std::vector<std::string> texts;
  texts.reserve(v->size());
  for (const Json& e : *v) {
    if (!e.is_string()) throw RecordError(std::string(key) + ": an element is not a text");
    texts.push_back(e.get<std::string>());
  }
  out = std::move(texts);
}

// The elements of `list` read as T; an element that does not fit is logged and left out.
template <class T>
std::vector<T> readEach(const Json& list, std::string_view what) {
  std::vector<T> out;
  out.reserve(list.size());
  std::size_t index = 0;
  for (const Json& element : list) {
    try {
      if (!element.is_object()) throw RecordError("not an object");
      T item{};
      from_json(element, item);
      out.push_back(std::move(item));
    } catch (const RecordError& e) {
      Log::error("tournaments: {} {} is dropped: {}", what, index, e.what());
    }
    ++index;
  }
  return out;
}

// The list under `key` of `obj`, read with readEach; absent or null leaves `out`.
template <class T>
void readListKeepingGood(const Json& obj, std::string_view key, std::vector<T>& out, std::string_view what) {
  const Json* v = fields::find(obj, key);
  if (!v || v->is_null()) return;
  if (!v->is_array()) throw RecordError(std::string(key) + ": expected a list");
  out = readEach<T>(*v, what);
}

void dropWithoutId(std::vector<TournamentDto>& list, std::string_view what) {
  std::erase_if(list, [what](const TournamentDto& t) {
    if (!t.Id.empty()) return false;
    Log::error("tournaments: a tournament of the {} without an \"_id\" is dropped", what);
    return true;
  });
}

template <class F>
auto guardedRead(const Json&, std::string& error, F read) -> decltype(read()) {
  try {
    return read();
  } catch (const RecordError& e) {
    error = e.what();
    return std::nullopt;
  }
}

// Nesting of objects and lists in a JSON text, outside its strings, is at most `limit`.
bool nestedAtMost(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

}  // namespace

TournamentListRequestBody TournamentListRequestBody::Create(std::string platform, std::string gameVersion,
                                                            std::int32_t userId) {
  return {std::move(platform), userId, std::move(gameVersion)};
}

TournamentGetUserRequestBody TournamentGetUserRequestBody::Create(std::int32_t userId, std::string gameVersion) {
  return {userId, std::move(gameVersion)};
}

JoinTournamentRequestBody JoinTournamentRequestBody::Create(std::int32_t userId, std::string tourId, std::string name) {
  return {userId, std::move(tourId), std::move(name)};
}

namespace {
std::string dump(const OrderedJson& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
}  // namespace

std::string toJsonText(const TournamentListRequestBody& b) {
  OrderedJson j;
  j["platform"] = b.platform;
  j["userId"] = b.userId;
  j["gameVersion"] = b.gameVersion;
  return dump(j);
}

std::string toJsonText(const TournamentGetUserRequestBody& b) {
  OrderedJson j;
  j["userId"] = b.userId;
  j["gameVersion"] = b.gameVersion;
  return dump(j);
}

std::string toJsonText(const JoinTournamentRequestBody& b) {
  OrderedJson j;
  j["userId"] = b.userId;
  j["tourId"] = b.tourId;
  j["name"] = b.name;
  return dump(j);
}

std::string toJsonText(const TournamentTopRequestBody& b) {
  OrderedJson j;
  j["tourId"] = b.tourId;
  j["skip"] = b.skip;
  j["limit"] = b.limit;
  return dump(j);
}

std::string toJsonText(const TournamentUserPositionRequestBody& b) {
  OrderedJson j;
  j["userId"] = b.userId;
  j["tourId"] = b.tourId;
  return dump(j);
}

std::string_view itemTypeName(ItemType type) {
  const auto i = static_cast<std::size_t>(type);
  return i < kItemTypeNames.size() ? kItemTypeNames[i] : std::string_view{};
}

std::optional<ItemType> itemTypeNamed(std::string_view name) {
  for (std::size_t i = 0; i < kItemTypeNames.size(); ++i)
    if (kItemTypeNames[i] == name) return static_cast<ItemType>(i);
  return std::nullopt;
}

// ---- records ---------------------------------------------------------------------------------------

void from_json(const Json& j, TournamentRewardFund& v) {
  fields::requireObject(j, "tournamentFund");
  TournamentRewardFund r;
  read(j, "vip", r.IsVip);
  read(j, "red", r.Fund);
  v = r;
}

void from_json(const Json& j, TournamentRewardData::RewardData& v) {
  fields::requireObject(j, "reward data");
  TournamentRewardData::RewardData r;
  read(j, "type", r.type);
  read(j, "value", r.value);
  v = std::move(r);
}

void from_json(const Json& j, TournamentRewardData& v) {
  fields::requireObject(j, "rewardsData");
  TournamentRewardData r;
  read(j, "description", r.Description);
  fields::readList(j, "data", r.Data);
  v = std::move(r);
}

void from_json(const Json& j, TournamentDto& v) {
  fields::requireObject(j, "tournament");
  TournamentDto r;
  read(j, "_id", r.Id);
  read(j, "startDate", r.StartDate);
  read(j, "endDate", r.EndDate);
  read(j, "gameCount", r.GameCount);
  read(j, "minLevel", r.MinLevel);
  readTexts(j, "rewardInfo", r.RewardInfo);
  readTexts(j, "shortDescription", r.ShortDescription);
  readTexts(j, "rewards", r.Rewards);
  fields::readList(j, "rewardsData", r.RewardsData);
  readTexts(j, "info", r.Info);
  read(j, "isFinished", r.IsFinished);
  read(j, "onlyWeb", r.OnlyWeb);
  readTexts(j, "name", r.Name);
  read(j, "type", r.Type);
  read(j, "createDate", r.CreateDate);
  fields::readRecord(j, "tournamentFund", r.TournamentFund);
  read(j, "image", r.ImageUrl);
  if (r.GameCount < 0) throw RecordError("gameCount: expected a count of 0 or more");
  v = std::move(r);
}

void from_json(const Json& j, ToursGameScore::Score& v) {
  fields::requireObject(j, "score");
  ToursGameScore::Score r;
  read(j, "score", r.score);
  v = r;
}

void from_json(const Json& j, ToursGameScore& v) {
  fields::requireObject(j, "toursGameScore");
  ToursGameScore r;
  read(j, "tourId", r.TourId);
  fields::readList(j, "scores", r.Scores);
  v = std::move(r);
}

void from_json(const Json& j, TournamentRoomsListData& v) {
  fields::requireObject(j, "room");
  TournamentRoomsListData r;
  read(j, "_id", r._id);
  read(j, "roomType", r.roomType);
  read(j, "amount", r.amount);
  read(j, "type", r.type);
  v = std::move(r);
}

void from_json(const Json& j, TournamentTopResponseItem& v) {
  fields::requireObject(j, "leaderboard row");
  TournamentTopResponseItem r;
  // The JSON top names it "username", the form top "userName".
  read(j, fields::find(j, "username") ? "username" : "userName", r.username);
  read(j, "score", r.score);
  read(j, "userId", r.userId);
  read(j, "gameCount", r.gameCount);
  v = std::move(r);
}

// ---- replies ------------------------------------------------------------------------------------------

std::optional<std::vector<TournamentDto>> readTournamentList(const Json& reply, std::string& error) {
  if (!reply.is_array()) {
    error = "the tournament list is not a list";
    return std::nullopt;
  }
  auto list = readEach<TournamentDto>(reply, "tournament of the list");
  dropWithoutId(list, "list");
  return list;
}

std::optional<TournamentGetUserResponseBody> readGetUser(const Json& reply, std::string& error) {
  return guardedRead(reply, error, [&]() -> std::optional<TournamentGetUserResponseBody> {
    fields::requireObject(reply, "the player's tournaments");
    TournamentGetUserResponseBody r;
    read(reply, "name", r.Name);
    read(reply, "userId", r.UserId);
    readListKeepingGood(reply, "tournaments", r.Tournaments, "joined tournament");
    dropWithoutId(r.Tournaments, "player's tournaments");
    readListKeepingGood(reply, "toursGameScores", r.ToursGameScores, "score record");
    read(reply, "globalScore", r.GlobalScore);
    return r;
  });
}

std::optional<JoinTournamentResponseBody> readJoin(const Json& reply, std::string& error) {
  return guardedRead(reply, error, [&]() -> std::optional<JoinTournamentResponseBody> {
    fields::requireObject(reply, "the join reply");
    JoinTournamentResponseBody r;
    read(reply, "success", r.success);
    read(reply, "message", r.message);
    return r;
  });
}

std::optional<std::vector<TournamentTopResponseItem>> readTop(const Json& reply, std::string& error) {
  if (!reply.is_array()) {
    error = "the first places are not a list";
    return std::nullopt;
  }
  return readEach<TournamentTopResponseItem>(reply, "row of the first places");
}

std::optional<TournamentUserPositionResponseBody> readUserPosition(const Json& reply, std::string& error) {
  return guardedRead(reply, error, [&]() -> std::optional<TournamentUserPositionResponseBody> {
    fields::requireObject(reply, "the player's place");
    TournamentUserPositionResponseBody r;
    read(reply, "score", r.score);
    read(reply, "position", r.position);
    return r;
  });
}

void from_json(const Json& j, TournamentHistoryEntry& v) {
  fields::requireObject(j, "history entry");
  TournamentHistoryEntry r;
  const Json* tour = fields::find(j, "tourId");
  if (!tour || !tour->is_object()) throw RecordError("tourId: expected the tournament's object");
  read(*tour, "_id", r.tourId);
  readTexts(*tour, "name", r.name);
  read(*tour, "endDate", r.endDate);
  // Place and reward are read only when the server sends them.
  if (const Json* p = fields::find(j, "position"); p && !p->is_null()) read(j, "position", r.position);
  if (const Json* w = fields::find(j, "reward"); w && !w->is_null()) {
    if (w->is_string()) {
      r.reward = w->get<std::string>();
    } else if (w->is_number_integer()) {
      r.reward = std::to_string(w->get<std::int64_t>());
    } else {
      throw RecordError("reward: expected a text or a whole number");
    }
  }
  v = std::move(r);
}

std::optional<std::vector<TournamentHistoryEntry>> readHistory(const Json& reply, std::string& error) {
  return guardedRead(reply, error, [&]() -> std::optional<std::vector<TournamentHistoryEntry>> {
    if (!reply.is_array()) throw RecordError("the history reply is not a list");
    return readEach<TournamentHistoryEntry>(reply, "history entry");
  });
}

std::optional<TournamentRoomsListRequestBody> readRooms(const Json& reply, std::string& error) {
  return guardedRead(reply, error, [&]() -> std::optional<TournamentRoomsListRequestBody> {
    fields::requireObject(reply, "the rooms reply");
    TournamentRoomsListRequestBody r;
    readListKeepingGood(reply, "rooms", r.rooms, "room");
    return r;
  });
}

std::optional<TournamentLeaderboardListRequestBody> readLeaderboard(const Json& reply, std::string& error) {
  return guardedRead(reply, error, [&]() -> std::optional<TournamentLeaderboardListRequestBody> {
    fields::requireObject(reply, "the leaderboard reply");
    TournamentLeaderboardListRequestBody r;
    readListKeepingGood(reply, "leaderboard", r.leaderboard, "leaderboard row");
    read(reply, "userPosition", r.userPosition);
    read(reply, "startPosition", r.startPosition);
    return r;
  });
}

std::optional<CalculationPoints> readCalculationPoints(std::string_view text, std::string& error) {
  if (!nestedAtMost(text, link::kMaxPayloadDepth)) {
    error = "the point table is nested too deep";
    return std::nullopt;
  }
  OrderedJson reply = OrderedJson::parse(text, nullptr, false);
  if (reply.is_discarded()) {
    error = "the point table is not JSON";
    return std::nullopt;
  }
  if (!reply.is_object()) {
    error = "the point table is not an object";
    return std::nullopt;
  }
  CalculationPoints points;
  for (auto it = reply.begin(); it != reply.end(); ++it) {
    const auto type = itemTypeNamed(it.key());
    if (!type) {
      Log::warning("tournaments: the point table's \"{}\" names no scoring event; it is left out", it.key());
      continue;
    }
    if (it.value().is_null()) continue;
    std::int32_t value = 0;
    try {
      Json entry = Json::object();
      entry[it.key()] = Json::parse(it.value().dump());
      read(entry, it.key(), value);
    } catch (const RecordError& e) {
      Log::error("tournaments: the point table's entry is dropped: {}", e.what());
      continue;
    }
    points.emplace_back(*type, value);
  }
  return points;
}

std::optional<Json> parseReply(std::string_view text, std::string& error) {
  if (!nestedAtMost(text, link::kMaxPayloadDepth)) {
    error = "the reply is nested too deep";
    return std::nullopt;
  }
  Json reply = Json::parse(text, nullptr, false);
  if (reply.is_discarded()) {
    error = "the reply is not JSON";
    return std::nullopt;
  }
  return reply;
}

std::optional<std::string> textInCurrentLanguage(const std::vector<std::string>& texts) {
  if (texts.size() < 3) return std::nullopt;
  return texts[static_cast<std::size_t>(LanguageManager::ServerTextIndex())];
}

}  // namespace tess::tournaments
