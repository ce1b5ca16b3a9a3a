// The hand and the board: the deal's choreography, the arc, the marks, the plays and the trick's
// collection, on the shipped templates and a manual clock.
#include <gtest/gtest.h>

#include <cmath>

#include "table/table_test_world.h"
#include "table/table_touch.h"

namespace tess::table::testing {
namespace {

// Positions may be off by half a unit on each axis; card turns are checked far tighter, to 1e-3
// degrees.
constexpr float kTolerance = 0.5f;

// Compares x and y only, so a difference in z never fails a test.
void expectNear(scene::Vec3 a, scene::Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, kTolerance) << what;
  EXPECT_NEAR(a.y, b.y, kTolerance) << what;
}

struct CardsManagerTest : TableWorld {
  // A letter is a card's index, a to z for 0 to 25 and A to F for 26 to 31; the suit is index / 8
  // and the rank index % 8. So h (7) is {0, 7}, q (16) is {2, 0}, F (31) is {3, 7} and C (28) is
  // {3, 4}. Card {1, 0} would be i, which is why the tests use it as a card outside this hand.
  const std::vector<std::string> hand{"h", "a", "q", "F", "k", "u", "y", "C"};
  scene::Vec3 pos(Card c) { return cards->card(c)->node().transform().localPosition(); }
  float turn(Card c) { return cards->card(c)->node().transform().localEulerAngles().z; }
  scene::Vec3 deck() { return cards->localOf(*cards->cardsDivideStartPositionRect.get()); }
  // Calls the card's handler directly, without any hit test, so it says nothing about whether a
  // finger could reach the card; TableTouch covers that below.
  void press(Card c) {
    scene::PointerEvent e;
    cards->card(c)->onPointerDown(e);
  }
};

TEST_F(CardsManagerTest, TheHandLiesOnItsArcInTheServersOrder) {
  for (int n : {8, 1}) {
    SCOPED_TRACE(n);
    std::vector<std::string> letters(hand.begin(), hand.begin() + n);
    cards->ResetCards();
    cards->SetPlayerCards(letters, false);
    // Outlasts the 0.5 s of kHandFan, so the positions read next are final ones.
    clock.advance(0.6);
    const CardList h = cards->hand();
    ASSERT_EQ(h.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const float a = CardsManager::handAngle(i, n);
      // Eight cards stand 2.4 degrees apart, symmetric about the middle: -8.4 for the first, -8.4
      // + 7 * 2.4 = 8.4 for the last. A single card stands upright at 0.
      EXPECT_NEAR(a, n == 8 ? -8.4f + 2.4f * static_cast<float>(i) : 0.f, 1e-4);
      expectNear(pos(h[static_cast<std::size_t>(i)]), cards->arcPoint(CardsManager::kArcRadius, a), "on the arc");
      // The z turn is the arc angle negated: the first card, at -8.4, is turned by +8.4, which is
      // counterclockwise.
      EXPECT_NEAR(turn(h[static_cast<std::size_t>(i)]), -a, 1e-3) << "the first leans left";
      EXPECT_FALSE(cards->card(h[static_cast<std::size_t>(i)])->faceDown());
      EXPECT_FALSE(cards->card(h[static_cast<std::size_t>(i)])->interactable) << "a rejoined hand is unplayable";
    }
    EXPECT_EQ(h.front(), (Card{0, 7})) << "the server's first card is the leftmost, never sorted";
    expectNear(pos({1, 0}), CardsManager::kOffTable, "other cards stay off the table");
  }
}

TEST_F(CardsManagerTest, TheDealFollowsItsTimetable) {
  seat();
  cards->ResetCards();
  cards->SetPlayerCards(hand, true);
  clock.step(1);
  // All 32 cards start face down above the table and reach the deck after 1 s.
  EXPECT_TRUE(cards->card({1, 0})->faceDown());
  EXPECT_GT(pos({1, 0}).y, 1000);
  EXPECT_NEAR(turn({1, 0}), 12, 1e-3);
  clock.advance(1.0);
  expectNear(pos({1, 0}), deck(), "at the deck");
  expectNear(pos({0, 7}), deck(), "the hand too");

  // The others' cards go in batches of eight from the end of their list: clubs first, to the left.
  clock.advance(1.5);  // 2.5 s
  // The first batch leaves from 2.0 s, its last card 0.07 s later, and a flight takes 0.4 s, so
  // all eight have landed by 2.47 s.
  EXPECT_LT(pos({3, 6}).x, -1000) << "first batch: left";
  expectNear(pos({1, 0}), deck(), "not yet dealt");
  clock.advance(1.5);  // 4.0 s
  // The second batch leaves from 3.3 s and has landed by 3.3 + 0.07 + 0.4 = 3.77 s.
  EXPECT_GT(pos({2, 1}).y, 1000) << "second batch: top";
  clock.advance(1.0);  // 5.0 s
  // The third batch leaves from 4.6 s and its last card lands only at about 5.07 s, so this asks
  // for a card far to the right and not for its exact place.
  EXPECT_GT(pos({1, 0}).x, 1000) << "third batch: right";
  // The hand gathers from 4.7 s to 5.2 s, so at 5.0 s it has not been turned over yet.
  EXPECT_TRUE(cards->card({0, 7})->faceDown()) << "the hand is still a pile";

  // The deal ends at 4.7 (gather starts) + 0.5 (gather) + 0.575 (rise delay) + 1.0 (rise) = 6.775
  // s, which is kDeal. Checking any earlier would catch cards still on their way up.
  clock.advance(1.8);  // 6.8 s: the hand is face up on the arc
  const CardList h = cards->hand();
  for (int i = 0; i < 8; ++i) {
    expectNear(pos(h[static_cast<std::size_t>(i)]), cards->arcPoint(CardsManager::kArcRadius, CardsManager::handAngle(i, 8)),
               "settled");
    EXPECT_FALSE(cards->card(h[static_cast<std::size_t>(i)])->faceDown());
  }
}

// The first layout of a dealt hand locks every card; the server's list of playable cards that came
// while the deal ran is applied again after it, and nothing else stays playable.
TEST_F(CardsManagerTest, TheFirstLayoutLocksTheHandAndAppliesAListThatCameDuringTheDealAgain) {
  struct Case {
    const char* what;
    bool listDuringDeal;    // the server names (0, 7) at 3 s
    bool allMarkedPlayable;  // the whole hand is switched playable at 3 s
  };
  // The third case shows that the list wins over the general switch: only (0, 7) may remain
  // playable.
  for (const Case c : {Case{"a list", true, false}, Case{"every card switched on", false, true},
                       Case{"both", true, true}}) {
    SCOPED_TRACE(c.what);
    seat();
    cards->ResetCards();
    cards->SetPlayerCards(hand, true);
    clock.advance(3.0);
    if (c.allMarkedPlayable) cards->MarkPlayerCards(true);
    if (c.listDuringDeal) cards->MarkPlayableCards(true, {{0, 7}});
    // The gathering ends at 5.2 s, so at 5.3 s the first layout has already locked the cards and
    // the list has been applied again.
    clock.advance(2.3);  // 5.3 s: the hand fans out
    EXPECT_EQ(cards->card({0, 7})->interactable, c.listDuringDeal);
    // These three are in the hand but not in the list, so they stay locked even where
    // MarkPlayerCards switched them on before.
    for (const Card other : {Card{0, 0}, Card{2, 0}, Card{3, 7}})
      EXPECT_FALSE(cards->card(other)->interactable) << other.cardType << "/" << other.cardNumber;
    // At 7.3 s the deal is over (6.775 s), so this catches a lock or unlock made by the final
    // rise.
    clock.advance(2.0);
    EXPECT_EQ(cards->card({0, 7})->interactable, c.listDuringDeal) << "after the hand settled";
  }
}

TEST_F(CardsManagerTest, AHandWithALetterThatIsNoCardLeavesItOut) {
  // Four of the six entries are bad: G would be index 32, one past the last card, the empty text
  // and "aa" are not single letters, and the second a repeats a card already held. Each is dropped
  // with an error, and a and b keep their order.
  cards->SetPlayerCards(std::vector<std::string>{"a", "G", "", "aa", "b", "a"}, false);
  EXPECT_EQ(cards->hand(), (CardList{{0, 0}, {0, 1}}));
  EXPECT_GE(errors().size(), 4u);
}

TEST_F(CardsManagerTest, APressPlaysAtOnceAndLocksTheOtherCards) {
  seat();
  deal(hand);
  cards->MarkPlayableCards(true, {{0, 7}, {2, 0}});
  EXPECT_TRUE(cards->card({0, 7})->interactable);
  EXPECT_FALSE(cards->card({0, 0})->interactable);
  press({2, 0});
  EXPECT_EQ(cards->pendingCard(), (Card{2, 0}));
  EXPECT_FALSE(cards->card({0, 7})->interactable);
  // The first press is still pending and has locked this card, so the second press must send
  // nothing.
  press({0, 7});
  EXPECT_EQ(sender.sent.size(), 1u);
  clock.advance(0.5);
  // Compared in world space, because the seat's target is a node of its own and local positions
  // need not share a parent.
  expectNear(cards->card({2, 0})->node().transform().worldPosition(),
             game->bottomUser->cardToPositionTransform->transform().worldPosition(), "on the board");
  EXPECT_NEAR(turn({2, 0}), 0, 1e-3);
  EXPECT_FLOAT_EQ(cards->card({2, 0})->node().transform().localScale().x, 0.7f);
  // The hand closed up: seven cards on the arc.
  const CardList h = cards->hand();
  ASSERT_EQ(h.size(), 7u);
  // The angles are those of a hand of seven, so the remaining cards must have been laid out anew
  // and not just left with a gap.
  expectNear(pos(h[0]), cards->arcPoint(CardsManager::kArcRadius, CardsManager::handAngle(0, 7)), "closed up");
}

TEST_F(CardsManagerTest, EveryCardOfTheFannedHandCanBeTouched) {
  seat();
  deal(hand);
  TableTouch touch(world);
  const CardList h = cards->hand();
  for (const Card& c : h) {
    SCOPED_TRACE(fmt::format("{}/{}", c.cardType, c.cardNumber));
    // Only this card is playable, so a touch that landed on an overlapping neighbour would leave
    // no pending card and fail the check.
    cards->MarkPlayableCards(true, {c});
    clock.step(1);
    EXPECT_TRUE(touch.tapCard(*cards->card(c)));
    EXPECT_EQ(cards->pendingCard(), c);
    cards->TakeBackPendingCard();
    // Lets the card return to its place before the next tap, so that each tap meets the complete
    // fan.
    clock.advance(0.6);
  }
  // Eight plays taken back must not change the order of the hand.
  EXPECT_EQ(cards->hand(), h);
}

TEST_F(CardsManagerTest, TheServersCardForAMissedTurnLeavesTheHand) {
  seat();
  deal(hand);
  // The arguments are rank first and then suit, the reverse of Card's order: (3, 1) means {1, 3}.
  cards->SetPlayerPlayedCard(3, 1);  // diamonds rank 3 is not in the hand
  EXPECT_TRUE(cards->board().empty());
  cards->SetPlayerPlayedCard(2, 1);
  EXPECT_EQ(cards->board(), (CardList{{1, 2}}));
  EXPECT_EQ(cards->hand().size(), 7u);
  clock.advance(0.5);
  expectNear(pos({1, 2}), cards->localOf(*cards->playerCardToRect.get()), "at the player's board place");
}

TEST_F(CardsManagerTest, AReplacedCardTakesThePressedCardsPlaceInTheStack) {
  seat();
  deal(hand);
  game->CardPlayed({1, 0}, 102, 50, true, 3);
  cards->MarkPlayableCards(true, {{2, 0}, {2, 4}});
  game->CardPlayed({1, 1}, 103, 51, true, 3);
  // The pressed card goes onto the board at once, above {1, 1}, before the server has confirmed
  // it.
  press({2, 0});
  // The server names another card for the player's own turn: {2, 4} leaves the hand for the
  // pressed card's slot, and {2, 0} returns to index 2 of the hand.
  game->CardPlayed({2, 4}, kPlayer, 52, false, 3);
  game->CardPlayed({1, 3}, 104, 53, true, 3);
  EXPECT_EQ(cards->board(), (CardList{{1, 0}, {1, 1}, {2, 4}, {1, 3}}));
  auto stack = [&](Card c) { return cards->card(c)->node().siblingIndex(); };
  EXPECT_LT(stack({1, 0}), stack({1, 1}));
  EXPECT_LT(stack({1, 1}), stack({2, 4})) << "the server's card lies where the pressed one lay";
  EXPECT_LT(stack({2, 4}), stack({1, 3}));
  EXPECT_EQ(cards->hand(), (CardList{{0, 7}, {0, 0}, {2, 0}, {3, 7}, {1, 2}, {3, 0}, {3, 4}}))
      << "the pressed card is back at its place";
}

TEST_F(CardsManagerTest, AnotherSeatsCardFliesFromItsAvatarAndGrows) {
  seat();
  deal(hand);
  User& right = *game->rightUser.get();
  game->CardPlayed({1, 5}, 104, 50, true, 3);
  // Read before the clock moves, so this is the start of the flight: scale 0.2 at the avatar,
  // growing to 0.7 on the board.
  EXPECT_FLOAT_EQ(cards->card({1, 5})->node().transform().localScale().x, 0.2f);
  expectNear(cards->card({1, 5})->node().transform().worldPosition(), right.avatarBotGameobject->transform().worldPosition(),
             "from the avatar");
  EXPECT_NEAR(turn({1, 5}), 90, 1e-3) << "a right seat's card lies sideways";
  EXPECT_FALSE(cards->card({1, 5})->faceDown());
  clock.advance(0.5);
  expectNear(pos({1, 5}), cards->localOf(*right.cardToPositionTransform.get()), "landed");
  EXPECT_FLOAT_EQ(cards->card({1, 5})->node().transform().localScale().x, 0.7f);
}

TEST_F(CardsManagerTest, TrumpsAreColouredAndNoTrumpColoursNothing) {
  seat();
  deal(hand);
  cards->SetTrumpCards(kNoTrump);
  for (int t = 0; t < 4; ++t)
    for (int n = 0; n < 8; ++n) EXPECT_FALSE(cards->card({t, n})->isTrump);
  cards->SetTrumpCards(3);
  EXPECT_TRUE(cards->card({3, 0})->isTrump);
  EXPECT_EQ(cards->card({3, 0})->background->color(), cards->card({3, 0})->trumpColor);
  EXPECT_EQ(cards->card({0, 0})->background->color(), cards->card({0, 0})->simpleColor);
  // Suits run from 0 to 3, so 7 names none and has to be reported as an error.
  cards->SetTrumpCards(7);
  EXPECT_FALSE(errors().empty());
  cards->ResetCards();
  EXPECT_FALSE(cards->card({3, 0})->isTrump);
}

TEST_F(CardsManagerTest, OnlyHandCardsAreLiftedForAnAnnouncement) {
  seat();
  deal(hand);
  const scene::Vec3 away = pos({1, 1});
  cards->AnnounceCards({{0, 7}, {1, 1}});
  clock.advance(0.6);
  // The lift changes only the radius; the card keeps its angle, so it slides straight out along
  // its own direction.
  const float a = CardsManager::handAngle(0, 8);
  expectNear(pos({0, 7}), cards->arcPoint(CardsManager::kArcRadiusLifted, a), "slid outward");
  expectNear(pos({1, 1}), away, "a card not in the hand stays where it is");
  cards->ReturnAnnounceCards();
  clock.advance(0.6);
  expectNear(pos({0, 7}), cards->arcPoint(CardsManager::kArcRadius, a), "back on the arc");
}

TEST_F(CardsManagerTest, AnotherSeatsAnnouncementFansOutAndGoesBack) {
  seat();
  User& left = *game->leftUser.get();
  game->AnnouncementShow(102, 0, {{1, 0}, {1, 1}, {1, 2}});
  clock.advance(1.0);
  scene::Node* first = cards->cardVisual({1, 0});
  scene::Node* last = cards->cardVisual({1, 2});
  expectNear(first->transform().localPosition(), cards->localOf(*left.cardShowToPositionTransform.get()), "shown");
  // The left seat's fan is turned by -90 as a whole; the first card stands at -103 and the last at
  // -75, 28 degrees apart.
  EXPECT_NEAR(first->transform().localEulerAngles().z, -90 - 13, 1e-3);
  EXPECT_NEAR(last->transform().localEulerAngles().z, -90 + 15, 1e-3);
  // Three seconds in all cover the 2 s of kAnnouncedShown and the flights out and back.
  clock.advance(2.0);
  expectNear(first->transform().localPosition(), cards->localOf(*left.cardShowFromPositionTransform.get()), "back");
}

}  // namespace
}  // namespace tess::table::testing
