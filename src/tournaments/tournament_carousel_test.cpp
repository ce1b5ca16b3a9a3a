// The lobby's tournament carousel made from the shipped tab and card templates over the store: cards
// and their places, snapping, taps, the countdown states on a fake clock, highlight, sound, the press,
// an empty list, a new list and a language change. The shared snap and tap rules have their own table.
#include "tournaments/tournament_carousel.h"

#include <gtest/gtest.h>

#include "link/account.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/template_library.h"
#include "platform/scene/template_snapshot.h"
#include "platform/scene/world.h"
#include "shell/carousel_rules.h"
#include "shell/view_components.h"
#include "table/table_components.h"
#include "testing/e2e_waits.h"
#include "tournaments/tournament_clock.h"
#include "tournaments/tournament_components.h"
#include "tournaments/tournament_info_screen.h"
#include "tournaments/tournament_model.h"
#include "tournaments/tournament_screen_test_world.h"
#include "tournaments/tournament_test_support.h"
#include "tournaments/tournament_texts.h"

namespace tess::tournaments {
namespace {

using tess::testing::past;

using nlohmann::json;
using testing::ScriptedService;
using testing::tournamentJson;
using TimerState = Item_Effect_Tour::TimerState;
namespace lm = LanguageManager;
namespace rules = shell::carousel_rules;

// A fixed instant in milliseconds since the epoch. Start and end dates in the tests are written as
// offsets from it, so no result depends on the day the tests run.
constexpr std::int64_t kNow = 1'900'000'000'000LL;

// The trailing arguments are the first index 0, the last index 2 and the back distance 0.7. An
// offset of 1.0 passes that distance and lets a neighbour in, while 0.5 does not. A positive
// offset means the nearest card lies right of the centre, a positive drag means the finger went
// right.
TEST(CarouselRules, SnapTargets) {
  struct Case {
    int nearest;
    float offset, dragDelta;
    int expected;
  };
  const Case cases[] = {
      {2, 1.0f, 10.f, 1},    // right drag, the nearest 1.0 right of the centre: its left neighbour
      {2, 0.5f, 10.f, 2},    // within the back distance: it stays
      {0, 1.0f, 10.f, 0},    // no card before the first
      {0, -1.0f, -10.f, 1},  // left drag, 1.0 left of the centre: its right neighbour
      {2, -1.0f, -10.f, 2},  // no card after the last
      {1, -1.0f, 10.f, 1},   // against a right drag only a card right of the centre gives way
      {1, 1.0f, 0.f, 1},     // no drag: the nearest
  };
  for (const auto& c : cases)
    EXPECT_EQ(rules::snapTarget(c.nearest, c.offset, c.dragDelta, 0, 2, 0.7f), c.expected)
        << c.nearest << " " << c.offset << " " << c.dragDelta;
}

// The second and third arguments are the tap's x and the centre's x, so only their order matters
// here. A tap that would leave the range gives nullopt instead of a clamped index, which lets the
// caller tell "no move" from "move to the same card".
TEST(CarouselRules, TapTargets) {
  EXPECT_EQ(rules::tapTarget(1, -5.f, 0.f, 0, 2), 0);
  EXPECT_EQ(rules::tapTarget(1, 5.f, 0.f, 0, 2), 2);
  EXPECT_EQ(rules::tapTarget(0, -5.f, 0.f, 0, 2), std::nullopt);
  EXPECT_EQ(rules::tapTarget(2, 5.f, 0.f, 0, 2), std::nullopt);
  EXPECT_EQ(rules::tapTarget(1, 0.f, 0.f, 0, 2), std::nullopt) << "exactly at the centre";
  // With the first allowed index at 1, card 0 is out of reach, although the same tap from card 1
  // reaches it when the range starts at 0.
  EXPECT_EQ(rules::tapTarget(1, -5.f, 0.f, 1, 2), std::nullopt) << "the first card may be hidden";
}

// The run is half-open: the start belongs to it and the end does not. With 1000 to 5000, 999 is
// still before the start, 1000 and 4999 run, and 5000 has ended.
TEST(CarouselStates, TheStartInstantRunsAndTheEndInstantHasEnded) {
  using std::chrono::milliseconds;
  const auto at = [](std::int64_t ms) { return std::chrono::system_clock::time_point(milliseconds(ms)); };
  EXPECT_EQ(Item_Effect_Tour::StateAt(1000, 5000, at(999)), TimerState::BeforeStart);
  EXPECT_EQ(Item_Effect_Tour::StateAt(1000, 5000, at(1000)), TimerState::Running);
  EXPECT_EQ(Item_Effect_Tour::StateAt(1000, 5000, at(4999)), TimerState::Running);
  EXPECT_EQ(Item_Effect_Tour::StateAt(1000, 5000, at(5000)), TimerState::Ended);
}

// Two clocks drive these tests. The member `now` is what the countdowns read as the current
// instant, while `clock` moves the scene's updates and tweens. A test of a countdown sets the
// first and then advances the second, so that the cards look at the new time.
struct CarouselTest : testing::TournamentScreenWorld {
  CarouselTest() : TournamentScreenWorld({1920, 1080}) {
    link::Account::current().level = 25;
    // The lambda reads `now` at each call, so a test changes the time by assigning the member,
    // with no need to install the clock again.
    tournamentClock() = [this] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(now)); };
  }
  // The clock function is global and holds this fixture's pointer. Clearing it puts
  // tournamentNow() back on the system clock and keeps later tests from calling into a destroyed
  // fixture.
  ~CarouselTest() override { tournamentClock() = nullptr; }

  // Dates are in milliseconds. The id also shows up in the name, so "b" is expected on its card as
  // "Cup b".
  static json tour(const std::string& id, std::int64_t start, std::int64_t end) {
    json t = tournamentJson(id);
    t["startDate"] = start;
    t["endDate"] = end;
    return t;
  }
  // The json goes through the list reader before it reaches the store, so the cards are built from
  // parsed tournaments rather than from structs filled by hand.
  void list(const json& tournaments) {
    std::string error;
    store.ReplaceList(*readTournamentList(tournaments, error));
  }
  // The lobby's tab with its carousel; the list is the store's.
  Scroller_Tour* build() {
    tab = scene::instantiate(world, "views/TournamentScreen", root);
    Scroller_Tour::InstallIn(*tab);
    // The list is switched on after the carousel is installed, and the scene then runs for 0.1 s
    // before the carousel is handed to the test.
    tab->find("Card/List")->setActive(true);
    clock.advance(0.1);
    return Scroller_Tour::Instance();
  }
  Item_Effect_Tour* card(Scroller_Tour* c, int i) { return c->cards()[static_cast<std::size_t>(i)].get(); }
  scene::Node* content() { return tab->find("Card/List/Carousel/Viewport/Content"); }
  // Shifts the content directly, without pointer events or a snap. Cards are 400 apart and
  // distances count 100 as one unit, so -400 brings the next card to the centre and -100 changes
  // its distance by 1.
  void moveContentBy(float dx) {
    auto p = content()->transform().anchoredPosition();
    content()->transform().setAnchoredPosition({p.x + dx, p.y});
  }
  // Takes x in the carousel's own space, with 0 at its middle, and converts it to the screen.
  // Press and current position are equal, so the event carries no movement that could look like a
  // drag.
  scene::PointerEvent tapAt(float localX) {
    scene::Node* area = tab->find("Card/List/Carousel");
    scene::PointerEvent e;
    e.pressPosition = area->transform().localToScreen({localX, 0.f});
    e.position = e.pressPosition;
    return e;
  }

  // Declaration order matters: the model is built from the service and the store, so both must
  // come before it and are destroyed after it.
  ScriptedService service;
  TournamentStore store;
  Tournament model{service, store};
  std::int64_t now = kNow;
  scene::Node* tab = nullptr;
};

TEST_F(CarouselTest, ThreeTournamentsGiveThreeCardsWithTheFirstInTheCentre) {
  list(json::array({tour("a", kNow - 1000, kNow + 3'600'000), tour("b", kNow - 1000, kNow + 3'600'000),
                    tour("c", kNow - 1000, kNow + 3'600'000)}));
  Scroller_Tour* c = build();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->cards().size(), 3u);
  EXPECT_FLOAT_EQ(c->contentWidth(), 1600.f);
  // Three cards lie around the content's middle at (i - 1) * 400, which gives -400, 0 and 400.
  EXPECT_FLOAT_EQ(c->cardX(0), -400.f);
  EXPECT_FLOAT_EQ(c->cardX(1), 0.f);
  EXPECT_FLOAT_EQ(c->cardX(2), 400.f);
  EXPECT_NEAR(c->distanceOf(0), 0.f, 1e-3);
  EXPECT_EQ(c->last_selected_index, 0);
  // All three tournaments are running, so being in the centre is what decides which card can be
  // pressed.
  EXPECT_TRUE(card(c, 0)->pressable());
  EXPECT_FALSE(card(c, 1)->pressable());
  EXPECT_EQ(card(c, 1)->nameText(), "Cup b");

  // Highlight: full at the centre, none at the zone's edge, in between by distance.
  EXPECT_NEAR(card(c, 0)->cardScale(), 1.f + 4 * 0.03f, 1e-4);
  EXPECT_NEAR(card(c, 1)->cardScale(), 1.f, 1e-4) << "four units away: outside the zone";
  EXPECT_NEAR(card(c, 1)->nameAlpha(), 0.2f, 1e-4);
  // Card 1 goes from 400 to 300 right of the centre, that is from 4 units to 3. It is now one unit
  // inside the zone, hence a scale of 1.03.
  moveContentBy(-100.f);
  clock.advance(0.05);
  EXPECT_NEAR(card(c, 1)->cardScale(), 1.f + 1 * 0.03f, 1e-4);
  EXPECT_NEAR(card(c, 1)->nameAlpha(), 0.7f, 1e-4);
  EXPECT_NEAR(card(c, 1)->ribbonAlpha(), 0.5f, 1e-4);
  moveContentBy(100.f);
  clock.advance(0.05);
  EXPECT_NEAR(card(c, 1)->cardScale(), 1.f, 1e-4) << "left the zone: reset";
  EXPECT_NEAR(card(c, 1)->ribbonAlpha(), 0.f, 1e-4);
}

TEST_F(CarouselTest, AReleasedDragSnapsAndTapsMoveOneCard) {
  list(json::array({tour("a", kNow - 1000, kNow + 3'600'000), tour("b", kNow - 1000, kNow + 3'600'000),
                    tour("c", kNow - 1000, kNow + 3'600'000)}));
  Scroller_Tour* c = build();
  ASSERT_NE(c, nullptr);

  // Card 2 nearest, 1.0 right of the centre, after a drag to the right: card 1 comes.
  scene::PointerEvent e;
  c->onBeginDrag(e);
  // From card 0 in the centre, -700 puts the cards at -700, -300 and 100. Card 2 is nearest at 1.0
  // unit, beyond the back distance.
  moveContentBy(-700.f);
  // The drag's end points and flags are set by hand to stand for a release after 10 to the right.
  // The next update finds `ready` set, starts the snap and clears the flag.
  c->start_drag_pos = {0, 0, 0};
  c->end_drag_pos = {10, 0, 0};
  c->drag = false;
  c->ready = true;
  clock.advance(past(Scroller_Tour::kSnapSeconds, 1));
  EXPECT_EQ(c->last_selected_index, 1);
  EXPECT_NEAR(c->distanceOf(1), 0.f, 1e-3);
  EXPECT_TRUE(card(c, 1)->pressable());
  EXPECT_FALSE(card(c, 0)->pressable());
  EXPECT_FALSE(c->ready);

  // Taps: right brings card 2; right again at the last card moves nothing and leaves it pressable.
  auto right = tapAt(300.f);
  c->onPointerClick(right);
  // Checked before the clock moves: the press goes to the target when the snap begins, not when it
  // arrives.
  EXPECT_TRUE(card(c, 2)->pressable()) << "the target is pressable at once";
  clock.advance(past(Scroller_Tour::kSnapSeconds, 1));
  EXPECT_EQ(c->last_selected_index, 2);
  EXPECT_NEAR(c->distanceOf(2), 0.f, 1e-3);
  c->onPointerClick(right);
  clock.advance(past(Scroller_Tour::kSnapSeconds, 1));
  EXPECT_EQ(c->last_selected_index, 2);
  EXPECT_TRUE(card(c, 2)->pressable()) << "a tap that moves nothing keeps the centre pressable";
  auto left = tapAt(-300.f);
  c->onPointerClick(left);
  clock.advance(past(Scroller_Tour::kSnapSeconds, 1));
  EXPECT_EQ(c->last_selected_index, 1);
  EXPECT_TRUE(card(c, 1)->pressable());
  EXPECT_FALSE(card(c, 2)->pressable());
}

TEST_F(CarouselTest, CountdownsToTheStartThenToTheEndAndNoneWhenEnded) {
  const std::int64_t hour = 3'600'000;
  // The three cards cover the three states. The second has 26 hours and 5 seconds left, which the
  // countdown splits into 1 day, 2 hours, 0 minutes and 5 seconds.
  list(json::array({tour("soon", kNow + 2 * hour, kNow + 50 * hour), tour("live", kNow - hour, kNow + 26 * hour + 5000),
                    tour("past", kNow - 50 * hour, kNow - hour)}));
  Scroller_Tour* c = build();
  ASSERT_NE(c, nullptr);
  Item_Effect_Tour* soon = card(c, 0);
  EXPECT_EQ(soon->timerState(), TimerState::BeforeStart);
  EXPECT_EQ(soon->timerText(), lm::DateFormat(0, 2, 0, 0));
  EXPECT_FALSE(soon->pressable()) << "the centre card, but not begun";
  EXPECT_EQ(card(c, 1)->timerState(), TimerState::Running);
  EXPECT_EQ(card(c, 1)->timerText(), lm::DateFormat(1, 2, 0, 5));
  EXPECT_EQ(card(c, 2)->timerState(), TimerState::Ended);
  EXPECT_EQ(card(c, 2)->timerText(), "");

  // The start instant: the card counts to the end and can be pressed.
  int ended = 0;
  auto sub = c->OnTimerEnd.subscribe([&] { ++ended; });
  // Exactly the first card's start. Its end is 50 hours from kNow, so 48 hours remain and the text
  // reads 2 days.
  now = kNow + 2 * hour;
  clock.advance(1.0);
  EXPECT_EQ(soon->timerState(), TimerState::Running);
  EXPECT_EQ(soon->timerText(), lm::DateFormat(2, 0, 0, 0));
  EXPECT_TRUE(soon->pressable());
  // This jump passes the end of "live" at 26 hours and 5 seconds and lands exactly on the end of
  // "soon", so one update ends both. "past" had ended before the subscription and adds nothing.
  now = kNow + 50 * hour;
  clock.advance(1.0);
  EXPECT_EQ(soon->timerState(), TimerState::Ended);
  EXPECT_FALSE(soon->pressable());
  EXPECT_EQ(ended, 2) << "both running cards ended";
}

TEST_F(CarouselTest, ThePressOpensTheTournamentAndTheCrossingsClick) {
  list(json::array({tour("a", kNow - 1000, kNow + 3'600'000), tour("b", kNow - 1000, kNow + 3'600'000),
                    tour("c", kNow - 1000, kNow + 3'600'000)}));
  Scroller_Tour* c = build();
  ASSERT_NE(c, nullptr);
  // One step of 400 makes card 1 the nearest, the next step card 2. Only the second change counts
  // as a sound.
  moveContentBy(-400.f);
  clock.advance(0.05);
  EXPECT_EQ(c->soundsPlayed(), 0) << "the first crossing after showing is silent";
  moveContentBy(-400.f);
  clock.advance(0.05);
  EXPECT_EQ(c->soundsPlayed(), 1);

  // Two steps back put card 0 in the centre again, so card 1 must refuse its press while card 0
  // accepts it.
  moveContentBy(800.f);
  clock.advance(0.05);
  card(c, 1)->ButtonClick();
  EXPECT_EQ(model.currentScreen(), nullptr) << "not the centre card: no press";
  card(c, 0)->ButtonClick();
  auto* info = dynamic_cast<TournamentInfoScreen*>(model.currentScreen());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->tournamentId(), "a");
}

TEST_F(CarouselTest, AnEmptyListShowsTheNoticeANewListRebuildsALanguageRenames) {
  list(json::array());
  Scroller_Tour* c = build();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->cards().empty());
  EXPECT_TRUE(tab->find("Card/List/Empty")->activeSelf());
  EXPECT_FALSE(tab->find("Card/List/Carousel")->activeSelf());

  // The checks follow with no clock step between, so the cards must be rebuilt within the store's
  // change itself. The instance is fetched again rather than trusting the earlier pointer.
  list(json::array({tour("a", kNow - 1000, kNow + 3'600'000), tour("b", kNow - 1000, kNow + 3'600'000)}));
  c = Scroller_Tour::Instance();
  ASSERT_EQ(c->cards().size(), 2u);
  EXPECT_FALSE(tab->find("Card/List/Empty")->activeSelf());
  EXPECT_TRUE(tab->find("Card/List/Carousel")->activeSelf());
  EXPECT_EQ(c->ids(), (std::vector<std::string>{"a", "b"}));
  clock.advance(0.1);
  // Kept to compare addresses: a language change must rewrite the name on the same card object,
  // not build a new one.
  Item_Effect_Tour* first = card(c, 0);
  lm::SetLanguage(lm::Language::Russian);
  EXPECT_EQ(card(c, 0), first) << "renamed in place";
  EXPECT_EQ(first->nameText(), "Кубок a");
}

// A list that comes while the tab is hidden (the player at a table) is on the cards, names and
// countdowns, when the tab shows again.
TEST_F(CarouselTest, AListThatCameWhileTheTabWasHiddenShowsWhenItShows) {
  list(json::array({tour("a", kNow - 1000, kNow + 3'600'000)}));
  Scroller_Tour* c = build();
  ASSERT_NE(c, nullptr);
  tab->setActive(false);
  // Two changes arrive while the tab is off. The empty list must not leave its notice behind once
  // the second list has replaced it.
  list(json::array());  // the notice stands in for the carousel
  list(json::array({tour("b", kNow - 1000, kNow + 3'600'000), tour("c", kNow + 60'000, kNow + 3'600'000)}));
  clock.advance(0.1);
  tab->setActive(true);
  clock.advance(0.1);
  c = Scroller_Tour::Instance();
  ASSERT_EQ(c->cards().size(), 2u);
  EXPECT_EQ(c->ids(), (std::vector<std::string>{"b", "c"}));
  // Only the ending is compared, so the check holds whichever language the name is written in.
  EXPECT_NE(card(c, 1)->nameText().find(" c"), std::string::npos) << card(c, 1)->nameText();
  EXPECT_EQ(card(c, 1)->timerState(), Item_Effect_Tour::TimerState::BeforeStart);
  EXPECT_FALSE(card(c, 1)->timerText().empty());
  EXPECT_FALSE(tab->find("Card/List/Empty")->activeSelf());
}

}  // namespace
}  // namespace tess::tournaments
