/*
 * Translates between JSON texts and the tournament records. Field tables pair JSON keys with
 * members; toJsonText writes a request through its table, and a reply goes from parseReply, which
 * checks nesting and syntax, to the read function of its kind. Trouble is kept at two levels: a
 * reply of the wrong shape gives nullopt and an error text, while a bad element of a list read by
 * readEach is logged and left out. The point table takes its own path from text to pairs, because
 * there the order of the keys is kept.
 */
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

using fields::field;
using fields::FieldList;
using fields::read;
using fields::RecordError;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The position in the table is the ItemType's number, so a name may be added or moved only
// together with the enum. itemTypeNamed("win") finds index 2 and returns the ItemType of value 2;
// itemTypeName turns that back into "win".
constexpr std::array<std::string_view, 12> kItemTypeNames = {
    "opponentLeave", "capot",       "win",         "repiko", "bigRoom",  "professionalRoom",
    "contraWon",     "sniperPoint", "recontraWon", "ATrump", "roundWin", "opponentLoose",
};

// The elements of `list` read as T; an element that does not fit is logged and left out.
template <class T>
std::vector<T> readEach(const Json& list, std::string_view what) {
  // Each element has its own try, so a bad one costs only itself: a list of a good object, the
  // number 5 and another good object logs element 1 and returns two items. Only RecordError is
  // caught; another exception leaves the function and the items read so far are lost.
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
    // Counts dropped elements too, so the logged number is the position in the server's list.
    ++index;
  }
  return out;
}

// The field `key` of the list `Member`, read with readEach: an element that does not fit is logged
// (as `What`) and left out; a value that is not a list refuses the record. Only read.
template <auto Member, const char* What>
auto listKeepingGood(std::string_view key) {
  using Record = decltype(fields::detail::recordOf(Member));
  using Element = typename decltype(fields::detail::memberOf(Member))::value_type;
  fields::Field<Record> f;
  f.key = key;
  f.read = [](const Json& obj, std::string_view k, fields::JsonKind, Record& record) {
    const Json* v = fields::find(obj, k);
    // Missing and null both leave the member as it was, so a reply without the list is still
    // accepted.
    if (!v || v->is_null()) return;
    if (!v->is_array()) throw RecordError(std::string(k) + ": expected a list");
    record.*Member = readEach<Element>(*v, What);
  };
  return f;
}

// Named arrays, because a string literal cannot be a template argument; listKeepingGood takes the
// text that way since its reader captures nothing.
constexpr char kJoinedTournament[] = "joined tournament";
constexpr char kScoreRecord[] = "score record";
constexpr char kRoom[] = "room";
constexpr char kLeaderboardRow[] = "leaderboard row";

// The field `key` of a text member that the server sends as a text or a whole number. Only read.
template <auto Member>
auto textOrWholeNumber(std::string_view key) {
  using Record = decltype(fields::detail::recordOf(Member));
  fields::Field<Record> f;
  f.key = key;
  f.read = [](const Json& obj, std::string_view k, fields::JsonKind, Record& record) {
    const Json* v = fields::find(obj, k);
    if (!v || v->is_null()) return;
    if (v->is_string()) {
      record.*Member = v->get<std::string>();
    } else if (v->is_number_integer()) {
      // The number is kept as decimal text: 50 becomes "50". Both 50.5 and 50.0 are floating-point
      // values to the JSON library and are refused below.
      record.*Member = std::to_string(v->get<std::int64_t>());
    } else {
      throw RecordError(std::string(k) + ": expected a text or a whole number");
    }
  };
  return f;
}

void dropWithoutId(std::vector<TournamentDto>& list, std::string_view what) {
  std::erase_if(list, [what](const TournamentDto& t) {
    if (!t.Id.empty()) return false;
    Log::error("tournaments: a tournament of the {} without an \"_id\" is dropped", what);
    return true;
  });
}

// Turns a RecordError into the error text and nullopt, and lets other exceptions through. The
// result has the type that the passed lambda returns, which is why the lambdas spell out an
// optional: returning the bare record would leave no type that nullopt converts to.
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
  // Depth rises with each opening bracket: with limit 2, [[1]] reaches 2 and passes, while [[[1]]]
  // fails at its third bracket. Brackets are not matched in kind or number here; bad syntax is
  // left for the parser to refuse.
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // An escape takes the next character with it. In the text "a\"[" the middle quote
        // therefore does not end the string, and the bracket after it is not counted.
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
  // The braces fill by position, userId before gameVersion, which is not the order of the
  // parameters.
  return {std::move(platform), userId, std::move(gameVersion)};
}

TournamentGetUserRequestBody TournamentGetUserRequestBody::Create(std::int32_t userId, std::string gameVersion) {
  return {userId, std::move(gameVersion)};
}

JoinTournamentRequestBody JoinTournamentRequestBody::Create(std::int32_t userId, std::string tourId, std::string name) {
  return {userId, std::move(tourId), std::move(name)};
}

namespace {
// Writes compact text. Bytes that are not valid UTF-8 become the replacement character; with the
// default handler dump would throw, and a request holding such a text could not be written.
std::string dump(const OrderedJson& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
}  // namespace

// ---- request bodies ----------------------------------------------------------------------------------

const FieldList<TournamentListRequestBody>& fieldsOf(const TournamentListRequestBody&) {
  using R = TournamentListRequestBody;
  // Built on the first call and never deleted, so the reference stays good even while other static
  // objects are destroyed at exit. The argument only picks the overload. The other tables here
  // follow the same pattern.
  static const FieldList<R>& list = *new FieldList<R>{
      "tournament list request",
      {field<&R::platform>("platform"), field<&R::userId>("userId"), field<&R::gameVersion>("gameVersion")}};
  return list;
}

const FieldList<TournamentGetUserRequestBody>& fieldsOf(const TournamentGetUserRequestBody&) {
  using R = TournamentGetUserRequestBody;
  static const FieldList<R>& list = *new FieldList<R>{
      "player's tournaments request", {field<&R::userId>("userId"), field<&R::gameVersion>("gameVersion")}};
  return list;
}

const FieldList<JoinTournamentRequestBody>& fieldsOf(const JoinTournamentRequestBody&) {
  using R = JoinTournamentRequestBody;
  static const FieldList<R>& list = *new FieldList<R>{
      "join request", {field<&R::userId>("userId"), field<&R::tourId>("tourId"), field<&R::name>("name")}};
  return list;
}

const FieldList<TournamentTopRequestBody>& fieldsOf(const TournamentTopRequestBody&) {
  using R = TournamentTopRequestBody;
  static const FieldList<R>& list = *new FieldList<R>{
      "first places request", {field<&R::tourId>("tourId"), field<&R::skip>("skip"), field<&R::limit>("limit")}};
  return list;
}

const FieldList<TournamentUserPositionRequestBody>& fieldsOf(const TournamentUserPositionRequestBody&) {
  using R = TournamentUserPositionRequestBody;
  static const FieldList<R>& list =
      *new FieldList<R>{"player's place request", {field<&R::userId>("userId"), field<&R::tourId>("tourId")}};
  return list;
}

std::string toJsonText(const TournamentListRequestBody& b) { return dump(fields::write(b)); }
std::string toJsonText(const TournamentGetUserRequestBody& b) { return dump(fields::write(b)); }
std::string toJsonText(const JoinTournamentRequestBody& b) { return dump(fields::write(b)); }
std::string toJsonText(const TournamentTopRequestBody& b) { return dump(fields::write(b)); }
std::string toJsonText(const TournamentUserPositionRequestBody& b) { return dump(fields::write(b)); }

std::string_view itemTypeName(ItemType type) {
  // A value outside the table, a negative one included since the cast makes it huge, gives an
  // empty view instead of a read past the end.
  const auto i = static_cast<std::size_t>(type);
  return i < kItemTypeNames.size() ? kItemTypeNames[i] : std::string_view{};
}

// The match is exact, case included, unlike that of record keys: "atrump" is not "ATrump" and
// gives nullopt.
std::optional<ItemType> itemTypeNamed(std::string_view name) {
  for (std::size_t i = 0; i < kItemTypeNames.size(); ++i)
    if (kItemTypeNames[i] == name) return static_cast<ItemType>(i);
  return std::nullopt;
}

// ---- records ---------------------------------------------------------------------------------------

const FieldList<TournamentRewardFund>& fieldsOf(const TournamentRewardFund&) {
  using R = TournamentRewardFund;
  // The keys are the server's names and must not be renamed along with the members: "red" fills
  // Fund.
  static const FieldList<R>& list =
      *new FieldList<R>{"tournamentFund", {field<&R::IsVip>("vip"), field<&R::Fund>("red")}};
  return list;
}

const FieldList<TournamentRewardData::RewardData>& fieldsOf(const TournamentRewardData::RewardData&) {
  using R = TournamentRewardData::RewardData;
  static const FieldList<R>& list =
      *new FieldList<R>{"reward data", {field<&R::type>("type"), field<&R::value>("value")}};
  return list;
}

const FieldList<TournamentRewardData>& fieldsOf(const TournamentRewardData&) {
  using R = TournamentRewardData;
  static const FieldList<R>& list =
      *new FieldList<R>{"rewardsData", {field<&R::Description>("description"), field<&R::Data>("data")}};
  return list;
}

const FieldList<TournamentDto>& fieldsOf(const TournamentDto&) {
  using R = TournamentDto;
  static const FieldList<R>& list = *new FieldList<R>{
      "tournament",
      {field<&R::Id>("_id"), field<&R::StartDate>("startDate"), field<&R::EndDate>("endDate"),
       field<&R::GameCount>("gameCount", {.refusal = [](const R& r) -> std::string {
                              // A count of 0 passes; -1 returns the text, which refuses the
                              // tournament. In a list read by readEach just that tournament is
                              // dropped.
                              return r.GameCount < 0 ? "expected a count of 0 or more" : "";
                            }}),
       field<&R::MinLevel>("minLevel"), field<&R::RewardInfo>("rewardInfo"),
       field<&R::ShortDescription>("shortDescription"), field<&R::Rewards>("rewards"),
       field<&R::RewardsData>("rewardsData"), field<&R::Info>("info"), field<&R::IsFinished>("isFinished"),
       field<&R::OnlyWeb>("onlyWeb"), field<&R::Name>("name"), field<&R::Type>("type"),
       field<&R::CreateDate>("createDate"), field<&R::TournamentFund>("tournamentFund"), field<&R::ImageUrl>("image")}};
  return list;
}

const FieldList<ToursGameScore::Score>& fieldsOf(const ToursGameScore::Score&) {
  using R = ToursGameScore::Score;
  static const FieldList<R>& list = *new FieldList<R>{"score", {field<&R::score>("score")}};
  return list;
}

const FieldList<ToursGameScore>& fieldsOf(const ToursGameScore&) {
  using R = ToursGameScore;
  static const FieldList<R>& list =
      *new FieldList<R>{"toursGameScore", {field<&R::TourId>("tourId"), field<&R::Scores>("scores")}};
  return list;
}

const FieldList<TournamentRoomsListData>& fieldsOf(const TournamentRoomsListData&) {
  using R = TournamentRoomsListData;
  static const FieldList<R>& list = *new FieldList<R>{
      "room",
      {field<&R::_id>("_id"), field<&R::roomType>("roomType"), field<&R::amount>("amount"), field<&R::type>("type")}};
  return list;
}

const FieldList<TournamentTopResponseItem>& fieldsOf(const TournamentTopResponseItem&) {
  using R = TournamentTopResponseItem;
  // The JSON top names it "username", the form top "userName": keys match ignoring case.
  static const FieldList<R>& list = *new FieldList<R>{"leaderboard row",
                                                      {field<&R::username>("username"), field<&R::score>("score"),
                                                       field<&R::userId>("userId"), field<&R::gameCount>("gameCount")}};
  return list;
}

// A record read as a list element needs a from_json, which readEach calls. TournamentHistoryEntry
// has a handwritten one further down, because it draws on two JSON objects.
TESS_RECORD_FROM_JSON(TournamentRewardFund)
TESS_RECORD_FROM_JSON(TournamentRewardData::RewardData)
TESS_RECORD_FROM_JSON(TournamentRewardData)
TESS_RECORD_FROM_JSON(TournamentDto)
TESS_RECORD_FROM_JSON(ToursGameScore::Score)
TESS_RECORD_FROM_JSON(ToursGameScore)
TESS_RECORD_FROM_JSON(TournamentRoomsListData)
TESS_RECORD_FROM_JSON(TournamentTopResponseItem)

// ---- replies ------------------------------------------------------------------------------------------

const FieldList<JoinTournamentResponseBody>& fieldsOf(const JoinTournamentResponseBody&) {
  using R = JoinTournamentResponseBody;
  static const FieldList<R>& list =
      *new FieldList<R>{"the join reply", {field<&R::success>("success"), field<&R::message>("message")}};
  return list;
}

const FieldList<TournamentGetUserResponseBody>& fieldsOf(const TournamentGetUserResponseBody&) {
  using R = TournamentGetUserResponseBody;
  // Both lists are read element by element, so a bad score record costs neither the other scores
  // nor the tournaments. A value that is not a list still refuses the whole reply.
  static const FieldList<R>& list = *new FieldList<R>{
      "the player's tournaments",
      {field<&R::Name>("name"), field<&R::UserId>("userId"),
       listKeepingGood<&R::Tournaments, kJoinedTournament>("tournaments"),
       listKeepingGood<&R::ToursGameScores, kScoreRecord>("toursGameScores"), field<&R::GlobalScore>("globalScore")}};
  return list;
}

const FieldList<TournamentUserPositionResponseBody>& fieldsOf(const TournamentUserPositionResponseBody&) {
  using R = TournamentUserPositionResponseBody;
  static const FieldList<R>& list =
      *new FieldList<R>{"the player's place", {field<&R::score>("score"), field<&R::position>("position")}};
  return list;
}

const FieldList<TournamentRoomsListRequestBody>& fieldsOf(const TournamentRoomsListRequestBody&) {
  using R = TournamentRoomsListRequestBody;
  static const FieldList<R>& list = *new FieldList<R>{"the rooms reply", {listKeepingGood<&R::rooms, kRoom>("rooms")}};
  return list;
}

const FieldList<TournamentLeaderboardListRequestBody>& fieldsOf(const TournamentLeaderboardListRequestBody&) {
  using R = TournamentLeaderboardListRequestBody;
  static const FieldList<R>& list =
      *new FieldList<R>{"the leaderboard reply",
                        {listKeepingGood<&R::leaderboard, kLeaderboardRow>("leaderboard"),
                         field<&R::userPosition>("userPosition"), field<&R::startPosition>("startPosition")}};
  return list;
}

namespace {

// A past tournament's own fields arrive in the object under "tourId"; the player's place and reward
// beside it.
const FieldList<TournamentHistoryEntry>& historyTourFields() {
  using R = TournamentHistoryEntry;
  // Two tables fill one record from two objects. In the entry itself "tourId" holds an object, so
  // the id has to come from the "_id" inside it, and this table must be applied to that inner
  // object.
  static const FieldList<R>& list =
      *new FieldList<R>{"tourId", {field<&R::tourId>("_id"), field<&R::name>("name"), field<&R::endDate>("endDate")}};
  return list;
}

const FieldList<TournamentHistoryEntry>& historyEntryFields() {
  using R = TournamentHistoryEntry;
  static const FieldList<R>& list =
      *new FieldList<R>{"history entry", {field<&R::position>("position"), textOrWholeNumber<&R::reward>("reward")}};
  return list;
}

}  // namespace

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
    TournamentGetUserResponseBody r;
    // The record is local to the lambda, so when readRecord throws, the caller gets nullopt and
    // never a half-filled reply.
    fields::readRecord(reply, r);
    dropWithoutId(r.Tournaments, "player's tournaments");
    return r;
  });
}

std::optional<JoinTournamentResponseBody> readJoin(const Json& reply, std::string& error) {
  return guardedRead(reply, error, [&]() -> std::optional<JoinTournamentResponseBody> {
    JoinTournamentResponseBody r;
    fields::readRecord(reply, r);
    return r;
  });
}

std::optional<std::vector<TournamentTopResponseItem>> readTop(const Json& reply, std::string& error) {
  // A JSON object can be iterated too, over its values. Without this test an object of plain texts
  // and numbers would have each value dropped by readEach and come out as an empty list with no
  // error.
  if (!reply.is_array()) {
    error = "the first places are not a list";
    return std::nullopt;
  }
  return readEach<TournamentTopResponseItem>(reply, "row of the first places");
}

std::optional<TournamentUserPositionResponseBody> readUserPosition(const Json& reply, std::string& error) {
  return guardedRead(reply, error, [&]() -> std::optional<TournamentUserPositionResponseBody> {
    TournamentUserPositionResponseBody r;
    fields::readRecord(reply, r);
    return r;
  });
}

void from_json(const Json& j, TournamentHistoryEntry& v) {
  fields::requireObject(j, "history entry");
  const Json* tour = fields::find(j, "tourId");
  if (!tour || !tour->is_object()) throw RecordError("tourId: expected the tournament's object");
  // Filled aside and moved over at the end, so v is untouched if either read throws. From
  // {"tourId": {"_id": "a"}, "position": 3, "reward": 50} the first read takes tourId "a", the
  // second position 3 and reward "50".
  TournamentHistoryEntry r;
  historyTourFields().readOnto(*tour, r);
  historyEntryFields().readOnto(j, r);
  v = std::move(r);
}

std::optional<std::vector<TournamentHistoryEntry>> readHistory(const Json& reply, std::string& error) {
  return guardedRead(reply, error, [&]() -> std::optional<std::vector<TournamentHistoryEntry>> {
    // Thrown inside the guarded lambda, so it becomes the error text. A bad entry is caught
    // earlier, in readEach, and leaves the others in place.
    if (!reply.is_array()) throw RecordError("the history reply is not a list");
    return readEach<TournamentHistoryEntry>(reply, "history entry");
  });
}

std::optional<TournamentRoomsListRequestBody> readRooms(const Json& reply, std::string& error) {
  return guardedRead(reply, error, [&]() -> std::optional<TournamentRoomsListRequestBody> {
    TournamentRoomsListRequestBody r;
    fields::readRecord(reply, r);
    return r;
  });
}

std::optional<TournamentLeaderboardListRequestBody> readLeaderboard(const Json& reply, std::string& error) {
  return guardedRead(reply, error, [&]() -> std::optional<TournamentLeaderboardListRequestBody> {
    TournamentLeaderboardListRequestBody r;
    fields::readRecord(reply, r);
    return r;
  });
}

// Takes the text instead of a parsed Json, because the plain type sorts its keys. With
// OrderedJson, {"win": 10, "capot": 5} gives win and then capot; from Json capot would come first.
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
    // A null counts as absent: no pair and no log entry.
    if (it.value().is_null()) continue;
    std::int32_t value = 0;
    try {
      // The field reader works on a Json object, while the value here is an OrderedJson, so it is
      // written to text and parsed again into an object with that one key.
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
  // Measured on the raw text before parsing, so a reply nested too deep is refused before a tree
  // is built from it, and later walks over the parsed value have a bounded depth.
  if (!nestedAtMost(text, link::kMaxPayloadDepth)) {
    error = "the reply is nested too deep";
    return std::nullopt;
  }
  Json reply = Json::parse(text, nullptr, false);
  // A discarded value is not a null: the text null parses well and is returned, and the read
  // functions then judge its shape.
  if (reply.is_discarded()) {
    error = "the reply is not JSON";
    return std::nullopt;
  }
  return reply;
}

std::optional<std::string> textInCurrentLanguage(const std::vector<std::string>& texts) {
  // Fewer than three texts give nothing, even where the wanted index would fit: two texts and
  // index 0 still end in nullopt. What to show then is up to the caller.
  if (texts.size() < 3) return std::nullopt;
  return texts[static_cast<std::size_t>(LanguageManager::ServerTextIndex())];
}

}  // namespace tess::tournaments
