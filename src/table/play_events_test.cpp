// The events of the deal, the bazar and the play: each with a good payload and with the faults a
// server can send (a bad key skips only its own step, logged; nothing is invented).

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "table/table_handlers_fixture.h"

namespace tess::table {
namespace {

using testing::Calls;
using H = TableEventHandlers;

// One event to feed in and all that is expected of it. `calls` is the complete list of table calls
// in order, so an empty list means the event must not reach the table at all. The texts are plain
// pointers: a payload built at run time must outlive the case that points to it.
struct Case {
  const char* what;
  void (H::*handler)(const link::PayloadMap&);
  const char* payload;
  Calls calls;
  // Null asks for a log with nothing at Warning or above. A given text may be just part of a line,
  // which is why some cases leave out the event's name in front.
  const char* logged = nullptr;  // a text the log must hold
};

// Adds the table-driven check to the shared handlers fixture. Cases looped inside one test share
// one set of handlers, so what those remember, such as the last play state, carries over from case
// to case; separate tests start afresh.
class PlayEventsTest : public testing::TableHandlersTest {
 protected:
  // Sends one event through its handler, then checks the calls that this event alone caused and
  // the log it left behind.
  void run(const Case& c) {
    SCOPED_TRACE(c.what);
    // Without the clear, an error line from the case before would be counted here, or could
    // satisfy this case's `logged` text by accident.
    log.sink().clear();
    EXPECT_EQ(handle(c.handler, c.payload), c.calls);
    if (c.logged) {
      EXPECT_TRUE(log.contains(c.logged)) << "no log line holds: " << c.logged;
      // Exactly one line, even when an event has several faults: the handler has to gather them
      // and write them together. Warnings are not counted here.
      EXPECT_EQ(errorLines(), 1u) << "one error line per bad event";
    } else {
      // A good event may still log below Warning; the offending message is printed when it does
      // not keep to that.
      for (const auto& r : log.sink().records()) EXPECT_LT(r.level, LogLevel::Warning) << r.message;
    }
  }
  // Counts the records from Error level up in what the sink has gathered since its last clear.
  std::size_t errorLines() {
    std::size_t n = 0;
    for (const auto& r : log.sink().records()) n += r.level >= LogLevel::Error ? 1 : 0;
    return n;
  }
};

// A list of `n` letters: the first `n` of the alphabet, then "a" again.
std::string letters(int n) {
  // 32 different letters, the whole set of valid cards, so a list of up to 32 has no repeats and a
  // longer one must have some.
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEF";
  std::string out = "[";
  // The comma goes in front of each entry but the first, so `letters(3)` gives ["a","b","c"] and
  // `letters(0)` an empty list.
  for (int i = 0; i < n; ++i) fmt::format_to(std::back_inserter(out), "{}\"{}\"", i ? "," : "", kLetters[i % 32]);
  return out + "]";
}

// A deal has one good outcome, eight different valid letters passed on in the order received. A
// single bad entry drops the seven good ones too, because a partial hand would leave the table
// showing cards that do not match the deal.
TEST_F(PlayEventsTest, ADealIsTheWholeHandOrNothing) {
  // Nine letters are still all different and valid, so the count is the only fault this payload
  // has.
  const std::string nine = R"({"event":4,"cards":)" + letters(9) + "}";
  // Forty letters wrap round after 32 and repeat "a" to "h". The expected message speaks of the
  // count, not of a card twice, so the length has to be checked before the entries.
  const std::string forty = R"({"event":4,"cards":)" + letters(40) + "}";
  // The wording tells the faults apart: "refused" for a list with wrong contents or for a missing
  // key, "skipped" for a key of the wrong type. An empty list and an absent key also read
  // differently, as 0 cards and as no "cards".
  const Case cases[] = {
      {"a hand of eight",
       &H::GET_CARDS_evt,
       R"({"event":4,"cards":["a","c","h","k","q","u","y","F"]})",
       {"CardsForPlayer(achkquyF start=true)"}},
      {"a letter that is no card",
       &H::GET_CARDS_evt,
       R"({"event":4,"cards":["a","c","h","k","q","G","y","F"]})",
       {},
       "GET_CARDS: \"cards\" holds \"G\", not a card letter; the deal refused"},
      {"an entry that is no text",
       &H::GET_CARDS_evt,
       R"({"event":4,"cards":["a","c","h","k","q",5,"y","F"]})",
       {},
       "GET_CARDS: \"cards\" holds 5, not a card letter; the deal refused"},
      {"a card twice",
       &H::GET_CARDS_evt,
       R"({"event":4,"cards":["a","c","h","k","q","c","y","F"]})",
       {},
       "GET_CARDS: \"cards\" holds \"c\" twice; the deal refused"},
      {"nine cards", &H::GET_CARDS_evt, nine.c_str(), {}, "GET_CARDS: \"cards\" holds 9 cards, not 8; the deal refused"},
      {"forty cards", &H::GET_CARDS_evt, forty.c_str(), {}, "\"cards\" holds 40 cards, not 8"},
      {"seven cards",
       &H::GET_CARDS_evt,
       R"({"event":4,"cards":["a","c","h","k","q","u","y"]})",
       {},
       "\"cards\" holds 7 cards, not 8"},
      {"none", &H::GET_CARDS_evt, R"({"event":4,"cards":[]})", {}, "\"cards\" holds 0 cards, not 8"},
      {"no cards at all", &H::GET_CARDS_evt, R"({"event":4})", {}, "GET_CARDS: no \"cards\"; the deal refused"},
      {"cards that are not a list",
       &H::GET_CARDS_evt,
       R"({"event":4,"cards":"achk"})",
       {},
       "GET_CARDS: \"cards\" is a text, not a list; the deal skipped"},
  };
  // `nine` and `forty` are still in scope here, so the pointers taken from them are valid while
  // the cases run.
  for (const auto& c : cases) run(c);
}

// The log must not grow with the size of a bad payload. Three long lists and one long text each
// have to end in a single line that still says which event and key were at fault.
TEST_F(PlayEventsTest, AHostileListWritesOneLineNamingTheEventAndTheKey) {
  // Ten thousand letters that are no cards: one refusal.
  std::string bad = R"({"event":5,"cards":[)";
  // The entries are bad letters as well, yet the message expected below is about the number of
  // cards: the limit of 8 is applied first, so the letters are not reported one by one.
  for (int i = 0; i < 10000; ++i) bad += i ? ",\"G\"" : "\"G\"";
  bad += "]}";
  EXPECT_EQ(handle(&H::VALID_CARDS_evt, bad), Calls{});
  EXPECT_EQ(errorLines(), 1u);
  EXPECT_TRUE(log.contains("VALID_CARDS: \"cards\" holds 10000 cards, more than 8; the playable cards refused"));

  // Ten thousand announcement offers with a card twice, and as many scores that are no numbers:
  // one error line for the offers, one warning for the score, each naming the event and the key.
  log.sink().clear();
  // The playable cards in this payload are good, so `ValidCards` must still be called although all
  // the offers fail.
  std::string offers = R"({"event":5,"cards":["a"],"announcements":[)";
  for (int i = 0; i < 10000; ++i) offers += i ? R"(,["q","q","r"])" : R"(["q","q","r"])";
  offers += "]}";
  EXPECT_EQ(handle(&H::VALID_CARDS_evt, offers), Calls{"ValidCards([a])"});
  EXPECT_EQ(errorLines(), 1u);
  // Equal faults are folded into one text with a count at its end, instead of being written 10000
  // times.
  EXPECT_TRUE(log.contains("VALID_CARDS: \"announcements\" holds \"q\" twice; that offer skipped (10000 times)"));

  // Needed for the checks by position below: the score's line must be the sink's first and only
  // record.
  log.sink().clear();
  std::string scores = R"({"event":7,"userId":101,"playState":5,"card":"a","score":[)";
  for (int i = 0; i < 10000; ++i) scores += i ? R"(,"x")" : R"("x")";
  scores += "]}";
  // The returned calls are left unchecked here, since this part is about the log alone.
  handle(&H::PLAYED_CARD_evt, scores);
  // An ASSERT, not an EXPECT: the next lines read record 0, which must exist.
  ASSERT_EQ(log.sink().records().size(), 1u);
  EXPECT_EQ(log.sink().records()[0].level, LogLevel::Warning);
  // A score entry that is no integer is a Warning, unlike the Error for a bad card. The text
  // quotes one value and gives the tally, here 10000 of 10000.
  EXPECT_EQ(log.sink().records()[0].message,
            "EXCEPTED:: FormatException: \"x\" is not an integer (PLAYED_CARD \"score\", 10000 of 10000 values)");

  // A single value names its key, and a long text is cut.
  log.sink().clear();
  // 5000 nines and the closing "x" make 5001 characters, the length expected at the end of the
  // line. The "x" is what keeps the text from being a number.
  handle(&H::TALK_evt, R"({"event":12,"userId":101,"value":")" + std::string(5000, '9') + R"(x"})");
  ASSERT_EQ(log.sink().records().size(), 1u);
  const std::string line = log.sink().records()[0].message;
  EXPECT_TRUE(line.starts_with("EXCEPTED:: FormatException: \"9999")) << line;
  EXPECT_TRUE(line.ends_with("(5001 characters) is not an integer (TALK \"value\")")) << line;
}

// The playable cards and the offers are separate steps: a fault in one leaves the other running,
// and a faulty offer leaves its neighbours alone. The cards themselves are all or nothing, like a
// deal, but may number from 0 to 8.
TEST_F(PlayEventsTest, ValidCardsMarkThePlayableOnesAndOfferEachAnnouncementWithItsOwnCards) {
  // An empty list and a missing key both call `ValidCards([])`, which locks the hand. A refused
  // list makes no such call, so a faulty payload must not be turned into an empty list on its way
  // to the table.
  const Case cases[] = {
      {"two offers",
       &H::VALID_CARDS_evt,
       R"({"event":5,"cards":["a","c"],"announcements":[["q","r","s"],["i","j","k","l"]]})",
       {"ValidCards([ac])", "AnnouncementOffer(\"\" [qrs])", "AnnouncementOffer(\"\" [ijkl])"}},
      {"no offers", &H::VALID_CARDS_evt, R"({"event":5,"cards":["B"]})", {"ValidCards([B])"}},
      {"none locks the hand", &H::VALID_CARDS_evt, R"({"event":5,"cards":[]})", {"ValidCards([])"}},
      {"no cards lock the hand", &H::VALID_CARDS_evt, R"({"event":5})", {"ValidCards([])"}},
      {"an unknown letter refuses the list",
       &H::VALID_CARDS_evt,
       R"({"event":5,"cards":["a","?"]})",
       {},
       "VALID_CARDS: \"cards\" holds \"?\", not a card letter; the playable cards refused"},
      {"a card twice refuses the list",
       &H::VALID_CARDS_evt,
       R"({"event":5,"cards":["a","b","a"]})",
       {},
       "VALID_CARDS: \"cards\" holds \"a\" twice; the playable cards refused"},
      {"an offer with an unknown letter is skipped whole",
       &H::VALID_CARDS_evt,
       R"({"event":5,"cards":["a"],"announcements":[["q","r","?"],["y","z","A"]]})",
       {"ValidCards([a])", "AnnouncementOffer(\"\" [yzA])"},
       "VALID_CARDS: \"announcements\" holds \"?\", not a card letter; that offer skipped"},
      {"bad cards skip only the marking",
       &H::VALID_CARDS_evt,
       R"({"event":5,"cards":{"a":1},"announcements":[["q","r","s"]]})",
       {"AnnouncementOffer(\"\" [qrs])"},
       "VALID_CARDS: \"cards\" is a dictionary, not a list; the playable cards skipped"},
      {"a bad offer skips only itself",
       &H::VALID_CARDS_evt,
       R"({"event":5,"cards":["a"],"announcements":["qrs",["y","z","A"]]})",
       {"ValidCards([a])", "AnnouncementOffer(\"\" [yzA])"},
       "\"announcements\" is a text, not a list of card letters; that offer skipped"},
  };
  for (const auto& c : cases) run(c);
}

// The timeout arrives in milliseconds and is handed on in seconds as a fraction: 15000 becomes 15
// and 7500 becomes 7.5, so integer division would fail the last case.
TEST_F(PlayEventsTest, NextStartsAPhaseWithItsStateAndTurnTimeInSeconds) {
  // The presence of "bazarState" alone makes it the bazar, but "playState" wins as the number
  // passed on: with 40 and 61 both given, the call holds state=61 and bazar=true.
  const Case cases[] = {
      {"the bazar",
       &H::NEXT_evt,
       R"({"event":30,"userId":101,"startFrom":101,"bazarState":40,"timeout":15000})",
       {"Next(user=101 start=101 state=40 timeout=15 bazar=true)"}},
      {"the play",
       &H::NEXT_evt,
       R"({"event":30,"userId":102,"startFrom":102,"playState":61,"timeout":15000})",
       {"Next(user=102 start=102 state=61 timeout=15 bazar=false)"}},
      {"both states: the bazar, with the play's state",
       &H::NEXT_evt,
       R"({"event":30,"userId":102,"startFrom":0,"bazarState":40,"playState":61,"timeout":7500})",
       {"Next(user=102 start=0 state=61 timeout=7.5 bazar=true)"}},
  };
  for (const auto& c : cases) run(c);
}

// One event can hold two steps, the bid and, under "bazarFinish", the contract. The bid goes
// first, and a fault in either must not hold back the other.
TEST_F(PlayEventsTest, TalkHandsOverTheBidAndThenTheContractWhenTheBazarIsOver) {
  // Absent keys read as 0 or false without a log line. "nextUsers" fills two slots: [102] gives
  // 102,0 and [101,103] gives both, while three entries give 0,0 rather than the first two. Faults
  // inside the finish are named by their path, as in "bazarFinish.isContra".
  const Case cases[] = {
      {"a number bid",
       &H::TALK_evt,
       R"({"event":12,"userId":101,"value":9,"suit":2,"isCapout":false,"pass":false,"timeout":15000,)"
       R"("nextUsers":[102],"botCount":3,"isBot":false,"state":41})",
       {"Talked(user=101 value=9 suit=2 capout=false pass=false contra=false recontra=false next=102,0 timeout=15 "
        "state=41 bot=false bots=3)"}},
      {"a contra with both answerers",
       &H::TALK_evt,
       R"({"event":12,"userId":102,"isContra":true,"pass":false,"timeout":15000,"nextUsers":[101,103],"state":44})",
       {"Talked(user=102 value=0 suit=0 capout=false pass=false contra=true recontra=false next=101,103 "
        "timeout=15 state=44 bot=false bots=0)"}},
      {"three next users are none",
       &H::TALK_evt,
       R"({"event":12,"userId":102,"nextUsers":[101,103,104]})",
       {"Talked(user=102 value=0 suit=0 capout=false pass=false contra=false recontra=false next=0,0 timeout=0 "
        "state=0 bot=false bots=0)"}},
      {"the closing pass",
       &H::TALK_evt,
       R"({"event":12,"userId":104,"pass":true,"nextUsers":[],"state":47,"bazarFinish":{"userId":101,)"
       R"("contractValue":9,"contractSuit":2,"isCapout":false,"fourPass":false,"isContra":{"userId":102}}})",
       {"Talked(user=104 value=0 suit=0 capout=false pass=true contra=false recontra=false next=0,0 timeout=0 "
        "state=47 bot=false bots=0)",
        "FirstPlay(user=101 value=9 suit=2 capout=false contra=true:102 recontra=false:0 fourPass=false)"}},
      {"four passes",
       &H::TALK_evt,
       R"({"event":12,"userId":104,"pass":true,"state":47,"bazarFinish":{"userId":0,"contractValue":0,)"
       R"("contractSuit":4,"fourPass":true}})",
       {"Talked(user=104 value=0 suit=0 capout=false pass=true contra=false recontra=false next=0,0 timeout=0 "
        "state=47 bot=false bots=0)",
        "FirstPlay(user=0 value=0 suit=4 capout=false contra=false:0 recontra=false:0 fourPass=true)"}},
      {"a pass that is no boolean skips the bid, not the contract",
       &H::TALK_evt,
       R"({"event":12,"userId":104,"pass":"yes","bazarFinish":{"userId":101,"contractValue":9,"contractSuit":1}})",
       {"FirstPlay(user=101 value=9 suit=1 capout=false contra=false:0 recontra=false:0 fourPass=false)"},
       "TALK: \"pass\" is a text, not a boolean; the bid skipped"},
      {"next users that are no list skip the bid, not the contract",
       &H::TALK_evt,
       R"({"event":12,"userId":104,"pass":true,"nextUsers":102,"bazarFinish":{"userId":101,"contractValue":9}})",
       {"FirstPlay(user=101 value=9 suit=0 capout=false contra=false:0 recontra=false:0 fourPass=false)"},
       "TALK: \"nextUsers\" is an integer, not a list; the bid skipped"},
      {"a finish that is no dictionary skips the contract only",
       &H::TALK_evt,
       R"({"event":12,"userId":104,"pass":true,"state":47,"bazarFinish":"done"})",
       {"Talked(user=104 value=0 suit=0 capout=false pass=true contra=false recontra=false next=0,0 timeout=0 "
        "state=47 bot=false bots=0)"},
       "TALK: \"bazarFinish\" is a text, not a dictionary; the contract skipped"},
      {"a contra sayer of no kind skips the contract only",
       &H::TALK_evt,
       R"({"event":12,"userId":104,"pass":true,"state":47,"bazarFinish":{"userId":101,"isContra":102}})",
       {"Talked(user=104 value=0 suit=0 capout=false pass=true contra=false recontra=false next=0,0 timeout=0 "
        "state=47 bot=false bots=0)"},
       "TALK: \"bazarFinish.isContra\" is an integer, not a dictionary or a boolean; the contract skipped"},
  };
  for (const auto& c : cases) run(c);
}

// On the bid itself the flag is judged by presence, not by truth: 0 and an empty dictionary count
// as a contra too. Reading it as a plain boolean or number would break those rows.
TEST_F(PlayEventsTest, AContraFlagThatIsFalseOrNullIsNoContraAnyOtherValueIsOne) {
  const std::pair<const char*, bool> flags[] = {
      {"false", false}, {"null", false}, {"true", true}, {"1", true}, {"0", true}, {"\"yes\"", true}, {"{}", true},
  };
  for (const auto& [value, contra] : flags) {
    SCOPED_TRACE(value);
    // The doubled braces are literal ones for `fmt`, and {0} puts the same value into both flags,
    // so each row tests contra and recontra alike.
    handle(&H::TALK_evt, fmt::format(R"({{"event":12,"userId":102,"isContra":{0},"isRecontra":{0}}})", value));
    EXPECT_EQ(table.talk.isContra, contra);
    EXPECT_EQ(table.talk.isRecontra, contra);
  }
}

// Within "bazarFinish" the sayer may come as a dictionary with a user or as a bare boolean. True
// means said by user 0, the mark for unknown, while a dictionary naming user 0 means that nobody
// said it.
TEST_F(PlayEventsTest, AClosedBazarsContraAsABooleanIsSaidWithTheSayerUnknown) {
  const std::tuple<const char*, bool, int> sayers[] = {
      {"true", true, 0},  {"false", false, 0}, {R"({"userId":57})", true, 57}, {R"({"userId":0})", false, 0},
      {"null", false, 0},
  };
  for (const auto& [value, said, user] : sayers) {
    SCOPED_TRACE(value);
    // Resets what the table recorded, so a row cannot pass on the contract left by the row before
    // if the handler makes no call.
    table.contract = {};
    handle(&H::TALK_evt,
           fmt::format(R"({{"event":12,"userId":104,"pass":true,"bazarFinish":{{"userId":101,"isContra":{0},)"
                       R"("isRecontra":{0}}}}})",
                       value));
    // The row with user 57 must give true and 57 for contra and recontra both, as one value was
    // put into both keys.
    EXPECT_EQ(table.contract.isContra, said);
    EXPECT_EQ(table.contract.contraUser, user);  // never user 1 for a bare true
    EXPECT_EQ(table.contract.isRecontra, said);
    EXPECT_EQ(table.contract.recontraUser, user);
  }
}

// Here "status" decides, not the user: a recontra with status false and user 101 comes out as
// false:0, its user dropped. A bare boolean, accepted in the finish of a TALK, is a fault in this
// event and costs the whole contract.
TEST_F(PlayEventsTest, FirstPlayReadsTheSayersFromTheirStatus) {
  const Case cases[] = {
      {"contra said, recontra not",
       &H::FIRST_PLAY_evt,
       R"({"event":23,"userId":101,"value":9,"suit":2,"isCapout":false,"isContra":{"status":true,"userId":102},)"
       R"("isRecontra":{"status":false,"userId":101}})",
       {"FirstPlay(user=101 value=9 suit=2 capout=false contra=true:102 recontra=false:0 fourPass=false)"}},
      {"no contra at all",
       &H::FIRST_PLAY_evt,
       R"({"event":23,"userId":103,"value":25,"suit":4,"isCapout":true})",
       {"FirstPlay(user=103 value=25 suit=4 capout=true contra=false:0 recontra=false:0 fourPass=false)"}},
      {"a contra that is no dictionary",
       &H::FIRST_PLAY_evt,
       R"({"event":23,"userId":101,"value":9,"suit":2,"isContra":true})",
       {},
       "FIRST_PLAY: \"isContra\" is a boolean, not a dictionary; the contract skipped"},
  };
  for (const auto& c : cases) run(c);
}

// The card is handed over first, then the score or the words, then the turn, and after it the
// shown announcements or the closed trick. The calls are compared as an ordered list, so moving a
// step breaks these cases.
TEST_F(PlayEventsTest, APlayedCardHandsOverEveryStepInOrder) {
  // The blot text is appended to the declared words and can also stand alone. Shown announcements
  // go to the first of "users", 102, not to the player of the card, and start at index times 2 s:
  // 0, 2 and 4. Without "score" there is no score call, but without "users" the turn still starts,
  // for user 0.
  const Case cases[] = {
      {"the card that closes a trick",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":104,"playState":58,"card":"C","botCount":3,"isBot":true,"score":[4,2],)"
       R"("users":[102,103,104,101],"timeout":15000,"hand":{"cards":["y","A","B","C"],"winnerUser":102,)"
       R"("startFrom":0}})",
       {"CardPlayed([C] user=104 state=58 bot=true bots=3)", "UpdateRoundScore(4,2)", "Play(102 timeout=15)",
        "LastHandCards([yABC] winner=102 from=0)"}},
      {"words and blot",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":101,"playState":50,"card":"a","declareAnnouncementWords":["tierce"],"isBlot":"blot",)"
       R"("users":[102],"timeout":15000})",
       {"CardPlayed([a] user=101 state=50 bot=false bots=0)", "AnnouncementPublish(101 tierce,blot)",
        "Play(102 timeout=15)"}},
      {"only reblot",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":101,"playState":51,"card":"b","isBlot":"reblot","users":[102],"timeout":15000})",
       {"CardPlayed([b] user=101 state=51 bot=false bots=0)", "AnnouncementPublish(101 reblot)",
        "Play(102 timeout=15)"}},
      {"three shown announcements, 2 s apart on the next seat",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":101,"playState":52,"card":"c","users":[102],"timeout":15000,)"
       R"("showAnnouncements":[["q","r","s"],["i","j","k","l"],["y","z","A"]]})",
       {"CardPlayed([c] user=101 state=52 bot=false bots=0)", "Play(102 timeout=15)",
        "AnnouncementShow(102 after=0 [qrs])", "AnnouncementShow(102 after=2 [ijkl])",
        "AnnouncementShow(102 after=4 [yzA])"}},
      {"no users still starts the turn step, for user 0",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":101,"playState":53,"card":"d"})",
       {"CardPlayed([d] user=101 state=53 bot=false bots=0)", "Play(0 timeout=0)"}},
  };
  for (const auto& c : cases) run(c);
}

// Each key feeds its own step, so a fault drops that step and the others keep their order. The
// exception is "users": the shown announcements need the next seat from it, so they go together
// with the turn.
TEST_F(PlayEventsTest, ABadKeyOfAPlayedCardSkipsOnlyItsStep) {
  // A trick must have exactly four different valid letters and a "startFrom" of 0 to 3, or it is
  // dropped whole. Two faults in one event are joined by " | " in a single line. A skipped
  // announcement keeps its time slot: with 7 at index 0, the good one at index 1 still starts
  // after 2 s.
  const Case cases[] = {
      {"a card that is no letter: the rest still runs",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":104,"playState":58,"card":"G","score":[4,2],"users":[102],"timeout":15000})",
       {"UpdateRoundScore(4,2)", "Play(102 timeout=15)"},
       "PLAYED_CARD: \"card\" is \"G\", not a card letter; the card of user 104 skipped"},
      {"a card that is missing",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":104,"playState":58,"users":[102]})",
       {"Play(102 timeout=0)"},
       "PLAYED_CARD: \"card\" is missing, not a card letter; the card of user 104 skipped"},
      {"words that are no list",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":101,"playState":50,"card":"a","declareAnnouncementWords":"tierce","isBlot":"blot",)"
       R"("users":[102]})",
       {"CardPlayed([a] user=101 state=50 bot=false bots=0)", "Play(102 timeout=0)"},
       "\"declareAnnouncementWords\" is a text, not a list; the announcement words skipped"},
      {"a score that is no list",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":101,"playState":50,"card":"a","score":"4:2","users":[102]})",
       {"CardPlayed([a] user=101 state=50 bot=false bots=0)", "Play(102 timeout=0)"},
       "\"score\" is a text, not a list; the round score skipped"},
      {"users that are no list skip the turn and the shown announcements",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":101,"playState":50,"card":"a","users":102,"showAnnouncements":[["q","r","s"]],)"
       R"("hand":{"cards":["a","b","c","d"],"winnerUser":101,"startFrom":0}})",
       {"CardPlayed([a] user=101 state=50 bot=false bots=0)", "LastHandCards([abcd] winner=101 from=0)"},
       "\"users\" is an integer, not a list; the next turn skipped"},
      {"a hand that is no dictionary loses the trick only",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":104,"playState":58,"card":"C","score":[4,2],"users":[102],"hand":["y","A","B","C"]})",
       {"CardPlayed([C] user=104 state=58 bot=false bots=0)", "UpdateRoundScore(4,2)", "Play(102 timeout=0)"},
       "PLAYED_CARD: \"hand\" is a list, not a dictionary; the trick skipped"},
      {"a trick with a letter that is no card",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":104,"playState":58,"card":"C","users":[102],"hand":{"cards":["y","A","?","C"],)"
       R"("winnerUser":102,"startFrom":0}})",
       {"CardPlayed([C] user=104 state=58 bot=false bots=0)", "Play(102 timeout=0)"},
       "PLAYED_CARD: \"hand.cards\" holds \"?\", not a card letter; the trick skipped"},
      {"a trick with a card twice",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":104,"playState":58,"card":"C","users":[102],"hand":{"cards":["y","A","y","C"],)"
       R"("winnerUser":102,"startFrom":0}})",
       {"CardPlayed([C] user=104 state=58 bot=false bots=0)", "Play(102 timeout=0)"},
       "PLAYED_CARD: \"hand.cards\" holds \"y\" twice; the trick skipped"},
      {"a trick of three cards",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":104,"playState":58,"card":"C","users":[102],"hand":{"cards":["y","A","C"],)"
       R"("winnerUser":102,"startFrom":0}})",
       {"CardPlayed([C] user=104 state=58 bot=false bots=0)", "Play(102 timeout=0)"},
       "PLAYED_CARD: \"hand.cards\" holds 3 cards, not 4; the trick skipped"},
      {"a trick led by no seat",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":104,"playState":58,"card":"C","users":[102],"hand":{"cards":["y","A","B","C"],)"
       R"("winnerUser":102,"startFrom":4}})",
       {"CardPlayed([C] user=104 state=58 bot=false bots=0)", "Play(102 timeout=0)"},
       "PLAYED_CARD: \"hand.startFrom\" 4 is not a seat 0 to 3; the trick skipped"},
      {"two bad keys: one line with both",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":104,"playState":58,"card":"C","score":"4:2","users":[102],"hand":["y","A","B","C"]})",
       {"CardPlayed([C] user=104 state=58 bot=false bots=0)", "Play(102 timeout=0)"},
       "PLAYED_CARD: \"score\" is a text, not a list; the round score skipped | \"hand\" is a list, not a "
       "dictionary; the trick skipped"},
      {"a bad shown announcement skips only itself, keeping the others' times",
       &H::PLAYED_CARD_evt,
       R"({"event":7,"userId":101,"playState":52,"card":"c","users":[102],"showAnnouncements":[7,["y","z","A"]]})",
       {"CardPlayed([c] user=101 state=52 bot=false bots=0)", "Play(102 timeout=0)",
        "AnnouncementShow(102 after=2 [yzA])"},
       "\"showAnnouncements\" is an integer, not a list of card letters; that announcement skipped"},
  };
  for (const auto& c : cases) run(c);
}

// The handlers remember the last state across events, and a played card with an unusable or absent
// state falls back on it. The order of the calls in this test therefore matters.
TEST_F(PlayEventsTest, APlayStateThatIsNoNumberKeepsTheStateBefore) {
  // Sets the remembered state to 61, so the fallback below can be told from a default of 0.
  handle(&H::NEXT_evt, R"({"event":30,"userId":102,"startFrom":102,"playState":61,"timeout":15000})");
  EXPECT_EQ(handle(&H::PLAYED_CARD_evt, R"({"event":7,"userId":102,"playState":"late","card":"a","users":[103]})"),
            (Calls{"CardPlayed([a] user=102 state=61 bot=false bots=0)", "Play(103 timeout=0)"}));
  // A bad state does not cost the card: it is still played, with 61, and the line says which value
  // was kept.
  EXPECT_TRUE(log.contains("PLAYED_CARD: \"playState\" \"late\" is not a number; the state stays 61"));

  // A number given as text is the number.
  EXPECT_EQ(handle(&H::PLAYED_CARD_evt, R"({"event":7,"userId":103,"playState":"62","card":"b"})"),
            (Calls{"CardPlayed([b] user=103 state=62 bot=false bots=0)", "Play(0 timeout=0)"}));
  // No "playState" at all: the 62 read from text just before must have been stored, not merely
  // passed on.
  EXPECT_EQ(handle(&H::PLAYED_CARD_evt, R"({"event":7,"userId":104,"card":"c"})"),
            (Calls{"CardPlayed([c] user=104 state=62 bot=false bots=0)", "Play(0 timeout=0)"}));
  // The absent key must leave the memory as it was, not reset it.
  EXPECT_EQ(handlers->lastState(), 62);
}

// The same words and score as in a played card, sent as events of their own. A missing
// "roundScore" differs from a missing "score" there: it still makes the call, with an empty list.
TEST_F(PlayEventsTest, PublicAnnouncementsAndRoundScores) {
  // Words come before the blot in one joined list. With neither key there is nothing to publish,
  // so no call and no warning is expected.
  const Case cases[] = {
      {"words then blot",
       &H::ANNOUNCEMENT_PUBLIC_evt,
       R"({"event":19,"userId":103,"declareAnnouncementWords":["quarte","4x"],"isBlot":"blot"})",
       {"AnnouncementPublish(103 quarte,4x,blot)"}},
      {"neither key does nothing", &H::ANNOUNCEMENT_PUBLIC_evt, R"({"event":19,"userId":103})", {}},
      {"a round score", &H::UPDATE_ROUNDE_SCORE_evt, R"({"event":11,"roundScore":[12,6]})", {"UpdateRoundScore(12,6)"}},
      {"no round score passes an empty one", &H::UPDATE_ROUNDE_SCORE_evt, R"({"event":11})", {"UpdateRoundScore()"}},
      {"a round score that is no list",
       &H::UPDATE_ROUNDE_SCORE_evt,
       R"({"event":11,"roundScore":12})",
       {},
       "UPDATE_ROUND_SCORE: \"roundScore\" is an integer, not a list; the round score skipped"},
  };
  for (const auto& c : cases) run(c);
}

}  // namespace
}  // namespace tess::table
