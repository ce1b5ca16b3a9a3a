/*
 * Checks what Event promises when its subscriber list changes at awkward moments: during a raise,
 * after the event has died, and from several threads at once. Callbacks record their calls in
 * locals, which the tests compare after raising.
 */
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace tess {
namespace {

TEST(Event, RaisesInSubscriptionOrderUntilUnsubscribed) {
  Event<int> event;
  std::vector<int> seen;
  auto a = event.subscribe([&](int v) { seen.push_back(v); });
  auto b = event.subscribe([&](int v) { seen.push_back(v * 10); });
  event.raise(1);
  b.reset();
  event(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
  EXPECT_EQ(event.subscriberCount(), 1u);
}

TEST(Event, UnsubscribingAnotherDuringARaiseSkipsIt) {
  Event<> event;
  std::vector<char> order;
  Subscription second;
  auto first = event.subscribe([&] {
    order.push_back('a');
    // The running raise still has `second` in its snapshot; the cleared alive flag makes the loop
    // pass over it.
    second.reset();
  });
  second = event.subscribe([&] { order.push_back('b'); });
  event.raise();
  event.raise();
  EXPECT_EQ(order, (std::vector<char>{'a', 'a'}));
}

TEST(Event, SubscriberDestroyingItselfDuringARaiseIsSafe) {
  // The subscriber owns its subscription and is destroyed from inside its own callback.
  struct Listener {
    Subscription sub;
    int calls = 0;
  };
  Event<int> event;
  auto listener = std::make_unique<Listener>();
  int later = 0;
  listener->sub = event.subscribe([&](int) {
    ++listener->calls;
    // This ends the subscription in mid-call. The snapshot held by raise() keeps the slot, and so
    // the running callback, alive until it returns.
    listener.reset();
  });
  auto other = event.subscribe([&](int) { ++later; });
  event.raise(1);
  event.raise(2);
  EXPECT_EQ(listener, nullptr);
  EXPECT_EQ(later, 2);
  EXPECT_EQ(event.subscriberCount(), 1u);
}

TEST(Event, SubscriberAddedDuringARaiseHearsOnlyLaterRaises) {
  Event<> event;
  int inner = 0;
  std::optional<Subscription> added;
  auto outer = event.subscribe([&] {
    if (!added) added = event.subscribe([&] { ++inner; });
  });
  event.raise();
  EXPECT_EQ(inner, 0);
  event.raise();
  EXPECT_EQ(inner, 1);
}

TEST(Event, SubscriptionsOutlivingTheEventAndClearAreHarmless) {
  Subscription sub;
  int calls = 0;
  {
    Event<> event;
    sub = event.subscribe([&] { ++calls; });
    event.clear();
    event.raise();
  }
  // clear() dropped the subscriber but left `sub` itself set; only its own reset turns it false.
  sub.reset();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(sub);
}

TEST(Event, SubscriptionBagEndsAllTogether) {
  Event<> event;
  int calls = 0;
  SubscriptionBag bag;
  bag += event.subscribe([&] { ++calls; });
  bag += event.subscribe([&] { ++calls; });
  event.raise();
  bag.clear();
  event.raise();
  EXPECT_EQ(calls, 2);
}

TEST(Event, SubscribingAndUnsubscribingFromSeveralThreadsWhileRaising) {
  Event<int> event;
  std::atomic<int> calls{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        // `s` dies at the end of each pass, so the list is replaced twice per pass while the
        // raiser takes snapshots.
        auto s = event.subscribe([&](int) { calls.fetch_add(1, std::memory_order_relaxed); });
      }
    });
  }
  std::thread raiser([&] {
    while (!stop.load()) event.raise(1);
  });
  for (auto& t : threads) t.join();
  // Set only after the joins, so raising goes on until the last unsubscribe. The number of calls
  // depends on timing and is not checked.
  stop = true;
  raiser.join();
  EXPECT_EQ(event.subscriberCount(), 0u);
}

}  // namespace
}  // namespace tess
