#pragma once
// The team records that the session side reads: the player's team summary (with the team token),
// a team member, the team token change, and the battle results of a finished game.
//
// Reading follows the rules of link/json_fields.h: keys matched exactly or ignoring case, absent
// keys keep the default, a wrong kind throws fields::RecordError. Writing produces every field
// under its own key (null for an absent team id), in the order below.

#include <cstdint>
#include <optional>
#include <string>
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

const fields::FieldList<TeamUserInfoData>& fieldsOf(const TeamUserInfoData&);
const fields::FieldList<TeamMemberInfo>& fieldsOf(const TeamMemberInfo&);
const fields::FieldList<TeamJwtChangeBody>& fieldsOf(const TeamJwtChangeBody&);
const fields::FieldList<BattleData::UserBattleInfo>& fieldsOf(const BattleData::UserBattleInfo&);
const fields::FieldList<BattleData::UsersInfo>& fieldsOf(const BattleData::UsersInfo&);
const fields::FieldList<BattleData>& fieldsOf(const BattleData&);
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

}  // namespace tess::link
