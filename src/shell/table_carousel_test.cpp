// The lobby's carousel of room cards and the loading bar, on their real templates and the manual
// clock: the zone look of a card, the lock, the ribbon that opens once per visit, the locks by name,
// the training card, the taps beside the centre, and the loading bar's times.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "link/account.h"
#include "link/settings.h"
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
