/*
 * Tests layout groups, scrolling, button colours and tween lifetime on a real World driven by a
 * manual clock. The fixture builds a 1000 by 1000 screen with one canvas root; each test hangs
 * nodes under it, steps the clock so that layout and updates run, and then compares rects,
 * positions or colours. The scroll tests add a view with taller content and feed pointer events
 * straight to the ScrollRect.
 */
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/layout.h"
#include "platform/scene/scroll_rect.h"
#include "platform/scene/selectable.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"

namespace tess::scene {
namespace {

class WidgetTest : public ::testing::Test {
 protected:
  // Each step of the clock is a sixtieth of a second, so step(30) is half a second, while advance
  // takes seconds. With constant pixel size and a square screen of 1000, a centred node has its
  // middle at 500, the base of the expected rects.
  WidgetTest() : clock(engine, 1.0 / 60.0) {
    world.attach(engine);
    world.setScreenSize({1000, 1000});
    Scene& s = world.createScene("s");
    root = s.createRoot("canvas");
    root->addComponent<Canvas>()->setScaleMode(Canvas::ScaleMode::ConstantPixelSize);
  }
  // The order of these members matters: clock is built from engine, so engine has to be declared
  // before it.
  Engine engine;
  ManualClock clock;
  World world;
  Node* root;
};

TEST_F(WidgetTest, VerticalLayoutStacksChildrenWithSpacingAndPadding) {
  Node* list = root->createChild("list");
  list->transform().setSizeDelta({300, 600});
  auto* group = list->addComponent<VerticalLayoutGroup>();
  group->spacing = 10;
  // The side paddings take 5 each, so children forced to the full width get 300 - 10 = 290 and
  // start at 500 - 150 + 5, which is 500 - 145.
  group->padding = {5, 5, 20, 0};
  group->childControlWidth = true;
  group->childForceExpandWidth = true;
  Node* a = list->createChild("a");
  a->transform().setSizeDelta({50, 100});
  Node* b = list->createChild("b");
  b->transform().setSizeDelta({50, 40});
  Node* hidden = list->createChild("hidden");
  hidden->setActive(false);
  clock.step();
  // Tops at 20 and 20 + 100 + 10 below the list's top (300 above its centre).
  EXPECT_EQ(a->transform().worldRect(), (Rect{500 - 145, 500 + 300 - 20 - 100, 290, 100}));
  // World y points up and a rect starts at its bottom: the top of b is 500 + 300 - 130 = 670, and
  // less its height of 40 that gives 630.
  EXPECT_EQ(b->transform().worldRect(), (Rect{500 - 145, 500 + 300 - 130 - 40, 290, 40}));
  // The hidden child adds neither height nor a second spacing.
  EXPECT_EQ(group->preferredSize(1e9f).y, 20 + 100 + 10 + 40);
}

TEST_F(WidgetTest, HorizontalLayoutWithFitterSizesToItsChildren) {
  Node* row = root->createChild("row");
  auto* group = row->addComponent<HorizontalLayoutGroup>();
  group->spacing = 8;
  group->childAlignment = Alignment::MiddleCenter;
  auto* fit = row->addComponent<ContentSizeFitter>();
  fit->horizontalFit = ContentSizeFitter::Fit::PreferredSize;
  fit->verticalFit = ContentSizeFitter::Fit::PreferredSize;
  for (int i = 0; i < 3; ++i) row->createChild("c")->transform().setSizeDelta({100, 20.f * (i + 1)});
  clock.step();
  // Three widths of 100 and two gaps of 8 make 316; the height is that of the tallest child, 20 *
  // 3 = 60.
  EXPECT_EQ(row->transform().size(), (Vec2{316, 60}));
  // The row starts at 500 - 158, half its width left of the centre, and the third child follows
  // two steps of 108.
  EXPECT_EQ(row->child(2)->transform().worldRect().x, 500 - 158 + 216);
  // The shorter children sit in the middle of the row.
  EXPECT_EQ(row->child(0)->transform().worldRect().y, 500 - 10);
  std::uint64_t passes = world.layoutPasses();
  clock.step(3);
  EXPECT_EQ(world.layoutPasses(), passes) << "an unchanged frame lays nothing out";
}

// Content 1000 high in a view of 400 leaves 600 to scroll. It is anchored and pivoted at the top,
// so y() is 0 with the top in view and 600 with the bottom in view.
class ScrollTest : public WidgetTest {
 protected:
  ScrollTest() {
    view = root->createChild("view");
    view->transform().setSizeDelta({200, 400});
    scroll = view->addComponent<ScrollRect>();
    scroll->horizontal = false;
    content = view->createChild("content");
    content->transform().setAnchors({0, 1}, {1, 1});
    content->transform().setPivot({0.5f, 1});
    content->transform().setSizeDelta({0, 1000});
    scroll->content = content;
    // Lays the view and the content out once, so that their sizes are known before a test scrolls.
    clock.step();
  }
  // Drags by `dy` screen pixels (y down) over `frames` frames.
  void drag(float dy, int frames) {
    PointerEvent e;
    e.position = {500, 500};
    scroll->onBeginDrag(e);
    for (int i = 1; i <= frames; ++i) {
      e.position = {500, 500 + dy * static_cast<float>(i) / static_cast<float>(frames)};
      scroll->onDrag(e);
      clock.step();
    }
    // No step follows the release, so a test can read the velocity as the drag left it.
    scroll->onEndDrag(e);
  }
  float y() const { return content->transform().anchoredPosition().y; }
  Node* view;
  ScrollRect* scroll;
  Node* content;
};

TEST_F(ScrollTest, DragMovesContentThenInertiaDecelerates) {
  drag(-200, 10);  // finger up 200 px: content moves up
  EXPECT_NEAR(y(), 200, 1e-3);
  float v0 = scroll->velocity().y;
  EXPECT_GT(v0, 100);
  clock.step(30);
  EXPECT_GT(y(), 200);
  EXPECT_LT(scroll->velocity().y, v0 * 0.6f);
  clock.advance(10);
  EXPECT_EQ(scroll->velocity().y, 0) << "inertia ends";
  EXPECT_LE(y(), 600.001f) << "it never passes the bottom for good";
}

TEST_F(ScrollTest, PulledPastTheTopItStretchesLessAndSpringsBack) {
  drag(300, 10);  // down 300 px past the top edge
  EXPECT_LT(y(), -1);
  EXPECT_GT(y(), -300) << "elastic: the content lags the finger";
  clock.advance(1.0);
  EXPECT_NEAR(y(), 0, 0.5f);
}

TEST_F(ScrollTest, NormalizedPositionAndClampedMovement) {
  scroll->setNormalizedPosition({0, 0});  // bottom of the content in view
  EXPECT_NEAR(y(), 600, 1e-3);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-5);
  scroll->setNormalizedPosition({0, 1});
  EXPECT_NEAR(y(), 0, 1e-3);
  scroll->movementType = ScrollRect::Movement::Clamped;
  drag(300, 5);
  clock.step();
  EXPECT_NEAR(y(), 0, 1e-3);
  scroll->setVelocity({0, 5000});
  // At 5000 units a second the 600 of travel are used up well within three seconds, so the content
  // has to rest exactly at the bottom.
  clock.advance(3);
  EXPECT_NEAR(y(), 600, 1e-3);
}

TEST_F(ScrollTest, ContentShiftedByCodeKeepsTheDragAndItsVelocity) {
  PointerEvent e;
  e.position = {500, 500};
  scroll->onBeginDrag(e);
  for (int i = 1; i <= 5; ++i) {
    e.position.y -= 20;  // finger up 20 px a frame
    scroll->onDrag(e);
    clock.step();
  }
  // Taken after five steps of 20, when the content stands at 100, as the speed to compare with
  // after the jump.
  const float v = scroll->velocity().y;
  ASSERT_NEAR(y(), 100, 1e-3);
  scroll->shiftContent({0, 300});  // code rearranges the content
  EXPECT_NEAR(y(), 400, 1e-3);
  e.position.y -= 20;
  scroll->onDrag(e);
  clock.step();
  // 100 dragged, 300 shifted and 20 dragged again. A drag still measured from its old start would
  // give 120 instead.
  EXPECT_NEAR(y(), 420, 1e-3) << "the drag goes on from the new place";
  EXPECT_NEAR(scroll->velocity().y, v, v * 0.2f) << "the jump is not taken for speed";
  scroll->onEndDrag(e);
}

// A popup's group turned off while it fades in and on when it has: its buttons show whether they
// can be pressed, not the state they had when they were enabled.
TEST_F(WidgetTest, AButtonTakesTheLookOfItsGroupsInteractability) {
  Node* popup = root->createChild("popup");
  auto* group = popup->addComponent<CanvasGroup>();
  // Turned off before the button exists, so the button is enabled inside a group that is not
  // interactable.
  group->setInteractable(false);
  Node* ok = popup->createChild("ok");
  auto* image = ok->addComponent<Image>();
  auto* button = ok->addComponent<Button>();
  button->targetGraphic = image;
  button->colors.normal = render::Color::rgb(0x2E7D4F);
  button->colors.disabled = render::Color::rgb(0x808080);
  clock.step();
  group->setInteractable(true);
  // No clock step lies between the switch and this check: the colour has to change within
  // setInteractable itself.
  EXPECT_EQ(image->color(), render::Color::rgb(0x2E7D4F));
  group->setInteractable(false);
  EXPECT_EQ(image->color(), render::Color::rgb(0x808080));
}

TEST_F(WidgetTest, DestroyingANodeKillsTheTweensThatTargetIt) {
  Node* n = root->createChild("n");
  float seen = 0;
  // The node's token is the target, though the tween only writes a local variable, so what ends it
  // is the token and not a failed access to the node.
  tween::to<float>(n->lifetimeToken(), [&] { return seen; }, [&](float v) { seen = v; }, 100.f, 1.f);
  clock.advance(0.5);
  EXPECT_GT(seen, 0);
  EXPECT_EQ(tween::activeCount(), 1u);
  n->destroy();
  clock.step(2);  // destroyed at the end of the first frame; the tween is dropped in the next
  EXPECT_EQ(tween::activeCount(), 0u);
  // The value reached so far; a tween still running would move it towards 100 during the next
  // second.
  float frozen = seen;
  clock.advance(1);
  EXPECT_EQ(seen, frozen);
}

}  // namespace
}  // namespace tess::scene
