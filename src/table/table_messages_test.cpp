/*
 * Checks the client messages in two stages: first the payload functions alone, by their exact JSON
 * text, then the senders against a hub on fake transports. The sender tests read back what was
 * published on a named channel, so they cover the choice of channel as well as the content. Each
 * begins connected but in no room, and calls joinRoom() when it needs the game channel. Refused
 * messages are checked from both sides: the sender returns false, and nothing appears on the wire
 * or on the room's channel.
 */
#include "table/table_messages.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "table/table_test_hub.h"

namespace tess::table {
namespace {

// The room id is the one joinRoom() uses, so payload and channel name agree in the sender tests.
const MoveDefaults kRoom{"r17", 58};

TEST(TableMessageForms, EachMessageHasItsExactKeysInOrder) {
  struct Case {
    const char* what;
    link::Json message;
    const char* json;
  };
  // The optional forms are dereferenced directly, which is valid only because these cards and bids
  // are within range; a refused value belongs in the next test.
  const Case cases[] = {
      {"card", *messages::card(Card{1, 2}, kRoom), R"({"card":"k","roomId":"r17","state":58,"event":8})"},
      {"card, clubs rank 2 is a capital", *messages::card(Card{3, 2}, kRoom),
       R"({"card":"A","roomId":"r17","state":58,"event":8})"},
      {"bid without capout", *messages::bid(16, 4, false, kRoom),
       R"({"bazarInfo":{"talkNumber":16,"cardType":4},"roomId":"r17","state":58,"event":12})"},
      {"capout bid", *messages::bid(25, 1, true, kRoom),
       R"({"bazarInfo":{"talkNumber":25,"cardType":1,"isCapout":true},"roomId":"r17","state":58,"event":12})"},
      {"pass", messages::talk(true, false, false, kRoom),
       R"({"bazarInfo":{"Pass":true},"roomId":"r17","state":58,"event":12})"},
      {"pass wins over contra", messages::talk(true, true, true, kRoom),
       R"({"bazarInfo":{"Pass":true},"roomId":"r17","state":58,"event":12})"},
      {"contra", messages::talk(false, true, false, kRoom),
       R"({"bazarInfo":{"isContra":true},"roomId":"r17","state":58,"event":12})"},
      {"contra wins over recontra", messages::talk(false, true, true, kRoom),
       R"({"bazarInfo":{"isContra":true},"roomId":"r17","state":58,"event":12})"},
      {"recontra", messages::talk(false, false, true, kRoom),
       R"({"bazarInfo":{"isRecontra":true},"roomId":"r17","state":58,"event":12})"},
      {"nothing said", messages::talk(false, false, false, kRoom),
       R"({"bazarInfo":{},"roomId":"r17","state":58,"event":12})"},
      {"announce", messages::announce(false, kRoom), R"({"cancel":false,"roomId":"r17","state":58,"event":17})"},
      {"decline", messages::announce(true, kRoom), R"({"cancel":true,"roomId":"r17","state":58,"event":17})"},
      {"find room", messages::findRoom("micro", std::nullopt, false),
       R"({"event":1,"tournament":false,"battle":false,"roomType":"micro"})"},
      {"find room of a tournament", messages::findRoom("big", "t-9", true),
       R"({"event":1,"tournament":"t-9","battle":true,"roomType":"big"})"},
      {"force leave", messages::forceLeave(103), R"({"event":24,"partnerId":103})"},
      {"force leave in training", messages::forceLeave(std::nullopt), R"({"event":24})"},
      {"gift", messages::gift(3, 102), R"({"event":25,"giftId":3,"receiverId":102})"},
      {"stop waiting", messages::stopWaiting(), R"({"event":27})"},
      {"partner replay", messages::partnerReplay(103, "micro", std::nullopt, false),
       R"({"event":31,"partnerId":103,"roomType":"micro","tournament":false,"battle":false})"},
      {"emoji", messages::emoji(5), R"({"event":34,"emojiId":5,"chat":false})"},
      {"chat phrase", messages::dialogue(2), R"({"event":34,"emojiId":2,"chat":true})"},
  };
  // Comparing the dumped text makes key order, capital letters and absent keys count, which a
  // comparison key by key could miss.
  for (const auto& c : cases) EXPECT_EQ(c.message.dump(), c.json) << c.what;
}

// Each refused value breaks one limit by a single step while the other argument stays valid, so no
// check can hide behind another. The two accepted bids are opposite corners of the range: 63 in
// suit 4 and 8 in suit 0.
TEST(TableMessageForms, NoFormForACardOutsideTheDeckOrABidOutsideTheBazar) {
  EXPECT_FALSE(messages::card(Card{4, 0}, kRoom));
  EXPECT_FALSE(messages::card(Card{0, 8}, kRoom));
  EXPECT_FALSE(messages::bid(64, 0, false, kRoom));  // one above the highest bid
  EXPECT_FALSE(messages::bid(7, 0, false, kRoom));
  EXPECT_FALSE(messages::bid(20, 5, false, kRoom));
  EXPECT_FALSE(messages::bid(20, -1, false, kRoom));
  EXPECT_TRUE(messages::bid(63, 4, true, kRoom));
  EXPECT_TRUE(messages::bid(8, 0, false, kRoom));
}

// The senders against a hub on fake transports, player 101.
class TableSendersTest : public ::testing::Test {
 protected:
  // The welcome gives the player's channel only; the game channel is still missing.
  void SetUp() override { server.connectAndWelcome(); }

  // Joining sends a subscription of its own. Clearing it leaves just the traffic of the call under
  // test, which is why the leave test sees "-room_r17_client" without a "+" entry before it.
  void joinRoom() {
    server.hub->JoinRoomChannels("r17");
    server.wire().clearSent();
  }

  // The order of declaration matters: server is built with mainThread, and table takes its hub
  // from server. Members are built from top to bottom and destroyed in reverse.
  Dispatcher mainThread;
  testing::TableTestHub server{mainThread};
  TableMessages table{server.hub.get()};
  ScopedLogCapture log;
};

TEST_F(TableSendersTest, MovesGoOnTheRoomChannel) {
  joinRoom();
  EXPECT_TRUE(table.canSendMoves());
  EXPECT_TRUE(table.sendCard(Card{0, 0}, kRoom));
  EXPECT_TRUE(table.sendTalk(9, 2, false, kRoom));
  EXPECT_TRUE(table.sendTalk(false, true, false, kRoom));
  EXPECT_TRUE(table.sendAnnounce(true, kRoom));
  EXPECT_TRUE(table.sendGift(4, 102));
  EXPECT_TRUE(table.sendEmoji(1));
  EXPECT_TRUE(table.sendDialogue(6));
  // One comparison of the whole list also proves the order of sending and that nothing was sent
  // twice. The gift, emoji and phrase share the moves' channel but carry no room id or state.
  EXPECT_EQ(server.publishedOn("room_r17_server"),
            (std::vector<std::string>{
                R"({"card":"a","roomId":"r17","state":58,"event":8})",
                R"({"bazarInfo":{"talkNumber":9,"cardType":2},"roomId":"r17","state":58,"event":12})",
                R"({"bazarInfo":{"isContra":true},"roomId":"r17","state":58,"event":12})",
                R"({"cancel":true,"roomId":"r17","state":58,"event":17})",
                R"({"event":25,"giftId":4,"receiverId":102})",
                R"({"event":34,"emojiId":1,"chat":false})",
                R"({"event":34,"emojiId":6,"chat":true})",
            }));
}

// No room is joined here, which shows that these three need only the player's channel.
TEST_F(TableSendersTest, HubMessagesGoOnThePlayerChannel) {
  EXPECT_TRUE(table.sendFindRoom("fast", std::nullopt, false));
  EXPECT_TRUE(table.sendStopWaiting());
  EXPECT_TRUE(table.sendPartnerReplay(103, "micro", "t-1", false));
  EXPECT_EQ(server.publishedOn("user_101_server"),
            (std::vector<std::string>{
                R"({"event":1,"tournament":false,"battle":false,"roomType":"fast"})",
                R"({"event":27})",
                R"({"event":31,"partnerId":103,"roomType":"micro","tournament":"t-1","battle":false})",
            }));
}

TEST_F(TableSendersTest, AMoveWithoutARoomIsReportedAsNotSent) {
  EXPECT_FALSE(table.canSendMoves());
  EXPECT_FALSE(table.sendCard(Card{0, 0}, kRoom));
  EXPECT_FALSE(table.sendTalk(true, false, false, kRoom));
  EXPECT_FALSE(table.sendAnnounce(false, kRoom));
  EXPECT_TRUE(log.contains("the card message is not sent: there is no game channel"));
  // Looks at the whole wire, not one channel, so a move that strayed onto the player's channel
  // would fail the test too.
  EXPECT_TRUE(server.wire().sentJson().empty());
}

TEST_F(TableSendersTest, ABidOutsideTheBazarOrACardOutsideTheDeckIsNeverSent) {
  // With the room joined, the channel exists, and the value itself is the only reason left to
  // refuse.
  joinRoom();
  EXPECT_FALSE(table.sendTalk(64, 0, false, kRoom));
  EXPECT_FALSE(table.sendCard(Card{4, 1}, kRoom));
  EXPECT_TRUE(server.publishedOn("room_r17_server").empty());
  EXPECT_TRUE(log.contains("the bid 64 in suit 0 is not sent"));
}

TEST_F(TableSendersTest, ForceLeaveIsSentOnlyInARoomAndLeavesIt) {
  // Without a room the leave is refused before anything reaches the wire.
  EXPECT_FALSE(table.sendForceLeave(103));
  EXPECT_TRUE(server.wire().sentJson().empty());

  joinRoom();
  EXPECT_TRUE(table.sendForceLeave(103));
  // The message is found on the room's channel although that channel is gone by now, so it was
  // published before the channels were left.
  EXPECT_EQ(server.publishedOn("room_r17_server"), std::vector<std::string>{R"({"event":24,"partnerId":103})"});
  EXPECT_EQ(server.subscriptions(), std::vector<std::string>{"-room_r17_client"});
  EXPECT_FALSE(server.hub->channel_game_client());
  EXPECT_FALSE(table.canSendMoves());
}

}  // namespace
}  // namespace tess::table
