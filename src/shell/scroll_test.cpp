// The recycling vertical list on the manual clock: rows made once and reused, inertia, spring-back
// with its own input block, focus, and the changes of the data.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/input/event_system.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template_library.h"
#include "platform/scene/text.h"
#include "shell/event_system_manager.h"
#include "shell/scroll.h"
#include "shell/shell_test_world.h"
#include "shell/view_components.h"

namespace tess::shell {
namespace {

using scene::Vec2;

// A frame 600 high with rows 100 high, spacing and padding 25: 4.8 rows show, so the list needs
// V = 5 + 1 = 6 rows.
constexpr float kFrameHeight = 600;
constexpr float kRowHeight = 100;
constexpr float kPitch = 125;
constexpr int kV = 6;

std::shared_ptr<DataList> Entries(int count, int from = 0) {
  auto list = std::make_shared<DataList>();
  for (int i = 0; i < count; ++i) list->push_back(std::make_shared<DataElement>(from + i));
  return list;
}

struct ScrollList : shell_test::ShellWorld {
  ScrollList() {
    world.setScreenSize({1000, 1000});
    root->addComponent<scene::Canvas>()->setScaleMode(scene::Canvas::ScaleMode::ConstantPixelSize);
    managers->addComponent<EventSystemManager>();
    list = root->createChild("List");
    list->transform().setSizeDelta({400, kFrameHeight});
    view = list->addComponent<VerticalScrollView>();
    clock.step();
  }

  // Counts every row it makes.
  RowFactory rows() {
    return [this](scene::Node&) {
      ++rowsMade;
      auto row = std::make_unique<scene::Node>("row");
      row->transform().setSizeDelta({400, kRowHeight});
      row->addComponent<ViewElement>();
      return row;
    };
  }

  // The data index each row shows, top to bottom.
  std::vector<int> shown() const {
    std::vector<int> ids;
    for (IScrollItem* item : view->ViewCollection()) ids.push_back(static_cast<ViewElement*>(item)->dataId());
    return ids;
  }
  std::vector<int> expectedWindow() const {
    std::vector<int> ids;
    for (int i = view->VisibleRange().first; i <= view->VisibleRange().second; ++i) ids.push_back(i);
    return ids;
  }
  float y(std::size_t row) const { return view->ViewCollection()[row]->RectTransform().anchoredPosition().y; }

  // The rows stand one pitch apart, top to bottom.
  void expectContiguousRows() const {
    for (std::size_t i = 1; i < view->ViewCollection().size(); ++i) EXPECT_NEAR(y(i - 1) - y(i), kPitch, 1e-3) << i;
  }
  // ... and show the window in order (while the entries are numbered by their place).
  void expectContiguousWindow() const {
    EXPECT_EQ(shown(), expectedWindow());
    expectContiguousRows();
  }
  // The rows reach from the frame's top (but for a spacing) to its bottom.
  void expectFrameFilled() const {
    ASSERT_FALSE(view->ViewCollection().empty());
    EXPECT_GE(y(0), -25 - 1e-3f) << "a gap at the top";
    EXPECT_LE(y(view->ViewCollection().size() - 1) - kRowHeight, -kFrameHeight + 1e-3f) << "a gap at the bottom";
  }

  // A release after dragging by `dy` per step, `steps` times, `seconds` apart.
  void flick(float dy, int steps, double seconds = 0.05) {
    scene::PointerEvent e;
    view->onBeginDrag(e);
    for (int i = 0; i < steps; ++i) {
      view->DragBy({0, dy});
      if (i + 1 < steps) clock.stepBy(seconds);
    }
    view->onEndDrag(e);
  }

  EventSystemManager& input() const { return *EventSystemManager::Instance(); }

  input::EventSystem events{world};
  scene::Node* managers = scene.createRoot("Managers");
  scene::Node* root = scene.createRoot("Canvas");
  scene::Node* list = nullptr;
  VerticalScrollView* view = nullptr;
  int rowsMade = 0;
};

TEST_F(ScrollList, AThousandRowsScrollThroughFiveRowsMadeOnce) {
  int recycled = 0;
  auto sub = view->OnRecycle.subscribe([&](int, int) { ++recycled; });
  view->Initialize<ViewElement>(Entries(1000), rows());
  EXPECT_EQ(view->VisibleItemsCount(), kV);
  EXPECT_EQ(rowsMade, kV) << "only as many rows as fit, plus one";
  EXPECT_EQ(view->VisibleRange(), (std::pair<int, int>{0, kV - 1}));
  EXPECT_NEAR(y(0), -25, 1e-3);
  EXPECT_NEAR(y(kV - 1), -((kV - 1) * kPitch + 25), 1e-3);

  // Up through the whole list in steps of 40, a frame apart.
  scene::PointerEvent e;
  view->onBeginDrag(e);
  for (int step = 0; step < 1000 * 125 / 40 && view->VisibleRange().second < 999; ++step) {
    view->DragBy({0, 40});
    clock.step();
    ASSERT_EQ(view->ViewCollection().size(), static_cast<std::size_t>(kV));
    if (view->VisibleRange().second < 999) expectFrameFilled();
  }
  EXPECT_EQ(view->VisibleRange(), (std::pair<int, int>{1000 - kV, 999}));
  expectContiguousWindow();
  EXPECT_EQ(recycled, 1000 - kV);
  // And back down to the top.
  while (view->VisibleRange().first > 0) {
    view->DragBy({0, -40});
    expectFrameFilled();
  }
  view->DragBy({0, -40});
  view->onEndDrag(e);
  EXPECT_EQ(view->VisibleRange(), (std::pair<int, int>{0, kV - 1}));
  expectContiguousWindow();
  EXPECT_EQ(rowsMade, kV) << "scrolling re-fills rows, it never makes new ones";
}

TEST_F(ScrollList, AFastDragRecyclesEveryRowItPasses) {
  view->Initialize<ViewElement>(Entries(1000), rows());
  std::vector<std::pair<int, int>> windows;
  auto sub = view->OnRecycle.subscribe([&](int first, int last) { windows.emplace_back(first, last); });
  view->DragBy({0, 10 * kPitch + 30});  // ten rows and a bit in one step
  EXPECT_EQ(view->VisibleRange(), (std::pair<int, int>{10, 9 + kV}));
  ASSERT_EQ(windows.size(), 10u) << "one recycling per row passed, each announced";
  EXPECT_EQ(windows.front(), (std::pair<int, int>{1, kV}));
  EXPECT_EQ(windows.back(), (std::pair<int, int>{10, 9 + kV}));
  expectContiguousWindow();
  expectFrameFilled();

  view->DragBy({0, -(7 * kPitch)});  // back by seven rows at once
  EXPECT_EQ(view->VisibleRange(), (std::pair<int, int>{3, 2 + kV}));
  expectContiguousWindow();
  expectFrameFilled();
  EXPECT_EQ(rowsMade, kV);
}

TEST_F(ScrollList, AFastDragPastTheEndStopsAtTheLastEntry) {
  view->Initialize<ViewElement>(Entries(40), rows());
  view->DragBy({0, 1e6f});
  EXPECT_EQ(view->VisibleRange(), (std::pair<int, int>{40 - kV, 39}));
  expectContiguousWindow();
  view->DragBy({0, -1e6f});
  EXPECT_EQ(view->VisibleRange(), (std::pair<int, int>{0, kV - 1}));
  expectContiguousWindow();
}

TEST_F(ScrollList, InertiaCarriesOnWithTheLastThreeTenthsOfASecondOfDragging) {
  view->Initialize<ViewElement>(Entries(100), rows());
  // Six steps of 10 units, 0.08 s apart: the samples of the last 0.3 s are the last four.
  scene::PointerEvent e;
  view->onBeginDrag(e);
  for (int i = 0; i < 6; ++i) {
    if (i > 0) clock.stepBy(0.08);
    view->DragBy({0, 10});
  }
  const float released = y(0);
  view->onEndDrag(e);
  EXPECT_TRUE(view->inertiaRunning());
  clock.advance(1);
  EXPECT_FALSE(view->inertiaRunning());
  // Speed 40, moving a twelfth of the current speed per frame: at once with the full speed, then
  // fading by twice the frame time, first that of the release frame (0.08 s), then 0.05 s a frame:
  // 40/12 x (1 + 0.84 + 0.74 + ... + 0.04).
  EXPECT_NEAR(y(0) - released, 40.f / 12.f * 4.96f, 1e-2);
  expectContiguousWindow();
}

TEST_F(ScrollList, AReleaseAfterHoldingStillHasNoInertia) {
  view->Initialize<ViewElement>(Entries(100), rows());
  scene::PointerEvent e;
  view->onBeginDrag(e);
  view->DragBy({0, 300});
  clock.advance(0.4);  // the finger rests
  view->onEndDrag(e);
  EXPECT_FALSE(view->inertiaRunning());
  const float at = y(0);
  clock.advance(1);
  EXPECT_EQ(y(0), at);
}

TEST_F(ScrollList, ADragDuringInertiaStopsItAtOnce) {
  view->Initialize<ViewElement>(Entries(100), rows());
  flick(30, 5);
  ASSERT_TRUE(view->inertiaRunning());
  clock.step(2);
  scene::PointerEvent e;
  view->onBeginDrag(e);
  EXPECT_FALSE(view->inertiaRunning());
  const float at = y(0);
  clock.step(5);
  EXPECT_EQ(y(0), at);
}

TEST_F(ScrollList, PulledDownAtTheTopItSpringsBackHoldingItsOwnInputBlock) {
  view->Initialize<ViewElement>(Entries(100), rows());
  flick(-40, 3);  // down at the top
  EXPECT_TRUE(view->springing());
  EXPECT_FALSE(events.enabled());
  // Another screen turns input off and on meanwhile: the list's block stays.
  input().TurnOff();
  input().TurnOn();
  EXPECT_FALSE(events.enabled());
  // And one that holds input off beyond the spring keeps it off after the spring has ended.
  input().TurnOff();
  clock.advance(0.75);
  EXPECT_FALSE(view->springing());
  EXPECT_FALSE(events.enabled()) << "the spring releases only its own block";
  input().TurnOn();
  EXPECT_TRUE(events.enabled());
  for (std::size_t i = 0; i < view->ViewCollection().size(); ++i) {
    EXPECT_NEAR(y(i), -(static_cast<float>(i) * kPitch + 25), 0.5f) << i;
  }
}

TEST_F(ScrollList, FlickedUpAtTheEndItSpringsToTheBottomAndSaysSoOnce) {
  int overdrags = 0;
  auto sub = view->OnListEndOverdrag.subscribe([&] { ++overdrags; });
  view->Initialize<ViewElement>(Entries(20), rows(), 19);
  ASSERT_EQ(view->VisibleRange(), (std::pair<int, int>{20 - kV, 19}));
  flick(30, 3);
  EXPECT_EQ(overdrags, 1);
  EXPECT_FALSE(view->inertiaRunning());
  clock.advance(0.75);
  EXPECT_EQ(overdrags, 1);
  // From the last row (a = 1) up: -(H - (h*a + s*a + p)).
  for (int a = 1; a <= kV; ++a) {
    EXPECT_NEAR(y(static_cast<std::size_t>(kV - a)), -(kFrameHeight - (kPitch * static_cast<float>(a) + 25)), 0.5f) << a;
  }
  EXPECT_TRUE(events.enabled());
}

TEST_F(ScrollList, InertiaRunningIntoAnEndSpringsBack) {
  int overdrags = 0;
  auto sub = view->OnListEndOverdrag.subscribe([&] { ++overdrags; });
  view->Initialize<ViewElement>(Entries(30), rows());
  view->DragBy({0, 19 * kPitch + 10});
  ASSERT_EQ(view->VisibleRange(), (std::pair<int, int>{19, 24}));
  clock.advance(1);
  flick(200, 3);  // to 23..28 under the finger, then on into the end
  ASSERT_TRUE(view->inertiaRunning());
  EXPECT_EQ(overdrags, 0);
  clock.advance(0.6);
  EXPECT_EQ(view->VisibleRange().second, 29);
  EXPECT_EQ(overdrags, 1);
  EXPECT_TRUE(view->springing());
  clock.advance(0.75);
  EXPECT_NEAR(y(static_cast<std::size_t>(kV - 1)), -(kFrameHeight - (kPitch + 25)), 0.5f);
}

TEST_F(ScrollList, ReleasedPastTheTopWithoutSpeedItStillSpringsBack) {
  view->Initialize<ViewElement>(Entries(100), rows());
  scene::PointerEvent e;
  view->onBeginDrag(e);
  view->DragBy({0, -150});  // pulled down past the top
  clock.advance(0.5);       // held there
  view->onEndDrag(e);
  EXPECT_TRUE(view->springing());
  clock.advance(0.75);
  EXPECT_NEAR(y(0), -25, 0.5f);
}

TEST_F(ScrollList, AListShorterThanItsFrameShowsEverythingAndAlwaysSpringsToTheTop) {
  int recycled = 0;
  auto sub = view->OnRecycle.subscribe([&](int, int) { ++recycled; });
  view->Initialize<ViewElement>(Entries(3), rows());
  EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2}));
  for (float dy : {300.f, -300.f, 5.f}) {
    flick(dy, 2);
    EXPECT_TRUE(view->springing()) << dy;
    clock.advance(0.75);
    EXPECT_NEAR(y(0), -25, 0.5f);
  }
  EXPECT_EQ(recycled, 0);
  EXPECT_EQ(rowsMade, 3);
}

struct FocusCase {
  int entries;
  int focusOn;
  std::pair<int, int> window;
};

TEST_F(ScrollList, FocusShowsTheEntryAndClampsIndicesOutsideTheList) {
  // With V = 6: the first screen is entries 0 to 5, the last page 94 to 99.
  const FocusCase cases[] = {
      {100, 0, {0, 5}},     {100, 5, {0, 5}},     {100, 50, {50, 55}},     {100, 94, {94, 99}},
      {100, 97, {94, 99}},  {100, 99, {94, 99}},  {100, 93, {93, 98}},     {3, 2, {0, 2}},
      {100, -5, {0, 5}},    {100, 100, {94, 99}}, {100, 5000, {94, 99}},   {6, 3, {0, 5}},
      {100, INT32_MIN, {0, 5}}, {100, INT32_MAX, {94, 99}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " entries, focus " + std::to_string(c.focusOn));
    view->ClearItems();
    view->Initialize<ViewElement>(Entries(c.entries), rows(), c.focusOn);
    EXPECT_EQ(view->VisibleRange(), c.window);
    EXPECT_EQ(shown(), expectedWindow());
    // The rows keep their places from the top.
    EXPECT_NEAR(y(0), -25, 1e-3);
  }
}

TEST_F(ScrollList, EmptyOrMissingDataShowsNothing) {
  view->Initialize<ViewElement>(nullptr, rows());
  view->Initialize<ViewElement>(std::make_shared<DataList>(), rows(), 3);
  EXPECT_TRUE(view->ViewCollection().empty());
  EXPECT_EQ(rowsMade, 0);
  scene::PointerEvent e;
  view->onBeginDrag(e);
  view->DragBy({0, 100});
  view->onEndDrag(e);
  EXPECT_FALSE(view->springing());
}

TEST_F(ScrollList, AppendStartsAnEmptyListFillsAShortOneAndThenOnlyAddsData) {
  view->Initialize<ViewElement>(std::make_shared<DataList>(), rows());
  view->Append<ViewElement>(*Entries(3), rows());
  EXPECT_EQ(view->VisibleRange(), (std::pair<int, int>{0, 2}));
  EXPECT_EQ(rowsMade, 3);

  view->ClearItems();
  rowsMade = 0;
  auto data = Entries(2);
  view->Initialize<ViewElement>(data, rows());
  view->Append<ViewElement>(*Entries(6, 2), rows());
  EXPECT_EQ(data->size(), 8u) << "the list given to Initialize is the list itself";
  EXPECT_EQ(rowsMade, kV);
  EXPECT_EQ(view->VisibleRange(), (std::pair<int, int>{0, kV - 1}));
  expectContiguousWindow();

  // Appending to a list whose rows were cleared shows it again from the top.
  view->ClearItems();
  view->Append<ViewElement>(*Entries(3, 8), rows());
  EXPECT_EQ(data->size(), 11u);
  EXPECT_EQ(view->VisibleRange(), (std::pair<int, int>{0, kV - 1}));
  expectContiguousWindow();
}

TEST_F(ScrollList, PushWhileScrolledKeepsTheRowsAndAtTheTopShowsTheNewEntry) {
  view->Initialize<ViewElement>(Entries(50), rows());
  view->DragBy({0, 10 * kPitch + 10});
  const std::vector<int> before = shown();
  view->Push<ViewElement>(*Entries(1, 1000), rows());
  EXPECT_EQ(shown(), before) << "the same rows stay on screen";
  EXPECT_EQ(view->VisibleRange(), (std::pair<int, int>{11, 10 + kV}));
  view->DragBy({0, -1e6f});
  EXPECT_EQ(shown().front(), 1000) << "scrolled back to the top, the new entry is first";

  view->Push<ViewElement>(*Entries(1, 2000), rows());
  EXPECT_EQ(shown().front(), 2000);
  EXPECT_EQ(view->VisibleRange(), (std::pair<int, int>{0, kV - 1}));
  EXPECT_NEAR(y(0), -25, 1e-3);
}

TEST_F(ScrollList, RemovingEntries) {
  // A visible entry of a short list: the rows below take the next entries and the bottom row goes.
  view->Initialize<ViewElement>(Entries(3), rows());
  view->RemoveAt(1);
  EXPECT_EQ(shown(), (std::vector<int>{0, 2}));
  EXPECT_EQ(view->VisibleRange(), (std::pair<int, int>{0, 1}));

  // Above and below the window.
  view->ClearItems();
  view->Initialize<ViewElement>(Entries(50), rows(), 20);
  view->RemoveAt(30);
  EXPECT_EQ(shown(), (std::vector<int>{20, 21, 22, 23, 24, 25}));
  view->RemoveAt(3);
  EXPECT_EQ(view->VisibleRange(), (std::pair<int, int>{19, 24}));
  EXPECT_EQ(shown(), (std::vector<int>{20, 21, 22, 23, 24, 25})) << "the rows are not touched";

  // Inside the window with entries below it.
  view->RemoveAt(20);
  EXPECT_EQ(shown(), (std::vector<int>{20, 22, 23, 24, 25, 26}));

  // Outside the entries: logged, nothing changes.
  ScopedLogCapture log;
  view->RemoveAt(-1);
  view->RemoveAt(48);
  EXPECT_TRUE(log.contains("no entry 48"));
  EXPECT_EQ(view->DataCollection()->size(), 47u);
}

TEST_F(ScrollList, RemovingAtTheEndOfAScrolledListKeepsTheFrameFilled) {
  view->Initialize<ViewElement>(Entries(20), rows(), 19);
  const float bottom = y(kV - 1);
  view->RemoveAt(17);
  EXPECT_EQ(view->ViewCollection().size(), static_cast<std::size_t>(kV)) << "still V rows";
  EXPECT_EQ(view->VisibleRange(), (std::pair<int, int>{13, 18}));
  EXPECT_EQ(shown(), (std::vector<int>{13, 14, 15, 16, 18, 19}));
  expectContiguousRows();
  EXPECT_NEAR(y(kV - 1), bottom, 1e-3) << "the last entry stays at the bottom";
}

TEST_F(ScrollList, PointerDragsMoveTheRowsUnderTheFinger) {
  view->Initialize<ViewElement>(Entries(100), rows());
  scene::PointerEvent e;
  e.position = {500, 500};
  view->onBeginDrag(e);
  e.position = {500, 470};  // 30 pixels up
  e.delta = {0, 30};
  view->onDrag(e);
  EXPECT_NEAR(y(0), -25 + 30, 1e-3);
  // At half the canvas scale the same movement is twice as many canvas units.
  root->getComponent<scene::Canvas>()->setScaleMode(scene::Canvas::ScaleMode::ScaleWithScreenSize);
  root->getComponent<scene::Canvas>()->setReferenceResolution({2000, 2000});
  clock.step();
  e.position = {500, 440};
  view->onDrag(e);
  EXPECT_NEAR(y(0), -25 + 30 + 60, 1e-3);
}

TEST_F(ScrollList, DestroyedWhileSpringingItGivesItsInputBlockBack) {
  view->Initialize<ViewElement>(Entries(10), rows());
  flick(-50, 2);
  ASSERT_FALSE(events.enabled());
  list->destroy();
  clock.step();
  EXPECT_TRUE(events.enabled());
  clock.advance(1);
}

TEST_F(ScrollList, TheSampleRowShowsItsEntry) {
  auto* text = list->createChild("label")->addComponent<scene::Text>();
  RowFactory labelled = [&](scene::Node&) {
    auto row = std::make_unique<scene::Node>("row");
    row->transform().setSizeDelta({400, kRowHeight});
    auto* element = row->addComponent<ViewElement>();
    element->_text = text;
    return row;
  };
  view->Initialize<ViewElement>(Entries(10, 40), labelled);
  EXPECT_EQ(text->text(), "45");
  EXPECT_EQ(view->ViewCollection().size(), static_cast<std::size_t>(kV));
  EXPECT_NE(list->findChild("40"), nullptr) << "a new row is named after its entry";
  view->DragBy({0, kPitch + 1});
  EXPECT_EQ(text->text(), "46");
  EXPECT_EQ(list->findChild("46"), nullptr) << "a recycled row keeps its name";
}

TEST_F(ScrollList, RowsComeFromAUiTemplate) {
  // A template folder of its own with one row, and the names the list's templates use.
  const auto folder = std::filesystem::temp_directory_path() / ("scroll_rows_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "row.json") << R"({"name": "Row", "rect": {"sizeDelta": [400, 100]},
      "components": [{"type": "ViewElement", "_text": "Label"}],
      "children": [{"name": "Label", "components": [{"type": "Text", "text": ""}]}]})";
  scene::ComponentRegistry registry;
  scene::registerSceneComponents(registry);
  registerScrollComponents(registry);
  scene::TemplateLibrary templates(folder, nullptr, &registry);
  world.resources().templates = &templates;
  view->Initialize<ViewElement>(Entries(20), RowTemplate("row"));
  world.resources().templates = nullptr;
  std::filesystem::remove_all(folder);
  ASSERT_EQ(view->ViewCollection().size(), static_cast<std::size_t>(kV));
  EXPECT_EQ(shown(), expectedWindow());
  EXPECT_EQ(list->child(2)->find("Label")->getComponent<scene::Text>()->text(), "2");

  // A template that is missing, or whose row has no view of the list's type, makes no rows.
  ScopedLogCapture log;
  view->ClearItems();
  view->Initialize<ViewElement>(Entries(20), RowTemplate("row"));
  EXPECT_TRUE(view->ViewCollection().empty());
  EXPECT_TRUE(log.contains("no template library"));
  RowFactory plain = [](scene::Node&) { return std::make_unique<scene::Node>("plain"); };
  view->Initialize<ViewElement>(Entries(20), plain);
  EXPECT_TRUE(view->ViewCollection().empty());
  EXPECT_TRUE(log.contains("has no view of the list's row type"));
}

}  // namespace
}  // namespace tess::shell
