// The overlay's log console: lines from the log (as the redactor leaves them), counts, the limit of
// lines, filters and views.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/text.h"
#include "shell/diagnostics/console_widget.h"
#include "shell/diagnostics/diagnostics_test_world.h"
#include "shell/diagnostics/hud_nodes.h"

namespace tess::Hexmoor::Log::testing {
namespace {

using Widget::ConsoleWidget;
using Widget::EDisplayMode;

struct Console : DiagnosticsWorld {
  void SetUp() override {
    install();
    console = widget("ConsoleWidget_hud")->getComponent<ConsoleWidget>();
    ASSERT_NE(console, nullptr);
    console->Clear();
  }
  std::vector<std::string> shownLabels() const {
    std::vector<std::string> out;
    for (const auto& line : console->lines())
      if (line->node().activeSelf()) out.push_back(line->label->text());
    return out;
  }
  ConsoleWidget* console = nullptr;
};

TEST_F(Console, ShowsTheLogsLinesOnTheMainThreadColouredAndCounted) {
  tess::Log::info("plain line");
  tess::Log::warning("careful");
  tess::Log::error("broken");
  EXPECT_EQ(console->lineCount(), 0u) << "lines reach the console through the main thread's queue";
  clock.step();
  ASSERT_EQ(console->lineCount(), 3u);
  EXPECT_EQ(shownLabels(), (std::vector<std::string>{"plain line", "careful", "broken"}));
  EXPECT_EQ(console->lines()[0]->item.Type(), EConsoleType::Log);
  EXPECT_EQ(console->lines()[1]->item.Type(), EConsoleType::Warning);
  EXPECT_EQ(console->lines()[2]->item.Type(), EConsoleType::Error);
  EXPECT_EQ(console->lines()[2]->label->color(), console->outputColor.Error);
  EXPECT_EQ(console->logCount(), 1u);
  EXPECT_EQ(console->warningCount(), 1u);
  EXPECT_EQ(console->errorCount(), 1u);
  // The minimized bar shows the three counts in their colours.
  EXPECT_EQ(console->minErrorCountLabel->text(),
            "<color=#FFFFFF>1</color>/<color=#FFEB04>1</color>/<color=#FF3B30>1</color>");
}

TEST_F(Console, NeverShowsATokenOrAPassword) {
  tess::Log::info("socket wss://host/socket/?token=eyJhbGciOiJIUzI1NiJ9.eyJ1c2VyIjo0Mn0.c2lnbmF0dXJl");
  tess::Log::info("{}", R"(sign-in {"login":"aram","password":"hunter2"})");
  clock.step();
  ASSERT_EQ(console->lineCount(), 2u);
  for (const auto& line : console->lines()) {
    EXPECT_EQ(line->item.Message().find("eyJhbGciOiJIUzI1NiJ9"), std::string::npos) << line->item.Message();
    EXPECT_EQ(line->item.Message().find("hunter2"), std::string::npos) << line->item.Message();
  }
}

TEST_F(Console, ALineShowsItsFirstTwoHundredCharactersAndItsDetailsOnATap) {
  std::string longLine;
  for (int i = 0; i < 150; ++i) longLine += "ժ";  // two bytes each
  longLine += std::string(100, 'x');
  console->HandleLog(longLine, "details of the line", EConsoleType::Log);
  ASSERT_EQ(console->lineCount(), 1u);
  const auto& item = console->lines()[0]->item;
  EXPECT_EQ(item.Message(), longLine);
  EXPECT_EQ(item.StripMessage(), longLine.substr(0, 150 * 2 + 50)) << "200 characters, none cut in half";
  EXPECT_EQ(console->lines()[0]->label->text(), item.StripMessage());
  console->lines()[0]->button->onClick.raise();
  EXPECT_EQ(console->_stackTraceField->text(), "details of the line");
}

TEST_F(Console, PastAThousandLinesItKeepsTheNewestHundred) {
  for (int i = 0; i < 1000; ++i) console->HandleLog("line " + std::to_string(i), "", EConsoleType::Log);
  EXPECT_EQ(console->lineCount(), 1000u);
  console->HandleLog("line 1000", "", EConsoleType::Log);
  EXPECT_EQ(console->lineCount(), 1001u);
  console->HandleLog("line 1001", "", EConsoleType::Log);
  EXPECT_EQ(console->lineCount(), 101u);
  EXPECT_EQ(console->lines().front()->label->text(), "line 901");
  EXPECT_EQ(console->lines().back()->label->text(), "line 1001");
  clock.step();
  EXPECT_EQ(console->itemLayout->childCount(), 101u) << "the dropped lines are gone from the screen";
}

TEST_F(Console, FiltersShowOneKindAndNewLinesFollowTheFilter) {
  console->HandleLog("a log", "", EConsoleType::Log);
  console->HandleLog("a warning", "", EConsoleType::Warning);
  console->HandleLog("an error", "", EConsoleType::Error);
  console->HandleLog("an exception", "", EConsoleType::Exception);
  console->HandleLog("an assertion", "", EConsoleType::Assert);
  console->_fullscreenErrorToggle->setIsOn(true);
  EXPECT_EQ(console->displayMode(), EDisplayMode::Errors);
  EXPECT_EQ(shownLabels(), (std::vector<std::string>{"an error", "an exception", "an assertion"}));
  // A warning while the error filter is on is counted and added hidden.
  const auto warnings = console->warningCount();
  console->HandleLog("another warning", "", EConsoleType::Warning);
  EXPECT_EQ(console->warningCount(), warnings + 1);
  EXPECT_EQ(console->lineCount(), 6u);
  EXPECT_FALSE(console->lines().back()->node().activeSelf());
  // Another filter takes over; the first goes off.
  console->_fullscreenWarningToggle->setIsOn(true);
  EXPECT_FALSE(console->_fullscreenErrorToggle->isOn());
  EXPECT_EQ(shownLabels(), (std::vector<std::string>{"a warning", "another warning"}));
  // Off again: everything shows.
  console->_fullscreenWarningToggle->setIsOn(false);
  EXPECT_EQ(console->displayMode(), EDisplayMode::All);
  EXPECT_EQ(shownLabels().size(), 6u);
}

TEST_F(Console, ViewsCountsAndClearing) {
  auto active = [&](int v) { return console->views[v]->activeSelf(); };
  EXPECT_TRUE(active(0));
  console->HandleLog("one", "", EConsoleType::Log);
  console->HandleLog("two", "", EConsoleType::Error);
  console->previewBtn->onClick.raise();  // the minimized bar opens the full view
  EXPECT_TRUE(active(2));
  EXPECT_FALSE(active(0));
  EXPECT_EQ(console->_fullscreenLogCountLabel->text(), "1");
  EXPECT_EQ(console->_fullscreenErrorCountLabel->text(), "1");
  console->previewFullBtn->onClick.raise();
  EXPECT_TRUE(active(1));
  console->fullscreenPreBtn->onClick.raise();
  EXPECT_TRUE(active(2));
  console->fullscreenClearBtn->onClick.raise();
  EXPECT_EQ(console->lineCount(), 0u);
  EXPECT_EQ(console->_fullscreenErrorCountLabel->text(), "0");
  console->HandleLog("three", "", EConsoleType::Warning);
  console->minimizeFullBtn->onClick.raise();  // back to the bar, the counts start again
  EXPECT_TRUE(active(0));
  EXPECT_EQ(console->warningCount(), 0u);
  EXPECT_EQ(console->lineCount(), 1u) << "minimizing keeps the lines";
  console->previewBtn->onClick.raise();
  console->previewFullBtn->onClick.raise();
  console->minimizePreBtn->onClick.raise();
  EXPECT_TRUE(active(0));
}

TEST_F(Console, AClosedConsoleNoLongerListens) {
  hud().rootNodes[0].node->OnToggle(false);
  clock.step();
  ASSERT_EQ(widget("ConsoleWidget_hud"), nullptr);
  tess::Log::error("nobody listens");
  clock.step(2);
  EXPECT_EQ(dispatcher.pending(), 0u);
}

TEST(ConsoleColours, AreWrittenAsSixUpperCaseHexDigits) {
  EXPECT_EQ(ConsoleWidget::HexColor({1, 1, 1, 1}), "#FFFFFF");
  EXPECT_EQ(ConsoleWidget::HexColor({1, 0.92f, 0.016f, 0.5f}), "#FFEB04");
  EXPECT_EQ(ConsoleWidget::HexColor({0, 0, 0, 0}), "#000000");
  EXPECT_EQ(ConsoleWidget::HexColor({2, -1, 0.5f, 1}), "#FF0080") << "out-of-range channels are clamped";
}

}  // namespace
}  // namespace tess::Hexmoor::Log::testing
