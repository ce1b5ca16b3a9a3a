#include "link/team_records.h"

#include "link/json_fields.h"

namespace tess::link {

using fields::read;

void from_json(const nlohmann::json& j, TeamUserInfoData& v) {
  fields::requireObject(j, "teamInfo");
  TeamUserInfoData r;
  read(j, "teamId", r.teamId);
  read(j, "jwt", r.jwt);
  read(j, "leader", r.leader);
  read(j, "userId", r.userId);
  read(j, "totalGames", r.totalGames);
  read(j, "totalStars", r.totalStars);
  read(j, "totalBattles", r.totalBattles);
  read(j, "wasInTeam", r.wasInTeam);
  read(j, "name", r.name);
  read(j, "logo", r.logo);
  v = std::move(r);
}

void to_json(nlohmann::json& j, const TeamUserInfoData& v) {
  j = nlohmann::json{{"teamId", v.teamId ? nlohmann::json(*v.teamId) : nlohmann::json(nullptr)},
                     {"jwt", v.jwt},
                     {"leader", v.leader},
                     {"userId", v.userId},
                     {"totalGames", v.totalGames},
                     {"totalStars", v.totalStars},
                     {"totalBattles", v.totalBattles},
                     {"wasInTeam", v.wasInTeam},
                     {"name", v.name},
                     {"logo", v.logo}};
}

void from_json(const nlohmann::json& j, TeamMemberInfo& v) {
  fields::requireObject(j, "team member");
  TeamMemberInfo r;
  read(j, "userId", r.userId);
  read(j, "level", r.level);
  read(j, "leader", r.leader);
  read(j, "avatar", r.avatar);
  read(j, "name", r.name);
  read(j, "totalStars", r.totalStars);
  read(j, "totalGames", r.totalGames);
  read(j, "totalBattles", r.totalBattles);
  read(j, "stars", r.stars);
  read(j, "isNewUser", r.isNewUser);
  read(j, "username", r.username);
  read(j, "vip", r.vip);
  read(j, "wins", r.wins);
  read(j, "looses", r.looses);
  read(j, "total", r.total);
  read(j, "out", r.outs);
  read(j, "rate", r.rate);
  read(j, "bagesLevel", r.bagesLevel);
  read(j, "bages", r.bages);
  if (!r.bages.is_array()) throw fields::RecordError("bages: expected a list");
  read(j, "discountTimer", r.discountTimer);
  read(j, "isBot", r.isBot);
  v = std::move(r);
}

void to_json(nlohmann::json& j, const TeamMemberInfo& v) {
  j = nlohmann::json{{"userId", v.userId},
                     {"level", v.level},
                     {"leader", v.leader},
                     {"avatar", v.avatar},
                     {"name", v.name},
                     {"totalStars", v.totalStars},
                     {"totalGames", v.totalGames},
                     {"totalBattles", v.totalBattles},
                     {"stars", v.stars},
                     {"isNewUser", v.isNewUser},
                     {"username", v.username},
                     {"vip", v.vip},
                     {"wins", v.wins},
                     {"looses", v.looses},
                     {"total", v.total},
                     {"out", v.outs},
                     {"rate", v.rate},
                     {"bagesLevel", v.bagesLevel},
                     {"bages", v.bages},
                     {"discountTimer", v.discountTimer},
                     {"isBot", v.isBot}};
}

void from_json(const nlohmann::json& j, TeamJwtChangeBody& v) {
  fields::requireObject(j, "team token change");
  TeamJwtChangeBody r;
  read(j, "type", r.type);
  read(j, "jwt", r.jwt);
  v = std::move(r);
}

void to_json(nlohmann::json& j, const TeamJwtChangeBody& v) { j = nlohmann::json{{"type", v.type}, {"jwt", v.jwt}}; }

void from_json(const nlohmann::json& j, BattleData::UserBattleInfo& v) {
  fields::requireObject(j, "battle entry");
  BattleData::UserBattleInfo r;
  read(j, "battle", r.battle);
  read(j, "stars", r.stars);
  read(j, "userId", r.userId);
  read(j, "canPlayBattle", r.canPlayBattle);
  v = r;
}

void to_json(nlohmann::json& j, const BattleData::UserBattleInfo& v) {
  j = nlohmann::json{{"battle", v.battle}, {"stars", v.stars}, {"userId", v.userId}, {"canPlayBattle", v.canPlayBattle}};
}

void from_json(const nlohmann::json& j, BattleData::UsersInfo& v) {
  fields::requireObject(j, "usersInfo");
  BattleData::UsersInfo r;
  fields::readList(j, "battleResponse", r.battleResponse);
  v = std::move(r);
}

void to_json(nlohmann::json& j, const BattleData::UsersInfo& v) {
  j = nlohmann::json::object();
  j["battleResponse"] = nlohmann::json::array();
  for (const auto& entry : v.battleResponse) j["battleResponse"].push_back(entry);
}

void from_json(const nlohmann::json& j, BattleData& v) {
  fields::requireObject(j, "battle data");
  BattleData r;
  read(j, "error", r.error);
  fields::readRecord(j, "usersInfo", r.usersInfo);
  v = std::move(r);
}

void to_json(nlohmann::json& j, const BattleData& v) { j = nlohmann::json{{"error", v.error}, {"usersInfo", v.usersInfo}}; }

}  // namespace tess::link
