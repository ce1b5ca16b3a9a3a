// Reading and writing the team feature's records beyond the session's own (team_records.cpp).
#include <cctype>
#include <cstdio>

#include "link/json_fields.h"
#include "link/team_records.h"

namespace tess::link {

using fields::read;
using fields::readList;
using fields::readRecord;
using fields::requireObject;
using Info = TeamInfoResponseBody;

namespace {

// Reads `count` digits at `pos` into `out`; false when they are not all there.
bool digits(std::string_view text, std::size_t& pos, int count, int& out) {
  if (pos + count > text.size()) return false;
  out = 0;
  for (int i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = out * 10 + (c - '0');
  }
  pos += count;
  return true;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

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
    int scale = 100, taken = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      millis += (text[pos] - '0') * scale;
      scale /= 10;
      ++pos;
      ++taken;
    }
    if (taken == 0) return std::nullopt;
  }
  minutes offset{0};
  if (pos < text.size()) {
    const char sign = text[pos];
    if (sign == 'Z' || sign == 'z') {
      ++pos;
    } else if (sign == '+' || sign == '-') {
      ++pos;
      int oh = 0, om = 0;
      if (!digits(text, pos, 2, oh)) return std::nullopt;
      if (pos < text.size() && text[pos] == ':') ++pos;
      if (!digits(text, pos, 2, om) || oh > 23 || om > 59) return std::nullopt;
      offset = hours(oh) + minutes(om);
      if (sign == '-') offset = -offset;
    } else {
      return std::nullopt;
    }
  }
  if (pos != text.size()) return std::nullopt;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!date.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
  return TeamTime{sys_days{date}.time_since_epoch() + hours(h) + minutes(mi) + seconds(s) + milliseconds(millis) -
                  offset};
}

std::string formatTeamTime(TeamTime time) {
  using namespace std::chrono;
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

void from_json(const nlohmann::json& j, Info::TeamData::JoinConditions& v) {
  requireObject(j, "joinConditions");
  Info::TeamData::JoinConditions r;
  read(j, "level", r.level);
  read(j, "winRate", r.winRate);
  v = r;
}

void from_json(const nlohmann::json& j, Info::TeamData& v) {
  requireObject(j, "teamData");
  Info::TeamData r;
  read(j, "teamId", r.teamId);
  read(j, "name", r.name);
  read(j, "logo", r.logo);
  read(j, "leader", r.leader);
  readRecord(j, "joinConditions", r.joinConditions);
  read(j, "creationDate", r.creationDate);
  v = std::move(r);
}

void from_json(const nlohmann::json& j, Info::TeamStats& v) {
  requireObject(j, "teamStats");
  Info::TeamStats r;
  read(j, "totalStars", r.totalStars);
  read(j, "totalGames", r.totalGames);
  read(j, "totalBattles", r.totalBattles);
  read(j, "battleWins", r.battleWins);
  v = r;
}

void from_json(const nlohmann::json& j, Info::Config& v) {
  requireObject(j, "configs");
  Info::Config r;
  read(j, "maxGames", r.maxGames);
  read(j, "maxMembersCount", r.maxMembersCount);
  read(j, "minSearchSymbolCount", r.minSearchSymbolCount);
  read(j, "maxSearchSymbolCount", r.maxSearchSymbolCount);
  read(j, "minPlayerCount", r.minPlayerCount);
  v = r;
}

void from_json(const nlohmann::json& j, Info::BattleInfo& v) {
  requireObject(j, "battleInfo");
  Info::BattleInfo r;
  read(j, "games", r.games);
  read(j, "stars", r.stars);
  v = r;
}

void from_json(const nlohmann::json& j, Info::CreateConfig::Price& v) {
  requireObject(j, "createPrice");
  Info::CreateConfig::Price r;
  read(j, "value", r.value);
  read(j, "currency", r.currency);
  v = std::move(r);
}

void from_json(const nlohmann::json& j, Info::CreateConfig& v) {
  requireObject(j, "teamCreateConfigs");
  Info::CreateConfig r;
  read(j, "nameRegExp", r.nameRegExp);
  read(j, "nameMinLength", r.nameMinLength);
  read(j, "nameMaxLength", r.nameMaxLength);
  read(j, "minJoinLevel", r.minJoinLevel);
  read(j, "minCreateLevel", r.minCreateLevel);
  readRecord(j, "createPrice", r.createPrice);
  v = std::move(r);
}

void from_json(const nlohmann::json& j, Info::FtueData& v) {
  requireObject(j, "FTUE");
  Info::FtueData r;
  read(j, "showCongrats", r.showCongrats);
  read(j, "showIntro", r.showIntro);
  v = r;
}

void from_json(const nlohmann::json& j, TeamInfoResponseBody& v) {
  requireObject(j, "team information");
  TeamInfoResponseBody r;
  if (const auto* data = fields::find(j, "teamData"); data && !data->is_null()) {
    Info::TeamData team;
    readRecord(j, "teamData", team);
    r.teamData = std::move(team);
  }
  readRecord(j, "teamStats", r.teamStats);
  readList(j, "teamUsers", r.teamUsers);
  readRecord(j, "configs", r.configs);
  readRecord(j, "battleInfo", r.battleInfo);
  readRecord(j, "teamCreateConfigs", r.teamCreateConfigs);
  readRecord(j, "FTUE", r.FTUE);
  v = std::move(r);
}

void from_json(const nlohmann::json& j, TeamMembersResponseBody& v) {
  requireObject(j, "members");
  TeamMembersResponseBody r;
  readList(j, "teamUsers", r.teamUsers);
  v = std::move(r);
}

void from_json(const nlohmann::json& j, BattleUpdates& v) {
  requireObject(j, "battle update");
  BattleUpdates r;
  read(j, "userId", r.userId);
  read(j, "maxGames", r.maxGames);
  read(j, "games", r.games);
  v = r;
}

void to_json(nlohmann::json& j, const BattleUpdates& v) {
  j = nlohmann::json{{"userId", v.userId}, {"maxGames", v.maxGames}, {"games", v.games}};
}

void from_json(const nlohmann::json& j, ChatMessageReceive& v) {
  requireObject(j, "chat entry");
  ChatMessageReceive r;
  read(j, "event", r.evnt);
  read(j, "message", r.message);
  read(j, "userId", r.userId);
  read(j, "messageType", r.messageType);
  std::string date;
  read(j, "date", date);
  if (!date.empty()) {
    auto time = parseTeamTime(date);
    if (!time) throw fields::RecordError("date: expected an ISO 8601 date-time");
    r.date = *time;
  }
  read(j, "leader", r.leader);
  v = std::move(r);
}

void to_json(nlohmann::json& j, const ChatMessageReceive& v) {
  j = nlohmann::json{{"event", v.evnt},
                     {"message", v.message},
                     {"userId", v.userId},
                     {"messageType", v.messageType},
                     {"date", formatTeamTime(v.date)},
                     {"leader", v.leader}};
}

void from_json(const nlohmann::json& j, NotificationBody& v) {
  requireObject(j, "notification");
  NotificationBody r;
  read(j, "_id", r.id);  // a key "id" is something else
  read(j, "type", r.type);
  read(j, "userId", r.userId);
  read(j, "teamId", r.teamId);
  read(j, "userName", r.userName);
  read(j, "teamName", r.teamName);
  read(j, "seen", r.seen);
  v = std::move(r);
}

void to_json(nlohmann::json& j, const NotificationBody& v) {
  j = nlohmann::json{{"_id", v.id},           {"type", v.type},         {"userId", v.userId}, {"teamId", v.teamId},
                     {"userName", v.userName}, {"teamName", v.teamName}, {"seen", v.seen}};
}

void from_json(const nlohmann::json& j, TeamNotificationsResponseBody& v) {
  requireObject(j, "notifications");
  TeamNotificationsResponseBody r;
  read(j, "total", r.total);
  readList(j, "notifications", r.notifications);
  v = std::move(r);
}

void from_json(const nlohmann::json& j, SetData& v) {
  requireObject(j, "icon set");
  SetData r;
  read(j, "name", r.name);
  read(j, "setIcon", r.setIcon);
  read(j, "setId", r.setId);
  read(j, "purchased", r.purchased);
  read(j, "price", r.price);
  read(j, "icons", r.icons);
  v = std::move(r);
}

void from_json(const nlohmann::json& j, SubmitResponseBody& v) {
  requireObject(j, "creation reply");
  SubmitResponseBody r;
  read(j, "success", r.success);
  read(j, "token", r.token);
  v = std::move(r);
}

void from_json(const nlohmann::json& j, ResponseFailBody::Response& v) {
  requireObject(j, "response");
  ResponseFailBody::Response r;
  read(j, "success", r.success);
  read(j, "message", r.message);
  v = r;
}

void from_json(const nlohmann::json& j, ResponseFailBody& v) {
  requireObject(j, "refusal");
  ResponseFailBody r;
  read(j, "errorCode", r.errorCode);
  readRecord(j, "response", r.response);
  v = r;
}

void from_json(const nlohmann::json& j, ConditionsNotMetBody::Requirement& v) {
  requireObject(j, "requirement");
  ConditionsNotMetBody::Requirement r;
  read(j, "match", r.match);
  read(j, "conditionValue", r.conditionValue);
  v = r;
}

void from_json(const nlohmann::json& j, ConditionsNotMetBody::Requirements& v) {
  requireObject(j, "requirements");
  ConditionsNotMetBody::Requirements r;
  readRecord(j, "level", r.level);
  readRecord(j, "winRate", r.winRate);
  v = r;
}

void from_json(const nlohmann::json& j, ConditionsNotMetBody& v) {
  requireObject(j, "refusal");
  ConditionsNotMetBody r;
  read(j, "errorCode", r.errorCode);
  readRecord(j, "requirements", r.requirements);
  v = r;
}

void to_json(nlohmann::ordered_json& j, const MemberInviteAnswerBody& v) {
  j = {{"inviteId", v.inviteId}, {"accept", v.accept}};
}
void to_json(nlohmann::ordered_json& j, const LeaderJoinAnswerBody& v) {
  j = {{"requestId", v.requestId}, {"accept", v.accept}};
}
void to_json(nlohmann::ordered_json& j, const CanInviteRequestBody& v) { j = {{"invitedUserId", v.invitedUserId}}; }
void to_json(nlohmann::ordered_json& j, const JoinConditionsValidationBody& v) {
  j = {{"level", v.level}, {"winRate", v.winRate}};
}
void to_json(nlohmann::ordered_json& j, const ValidateRequestData& v) {
  j = nlohmann::ordered_json::object();
  j["type"] = v.type;
  j["param"] = v.param;
}
void to_json(nlohmann::ordered_json& j, const EditRequestBody& v) {
  j = nlohmann::ordered_json::object();
  j["type"] = v.type;
  j["param"] = v.param;
}
void to_json(nlohmann::ordered_json& j, const SubmitRequestData& v) {
  j = nlohmann::ordered_json::object();
  j["name"] = v.name;
  j["conditions"] = v.conditions;
  j["logo"] = v.logo;
}
void to_json(nlohmann::ordered_json& j, const SeenIntroRequestBody& v) { j = {{"type", v.type}}; }

}  // namespace tess::link
