// The lobby's carousel of room cards and the loading bar, on their real templates and the manual
// clock: the zone look of a card, the lock, the ribbon that opens once per visit, the locks by name,
// the training card, the taps beside the centre, and the loading bar's times.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "link/account.h"
#include "link/settings.h"
#include "platform/input/event_system.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/storage/preferences.h"
#include "platform/tween/tween.h"
#include "shell/table_carousel.h"
#include "shell/login_loading.h"
#include "shell/room_item.h"
#include "shell/view_components.h"
#include "testing/headless_world.h"

namespace tess::shell {
namespace {

struct TemplatesWorld : ::testing::Test, tess::testing::HeadlessWorld {
  TemplatesWorld() : HeadlessWorld({.frameSeconds = 0.05, .sharedDrawing = true}) {
    scene::registerSceneComponents(registry);
    registerViewComponents(registry);
    link::Account::current() = link::Account{};
    tween::killAll();
  }
  ~TemplatesWorld() override { link::Account::current() = link::Account{}; }
  scene::Node* make(const char* name) {
    scene::TemplateError error;
    scene::Node* canvas = scene.createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
    scene::Node* n = templates.instantiate(name, canvas, &error);
    EXPECT_NE(n, nullptr) << error.text();
    clock.step(2);
    return n;
  }
  scene::Scene& scene = world.createScene("Test");
};

struct TableCarouselTest : TemplatesWorld {
  TableCarouselTest() {
    prefs.setString(scroller::kFirstScrollKey, "init");  // not the first run: no intro
    settings.start({});
    link::Account::current().level = 7;
    pick = make("views/GamePick");
    carousel = scroller::instance();
    clock.advance(0.5);
  }
  Item_Effect* card(int i) const { return carousel->item_effect[i].get(); }
  MemoryPreferences prefs;
  link::Settings settings{prefs};
  scene::Node* pick = nullptr;
  scroller* carousel = nullptr;
};

TEST_F(TableCarouselTest, StartsOnTheCardOfTheLevelAndLooksByDistance) {
  ASSERT_TRUE(carousel);
  EXPECT_EQ(carousel->nearestCard(), 2) << "level 7: micro";
  EXPECT_LT(carousel->distanceOf(2), 0.05f);
  Item_Effect* centre = card(2);
  Item_Effect* far = card(5);
  EXPECT_TRUE(centre->in_zone);
  EXPECT_GT(centre->node().transform().localScale().x, 1.4f) << "the centre card grows";
  EXPECT_TRUE(centre->f_img->enabled()) << "and glows";
  EXPECT_FALSE(far->in_zone);
  EXPECT_EQ(far->node().transform().localScale().x, 1.f);
  EXPECT_FALSE(far->f_img->enabled());

  // Exactly at the zone's edge a card is outside.
  far->Update_Distance(far->max_dist, far->max_dist);
  clock.step();
  far->Update_Distance(far->max_dist, far->max_dist);
  clock.step();
  EXPECT_FALSE(far->in_zone);
}

TEST_F(TableCarouselTest, LockedCardsNeverGlowAndLockByName) {
  scroller::Lock({"micro", "training", "nonsense"});
  Item_Effect* micro = card(2);
  EXPECT_FALSE(micro->unlocked);
  EXPECT_TRUE(card(0)->unlocked) << "training is never locked by name";
  clock.advance(0.5);
  EXPECT_FALSE(micro->f_img->enabled());
  EXPECT_FALSE(micro->psys->isEmitting());
  EXPECT_TRUE(micro->lock_trans->activeSelf());
  const auto lockColour = micro->image_tr->getComponent<scene::Image>()->color();
  EXPECT_NEAR(lockColour.r, 0.5f, 0.01f) << "the picture keeps the lock colour";
  EXPECT_FALSE(micro->button->interactable());
  scroller::Lock({});
  EXPECT_TRUE(micro->unlocked);
}

TEST_F(TableCarouselTest, TheRibbonOpensOncePerVisit) {
  Item_Effect* centre = card(2);
  clock.advance(0.5);
  EXPECT_TRUE(centre->ribbonOpened);
  auto* player = centre->ribbon_controller->anim.get();
  ASSERT_TRUE(player);
  EXPECT_NEAR(player->normalizedTime(), 1.f, 0.01f);
  player->setNormalizedTime(0.5f);
  centre->OnFocused();
  clock.advance(0.5);
  EXPECT_NEAR(player->normalizedTime(), 0.5f, 0.01f) << "focused again without leaving: no second opening";
}

TEST_F(TableCarouselTest, TheTrainingCardAndTheTapsBesideTheCentre) {
  scroller::SetTrainingActive(false);
  EXPECT_FALSE(carousel->items[0]->activeSelf());
  EXPECT_EQ(carousel->firstItemIndexForScroll, 1);
  scroller::SetTrainingActive(true);
  EXPECT_EQ(carousel->firstItemIndexForScroll, 0);

  auto tapAt = [&](float dx) {
    scene::Node* centre = carousel->center.get();
    const auto w = centre->transform().worldPosition();
    scene::PointerEvent e;
    e.pressPosition = centre->transform().localToScreen(centre->transform().worldToLocal({w.x + dx, w.y}));
    e.position = e.pressPosition;
    carousel->onPointerClick(e);
    clock.advance(0.5);
  };
  tapAt(200);
  EXPECT_EQ(carousel->last_selected_index, 3);
  EXPECT_EQ(carousel->nearestCard(), 3);
  tapAt(-200);
  EXPECT_EQ(carousel->nearestCard(), 2);

  // From card 1 with the training card hidden, left does nothing; right of the last card neither.
  scroller::SetTrainingActive(false);
  tapAt(-200);
  tapAt(-200);
  EXPECT_EQ(carousel->last_selected_index, 1);
  carousel->last_selected_index = 8;
  tapAt(200);
  EXPECT_EQ(carousel->last_selected_index, 8);
}

// Taps through the input system, where a player puts his finger: on the cards themselves.
struct CarouselTaps : TableCarouselTest {
  CarouselTaps() {
    scroller::SetTrainingActive(true);  // level 7: the lobby shows the training card
    for (int i = 0; i < static_cast<int>(carousel->item_effect.size()); ++i)
      if (scene::Button* b = card(i)->button.get()) clicks += b->onClick.subscribe([this, i] { searches.push_back(i); });
  }
  // The middle of card i as the screen shows it now.
  scene::Vec2 screenOf(int i) const {
    scene::Node* n = carousel->items[static_cast<std::size_t>(i)].get();
    return n->transform().localToScreen(n->transform().rect().center());
  }
  void tapCard(int i, double settle = 0.5) {
    const scene::Vec2 at = screenOf(i);
    events.pointerDown(input::EventSystem::kMousePointer, at);
    events.pointerUp(input::EventSystem::kMousePointer, at);
    clock.advance(settle);
  }
  std::vector<int> enabledButtons() const {
    std::vector<int> on;
    for (int i = 0; i < static_cast<int>(carousel->item_effect.size()); ++i)
      if (scene::Button* b = card(i)->button.get(); b && b->enabled()) on.push_back(i);
    return on;
  }
  input::EventSystem events{world};
  SubscriptionBag clicks;
  std::vector<int> searches;
};

// Each step: the card tapped, and the card at the centre afterwards, the only one whose button may
// start a search. A tap on a side card never starts one.
TEST_F(CarouselTaps, ATapOnASideCardMovesOneCardTowardsItEveryTime) {
  ASSERT_EQ(carousel->nearestCard(), 2);
  ASSERT_EQ(enabledButtons(), std::vector<int>{2});
  const std::vector<std::pair<int, int>> steps{{3, 3}, {4, 4}, {3, 3}, {2, 2}, {1, 1}, {0, 0}, {1, 1}, {2, 2}};
  for (auto [tapped, centred] : steps) {
    SCOPED_TRACE("tapped card " + std::to_string(tapped));
    tapCard(tapped);
    EXPECT_EQ(carousel->nearestCard(), centred);
    EXPECT_EQ(carousel->last_selected_index, centred);
    EXPECT_EQ(enabledButtons(), std::vector<int>{centred});
  }
  EXPECT_EQ(searches, std::vector<int>{}) << "a side card started a search";
  tapCard(2);
  EXPECT_EQ(searches, std::vector<int>{2}) << "the centred card's button searches";
}

// The training card hidden when the carousel starts (a player from level 20) and shown later: its
// button was never switched off.
TEST_F(CarouselTaps, ATrainingCardShownLaterDoesNotSearch) {
  scroller::SetTrainingActive(false);
  carousel->node().setActive(false);
  clock.step();
  scene::Node* canvas = pick->parent();
  pick->destroy();
  clock.step();
  scene::TemplateError error;
  pick = templates.instantiate("views/GamePick", canvas, &error);
  ASSERT_TRUE(pick) << error.text();
  clock.step(2);
  carousel = scroller::instance();
  ASSERT_TRUE(carousel);
  scroller::SetTrainingActive(true);
  clock.advance(0.5);
  EXPECT_EQ(enabledButtons(), std::vector<int>{2});
}

TEST_F(CarouselTaps, TwoQuickTapsMoveTwoCards) {
  tapCard(3, 0.1);  // the move takes 0.3 s
  tapCard(4, 0.6);
  EXPECT_EQ(carousel->nearestCard(), 4);
  EXPECT_EQ(enabledButtons(), std::vector<int>{4});
  EXPECT_EQ(searches, std::vector<int>{});
}

TEST_F(CarouselTaps, BackInTheLobbyOnlyTheStartCardSearches) {
  tapCard(3);
  tapCard(4);
  ASSERT_EQ(enabledButtons(), std::vector<int>{4});
  // The lobby hides the carousel for a game and shows it again: it starts on the level's card.
  carousel->node().setActive(false);
  clock.step();
  carousel->node().setActive(true);
  clock.advance(0.5);
  EXPECT_EQ(carousel->nearestCard(), 2);
  EXPECT_EQ(enabledButtons(), std::vector<int>{2});
  tapCard(4);  // two cards right: not beside the centre card any more, yet right of the centre
  EXPECT_EQ(carousel->nearestCard(), 3);
  EXPECT_EQ(searches, std::vector<int>{});
}

// The first run's intro ends on the first card shown, and that card's button searches; a tap while
// the intro scrolls ends it and moves on from the card nearest the centre.
struct CarouselIntro : TemplatesWorld {
  explicit CarouselIntro(bool trainingShown = false) : trainingShown_(trainingShown) {}
  void start() {
    settings.start({});
    link::Account::current().level = 25;
    scroller::SetTrainingActive(trainingShown_);
    ASSERT_TRUE(make("views/GamePick"));
    carousel = scroller::instance();
    ASSERT_TRUE(carousel);
  }
  std::vector<int> enabledButtons() const {
    std::vector<int> on;
    for (int i = 0; i < static_cast<int>(carousel->item_effect.size()); ++i)
      if (scene::Button* b = carousel->item_effect[i]->button.get(); b && b->enabled()) on.push_back(i);
    return on;
  }
  MemoryPreferences prefs;
  link::Settings settings{prefs};
  scroller* carousel = nullptr;
  bool trainingShown_;
};

TEST_F(CarouselIntro, EndsOnTheFirstShownCardWithItsButton) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  clock.advance(3.0);
  EXPECT_EQ(carousel->nearestCard(), 1) << "the training card is hidden at level 25";
  EXPECT_EQ(carousel->last_selected_index, 1);
  EXPECT_EQ(enabledButtons(), std::vector<int>{1});
  EXPECT_TRUE(prefs.hasKey(scroller::kFirstScrollKey));
}

TEST_F(CarouselIntro, ATapDuringTheIntroEndsItThere) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  clock.advance(0.3);  // the intro holds the last card in the middle for 0.6 s
  const int last = static_cast<int>(carousel->items.size()) - 1;
  ASSERT_EQ(carousel->nearestCard(), last);
  scene::Node* centre = carousel->center.get();
  const auto w = centre->transform().worldPosition();
  scene::PointerEvent e;
  e.pressPosition = centre->transform().localToScreen(centre->transform().worldToLocal({w.x - 200, w.y}));
  carousel->onPointerClick(e);
  clock.advance(3.0);
  EXPECT_EQ(carousel->nearestCard(), last - 1);
  EXPECT_EQ(enabledButtons(), std::vector<int>{last - 1});
}

struct LoadingTest : TemplatesWorld {
  LoadingTest() {
    prefs.setInt(link::Settings::kAuthTypeKey, static_cast<int>(link::Settings::AuthorizationType::Native));
    settings.start({});
    screen = make("views/LoadingScreen");
  }
  MemoryPreferences prefs;
  link::Settings settings{prefs};
  scene::Node* screen = nullptr;
};

TEST_F(LoadingTest, TheBarRisesForFourSecondsThenFillsAndTellsTheLobby) {
  ASSERT_TRUE(screen->activeSelf()) << "a stored kind: the loading screen stays";
  LoginLoading* loading = LoginLoading::instance();
  ASSERT_TRUE(loading);
  std::vector<bool> completed;
  auto sub = LoginLoading::OnLoadingCompleted().subscribe([&](bool ok) { completed.push_back(ok); });
  LoginLoading::StartLoading(1);
  EXPECT_EQ(completed, std::vector<bool>{false});
  clock.advance(2.0);
  EXPECT_NEAR(loading->bar(), 0.45f, 0.03f);
  clock.advance(2.1);
  EXPECT_NEAR(loading->bar(), 0.9f, 0.01f);
  LoginLoading::Loaded();
  clock.advance(0.55);
  EXPECT_FLOAT_EQ(loading->bar(), 1.f);
  EXPECT_EQ(completed.size(), 1u) << "the 0.5 s pause";
  clock.advance(0.5);
  EXPECT_EQ(completed, (std::vector<bool>{false, true}));
  LoginLoading::Stop(0.2f);
  EXPECT_EQ(loading->bar(), 0.f);
  EXPECT_TRUE(screen->activeSelf());
  clock.advance(0.25);
  EXPECT_FALSE(screen->activeSelf());
}

TEST(LoadingWithoutKindTest, NoStoredKindHidesTheLoadingScreen) {
  struct World : TemplatesWorld {
    void TestBody() override {}
  } w;
  MemoryPreferences prefs;
  link::Settings settings{prefs};
  settings.start({});
  scene::Node* screen = w.make("views/LoadingScreen");
  EXPECT_FALSE(screen->activeSelf());
}

}  // namespace
}  // namespace tess::shell
