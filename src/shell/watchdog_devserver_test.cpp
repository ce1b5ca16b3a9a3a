// The connection watchdog against the test game server: the client's clock is the manual one; only
// the network runs in real time, and the test waits for it with short real pauses.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "link/server_client.h"
#include "platform/net/websocket.h"
#include "shell/popups.h"
#include "shell/shell_test_world.h"
#include "testing/devserver.h"
#include "testing/pump.h"

namespace tess::shell {
namespace {

using namespace std::chrono_literals;

struct WatchdogDevServerTest : shell_test::ShellWorld {
  static constexpr int kPlayer = 42;
  testing::DevServer server;
  std::shared_ptr<link::FrontEndManager> hub;
  scene::Node* overlay = nullptr;
  PopUps* popups = nullptr;
  int frames = 0;
  Subscription frameCount;

  WatchdogDevServerTest() {
    link::HubEnvironment env;
    env.factory = [](const net::WebSocketOptions& o) { return net::makeTlsWebSocket(o); };
    env.dispatcher = &dispatcher;
    env.caFile = server.caFile();
    env.socketAddress = [this] { return server.socketUrl(); };
    env.sessionToken = [token = server.mintToken(kPlayer)] { return token; };
    env.deviceFacts = [] { return link::DeviceFacts{"test", "android", "desktop", "0.1.0", ""}; };
    hub = link::FrontEndManager::create(std::move(env));
    hub->setPlayerId(kPlayer);
    frameCount = hub->OnMessage.subscribe([this] { ++frames; });

    scene::Node* main = scene.createRoot("Main");
    overlay = main->createChild("LostConnection");
    overlay->setActive(false);
    popups = main->createChild("PopUps")->addComponent<PopUps>();
    popups->lostConnectionGameobject = overlay;
    popups->bindHub(*hub);
  }
  ~WatchdogDevServerTest() override {
    hub->Disconnect();
    hub.reset();
  }

  // Runs client frames while the network works, without moving the client's clock, until `done`.
  bool settle(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
    return tess::testing::pumpUntil(done, timeout, [this] {
      engine.frame(0.0);
      std::this_thread::sleep_for(5ms);
    });
  }
  bool socketOpen() const {
    auto s = hub->socket();
    return s && s->state() == net::WebSocketState::Open;
  }
};

TEST_F(WatchdogDevServerTest, ShowsTheOverlayAfterSevenSilentSecondsRetriesAndHidesItWhenTheServerIsBack) {
  hub->ConnectSocket();
  ASSERT_TRUE(settle([&] { return hub->welcomed(); })) << "signed in and welcomed";
  server.stopPings();
  settle([] { return false; }, 300ms);  // whatever was under way has arrived
  const int framesBefore = frames;

  clock.advance(6.9);
  EXPECT_FALSE(overlay->activeSelf());
  clock.advance(0.2);
  EXPECT_TRUE(overlay->activeSelf()) << "7 s without a frame";
  EXPECT_EQ(frames, framesBefore);

  // The server goes away: every retry finds it closed.
  server.stopListening();
  ASSERT_TRUE(settle([&] { return !socketOpen(); }));
  const int attemptsBefore = popups->watchdog()->reconnectAttempts();
  clock.advance(3.0);
  EXPECT_EQ(popups->watchdog()->reconnectAttempts() - attemptsBefore, 3) << "one attempt a second";
  EXPECT_TRUE(overlay->activeSelf());

  // Back again: a retry gets through, the new socket opens and frames flow.
  server.startListening();
  server.resumePings();
  const auto end = std::chrono::steady_clock::now() + 15s;
  while ((overlay->activeSelf() || !hub->welcomed() || !socketOpen()) && std::chrono::steady_clock::now() < end) {
    clock.stepBy(0.02);
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_TRUE(socketOpen());
  EXPECT_GE(server.connections(kPlayer).size(), 2u);
}

TEST_F(WatchdogDevServerTest, AServerThatNeverAnswersStillGetsTheOverlayAndRetries) {
  server.stopListening();
  hub->ConnectSocket();
  ASSERT_TRUE(settle([&] {
    auto s = hub->socket();
    return s && s->state() == net::WebSocketState::Closed;
  })) << "the first attempt is refused";
  clock.advance(7.1);
  EXPECT_TRUE(overlay->activeSelf());
  clock.advance(2.0);
  EXPECT_EQ(popups->watchdog()->reconnectAttempts(), 2);
}

}  // namespace
}  // namespace tess::shell
