/*
 * Turns a welcome reply into a coroutine that branches on the payload's "data" map and calls
 * `done` only after the awaited request. The installed callback starts it through `requests` and
 * reads `handOver` just before. A lifetime token and a weak hub pointer stand in for objects that
 * may be gone when the coroutine resumes.
 */
#include "link/welcome.h"

#include "platform/core/log.h"

namespace tess::link {
namespace {

Task welcome(HubRequests& requests, std::weak_ptr<FrontEndManager> hub, PayloadMap payload, WelcomeDone done,
             LifetimeToken alive, WelcomeHandOver handOver) {
  const PayloadValue* data = payload.find("data");
  // Points into `payload`, which is taken by value so that it lives as long as the coroutine.
  const PayloadMap* game = data ? data->asMap() : nullptr;
  if (!game) {
    TaskHandle check = requests.PostRegistrationStandardCheck();
    co_await check;
    if (!alive.expired()) requests.post_getOffers(AppState::AppLaunch);
    done();
    // Tested again, because done() has run other code since the last test.
    if (!alive.expired() && handOver.noRunningGame) handOver.noRunningGame();
    co_return;
  }
  TaskHandle config = requests.GetGameConfig();
  co_await config;
  if (handOver.runningGame) {
    handOver.runningGame(*game);
  } else if (auto h = hub.lock()) {
    const std::string roomType = Convert_ToString(game->find("roomType"));
    if (!roomType.empty()) h->onAllowPlay.raise(true, roomType, 0, true, std::nullopt);
    h->onContinueLastSession.raise();
  }
  done();
}

}  // namespace

void installWelcomeTask(FrontEndManager& hub, HubRequests& requests, Dispatcher&,
                        std::function<WelcomeHandOver()> handOver) {
  std::weak_ptr<FrontEndManager> weak = hub.weak_from_this();
  hub.setWelcomeTask([&requests, weak, alive = requests.lifetimeToken(), handOver = std::move(handOver)](
                         const PayloadMap& payload, WelcomeDone done) {
    // done() is called even here, so that the gate does not stay shut.
    if (alive.expired()) {
      done();
      return;
    }
    requests.startTask(welcome(requests, weak, payload, std::move(done), alive, handOver ? handOver() : WelcomeHandOver{}));
  });
}

}  // namespace tess::link
