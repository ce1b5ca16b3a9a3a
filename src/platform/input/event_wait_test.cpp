#include "platform/input/event_wait.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/dispatcher.h"

namespace tess::input {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The wait is real time: these tests check that it ends when it should, each bounded by its timeout.
struct EventWaitTest : ::testing::Test {
  EventWaitTest() { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }
  ~EventWaitTest() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }
  Dispatcher dispatcher;
};

TEST_F(EventWaitTest, WithNothingHappeningItSleepsUntilTheTimeout) {
  EventWait wait(dispatcher);
  const auto start = Clock::now();
  EXPECT_FALSE(wait.wait(0.05));
  EXPECT_GE(secondsSince(start), 0.045);
  EXPECT_FALSE(wait.wait(0.0));  // no wait at all: only whether something is queued
}

TEST_F(EventWaitTest, AClosurePostedFromAnotherThreadEndsTheWaitAndTheEventStaysQueued) {
  EventWait wait(dispatcher);
  std::thread poster([this] {
    std::this_thread::sleep_for(50ms);
    dispatcher.post([] {});
  });
  const auto start = Clock::now();
  const bool woke = wait.wait(10.0);
  const double waited = secondsSince(start);
  poster.join();
  EXPECT_TRUE(woke);
  EXPECT_LT(waited, 5.0);
  EXPECT_EQ(dispatcher.pending(), 1u);
  SDL_Event e;
  EXPECT_EQ(SDL_PollEvent(&e), 1);  // left for the input pump, which ignores it
  EXPECT_GE(e.type, static_cast<Uint32>(SDL_USEREVENT));
}

TEST_F(EventWaitTest, APlatformEventEndsTheWaitAndOnceTheWaitIsGonePostsWakeNothing) {
  {
    EventWait wait(dispatcher);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    SDL_PushEvent(&key);
    EXPECT_TRUE(wait.wait(10.0));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  dispatcher.post([] {});
  SDL_PumpEvents();
  EXPECT_EQ(SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT), SDL_FALSE);
}

}  // namespace
}  // namespace tess::input
