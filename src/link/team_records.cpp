/*
 * Ties the JSON keys of the first group of team records to their C++ members and computes the fill
 * of a battle progress bar. Each `fieldsOf` overload returns one shared, constant list that pairs
 * a member with its key, and records nested in others have a list of their own. The
 * `TESS_RECORD_JSON` lines at the end name the same records, whose `from_json` and `to_json` the
 * header declares. A member left out of its list has no key here to be read from or written to.
 */
#include "link/team_records.h"

#include "link/json_fields.h"

namespace tess::link {

using fields::field;
using fields::FieldList;

// The parameter has no name because its value is not used; its type alone selects the overload.
const FieldList<TeamUserInfoData>& fieldsOf(const TeamUserInfoData&) {
  using R = TeamUserInfoData;
  // Built once, on the first call, and the language makes that safe when several threads call at
  // the same time. The list is allocated and deliberately not deleted, so the returned reference
  // stays valid until the process ends, even for code that runs during shutdown. The lists below
  // are made the same way.
  static const FieldList<R>& list =
      *new FieldList<R>{"teamInfo",
                        {field<&R::teamId>("teamId"), field<&R::jwt>("jwt"), field<&R::leader>("leader"),
                         field<&R::userId>("userId"), field<&R::totalGames>("totalGames"),
                         field<&R::totalStars>("totalStars"), field<&R::totalBattles>("totalBattles"),
                         field<&R::wasInTeam>("wasInTeam"), field<&R::name>("name"), field<&R::logo>("logo")}};
  return list;
}

const FieldList<TeamMemberInfo>& fieldsOf(const TeamMemberInfo&) {
  using R = TeamMemberInfo;
  // The quoted keys are the wire names and need not equal the member names: outs is read from
  // "out". Spellings such as "looses" and "bages" are part of the format; with a changed key the
  // value would no longer be found and the member would keep its default. "bages" is raw JSON in
  // the record, so its entry states that a list is expected.
  static const FieldList<R>& list = *new FieldList<R>{"team member",
                                                      {field<&R::userId>("userId"),
                                                       field<&R::level>("level"),
                                                       field<&R::leader>("leader"),
                                                       field<&R::avatar>("avatar"),
                                                       field<&R::name>("name"),
                                                       field<&R::totalStars>("totalStars"),
                                                       field<&R::totalGames>("totalGames"),
                                                       field<&R::totalBattles>("totalBattles"),
                                                       field<&R::stars>("stars"),
                                                       field<&R::isNewUser>("isNewUser"),
                                                       field<&R::username>("username"),
                                                       field<&R::vip>("vip"),
                                                       field<&R::wins>("wins"),
                                                       field<&R::looses>("looses"),
                                                       field<&R::total>("total"),
                                                       field<&R::outs>("out"),
                                                       field<&R::rate>("rate"),
                                                       field<&R::bagesLevel>("bagesLevel"),
                                                       field<&R::bages>("bages", {.json = fields::JsonKind::List}),
                                                       field<&R::discountTimer>("discountTimer"),
                                                       field<&R::isBot>("isBot")}};
  return list;
}

const FieldList<TeamJwtChangeBody>& fieldsOf(const TeamJwtChangeBody&) {
  using R = TeamJwtChangeBody;
  // Both the type and the token are listed, so writing this record puts the token into the JSON;
  // keep that output out of logs.
  static const FieldList<R>& list =
      *new FieldList<R>{"team token change", {field<&R::type>("type"), field<&R::jwt>("jwt")}};
  return list;
}

const FieldList<BattleData::UserBattleInfo>& fieldsOf(const BattleData::UserBattleInfo&) {
  using R = BattleData::UserBattleInfo;
  static const FieldList<R>& list =
      *new FieldList<R>{"battle entry",
                        {field<&R::battle>("battle"), field<&R::stars>("stars"), field<&R::userId>("userId"),
                         field<&R::canPlayBattle>("canPlayBattle")}};
  return list;
}

const FieldList<BattleData::UsersInfo>& fieldsOf(const BattleData::UsersInfo&) {
  using R = BattleData::UsersInfo;
  // A wrapper with a single list, whose elements use the battle entry fields above. Without the
  // key the list stays empty.
  static const FieldList<R>& list = *new FieldList<R>{"usersInfo", {field<&R::battleResponse>("battleResponse")}};
  return list;
}

const FieldList<BattleData>& fieldsOf(const BattleData&) {
  using R = BattleData;
  static const FieldList<R>& list =
      *new FieldList<R>{"battle data", {field<&R::error>("error"), field<&R::usersInfo>("usersInfo")}};
  return list;
}

const FieldList<MemberProgressData>& fieldsOf(const MemberProgressData&) {
  using R = MemberProgressData;
  // The position is listed although the client assigns it, so a "position" in the text would be
  // read into it, and it is written out too.
  static const FieldList<R>& list =
      *new FieldList<R>{"member progress",
                        {field<&R::teamId>("teamId"), field<&R::userId>("userId"), field<&R::battleId>("battleId"),
                         field<&R::active>("active"), field<&R::games>("games"), field<&R::stars>("stars"),
                         field<&R::prize>("prize"), field<&R::maxGames>("maxGames"), field<&R::position>("position")}};
  return list;
}

const FieldList<LeaderboardTeamData>& fieldsOf(const LeaderboardTeamData&) {
  using R = LeaderboardTeamData;
  // When "maxGames" is absent this record keeps 200, while a member progress row keeps 0, which
  // `battleFill` shows as an empty bar.
  static const FieldList<R>& list =
      *new FieldList<R>{"leaderboard team",
                        {field<&R::teamId>("teamId"), field<&R::stars>("stars"), field<&R::games>("games"),
                         field<&R::maxGames>("maxGames"), field<&R::usersCount>("usersCount"),
                         field<&R::prize>("prize"), field<&R::name>("name"), field<&R::position>("position")}};
  return list;
}

// The share of games played as a number from 0 to 1: 50 games of 200 give 0.25.
float battleFill(std::int32_t games, std::int32_t maxGames) {
  // Must come first: it keeps zero away from the division and wins over the full-bar test below.
  // With 5 games and a maximum of 0 the result is 0, not 1.
  if (maxGames <= 0 || games <= 0) return 0.f;
  // More games than the maximum still give a full bar: 210 of 200 is 1, not 1.05.
  if (games >= maxGames) return 1.f;
  // Both counts are converted before dividing, since integer division would turn 50 / 200 into 0.
  return static_cast<float>(games) / static_cast<float>(maxGames);
}

// One line for each record with a list above. A record added to this group needs its list, its
// declarations in the header and a line here.
TESS_RECORD_JSON(TeamUserInfoData)
TESS_RECORD_JSON(TeamMemberInfo)
TESS_RECORD_JSON(TeamJwtChangeBody)
TESS_RECORD_JSON(BattleData::UserBattleInfo)
TESS_RECORD_JSON(BattleData::UsersInfo)
TESS_RECORD_JSON(BattleData)
TESS_RECORD_JSON(MemberProgressData)
TESS_RECORD_JSON(LeaderboardTeamData)

}  // namespace tess::link
