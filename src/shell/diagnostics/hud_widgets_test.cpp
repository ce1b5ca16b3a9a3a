// The overlay's small widgets: the frame rate and its colours, the heap, the memory placeholder and
// the screen size.

#include <string>

#include <gtest/gtest.h>

#include "platform/scene/text.h"
#include "shell/diagnostics/diagnostics_test_world.h"
#include "shell/diagnostics/hud_nodes.h"
#include "shell/diagnostics/hud_widgets.h"

namespace tess::Hexmoor::Log::testing {
namespace {

using Widget::FpsWidget;

// These repeat the colours in hud_widgets.cpp, which are local to that file; a change there has to
// be made here too.
const render::Color kGreen{0, 1, 0, 1};
const render::Color kYellow{1, 0.92f, 0.016f, 1};
const render::Color kRed{1, 0, 0, 1};

TEST(FpsColours, GoFromGreenWhenGoodToRedWhenBad) {
  struct Case {
    float fps;
    const char* text;
    render::Color color;
  };
  // 30 and 10 are the exact limits: 30 is still green and 10 is already red. The colour follows
  // the unrounded rate. 3.25 is exact in binary and its tie goes to the even digit, "3.2", while
  // 10.05f is stored slightly above 10.05 and gives "10.1".
  const Case cases[] = {
      {60.f, "60.0", kGreen}, {30.f, "30.0", kGreen},  {29.94f, "29.9", kYellow}, {10.05f, "10.1", kYellow},
      {10.f, "10.0", kRed},   {3.25f, "3.2", kRed},    {0.f, "0.0", kRed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FpsWidget::TextFor(c.fps), c.text);
    EXPECT_EQ(FpsWidget::ColorFor(c.fps), c.color);
  }
}

struct Widgets : DiagnosticsWorld {};

TEST_F(Widgets, TheFrameRateIsTheAverageOfEachHalfSecond) {
  install();
  auto* fps = widget("FpsWidget_hud")->getComponent<FpsWidget>();
  ASSERT_NE(fps, nullptr);
  EXPECT_EQ(fps->_fpsText->text(), "") << "nothing is shown before a frame was counted";
  clock.advance(0.6);  // frames of 0.05 s: 20 a second
  EXPECT_EQ(fps->_fpsText->text(), "20.0");
  EXPECT_EQ(fps->_fpsText->color(), kYellow);
  clock.setFrameDelta(1.0 / 60.0);
  // The window under way still holds frames of 0.05 s and would show a mixed average; 1.1 s lets
  // it run out and a whole window of the new frames follow.
  clock.advance(1.1);
  EXPECT_EQ(fps->_fpsText->text(), "60.0");
  EXPECT_EQ(fps->color(), kGreen);
  // The game's speed does not change the rate the screen is drawn at.
  engine.setTimeScale(0.5);
  // Measured in game time, a frame would last 1/120 s at half speed and the text would read 120.0.
  clock.advance(1.1);
  EXPECT_EQ(fps->_fpsText->text(), "60.0");
}

TEST_F(Widgets, HeapMemoryAndScreen) {
  // Whole megabytes are cut, not rounded: 1023 bytes over 42 change nothing, and one byte short of
  // the first megabyte shows 0.
  EXPECT_EQ(Widget::HeapWidget::SizeText(42u * 1024 * 1024 + 1023), "42Mb");
  EXPECT_EQ(Widget::HeapWidget::SizeText(1024 * 1024 - 1), "0Mb");
  install();
  // Entries 2 and 3 are the heap and the memory, which are not open at the start; they are toggled
  // directly, without showing the ring.
  for (auto* node : {hud().rootNodes[2].node.get(), hud().rootNodes[3].node.get()}) node->OnToggle(true);
  clock.step();
  auto* heap = widget("HeapWidget_hud")->getComponent<Widget::HeapWidget>();
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap->_heapText->text(), heap->heapSize());
  // The amount differs from run to run, so only the unit is checked.
  EXPECT_EQ(heap->heapSize().substr(heap->heapSize().size() - 2), "Mb");
  heap->_bodyBtn->onClick.raise();  // gives unused heap back; nothing to see but no harm
  auto* memory = widget("MemoryWidget_hud")->getComponent<Widget::MemoryWidget>();
  EXPECT_EQ(memory->_memoryText->text(), "TODO");
  auto* screen = widget("ScreenInfoWidget_hud")->getComponent<Widget::ScreenInfoWidget>();
  EXPECT_EQ(screen->_horizontalText->text(), "1280");
  EXPECT_EQ(screen->_verticalText->text(), "720");
  world.setScreenSize({720, 1280});
  // The widget reads the size again on its next frame, without being reopened.
  clock.step();
  EXPECT_EQ(screen->_horizontalText->text(), "720");
  EXPECT_EQ(screen->_verticalText->text(), "1280");
}

TEST_F(Widgets, EachClickOfAButtonNodeWithAWidgetAddsOne) {
  install();
  scene::Node* holder = overlay->root()->createChild("Extra");
  holder->setActive(false);
  auto* node = holder->addComponent<Node::HUDNode>();
  node->nType = Node::NodeType::Button;
  node->widgetTemplate = "MemoryWidget";
  // The node has no ring of its own, so a click only adds a widget.
  node->OnClick();
  node->OnClick();
  clock.step();
  int count = 0;
  // Both widgets carry the same name, so a lookup by name could not tell one from two; the
  // children are counted instead.
  for (scene::Node* w : hud().widgetsRoot->children()) count += w->name() == "MemoryWidget_hud";
  EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace tess::Hexmoor::Log::testing
