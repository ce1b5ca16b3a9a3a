/*
 * Checks how the team records are read from JSON text and written back, using literal texts and no
 * server. Most cases go through the `read` helper, which parses a text into a record and reports a
 * refusal as a test failure. Cases that expect a refusal call `fields::parse` or `parseTeamTime`
 * directly, since a refusal is the result they want. Together the tests pin the defaults of absent
 * keys, the spelling of keys, the date forms, the field order of request bodies and the refusal of
 * wrong kinds.
 */
#include <gtest/gtest.h>

#include "link/json_fields.h"
#include "link/team_records.h"

namespace tess::link {
namespace {

// A refused text fails the test with the parser's reason, yet the helper still returns a default
// record, so the checks after it run on defaults instead of reading an empty optional. The record
// type must therefore be default constructible.
template <class T>
T read(const char* text) {
  std::string error;
  auto value = fields::parse<T>(text, error);
  EXPECT_TRUE(value) << error;
  return value.value_or(T{});
}

TEST(TeamInfoRecordsTest, TeamInformationWithItsDefaults) {
  auto info = read<TeamInfoResponseBody>(R"({"teamUsers": [{"userId": 501, "leader": true}], "configs": {}})");
  EXPECT_FALSE(info.teamData);
  // ASSERT and not EXPECT, because the next line indexes the first element and must not run on an
  // empty list.
  ASSERT_EQ(info.teamUsers.size(), 1u);
  EXPECT_TRUE(info.teamUsers[0].leader);
  // The "configs" object is present but empty, so each limit keeps the initial value from its
  // struct: 3, 14 and 10, and 0 for the two without a special default.
  EXPECT_EQ(info.configs.minSearchSymbolCount, 3);
  EXPECT_EQ(info.configs.maxSearchSymbolCount, 14);
  EXPECT_EQ(info.configs.minPlayerCount, 10);
  EXPECT_EQ(info.configs.maxGames, 0);
  EXPECT_EQ(info.configs.maxMembersCount, 0);
  // The same default must hold when the whole "configs" key is missing, not only when its object
  // is empty.
  EXPECT_EQ(read<TeamInfoResponseBody>("{}").configs.minPlayerCount, 10);
  // An explicit null for the optional team reads as no team, the same as an absent key, and is not
  // refused.
  EXPECT_FALSE(read<TeamInfoResponseBody>(R"({"teamData": null})").teamData);

  auto full = read<TeamInfoResponseBody>(R"({
      "teamData": {"teamId": 7, "name": "LIONS", "logo": [3, 25, 61], "leader": true,
                   "joinConditions": {"level": 20, "winRate": 40}, "creationDate": "2026-01-02"},
      "teamStats": {"totalStars": 90, "totalGames": 40, "totalBattles": 3, "battleWins": 1},
      "configs": {"maxGames": 5, "maxMembersCount": 20, "minPlayerCount": 8},
      "battleInfo": {"games": 12, "stars": 30},
      "teamCreateConfigs": {"nameRegExp": "^[A-Z]+$", "nameMinLength": 3, "nameMaxLength": 12,
                            "minJoinLevel": 20, "minCreateLevel": 25, "createPrice": {"value": 5000, "currency": "red"}},
      "FTUE": {"showCongrats": true, "showIntro": false}})");
  ASSERT_TRUE(full.teamData);
  EXPECT_EQ(full.teamData->teamId, 7);
  EXPECT_EQ(full.teamData->logo, (std::vector<std::int32_t>{3, 25, 61}));
  EXPECT_EQ(full.teamData->joinConditions.winRate, 40);
  EXPECT_EQ(full.teamData->creationDate, "2026-01-02");
  EXPECT_EQ(full.teamStats.battleWins, 1);
  // A partly filled "configs" mixes both sources: 8 from the text replaces the default 10, while
  // the search limit that the text leaves out stays 3.
  EXPECT_EQ(full.configs.minPlayerCount, 8);
  EXPECT_EQ(full.configs.minSearchSymbolCount, 3);
  EXPECT_EQ(full.battleInfo, (TeamInfoResponseBody::BattleInfo{12, 30}));
  EXPECT_EQ(full.teamCreateConfigs.createPrice.currency, "red");
  EXPECT_EQ(full.teamCreateConfigs.minCreateLevel, 25);
  EXPECT_TRUE(full.FTUE.showCongrats);
  EXPECT_FALSE(full.FTUE.showIntro);
}

TEST(TeamInfoRecordsTest, KeysWithTheirOwnSpelling) {
  EXPECT_EQ(read<NotificationBody>(R"({"_id": "n-1", "type": 4})").id, "n-1");
  // The key is "_id" with its underscore. A plain "id" is an unknown key: it is skipped without an
  // error and the member stays empty.
  EXPECT_EQ(read<NotificationBody>(R"({"id": "n-1"})").id, "");
  EXPECT_EQ(read<ChatMessageReceive>(R"({"event": 69})").evnt, 69);
  // The member is called evnt but the wire key is "event", so the member's own name in the text
  // sets nothing and 0 remains.
  EXPECT_EQ(read<ChatMessageReceive>(R"({"evnt": 69})").evnt, 0);
  // Keys also match when only their case differs: "ftue" fills the member whose key is "FTUE".
  EXPECT_TRUE(read<TeamInfoResponseBody>(R"({"ftue": {"showIntro": true}})").FTUE.showIntro);

  auto page = read<TeamNotificationsResponseBody>(
      R"({"total": 31, "notifications": [{"_id": "a", "type": 5, "userId": 9, "teamId": 7, "userName": "Ani",
          "teamName": "LIONS", "seen": true}]})");
  EXPECT_EQ(page.total, 31);
  ASSERT_EQ(page.notifications.size(), 1u);
  // The record keeps the type as a plain integer, so the enum value has to be cast for the
  // comparison.
  EXPECT_EQ(page.notifications[0].type, static_cast<int>(NotificationType::RequestToJoinTeam));
  EXPECT_TRUE(page.notifications[0].seen);
  // Writing uses the wire key as well, so the id comes back out under "_id".
  EXPECT_EQ(nlohmann::json(page.notifications[0])["_id"], "a");

  auto set = read<SetData>(R"({"name": "brutal", "setIcon": 21, "setId": 2, "purchased": false, "price": 300,
                               "icons": [21, 22, 23]})");
  EXPECT_EQ(set, (SetData{"brutal", 21, 2, false, 300, {21, 22, 23}}));
  EXPECT_EQ(read<SubmitResponseBody>(R"({"success": true, "token": "t"})").token, "t");
  auto refusal = read<ResponseFailBody>(R"({"errorCode": 409, "response": {"success": false, "message": 12}})");
  EXPECT_EQ(refusal.response.message, 12);
  auto unmet = read<ConditionsNotMetBody>(
      R"({"errorCode": 3, "requirements": {"level": {"match": false, "conditionValue": 25},
                                           "winRate": {"match": true, "conditionValue": 40}}})");
  EXPECT_EQ(unmet.requirements.level.conditionValue, 25);
  EXPECT_FALSE(unmet.requirements.level.match);
  EXPECT_TRUE(unmet.requirements.winRate.match);
}

TEST(TeamInfoRecordsTest, ChatDatesAreIsoDateTimes) {
  using namespace std::chrono;
  struct Case {
    const char* text;
    std::int64_t millis;  // -1: refused
  };
  // The first, third and fourth texts name one instant: 14:15 at +04:00 and 08:15 at -0200 are
  // both 10:15 UTC. An offset may be written with or without its colon, and a text with no offset
  // counts as UTC. A day that does not exist, a date without a time, and characters after the Z
  // are refused.
  const Case cases[] = {
      {"2026-03-01T10:15:00Z", 1772360100000},
      {"2026-03-01T10:15:00.250Z", 1772360100250},
      {"2026-03-01T14:15:00+04:00", 1772360100000},
      {"2026-03-01T08:15:00-0200", 1772360100000},
      {"2026-03-01T10:15:00", 1772360100000},
      {"2026-02-30T10:15:00Z", -1},
      {"2026-03-01", -1},
      {"yesterday", -1},
      {"2026-03-01T10:15:00Zjunk", -1},
  };
  for (const auto& c : cases) {
    auto time = parseTeamTime(c.text);
    if (c.millis < 0) {
      EXPECT_FALSE(time) << c.text;
    } else {
      // Stops the test before the next line would dereference an empty optional.
      ASSERT_TRUE(time) << c.text;
      EXPECT_EQ(time->time_since_epoch().count(), c.millis) << c.text;
    }
  }
  // Formatting gives back the same text, with the milliseconds kept and UTC written as Z.
  EXPECT_EQ(formatTeamTime(*parseTeamTime("2026-03-01T10:15:00.250Z")), "2026-03-01T10:15:00.250Z");
  auto entry = read<ChatMessageReceive>(
      R"({"event": 69, "message": "Բարև", "userId": 502, "messageType": 0, "date": "2026-03-01T10:15:00Z"})");
  EXPECT_EQ(entry.date.time_since_epoch().count(), 1772360100000);
  EXPECT_EQ(entry.message, "Բարև");
}

TEST(TeamInfoRecordsTest, RequestBodiesInFieldOrderWithNullForAnUnsetParam) {
  // The ordered JSON type keeps insertion order. The default type sorts its keys, which would put
  // "param" before "type" and break these exact text comparisons. An unset param is written as
  // null, not left out.
  EXPECT_EQ(nlohmann::ordered_json(ValidateRequestData{1, {}}).dump(), R"({"type":1,"param":null})");
  EXPECT_EQ(nlohmann::ordered_json(ValidateRequestData{2, "LIONS"}).dump(), R"({"type":2,"param":"LIONS"})");
  EXPECT_EQ(nlohmann::ordered_json(EditRequestBody{1, nlohmann::ordered_json::array({3, 25})}).dump(),
            R"({"type":1,"param":[3,25]})");
  // The param can hold a whole record: the conditions are converted to JSON first and then nested
  // as an object.
  EXPECT_EQ(nlohmann::ordered_json(ValidateRequestData{4, JoinConditionsValidationBody{20, 45}}).dump(),
            R"({"type":4,"param":{"level":20,"winRate":45}})");
  EXPECT_EQ(nlohmann::ordered_json(SubmitRequestData{"ԱՌՅՈՒԾ", {20, 0}, {1, 21}}).dump(),
            R"({"name":"ԱՌՅՈՒԾ","conditions":{"level":20,"winRate":0},"logo":[1,21]})");
  EXPECT_EQ(nlohmann::ordered_json(MemberInviteAnswerBody{"inv-3", true}).dump(), R"({"inviteId":"inv-3","accept":true})");
  EXPECT_EQ(nlohmann::ordered_json(LeaderJoinAnswerBody{"req-4", false}).dump(),
            R"({"requestId":"req-4","accept":false})");
  EXPECT_EQ(nlohmann::ordered_json(CanInviteRequestBody{77}).dump(), R"({"invitedUserId":77})");
  EXPECT_EQ(nlohmann::ordered_json(SeenIntroRequestBody{2}).dump(), R"({"type":2})");
}

TEST(TeamInfoRecordsTest, ValuesOfTheWrongKindRefuseTheWholeRecord) {
  struct Case {
    const char* text;
    // A piece of text the error must contain: the key whose value has the wrong kind.
    const char* problem;
  };
  // One bad value refuses everything, however deep it sits: a single 2 among the team users
  // rejects the list and the record with it. A fraction such as 2.5 is refused for an integer
  // field, not cut to 2.
  const Case cases[] = {
      {R"({"teamData": {"teamId": "seven"}})", "teamId"},
      {R"({"teamData": [7]})", "teamData"},
      {R"({"teamUsers": {"userId": 1}})", "teamUsers"},
      {R"({"teamUsers": [{"userId": 1}, 2]})", "teamUsers"},
      {R"({"configs": {"maxGames": "five"}})", "maxGames"},
      {R"({"FTUE": {"showIntro": "yes"}})", "showIntro"},
      {R"({"teamCreateConfigs": {"createPrice": 5}})", "createPrice"},
      {R"({"battleInfo": {"games": 2.5}})", "games"},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that a message left by an earlier case cannot satisfy the search
    // below.
    std::string error;
    EXPECT_FALSE(fields::parse<TeamInfoResponseBody>(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.text << " -> " << error;
  }
  std::string error;
  // A date that cannot be parsed refuses the whole chat entry and does not leave a default time in
  // it.
  EXPECT_FALSE(fields::parse<ChatMessageReceive>(R"({"date": "soon"})", error));
  EXPECT_FALSE(fields::parse<ChatMessageReceive>(R"({"message": 5})", error));
  // The stray x makes this text invalid JSON, so it is refused as text, whatever the fields are.
  EXPECT_FALSE(fields::parse<BattleUpdates>(R"({"games": "3"x})", error));
  // A number does not stand in for a bool, not even 1 for true.
  EXPECT_FALSE(fields::parse<NotificationBody>(R"({"seen": 1})", error));
  // Null is no integer inside a list, although it is accepted for the optional team above.
  EXPECT_FALSE(fields::parse<SetData>(R"({"icons": [1, null]})", error));
  EXPECT_FALSE(fields::parse<TeamNotificationsResponseBody>(R"({"notifications": [[]]})", error));
}

}  // namespace
}  // namespace tess::link
