/*
 * Drives the developer components in a test world and checks what they write to labels, the log,
 * the quit flag and the store. Components are added and given their fields first; advancing the
 * world's clock then lets their start and update callbacks run. The quit flag and the store
 * function outlive a single test, so the tests that touch them put them back.
 */
#include "shell/developer/developer_behaviours.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/action_registry.h"
#include "platform/scene/component_registry.h"
#include "shell/application.h"
#include "shell/shell_test_world.h"
#include "testing/pump.h"

namespace tess::shell::developer {
namespace {

using shell_test::ShellWorld;

struct DeveloperTest : ShellWorld {
  scene::Node* root = scene.createRoot("Dev");
  scene::Text* label = root->createChild("Label")->addComponent<scene::Text>();
};

TEST_F(DeveloperTest, TheFrameCounterSmoothsTheFrameTime) {
  auto* fps = root->addComponent<FPS>();
  fps->text = label;
  // The average starts at 0 and keeps nine tenths of its error per step; after 200 steps the rest
  // is far below the printed precision.
  for (int i = 0; i < 200; ++i) fps->onUpdate(1.f / 60.f);
  EXPECT_EQ(label->text(), "16.7 ms (60 fps)");
  // One slow frame moves the smoothed time a tenth of the way.
  fps->onUpdate(1.f / 60.f + 0.1f);
  EXPECT_NEAR(fps->deltaTime, 1.f / 60.f + 0.01f, 1e-4f);
  // 16.7 ms plus a tenth of the extra 100 ms is 26.7 ms, and 1 / 0.02667 s is 37.5, printed as 38.
  EXPECT_EQ(label->text(), "26.7 ms (38 fps)");
}

TEST_F(DeveloperTest, TheLogGeneratorWritesOneLineOfEachLevelWhenItStarts) {
  ScopedLogCapture capture;
  root->addComponent<MainMock>();
  // The component writes its lines from onStart, which needs the world to run, not from
  // addComponent.
  clock.advance(0.05);
  std::vector<std::pair<LogLevel, std::string>> lines;
  for (const auto& r : capture.sink().records()) lines.emplace_back(r.level, r.message);
  const std::vector<std::pair<LogLevel, std::string>> expected = {
      {LogLevel::Info, "LOG TEST"}, {LogLevel::Warning, "WARNING TEST"}, {LogLevel::Error, "ERROR TEST"}};
  EXPECT_EQ(lines, expected);
}

TEST_F(DeveloperTest, TheQuitActionQuitsFromAButtonUnderTheBehaviour) {
  // The quit request is kept statically, so one left by an earlier test would make the check below
  // pass without the action.
  Application::ResetQuit();
  scene::ComponentRegistry components;
  scene::ActionRegistry actions;
  RegisterDeveloperBehaviours(components, actions);
  root->addComponent<developer::Test>();
  // A child of the node holding Test, so the action's upward search finds the behaviour.
  scene::Node* button = root->createChild("Quit");
  ASSERT_TRUE(actions.invoke("qq", {*button, nullptr}));
  EXPECT_TRUE(Application::QuitRequested());
  Application::ResetQuit();
}

TEST_F(DeveloperTest, ThePurchaseButtonBuysTheFirstPackOfTheFirstRow) {
  std::vector<std::pair<int, int>> bought;
  auto* test = root->addComponent<InappTest>();
  auto* button = root->createChild("Buy")->addComponent<scene::Button>();
  test->inapp = button;
  clock.advance(0.05);

  {
    // With no store set, a click must only warn; `bought` stays empty, and the final comparison
    // proves it.
    ScopedLogCapture capture;
    button->onClick.raise();
    EXPECT_TRUE(capture.contains("no store to buy from"));
  }
  InappTest::SetStore([&](int index, int discount) { bought.emplace_back(index, discount); });
  button->onClick.raise();
  // The lambda refers to the local `bought`, and the store function is static: left in place, it
  // would dangle after this test.
  InappTest::SetStore(nullptr);
  EXPECT_EQ(bought, (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(DeveloperTest, ThePingCounterShowsMinusOneUntilTheServerAnswers) {
  // A loopback port that accepts connections.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(fd, 4), 0);
  // The bind used port 0, which lets the system pick a free port; this call reads the chosen one
  // back into `a`.
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);

  auto* counter = root->addComponent<PingCounter>();
  counter->text = label;
  // Set before the clock moves, because onStart hands the address to the ping.
  counter->address = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  clock.advance(0.05);
  ASSERT_NE(counter->ping, nullptr);
  // The ping runs on its own thread: wait for it, with a deadline.
  ASSERT_TRUE(tess::testing::pumpUntil([&] { return counter->ping->isDone(); }, std::chrono::seconds(10),
                                       [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }));
  // The label is written in onUpdate, so one more step is needed after the ping has finished.
  clock.advance(0.05);
  EXPECT_EQ(label->text(), std::to_string(counter->ping->time()));
  EXPECT_GE(counter->ping->time(), 0);
  ::close(fd);

  auto* silent = scene.createRoot("Silent")->addComponent<PingCounter>();
  scene::Text* silentLabel = silent->node().addComponent<scene::Text>();
  silent->text = silentLabel;
  // An address that cannot be pinged never yields a time, so the label keeps -1.
  silent->address = "not an address";
  clock.advance(0.05);
  EXPECT_EQ(silentLabel->text(), "-1");
}

}  // namespace
}  // namespace tess::shell::developer
