// The wallet on a manual clock: the shown balances follow the account (the server's balances), a
// purchase counts up over 2 s (a VIP purchase's gold a second later) with the real-card hooks on the
// purchase's own difference, overlapping changes end on the last balance, a refresh jumps; the top
// bar's experience bar and level-up, and its show and hide over the table.
#include <gtest/gtest.h>

#include "link/account.h"
#include "platform/scene/canvas.h"
#include "platform/scene/node.h"
#include "platform/scene/slider.h"
#include "platform/scene/text.h"
#include "shell/chip_counter.h"
#include "shell/lobby.h"
#include "shell/shell_test_world.h"
#include "shell/upper_panel.h"

namespace tess::shell {
namespace {

using nlohmann::json;

// Reads the leading digits only, so the counter must write plain numbers: a text of 1,000 would
// give 1. An empty text throws and fails the test.
int shownOn(const scene::Handle<scene::Text>& t) { return std::stoi(t->text()); }

// The constructor body runs after both members exist, so the counter can be bound to the text
// there although it is declared after it.
struct CounterTest : shell_test::ShellWorld {
  CounterTest() {
    text = scene.createRoot("Counter")->addComponent<scene::Text>();
    counter.bind(text);
  }
  scene::Handle<scene::Text> text;
  ChipCounter counter{"testCounter"};
};

TEST_F(CounterTest, ARetargetedCountEndsOnTheLastTargetAndTellsThoseWaitingForIt) {
  counter.show(1000);
  int firstReached = 0, secondReached = 0;
  counter.countTo(3000, 2.f, 0.f, [&] { ++firstReached; });
  // Half of the 2 s count, so the shown number must lie strictly between the two ends.
  clock.advance(1.0);
  const int midway = shownOn(text);
  EXPECT_GT(midway, 1000);
  EXPECT_LT(midway, 3000);
  // A second change while the first counts: the count goes on from where it stands to the new end.
  counter.countTo(5000, 2.f, 0.f, [&] { ++secondReached; });
  // A short move, so that a count restarted from 1000 would still show less than the midway value.
  clock.advance(0.05);
  EXPECT_GE(shownOn(text), midway) << "no jump back to an older value";
  // Now 2.05 s after the first count began: on its own it would have ended and called back, but
  // the retargeted count is only 1.05 s into its 2 s.
  clock.advance(1.0);
  EXPECT_EQ(firstReached, 0) << "the first wish waits for the end of the retargeted count";
  clock.advance(1.5);
  EXPECT_EQ(shownOn(text), 5000);
  EXPECT_EQ(firstReached, 1);
  EXPECT_EQ(secondReached, 1);
  // Further time must not call the callbacks again once the count has ended.
  clock.advance(3);
  EXPECT_EQ(firstReached, 1) << "once";

  // A jump elsewhere ends the count and drops the wish; a jump onto the target fulfils it.
  counter.countTo(6000, 2.f, 0.f, [&] { ++firstReached; });
  // 5500 is not the target 6000, so the waiting callback is dropped and firstReached stays at 1
  // even after the time has passed.
  counter.show(5500);
  clock.advance(3);
  EXPECT_EQ(shownOn(text), 5500);
  EXPECT_EQ(firstReached, 1);
  counter.countTo(7000, 2.f, 0.f, [&] { ++secondReached; });
  // The jump lands exactly on the target, so the callback runs inside this call; the next line
  // checks it without moving the clock.
  counter.show(7000);
  EXPECT_EQ(secondReached, 2);
}

TEST_F(CounterTest, ADelayedCountWaitsThenCountsAndAGameEndCountsFromItsOwnStart) {
  counter.show(200);
  // One second of waiting and then two of counting: the checks fall at 0.9 s (waiting), 2.0 s
  // (halfway through the count) and 3.2 s (finished).
  counter.countTo(700, 2.f, 1.f);
  clock.advance(0.9);
  EXPECT_EQ(shownOn(text), 200) << "still waiting";
  clock.advance(1.1);
  EXPECT_GT(shownOn(text), 200);
  EXPECT_LT(shownOn(text), 700);
  clock.advance(1.2);
  EXPECT_EQ(shownOn(text), 700);

  counter.countFrom(50, 30, 0.5f);  // a lost game counts down
  // The start value is written at once, before the clock moves, although the counter stood at 700.
  EXPECT_EQ(shownOn(text), 50);
  clock.advance(0.8);
  EXPECT_EQ(shownOn(text), 30);
}

// A reward in flight holds its amount: whatever writes the counter (a refresh's jump, a count, a
// game end's count-up) shows at most the balance minus what is held, and never dips below the
// balance the hold began at; each release counts its share in.
TEST_F(CounterTest, HeldRewardsShowOnlyWhenTheirChipsLand) {
  // For Hold and Release the amount is the reward's size; for Refresh, Count and CountUp it is the
  // new balance.
  struct Step {
    enum Kind { Hold, Release, Refresh, Count, CountUp } kind;
    int amount;
    int expected;  // shown once the counter settles
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // The expected value is the balance minus what is held, but not less than the 1000 at which the
  // hold began. With 500 and 200 held, a balance of 1700 shows 1000; releasing 500 gives 1500,
  // releasing 200 gives 1700. A balance of 1200 with 500 held would give 700, so 1000 stays until
  // the release. A release that comes before the refresh shows nothing new, as the balance is
  // still 1000.
  const Case cases[] = {
      {"refresh before the landing",
       {{Step::Hold, 500, 1000}, {Step::Refresh, 1500, 1000}, {Step::Release, 500, 1500}}},
      {"refresh after the landing: the release has nothing new, the refresh shows it",
       {{Step::Hold, 500, 1000}, {Step::Release, 500, 1000}, {Step::Refresh, 1500, 1500}}},
      {"no hold: a release only counts to the balance",
       {{Step::Refresh, 1500, 1500}, {Step::Release, 500, 1500}}},
      {"two of a colour land one after the other",
       {{Step::Hold, 500, 1000}, {Step::Hold, 200, 1000}, {Step::Refresh, 1700, 1000},
        {Step::Release, 500, 1500}, {Step::Release, 200, 1700}}},
      {"the server credited less than the reward: nothing more is shown",
       {{Step::Hold, 500, 1000}, {Step::Refresh, 1200, 1000}, {Step::Release, 500, 1200}}},
      {"the server credited nothing: no dip",
       {{Step::Hold, 500, 1000}, {Step::Refresh, 1000, 1000}, {Step::Release, 500, 1000}}},
      {"a purchase during the flight shows, the reward waits",
       {{Step::Hold, 500, 1000}, {Step::Count, 3500, 3000}, {Step::Release, 500, 3500}}},
      {"a game end's count-up during the flight",
       {{Step::Hold, 500, 1000}, {Step::Refresh, 1500, 1000}, {Step::CountUp, 1600, 1100},
        {Step::Release, 500, 1600}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new counter for each case, so that neither holds nor a running count carry over into the
    // next.
    ChipCounter fresh("holdCounter");
    fresh.bind(text);
    fresh.show(1000);
    for (const Step& step : c.steps) {
      switch (step.kind) {
        case Step::Hold: fresh.hold(step.amount); break;
        case Step::Release: fresh.release(step.amount, 0.5f); break;
        case Step::Refresh: fresh.show(step.amount); break;
        case Step::Count: fresh.countTo(step.amount); break;
        case Step::CountUp: fresh.countFrom(fresh.shown(), step.amount, 0.5f); break;
      }
      // Looks at the counter on the way as well as at the end, over 4 s in steps of 0.1 s, because
      // a held amount that flashes up briefly would be missed by the final check.
      for (int n = 0; n < 40; ++n) {
        clock.advance(0.1);
        // The first term is needed where the floor applies: with a balance of 1200 and 500 held
        // the difference is 700, yet 1000 is rightly shown.
        EXPECT_LE(fresh.shown(), std::max(step.expected, fresh.balance() - fresh.held()));
      }
      EXPECT_EQ(shownOn(text), step.expected);
    }
    // Also covers the case that releases 500 without a hold: the held amount must stop at 0 and
    // not become -500.
    EXPECT_EQ(fresh.held(), 0);
  }
}

struct WalletTest : shell_test::ShellWorld {
  WalletTest() {
    // The account is shared by the whole process, so it is reset here and again in the destructor;
    // otherwise balances would leak from one test into the next.
    link::Account::current() = link::Account{};
    scene::Node* root = scene.createRoot("Lobby");
    lobby = root->addComponent<MenuManager>();
    scene::Node* bar = root->createChild("UpperPanel");
    lobby->redChipsText = bar->createChild("Red")->addComponent<scene::Text>();
    lobby->greenChipsText = bar->createChild("Green")->addComponent<scene::Text>();
    lobby->yellowChipsText = bar->createChild("Gold")->addComponent<scene::Text>();
    lobby->levelSimpleText = bar->createChild("Level")->addComponent<scene::Text>();
    // The lambdas read the fixture's flags at the time of the call, so a test can switch an offer
    // on or off after the lobby is set up.
    lobby->services.store.chipsCardOfferActive = [this] { return chipsOffer; };
    lobby->services.store.vipCardOfferActive = [this] { return vipOffer; };
    lobby->services.store.openRealCardSubmitForm = [this] { ++forms; };
    clock.step(2);
  }
  ~WalletTest() override { link::Account::current() = link::Account{}; }

  link::Account& account() { return link::Account::current(); }
  // Acts as a refresh from the server in which only the three balances vary; the other arguments
  // stay fixed.
  void balances(int red, int green, int yellow) {
    lobby->event_UserInfo(0, 0, 0, red, green, yellow, 0, 1000, 10, 3, 0, false, json());
  }

  MenuManager* lobby = nullptr;
  bool chipsOffer = false, vipOffer = false;
  int forms = 0;
};

TEST_F(WalletTest, APurchaseCountsUpToTheServersBalanceAndTheRealCardFormFollowsItsOwnDifference) {
  struct Case {
    const char* name;
    int red, yellow;  // the reply's balances (0: not reported)
    bool fromVip, offer;
    int forms;
  };
  // The form depends on the difference, not on the new balance: 26000 - 10500 = 15500 opens it and
  // 15501 does not. For gold the difference is 700 - 200 = 500, which counts only when the
  // purchase came from VIP.
  const std::vector<Case> cases = {
      {"the biggest red pack with the offer", 26000, 0, false, true, 1},
      {"one chip more is no real-card pack", 26001, 0, false, true, 0},
      {"the biggest red pack without the offer", 26000, 0, false, false, 0},
      {"a VIP year's gold with the offer", 0, 700, true, true, 1},
      {"gold from a gold pack: no VIP form", 0, 700, false, true, 0},
  };
  for (const Case& k : cases) {
    // Puts the balances back to the same start, as the cases share one lobby and the differences
    // are worked out from these numbers.
    balances(10500, 40, 200);
    forms = 0;
    chipsOffer = vipOffer = k.offer;
    lobby->event_buy_chips(k.red, k.yellow, 0, k.fromVip);
    EXPECT_EQ(account().red, k.red ? k.red : 10500) << k.name << ": the account takes the server's value at once";
    EXPECT_EQ(account().yellow, k.yellow ? k.yellow : 200) << k.name;
    EXPECT_EQ(account().green, 40) << k.name << ": a colour not reported is left alone";
    clock.advance(0.5);
    if (k.red) {
      EXPECT_GT(shownOn(lobby->redChipsText), 10500) << k.name;
      EXPECT_LT(shownOn(lobby->redChipsText), k.red) << k.name;
    }
    if (k.yellow) {
      // Compares two truths, so it checks both directions: VIP gold must still read 200 after half
      // a second, and other gold must already have moved.
      EXPECT_EQ(shownOn(lobby->yellowChipsText) == 200, k.fromVip) << k.name << ": VIP gold waits a second";
    }
    // At 1.5 s the 2 s count is still running, so a form opened now would be too early.
    clock.advance(1.0);
    EXPECT_EQ(forms, 0) << k.name << ": the form waits for the end of the count";
    // At 3.5 s even the delayed VIP count is over, which needs 1 s of waiting and 2 s of counting.
    clock.advance(2.0);
    EXPECT_EQ(shownOn(lobby->redChipsText), k.red ? k.red : 10500) << k.name;
    EXPECT_EQ(shownOn(lobby->yellowChipsText), k.yellow ? k.yellow : 200) << k.name;
    EXPECT_EQ(forms, k.forms) << k.name;
  }
}

TEST_F(WalletTest, OverlappingChangesEndOnTheServersLastBalance) {
  balances(1000, 10, 5);
  // A purchase counts; the level-up popup's chips land meanwhile (the account already holds them).
  lobby->event_buy_chips(3000, 0, 0, false);
  clock.advance(0.5);
  // Set directly, because the server has credited the chips before the popup's chips land;
  // AddChips only has to show them.
  account().red = 3400;  // the level-up's 400 chips, credited by the server
  MenuManager::AddChips(400, 0, 0, 0.35f, 4.35f, 6.35f);
  clock.advance(0.3);
  const int waiting = shownOn(lobby->redChipsText);
  EXPECT_LT(waiting, 3000);
  clock.advance(3);
  // The count ends on the account's 3400. Adding the 400 to the account once more would have led
  // to 3800.
  EXPECT_EQ(shownOn(lobby->redChipsText), 3400);
  EXPECT_EQ(account().red, 3400) << "AddChips never adds to the account";
  // A second purchase ends while an older count would still run: the newer balance stays.
  lobby->event_buy_chips(9000, 0, 0, false);
  clock.advance(0.2);
  // Comes while the count to 9000 is still running; the 5 s that follow outlast both, so an older
  // count writing last would show here.
  lobby->event_buy_chips(12000, 0, 0, false);
  clock.advance(5);
  EXPECT_EQ(shownOn(lobby->redChipsText), 12000);
  EXPECT_EQ(shownOn(lobby->greenChipsText), 10) << "AddChips left green (amount 0) alone";

  // A refresh jumps to the server's values and ends the counts.
  lobby->event_buy_chips(20000, 0, 0, false);
  clock.advance(0.3);
  balances(15000, 12, 6);
  // Checked without moving the clock: the refresh shows 15000 at once, although the count was
  // heading for 20000.
  EXPECT_EQ(shownOn(lobby->redChipsText), 15000);
  clock.advance(3);
  EXPECT_EQ(shownOn(lobby->redChipsText), 15000) << "no count resumes after the jump";
  EXPECT_EQ(shownOn(lobby->yellowChipsText), 6);
}

TEST_F(WalletTest, VideosAndDebitsShowAtOnceAndNothingForAnEmptyCredit) {
  balances(1000, 10, 5);
  // Zero means that nothing was credited, not that the balance is now zero, so both the text and
  // the account stay as they were.
  lobby->event_video_viewed(0, 0);
  EXPECT_EQ(shownOn(lobby->redChipsText), 1000);
  EXPECT_EQ(shownOn(lobby->yellowChipsText), 5);
  EXPECT_EQ(account().red, 1000);
  // The arguments are new balances and not amounts to add: red becomes 1500, not 2500.
  lobby->event_video_viewed(1500, 9);
  EXPECT_EQ(shownOn(lobby->redChipsText), 1500) << "no count";
  EXPECT_EQ(account().yellow, 5) << "red first: the gold of the same reply is not taken";
  lobby->event_video_viewed(0, 9);
  EXPECT_EQ(shownOn(lobby->yellowChipsText), 9);

  // Unlike AddChips this changes the account itself: 1500 - 500 = 1000 red, 10 - 4 = 6 green and 9
  // - 2 = 7 gold. The text follows without any time passing.
  MenuManager::RemoveChips(500, 4, 2);
  EXPECT_EQ(account().red, 1000);
  EXPECT_EQ(account().green, 6);
  EXPECT_EQ(account().yellow, 7);
  EXPECT_EQ(shownOn(lobby->greenChipsText), 6);

  // Writing the level to the account does not touch the text; UpdateLevel copies it there.
  account().level = 12;
  MenuManager::UpdateLevel();
  EXPECT_EQ(lobby->levelSimpleText->text(), "12");
}

// Builds the bar by hand with both experience sliders, and sets the panel's fields before the
// first clock steps so that the panel finds them when it starts to run.
struct UpperPanelTest : shell_test::ShellWorld {
  UpperPanelTest() {
    link::Account::current() = link::Account{};
    root = scene.createRoot("UpperPanel");
    line = root->createChild("Line");
    regular = root->createChild("Experience")->addComponent<scene::Slider>();
    vip = root->createChild("ExperienceVIP")->addComponent<scene::Slider>();
    level = root->createChild("Level")->addComponent<scene::Text>();
    panel = root->addComponent<UpperPanel>();
    panel->_line = line;
    panel->_xpSliderRegular = regular;
    panel->_xpSliderVip = vip;
    panel->_levelTextRegular = level;
    clock.step(2);
  }
  ~UpperPanelTest() override { link::Account::current() = link::Account{}; }

  scene::Node* root = nullptr;
  scene::Node* line = nullptr;
  scene::Handle<scene::Slider> regular, vip;
  scene::Handle<scene::Text> level;
  UpperPanel* panel = nullptr;
};

TEST_F(UpperPanelTest, ExperienceFillsWithinTheLevelAndAWholeBarIsOneLevelUp) {
  struct Case {
    const char* name;
    int lowedge, edge, points, xp, nextEdge;
    float bar;
    int levelAfter, lowedgeAfter;
  };
  // The bar is the experience since lowedge divided by the old span, and a whole bar is taken off
  // as a level. From 500 to 1000 with 900 + 150 points this is 550 / 500 = 1.1, so one level is
  // gained and 0.1 remains. The new span up to 2000 is not used for the leftover, which would give
  // 0.05. On a level-up the old edge becomes the new lowedge.
  const std::vector<Case> cases = {
      {"within the level", 0, 1000, 500, 100, 1000, 0.6f, 3, 0},
      {"a level up with some left over", 0, 1000, 800, 300, 1000, 0.1f, 4, 1000},
      {"the level's start counts", 500, 1000, 700, 100, 1000, 0.6f, 3, 500},
      {"a level up from a raised start", 500, 1000, 900, 150, 2000, 0.1f, 4, 1000},
  };
  for (const Case& k : cases) {
    link::Account& a = link::Account::current();
    a.level = 3;
    a.lowedge = k.lowedge;
    a.edge = k.edge;
    a.points = k.points;
    level->setText("3");
    // The sliders keep their value from the previous case, so both go back to empty before the
    // next one.
    regular->setNormalizedValue(0.f, false);
    vip->setNormalizedValue(0.f, false);
    panel->SmoothAddXp(k.xp, k.nextEdge);
    // Points and edge are in the account before the clock moves; level and lowedge are checked
    // only after the animation.
    EXPECT_EQ(a.points, k.points + k.xp) << k.name;
    EXPECT_EQ(a.edge, k.nextEdge) << k.name;
    clock.advance(1.6);
    EXPECT_NEAR(regular->normalizedValue(), k.bar, 1e-3) << k.name;
    EXPECT_NEAR(vip->normalizedValue(), k.bar, 1e-3) << k.name << ": both layouts";
    // Two sliders fill up side by side, and the level must not rise once for each of them.
    EXPECT_EQ(a.level, k.levelAfter) << k.name << ": one level, whatever the number of bars";
    EXPECT_EQ(a.lowedge, k.lowedgeAfter) << k.name;
    EXPECT_EQ(level->text(), std::to_string(k.levelAfter)) << k.name;
  }
  link::Account& a = link::Account::current();
  a.lowedge = a.edge = 500;  // no span: the bar stays where it is, nothing divides by zero
  EXPECT_EQ(UpperPanel::experienceProgress(600, 500, 500), 0.f);
}

TEST_F(UpperPanelTest, ShownOverTheTableWithoutInputAndGivenBackToTheLobby) {
  // The fixture adds no canvas group to the root, so the one found here was put there by the
  // panel.
  scene::CanvasGroup* group = root->getComponent<scene::CanvasGroup>();
  ASSERT_NE(group, nullptr) << "the bar fades through its own group";
  // Starts from a bar that the lobby has switched off, so Show has to activate the node itself and
  // Hide has to return to that state.
  panel->SetCanvasEnabled(false);
  panel->Show();
  EXPECT_TRUE(root->activeSelf());
  EXPECT_FALSE(line->activeSelf());
  EXPECT_FALSE(group->blocksRaycasts()) << "no input over the table";
  EXPECT_EQ(group->alpha(), 0.f);
  clock.advance(0.7);
  EXPECT_EQ(group->alpha(), 1.f);

  // Shows a bar that is already shown and hides it 0.1 s later, so the hide has to take over from
  // a show that has just begun.
  panel->Show();
  clock.advance(0.1);
  panel->Hide();  // right after a show
  clock.advance(0.7);
  EXPECT_FALSE(root->activeSelf()) << "the canvas is off until the lobby enables it";
  // Hiding undoes what the show changed: the line, the touches and the alpha are back, so the
  // lobby gets a fully visible bar when it enables the canvas.
  EXPECT_TRUE(line->activeSelf());
  EXPECT_TRUE(group->blocksRaycasts());
  EXPECT_EQ(group->alpha(), 1.f);

  panel->SetCanvasEnabled(true);
  // Switching the raycaster off works through the same group, even while the canvas is enabled.
  panel->SetGraphicRaycasterEnabled(false);
  EXPECT_FALSE(group->blocksRaycasts());
}

}  // namespace
}  // namespace tess::shell
