#pragma once
// The records of the teams feature: the player's team summary (with the team token), the team
// information and its parts, members, the token change, battle progress and results, chat entries,
// notifications, icon sets, the request bodies and the error bodies of refusals.
//
// Reading follows the rules of link/json_fields.h: keys matched exactly or ignoring case, absent
// keys keep the default, a wrong kind throws fields::RecordError. Writing produces every field
// under its own key (null for an absent team id or an unset parameter), request bodies in the
// order of their fields.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tess::link {

namespace fields {
template <class Record>
class FieldList;
}

// The player's own team summary: the "teamInfo" block of the sign-in reply and of a seat.
struct TeamUserInfoData {
  std::optional<std::int32_t> teamId;  // none when the player is in no team
  std::string jwt;                     // the team token; never logged
  bool leader = false;
  std::int32_t userId = 0;
  std::int32_t totalGames = 0;
  std::int32_t totalStars = 0;
  std::int32_t totalBattles = 0;
  bool wasInTeam = false;
  std::string name;
  std::vector<std::int32_t> logo;

  bool operator==(const TeamUserInfoData&) const = default;
};

// One team member (also the element of every member list).
struct TeamMemberInfo {
  std::int32_t userId = 0;
  std::int32_t level = 0;
  bool leader = false;
  std::string avatar;
  std::string name;
  std::int32_t totalStars = 0;
  std::int32_t totalGames = 0;
  std::int32_t totalBattles = 0;
  std::int32_t stars = 0;
  bool isNewUser = false;
  std::string username;
  bool vip = false;
  std::int32_t wins = 0;
  std::int32_t looses = 0;
  std::int32_t total = 0;
  std::int32_t outs = 0;  // JSON key "out"
  float rate = 0;
  std::int32_t bagesLevel = 0;
  nlohmann::json bages = nlohmann::json::array();  // the member's badge records, read by the badges
  std::int32_t discountTimer = 0;
  bool isBot = false;
};

// The team token event's payload. type: 0 created a team, 1 joined, 2 removed, 3 left.
struct TeamJwtChangeBody {
  std::int32_t type = 0;
  std::string jwt;  // the new team token; never logged
};

// The battle results carried by the end of a game.
struct BattleData {
  struct UserBattleInfo {
    bool battle = false;  // show the battle sign and the stars for this player
    std::int32_t stars = 0;
    std::int32_t userId = 0;
    bool canPlayBattle = false;  // the battle flag of the player's next find-room message

    bool operator==(const UserBattleInfo&) const = default;
  };
  struct UsersInfo {
    std::vector<UserBattleInfo> battleResponse;  // one per player; may be empty
  };

  bool error = false;
  UsersInfo usersInfo;
};

// One member's progress in a battle: a row of the my-team lists. `position` is the client's.
struct MemberProgressData {
  std::int32_t teamId = 0;
  std::int32_t userId = 0;
  std::string battleId;
  bool active = false;
  std::int32_t games = 0;  // battle games played
  std::int32_t stars = 0;
  std::int32_t prize = 0;  // chips won
  std::int32_t maxGames = 0;
  std::int32_t position = 0;
  bool operator==(const MemberProgressData&) const = default;
};

// One team of a battle's leaderboard. `position` is the client's (the order of the answer).
struct LeaderboardTeamData {
  static constexpr std::int32_t kDefaultMaxGames = 200;
  std::int32_t teamId = 0;
  std::int32_t stars = 0;
  std::int32_t games = 0;
  std::int32_t maxGames = kDefaultMaxGames;
  std::int32_t usersCount = 0;
  std::int32_t prize = 0;
  std::string name;
  std::int32_t position = 0;
  bool operator==(const LeaderboardTeamData&) const = default;
};

// games / maxGames for a bar: 0 when nothing may be played, never outside 0..1.
float battleFill(std::int32_t games, std::int32_t maxGames);

const fields::FieldList<TeamUserInfoData>& fieldsOf(const TeamUserInfoData&);
const fields::FieldList<TeamMemberInfo>& fieldsOf(const TeamMemberInfo&);
const fields::FieldList<TeamJwtChangeBody>& fieldsOf(const TeamJwtChangeBody&);
const fields::FieldList<BattleData::UserBattleInfo>& fieldsOf(const BattleData::UserBattleInfo&);
const fields::FieldList<BattleData::UsersInfo>& fieldsOf(const BattleData::UsersInfo&);
const fields::FieldList<BattleData>& fieldsOf(const BattleData&);
const fields::FieldList<MemberProgressData>& fieldsOf(const MemberProgressData&);
const fields::FieldList<LeaderboardTeamData>& fieldsOf(const LeaderboardTeamData&);

// The team information: the reply of the user-info request.
struct TeamInfoResponseBody {
  struct TeamData {
    struct JoinConditions {
      std::int32_t level = 0;    // lowest player level that may join
      std::int32_t winRate = 0;  // lowest win rate in percent
    };
    std::int32_t teamId = 0;
    std::string name;
    std::vector<std::int32_t> logo;  // the shield's icon ids
    bool leader = false;
    JoinConditions joinConditions;
    std::string creationDate;  // kept as text
  };
  struct TeamStats {
    std::int32_t totalStars = 0;
    std::int32_t totalGames = 0;
    std::int32_t totalBattles = 0;
    std::int32_t battleWins = 0;
  };
  struct Config {
    std::int32_t maxGames = 0;
    std::int32_t maxMembersCount = 0;
    std::int32_t minSearchSymbolCount = 3;
    std::int32_t maxSearchSymbolCount = 14;
    std::int32_t minPlayerCount = 10;
  };
  struct BattleInfo {
    std::int32_t games = 0;
    std::int32_t stars = 0;
    bool operator==(const BattleInfo&) const = default;
  };
  struct CreateConfig {
    struct Price {
      std::int32_t value = 0;
      std::string currency;
    };
    std::string nameRegExp;
    std::int32_t nameMinLength = 0;
    std::int32_t nameMaxLength = 0;
    std::int32_t minJoinLevel = 0;
    std::int32_t minCreateLevel = 0;
    Price createPrice;
  };
  struct FtueData {
    bool showCongrats = false;
    bool showIntro = false;
  };

  std::optional<TeamData> teamData;  // none when the player is in no team
  TeamStats teamStats;
  std::vector<TeamMemberInfo> teamUsers;
  Config configs;
  BattleInfo battleInfo;
  CreateConfig teamCreateConfigs;
  FtueData FTUE;  // JSON key "FTUE"
};

// The reply of the members request.
struct TeamMembersResponseBody {
  std::vector<TeamMemberInfo> teamUsers;
};

// The player's battle progress (the battle-update event).
struct BattleUpdates {
  std::int32_t userId = 0;
  std::int32_t maxGames = 0;
  std::int32_t games = 0;
  bool operator==(const BattleUpdates&) const = default;
};

using TeamTime = std::chrono::sys_time<std::chrono::milliseconds>;

// One team chat entry (an element of the history, and the chat event's payload).
struct ChatMessageReceive {
  enum Kind : std::int32_t { Chat = 0, UserJoined = 1, UserLeft = 2, LeaderAnnouncement = 3, Administration = 4 };
  std::int32_t evnt = 0;  // JSON key "event"
  std::string message;    // for join and leave entries the user's name
  std::int32_t userId = 0;
  std::int32_t messageType = 0;
  TeamTime date{};  // an ISO 8601 date-time on the wire
  bool leader = false;
};

enum class NotificationType : std::int32_t {
  UserAcceptedJoinInvite = 0,
  UserAcceptedJoinRequest = 1,
  UserLeft = 2,
  UserKicked = 3,
  InvitationFromTeam = 4,
  RequestToJoinTeam = 5,
};

struct NotificationBody {
  std::string id;  // JSON key "_id"
  std::int32_t type = 0;  // a NotificationType
  std::int32_t userId = 0;
  std::int32_t teamId = 0;
  std::string userName;
  std::string teamName;
  bool seen = false;
};

struct TeamNotificationsResponseBody {
  std::int32_t total = 0;
  std::vector<NotificationBody> notifications;
};

// One icon set of the logo editor.
struct SetData {
  std::string name;
  std::int32_t setIcon = 0;
  std::int32_t setId = 0;
  bool purchased = false;
  std::int32_t price = 0;
  std::vector<std::int32_t> icons;
  bool operator==(const SetData&) const = default;
};

// ---- request bodies (the icon-set purchase's is in link/request_records.h) ----
struct MemberInviteAnswerBody {
  std::string inviteId;
  bool accept = false;
};
struct LeaderJoinAnswerBody {
  std::string requestId;
  bool accept = false;
};
struct CanInviteRequestBody {
  std::int32_t invitedUserId = 0;
};
struct JoinConditionsValidationBody {
  std::int32_t level = 0;
  std::int32_t winRate = 0;
};
// Creation check: 1 may the player create at all (no param), 2 a name (a text), 3 a logo (icon
// ids), 4 join conditions (a JoinConditionsValidationBody).
struct ValidateRequestData {
  std::int32_t type = 0;
  nlohmann::ordered_json param;  // null when unset
};
// Team edit: 1 a logo (icon ids), 2 join conditions.
struct EditRequestBody {
  std::int32_t type = 0;
  nlohmann::ordered_json param;
};
struct SubmitRequestData {
  std::string name;
  JoinConditionsValidationBody conditions;
  std::vector<std::int32_t> logo;
};
// 1 the introduction was seen, 2 the congratulations were seen.
struct SeenIntroRequestBody {
  std::int32_t type = 0;
};

// ---- replies of single requests and refusals ----
struct SubmitResponseBody {
  bool success = false;
  std::string token;  // the new team token; never logged
};

// A refusal (HTTP 409) with a reason code.
struct ResponseFailBody {
  struct Response {
    bool success = false;
    std::int32_t message = 0;  // the reason code
  };
  std::int32_t errorCode = 0;
  Response response;
};

// A refusal naming the join conditions the player does not meet.
struct ConditionsNotMetBody {
  struct Requirement {
    bool match = false;
    std::int32_t conditionValue = 0;
  };
  struct Requirements {
    Requirement level;
    Requirement winRate;
  };
  std::int32_t errorCode = 0;
  Requirements requirements;
};

// Field lists of the records above.
const fields::FieldList<TeamInfoResponseBody::TeamData::JoinConditions>& fieldsOf(
    const TeamInfoResponseBody::TeamData::JoinConditions&);
const fields::FieldList<TeamInfoResponseBody::TeamData>& fieldsOf(const TeamInfoResponseBody::TeamData&);
const fields::FieldList<TeamInfoResponseBody::TeamStats>& fieldsOf(const TeamInfoResponseBody::TeamStats&);
const fields::FieldList<TeamInfoResponseBody::Config>& fieldsOf(const TeamInfoResponseBody::Config&);
const fields::FieldList<TeamInfoResponseBody::BattleInfo>& fieldsOf(const TeamInfoResponseBody::BattleInfo&);
const fields::FieldList<TeamInfoResponseBody::CreateConfig::Price>& fieldsOf(
    const TeamInfoResponseBody::CreateConfig::Price&);
const fields::FieldList<TeamInfoResponseBody::CreateConfig>& fieldsOf(const TeamInfoResponseBody::CreateConfig&);
const fields::FieldList<TeamInfoResponseBody::FtueData>& fieldsOf(const TeamInfoResponseBody::FtueData&);
const fields::FieldList<TeamInfoResponseBody>& fieldsOf(const TeamInfoResponseBody&);
const fields::FieldList<TeamMembersResponseBody>& fieldsOf(const TeamMembersResponseBody&);
const fields::FieldList<BattleUpdates>& fieldsOf(const BattleUpdates&);
const fields::FieldList<NotificationBody>& fieldsOf(const NotificationBody&);
const fields::FieldList<TeamNotificationsResponseBody>& fieldsOf(const TeamNotificationsResponseBody&);
const fields::FieldList<SetData>& fieldsOf(const SetData&);
const fields::FieldList<MemberInviteAnswerBody>& fieldsOf(const MemberInviteAnswerBody&);
const fields::FieldList<LeaderJoinAnswerBody>& fieldsOf(const LeaderJoinAnswerBody&);
const fields::FieldList<CanInviteRequestBody>& fieldsOf(const CanInviteRequestBody&);
const fields::FieldList<JoinConditionsValidationBody>& fieldsOf(const JoinConditionsValidationBody&);
const fields::FieldList<ValidateRequestData>& fieldsOf(const ValidateRequestData&);
const fields::FieldList<EditRequestBody>& fieldsOf(const EditRequestBody&);
const fields::FieldList<SubmitRequestData>& fieldsOf(const SubmitRequestData&);
const fields::FieldList<SeenIntroRequestBody>& fieldsOf(const SeenIntroRequestBody&);
const fields::FieldList<SubmitResponseBody>& fieldsOf(const SubmitResponseBody&);
const fields::FieldList<ResponseFailBody::Response>& fieldsOf(const ResponseFailBody::Response&);
const fields::FieldList<ResponseFailBody>& fieldsOf(const ResponseFailBody&);
const fields::FieldList<ConditionsNotMetBody::Requirement>& fieldsOf(const ConditionsNotMetBody::Requirement&);
const fields::FieldList<ConditionsNotMetBody::Requirements>& fieldsOf(const ConditionsNotMetBody::Requirements&);
const fields::FieldList<ConditionsNotMetBody>& fieldsOf(const ConditionsNotMetBody&);

void from_json(const nlohmann::json& j, TeamUserInfoData& v);
void to_json(nlohmann::json& j, const TeamUserInfoData& v);
void from_json(const nlohmann::json& j, TeamMemberInfo& v);
void to_json(nlohmann::json& j, const TeamMemberInfo& v);
void from_json(const nlohmann::json& j, TeamJwtChangeBody& v);
void to_json(nlohmann::json& j, const TeamJwtChangeBody& v);
void from_json(const nlohmann::json& j, BattleData::UserBattleInfo& v);
void to_json(nlohmann::json& j, const BattleData::UserBattleInfo& v);
void from_json(const nlohmann::json& j, BattleData::UsersInfo& v);
void to_json(nlohmann::json& j, const BattleData::UsersInfo& v);
void from_json(const nlohmann::json& j, BattleData& v);
void to_json(nlohmann::json& j, const BattleData& v);
void from_json(const nlohmann::json& j, MemberProgressData& v);
void to_json(nlohmann::json& j, const MemberProgressData& v);
void from_json(const nlohmann::json& j, LeaderboardTeamData& v);
void to_json(nlohmann::json& j, const LeaderboardTeamData& v);

// Dates of the team server: ISO 8601 ("2026-03-01T10:15:00Z", "...00.250Z", "...+04:00"); none
// when the text is not one.
std::optional<TeamTime> parseTeamTime(std::string_view text);
std::string formatTeamTime(TeamTime time);

void from_json(const nlohmann::json& j, TeamInfoResponseBody& v);
void from_json(const nlohmann::json& j, TeamInfoResponseBody::TeamData& v);
void from_json(const nlohmann::json& j, TeamInfoResponseBody::TeamData::JoinConditions& v);
void from_json(const nlohmann::json& j, TeamInfoResponseBody::TeamStats& v);
void from_json(const nlohmann::json& j, TeamInfoResponseBody::Config& v);
void from_json(const nlohmann::json& j, TeamInfoResponseBody::BattleInfo& v);
void from_json(const nlohmann::json& j, TeamInfoResponseBody::CreateConfig& v);
void from_json(const nlohmann::json& j, TeamInfoResponseBody::CreateConfig::Price& v);
void from_json(const nlohmann::json& j, TeamInfoResponseBody::FtueData& v);
void from_json(const nlohmann::json& j, TeamMembersResponseBody& v);
void from_json(const nlohmann::json& j, BattleUpdates& v);
void to_json(nlohmann::json& j, const BattleUpdates& v);
void from_json(const nlohmann::json& j, ChatMessageReceive& v);
void to_json(nlohmann::json& j, const ChatMessageReceive& v);
void from_json(const nlohmann::json& j, NotificationBody& v);
void to_json(nlohmann::json& j, const NotificationBody& v);
void from_json(const nlohmann::json& j, TeamNotificationsResponseBody& v);
void from_json(const nlohmann::json& j, SetData& v);
void from_json(const nlohmann::json& j, SubmitResponseBody& v);
void from_json(const nlohmann::json& j, ResponseFailBody& v);
void from_json(const nlohmann::json& j, ResponseFailBody::Response& v);
void from_json(const nlohmann::json& j, ConditionsNotMetBody& v);
void from_json(const nlohmann::json& j, ConditionsNotMetBody::Requirements& v);
void from_json(const nlohmann::json& j, ConditionsNotMetBody::Requirement& v);

void to_json(nlohmann::ordered_json& j, const MemberInviteAnswerBody& v);
void to_json(nlohmann::ordered_json& j, const LeaderJoinAnswerBody& v);
void to_json(nlohmann::ordered_json& j, const CanInviteRequestBody& v);
void to_json(nlohmann::ordered_json& j, const JoinConditionsValidationBody& v);
void to_json(nlohmann::ordered_json& j, const ValidateRequestData& v);
void to_json(nlohmann::ordered_json& j, const EditRequestBody& v);
void to_json(nlohmann::ordered_json& j, const SubmitRequestData& v);
void to_json(nlohmann::ordered_json& j, const SeenIntroRequestBody& v);

}  // namespace tess::link
