// The bidding panel: its limits, what each button sends, and the panels the controller opens.
#include <gtest/gtest.h>

#include "table/table_test_world.h"
#include "table/table_touch.h"

namespace tess::table::testing {
namespace {

// Adds two shortcuts to the shared table world: one switches a suit toggle by index, the other
// reads the number as the player sees it, which can be compared with the menu's own field.
struct BiddingPanelTest : TableWorld {
  void suit(int i, bool on) { menu->cardTypeToggles[static_cast<std::size_t>(i)]->setIsOn(on); }
  std::string shownNumber() { return menu->talkNumberText->text(); }
};

// Walks one panel through its limits, so each step starts from the number the step before it left.
TEST_F(BiddingPanelTest, TheNumberStaysBetweenTheLastBidAnd63) {
  menu->ResetTalkMenu();
  menu->MinusNumber();
  EXPECT_EQ(menu->number, 8) << "minus at the minimum does nothing";
  // From 8 it takes 55 presses to reach 63; the other five check that the top holds.
  for (int i = 0; i < 60; ++i) menu->PlusNumber();
  EXPECT_EQ(menu->number, 63);
  EXPECT_EQ(shownNumber(), "63");

  // The new bid replaces the 63 left by the loop: the last bid 12 gives 13, and switching capout
  // on then lifts it to 25.
  menu->SetNumber(12, false);
  EXPECT_EQ(menu->number, 13);
  EXPECT_FALSE(menu->isCapout);
  menu->setCapout();
  EXPECT_EQ(menu->number, 25) << "capout is never below 25";
  menu->MinusNumber();
  EXPECT_EQ(menu->number, 25);
  menu->setCapout();
  EXPECT_FALSE(menu->isCapout);
  EXPECT_EQ(menu->number, 25) << "switching capout off keeps the number";
  // Capout is off here, so five presses take 25 to 30, which is already above the capout minimum.
  for (int i = 0; i < 5; ++i) menu->PlusNumber();
  menu->setCapout();
  EXPECT_EQ(menu->number, 30) << "capout on at 30 keeps 30";
}

// SetNumber with capout true also freezes the switch, so pressing it must leave isCapout on.
TEST_F(BiddingPanelTest, AfterACapoutBidEveryLaterBidIsCapout) {
  menu->SetNumber(30, true);
  EXPECT_EQ(menu->number, 31);
  EXPECT_TRUE(menu->isCapout);
  menu->setCapout();
  EXPECT_TRUE(menu->isCapout) << "the capout button does nothing";
}

TEST_F(BiddingPanelTest, TalkSendsTheFirstSuitChosenOrNothing) {
  seat();
  struct Case {
    std::vector<int> on;
    std::vector<std::string> sent;
  };
  // Each case lists the toggles switched on and the messages expected. In the second, 3 is
  // switched on before 1, yet 1 is sent, so the index decides and not the order of pressing.
  const Case cases[] = {
      {{}, {}},
      {{3, 1}, {"bid 8/1 r1 s0"}},
      {{4}, {"bid 8/4 r1 s0"}},
  };
  for (const Case& c : cases) {
    // Toggles and sent messages carry over between cases, so both are cleared before each one.
    menu->ResetTalkMenu();
    sender.sent.clear();
    for (int i : c.on) {
      // The template's group lets one suit be on at a time; the panel still takes the lowest index.
      menu->cardTypeToggles[static_cast<std::size_t>(i)]->setIsOn(true, false);
    }
    menu->Talk();
    EXPECT_EQ(sender.sent, c.sent);
  }
}

TEST_F(BiddingPanelTest, NothingHigherThan63CanBeBid) {
  seat();
  // The last bid 63 puts the minimum at 64, out of reach, while the shown number is held at 63.
  menu->SetNumber(63, false);
  EXPECT_EQ(menu->number, 63);
  EXPECT_FALSE(menu->canBid());
  EXPECT_FALSE(menu->talkButton->interactable());
  // A suit is chosen so that the empty result below comes from the limit and not from a missing
  // suit.
  suit(0, true);
  menu->Talk();
  menu->PlusNumber();
  EXPECT_EQ(menu->number, 63);
  EXPECT_TRUE(sender.sent.empty());
  // Passing does not depend on canBid(), so it still goes out when no bid is possible.
  menu->Pass();
  EXPECT_EQ(sender.sent, (std::vector<std::string>{"talk pass r1 s0"}));
  menu->ResetTalkMenu();
  EXPECT_TRUE(menu->talkButton->interactable());
}

TEST_F(BiddingPanelTest, APlayerBidsThroughThePanelsButtons) {
  seat();
  deal({"a", "b", "c", "d", "e", "f", "g", "h"});
  TableTouch touch(world);
  // Starts the bazar with the player as first speaker and 40 as the state, which comes back as s40
  // in the message sent.
  game->Next(kPlayer, kPlayer, 40, 15, true);
  clock.step(2);
  ASSERT_TRUE(menu->talkMenuOpen());
  scene::Node* panel = menu->talkMenuGameobject.get();
  // Plus, plus, minus takes 8 to 9, 10 and back to 9. Suit3 is tapped after Suit2 and replaces it,
  // hence 9/3.
  EXPECT_TRUE(touch.tap(*panel->find("Plus")));
  EXPECT_TRUE(touch.tap(*panel->find("Plus")));
  EXPECT_TRUE(touch.tap(*panel->find("Minus")));
  EXPECT_TRUE(touch.tap(*panel->find("Suits/Suit2")));
  EXPECT_TRUE(touch.tap(*panel->find("Suits/Suit3")));
  EXPECT_TRUE(touch.tap(*panel->find("Talk")));
  EXPECT_EQ(sender.sent, (std::vector<std::string>{"bid 9/3 r1 s40"})) << "one suit at a time";
  EXPECT_FALSE(menu->talkMenuOpen());

  // An opponent's bid offers contra out of turn; the player says it.
  Talk t;
  t.state = 42;
  t.userId = 102;
  t.talkNumber = 10;
  t.cardType = 0;
  // The next user is 103, not the player, so Talked() opens the separate contra panel and not the
  // bid panel.
  t.nextUsers = {103, 0};
  game->Talked(t);
  clock.step(2);
  ASSERT_TRUE(menu->contraOpen());
  EXPECT_TRUE(touch.tap(*menu->contraButton->node().parent()->find("Contra")));
  EXPECT_EQ(sender.sent.back(), "talk contra r1 s42");
  EXPECT_FALSE(menu->contraOpen());
}

TEST_F(BiddingPanelTest, OnThePlayersTurnTheBidPanelOffersContraOnlyAfterAnOpponentsBid) {
  seat();
  deal({"a", "b", "c", "d", "e", "f", "g", "h"});
  TableTouch touch(world);
  // The node of the contra button inside the bid panel, whose visibility this test follows.
  scene::Node* contra = menu->contra2Button->node().parent()->find("Contra");
  game->Next(kPlayer, kPlayer, 40, 15, true);
  EXPECT_FALSE(contra->activeSelf()) << "no bid yet";
  // Closes the panel opened by Next(), so finding it open later proves that Talked() opened it.
  game->OpenTalkMenu(false);

  Talk t;
  t.state = 44;
  t.userId = 104;  // the right seat, an opponent
  t.talkNumber = 9;
  t.cardType = 1;
  t.nextUsers = {kPlayer, 0};
  game->Talked(t);
  clock.step(2);
  ASSERT_TRUE(menu->talkMenuOpen());
  EXPECT_TRUE(touch.tap(*contra));
  EXPECT_EQ(sender.sent, (std::vector<std::string>{"talk contra r1 s44"}));
  EXPECT_TRUE(menu->talkMenuOpen()) << "the panel stays open until the server's answer";

  // The same message is reused with the player still next. The partner's bid makes the player's
  // own team the last bidder, so the panel's contra button has to go.
  t.userId = 103;  // the partner
  t.talkNumber = 10;
  game->Talked(t);
  EXPECT_FALSE(contra->activeSelf());
}

TEST_F(BiddingPanelTest, TheAnnouncementOfferIsAnsweredAndTheCardsGoBack) {
  seat();
  deal({"a", "b", "c", "d", "e", "f", "g", "h"});
  TableTouch touch(world);
  game->AnnouncementOffer("", {{0, 0}, {0, 1}, {0, 2}});
  clock.advance(0.6);
  ASSERT_TRUE(menu->announcementOpen());
  EXPECT_TRUE(touch.tap(menu->announceButton->node()));
  EXPECT_EQ(sender.sent, (std::vector<std::string>{"announce yes r1 s0"}));
  EXPECT_FALSE(menu->announcementOpen());
  // Gives the cards time to move back before the height of card {0, 0} is compared with the first
  // place in a hand of eight.
  clock.advance(0.6);
  EXPECT_EQ(cards->card({0, 0})->node().transform().localPosition().y,
            cards->arcPoint(CardsManager::kArcRadius, CardsManager::handAngle(0, 8)).y);
}

}  // namespace
}  // namespace tess::table::testing
