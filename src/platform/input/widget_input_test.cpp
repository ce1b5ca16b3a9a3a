// The widgets driven through the event system, as a player's presses and drags reach them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/clock.h"
#include "platform/input/event_system.h"
#include "platform/scene/canvas.h"
#include "platform/scene/dropdown.h"
#include "platform/scene/image.h"
#include "platform/scene/scroll_rect.h"
#include "platform/scene/scrollbar.h"
#include "platform/scene/slider.h"
#include "platform/scene/text.h"
#include "platform/scene/world.h"

namespace tess::input {
namespace {

using namespace tess::scene;

// A 1000 x 1000 screen in pixels (world y up, screen y down).
class WidgetInputTest : public ::testing::Test {
 protected:
  WidgetInputTest() : clock(engine), events(world) {
    world.attach(engine);
    world.setScreenSize({1000, 1000});
    canvas = world.createScene("s").createRoot("canvas");
    canvas->addComponent<Canvas>()->setScaleMode(Canvas::ScaleMode::ConstantPixelSize);
  }
  // A node of `size` whose centre is at world point `centre`, with an image to take hits.
  Node* box(Node* parent, const char* name, Vec2 centre, Vec2 size) {
    Node* n = parent->createChild(name);
    n->transform().setSizeDelta(size);
    Vec2 origin = parent == canvas ? Vec2{500, 500} : Vec2{0, 0};
    n->transform().setAnchoredPosition(centre - origin);
    n->addComponent<Image>();
    return n;
  }
  // Screen point of a world point.
  static Vec2 at(float x, float worldY) { return {x, 1000 - worldY}; }
  void click(Vec2 screen) {
    events.pointerDown(EventSystem::kMousePointer, screen);
    events.pointerUp(EventSystem::kMousePointer, screen);
  }
  void drag(Vec2 from, Vec2 to) {
    events.pointerDown(EventSystem::kMousePointer, from);
    events.pointerMove(EventSystem::kMousePointer, to);
    events.pointerUp(EventSystem::kMousePointer, to);
  }

  Engine engine;
  ManualClock clock;
  World world;
  EventSystem events;
  Node* canvas;
};

TEST_F(WidgetInputTest, DropdownOpensOverTheRestAndAClickChoosesAnOption) {
  Node* d = box(canvas, "language", {500, 500}, {200, 50});
  auto* caption = d->createChild("caption")->addComponent<Text>();
  auto* dropdown = d->addComponent<Dropdown>();
  dropdown->caption = caption;
  dropdown->setOptions({"Հայերեն", "English", "Русский"});
  // A button sits where the second option will show.
  Node* under = box(canvas, "under", {500, 400}, {200, 50});
  int underClicks = 0;
  auto s1 = under->addComponent<Button>()->onClick.subscribe([&] { ++underClicks; });
  std::vector<int> values;
  auto s2 = dropdown->onValueChanged.subscribe([&](int v) { values.push_back(v); });
  EXPECT_EQ(caption->text(), "Հայերեն");

  click(at(500, 500));
  ASSERT_TRUE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->listNode()->childCount(), 3u);
  click(at(500, 400));  // the second option, 50 below the drop-down's bottom edge
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(values, (std::vector<int>{1}));
  EXPECT_EQ(caption->text(), "English");
  EXPECT_EQ(underClicks, 0) << "the open list takes the press";
  clock.step();
  EXPECT_EQ(d->childCount(), 1u) << "the list is gone at the end of the frame";

  // Open again and press outside: the list closes, the value stays.
  click(at(500, 500));
  ASSERT_TRUE(dropdown->isExpanded());
  click(at(100, 100));
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(values.size(), 1u);
  clock.step();
  click(at(500, 400));
  EXPECT_EQ(underClicks, 1) << "closed, the button below is reachable again";
}

TEST_F(WidgetInputTest, DropdownValuesAreClampedAndQuietWhenUnchanged) {
  auto* dropdown = box(canvas, "d", {500, 500}, {200, 50})->addComponent<Dropdown>();
  std::vector<int> values;
  auto s = dropdown->onValueChanged.subscribe([&](int v) { values.push_back(v); });
  dropdown->setOptions({"a", "b"});
  dropdown->setValue(7);
  dropdown->setValue(1);
  dropdown->setValue(-2);
  EXPECT_EQ(values, (std::vector<int>{1, 0}));
  dropdown->setOptions({});
  dropdown->show();
  EXPECT_FALSE(dropdown->isExpanded()) << "nothing to choose from";
}

// A slider 400 wide from x 300 to 700 at world y 300, values 0..10 in whole numbers.
TEST_F(WidgetInputTest, SliderTakesItsValueFromThePressAndTheDrag) {
  Node* s = box(canvas, "slider", {500, 300}, {400, 40});
  Node* fillArea = s->createChild("fillArea");
  fillArea->transform().stretchToParent();
  Node* fill = fillArea->createChild("fill");
  fill->transform().stretchToParent();
  Node* handle = box(s, "handle", {0, 0}, {20, 40});
  auto* slider = s->addComponent<Slider>();
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->setMaxValue(10);
  slider->setWholeNumbers(true);
  std::vector<float> values;
  auto sub = slider->onValueChanged.subscribe([&](float v) { values.push_back(v); });

  events.pointerDown(EventSystem::kMousePointer, at(300 + 100, 300));  // a quarter: 2.5, rounded
  events.pointerMove(EventSystem::kMousePointer, at(300 + 320, 300));
  events.pointerMove(EventSystem::kMousePointer, at(900, 300));  // past the end
  events.pointerUp(EventSystem::kMousePointer, at(900, 300));
  EXPECT_EQ(values, (std::vector<float>{3, 8, 10}));
  EXPECT_EQ(fill->transform().anchorMax().x, 1.f);
  EXPECT_EQ(handle->transform().anchorMin().x, 1.f);

  // Grabbing the handle off its centre keeps that offset: a 40 px pull is one step back.
  values.clear();
  clock.step();
  events.pointerDown(EventSystem::kMousePointer, at(700 + 6, 300));
  EXPECT_TRUE(values.empty()) << "the press on the handle does not jump";
  events.pointerMove(EventSystem::kMousePointer, at(700 + 6 - 40, 300));
  events.pointerUp(EventSystem::kMousePointer, at(666, 300));
  EXPECT_EQ(values, (std::vector<float>{9}));
  EXPECT_NEAR(fill->transform().anchorMax().x, 0.9f, 1e-6);

  slider->setInteractable(false);
  click(at(310, 300));
  EXPECT_EQ(slider->value(), 9) << "a slider that is not interactable ignores presses";
}

// A 200 x 400 scroll area centred on the screen with 1000 of content, and a vertical scrollbar
// beside it (track 400 high, world y 300..700).
TEST_F(WidgetInputTest, ScrollbarAndScrollAreaMoveTogether) {
  Node* view = canvas->createChild("view");
  view->transform().setSizeDelta({200, 400});
  auto* scroll = view->addComponent<ScrollRect>();
  scroll->horizontal = false;
  scroll->inertia = false;
  Node* content = view->createChild("content");
  content->transform().setAnchors({0, 1}, {1, 1});
  content->transform().setPivot({0.5f, 1});
  content->transform().setSizeDelta({0, 1000});
  scroll->content = content;
  Node* bar = box(canvas, "bar", {800, 500}, {20, 400});
  Node* handle = box(bar, "handle", {0, 0}, {0, 0});
  handle->transform().setSizeDelta({0, 0});
  auto* scrollbar = bar->addComponent<Scrollbar>();
  scrollbar->handleRect = handle;
  scrollbar->setDirection(Scrollbar::Direction::BottomToTop);
  scroll->setVerticalScrollbar(scrollbar);
  int barChanges = 0;
  auto sub = scrollbar->onValueChanged.subscribe([&](float) { ++barChanges; });

  clock.step();
  EXPECT_NEAR(scrollbar->size(), 0.4f, 1e-5) << "the view shows 400 of 1000";
  EXPECT_NEAR(scrollbar->value(), 1.f, 1e-5) << "at the top";
  EXPECT_NEAR(handle->transform().worldRect().y, 300 + 240, 1e-3);
  EXPECT_EQ(barChanges, 0) << "following the content raises nothing";

  // The handle's centre is at world y 620; pulling it 120 down is half of the 240 it can travel.
  drag(at(800, 620), at(800, 500));
  EXPECT_NEAR(scrollbar->value(), 0.5f, 1e-4);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-4);
  EXPECT_NEAR(content->transform().anchoredPosition().y, 300, 1e-2);

  scroll->setVerticalNormalizedPosition(0);
  int before = barChanges;
  clock.step();
  EXPECT_NEAR(scrollbar->value(), 0.f, 1e-5);
  EXPECT_EQ(barChanges, before);

  scroll->setVerticalScrollbar(nullptr);
  scrollbar->setValue(1);
  clock.step();
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.f, 1e-5) << "unlinked, the bar moves nothing";
}

}  // namespace
}  // namespace tess::input
