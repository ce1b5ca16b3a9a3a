/*
 * Checks tabs, the popup layout and fading popups on a clock that the tests move by hand. Each
 * test builds its nodes under one canvas root, starts an animation or a layout, advances the clock
 * to a chosen moment and reads the position, alpha or touch state there. The popup tests go
 * through a small recording popup, so they exercise the cancelling in BaseView together with the
 * fade of FadePopup. Times are picked to fall clearly inside or past an animation, not on its last
 * instant.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/canvas.h"
#include "platform/tween/tween.h"
#include "shell/fade_popup.h"
#include "shell/shell_test_world.h"
#include "shell/views.h"

namespace tess::shell {
namespace {

using shell_test::ShellWorld;

// A popup with the fade contract that records its callbacks.
class RecordingPopup : public FadePopup {
 public:
  void Initialize(const IViewDataContainer*) override { ++initialized; }
  int initialized = 0;
};

// The root is created by the member initializer, before the constructor body puts the canvas on
// it. With a constant pixel size the layout numbers in the tests can be read as screen pixels.
struct ViewsTest : ShellWorld {
  scene::Node* root = scene.createRoot("Canvas");
  ViewsTest() {
    root->addComponent<scene::Canvas>()->setScaleMode(scene::Canvas::ScaleMode::ConstantPixelSize);
    world.setScreenSize({1280, 720});
  }
  float alphaOf(scene::Node* n) { return n->getComponent<scene::CanvasGroup>()->alpha(); }
};

TEST_F(ViewsTest, TabSlidesInFromTheSideOfItsSignAndBackOut) {
  struct Case {
    int sign;
    float shownX;
  };
  for (Case c : {Case{1, 400.f}, Case{-1, -400.f}}) {
    SCOPED_TRACE(c.sign);
    scene::Node* page = root->createChild("Page");
    // The slide covers one page width, so this 400 is where the expected 400 and -400 come from.
    // The page starts at x 0.
    page->transform().setSizeDelta({400, 300});
    auto* group = page->addComponent<scene::CanvasGroup>();
    group->setAlpha(0.f);
    group->setBlocksRaycasts(false);
    Tab* tab = page->addComponent<Tab>();
    tab->sign = c.sign;

    tab->Show();
    // Falls inside the slide: the page has left 0 but has not reached its full width, and touches
    // are still off.
    clock.advance(0.25);
    EXPECT_FALSE(group->blocksRaycasts()) << "touches only after the move";
    const float midX = page->transform().anchoredPosition().x;
    EXPECT_GT(std::abs(midX), 0.f);
    EXPECT_LT(std::abs(midX), 400.f);
    clock.advance(0.35);
    EXPECT_FLOAT_EQ(page->transform().anchoredPosition().x, c.shownX);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    EXPECT_TRUE(group->blocksRaycasts());

    tab->Hide();
    EXPECT_FALSE(group->blocksRaycasts()) << "touches stop at once";
    // The hide subtracts the same width that the show added, so the page returns from 400 or -400
    // to 0.
    clock.advance(0.6);
    EXPECT_FLOAT_EQ(page->transform().anchoredPosition().x, 0.f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    page->destroy();
    clock.step();
  }
}

TEST_F(ViewsTest, PopupLayoutClampsToTheScreenPlusMargins) {
  struct Case {
    float screenWidth;
    float expectedWidth;
  };
  // At 800 the limit is 800 - 80 = 720, below the desired 900. At 1200 it is 1120, so 900 stays.
  // The height limit is 720 - 40 = 680, which leaves 600 alone in both cases.
  for (Case c : {Case{800, 720}, Case{1200, 900}}) {
    SCOPED_TRACE(c.screenWidth);
    world.setScreenSize({c.screenWidth, 720});
    scene::Node* n = root->createChild("Popup");
    auto* layout = n->addComponent<BasePopupLayout>();
    layout->desiredWidth = 900;
    layout->desiredHeight = 600;
    layout->xMargins = -40;
    layout->yMargins = -20;
    clock.step(2);
    EXPECT_FLOAT_EQ(n->transform().sizeDelta().x, c.expectedWidth);
    EXPECT_FLOAT_EQ(n->transform().sizeDelta().y, 600);
    EXPECT_FLOAT_EQ(n->transform().anchoredPosition().y, -20);
    n->destroy();
    clock.step();
  }
}

TEST_F(ViewsTest, PopupLayoutMeasuresTheScreenInCanvasUnits) {
  // A canvas of 1920 x 1080 reference units on a 960 x 540 window: the screen is 1920 units wide.
  auto* canvas = root->getComponent<scene::Canvas>();
  canvas->setScaleMode(scene::Canvas::ScaleMode::ScaleWithScreenSize);
  world.setScreenSize({960, 540});
  // The limit is 1920 - 80 = 1840, so 1800 fits. Measured in raw pixels it would be 960 - 80 = 880
  // and the popup would shrink, which the last check below would catch.
  EXPECT_EQ(BasePopupLayout::fittedSize({1800, 600}, {-40, 0}, {1920, 1080}).x, 1800);
  scene::Node* n = root->createChild("Popup");
  auto* layout = n->addComponent<BasePopupLayout>();
  layout->desiredWidth = 1800;
  layout->desiredHeight = 600;
  layout->xMargins = -40;
  clock.step(2);
  EXPECT_FLOAT_EQ(n->transform().sizeDelta().x, 1800);
}

TEST_F(ViewsTest, QueuePopupFadesInOverFourTenthsThenTakesTouches) {
  scene::Node* n = root->createChild("Popup");
  auto* popup = n->addComponent<RecordingPopup>();
  EXPECT_FLOAT_EQ(alphaOf(n), 0.f) << "waits unseen until shown";
  int shown = 0;
  popup->Show({}, [&] { ++shown; });
  clock.advance(0.2);
  EXPECT_GT(alphaOf(n), 0.f);
  EXPECT_LT(alphaOf(n), 1.f);
  EXPECT_FALSE(popup->group()->blocksRaycasts());
  // Brings the total to 0.45 s, just past the 0.4 s fade, so the callback and the touches are due.
  clock.advance(0.25);
  EXPECT_FLOAT_EQ(alphaOf(n), 1.f);
  EXPECT_TRUE(popup->group()->blocksRaycasts());
  EXPECT_EQ(shown, 1);
}

TEST_F(ViewsTest, QueuePopupShowWithoutCallbacksStillShows) {
  scene::Node* n = root->createChild("Popup");
  auto* popup = n->addComponent<RecordingPopup>();
  popup->Show({}, {});
  clock.advance(0.5);
  EXPECT_FLOAT_EQ(alphaOf(n), 1.f);
  EXPECT_TRUE(popup->group()->blocksRaycasts());
}

TEST_F(ViewsTest, QueuePopupIsDestroyedAfterItsHide) {
  scene::Node* n = root->createChild("Popup");
  auto* popup = n->addComponent<RecordingPopup>();
  popup->Show();
  clock.advance(0.5);
  scene::NodeHandle handle(n);
  // Starts as false, so the later check fails both when the callback is not called and when it
  // runs after the node is gone.
  bool aliveAtAfterHide = false;
  popup->Hide({}, [&] { aliveAtAfterHide = handle.alive(); });
  // Read before the clock moves: touches stop inside the Hide call, not on a later frame.
  EXPECT_FALSE(popup->group()->blocksRaycasts());
  clock.advance(0.3);
  EXPECT_TRUE(handle.alive());
  clock.advance(0.2);
  EXPECT_TRUE(aliveAtAfterHide);
  EXPECT_FALSE(handle.alive());
}

TEST_F(ViewsTest, ShowDuringHideTakesOverFromWhereTheHideWas) {
  scene::Node* n = root->createChild("Popup");
  auto* popup = n->addComponent<RecordingPopup>();
  popup->Show();
  clock.advance(0.5);
  int hidden = 0;
  popup->Hide({}, [&] { ++hidden; });
  clock.advance(0.2);
  // The alpha part of the way through the hide. The new show has to carry on from this value,
  // neither from 0 nor from 1.
  const float halfway = alphaOf(n);
  ASSERT_LT(halfway, 1.f);
  int shown = 0;
  popup->Show({}, [&] { ++shown; });
  // A single step is enough to expose a fade-out that is still alive, as it would lower the alpha
  // below the noted value.
  clock.step();
  EXPECT_GE(alphaOf(n), halfway) << "no fade-out keeps pulling it down";
  clock.advance(0.5);
  EXPECT_FLOAT_EQ(alphaOf(n), 1.f);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 0);
  // Waits well past the time the hide would have needed, since a hide that runs to its end
  // destroys the popup.
  clock.advance(1.0);
  EXPECT_TRUE(scene::NodeHandle(n).alive()) << "the cancelled hide destroys nothing";
  EXPECT_FLOAT_EQ(alphaOf(n), 1.f);
}

TEST_F(ViewsTest, DestroyingAViewDuringItsShowStopsIt) {
  scene::Node* n = root->createChild("Popup");
  auto* popup = n->addComponent<RecordingPopup>();
  int shown = 0;
  popup->Show({}, [&] { ++shown; });
  clock.advance(0.1);
  n->destroy();
  // Runs past the end of the show; the callback must stay silent because its task stopped with the
  // node.
  clock.advance(1.0);
  EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace tess::shell
