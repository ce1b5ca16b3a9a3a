// Reading and writing the team feature's records beyond the session's own (team_records.cpp).
#include <cctype>
#include <cstdio>

#include "link/json_fields.h"
#include "link/team_records.h"

namespace tess::link {

using fields::field;
using fields::FieldList;
using fields::read;
using fields::requireObject;
using Info = TeamInfoResponseBody;

namespace {

// Reads `count` digits at `pos` into `out`; false when they are not all there.
bool digits(std::string_view text, std::size_t& pos, int count, int& out) {
  // Moves pos only on success; on failure out may hold a partial number, so callers must not use
  // it. With "2026-03", pos 0 and count 4, out goes 2, 20, 202, 2026 and pos ends at 4.
  if (pos + count > text.size()) return false;
  out = 0;
  for (int i = 0; i < count; ++i) {
    const char c = text[pos + i];
    // The cast matters: isdigit is undefined for a negative char, which a byte of non-ASCII text
    // can be.
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = out * 10 + (c - '0');
  }
  pos += count;
  return true;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
  // Consumes the character only when it matches, so a failed call leaves pos where it was.
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

// Walks the text once from left to right: date, separator, time to the second, then an optional
// fraction and an optional zone. Each part advances pos, and the first that does not fit ends the
// parse with nullopt. The result is in UTC; "2026-03-01T14:15:00+04:00" and "2026-03-01T10:15:00Z"
// give the same time.
std::optional<TeamTime> parseTeamTime(std::string_view text) {
  using namespace std::chrono;
  std::size_t pos = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!digits(text, pos, 4, y) || !expect(text, pos, '-') || !digits(text, pos, 2, mo) || !expect(text, pos, '-') ||
      !digits(text, pos, 2, d))
    return std::nullopt;
  if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')) return std::nullopt;
  ++pos;
  if (!digits(text, pos, 2, h) || !expect(text, pos, ':') || !digits(text, pos, 2, mi) || !expect(text, pos, ':') ||
      !digits(text, pos, 2, s))
    return std::nullopt;
  int millis = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    // Each digit weighs a tenth of the one before: ".5" gives 500 and ".12" gives 120. After three
    // digits the scale is 0, so ".1239" gives 123: further digits are consumed but cut off, not
    // rounded.
    int scale = 100, taken = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      millis += (text[pos] - '0') * scale;
      scale /= 10;
      ++pos;
      ++taken;
    }
    // A point with no digit after it, as in "10:15:00.", is refused.
    if (taken == 0) return std::nullopt;
  }
  // Stays zero when the text ends without a zone, so such a time is read as UTC.
  minutes offset{0};
  if (pos < text.size()) {
    const char sign = text[pos];
    if (sign == 'Z' || sign == 'z') {
      ++pos;
    } else if (sign == '+' || sign == '-') {
      ++pos;
      int oh = 0, om = 0;
      if (!digits(text, pos, 2, oh)) return std::nullopt;
      // The colon is optional but the minutes are not: "+04:00" and "+0400" are read, "+04" is
      // refused.
      if (pos < text.size() && text[pos] == ':') ++pos;
      if (!digits(text, pos, 2, om) || oh > 23 || om > 59) return std::nullopt;
      offset = hours(oh) + minutes(om);
      if (sign == '-') offset = -offset;
    } else {
      return std::nullopt;
    }
  }
  // Anything left over, even a trailing space, makes the whole text invalid.
  if (pos != text.size()) return std::nullopt;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // The digits were only checked for being digits until here. ok() refuses dates such as February
  // 30. Second 60 is let through for leap seconds and rolls over: 23:59:60 becomes 00:00:00 of the
  // next day. Hour 24 is refused.
  if (!date.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
  // The offset is subtracted because local time runs ahead of UTC by that much: 14:15 at +04:00 is
  // 10:15 UTC, and 05:15 at -05:00 is 10:15 UTC.
  return TeamTime{sys_days{date}.time_since_epoch() + hours(h) + minutes(mi) + seconds(s) + milliseconds(millis) -
                  offset};
}

// Writes UTC with three millisecond digits and a Z, as in "2026-03-01T10:15:00.000Z", a form
// parseTeamTime reads back to the same time for years 0 to 9999.
std::string formatTeamTime(TeamTime time) {
  using namespace std::chrono;
  // floor rounds down before 1970 as well, which keeps the time of day from going negative: one
  // millisecond before the epoch gives 1969-12-31 and 23:59:59.999. A plain duration cast would
  // round toward zero and land on the wrong day.
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
  return text;
}

// ---- the team information ----

const FieldList<Info::TeamData::JoinConditions>& fieldsOf(const Info::TeamData::JoinConditions&) {
  using R = Info::TeamData::JoinConditions;
  // The pattern of the fieldsOf overloads below: the argument only selects the overload and its
  // value is not read. The list is built on the first call, which C++ makes thread-safe, and is
  // deliberately not deleted, so it stays usable while other statics are destroyed at exit. Each
  // entry ties a member to its JSON key; the quoted key is the wire name, so a member can be
  // renamed freely but a key cannot.
  static const FieldList<R>& list =
      *new FieldList<R>{"joinConditions", {field<&R::level>("level"), field<&R::winRate>("winRate")}};
  return list;
}

const FieldList<Info::TeamData>& fieldsOf(const Info::TeamData&) {
  using R = Info::TeamData;
  // joinConditions is itself a record, described by the list above, so the JSON nests:
  // {"teamId":…,"joinConditions":{"level":…,"winRate":…}}.
  static const FieldList<R>& list = *new FieldList<R>{
      "teamData",
      {field<&R::teamId>("teamId"), field<&R::name>("name"), field<&R::logo>("logo"), field<&R::leader>("leader"),
       field<&R::joinConditions>("joinConditions"), field<&R::creationDate>("creationDate")}};
  return list;
}

const FieldList<Info::TeamStats>& fieldsOf(const Info::TeamStats&) {
  using R = Info::TeamStats;
  static const FieldList<R>& list =
      *new FieldList<R>{"teamStats",
                        {field<&R::totalStars>("totalStars"), field<&R::totalGames>("totalGames"),
                         field<&R::totalBattles>("totalBattles"), field<&R::battleWins>("battleWins")}};
  return list;
}

const FieldList<Info::Config>& fieldsOf(const Info::Config&) {
  using R = Info::Config;
  // These keys arrive under "configs" in the team information; the limits for creating a team are
  // a separate record under "teamCreateConfigs".
  static const FieldList<R>& list = *new FieldList<R>{
      "configs",
      {field<&R::maxGames>("maxGames"), field<&R::maxMembersCount>("maxMembersCount"),
       field<&R::minSearchSymbolCount>("minSearchSymbolCount"), field<&R::maxSearchSymbolCount>("maxSearchSymbolCount"),
       field<&R::minPlayerCount>("minPlayerCount")}};
  return list;
}

const FieldList<Info::BattleInfo>& fieldsOf(const Info::BattleInfo&) {
  using R = Info::BattleInfo;
  static const FieldList<R>& list =
      *new FieldList<R>{"battleInfo", {field<&R::games>("games"), field<&R::stars>("stars")}};
  return list;
}

const FieldList<Info::CreateConfig::Price>& fieldsOf(const Info::CreateConfig::Price&) {
  using R = Info::CreateConfig::Price;
  static const FieldList<R>& list =
      *new FieldList<R>{"createPrice", {field<&R::value>("value"), field<&R::currency>("currency")}};
  return list;
}

const FieldList<Info::CreateConfig>& fieldsOf(const Info::CreateConfig&) {
  using R = Info::CreateConfig;
  // createPrice nests the value and currency record, so a price is an object here, not a bare
  // number.
  static const FieldList<R>& list =
      *new FieldList<R>{"teamCreateConfigs",
                        {field<&R::nameRegExp>("nameRegExp"), field<&R::nameMinLength>("nameMinLength"),
                         field<&R::nameMaxLength>("nameMaxLength"), field<&R::minJoinLevel>("minJoinLevel"),
                         field<&R::minCreateLevel>("minCreateLevel"), field<&R::createPrice>("createPrice")}};
  return list;
}

const FieldList<Info::FtueData>& fieldsOf(const Info::FtueData&) {
  using R = Info::FtueData;
  static const FieldList<R>& list =
      *new FieldList<R>{"FTUE", {field<&R::showCongrats>("showCongrats"), field<&R::showIntro>("showIntro")}};
  return list;
}

const FieldList<Info>& fieldsOf(const Info&) {
  using R = Info;
  // The outermost record of the reply: its keys lead to the nested records listed above. "FTUE" is
  // upper case on the wire, and JSON keys are compared by case.
  static const FieldList<R>& list = *new FieldList<R>{
      "team information",
      {field<&R::teamData>("teamData"), field<&R::teamStats>("teamStats"), field<&R::teamUsers>("teamUsers"),
       field<&R::configs>("configs"), field<&R::battleInfo>("battleInfo"),
       field<&R::teamCreateConfigs>("teamCreateConfigs"), field<&R::FTUE>("FTUE")}};
  return list;
}

const FieldList<TeamMembersResponseBody>& fieldsOf(const TeamMembersResponseBody&) {
  using R = TeamMembersResponseBody;
  // Shares the key "teamUsers" with the team information, so a change of that key has to be made
  // in both lists.
  static const FieldList<R>& list = *new FieldList<R>{"members", {field<&R::teamUsers>("teamUsers")}};
  return list;
}

// Every record named in this block has its fieldsOf overload above; a new record needs both the
// list and a line here.
TESS_RECORD_FROM_JSON(Info::TeamData::JoinConditions)
TESS_RECORD_FROM_JSON(Info::TeamData)
TESS_RECORD_FROM_JSON(Info::TeamStats)
TESS_RECORD_FROM_JSON(Info::Config)
TESS_RECORD_FROM_JSON(Info::BattleInfo)
TESS_RECORD_FROM_JSON(Info::CreateConfig::Price)
TESS_RECORD_FROM_JSON(Info::CreateConfig)
TESS_RECORD_FROM_JSON(Info::FtueData)
TESS_RECORD_FROM_JSON(TeamInfoResponseBody)
TESS_RECORD_FROM_JSON(TeamMembersResponseBody)

// ---- live events and lists ----

const FieldList<BattleUpdates>& fieldsOf(const BattleUpdates&) {
  using R = BattleUpdates;
  // The list the BATTLE_UPDATE handler depends on: a "games" that is text instead of a number
  // makes the read throw, and the event is dropped.
  static const FieldList<R>& list = *new FieldList<R>{
      "battle update", {field<&R::userId>("userId"), field<&R::maxGames>("maxGames"), field<&R::games>("games")}};
  return list;
}

const FieldList<NotificationBody>& fieldsOf(const NotificationBody&) {
  using R = NotificationBody;
  static const FieldList<R>& list =
      *new FieldList<R>{"notification",
                        {field<&R::id>("_id"),  // a key "id" is something else
                         field<&R::type>("type"), field<&R::userId>("userId"), field<&R::teamId>("teamId"),
                         field<&R::userName>("userName"), field<&R::teamName>("teamName"), field<&R::seen>("seen")}};
  return list;
}

const FieldList<TeamNotificationsResponseBody>& fieldsOf(const TeamNotificationsResponseBody&) {
  using R = TeamNotificationsResponseBody;
  // Only the wrapper of the list reply; the entries under "notifications" follow the notification
  // list above.
  static const FieldList<R>& list =
      *new FieldList<R>{"notifications", {field<&R::total>("total"), field<&R::notifications>("notifications")}};
  return list;
}

const FieldList<SetData>& fieldsOf(const SetData&) {
  using R = SetData;
  static const FieldList<R>& list =
      *new FieldList<R>{"icon set",
                        {field<&R::name>("name"), field<&R::setIcon>("setIcon"), field<&R::setId>("setId"),
                         field<&R::purchased>("purchased"), field<&R::price>("price"), field<&R::icons>("icons")}};
  return list;
}

TESS_RECORD_JSON(BattleUpdates)
TESS_RECORD_JSON(NotificationBody)
TESS_RECORD_FROM_JSON(TeamNotificationsResponseBody)
TESS_RECORD_FROM_JSON(SetData)

// The chat entry reads its date from ISO 8601 text, so it keeps a reader of its own.
void from_json(const nlohmann::json& j, ChatMessageReceive& v) {
  requireObject(j, "chat entry");
  // Filled apart from v and moved over at the end, so a throw halfway leaves the caller's record
  // as it was.
  ChatMessageReceive r;
  read(j, "event", r.evnt);
  read(j, "message", r.message);
  read(j, "userId", r.userId);
  read(j, "messageType", r.messageType);
  std::string date;
  read(j, "date", date);
  // An empty text keeps the record's default date, while a non-empty one that does not parse
  // refuses the whole entry.
  if (!date.empty()) {
    auto time = parseTeamTime(date);
    if (!time) throw fields::RecordError("date: expected an ISO 8601 date-time");
    r.date = *time;
  }
  read(j, "leader", r.leader);
  v = std::move(r);
}

void to_json(nlohmann::json& j, const ChatMessageReceive& v) {
  // The date goes out in UTC whatever offset it came in with. nlohmann::json sorts object keys, so
  // the order written here does not show in the text.
  j = nlohmann::json{{"event", v.evnt},
                     {"message", v.message},
                     {"userId", v.userId},
                     {"messageType", v.messageType},
                     {"date", formatTeamTime(v.date)},
                     {"leader", v.leader}};
}

// ---- replies of single requests and refusals ----

const FieldList<SubmitResponseBody>& fieldsOf(const SubmitResponseBody&) {
  using R = SubmitResponseBody;
  static const FieldList<R>& list =
      *new FieldList<R>{"creation reply", {field<&R::success>("success"), field<&R::token>("token")}};
  return list;
}

const FieldList<ResponseFailBody::Response>& fieldsOf(const ResponseFailBody::Response&) {
  using R = ResponseFailBody::Response;
  // The inner object of a refusal, kept as its own record because "success" and "message" sit one
  // level below "errorCode".
  static const FieldList<R>& list =
      *new FieldList<R>{"response", {field<&R::success>("success"), field<&R::message>("message")}};
  return list;
}

const FieldList<ResponseFailBody>& fieldsOf(const ResponseFailBody&) {
  using R = ResponseFailBody;
  // Has the same label and "errorCode" as ConditionsNotMetBody; the two differ in the second key,
  // "response" here and "requirements" there, so the caller has to pick the type that suits the
  // request.
  static const FieldList<R>& list =
      *new FieldList<R>{"refusal", {field<&R::errorCode>("errorCode"), field<&R::response>("response")}};
  return list;
}

const FieldList<ConditionsNotMetBody::Requirement>& fieldsOf(const ConditionsNotMetBody::Requirement&) {
  using R = ConditionsNotMetBody::Requirement;
  static const FieldList<R>& list =
      *new FieldList<R>{"requirement", {field<&R::match>("match"), field<&R::conditionValue>("conditionValue")}};
  return list;
}

const FieldList<ConditionsNotMetBody::Requirements>& fieldsOf(const ConditionsNotMetBody::Requirements&) {
  using R = ConditionsNotMetBody::Requirements;
  // Uses the keys of the join conditions, but each value is an object with "match" and
  // "conditionValue", so the two records cannot stand in for each other.
  static const FieldList<R>& list =
      *new FieldList<R>{"requirements", {field<&R::level>("level"), field<&R::winRate>("winRate")}};
  return list;
}

const FieldList<ConditionsNotMetBody>& fieldsOf(const ConditionsNotMetBody&) {
  using R = ConditionsNotMetBody;
  // Three levels deep:
  // {"errorCode":…,"requirements":{"level":{"match":…,"conditionValue":…},"winRate":{…}}}.
  static const FieldList<R>& list =
      *new FieldList<R>{"refusal", {field<&R::errorCode>("errorCode"), field<&R::requirements>("requirements")}};
  return list;
}

TESS_RECORD_FROM_JSON(SubmitResponseBody)
TESS_RECORD_FROM_JSON(ResponseFailBody::Response)
TESS_RECORD_FROM_JSON(ResponseFailBody)
TESS_RECORD_FROM_JSON(ConditionsNotMetBody::Requirement)
TESS_RECORD_FROM_JSON(ConditionsNotMetBody::Requirements)
TESS_RECORD_FROM_JSON(ConditionsNotMetBody)

// ---- request bodies, written in the order of their lists ----

const FieldList<MemberInviteAnswerBody>& fieldsOf(const MemberInviteAnswerBody&) {
  using R = MemberInviteAnswerBody;
  // From here on the order of the entries matters, since it becomes the key order of the request:
  // "inviteId" first, then "accept". Reordering a list changes the text that is sent.
  static const FieldList<R>& list =
      *new FieldList<R>{"invitation answer", {field<&R::inviteId>("inviteId"), field<&R::accept>("accept")}};
  return list;
}

const FieldList<LeaderJoinAnswerBody>& fieldsOf(const LeaderJoinAnswerBody&) {
  using R = LeaderJoinAnswerBody;
  // Answers by "requestId", where the invitation answer above uses "inviteId"; otherwise the two
  // bodies have the same shape.
  static const FieldList<R>& list =
      *new FieldList<R>{"join answer", {field<&R::requestId>("requestId"), field<&R::accept>("accept")}};
  return list;
}

const FieldList<CanInviteRequestBody>& fieldsOf(const CanInviteRequestBody&) {
  using R = CanInviteRequestBody;
  static const FieldList<R>& list = *new FieldList<R>{"invitation check", {field<&R::invitedUserId>("invitedUserId")}};
  return list;
}

const FieldList<JoinConditionsValidationBody>& fieldsOf(const JoinConditionsValidationBody&) {
  using R = JoinConditionsValidationBody;
  static const FieldList<R>& list =
      *new FieldList<R>{"join conditions", {field<&R::level>("level"), field<&R::winRate>("winRate")}};
  return list;
}

const FieldList<ValidateRequestData>& fieldsOf(const ValidateRequestData&) {
  using R = ValidateRequestData;
  static const FieldList<R>& list =
      *new FieldList<R>{"creation check", {field<&R::type>("type"), field<&R::param>("param")}};
  return list;
}

const FieldList<EditRequestBody>& fieldsOf(const EditRequestBody&) {
  using R = EditRequestBody;
  // The same two keys as the creation check, kept as a type of its own so that either body can
  // change alone.
  static const FieldList<R>& list =
      *new FieldList<R>{"team edit", {field<&R::type>("type"), field<&R::param>("param")}};
  return list;
}

const FieldList<SubmitRequestData>& fieldsOf(const SubmitRequestData&) {
  using R = SubmitRequestData;
  // The conditions are sent as "conditions", although the team information returns them as
  // "joinConditions".
  static const FieldList<R>& list = *new FieldList<R>{
      "creation", {field<&R::name>("name"), field<&R::conditions>("conditions"), field<&R::logo>("logo")}};
  return list;
}

const FieldList<SeenIntroRequestBody>& fieldsOf(const SeenIntroRequestBody&) {
  using R = SeenIntroRequestBody;
  static const FieldList<R>& list = *new FieldList<R>{"seen", {field<&R::type>("type")}};
  return list;
}

// These writers take ordered_json because it keeps insertion order; plain nlohmann::json would
// sort the keys and lose the order of the lists. A new request body needs a fieldsOf overload and
// a line here.
void to_json(nlohmann::ordered_json& j, const MemberInviteAnswerBody& v) { j = fields::write(v); }
void to_json(nlohmann::ordered_json& j, const LeaderJoinAnswerBody& v) { j = fields::write(v); }
void to_json(nlohmann::ordered_json& j, const CanInviteRequestBody& v) { j = fields::write(v); }
void to_json(nlohmann::ordered_json& j, const JoinConditionsValidationBody& v) { j = fields::write(v); }
void to_json(nlohmann::ordered_json& j, const ValidateRequestData& v) { j = fields::write(v); }
void to_json(nlohmann::ordered_json& j, const EditRequestBody& v) { j = fields::write(v); }
void to_json(nlohmann::ordered_json& j, const SubmitRequestData& v) { j = fields::write(v); }
void to_json(nlohmann::ordered_json& j, const SeenIntroRequestBody& v) { j = fields::write(v); }

}  // namespace tess::link
