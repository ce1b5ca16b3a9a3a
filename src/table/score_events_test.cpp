// The end of a round and of the game: what is handed over, and the round's score sheet.

#include <gtest/gtest.h>

#include "table/round_sheet.h"
#include "table/table_handlers_fixture.h"

namespace tess::table {
namespace {

using testing::Calls;
using H = TableEventHandlers;
using Rows = std::vector<ScoreRow>;

// A full round end with different numbers for each team, so a swapped index shows up. The first
// two collected entries are the rounded points, the last two the unrounded. `contraX2` is true
// while `multiplyFactor` is 1, which shows that the "Order" row takes its multiple from the factor
// and not from the flags.
constexpr const char* kRoundEnd =
    R"({"event":6,"gameEnded":false,"score":[12,6],"roundScore":[12,6],"collectedScore":[10,6,98,64],)"
    R"("contractTeam":0,"contractValue":9,"multiplyFactor":1,"cases":{"0":{"case":"YOU WON","ribbon":"yellow"},)"
    R"("1":{"case":"THEY WON","ribbon":"red"}},"multiplyFactors":{"orderX2":false,"contraX2":true,"contraX4":false},)"
    R"("extraScore":[[{"type":"tierce","value":2}],[]]})";

// Adds seating to the shared handler fixture, because the side a sheet is seen from depends on the
// local player's seat.
class ScoreEventsTest : public testing::TableHandlersTest {
 protected:
  // Seats the local player 101 at server seat `seat`.
  void seatAt(int seat) {
    // The other ids are all different from 101, so overwriting one place leaves the local player
    // at exactly one seat. `seat` must be 0 to 3.
    std::array<int, 4> users{102, 103, 104, 105};
    users[seat] = 101;
    // The doubled braces are fmt's escape for literal ones. "usersInfo" stays empty because only
    // the seating matters here.
    handle(&H::PLAYERS_INFO_evt,
           fmt::format(R"({{"event":16,"data":{{"users":[{}],"usersInfo":[]}}}})", fmt::join(users, ",")));
  }
};

TEST_F(ScoreEventsTest, ARoundsEndHandsOverTheGameScoreAndTheSheetOfTheOwnTeam) {
  seatAt(0);
  // "RoundScore()" records only that the call came, and that it came after UpdateGlobalScore; the
  // sheet itself is checked field by field below.
  EXPECT_EQ(handle(&H::UPDATE_GLOBAL_SCORE_evt, kRoundEnd),
            (Calls{"UpdateGlobalScore(ended=false force=false winner=0 score=12,6 round=12,6)", "RoundScore()"}));
  // Team 0 holds the contract, so "Order" is on the player's own side, and its single tierce
  // stands between "Taken" and "Total".
  EXPECT_EQ(table.sheet.side1, (Rows{{"Order", 9, 1}, {"Taken", 10, 1}, {"tierce", 2, 1}, {"Total", 12, 1}}));
  EXPECT_EQ(table.sheet.side2, (Rows{{"Taken", 6, 1}, {"Total", 6, 1}}));
  EXPECT_EQ(table.sheet.unroundedPlayerScores, (std::array<int, 2>{98, 64}));
  EXPECT_EQ(table.sheet.ribbonCase, "YOU WON");
  EXPECT_EQ(table.sheet.ribbonColor, "yellow");
  EXPECT_FALSE(table.sheet.orderX2);
  EXPECT_TRUE(table.sheet.contraX2);

  // Seen from team 1 the sides, the verdict and the unrounded pair swap.
  seatAt(1);
  // The same payload is sent again: only the seat has changed, and seat 1 plays for team 1.
  handle(&H::UPDATE_GLOBAL_SCORE_evt, kRoundEnd);
  EXPECT_EQ(table.sheet.side1, (Rows{{"Taken", 6, 1}, {"Total", 6, 1}}));
  EXPECT_EQ(table.sheet.side2, (Rows{{"Order", 9, 1}, {"Taken", 10, 1}, {"tierce", 2, 1}, {"Total", 12, 1}}));
  EXPECT_EQ(table.sheet.unroundedPlayerScores, (std::array<int, 2>{64, 98}));
  EXPECT_EQ(table.sheet.ribbonCase, "THEY WON");
}

// Calls readRoundSheet directly with partial payloads, so each case shows what one missing, short
// or malformed key does to the rows.
TEST(RoundSheet, RowsAreBuiltFromWhatTheServerSent) {
  struct Case {
    const char* what;
    int ownTeam;
    const char* payload;
    Rows side1, side2;
    // A case that names no pair expects {-1, -1}, the sheet's value when no unrounded points were
    // read.
    std::array<int, 2> unrounded{-1, -1};
  };
  // Most cases leave out the contract keys, and these then read as team 0 with value 0. That is
  // why an {"Order", 0, 1} row turns up on side 1 for team 0 and on side 2 for team 1.
  const Case cases[] = {
      {"equal announcements fold into one row",
       0,
       R"({"contractTeam":1,"contractValue":16,"multiplyFactor":2,)"
       R"("extraScore":[[{"type":"tierce","value":20},{"type":"tierce","value":20},{"type":"blot","value":2}],[]]})",
       {{"tierce", 40, 2}, {"blot", 2, 1}},
       {{"Order", 16, 2}}},
      {"taken points of team 1, with the unrounded pair",
       1,
       R"({"collectedScore":[80,82,78,84]})",
       {{"Taken", 82, 1}},
       {{"Order", 0, 1}, {"Taken", 80, 1}},
       {84, 78}},
      {"three collected entries: no unrounded pair, no entry out of range",
       1,
       R"({"collectedScore":[80,82,78]})",
       {{"Taken", 82, 1}},
       {{"Order", 0, 1}, {"Taken", 80, 1}}},
      {"one collected entry takes nothing", 0, R"({"collectedScore":[80]})", {{"Order", 0, 1}}, {}},
      {"a missing multiplier is 1", 0, R"({"contractValue":9})", {{"Order", 9, 1}}, {}},
      {"one total for two teams shows none", 0, R"({"roundScore":[12]})", {{"Order", 0, 1}}, {}},
      {"one team's announcements only",
       0,
       R"({"extraScore":[[{"type":"quint"}]]})",
       {{"Order", 0, 1}, {"quint", 0, 1}},
       {}},
      {"bad announcement entries are left out",
       0,
       R"({"extraScore":[[5,{"type":"4x","value":10}],"none"]})",
       {{"Order", 0, 1}, {"4x", 10, 1}},
       {}},
  };
  for (const auto& c : cases) {
    // Names the failing case in the output, as all of them share the same three checks.
    SCOPED_TRACE(c.what);
    auto payload = link::JsonConversionExtensions::ToDictionary(link::Json::parse(c.payload));
    // Must stop the test rather than just record a failure, since the payload is dereferenced
    // below.
    ASSERT_TRUE(payload);
    EventReader reader("UPDATE_GLOBAL_SCORE");
    const RoundSheet sheet = readRoundSheet(reader, *payload, c.ownTeam);
    EXPECT_EQ(sheet.side1, c.side1);
    EXPECT_EQ(sheet.side2, c.side2);
    EXPECT_EQ(sheet.unroundedPlayerScores, c.unrounded);
  }
}

TEST_F(ScoreEventsTest, WithoutAScoreARoundsEndChangesNothingButAGamesEndStillEndsTheGame) {
  // The round totals alone are not enough: the handler returns before it posts anything to the
  // table. An empty "score" list is treated like an absent one.
  EXPECT_EQ(handle(&H::UPDATE_GLOBAL_SCORE_evt, R"({"event":6,"gameEnded":false,"roundScore":[12,6]})"), Calls{});
  EXPECT_EQ(handle(&H::UPDATE_GLOBAL_SCORE_evt, R"({"event":6,"gameEnded":false,"score":[]})"), Calls{});
  // With the game ended the handler goes on past the missing score, so the totals 4,9 and a sheet
  // are still handed over.
  EXPECT_EQ(
      handle(&H::UPDATE_GLOBAL_SCORE_evt, R"({"event":6,"gameEnded":true,"winnerTeam":1,"roundScore":[4,9]})"),
      (Calls{"fastGameData()", "UpdateGlobalScore(ended=true force=false winner=1 score= round=4,9)", "RoundScore()"}));
  EXPECT_TRUE(log.contains("UPDATE_GLOBAL_SCORE: the game ended without a \"score\""));
}

TEST_F(ScoreEventsTest, AGameEndedEarlyHandsOverOnlyTheEndWithWhatItCarries) {
  // "score" is read before the early exit and "roundScore" after it, so the expected call has 3,5
  // but an empty round, and no RoundScore follows.
  EXPECT_EQ(
      handle(&H::UPDATE_GLOBAL_SCORE_evt,
             R"({"event":6,"gameEnded":true,"forceEnd":true,"roomType":"micro","score":[3,5],"roundScore":[1,2]})"),
      (Calls{"fastGameData()", "UpdateGlobalScore(ended=true force=true winner=0 score=3,5 round=)"}));
  EXPECT_EQ(table.globalScore.roomType, "micro");
}

TEST_F(ScoreEventsTest, AGamesEndCarriesThePlayersResultsAndTournamentPoints) {
  seatAt(2);
  // The player's own figures lie two "usersInfo" levels down under his id, while "battleResponse"
  // and "tournamentResult" sit in the outer level. "red" and "green" occur both beside and inside
  // "chipsInfo" with different numbers, which tells the two readings apart.
  const char* end =
      R"({"event":6,"gameEnded":true,"winnerTeam":0,"roomType":"big","score":[301,120],"roundScore":[30,4],)"
      R"("usersInfo":{"usersInfo":{"101":{"gainedPoints":40,"bestScore":301,"red":1500,"green":12,"edge":900,)"
      R"("chipsInfo":{"red":500,"green":2}},"102":{"gainedPoints":1}},)"
      R"("battleResponse":[{"battle":true,"stars":3,"userId":101,"canPlayBattle":true}],)"
      R"("tournamentResult":[{"userId":102,"score":{"score":9}},"x",{"userId":101,"score":{"score":27}}]}})";
  // The result is logged only because the player is among the tournament results and the battle
  // list isn't empty.
  EXPECT_EQ(handle(&H::UPDATE_GLOBAL_SCORE_evt, end),
            (Calls{"fastGameData()", "recordLog(101 battle&&tournament)",
                   "UpdateGlobalScore(ended=true force=false winner=0 score=301,120 round=30,4)", "RoundScore()"}));
  const GlobalScore& g = table.globalScore;
  EXPECT_EQ(g.exp, 40);
  EXPECT_EQ(g.bestScore, 301);
  EXPECT_EQ(g.currentRedChips, 1500);
  EXPECT_EQ(g.currentGreenChips, 12);
  EXPECT_EQ(g.edge, 900);
  EXPECT_EQ(g.redChips, 500);
  EXPECT_EQ(g.greenChips, 2);
  EXPECT_TRUE(g.isTournament);
  // The first result belongs to user 102 and the second is no dictionary; both are passed over
  // before the third gives 27.
  EXPECT_EQ(g.points, 27);
  ASSERT_EQ(g.battleData.usersInfo.battleResponse.size(), 1u);
  EXPECT_EQ(g.battleData.usersInfo.battleResponse[0].stars, 3);
  ASSERT_EQ(recordedMessages.size(), 1u);
  // The logged message is the whole payload as JSON, so top-level keys can be read back from it.
  EXPECT_EQ(link::Json::parse(recordedMessages[0])["winnerTeam"], 0);
}

TEST_F(ScoreEventsTest, AGamesEndOutsideATournamentLogsNoResultAndUnreadableBattlesAreNone) {
  // "battleResponse" is a text where a list is expected, so reading the battle record throws and
  // an empty record is used. The one tournament result is another user's, which leaves
  // `isTournament` false.
  const char* end = R"({"event":6,"gameEnded":true,"winnerTeam":1,"score":[120,301],"roundScore":[4,30],)"
                    R"("usersInfo":{"battleResponse":"lost","tournamentResult":[{"userId":102,"score":{"score":9}}]}})";
  EXPECT_EQ(handle(&H::UPDATE_GLOBAL_SCORE_evt, end),
            (Calls{"fastGameData()", "UpdateGlobalScore(ended=true force=false winner=1 score=120,301 round=4,30)",
                   "RoundScore()"}));
  EXPECT_FALSE(table.globalScore.isTournament);
  EXPECT_TRUE(table.globalScore.battleData.usersInfo.battleResponse.empty());
  EXPECT_TRUE(log.contains("the battle results are unreadable"));
}

}  // namespace
}  // namespace tess::table
