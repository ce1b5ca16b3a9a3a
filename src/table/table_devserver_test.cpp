// The table's events and messages against the test game server over real TLS: a player made of the
// handlers, the senders and a scripted controller plays with three bots. At every one of its turns it
// checks what it read from the events against the server's record of the table (hand, board, closed
// tricks, playable cards, the state its move must carry), and no move of it is ever refused.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "testing/table_devserver_player.h"
#include "testing/shared_devserver.h"

namespace tess::table {
namespace {

using tess::testing::DevServer;
using tess::testing::TableContract;
using tess::testing::TableMove;
using tess::testing::TableSetup;

constexpr int kPlayer = testing::kTablePlayer;

using testing::TablePlayer;

class TableAgainstTheServer : public tess::testing::SharedDevServerTest {
 protected:
  void setUpWithServer() override { server().setGameSettings({.timeScale = 0.0, .seed = 11}); }

  // Every line of the table's event layer at warning or above.
  std::vector<std::string> tableFaults() const {
    std::vector<std::string> out;
    for (const auto& r : log.sink().records()) {
      if (r.level >= LogLevel::Warning && r.message.find("PopUps") == std::string::npos) out.push_back(r.message);
    }
    return out;
  }
  void expectNoRefusedMove() {
    const auto table = server().tableState(kPlayer);
    EXPECT_TRUE(table.rejected.empty() || table.rejected.is_null()) << table.rejected.dump();
  }

  mutable ScopedLogCapture log{LogLevel::Warning};
};

TEST_F(TableAgainstTheServer, AWholeGameReadAndPlayedThroughTheEventsAndMessages) {
  server().setTableSetup(kPlayer, TableSetup{.seat = 1, .scoreEnd = 60});
  TablePlayer player(server());
  ASSERT_TRUE(player.sit());
  ASSERT_TRUE(player.pumpUntil([&] { return player.table.gameEnded; }, std::chrono::seconds(60)))
      << "the game did not end; last calls: " << ::testing::PrintToString(player.table.calls);

  const auto& t = player.table;
  EXPECT_TRUE(t.mismatches.empty()) << ::testing::PrintToString(t.mismatches);
  EXPECT_GE(t.deals, 2) << "a game of one round";
  EXPECT_GE(t.turns, 16);
  EXPECT_EQ(t.sent, t.played);
  EXPECT_EQ(t.seating.usersList[1], kPlayer);
  EXPECT_EQ(player.handlers->playerTeam(), 1);
  const auto table = server().tableState(kPlayer);
  EXPECT_TRUE(table.gameEnded);
  EXPECT_EQ(t.gameScore, std::vector<int>(table.scores.begin(), table.scores.end()));
  EXPECT_EQ(t.globalScore.winnerTeam, table.winnerTeam.value_or(-1));
  expectNoRefusedMove();
  EXPECT_TRUE(tableFaults().empty()) << ::testing::PrintToString(tableFaults());
}

TEST_F(TableAgainstTheServer, AContraAndARecontraReachTheContractWithTheirSayers) {
  // Seat 1 bids, seat 2 says contra, seat 1 recontra; the player sits at seat 0.
  server().setTableSetup(kPlayer, TableSetup{.seat = 0,
                                             .dealer = 3,
                                             .contract = TableContract{
                                                 .seat = 1, .value = 9, .suit = 2, .contra = true, .recontra = true}});
  TablePlayer player(server());
  player.table.bidding = false;
  ASSERT_TRUE(player.sit());
  ASSERT_TRUE(player.pumpUntil([&] { return player.called("FirstPlay"); }));
  const auto table = server().tableState(kPlayer);
  ASSERT_TRUE(table.contract);
  const Contract& c = player.table.contract;
  EXPECT_EQ(c.userId, table.contract->userId);
  EXPECT_EQ(c.talkNumber, 9);
  EXPECT_EQ(c.cardType, 2);
  EXPECT_TRUE(c.isContra);
  EXPECT_EQ(c.contraUser, table.seats[2].userId);
  EXPECT_TRUE(c.isRecontra);
  EXPECT_EQ(c.recontraUser, table.seats[1].userId);
  EXPECT_TRUE(player.called(
      fmt::format("Talked(user={} value=0 suit=0 capout=false pass=false contra=true", table.seats[2].userId)));
  EXPECT_TRUE(tableFaults().empty()) << ::testing::PrintToString(tableFaults());
}

TEST_F(TableAgainstTheServer, FourPassesEndTheBazarWithoutAContractAndTheCardsAreDealtAgain) {
  server().setTableSetup(
      kPlayer, TableSetup{.seat = 0,
                          .dealer = 3,
                          .moves = {TableMove::pass(0), TableMove::pass(1), TableMove::pass(2), TableMove::pass(3)}});
  TablePlayer player(server());
  player.table.bidding = false;
  ASSERT_TRUE(player.sit());
  ASSERT_TRUE(player.pumpUntil([&] { return player.table.deals >= 2; }));
  EXPECT_TRUE(
      player.called("FirstPlay(user=0 value=0 suit=4 capout=false contra=false:0 recontra=false:0 "
                    "fourPass=true)"))
      << ::testing::PrintToString(player.table.calls);
  EXPECT_TRUE(tableFaults().empty()) << ::testing::PrintToString(tableFaults());
}

TEST_F(TableAgainstTheServer, ACardTheServerPlaysInsteadOfThePressedOneIsTheOneRead) {
  server().setTableSetup(kPlayer, TableSetup{.seat = 0, .dealer = 3, .contract = TableContract{.seat = 1}});
  TablePlayer player(server());
  player.table.replaceNextCard = true;
  player.table.bidding = false;
  ASSERT_TRUE(player.sit());
  ASSERT_TRUE(player.pumpUntil([&] { return !player.table.played.empty(); }));
  const auto& t = player.table;
  ASSERT_EQ(t.sent.size(), 1u);
  EXPECT_NE(t.played[0], t.sent[0]);
  EXPECT_TRUE(t.mismatches.empty()) << ::testing::PrintToString(t.mismatches);
  expectNoRefusedMove();
}

TEST_F(TableAgainstTheServer, WhenTheTurnTimeRunsOutTheServersCardForThePlayerIsRead) {
  server().setGameSettings({.turnTimeout = std::chrono::milliseconds(300)});
  server().setTableSetup(kPlayer, TableSetup{.seat = 0, .dealer = 3, .contract = TableContract{.seat = 1}});
  TablePlayer player(server());
  player.table.skipNextCard = true;
  player.table.bidding = false;
  ASSERT_TRUE(player.sit());
  ASSERT_TRUE(player.pumpUntil([&] { return !player.table.played.empty(); }));
  EXPECT_TRUE(player.table.sent.empty());
  // The play goes on: the player's next card carries the state after the server's.
  ASSERT_TRUE(player.pumpUntil([&] { return !player.table.sent.empty() && player.table.played.size() >= 2; }));
  EXPECT_TRUE(player.table.mismatches.empty()) << ::testing::PrintToString(player.table.mismatches);
  expectNoRefusedMove();
}

}  // namespace
}  // namespace tess::table
