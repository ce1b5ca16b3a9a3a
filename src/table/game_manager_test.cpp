// The table controller against its entry points, on the shipped table template and a manual clock.
#include <gtest/gtest.h>

#include "table/game_end.h"
#include "table/table_test_world.h"

namespace tess::table::testing {
namespace {

// Server seats [104, 101, 102, 103] with the player 101 at seat 1: 102 is on the left, 103 at the
// top (the partner) and 104 on the right. Team of the player: seats 1 and 3.
constexpr int kLeft = 102;
constexpr int kTop = 103;
constexpr int kRight = 104;

// A missing node counts as hidden. Just the node's own active flag is read, so a hidden parent
// does not matter.
bool shown(const scene::NodeHandle& h) { return h.get() && h->activeSelf(); }

// The seat helpers dereference their handles without a test, so they need a table whose four seats
// exist. The builders below fill in the talk messages with a fixed state and time-out, leaving
// each test to name the speaker, the bid and who comes next.
struct GameManagerTest : TableWorld {
  User& bottom() { return *game->bottomUser.get(); }
  User& left() { return *game->leftUser.get(); }
  User& top() { return *game->topUser.get(); }
  User& right() { return *game->rightUser.get(); }

  // `next` names the users to speak next; the tests put 0 in the second place when just one is to
  // speak.
  Talk bid(int userId, int number, int suit, std::array<int, 2> next) {
    Talk t;
    t.state = 41;
    t.userId = userId;
    t.talkNumber = number;
    t.cardType = suit;
    t.nextUsers = next;
    t.timeout = 15;
    return t;
  }
  // A pass is a bid message with number and suit 0, told apart by its flag. A contra is built the
  // same way.
  Talk pass(int userId, std::array<int, 2> next) {
    Talk t = bid(userId, 0, 0, next);
    t.Pass = true;
    return t;
  }
  Talk contra(int userId, std::array<int, 2> next) {
    Talk t = bid(userId, 0, 0, next);
    t.isContra = true;
    return t;
  }
};

TEST_F(GameManagerTest, SeatsThePlayersWithTheLocalPlayerAtTheBottomAndGreetsInTurn) {
  seat();
  EXPECT_EQ(bottom().id, kPlayer);
  EXPECT_EQ(left().id, kLeft);
  EXPECT_EQ(top().id, kTop);
  EXPECT_EQ(right().id, kRight);
  EXPECT_EQ(bottom().team, top().team);
  EXPECT_NE(bottom().team, left().team);
  // The index is the server's seat number, not the place on the screen: 104 is first in the
  // server's list and is shown on the right. An unknown id gives -1.
  EXPECT_EQ(game->getUserIndexById(kRight), 0);
  EXPECT_EQ(game->getUserIndexById(999), -1);
  EXPECT_EQ(left()._username->nameText(), "Bob");

  // The greeting: bottom, left, top, right, 0.2 s apart.
  game->setUsers([&] {
    Seating s;
    s.usersList = kSeats;
    return s;
  }());
  clock.step(1);
  EXPECT_EQ(bottom().cloudShown(), "Hello");
  EXPECT_EQ(left().cloudShown(), "");
  // The clock now stands 0.2 s into the round of greetings: the left seat's turn has come, the top
  // seat's comes at 0.4 s. The next advance reaches 0.6 s, the right seat's turn.
  clock.advance(0.2);
  EXPECT_EQ(left().cloudShown(), "Hello");
  EXPECT_EQ(top().cloudShown(), "");
  clock.advance(0.4);
  EXPECT_EQ(right().cloudShown(), "Hello");
  clock.advance(2.5);
  EXPECT_EQ(right().cloudShown(), "") << "a greeting hides by itself";
}

TEST_F(GameManagerTest, ASeatListWithoutTheLocalPlayerSeatsNobody) {
  seat();
  Seating s;
  // The local player 101 is not in this list, so it is rejected as a whole and the old seating
  // stays: 102 keeps index 2.
  s.usersList = {1, 2, 3, 4};
  game->setUsers(s);
  EXPECT_EQ(bottom().id, kPlayer);
  EXPECT_EQ(game->getUserIndexById(kLeft), 2);
  EXPECT_FALSE(errors().empty());
}

TEST_F(GameManagerTest, NextMarksTheFirstSpeakerAndOpensTheBidPanelOnlyForThePlayer) {
  seat();
  deal({"a", "b", "c", "d", "e", "f", "g", "h"});
  // It is the left seat's turn, so his timer runs but the local bid panel stays closed. The state
  // is taken over all the same.
  game->Next(kLeft, 0, 40, 15, true);
  EXPECT_TRUE(shown(left().firstSignGameobject)) << "startFrom 0: the seat of userId";
  EXPECT_TRUE(left().timerRunning());
  EXPECT_FALSE(menu->talkMenuOpen());
  EXPECT_EQ(game->state, 40);

  game->Next(kPlayer, kPlayer, 42, 15, true);
  EXPECT_TRUE(menu->talkMenuOpen());
  EXPECT_TRUE(bottom().timerRunning());
}

TEST_F(GameManagerTest, ContraIsOfferedOutOfTurnOnlyAgainstTheOpponentsNumberBid) {
  seat();
  deal({"a", "b", "c", "d", "e", "f", "g", "h"});

  // The left seat is of the other team, so contra is offered although it is the top seat's turn.
  // The panel's number moves one above the bid, from 9 to 10.
  game->Talked(bid(kLeft, 9, 2, {kTop, 0}));
  EXPECT_TRUE(menu->contraOpen()) << "a number bid of the left seat, the top seat to speak";
  EXPECT_EQ(left().cloudShown(), User::bidText(9, 2, false));
  EXPECT_EQ(menu->number, 10);
  EXPECT_TRUE(top().timerRunning());
  EXPECT_FALSE(left().timerRunning());

  game->Talked(bid(kTop, 10, 1, {kRight, 0}));
  EXPECT_FALSE(menu->contraOpen()) << "the partner's bid";

  // The turn comes to the player, so the bid panel opens. The pass does not replace the partner's
  // 10 as the last number bid, so there is still nothing to contra.
  game->Talked(pass(kRight, {kPlayer, 0}));
  EXPECT_TRUE(menu->talkMenuOpen());
  EXPECT_FALSE(menu->contraOpen());
  EXPECT_EQ(right().cloudShown(), "Pass");

  // The player bids: the menu closes on the echo; a pass by an opponent then offers no contra.
  game->Talked(bid(kPlayer, 11, 0, {kLeft, 0}));
  EXPECT_FALSE(menu->talkMenuOpen());
  // The last number bid is the player's own 11, and a pass by an opponent does not change whose
  // bid it is.
  game->Talked(pass(kLeft, {kTop, 0}));
  EXPECT_FALSE(menu->contraOpen());
}

TEST_F(GameManagerTest, ANewDealForgetsTheLastRoundsBidder) {
  seat();
  deal({"a", "b", "c", "d", "e", "f", "g", "h"});
  // Leaves team 0 as the last bidder, which is what the next deal has to clear.
  game->Talked(bid(kLeft, 9, 2, {kTop, 0}));
  EXPECT_TRUE(menu->contraOpen());

  deal({"i", "j", "k", "l", "m", "n", "o", "p"});
  // No number bid yet in this bazar: a pass by the partner offers no contra.
  game->Talked(pass(kTop, {kRight, 0}));
  // -1 stands for no bidder in this bazar. Had the left seat's 9 been remembered, the partner's
  // pass would have offered contra against it.
  EXPECT_EQ(game->lastOrderTeam, -1);
  EXPECT_FALSE(menu->contraOpen());
}

TEST_F(GameManagerTest, AfterAContraOnlyTheTwoAnsweringSeatsKeepTheirTimers) {
  seat();
  deal({"a", "b", "c", "d", "e", "f", "g", "h"});
  game->Talked(bid(kLeft, 9, 2, {kTop, 0}));

  // The player's team says contra; the left seat's team (left and right) may answer.
  game->Talked(contra(kTop, {kRight, kLeft}));
  EXPECT_EQ(top().cloudShown(), "Contra");
  EXPECT_FALSE(top().timerRunning());
  // Both answering seats have running timers at once, unlike in normal turns where just one seat
  // is to speak.
  EXPECT_TRUE(right().timerRunning());
  EXPECT_TRUE(left().timerRunning());
  // Recontra belongs to the team that was contraed. Here the player's own partner said contra, so
  // neither button is offered.
  EXPECT_FALSE(menu->recontraOpen());
  EXPECT_FALSE(menu->contraOpen());
}

TEST_F(GameManagerTest, TheTopSeatKeepsItsTimerWhenItIsToAnswerAContra) {
  seat();
  deal({"a", "b", "c", "d", "e", "f", "g", "h"});
  // The partner's bid makes the player's team the one that answers the contra, which is why the
  // recontra button opens at the end of this test.
  game->Talked(bid(kTop, 9, 2, {kRight, 0}));
  game->Talked(contra(kRight, {kTop, kPlayer}));
  EXPECT_TRUE(top().timerRunning()) << "the first to answer";
  EXPECT_TRUE(bottom().timerRunning());
  EXPECT_FALSE(right().timerRunning());
  EXPECT_TRUE(menu->recontraOpen());
}

TEST_F(GameManagerTest, TheContractMarksTrumpsAndSigns) {
  seat();
  deal({"q", "r", "a", "b", "i", "j", "y", "z"});
  Contract c;
  c.userId = kLeft;
  c.talkNumber = 9;
  c.cardType = 2;
  c.contraUser = kPlayer;
  game->FirstPlay(c);
  // Trumps are marked across the suit: its first and last cards, 0 and 7, are both checked, and a
  // card of suit 0 shows that other suits stay unmarked.
  EXPECT_TRUE(cards->card({2, 0})->isTrump);
  EXPECT_TRUE(cards->card({2, 7})->isTrump);
  EXPECT_FALSE(cards->card({0, 0})->isTrump);
  EXPECT_TRUE(shown(bottom().contraSignGameobject));
  EXPECT_TRUE(shown(left().talkedGameobject));
  EXPECT_FALSE(menu->talkMenuOpen());

  // Contra said, sayer unknown: no seat shows it (never the user with id 1).
  deal({"q", "r", "a", "b", "i", "j", "y", "z"});
  // Removes the contra sign the first contract put on the player's seat, so that the check below
  // sees just what the second contract does.
  for (User* u : {&bottom(), &left(), &top(), &right()}) u->ClearSigns();
  // Names no contra user although isContra is set.
  Contract unknown;
  unknown.userId = kTop;
  unknown.talkNumber = 16;
  unknown.cardType = kNoTrump;
  unknown.isContra = true;
  game->FirstPlay(unknown);
  for (User* u : {&bottom(), &left(), &top(), &right()}) EXPECT_FALSE(shown(u->contraSignGameobject));
  EXPECT_FALSE(cards->card({2, 0})->isTrump) << "no trump marks nothing";
}

TEST_F(GameManagerTest, FourPassesMarkNoTrump) {
  seat();
  deal({"q", "r", "a", "b", "i", "j", "y", "z"});
  Contract four;
  four.isFourPass = true;  // the suit left at its default 0 must not mark hearts
  game->FirstPlay(four);
  // Card 0/0 belongs to suit 0, the very suit the default value would have marked.
  EXPECT_FALSE(cards->card({0, 0})->isTrump);
}

TEST_F(GameManagerTest, APressedCardIsSentAndConfirmedOrReplacedByTheServersCard) {
  seat();
  deal({"a", "b", "c", "d", "e", "f", "g", "h"});
  // Sets the state to 60, which the move sent below carries as "s60".
  game->Next(kPlayer, kPlayer, 60, 15, false);
  game->ValidCards({{0, 1}, {0, 2}});
  cards->card({0, 2})->onPointerDown(*std::make_unique<scene::PointerEvent>());
  ASSERT_EQ(sender.sent, (std::vector<std::string>{"card 0/2 r1 s60"}));
  // The card goes to the board on the press, before any answer. It is held as pending so that the
  // server's echo can confirm it or put it back.
  EXPECT_EQ(cards->pendingCard(), (Card{0, 2}));
  EXPECT_EQ(cards->board(), (CardList{{0, 2}}));
  EXPECT_FALSE(cards->card({0, 1})->interactable) << "one press plays one card";

  // The server played another card for the player (a time-out): the pressed card goes back.
  game->CardPlayed({0, 1}, kPlayer, 61, false, 3);
  EXPECT_EQ(cards->board(), (CardList{{0, 1}}));
  // The pressed 0/2 returns to its sorted place and the server's 0/1 has left, so seven of the
  // eight cards remain.
  EXPECT_EQ(cards->hand(), (CardList{{0, 0}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}}));
  EXPECT_FALSE(cards->pendingCard());
  EXPECT_EQ(game->state, 61);

  // Next trick: the server confirms the pressed card; nothing moves.
  game->ValidCards({{0, 7}});
  cards->card({0, 7})->onPointerDown(*std::make_unique<scene::PointerEvent>());
  clock.advance(0.5);
  // Taken after half a second, when the card has come to rest. The position is compared again half
  // a second after the confirmation, so a movement started a second time would show.
  const scene::Vec3 landed = cards->card({0, 7})->node().transform().worldPosition();
  game->CardPlayed({0, 7}, kPlayer, 62, false, 3);
  clock.advance(0.5);
  EXPECT_EQ(cards->card({0, 7})->node().transform().worldPosition(), landed);
  EXPECT_FALSE(cards->pendingCard());
}

TEST_F(GameManagerTest, ACardThatCannotBeSentGoesBackToTheHand) {
  seat();
  deal({"a", "b", "c", "d", "e", "f", "g", "h"});
  game->ValidCards({{0, 3}, {0, 4}});
  // Makes the sender refuse moves, so the press below cannot reach the server and has to be
  // undone.
  sender.channel = false;
  cards->card({0, 3})->onPointerDown(*std::make_unique<scene::PointerEvent>());
  EXPECT_TRUE(sender.sent.empty());
  EXPECT_TRUE(cards->board().empty());
  EXPECT_FALSE(cards->pendingCard());
  EXPECT_EQ(cards->hand().size(), 8u);
  // The press had locked the cards; undoing it restores the last allowed list, 0/3 and 0/4, and
  // does not unlock the rest of the hand.
  EXPECT_TRUE(cards->card({0, 3})->interactable) << "the allowed cards are playable again";
  EXPECT_TRUE(cards->card({0, 4})->interactable);
  EXPECT_FALSE(cards->card({0, 5})->interactable);
  EXPECT_FALSE(errors().empty());
}

TEST_F(GameManagerTest, APlayableListNamingACardNotInTheHandLeavesTheMarksAsTheyWere) {
  seat();
  deal({"a", "b", "c", "d", "e", "f", "g", "h"});
  game->ValidCards({{0, 1}});
  // 1/0 is not in the hand, so the whole list is refused. 0/0 is in the hand and still does not
  // become playable.
  game->ValidCards({{1, 0}, {0, 0}});
  EXPECT_FALSE(cards->card({1, 0})->interactable);
  EXPECT_FALSE(cards->card({0, 0})->interactable);
  EXPECT_TRUE(cards->card({0, 1})->interactable) << "the marks before it stay";
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(GameManagerTest, AClosedTrickIsShownBySeatAndCollectedByItsWinner) {
  seat();
  deal({"a", "b", "c", "d", "e", "f", "g", "h"});
  game->CardPlayed({2, 0}, kLeft, 50, true, 3);
  game->CardPlayed({2, 1}, kTop, 51, true, 3);
  game->CardPlayed({2, 2}, kRight, 52, true, 3);
  game->CardPlayed({0, 0}, kPlayer, 53, false, 3);
  // Led by server seat 2 (the left seat): [seat2, seat3, seat0, seat1].
  game->LastHandCards({{2, 0}, {2, 1}, {2, 2}, {0, 0}}, kTop, 2);
  // The images lie in groups of four, one slot for each server seat, so slot s of group g is 4 * g
  // + s. The cards arrive in playing order from seat 2: 2/0 goes to slot 2, 2/1 to slot 3, 2/2 to
  // slot 0 and 0/0 to slot 1. The winner at the top is server seat 3, so slot 3 has the
  // background.
  const int g = menu->lastShowCard;
  EXPECT_EQ(menu->showCardImages[static_cast<std::size_t>(4 * g + 0)]->spriteName(), "card/spades/9");
  EXPECT_EQ(menu->showCardImages[static_cast<std::size_t>(4 * g + 1)]->spriteName(), "card/hearts/7");
  EXPECT_EQ(menu->showCardImages[static_cast<std::size_t>(4 * g + 2)]->spriteName(), "card/spades/7");
  EXPECT_TRUE(menu->showCardBackgroundImages[static_cast<std::size_t>(4 * g + 3)]->node().activeSelf());
  EXPECT_FALSE(menu->showCardBackgroundImages[static_cast<std::size_t>(4 * g + 0)]->node().activeSelf());
  // The board is emptied at once; the cards themselves move to the winner later.
  EXPECT_TRUE(cards->board().empty());

  // At 0.7 s the card has not reached the winner yet. At 1.3 s it lies at the top seat's card
  // position, shrunk to half size.
  clock.advance(0.7);
  const scene::Vec3 before = cards->card({2, 0})->node().transform().localPosition();
  clock.advance(0.6);
  EXPECT_EQ(cards->card({2, 0})->node().transform().localPosition(), cards->localOf(*top().cardFromPositionTransform.get()));
  EXPECT_NE(before, cards->card({2, 0})->node().transform().localPosition());
  EXPECT_FLOAT_EQ(cards->card({2, 0})->node().transform().localScale().x, 0.5f);
}

TEST_F(GameManagerTest, ATrickWonBySomeoneNotAtTheTableMarksNoCard) {
  seat();
  deal({"a", "b", "c", "d", "e", "f", "g", "h"});
  game->CardPlayed({2, 0}, kLeft, 50, true, 3);
  // 555 has no seat, so there is nowhere to move the cards: the trick is still recorded in the
  // images, but the one card on the board stays.
  game->LastHandCards({{2, 0}, {2, 1}, {2, 2}, {0, 0}}, 555, 2);
  const int g = menu->lastShowCard;
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(menu->showCardBackgroundImages[static_cast<std::size_t>(4 * g + i)]->node().activeSelf()) << i;
  EXPECT_EQ(cards->board().size(), 1u) << "no seat collects";
}

TEST_F(GameManagerTest, RoundScoresGoToTheSeatsOfEachTeam) {
  seat();
  // The list is indexed by team. The player sits on server seat 1 and is of team 1, so he gets 10;
  // the right seat is server seat 0, of team 0, and gets 4.
  game->UpdateRoundScore({4, 10});
  clock.advance(1.0);
  EXPECT_EQ(bottom().scoreText->text(), "10") << "the player's team is team 1";
  EXPECT_EQ(right().scoreText->text(), "4");
  // Fewer than two values make UpdateRoundScore return before it touches a seat.
  game->UpdateRoundScore({7});
  clock.advance(1.0);
  EXPECT_EQ(bottom().scoreText->text(), "10") << "a single value changes nothing";
}

TEST_F(GameManagerTest, TheEndOfARoundResetsTheRoundAndCountsTheGameScoreUp) {
  seat();
  deal({"a", "b", "c", "d", "e", "f", "g", "h"});
  // Together with the contra sign below, this gives the round something to forget: the bid raises
  // the panel's number, which has to be back at 8 after the scores come in.
  game->Talked(bid(kLeft, 12, 1, {kTop, 0}));
  left().setContra();
  GlobalScore s;
  // Neither gameEnded nor forceEnd is set, so UpdateGlobalScore skips the end of the game and just
  // resets the round and passes the new totals on.
  s.score = {12, 6};
  s.roundScore = {12, 6};
  game->UpdateGlobalScore(s);
  EXPECT_FALSE(shown(left().contraSignGameobject));
  EXPECT_EQ(menu->number, 8);
  EXPECT_EQ(bottom().scoreText->text(), "0");
  // The totals do not count up at once: after 4.9 s the text is still 0, and after 7.1 s it has
  // reached its final value.
  clock.advance(4.9);
  EXPECT_EQ(menu->globalScoreTexts[0]->text(), "0");
  clock.advance(2.2);
  EXPECT_EQ(menu->globalScoreTexts[0]->text(), "6") << "the player's team first";
  EXPECT_EQ(menu->globalScoreTexts[1]->text(), "12");
}

TEST_F(GameManagerTest, TheGameEndsOnGameEndedAndAnEarlyEndUsesTheScoresItCarries) {
  // `score` is indexed by team, while `mine` and `theirs` are as the player sees them: {60, 41}
  // with the player in team 1 gives 41 for him and 60 for the others.
  struct Case {
    const char* what;
    bool forceEnd;
    std::vector<int> score;
    std::vector<int> roundScore;
    int winnerTeam;
    bool won;
    std::string mine, theirs;
  };
  // The player's team is team 1.
  const Case cases[] = {
      {"game end without round totals", false, {60, 41}, {}, 0, false, "41", "60"},
      {"game end without a score", false, {}, {}, 1, true, "0", "0"},
      {"early end without scores", true, {}, {}, 0, true, "0", "0"},
      {"early end with scores", true, {30, 12}, {}, 1, true, "12", "30"},
      {"early end lost", true, {30, 12}, {}, 0, false, "12", "30"},
  };
  // The third case is a win although winnerTeam is 0: on an early end the winner is read only if
  // two scores came along. A normal end takes the winner from winnerTeam even without scores, as
  // in the second case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seat();
    GlobalScore s;
    // Set in the early ends too. forceEnd is looked at first and returns, so the end is handled
    // once.
    s.gameEnded = true;
    s.forceEnd = c.forceEnd;
    s.score = c.score;
    s.roundScore = c.roundScore;
    s.winnerTeam = c.winnerTeam;
    s.roomType = "micro";
    game->UpdateGlobalScore(s);
    clock.advance(7.0);
    GameEnd* end = GameEnd::instance();
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->shown());
    EXPECT_EQ(end->won, c.won ? 1 : 0);
    // The end screen has one set of texts for a loss and one for a win, and `won`, 0 or 1, picks
    // the set to read.
    const auto w = static_cast<std::size_t>(end->won);
    EXPECT_EQ(end->scoreTexts1[w]->text(), c.mine);
    EXPECT_EQ(end->scoreTexts2[w]->text(), c.theirs);
    // Hides the screen again, so that the next case's check of shown() depends on its own result.
    GameEnd::Disable();
  }
}

TEST_F(GameManagerTest, ARejoinedTrickIsReplayedFromItsLeader) {
  seat();
  game->CardsForPlayer({"a", "b", "c"}, false);
  LastSessionInfo info;
  info.currentHand = {{2, 0}, {0, 1}};
  info.handStartFrom = 0;  // the right seat leads, then seat 1: the player
  info.state = 70;
  info.roundScores = {3, 5};
  info.globalScores = {20, 10};
  // Seat (0 + 0) % 4 = 0 is the right seat and plays 2/0. Seat (0 + 1) % 4 = 1 is the player, so
  // 0/1 goes through CardPlayed and leaves his hand.
  game->setLastSessionInfo(info);
  EXPECT_EQ(cards->board(), (CardList{{2, 0}, {0, 1}}));
  EXPECT_EQ(cards->hand(), (CardList{{0, 0}, {0, 2}}));
  EXPECT_EQ(game->state, 70);
  // Team 1's entry of {3, 5}.
  EXPECT_EQ(bottom().scoreText->text(), "5");
}

TEST_F(GameManagerTest, ARejoinedBazarShowsOnlyARealBidAndRestoresThePanel) {
  seat();
  // The number is not -1 and a user is named, so this counts as a bid, but suit -1 fails validBid:
  // an error is logged and no cloud appears.
  LastSessionBazarInfo broken;
  broken.talkNumber = 0;
  broken.cardType = -1;
  broken.user = kLeft;
  game->setLastSessionBazarInfo(broken);
  EXPECT_EQ(left().cloudShown(), "");
  EXPECT_FALSE(errors().empty());

  LastSessionBazarInfo running;
  running.talkNumber = 14;
  running.cardType = 3;
  running.user = kLeft;
  running.contraUser = kTop;
  game->setLastSessionBazarInfo(running);
  EXPECT_EQ(left().cloudShown(), User::bidText(14, 3, false));
  EXPECT_EQ(top().cloudShown(), "Contra");
  // The panel starts one above the running 14. The bidder on the left is server seat 2, so the
  // last order belongs to team 0.
  EXPECT_EQ(menu->number, 15);
  EXPECT_EQ(game->lastOrderTeam, 0);

  LastSessionBazarInfo played;
  // -1 means that the bidding is over: the bid and the recontra then appear as signs on the seats
  // instead of clouds, and the bazar panel is not restored.
  played.bazarState = -1;
  played.talkNumber = 14;
  played.cardType = 3;
  played.user = kLeft;
  played.recontraUser = kLeft;
  game->setLastSessionBazarInfo(played);
  EXPECT_TRUE(shown(left().talkedGameobject));
  EXPECT_TRUE(shown(left().recontraSignGameobject));
}

TEST_F(GameManagerTest, MovesCarryTheRoomAndTheLastStateAndAFailedBidReopensThePanel) {
  seat();
  deal({"a", "b", "c", "d", "e", "f", "g", "h"});
  // State 40 is what each of the moves below carries as "s40".
  game->Next(kPlayer, kPlayer, 40, 15, true);
  game->sendTalk(9, 2, false);
  EXPECT_FALSE(menu->talkMenuOpen());
  game->OpenTalkMenu(true);
  // The overload with three flags: the first is pass and the second contra, as the messages
  // expected below show.
  game->sendTalk(false, true, false);
  EXPECT_TRUE(menu->talkMenuOpen()) << "a contra leaves the bid panel open";
  game->sendTalk(true, false, false);
  EXPECT_FALSE(menu->talkMenuOpen());
  game->sendCancelAnnouncement(true);
  EXPECT_EQ(sender.sent, (std::vector<std::string>{"bid 9/2 r1 s40", "talk contra r1 s40", "talk pass r1 s40",
                                                    "announce cancel r1 s40"}));

  // With the channel closed the bid cannot go out, so the panel that sendTalk closes has to be
  // open again for another try.
  sender.channel = false;
  game->OpenTalkMenu(true);
  game->sendTalk(10, 1, false);
  EXPECT_TRUE(menu->talkMenuOpen());
}

TEST_F(GameManagerTest, LeavingNamesThePartnerExceptInTraining) {
  seat();
  // The player's partner is 103, at the top. In a training room the second message names nobody.
  game->sendForceLeave();
  session.roomType = "training";
  game->sendForceLeave();
  EXPECT_EQ(sender.sent, (std::vector<std::string>{"leave 103", "leave"}));
}

TEST_F(GameManagerTest, EventsForUsersNotAtTheTableChangeNothing) {
  seat();
  game->ForceLeave(777);
  game->Emoji(777, 1);
  // No card reaches the board, but the state still moves to 90: it is taken over whoever played.
  game->CardPlayed({1, 1}, 777, 90, true, 3);
  EXPECT_TRUE(cards->board().empty());
  EXPECT_EQ(game->state, 90);
  // A known user, for contrast: his seat is turned into a bot and no longer shows his name.
  game->ForceLeave(kLeft);
  EXPECT_TRUE(left().isBot);
  EXPECT_NE(left()._username->nameText(), "Bob");
}

}  // namespace
}  // namespace tess::table::testing
