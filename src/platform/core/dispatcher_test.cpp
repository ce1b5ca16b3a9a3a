/*
 * Checks the dispatcher's queue: posting order, deferral, dead targets, throwing closures,
 * concurrent posts and wake-ups. Each test drives its own Dispatcher, so the process-wide queue
 * plays no part. Closures write into locals captured by reference, which the test reads once the
 * drain has returned.
 */
#include "platform/core/dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/log.h"

namespace tess {
namespace {

TEST(Dispatcher, RunsInPostingOrderAndDefersWhatIsPostedWhileDraining) {
  Dispatcher d;
  std::vector<int> ran;
  d.post([&] { ran.push_back(1); });
  d.post([&] {
    ran.push_back(2);
    // Posted while the drain runs, so it stays queued: the first drain reports 3 and this one runs
    // in the second.
    d.post([&] { ran.push_back(4); });
  });
  d.post([&] { ran.push_back(3); });
  EXPECT_EQ(d.drain(), 3u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(d.pending(), 1u);
  EXPECT_EQ(d.drain(), 1u);
  EXPECT_EQ(ran.back(), 4);
}

TEST(Dispatcher, ClosureForADeadTargetIsDropped) {
  Dispatcher d;
  auto alive = std::make_shared<int>(1);
  auto doomed = std::make_shared<int>(2);
  std::vector<int> seen;
  d.postTo(std::weak_ptr<int>(alive), [&](int& v) { seen.push_back(v); });
  d.postTo(std::weak_ptr<int>(doomed), [&](int& v) { seen.push_back(v); });
  // Drops the only strong reference before the drain, so the weak_ptr can no longer be locked.
  doomed.reset();
  d.drain();
  EXPECT_EQ(seen, std::vector<int>{1});
}

TEST(Dispatcher, ThrowingClosureIsLoggedAndTheRestStillRun) {
  ScopedLogCapture log;
  Dispatcher d;
  bool after = false;
  d.post([] { throw std::runtime_error("handler failed"); });
  d.post([&] { after = true; });
  d.drain();
  EXPECT_TRUE(after);
  EXPECT_TRUE(log.contains("handler failed"));
}

TEST(Dispatcher, PostsFromManyThreadsKeepEachThreadsOrder) {
  Dispatcher d;
  constexpr int kThreads = 4;
  constexpr int kEach = 5000;
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) d.post([&seen, t, i] { seen[t].push_back(i); });
    });
  }
  // Only this thread drains, so the closures can append to seen without a lock; just the posting
  // is concurrent.
  std::size_t drained = 0;
  while (drained < kThreads * kEach) drained += d.drain();  // drains while others post
  for (auto& th : threads) th.join();
  // The loop has already counted 4 * 5000 = 20000 closures, so this drain must add none.
  drained += d.drain();
  EXPECT_EQ(drained, static_cast<std::size_t>(kThreads * kEach));
  for (auto& s : seen) {
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kEach));
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(s[i], i);
  }
}

TEST(Dispatcher, APostIntoAnEmptyQueueWakesTheSleeperOnce) {
  Dispatcher d;
  std::atomic<int> wakes{0};
  d.setWakeHandler([&] { ++wakes; });
  std::thread poster([&] {
    d.post([] {});
    d.post([] {});  // the queue is not empty: the sleeper was woken already
  });
  poster.join();
  EXPECT_EQ(wakes.load(), 1);
  d.drain();
  d.post([] {});
  EXPECT_EQ(wakes.load(), 2);
  d.setWakeHandler({});
  // The queue must be empty here, or the next post would not call a handler even if one were still
  // set.
  d.drain();
  d.post([] {});
  EXPECT_EQ(wakes.load(), 2);
}

}  // namespace
}  // namespace tess
