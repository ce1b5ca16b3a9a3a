/*
 * Pins three promises of SelfDestructiveEvent: its actions run on each Invoke until it is
 * disposed, they get the argument in the order they were added, and additions made from several
 * threads at once are kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "shell/self_destructive_event.h"

namespace tess {
namespace {

TEST(SelfDestructiveEvent, FiresUntilDisposedThenNeverAgain) {
  SelfDestructiveEvent<> event;
  int calls = 0;
  event.AddAction([&] { ++calls; });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(calls, 2);
  // The third call still runs the action before the event closes, so calls reaches 3. Neither the
  // later Invoke nor the late action worth 100 may change that.
  event.Invoke().Dispose();
  EXPECT_TRUE(event.Disposed());
  event.Invoke();
  event.AddAction([&] { calls += 100; });
  event.Invoke();
  EXPECT_EQ(calls, 3);
}

TEST(SelfDestructiveEvent, ArgumentReachesCallbacksInSubscriptionOrder) {
  SelfDestructiveEvent<std::string> event;
  std::vector<std::string> seen;
  event.AddAction([&](std::string s) { seen.push_back("a" + s); });
  auto removed = event.AddAction([&](std::string s) { seen.push_back("b" + s); });
  event.AddAction([&](std::string s) { seen.push_back("c" + s); });
  event.RemoveAction(removed);
  event.Invoke("1");
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "c1"}));
}

TEST(SelfDestructiveEvent, ConcurrentSubscriptionsAreNotLost) {
  SelfDestructiveEvent<> event;
  std::atomic<int> calls{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) event.AddAction([&] { ++calls; });
    });
  // Joining first makes the count exact: 4 threads times 200 additions give 800.
  for (auto& th : threads) th.join();
  event.Invoke();
  EXPECT_EQ(calls.load(), 800);
}

}  // namespace
}  // namespace tess
