// Seating, the rejoin of a running game, leaving, gifts and emoji.

#include <gtest/gtest.h>

#include "table/game_manager.h"
#include "table/table_handlers_fixture.h"

namespace tess::table {
namespace {

using testing::Calls;
using H = TableEventHandlers;

// Four seats' details; the local player is 101.
constexpr const char* kUsersInfo =
    R"([{"userId":101,"username":"me","name":"Me","avatar":"https://pics.test/101.png","gender":1},)"
    R"({"userId":102,"name":"Bot Two","avatar":"","isBot":true},)"
    R"({"userId":103,"name":"Ani","avatar":"https://pics.test/103.gif","gender":1},)"
    R"({"userId":104,"name":"Bot Four","isBot":true}])";

// Both arguments are raw JSON, so a case can pass a list, a quoted text or something malformed in
// shape. The doubled braces are fmt's escape for literal ones.
std::string playersInfo(const std::string& users, const std::string& usersInfo = kUsersInfo) {
  return fmt::format(R"({{"event":16,"data":{{"users":{},"usersInfo":{}}}}})", users, usersInfo);
}

// Adds nothing to the shared fixture; it gives these tests their suite name and the rejoin faults
// a base class.
class SeatingEventsTest : public testing::TableHandlersTest {};

// Follows a good seating from the payload to the recorded calls, then checks the stored team and
// the details the table received.
TEST_F(SeatingEventsTest, PlayersInfoSeatsTheFourAndDownloadsTheOthersAvatars) {
  // The local player 101 has a picture but no download, because a new seating fetches just the
  // others'. Players 102 and 104 have no address and are still passed on, with gender 0 by
  // default.
  EXPECT_EQ(handle(&H::PLAYERS_INFO_evt, playersInfo("[101,102,103,104]")),
            (Calls{"onPlayersInfo", "setUsers(101,102,103,104 players=4 newGame=true)", "avatar( 102 0)",
                   "avatar(https://pics.test/103.gif 103 1)", "avatar( 104 0)"}));
  // Player 101 is at index 0, and 0 % 2 is team 0.
  EXPECT_EQ(handlers->playerTeam(), 0);
  ASSERT_EQ(table.seating.players.size(), 4u);
  EXPECT_EQ(table.seating.players[1].name, "Bot Two");
  EXPECT_TRUE(table.seating.players[1].isBot);

  // The local player at server seat 3 plays for team 1; extra ids after the fourth are not read.
  handle(&H::PLAYERS_INFO_evt, playersInfo("[102,103,104,101,999]"));
  // Now 101 is at index 3, and 3 % 2 is team 1. The team must follow each new seating and not
  // stick to the first.
  EXPECT_EQ(handlers->playerTeam(), 1);
  EXPECT_EQ(table.seating.usersList, (std::array<int, 4>{102, 103, 104, 101}));
}

// A refused seating must leave no recorded call: no onPlayersInfo, no setUsers and no download.
TEST_F(SeatingEventsTest, ASeatListThatCannotSeatTheTableChangesNothing) {
  // The endings differ by who logs. The reader says "skipped" for a list of the wrong kind, the
  // handler says "ignored" for an absent or unsuitable one. The texts are distinct because this
  // loop does not clear the log between cases.
  const std::pair<std::string, const char*> cases[] = {
      {playersInfo("[101,102,103]"),
       "PLAYERS_INFO: \"data.users\" holds 3 ids, not at least 4; the seating is ignored"},
      {R"({"event":16,"data":{"usersInfo":[]}})", "PLAYERS_INFO: no \"data.users\"; the seating is ignored"},
      {playersInfo("\"101,102,103,104\""),
       "PLAYERS_INFO: \"data.users\" is a text, not a list; the seating skipped"},
      {playersInfo("[201,202,203,204]"), "the local player 101 is not among the seats 201, 202, 203, 204"},
      {R"({"event":16})", "PLAYERS_INFO: no \"data\"; the seating is ignored"},
      {R"({"event":16,"data":[101,102,103,104]})", "PLAYERS_INFO: \"data\" is a list, not a dictionary"},
  };
  for (const auto& [payload, logged] : cases) {
    SCOPED_TRACE(payload);
    EXPECT_EQ(handle(&H::PLAYERS_INFO_evt, payload), Calls{});
    EXPECT_TRUE(log.contains(logged)) << logged;
  }
}

// One bad field costs that field and one bad entry costs that entry; the seating itself goes
// through.
TEST_F(SeatingEventsTest, ASeatsDetailsAreReadLenientlyAndABadEntryIsLeftOut) {
  handle(&H::PLAYERS_INFO_evt,
         playersInfo("[101,102,103,104]",
                     R"([{"userId":101,"rate":"4.5","level":17,"total":300,"vip":true,"bagesLevel":2,)"
                     R"("gifts":[{"id":3},{"id":5},7],"bages":[{"bage":"winner","level":2},{"level":1}],)"
                     R"("teamInfo":{"teamId":7,"name":"Lions","jwt":"team-secret"}},)"
                     R"({"userId":102,"rate":"high","teamInfo":"Lions"},"nobody",{"userId":104,"rate":0.25},)"
                     R"({"userId":105}])"));
  const auto& players = table.seating.players;
  // Five entries come in. The limit of four counts "nobody", so 105 falls to the limit and
  // "nobody" to its kind, which leaves 101, 102 and 104.
  ASSERT_EQ(players.size(), 3u);
  // A rate sent as text is converted when it holds a number.
  EXPECT_FLOAT_EQ(players[0].rate, 4.5f);
  EXPECT_EQ(players[0].level, 17);
  EXPECT_EQ(players[0].total, 300);
  EXPECT_TRUE(players[0].isVIP);
  EXPECT_EQ(players[0].badgeLevel, 2);
  // The bare 7 among the gifts is no dictionary and is dropped, while the two good gifts keep
  // their order.
  EXPECT_EQ(players[0].gifts, (std::vector<int>{3, 5}));
  // A badge without a name is kept under the empty name.
  EXPECT_EQ(players[0].badgeLevelDictionary, (std::map<std::string, int>{{"winner", 2}, {"", 1}}));
  EXPECT_EQ(players[0].teamInfo.teamId, 7);
  EXPECT_EQ(players[0].teamInfo.name, "Lions");
  // "high" is no number and "Lions" is no dictionary, so both fields fall back to their defaults
  // while player 102 stays.
  EXPECT_EQ(players[1].rate, 0.f);
  EXPECT_EQ(players[1].teamInfo, link::TeamUserInfoData{});
  EXPECT_FLOAT_EQ(players[2].rate, 0.25f);
  EXPECT_TRUE(log.contains("Could not convert rate param high"));
  EXPECT_TRUE(log.contains("\"data.usersInfo\" holds 5 entries; only the first 4 are read"));
  EXPECT_TRUE(log.contains("an entry of \"usersInfo\" is a text, not a dictionary; that player skipped"));
  // The team's token is part of the payload but must not reach the log.
  EXPECT_FALSE(log.contains("team-secret"));
}

// A running game of player 101 at server seat 2 (team 0), in the play.
constexpr const char* kRejoin =
    R"({"roomType":"micro","users":[103,104,101,102],"tournament":"t-3","usersInfo":[{"userId":101,"avatar":"a.png"},)"
    R"({"userId":102},{"userId":103},{"userId":104}],"cards":["b","k","q","F"],"currentHand":["k","a"],)"
    R"("handStartFrom":3,"team0":{"score":10,"globalScore":50},"team1":{"score":20,"globalScore":60},"state":70,)"
    R"("bazarState":-1,"bazarInfo":{"talkNumber":16,"cardType":4,"user":101,"isCapout":false,"isContra":{"user":102},)"
    R"("isRecontra":true}})";

// Compares the complete list of calls, so a step that is missing, added or moved fails the test.
TEST_F(SeatingEventsTest, TheRejoinHandsTheRunningGameBackInOrder) {
  // All four avatars are fetched here, the local player's included. The contra names its sayer and
  // gives true:102; the recontra is a bare flag and gives true:0.
  EXPECT_EQ(handle(&H::continueLastSession, kRejoin),
            (Calls{"tournament(t-3)",  // at once, before the hand-overs run
                   "onAllowPlay(true micro 0 true false)", "setUsers(103,104,101,102 players=4 newGame=false)",
                   "avatar(a.png 101 0)", "avatar( 102 0)", "avatar( 103 0)", "avatar( 104 0)",
                   "CardsForPlayer(bkqF start=false)",
                   "setLastSessionInfo(trick=[ka] from=3 state=70 round=10,20 game=50,60)",
                   "setLastSessionBazarInfo(bid=16 suit=4 user=101 capout=false contra=true:102 recontra=true:0 "
                   "bazarState=-1)",
                   "onContinueLastSession"}));
  // Player 101 is third in the list, index 2, and 2 % 2 is team 0.
  EXPECT_EQ(handlers->playerTeam(), 0);
  EXPECT_EQ(handlers->lastState(), 70);
  EXPECT_TRUE(session.isContinuingLastSession);

  // The next seating ends the rejoined session, even one that seats nobody.
  handle(&H::PLAYERS_INFO_evt, playersInfo("[101,102,103]"));
  // Three ids are too few for a seating, yet the flag is cleared, because that step is queued
  // before the data is looked at.
  EXPECT_FALSE(session.isContinuingLastSession);
}

// The rejoin with one key of `kRejoin` replaced: the calls that differ from the good rejoin's.
class RejoinFaultsTest : public SeatingEventsTest {
 protected:
  // An empty value removes the key. Anything else is parsed as JSON, so a text needs its own
  // quotes inside the argument.
  Calls rejoinWith(const std::string& key, const std::string& value) {
    // Parsed afresh on each call, so one case's change does not carry over to the next.
    auto data = link::Json::parse(kRejoin);
    if (value.empty()) {
      data.erase(key);
    } else {
      data[key] = link::Json::parse(value);
    }
    return handle(&H::continueLastSession, data.dump());
  }
  // Matches by the start of a call, since the recorded calls carry their arguments. The step names
  // used with it must not begin with one another.
  static bool has(const Calls& calls, std::string_view prefix) {
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(prefix); });
  }
};

// Five ids are refused here, although PLAYERS_INFO takes the first four of such a list.
TEST_F(RejoinFaultsTest, WithoutFourSeatsWithThePlayerNothingIsRejoined) {
  for (const char* users : {"[103,104,101]", "[103,104,101,102,105]", "[201,202,203,204]", "\"103\""}) {
    SCOPED_TRACE(users);
    // An empty list also proves that the tournament was not touched, as that call would be
    // recorded too.
    EXPECT_EQ(rejoinWith("users", users), Calls{});
    EXPECT_TRUE(log.contains("the running game cannot be rejoined"));
  }
}

// Covers both sides of the bid check and the flag form of the contra.
TEST_F(RejoinFaultsTest, ABazarBidThatIsNoBidIsNotShownAndAContraFlagHasNoSayer) {
  struct Case {
    const char* bazarInfo;
    const char* call;
  };
  // In the first case the suit is missing and stays -1, so bid 16 is withdrawn. In the second
  // there is no number to begin with. 64 is out of the number range and suit 5 is past the last
  // suit. The fifth has a contra without a sayer, user 0. The last, 8 in suit 0, is a proper bid
  // and passes unchanged.
  const Case cases[] = {
      {R"({"talkNumber":16,"user":101})",
       "setLastSessionBazarInfo(bid=-1 suit=-1 user=101 capout=false contra=false:0 recontra=false:0 bazarState=-1)"},
      {R"({"cardType":2,"user":101})",
       "setLastSessionBazarInfo(bid=-1 suit=2 user=101 capout=false contra=false:0 recontra=false:0 bazarState=-1)"},
      {R"({"talkNumber":64,"cardType":2,"user":101})",
       "setLastSessionBazarInfo(bid=-1 suit=2 user=101 capout=false contra=false:0 recontra=false:0 bazarState=-1)"},
      {R"({"talkNumber":9,"cardType":5,"user":101})",
       "setLastSessionBazarInfo(bid=-1 suit=5 user=101 capout=false contra=false:0 recontra=false:0 bazarState=-1)"},
      {R"({"isContra":true,"isRecontra":false})",
       "setLastSessionBazarInfo(bid=-1 suit=-1 user=0 capout=false contra=true:0 recontra=false:0 bazarState=-1)"},
      {R"({"talkNumber":8,"cardType":0,"user":103})",
       "setLastSessionBazarInfo(bid=8 suit=0 user=103 capout=false contra=false:0 recontra=false:0 bazarState=-1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bazarInfo);
    const Calls calls = rejoinWith("bazarInfo", c.bazarInfo);
    // The whole call is compared, so the fields that must survive a withdrawn bid, such as user
    // and suit, are checked as well.
    EXPECT_NE(std::find(calls.begin(), calls.end(), c.call), calls.end()) << ::testing::PrintToString(calls);
  }
  EXPECT_TRUE(log.contains("the last bid 64 in suit 2 is not a bid of the bazar; it is not shown"));
}

// Scores and bazar are optional parts: a bad one drops its own call, and the steps after it still
// run.
TEST_F(RejoinFaultsTest, ABadKeySkipsOnlyItsStep) {
  struct Case {
    const char* key;
    const char* value;
    const char* missing;  // the step that is skipped
    const char* logged;
  };
  // The bad "team0" also drops the trick, since scores and trick travel in one call. The bad
  // "isContra" drops the whole bazar call, not just the contra.
  const Case cases[] = {
      {"team0", "10", "setLastSessionInfo", "\"data.team0\" is an integer, not a dictionary"},
      {"bazarInfo", "[]", "setLastSessionBazarInfo",
       "\"data.bazarInfo\" is a list, not a dictionary; the bazar skipped"},
      {"bazarInfo", R"({"isContra":"yes"})", "setLastSessionBazarInfo",
       "\"data.bazarInfo.isContra\" is a text, not a dictionary or a boolean; the bazar skipped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const Calls calls = rejoinWith(c.key, c.value);
    EXPECT_FALSE(has(calls, c.missing));
    // Each remaining step must still be there, above all onContinueLastSession, which comes after
    // both optional parts.
    for (const char* step : {"onAllowPlay", "setUsers", "CardsForPlayer", "setLastSessionInfo",
                             "setLastSessionBazarInfo", "onContinueLastSession"}) {
      if (std::string_view(step) != c.missing) {
        EXPECT_TRUE(has(calls, step)) << step;
      }
    }
    EXPECT_TRUE(log.contains(c.logged)) << c.logged;
  }
}

// The rejoined game's tournament becomes the current one; a game outside tournaments ("tournament"
// false, null or absent) leaves none, so a stale id is not sent with the next table's search, and
// a value of another kind is logged and counts as none. The rest of the rejoin goes on either way.
TEST_F(RejoinFaultsTest, TheRunningGamesTournamentIsTheCurrentOneAndNoTournamentClearsIt) {
  struct Case {
    const char* value;  // "" removes the key
    const char* call;
    const char* logged;  // "" for nothing
  };
  // The silent cases and the logged ones end in the same empty id; they differ just in the log
  // line.
  const Case cases[] = {
      {R"("t-9")", "tournament(t-9)", ""},
      {"false", "tournament()", ""},
      {"null", "tournament()", ""},
      {"", "tournament()", ""},
      {"true", "tournament()", "\"data.tournament\" is a boolean, neither a tournament id nor false"},
      {"12", "tournament()", "\"data.tournament\" is an integer, neither a tournament id nor false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const Calls calls = rejoinWith("tournament", c.value);
    // An ASSERT, because front() on an empty list would be undefined.
    ASSERT_FALSE(calls.empty());
    // The tournament is set directly while the other steps are queued, so it has to be the first
    // call.
    EXPECT_EQ(calls.front(), c.call);
    EXPECT_TRUE(has(calls, "onContinueLastSession"));
    if (*c.logged) {
      EXPECT_TRUE(log.contains(c.logged)) << c.logged;
    }
  }
}

// Seats aside, these are the parts the table cannot be rebuilt without, so one bad value stops the
// rejoin as a whole.
TEST_F(RejoinFaultsTest, AHandOrATrickThatCannotBeTheGamesRefusesTheWholeRejoin) {
  struct Case {
    const char* key;
    const char* value;
    const char* logged;
  };
  // Nine cards exceed the hand's eight and five the trick's four. Seat 4 is refused because the
  // good rejoin's trick holds two cards and so needs a leader from 0 to 3.
  const Case cases[] = {
      {"cards", R"(["b","k","G","F"])", "\"data.cards\" holds \"G\", not a card letter"},
      {"cards", R"(["b","k","b","F"])", "\"data.cards\" holds \"b\" twice"},
      {"cards", R"(["a","b","c","d","e","f","g","h","i"])", "\"data.cards\" holds 9 cards, more than 8"},
      {"cards", "\"bkqF\"", "\"data.cards\" is a text, not a list"},
      {"currentHand", R"(["k","?"])", "\"data.currentHand\" holds \"?\", not a card letter"},
      {"currentHand", R"(["a","b","c","d","e"])", "\"data.currentHand\" holds 5 cards, more than 4"},
      {"currentHand", R"(["k","k"])", "\"data.currentHand\" holds \"k\" twice"},
      {"currentHand", "{}", "\"data.currentHand\" is a dictionary, not a list"},
      {"handStartFrom", "4", "\"data.handStartFrom\" 4 is not a seat 0 to 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    // Cleared for each case so that the count below concerns this case alone.
    log.sink().clear();
    EXPECT_EQ(rejoinWith(c.key, c.value), Calls{});
    // The faults of one event share a single log line. An ASSERT again, since the next line takes
    // the first record.
    ASSERT_EQ(log.sink().records().size(), 1u);
    const std::string line = log.sink().records()[0].message;
    EXPECT_TRUE(line.starts_with("WELCOME_USER_CB: ")) << line;
    // The same line must give both the particular cause and the outcome.
    EXPECT_NE(line.find(c.logged), std::string::npos) << line;
    EXPECT_NE(line.find("the running game cannot be rejoined"), std::string::npos) << line;
  }
}

// The counterpart of the refusals above: few cards, no cards or no key at all are ordinary states
// and must pass without a log line.
TEST_F(RejoinFaultsTest, AShortOrEmptyHandAndNoTrickAreAGameInPlay) {
  struct Case {
    const char* key;
    const char* value;  // empty: the key is left out
    const char* call;
  };
  // With an empty trick list the leader is still read and stays 3. With the key absent it is not
  // read, so the call shows the default 0 although the payload says 3. Four cards are the most a
  // trick may hold.
  const Case cases[] = {
      {"cards", "[]", "CardsForPlayer( start=false)"},
      {"cards", R"(["F"])", "CardsForPlayer(F start=false)"},
      {"cards", "", "CardsForPlayer( start=false)"},
      {"currentHand", "[]", "setLastSessionInfo(trick=[] from=3 state=70"},
      {"currentHand", "", "setLastSessionInfo(trick=[] from=0 state=70"},
      {"currentHand", R"(["k","a","b","c"])", "setLastSessionInfo(trick=[kabc] from=3 state=70"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    log.sink().clear();
    const Calls calls = rejoinWith(c.key, c.value);
    EXPECT_TRUE(has(calls, c.call)) << ::testing::PrintToString(calls);
    EXPECT_TRUE(has(calls, "onContinueLastSession"));
    // The streamed message is evaluated only when the check fails, so the first record is not
    // taken from an empty log.
    EXPECT_TRUE(log.sink().records().empty()) << log.sink().records()[0].message;
  }
}

// One row per outcome, each comparing the full list of calls for a single event.
TEST_F(SeatingEventsTest, LeavingGiftsAndEmoji) {
  struct Case {
    Handler handler;
    const char* payload;
    Calls calls;
  };
  // The second PARTNER_LEAVE comes from the local player and yields no call. The gift row shows
  // the argument order, sender before receiver before gift. The last two rows differ in "chat",
  // which picks the table call.
  const Case cases[] = {
      {&H::FORCE_LEAVE_evt, R"({"event":24,"userId":102})", {"ForceLeave(102)"}},
      {&H::FORCE_LEAVE_USER_evt, R"({"event":27})", {"onCancelQueue"}},
      {&H::PARTNER_LEAVE_evt, R"({"event":32,"userId":103})", {"PartnerLeave()"}},
      {&H::PARTNER_LEAVE_evt, R"({"event":32,"userId":101})", {}},
      {&H::GIFT_evt, R"({"event":26,"userId":101,"giftId":3,"receiverId":102})", {"GiftSent(101 to 102 gift=3)"}},
      {&H::GIFT_SEND_evt, R"({"event":25,"success":true,"giftId":7})", {"onGiftBought(7)"}},
      {&H::GIFT_SEND_evt, R"({"event":25,"success":false,"error":"busy"})", {}},
      {&H::EMOJI_evt, R"({"event":35,"userId":103,"emojiId":5,"chat":false})", {"Emoji(103 5)"}},
      {&H::EMOJI_evt, R"({"event":35,"userId":103,"emojiId":2,"chat":true})", {"ChatDialogue(103 2)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(handle(c.handler, c.payload), c.calls) << c.payload;
  // Must stay ahead of the "notEnough" event below. It shows that the "busy" failure did not ask
  // for the popup.
  EXPECT_FALSE(log.contains("NotEnoughChips"));

  // "notEnough" opens the not-enough-gold popup (here there is no popup hub to open it).
  handle(&H::GIFT_SEND_evt, R"({"event":25,"success":false,"error":"notEnough"})");
  // The popup request leaves no recorded call, so the log line is the evidence that it was made.
  EXPECT_TRUE(log.contains("PopUps.NotEnoughChips: no popup hub exists"));
}

}  // namespace
}  // namespace tess::table
