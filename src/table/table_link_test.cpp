// The table's handlers registered with the hub: events arriving on the channels reach the
// controller in order, and the room events make and leave the game channels.

#include <gtest/gtest.h>

#include "table/table_handlers_fixture.h"
#include "table/table_messages.h"

namespace tess::table {
namespace {

using testing::Calls;

// Events are pushed through a hub on a fake server, wait in mainThread's queue, and show up as
// text in table.calls once drain() has run them.
class TableLinkTest : public testing::TableHandlersTest {
 protected:
  // The handlers are in place before the welcome, so they see whatever arrives from then on.
  void SetUp() override {
    handlers->registerHandlers();
    server.connectAndWelcome();
  }
  // Runs the queued hand-overs, then takes the record and leaves it empty, so that a second
  // drain() in a test shows only what came after the first.
  Calls drain() {
    mainThread.drain();
    return std::exchange(table.calls, {});
  }
};

TEST_F(TableLinkTest, EventsOnTheChannelsReachTheControllerInArrivalOrder) {
  server.pushToPlayer(R"({"event":2,"roomId":"r17"})");
  // Nothing is drained between the pushes, so the record also proves the order across two
  // channels: the player's own and the room's.
  server.pushOn("room_r17_client", R"({"event":30,"userId":102,"startFrom":102,"playState":61,"timeout":15000})");
  server.pushToPlayer(R"({"event":5,"cards":["a","c"]})");
  // One card event becomes three calls in a fixed order: the card, the announcement words, then
  // the next user's turn. The timeout of 15000 on the wire reaches the controller as 15.
  server.pushOn("room_r17_client", R"({"event":7,"userId":101,"playState":62,"card":"a","users":[102],"timeout":15000,)"
                                   R"("declareAnnouncementWords":["tierce"]})");
  EXPECT_EQ(drain(), (Calls{"JoinedRoom(r17)", "Next(user=102 start=102 state=61 timeout=15 bazar=false)",
                            "ValidCards([ac])", "CardPlayed([a] user=101 state=62 bot=false bots=0)",
                            "AnnouncementPublish(101 tierce)", "Play(102 timeout=15)"}));
  EXPECT_EQ(server.subscriptions(), std::vector<std::string>{"+room_r17_client"});
  EXPECT_TRUE(TableMessages(server.hub.get()).canSendMoves());
}

TEST_F(TableLinkTest, ANewRoomLeavesTheOldOneAndTheOwnLeaveDropsTheChannel) {
  server.pushToPlayer(R"({"event":2,"roomId":"r17"})");
  // No leave comes between the two rooms, so the handlers themselves have to drop r17's channel,
  // and do so before they take r18's.
  server.pushToPlayer(R"({"event":2,"roomId":"r18"})");
  EXPECT_EQ(drain(), (Calls{"JoinedRoom(r17)", "JoinedRoom(r18)"}));
  EXPECT_EQ(server.subscriptions(),
            (std::vector<std::string>{"+room_r17_client", "-room_r17_client", "+room_r18_client"}));

  server.pushOn("room_r18_client", R"({"event":24,"userId":102})");
  // User 101 is this client. Its own leave drops the channel and makes no controller call, while
  // the leave of 102 is passed on and keeps the channel.
  server.pushOn("room_r18_client", R"({"event":24,"userId":101})");
  EXPECT_EQ(drain(), Calls{"ForceLeave(102)"});
  EXPECT_EQ(server.subscriptions().back(), "-room_r18_client");
  EXPECT_FALSE(TableMessages(server.hub.get()).canSendMoves());
}

TEST_F(TableLinkTest, TheEndOfAGameWithoutALeaveMessageLeavesItsRoomChannel) {
  // In the format string {{ and }} stand for literal braces; only the plain {} takes the room
  // type.
  const auto endOf = [](const char* roomType) {
    return fmt::format(R"({{"event":6,"gameEnded":true,"roomType":"{}","winnerTeam":0,"score":[51,20],"roundScore":[9,7]}})",
                       roomType);
  };
  struct Case {
    const char* roomType;
    bool left;
  };
  int room = 20;
  for (const Case& c : {Case{"fast", true}, Case{"friends", true}, Case{"training", true}, Case{"micro", false}}) {
    SCOPED_TRACE(c.roomType);
    // A new id for each case, r20 to r23, keeps the last subscription entry from matching one that
    // an earlier case left behind.
    const std::string id = fmt::format("r{}", room++);
    server.pushToPlayer(fmt::format(R"({{"event":2,"roomId":"{}"}})", id));
    server.pushOn("room_" + id + "_client", endOf(c.roomType));
    drain();
    // Left: the server publishes nothing more of the old table to this client.
    EXPECT_EQ(server.subscriptions().back(), (c.left ? "-room_" : "+room_") + id + "_client");
    EXPECT_EQ(TableMessages(server.hub.get()).canSendMoves(), !c.left);
  }
}

TEST_F(TableLinkTest, ARoomWithoutAnIdIsNotJoined) {
  server.pushToPlayer(R"({"event":2})");
  // An id of the wrong type, here an object, is treated like a missing one.
  server.pushToPlayer(R"({"event":2,"roomId":{"id":"r17"}})");
  EXPECT_EQ(drain(), Calls{});
  EXPECT_TRUE(server.subscriptions().empty());
  EXPECT_TRUE(log.contains("JOIN_ROOM: no room id; no room is joined"));
}

TEST_F(TableLinkTest, HandlersOfAGoneTableDoNothing) {
  server.pushToPlayer(R"({"event":4,"cards":["a","b","c","d","e","f","g","h"]})");
  // The first event is still queued at this point and the second arrives afterwards, so both sides
  // of the handlers' end are covered.
  handlers.reset();
  server.pushToPlayer(R"({"event":4,"cards":["i","j","k","l","m","n","o","p"]})");
  EXPECT_EQ(drain(), Calls{});  // the hand-over queued before is dropped with its handlers too
}

}  // namespace
}  // namespace tess::table
