// The add-resources popup on its template with real wallet counters, on a manual clock: the
// amounts held from the popup's making until its chips fly (a balance refresh meanwhile never shows
// them), the colours counted in one after another (red, green, gold) to the server's balance, a
// sign-in's grant already in the balance, popups beneath earlier ones, an empty popup, and the
// wallet count-ups that move the counter's own shown value.
#include "rewards/add_resources.h"

#include <gtest/gtest.h>

#include "link/account.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "rewards/chip_flight.h"
#include "shell/chip_counter.h"
#include "shell/lobby_components.h"
#include "shell/view_components.h"
#include "testing/e2e_waits.h"
#include "testing/headless_world.h"

namespace tess::rewards {
namespace {

using ChipType = MenuAddResourcesManager::ChipType;
using tess::testing::past;

// A tap blows the chest open; its chips scatter, then fly.
constexpr double kBurstAndScatter = MenuAddResourcesPopup::kBlowSeconds + ChipFlight::kSpreadWait;

struct AddResourcesTest : ::testing::Test, tess::testing::HeadlessWorld {
  scene::Scene& scene = world.createScene("Test");
  MenuAddResourcesManager* manager = nullptr;
  shell::ChipCounter red{"testRed"}, green{"testGreen"}, yellow{"testYellow"};
  scene::Text* redText = nullptr;
  std::mt19937 random{7};
  link::Account saved;

  void SetUp() override {
    saved = link::Account::current();
    scene::registerSceneComponents(registry);
    shell::registerViewComponents(registry);
    shell::registerLobbyComponents(registry);
    registerAddResources(registry);
    scene::Node* canvas = scene.createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
    canvas->transform().setSizeDelta({1560, 720});
    redText = canvas->createChild("RedCounter")->addComponent<scene::Text>();
    red.bind(scene::Handle<scene::Text>(redText));
    scene::TemplateError error;
    scene::Node* made = templates.instantiate("views/AddResources", canvas, &error);
    ASSERT_NE(made, nullptr) << error.text();
    manager = made->getComponent<MenuAddResourcesManager>();
    ASSERT_NE(manager, nullptr);
    manager->random = &random;
    manager->counter = [this](ChipType t) -> shell::ChipCounter* {
      switch (t) {
        case ChipType::Red: return &red;
        case ChipType::Green: return &green;
        case ChipType::Yellow: return &yellow;
      }
      return nullptr;
    };
    red.show(1000);
    green.show(40);
    yellow.show(20);
    clock.step(1);
  }
  void TearDown() override { link::Account::current() = saved; }
  // The balances the server sends after crediting the grant.
  void refresh(int r, int g, int y) {
    red.show(r);
    green.show(g);
    yellow.show(y);
  }
  MenuAddResourcesPopup* only() {
    auto popups = manager->popups();
    return popups.size() == 1 ? popups.front() : nullptr;
  }
};

TEST_F(AddResourcesTest, AGrantIsHeldUntilItsChipsFlyThenEachColourCountsInAfterTheOther) {
  MenuAddResourcesPopup* popup = manager->AddPopup(100, 50, 5);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->amountText(0), "");  // shown when the chest bursts
  refresh(1100, 90, 25);                // the refresh lands before the tap
  clock.advance(5.0);
  EXPECT_EQ(red.shown(), 1000);
  EXPECT_EQ(green.shown(), 40);
  EXPECT_EQ(yellow.shown(), 20);
  EXPECT_EQ(redText->text(), "1000");

  popup->collectButton()->onClick.raise();
  popup->collectButton()->onClick.raise();  // a second tap does nothing
  clock.advance(past(kBurstAndScatter));
  EXPECT_EQ(popup->amountText(0), "+100");
  EXPECT_EQ(popup->amountText(1), "+50");
  EXPECT_EQ(popup->amountText(2), "+5");
  EXPECT_EQ(popup->sentOff(), (std::vector<int>{0}));  // red first
  EXPECT_EQ(green.shown(), 40);
  clock.advance(2.0);
  EXPECT_EQ(popup->sentOff(), (std::vector<int>{0, 1, 2}));
  clock.advance(3.0);
  EXPECT_EQ(red.shown(), 1100);
  EXPECT_EQ(green.shown(), 90);
  EXPECT_EQ(yellow.shown(), 25);
  EXPECT_EQ(red.held() + green.held() + yellow.held(), 0);
  EXPECT_TRUE(manager->popups().empty());  // closed and gone
}

// Only the colours granted show and fly; a colour with fewer chip pictures goes back to its own
// laid-out places.
TEST_F(AddResourcesTest, OnlyTheGrantedColourShowsAndFlies) {
  MenuAddResourcesPopup* popup = manager->AddPopup(0, 250, 0);
  ASSERT_NE(popup, nullptr);
  ASSERT_LT(popup->chipCount(1), popup->chipCount(0));
  for (int j = 0; j < popup->chipCount(1); ++j)
    EXPECT_EQ(popup->chip(1, j)->transform().anchoredPosition().y, popup->initialPosition(1, j).y);
  refresh(1000, 290, 20);
  clock.advance(2.0);
  popup->collectButton()->onClick.raise();
  clock.advance(past(kBurstAndScatter));
  EXPECT_EQ(popup->amountText(0), "");
  EXPECT_EQ(popup->amountText(1), "+250");
  EXPECT_FALSE(popup->chip(0, 0)->activeSelf());
  EXPECT_TRUE(popup->chip(1, 0)->activeSelf());
  clock.advance(0.75);
  EXPECT_EQ(green.shown(), 290);
  EXPECT_EQ(popup->sentOff(), (std::vector<int>{1}));
}

// A sign-in's grant is in the balance already: the counter shows the balance less it until the
// chips land, also when it showed more before (another player's balance).
TEST_F(AddResourcesTest, AGrantInTheBalanceShowsTheBalanceLessItUntilItLands) {
  link::Account::current().red = 800;
  red.show(5000);
  manager->AddPopup(300, 0, 0, MenuAddResourcesManager::Credit::InBalance);
  red.show(800);
  EXPECT_EQ(red.shown(), 500);
  only()->collectButton()->onClick.raise();
  clock.advance(10.0);
  EXPECT_EQ(red.shown(), 800);
  EXPECT_EQ(red.held(), 0);
}

// Two grants at once: two popups, the later beneath the earlier, each holding and letting go of
// its own chips; a popup of nothing bursts, shows nothing and closes.
TEST_F(AddResourcesTest, TwoGrantsAreTwoPopupsAndAnEmptyOneJustCloses) {
  MenuAddResourcesPopup* first = manager->AddPopup(100, 0, 0);
  MenuAddResourcesPopup* second = manager->AddPopup(200, 0, 0);
  EXPECT_LT(second->node().siblingIndex(), first->node().siblingIndex());
  EXPECT_EQ(red.held(), 300);
  refresh(1300, 40, 20);
  EXPECT_EQ(red.shown(), 1000);
  first->collectButton()->onClick.raise();
  clock.advance(10.0);
  EXPECT_EQ(red.shown(), 1100);
  ASSERT_EQ(manager->popups().size(), 1u);
  manager->popups().front()->collectButton()->onClick.raise();
  clock.advance(10.0);
  EXPECT_EQ(red.shown(), 1300);

  MenuAddResourcesPopup* empty = manager->AddPopup(0, 0, 0);
  empty->collectButton()->onClick.raise();
  clock.advance(10.0);
  EXPECT_TRUE(empty == nullptr || manager->popups().empty());
  EXPECT_EQ(red.shown(), 1300);
}

// The count-up moves the counter's own shown value: a wallet count under way is replaced, never
// fought; the balance it heads for is the one given.
TEST_F(AddResourcesTest, CountUpChipsMovesTheCountersShownValue) {
  scene::Node* host = manager->node().createChild("Host");
  auto* component = host->addComponent<scene::Canvas>();
  yellow.countTo(2000);
  clock.advance(0.1);
  component->startTask(manager->CountUpChips(900, 1000, 0.25f, ChipType::Yellow));
  EXPECT_EQ(yellow.shown(), 900);
  clock.advance(0.12);
  EXPECT_GT(yellow.shown(), 900);
  EXPECT_LT(yellow.shown(), 1000);
  clock.advance(3.0);
  EXPECT_EQ(yellow.shown(), 1000);
  EXPECT_EQ(link::Account::current().yellow, saved.yellow);

  component->startTask(manager->CountUpChips(1, 2, 0.25f, static_cast<ChipType>(7)));
  clock.advance(1.0);
  EXPECT_EQ(yellow.shown(), 1000);
  const auto errors = this->errors();
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) { return e.find("Invalid chip type provided") != std::string::npos; }));
}

}  // namespace
}  // namespace tess::rewards
