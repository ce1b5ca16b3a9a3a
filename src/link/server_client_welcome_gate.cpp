// The welcome gate: "listen" closes it and asks for the welcome; the welcome task, however it ends,
// opens it and the held-back events are replayed in arrival order. A welcome that never ends opens
// it after kWelcomeTimeoutSeconds, with an error report.
#include <fmt/format.h>

#include "platform/core/exception_barrier.h"
#include "link/server_client.h"
#include "platform/core/log.h"
#include "platform/rx/reactive.h"

namespace tess::link {

struct WelcomeDone::State {
  std::weak_ptr<FrontEndManager> hub;
  Dispatcher* dispatcher = nullptr;
  std::uint64_t epoch = 0;
  std::atomic<bool> fired{false};

  void fireNow() {
    if (fired.exchange(true)) return;
    if (auto h = hub.lock()) h->openGate(epoch);
  }
  // A task dropped without reporting its end still ends: the gate opens on the main thread.
  ~State() {
    if (fired.exchange(true) || !dispatcher) return;
    dispatcher->postTo(hub, [epoch = epoch](FrontEndManager& h) { h.openGate(epoch); });
  }
};

void WelcomeDone::operator()() const {
  if (state_) state_->fireNow();
}

void FrontEndManager::onListen() {
  auto s = socket();
  if (!s) return;
  ScClient::Channel server = openUserChannels(s);
  std::uint64_t epoch = 0;
  {
    std::lock_guard lock(gateMutex_);
    welcomed_ = false;
    epoch = ++epoch_;
    delayed_.clear();
  }
  env_.dispatcher->postTo(weak_from_this(), [epoch](FrontEndManager& h) {
    h.onSetWaitingScreen.raise(true);
    h.armGateDeadline(epoch);
  });
  server.Publish(Json::object({{"event", static_cast<std::int64_t>(EventType::WELCOME_USER)}}));
  SubscribeTeamChannel(true);
}

void FrontEndManager::startWelcome(const PayloadMap& payload) {
  std::uint64_t epoch = 0;
  {
    std::lock_guard lock(gateMutex_);
    epoch = epoch_;
  }
  env_.dispatcher->postTo(weak_from_this(), [payload, epoch](FrontEndManager& h) {
    // The task has the whole wait: the deadline counts again from its start.
    h.armGateDeadline(epoch);
    auto state = std::make_shared<WelcomeDone::State>();
    state->hub = h.weak_from_this();
    state->dispatcher = h.env_.dispatcher;
    state->epoch = epoch;
    WelcomeDone done(state);
    state.reset();
    std::shared_ptr<const WelcomeTask> task;
    {
      std::lock_guard lock(h.handlersMutex_);
      task = h.welcomeTask_;
    }
    if (!task) {
      done();
      return;
    }
    bool failed = true;
    runGuarded("FrontEndManager: the welcome task", [&] {
      (*task)(payload, done);
      failed = false;
    });
    if (failed) done();
  });
}

void FrontEndManager::armGateDeadline(std::uint64_t epoch) {
  auto passed = [weak = weak_from_this(), epoch](std::int64_t) {
    if (auto h = weak.lock()) h->gateDeadlinePassed(epoch);
  };
  gateDeadline_ = rx::timer(kWelcomeTimeoutSeconds, TimeMode::Unscaled).subscribe(std::move(passed));
}

void FrontEndManager::gateDeadlinePassed(std::uint64_t epoch) {
  std::size_t held = 0;
  {
    std::lock_guard lock(gateMutex_);
    if (epoch != epoch_ || welcomed_) return;
    held = delayed_.size();
  }
  report(fmt::format("the welcome did not end within {} s; the gate opens and {} held-back event(s) are replayed",
                     kWelcomeTimeoutSeconds, held));
  openGate(epoch);
}

void FrontEndManager::ContinueDelayedData() {
  std::uint64_t epoch = 0;
  {
    std::lock_guard lock(gateMutex_);
    epoch = epoch_;
  }
  openGate(epoch);
}

// Opens the gate after the welcome task of "listen" number `epoch` has ended. The held-back events
// are taken out of the list under the lock and replayed outside it, in arrival order; events that
// arrive during the replay are still held (the gate opens only once the list is found empty), so a
// live event can never overtake a held-back one. A welcome of an earlier "listen" opens nothing.
void FrontEndManager::openGate(std::uint64_t epoch) {
  {
    std::lock_guard lock(gateMutex_);
    if (epoch != epoch_) return;
  }
  env_.dispatcher->postTo(weak_from_this(), [](FrontEndManager& h) { h.onSetWaitingScreen.raise(false); });
  for (;;) {
    std::vector<HeldEvent> batch;
    {
      std::lock_guard lock(gateMutex_);
      if (epoch != epoch_) return;
      if (delayed_.empty()) {
        welcomed_ = true;
        return;
      }
      batch.swap(delayed_);
    }
    for (const auto& held : batch) dispatchOpen(held.code, held.payload);
  }
}

bool FrontEndManager::welcomed() const {
  std::lock_guard lock(gateMutex_);
  return welcomed_;
}

std::size_t FrontEndManager::heldBackCount() const {
  std::lock_guard lock(gateMutex_);
  return delayed_.size();
}

}  // namespace tess::link
