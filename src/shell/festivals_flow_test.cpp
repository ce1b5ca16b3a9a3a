/*
 * Tests the festival hats and the sliding flow items in a simulated scene whose clock the tests
 * advance by hand. The festival tests feed parsed JSON to the manager and look at the active flags
 * of two hat nodes. The flow tests put a horizontal and a vertical item on one page, start moves
 * and compare the page's position during and after the slide.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/scene/image.h"
#include "shell/festivals.h"
#include "shell/flow_items.h"
#include "shell/shell_test_world.h"

namespace tess::shell {
namespace {

using nlohmann::json;
using shell_test::ShellWorld;

// ---- festivals --------------------------------------------------------------------------------

struct FestivalsTest : ShellWorld {
  // Members are initialised in the order they are declared, so the root must come before the
  // manager that is added to it.
  scene::Node* main = scene.createRoot("Main");
  FestivalsManager* festivals = main->addComponent<FestivalsManager>();
  std::vector<scene::Node*> hats;

  FestivalsTest() {
    for (const char* name : {"LobbyHat", "ProfileHat"}) {
      scene::Node* hat = main->createChild(name);
      // Hidden at first, so a hat found active was switched on by a reply.
      hat->setActive(false);
      festivals->newYearHatImages.emplace_back(hat->addComponent<scene::Image>());
      hats.push_back(hat);
    }
  }
  int shown() const {
    int n = 0;
    for (auto* h : hats) n += h->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(FestivalsTest, RepliesTurnTheHatsOnAndOff) {
  ASSERT_EQ(FestivalsManager::instance(), festivals);
  struct Step {
    const char* reply;
    int hatsShown;
  };
  // The steps share one manager, so each row also tests the change from the row before: the fourth
  // must switch off what the third left on.
  const Step steps[] = {
      {R"([{"title":"Spring_Cup"}])", 0},
      {R"([{"title":"New_Year"},{"title":"New_Year"}])", 2},  // twice is once
      {R"([{"title":"Spring_Cup"},{"id":4},{"title":"New_Year"}])", 2},
      {R"([{"title":"new_year"}])", 0},  // letter case counts: a later reply without it turns them off
      {R"([{"title":"New_Year"}])", 2},
      {R"([])", 0},
      {R"([{"title":"New_Year"}])", 2},
      {R"([{"title":["New_Year"]}, "New_Year", null, {"name":"New_Year"}])", 0},  // no text title: skipped
  };
  for (const auto& step : steps) {
    festivals->Parse(json::parse(step.reply));
    EXPECT_EQ(shown(), step.hatsShown) << step.reply;
    EXPECT_EQ(festivals->newYear(), step.hatsShown > 0) << step.reply;
  }
}

TEST_F(FestivalsTest, AReplyThatIsNoListChangesNothing) {
  // The hats are switched on first; a bad reply that was taken for an empty list would then show
  // up as a count of 0.
  festivals->Parse(json::parse(R"([{"title":"New_Year"}])"));
  ScopedLogCapture capture;
  for (const char* reply : {R"({"title":"Spring_Cup"})", "null", R"("New_Year")", "7"}) {
    festivals->Parse(json::parse(reply));
    EXPECT_EQ(shown(), 2) << reply;
  }
  EXPECT_TRUE(capture.contains("festivals: the reply is not a list"));
}

TEST_F(FestivalsTest, AHatDestroyedWithItsScreenIsSkipped) {
  hats[0]->destroy();
  // Lets the frame end so that the destruction takes effect. After this hats[0] must not be
  // touched, which is why the test looks at hats[1] alone.
  clock.advance(0.05);
  festivals->Parse(json::parse(R"([{"title":"New_Year"}])"));
  EXPECT_TRUE(hats[1]->activeSelf());
}

// ---- flow items -------------------------------------------------------------------------------

struct FlowTest : ShellWorld {
  // The page measures 400 by 300 and starts at the origin, so one horizontal move is worth 400 and
  // one vertical move 300.
  scene::Node* panel = scene.createRoot("Panel");
  scene::Node* page = panel->createChild("Page");
  HorizontalFlowItem* horizontal = page->addComponent<HorizontalFlowItem>();
  VerticalFlowItem* vertical = page->addComponent<VerticalFlowItem>();

  FlowTest() {
    page->transform().setSizeDelta({400, 300});
    page->transform().setAnchoredPosition({0, 0});
    horizontal->_rectTransform = page;
    vertical->_rectTransform = page;
  }
  scene::Vec2 at() const { return page->transform().anchoredPosition(); }
};

TEST_F(FlowTest, AMoveSlidesOnePageInItsDirectionOverThreeQuartersOfASecond) {
  const struct {
    bool horizontalItem;
    int direction;
    scene::Vec2 end;
  } cases[] = {
      {true, static_cast<int>(HorizontalFlowItem::Direction::Right), {400, 0}},
      {true, static_cast<int>(HorizontalFlowItem::Direction::Left), {-400, 0}},
      {false, static_cast<int>(VerticalFlowItem::Direction::Down), {0, -300}},
      {false, static_cast<int>(VerticalFlowItem::Direction::Up), {0, 300}},
  };
  for (const auto& c : cases) {
    // Puts the page back at the origin, as the previous case left it one page away.
    page->transform().setAnchoredPosition({0, 0});
    if (c.horizontalItem)
      horizontal->Move(static_cast<HorizontalFlowItem::Direction>(c.direction));
    else
      vertical->Move(static_cast<VerticalFlowItem::Direction>(c.direction));
    clock.advance(0.1);
    const scene::Vec2 mid = at();
    // After 0.1 s of 0.75 s OutExpo has covered 1 - 2^(-1.33), about 60 percent: some 241 of 400,
    // which is past the half asked for here.
    EXPECT_GT(std::abs(mid.x) + std::abs(mid.y), 0.5f * (std::abs(c.end.x) + std::abs(c.end.y)))
        << "OutExpo covers most of the way early";
    EXPECT_NE(mid, c.end);
    // Brings the total to 0.8 s, just past the end of the slide.
    clock.advance(0.7);
    EXPECT_EQ(at(), c.end);
  }
}

TEST_F(FlowTest, QuickRepeatedPressesMoveWholePagesAndNeverLeaveThePageBetweenTwoPlaces) {
  // The presses set the targets 400, 800, 1200 and then 800, each counted from the target before
  // it and not from the page's place.
  horizontal->Move(HorizontalFlowItem::Direction::Right);
  clock.advance(0.1);
  horizontal->Move(HorizontalFlowItem::Direction::Right);
  clock.advance(0.05);
  horizontal->Move(HorizontalFlowItem::Direction::Right);
  clock.advance(0.05);
  horizontal->Move(HorizontalFlowItem::Direction::Left);
  EXPECT_TRUE(horizontal->moving());
  clock.advance(1.0);
  EXPECT_FALSE(horizontal->moving());
  EXPECT_EQ(at().x, 800.f) << "three right and one left: two pages";

  // A press while the last slide is about to end goes on from its end as well.
  horizontal->Move(HorizontalFlowItem::Direction::Left);
  // The slide has 0.05 s left, so it still counts as running and the next move starts from its
  // target 400, ending at 0.
  clock.advance(0.7);
  horizontal->Move(HorizontalFlowItem::Direction::Left);
  clock.advance(1.0);
  EXPECT_EQ(at().x, 0.f);
}

TEST_F(FlowTest, ASlideEndsWithItsItemAndWithoutAPageNothingMoves) {
  horizontal->Move(HorizontalFlowItem::Direction::Right);
  clock.advance(0.1);
  // Destroys the component alone; the page node stays, so its position can still be read
  // afterwards.
  horizontal->destroy();
  clock.advance(0.05);  // destroyed at the end of this frame
  const scene::Vec2 stopped = at();
  // At most 0.15 s have passed, which is about three quarters of the way, so the page must stand
  // short of 400.
  EXPECT_LT(stopped.x, 400.f);
  clock.advance(1.0);
  EXPECT_EQ(at(), stopped) << "the item's slide ends with it";

  // Without a page Move returns before any slide is started, hence moving() stays false.
  vertical->_rectTransform = nullptr;
  vertical->Move(VerticalFlowItem::Direction::Down);
  EXPECT_FALSE(vertical->moving());
}

}  // namespace
}  // namespace tess::shell
