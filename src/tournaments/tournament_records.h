#pragma once
// The records the tournament replies arrive in and the screens keep: a tournament with its prize
// fund and reward data, the player's game scores in a joined tournament, a table of a tournament,
// the request bodies and the replies of the tournament requests, and the point table.
//
// Reading follows link/json_fields.h: keys matched exactly or ignoring case, absent or null keys
// keep the defaults below, a value of the wrong kind throws fields::RecordError naming the key. The
// list readers drop (and log) one record of the wrong kind and keep the others; a reply that is not
// of the reply's shape at all (not a list, not an object, not JSON) is refused whole.
//
// Texts the server sends in three languages are ordered Armenian, Russian, English.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "localisation/texts.h"

namespace tess::link::fields {
template <class Record>
class FieldList;
}

namespace tess::tournaments {

using ItemType = LanguageManager::TournamentCalculationsPopup::ItemType;

struct TournamentRewardFund {
  bool IsVip = false;   // "vip"
  std::int32_t Fund = 0;  // "red": the fund in red chips
};

struct TournamentRewardData {
  struct RewardData {
    std::string type;
    std::int32_t value = 0;
  };
  std::string Description;       // "description"
  std::vector<RewardData> Data;  // "data"
};

struct TournamentDto {
  std::string Id;                                 // "_id"
  std::int64_t StartDate = 0;                     // ms since 1970-01-01 UTC
  std::int64_t EndDate = 0;                       // ms since 1970-01-01 UTC
  std::int32_t GameCount = 0;                     // games each player may play
  std::int32_t MinLevel = 0;
  std::vector<std::string> RewardInfo;            // three languages
  std::vector<std::string> ShortDescription;      // three languages
  std::vector<std::string> Rewards;               // one per rewarded place, place 1 first
  std::vector<TournamentRewardData> RewardsData;
  std::vector<std::string> Info;                  // three languages
  bool IsFinished = false;
  bool OnlyWeb = false;
  std::vector<std::string> Name;                  // three languages
  std::string Type;
  std::int64_t CreateDate = 0;
  TournamentRewardFund TournamentFund;
  std::string ImageUrl;                           // "image"; may be empty
};

// The player's games in one joined tournament: one score per played game, in game order. An empty
// list: joined, no game played yet.
struct ToursGameScore {
  struct Score {
    std::int32_t score = 0;
  };
  std::string TourId;
  std::vector<Score> Scores;
};

// One table of a tournament.
struct TournamentRoomsListData {
  std::string _id;
  std::string roomType;  // "micro", "big", "professional"
  std::int32_t amount = 0;
  std::string type;
};

// ---- request bodies (their JSON text keeps the field order below) --------------------------------

struct TournamentListRequestBody {
  std::string platform;
  std::int32_t userId = 0;
  std::string gameVersion;
  static TournamentListRequestBody Create(std::string platform, std::string gameVersion, std::int32_t userId);
};

struct TournamentGetUserRequestBody {
  std::int32_t userId = 0;
  std::string gameVersion;
  static TournamentGetUserRequestBody Create(std::int32_t userId, std::string gameVersion);
};

struct JoinTournamentRequestBody {
  std::int32_t userId = 0;
  std::string tourId;
  std::string name;
  static JoinTournamentRequestBody Create(std::int32_t userId, std::string tourId, std::string name);
};

struct TournamentTopRequestBody {
  std::string tourId;
  std::int32_t skip = 0;
  std::int32_t limit = 0;
};

struct TournamentUserPositionRequestBody {
  std::string userId;  // the player's id as decimal text
  std::string tourId;
};

std::string toJsonText(const TournamentListRequestBody& body);
std::string toJsonText(const TournamentGetUserRequestBody& body);
std::string toJsonText(const JoinTournamentRequestBody& body);
std::string toJsonText(const TournamentTopRequestBody& body);
std::string toJsonText(const TournamentUserPositionRequestBody& body);

// ---- replies ------------------------------------------------------------------------------------

struct JoinTournamentResponseBody {
  bool success = false;
  std::optional<std::int32_t> message;  // absent or null: no value
};

struct TournamentGetUserResponseBody {
  std::string Name;
  std::int64_t UserId = 0;
  std::vector<TournamentDto> Tournaments;       // the tournaments the player has joined
  std::vector<ToursGameScore> ToursGameScores;  // his scores per joined tournament, in any order
  std::int64_t GlobalScore = 0;
};

struct TournamentTopResponseItem {
  std::string username;
  std::int32_t score = 0;
  std::int32_t userId = 0;
  std::int32_t gameCount = 0;  // games the player has played in the tournament
};

struct TournamentUserPositionResponseBody {
  std::int32_t score = 0;
  std::int32_t position = 0;  // 1 = first
};

// One past tournament of the player (the history reply): the tournament's id, names and end, and,
// when the server sends them, his place (0: none) and his reward ("": none).
struct TournamentHistoryEntry {
  std::string tourId;
  std::vector<std::string> name;  // three languages
  std::int64_t endDate = 0;       // ms since 1970-01-01 UTC
  std::int32_t position = 0;
  std::string reward;
};

// The rooms reply (named as the server names it); only the rooms are read.
struct TournamentRoomsListRequestBody {
  std::vector<TournamentRoomsListData> rooms;
};

// The leaderboard reply (named as the server names it).
struct TournamentLeaderboardListRequestBody {
  std::vector<TournamentTopResponseItem> leaderboard;
  std::int32_t userPosition = 0;   // the player's place
  std::int32_t startPosition = 0;  // the place of the first row
};

// Points per scoring event, in the order of the server's reply.
using CalculationPoints = std::vector<std::pair<ItemType, std::int32_t>>;

// The server's name of a scoring event ("opponentLeave" ... "opponentLoose"), and back.
std::string_view itemTypeName(ItemType type);
std::optional<ItemType> itemTypeNamed(std::string_view name);

// ---- readers --------------------------------------------------------------------------------------

// Each record's fields, for link/json_fields.h.
template <class Record>
using Fields = link::fields::FieldList<Record>;
const Fields<TournamentRewardFund>& fieldsOf(const TournamentRewardFund&);
const Fields<TournamentRewardData::RewardData>& fieldsOf(const TournamentRewardData::RewardData&);
const Fields<TournamentRewardData>& fieldsOf(const TournamentRewardData&);
const Fields<TournamentDto>& fieldsOf(const TournamentDto&);
const Fields<ToursGameScore::Score>& fieldsOf(const ToursGameScore::Score&);
const Fields<ToursGameScore>& fieldsOf(const ToursGameScore&);
const Fields<TournamentRoomsListData>& fieldsOf(const TournamentRoomsListData&);
const Fields<TournamentTopResponseItem>& fieldsOf(const TournamentTopResponseItem&);
const Fields<TournamentListRequestBody>& fieldsOf(const TournamentListRequestBody&);
const Fields<TournamentGetUserRequestBody>& fieldsOf(const TournamentGetUserRequestBody&);
const Fields<JoinTournamentRequestBody>& fieldsOf(const JoinTournamentRequestBody&);
const Fields<TournamentTopRequestBody>& fieldsOf(const TournamentTopRequestBody&);
const Fields<TournamentUserPositionRequestBody>& fieldsOf(const TournamentUserPositionRequestBody&);
const Fields<JoinTournamentResponseBody>& fieldsOf(const JoinTournamentResponseBody&);
const Fields<TournamentGetUserResponseBody>& fieldsOf(const TournamentGetUserResponseBody&);
const Fields<TournamentUserPositionResponseBody>& fieldsOf(const TournamentUserPositionResponseBody&);
const Fields<TournamentRoomsListRequestBody>& fieldsOf(const TournamentRoomsListRequestBody&);
const Fields<TournamentLeaderboardListRequestBody>& fieldsOf(const TournamentLeaderboardListRequestBody&);

// One record; throws fields::RecordError when a key holds the wrong kind.
void from_json(const nlohmann::json& j, TournamentRewardFund& v);
void from_json(const nlohmann::json& j, TournamentRewardData::RewardData& v);
void from_json(const nlohmann::json& j, TournamentRewardData& v);
void from_json(const nlohmann::json& j, TournamentDto& v);
void from_json(const nlohmann::json& j, ToursGameScore::Score& v);
void from_json(const nlohmann::json& j, ToursGameScore& v);
void from_json(const nlohmann::json& j, TournamentRoomsListData& v);
void from_json(const nlohmann::json& j, TournamentTopResponseItem& v);
void from_json(const nlohmann::json& j, TournamentHistoryEntry& v);

// The replies: nothing (with `error` set) when the reply is not of the reply's shape. Records of the
// wrong kind inside a list are dropped and logged; a tournament without an id is dropped too (it
// could never be selected).
std::optional<std::vector<TournamentDto>> readTournamentList(const nlohmann::json& reply, std::string& error);
std::optional<TournamentGetUserResponseBody> readGetUser(const nlohmann::json& reply, std::string& error);
std::optional<JoinTournamentResponseBody> readJoin(const nlohmann::json& reply, std::string& error);
std::optional<std::vector<TournamentTopResponseItem>> readTop(const nlohmann::json& reply, std::string& error);
std::optional<TournamentUserPositionResponseBody> readUserPosition(const nlohmann::json& reply, std::string& error);
// A list of entries; an unreadable entry is logged and left out.
std::optional<std::vector<TournamentHistoryEntry>> readHistory(const nlohmann::json& reply, std::string& error);
std::optional<TournamentRoomsListRequestBody> readRooms(const nlohmann::json& reply, std::string& error);
std::optional<TournamentLeaderboardListRequestBody> readLeaderboard(const nlohmann::json& reply, std::string& error);
// Read from the reply's text, so that the server's key order is kept. Keys that name no scoring
// event and values that are not integers are dropped and logged.
std::optional<CalculationPoints> readCalculationPoints(std::string_view text, std::string& error);

// Parses a reply text (a depth-limited JSON parse); nothing with `error` set when it is not JSON.
std::optional<nlohmann::json> parseReply(std::string_view text, std::string& error);

// The text of the current language in a three-language array (Armenian, Russian, English); nothing
// when the array holds fewer than three texts.
std::optional<std::string> textInCurrentLanguage(const std::vector<std::string>& texts);

}  // namespace tess::tournaments
