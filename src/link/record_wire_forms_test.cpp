// The wire forms of the link's records: what each writer sends and what each reader makes of a reply,
// for a table of records and replies, byte for byte.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/json_fields.h"
#include "link/reporting.h"
#include "link/request_records.h"
#include "link/sign_in_records.h"
#include "link/team_records.h"

namespace tess::link {
namespace {

// One row of the table. The text under test comes from a callable, not a stored string, so a
// record is built and converted only when the test body reaches its row, and the name is then
// there to label a mismatch.
struct WireCase {
  const char* name;
  std::function<std::string()> wire;
  const char* expected;
};

// Converts through the library's default json type, whose objects keep their keys sorted, so the
// expected texts list the keys alphabetically and not in the record's own order. The record's
// order shows only where a case calls fields::write: there "userId" comes first, while here the
// same record starts with "action".
template <class T>
std::string written(const T& record) {
  // Without an indent argument dump gives compact text on a single line. It leaves letters outside
  // ASCII as UTF-8 and escapes quotes and line breaks, which the expected texts rely on.
  return nlohmann::json(record).dump();
}

// The reply read into a record and written again, or why it was refused.
template <class T>
std::string readBack(const char* text) {
  // Stays empty unless the parse fails. Its text is part of the expected result, so rewording a
  // reader's message breaks the matching "refused:" rows.
  std::string error;
  // The rows pin how lenient this is. From {"USERID": "12", "popup": "True", "screen": null, "x":
  // 1} the key matches despite its case, the quoted number becomes 12, the quoted word becomes
  // true, the null leaves the screen empty, and the unknown "x" is ignored. The leniency has
  // limits: "0.5" in quotes is refused for a rate, and 30.0 passes as the integer 30 while 30.5
  // does not.
  auto record = fields::parse<T>(text, error);
  // Writing the record back shows the defaults of the fields the reply left out as well as those
  // it set, so a reader that fills the wrong field is caught too.
  return record ? nlohmann::json(*record).dump() : "refused: " + error;
}

// A member whose fields all differ from their defaults, so that a field dropped by the writer
// cannot pass unseen. The "team member, empty" row covers the defaults.
TeamMemberInfo sampleMember() {
  TeamMemberInfo m;
  m.userId = 8;
  m.level = -3;
  m.leader = true;
  // The inner quotes must come out escaped, while the slashes, the question mark and the ampersand
  // stay as they are.
  m.avatar = "https://a.example/p.png?x=1&y=\"2\"";
  // Mixes letters outside ASCII, which are written unescaped, with a line break, which must become
  // a backslash and an n.
  m.name = "Արծիվ\n";
  // The largest 32-bit value; together with the smallest one on the next line it shows that the
  // writer neither narrows nor wraps the numbers.
  m.totalStars = 2147483647;
  // Spelled as a subtraction because 2147483648 does not fit an int: a minus sign in front of it
  // would be applied to a wider type, and braces would then reject the narrowing.
  m.totalGames = -2147483647 - 1;
  m.totalBattles = 4;
  m.stars = 5;
  m.isNewUser = true;
  m.username = "Ivan_77";
  m.vip = true;
  m.wins = 6;
  m.looses = 7;
  m.total = 13;
  // The member is called outs but its key on the wire is "out". A reply with "outs": 9 therefore
  // has no field to fill.
  m.outs = 2;
  // A float has no exact 0.3. Widened to double for the JSON it prints as 0.30000001192092896,
  // which is the text the row expects; a double field would print 0.3 and change the wire form.
  m.rate = 0.3f;
  m.bagesLevel = 9;
  // Kept as raw JSON, so entries of any shape pass through. Nested objects are sorted too: "z"
  // before "a" here becomes "a" before "z" in the output.
  m.bages = nlohmann::json::parse(R"([{"bage": "b1", "level": 2}, {"z": null, "a": [1.5]}])");
  m.discountTimer = 100;
  m.isBot = true;
  return m;
}

// Every field of a sign-in reading, in the order of the record.
std::string signIn(const char* text) {
  // The rows fix the order of the checks. An "error" wins over everything, so {"error": 5, "jwt":
  // 1} is refused with 5 although the token has the wrong kind. Then come the token and the player
  // id, and only then the other fields: with an empty token, "red": "x" and a zero id, the token
  // is what gets reported.
  const SignInRead r = readSignInReply(text);
  if (r.outcome != SignInRead::Outcome::Accepted) {
    // The prefix keeps two failures apart: the server said no, or the reply could not be
    // understood. Among several wrong fields the reported one follows the reader's order and not
    // the reply's: with "avatar": 1 written before "gender": "x", the reason names gender.
    return (r.outcome == SignInRead::Outcome::Refused ? "refused: " : "unreadable: ") + r.reason;
  }
  const SignInReply& v = r.reply;
  // A braced list whose elements are all pairs starting with a string becomes a JSON object, so
  // the keys come out sorted. Optional fields print the text "none" when absent, which keeps a
  // missing isDeveloper apart from false, and a missing bages apart from an empty list. Both arms
  // of each choice are made json so that they share one type. notificationPrize has no such marker
  // and prints null when it was not sent.
  nlohmann::json j = {{"jwt", v.jwt}, {"userId", v.userId}, {"teamInfo", v.teamInfo},
                      {"notificationPrize", v.notificationPrize}, {"out", v.out}, {"total", v.total},
                      {"red", v.red}, {"green", v.green}, {"yellow", v.yellow}, {"edge", v.edge},
                      {"points", v.points}, {"level", v.level}, {"bestScore", v.bestScore},
                      {"gender", v.gender}, {"rate", v.rate}, {"bagesLevel", v.bagesLevel},
                      {"bages", v.bages ? *v.bages : nlohmann::json("none")},
                      {"fastGame", v.fastGame ? *v.fastGame : nlohmann::json("none")},
                      {"friendsGamePass", v.friendsGamePass}, {"friendsGameTimer", v.friendsGameTimer},
                      {"vip", v.vip}, {"vipDt", v.vipDt}, {"fullName", v.fullName}, {"avatar", v.avatar},
                      {"isDeveloper", v.isDeveloper ? nlohmann::json(*v.isDeveloper) : nlohmann::json("none")}};
  // The keys here are the names used by this function, not those of the reply: the reply's
  // "fast_game" is printed as "fastGame".
  return j.dump();
}

// Built once, on the first call, and shared afterwards. The expected texts are raw strings, so a
// backslash followed by n in them is two characters, exactly as dump writes an escaped line break.
// Null is not treated alike everywhere: a team member's "bages": null is refused as not being a
// list, a sign-in's null bages counts as absent, and a null "battleResponse" reads as an empty
// list. A new row needs only a name, a callable and its text.
const std::vector<WireCase>& cases() {
  static const std::vector<WireCase> all = {
      // Writers.
      {"video request", [] { return written(TryViewVideoRequestBody{42, "android", "default", true, "lobby", "Главная"}); },
       R"w({"action":"lobby","platform":"android","popup":true,"screen":"Главная","type":"default","userId":42})w"},
      {"video request, empty", [] { return written(TryViewVideoRequestBody{}); },
       R"w({"action":"","platform":"","popup":false,"screen":"","type":"","userId":0})w"},
      {"video request, ordered", [] { return fields::write(TryViewVideoRequestBody{42, "ios", "gold", false, "a\"b", "s"}).dump(); },
       R"w({"userId":42,"platform":"ios","type":"gold","popup":false,"action":"a\"b","screen":"s"})w"},
      {"video reply", [] { return written(TryViewVideoResponseBody{true, -5}); },
       R"w({"ms":-5,"status":true})w"},
      {"video viewed", [] { return written(VideoViewedResponseBody{100, 2000000000}); },
       R"w({"gold":2000000000,"red":100})w"},
      {"user popups request", [] { return written(GetUserPopupsRequestBody{"android", 3, "lobby"}); },
       R"w({"action":3,"platform":"android","screen":"lobby"})w"},
      {"user popup", [] { return written(UserPopupData{2, "{\"offer\":1}", 1700000000123.5}); },
       R"w({"data":"{\"offer\":1}","expireAt":1700000000123.5,"type":2})w"},
      {"user popup, whole", [] { return written(UserPopupData{0, "", 1e21}); },
       R"w({"data":"","expireAt":1e+21,"type":0})w"},
      {"icon set", [] { return written(BuyIconSetBody{7}); },
       R"w({"setId":7})w"},
      {"error reply", [] { return written(BaseRequestError{-1}); },
       R"w({"errorCode":-1})w"},
      {"team info", [] { return written(TeamUserInfoData{12, "t.o.k", true, 5, 9, 3, 2, true, "Արծիվ", {1, 4, 7}}); },
       R"w({"jwt":"t.o.k","leader":true,"logo":[1,4,7],"name":"Արծիվ","teamId":12,"totalBattles":2,"totalGames":9,"totalStars":3,"userId":5,"wasInTeam":true})w"},
      {"team info, no team", [] { return written(TeamUserInfoData{}); },
       R"w({"jwt":"","leader":false,"logo":[],"name":"","teamId":null,"totalBattles":0,"totalGames":0,"totalStars":0,"userId":0,"wasInTeam":false})w"},
      {"team member", [] { return written(sampleMember()); },
       R"w({"avatar":"https://a.example/p.png?x=1&y=\"2\"","bages":[{"bage":"b1","level":2},{"a":[1.5],"z":null}],"bagesLevel":9,"discountTimer":100,"isBot":true,"isNewUser":true,"leader":true,"level":-3,"looses":7,"name":"Արծիվ\n","out":2,"rate":0.30000001192092896,"stars":5,"total":13,"totalBattles":4,"totalGames":-2147483648,"totalStars":2147483647,"userId":8,"username":"Ivan_77","vip":true,"wins":6})w"},
      {"team member, empty", [] { return written(TeamMemberInfo{}); },
       R"w({"avatar":"","bages":[],"bagesLevel":0,"discountTimer":0,"isBot":false,"isNewUser":false,"leader":false,"level":0,"looses":0,"name":"","out":0,"rate":0.0,"stars":0,"total":0,"totalBattles":0,"totalGames":0,"totalStars":0,"userId":0,"username":"","vip":false,"wins":0})w"},
      {"team token change", [] { return written(TeamJwtChangeBody{3, "x.y.z"}); },
       R"w({"jwt":"x.y.z","type":3})w"},
      {"battle entry", [] { return written(BattleData::UserBattleInfo{true, 3, 11, false}); },
       R"w({"battle":true,"canPlayBattle":false,"stars":3,"userId":11})w"},
      {"battle users", [] { return written(BattleData::UsersInfo{{{true, 3, 11, false}, {false, 0, 12, true}}}); },
       R"w({"battleResponse":[{"battle":true,"canPlayBattle":false,"stars":3,"userId":11},{"battle":false,"canPlayBattle":true,"stars":0,"userId":12}]})w"},
      {"battle data", [] { return written(BattleData{true, {{{false, 1, 2, true}}}}); },
       R"w({"error":true,"usersInfo":{"battleResponse":[{"battle":false,"canPlayBattle":true,"stars":1,"userId":2}]}})w"},
      {"battle data, empty", [] { return written(BattleData{}); },
       R"w({"error":false,"usersInfo":{"battleResponse":[]}})w"},
      {"report", [] { return written(ReportData{17, "players_info", "line 1\nline \"2\""}); },
       R"w({"message":"line 1\nline \"2\"","type":"players_info","userId":17})w"},
      {"report form", [] {
         // Joins the pairs by hand so that their order is visible: the form keeps the record's
         // order, userId, type, message, unlike the sorted JSON.
         std::string out;
         // The value "m&n=o" has to arrive unchanged, which shows that writeForm hands over plain
         // values and does not percent-encode them.
         for (const auto& [key, value] : fields::writeForm(ReportData{-17, "t", "m&n=o"})) out += key + "=" + value + ";";
         return out;
       },
       R"w(userId=-17;type=t;message=m&n=o;)w"},
      // Readers.
      {"read video request", [] { return readBack<TryViewVideoRequestBody>(R"({"USERID": "12", "popup": "True", "screen": null, "x": 1})"); },
       R"w({"action":"","platform":"","popup":true,"screen":"","type":"","userId":12})w"},
      {"read video request, wrong kind", [] { return readBack<TryViewVideoRequestBody>(R"({"popup": 1})"); },
       R"w(refused: popup: expected a boolean)w"},
      {"read video reply", [] { return readBack<TryViewVideoResponseBody>(R"({"status": "false", "ms": 30.0})"); },
       R"w({"ms":30,"status":false})w"},
      {"read video reply, wrong kind", [] { return readBack<TryViewVideoResponseBody>(R"({"ms": 30.5})"); },
       R"w(refused: ms: expected an integer)w"},
      {"read video viewed, a list", [] { return readBack<VideoViewedResponseBody>(R"([1])"); },
       R"w(refused: video-viewed reply: expected an object)w"},
      {"read user popup", [] { return readBack<UserPopupData>(R"({"type": 2, "data": "d", "expireAt": 5})"); },
       R"w({"data":"d","expireAt":5.0,"type":2})w"},
      {"read user popup, wrong kind", [] { return readBack<UserPopupData>(R"({"expireAt": "soon"})"); },
       R"w(refused: expireAt: expected a number)w"},
      {"read user popups request", [] { return readBack<GetUserPopupsRequestBody>(R"({"action": 4294967296})"); },
       R"w(refused: action: expected an integer in range)w"},
      {"read icon set", [] { return readBack<BuyIconSetBody>(R"({"setid": 3})"); },
       R"w({"setId":3})w"},
      {"read error reply", [] { return readBack<BaseRequestError>(R"({"errorCode": "E1"})"); },
       R"w(refused: errorCode: expected an integer)w"},
      {"read team info", [] { return readBack<TeamUserInfoData>(R"({"teamId": null, "logo": [], "JWT": "j"})"); },
       R"w({"jwt":"j","leader":false,"logo":[],"name":"","teamId":null,"totalBattles":0,"totalGames":0,"totalStars":0,"userId":0,"wasInTeam":false})w"},
      {"read team info, wrong logo", [] { return readBack<TeamUserInfoData>(R"({"logo": [1, 2.5]})"); },
       R"w(refused: logo: expected an integer)w"},
      {"read team member", [] { return readBack<TeamMemberInfo>(R"({"out": 4, "outs": 9, "rate": "0.5"})"); },
       R"w(refused: rate: expected a number)w"},
      {"read team member, rate", [] { return readBack<TeamMemberInfo>(R"({"out": 4, "rate": 1e300})"); },
       R"w(refused: rate: expected a number in range)w"},
      {"read team member, null badges", [] { return readBack<TeamMemberInfo>(R"({"bages": null})"); },
       R"w(refused: bages: expected a list)w"},
      {"read team member, badges", [] { return readBack<TeamMemberInfo>(R"({"bages": [true], "isBot": "False"})"); },
       R"w({"avatar":"","bages":[true],"bagesLevel":0,"discountTimer":0,"isBot":false,"isNewUser":false,"leader":false,"level":0,"looses":0,"name":"","out":0,"rate":0.0,"stars":0,"total":0,"totalBattles":0,"totalGames":0,"totalStars":0,"userId":0,"username":"","vip":false,"wins":0})w"},
      {"read team token change", [] { return readBack<TeamJwtChangeBody>(R"({"type": 1, "jwt": 5})"); },
       R"w(refused: jwt: expected a text)w"},
      {"read battle data", [] { return readBack<BattleData>(R"({"usersInfo": {"battleResponse": [{"stars": 2}]}, "error": true})"); },
       R"w({"error":true,"usersInfo":{"battleResponse":[{"battle":false,"canPlayBattle":false,"stars":2,"userId":0}]}})w"},
      {"read battle data, bad entry", [] { return readBack<BattleData>(R"({"usersInfo": {"battleResponse": [3]}})"); },
       R"w(refused: battleResponse: an element is not an object)w"},
      {"read battle data, bad users", [] { return readBack<BattleData>(R"({"usersInfo": [1]})"); },
       R"w(refused: usersInfo: expected an object)w"},
      {"read battle data, null list", [] { return readBack<BattleData>(R"({"usersInfo": {"battleResponse": null}})"); },
       R"w({"error":false,"usersInfo":{"battleResponse":[]}})w"},
      {"read report", [] { return readBack<ReportData>(R"({"userId": 1, "type": "t", "message": ["m"]})"); },
       R"w(refused: message: expected a text)w"},
      {"read user info", [] {
         // This record is only read here, so its fields are joined by hand instead of being
         // written back through readBack.
         std::string error;
         // Each field gets a different number, from 1 to 8, so two swapped fields would change the
         // result. "TOTAL": "2" adds a key in another case and a quoted number.
         auto r = fields::parse<UserInfoReply>(R"({"out": 1, "TOTAL": "2", "red": 3, "green": 4, "yellow": 5, "edge": 6,
                                                   "points": 7, "level": 8, "rate": 0.25})", error);
         if (!r) return "refused: " + error;
         // to_string prints a floating value with six decimals, hence 0.250000 at the end of the
         // expected text for a rate of 0.25.
         return std::to_string(r->out) + "," + std::to_string(r->total) + "," + std::to_string(r->red) + "," +
                std::to_string(r->green) + "," + std::to_string(r->yellow) + "," + std::to_string(r->edge) + "," +
                std::to_string(r->points) + "," + std::to_string(r->level) + "," + std::to_string(r->rate);
       },
       R"w(1,2,3,4,5,6,7,8,0.250000)w"},
      {"read user info, wrong kind", [] {
         std::string error;
         // The word "read" appears only if the wrong kind was accepted, which then shows up as a
         // mismatch. A JSON true must not pass as the integer 1.
         return fields::parse<UserInfoReply>(R"({"level": true})", error) ? std::string("read") : "refused: " + error;
       },
       R"w(refused: level: expected an integer)w"},
      {"read registration check", [] {
         std::string error;
         auto r = fields::parse<AuthStandardCheckResponseBody>(R"({"Show": "true"})", error);
         // Prints the flag as a word, so that a reply read as false differs from one that was
         // refused.
         return r ? std::string(r->show ? "show" : "hide") : "refused: " + error;
       },
       R"w(show)w"},
      {"read registration check, wrong kind", [] {
         std::string error;
         // Only true and false are taken as booleans when quoted, in the spellings the rows use;
         // "yes" is refused rather than read as false.
         return fields::parse<AuthStandardCheckResponseBody>(R"({"show": "yes"})", error) ? std::string("read")
                                                                                         : "refused: " + error;
       },
       R"w(refused: show: expected a boolean)w"},
      {"sign-in", [] {
         // A full reply. The id and the vip flag come quoted and must still be read as 17 and
         // true, and vipDt is beyond 32 bits, so it would be damaged by a narrower field. The team
         // block gives only an id and a name; the rest of it has to show defaults.
         return signIn(R"({"jwt": "a.b", "userId": "17", "teamInfo": {"teamId": 3, "name": "T"}, "notificationPrize": {"x": [1]},
                          "out": 1, "total": 2, "red": 3, "green": 4, "yellow": 5, "edge": 6, "points": 7, "level": 8,
                          "bestScore": 9, "gender": 1, "rate": 0.75, "bagesLevel": 2, "bages": [{"b": 1}],
                          "fast_game": {"on": true}, "friendsGamePass": "p", "friendsGameTimer": 1000, "vip": "True",
                          "vipDt": 1900000000000, "fullName": "Ani B", "avatar": "a.png", "isDeveloper": false})");
       },
       R"w({"avatar":"a.png","bages":[{"b":1}],"bagesLevel":2,"bestScore":9,"edge":6,"fastGame":{"on":true},"friendsGamePass":"p","friendsGameTimer":1000,"fullName":"Ani B","gender":1,"green":4,"isDeveloper":false,"jwt":"a.b","level":8,"notificationPrize":{"x":[1]},"out":1,"points":7,"rate":0.75,"red":3,"teamInfo":{"jwt":"","leader":false,"logo":[],"name":"T","teamId":3,"totalBattles":0,"totalGames":0,"totalStars":0,"userId":0,"wasInTeam":false},"total":2,"userId":17,"vip":true,"vipDt":1900000000000,"yellow":5})w"},
      {"sign-in, least", [] { return signIn(R"({"JWT": "t", "USERID": 4, "bages": null, "fast_game": null, "isDeveloper": null})"); },
       R"w({"avatar":"","bages":"none","bagesLevel":0,"bestScore":0,"edge":0,"fastGame":"none","friendsGamePass":"","friendsGameTimer":0,"fullName":"","gender":0,"green":0,"isDeveloper":"none","jwt":"t","level":0,"notificationPrize":null,"out":0,"points":0,"rate":0.0,"red":0,"teamInfo":{"jwt":"","leader":false,"logo":[],"name":"","teamId":null,"totalBattles":0,"totalGames":0,"totalStars":0,"userId":0,"wasInTeam":false},"total":0,"userId":4,"vip":false,"vipDt":0,"yellow":0})w"},
      {"sign-in, refused first", [] { return signIn(R"({"error": 5, "jwt": 1})"); },
       R"w(refused: 5)w"},
      {"sign-in, token before the rest", [] { return signIn(R"({"jwt": "", "red": "x", "userId": 0})"); },
       R"w(unreadable: the reply has no session token)w"},
      {"sign-in, id before the rest", [] { return signIn(R"({"jwt": "t", "red": "x", "userId": 0})"); },
       R"w(unreadable: the reply has no player id)w"},
      {"sign-in, id of the wrong kind", [] { return signIn(R"({"jwt": "t", "userId": [1]})"); },
       R"w(unreadable: userId: expected an integer)w"},
      {"sign-in, team block", [] { return signIn(R"({"jwt": "t", "userId": 1, "teamInfo": [1]})"); },
       R"w(unreadable: teamInfo: expected an object)w"},
      {"sign-in, team field", [] { return signIn(R"({"jwt": "t", "userId": 1, "teamInfo": {"logo": "x"}})"); },
       R"w(unreadable: logo: expected a list of integers)w"},
      {"sign-in, fast game", [] { return signIn(R"({"jwt": "t", "userId": 1, "fast_game": [1]})"); },
       R"w(unreadable: fast_game: expected an object)w"},
      {"sign-in, developer", [] { return signIn(R"({"jwt": "t", "userId": 1, "isDeveloper": "maybe"})"); },
       R"w(unreadable: isDeveloper: expected a boolean)w"},
      {"sign-in, last wrong field", [] { return signIn(R"({"jwt": "t", "userId": 1, "avatar": 1, "gender": "x"})"); },
       R"w(unreadable: gender: expected an integer)w"},
  };
  return all;
}

// Runs the whole table as one test. A changed wire form appears as a mismatch in its row, so an
// expected text should change only together with what the other side of the link sends or accepts.
TEST(RecordWireForms, EveryRecordIsWrittenAndReadAsBefore) {
  for (const WireCase& c : cases()) {
    // EXPECT_EQ does not stop the loop, so one run lists all mismatching rows, each with its name.
    // An exception thrown by a row would end the test there and leave the later rows unchecked.
    EXPECT_EQ(c.wire(), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace tess::link
