/*
 * Checks when properties, streams and timers deliver, by collecting what subscribers receive and
 * comparing it with exact values. The property tests need no engine. The timer tests share a
 * fixture that steps an Engine by hand, so their expectations are frame numbers and counts that do
 * not hang on the wall clock. The last test sends a value from a second thread through a
 * Dispatcher that it drains itself.
 */
#include "platform/rx/reactive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/engine.h"

namespace tess::rx {
namespace {

TEST(ReactiveProperty, SubscriberGetsTheCurrentValueThenEachChange) {
  ReactiveProperty<int> chips{100};
  std::vector<int> seen;
  auto sub = chips.subscribe([&](const int& v) { seen.push_back(v); });
  chips = 100;  // equal: not a change
  chips.set(250);
  // forceSet() skips the equality test, so 250 appears twice in the expected list.
  chips.forceSet(250);
  sub.reset();
  chips.set(300);
  EXPECT_EQ(seen, (std::vector<int>{100, 250, 250}));
  EXPECT_EQ(chips.value(), 300);

  std::vector<int> changes;
  auto onlyChanges = chips.subscribeChanges([&](const int& v) { changes.push_back(v); });
  chips.set(1);
  EXPECT_EQ(changes, std::vector<int>{1});
}

TEST(ReactiveProperty, FilteredViewAndUnsubscribingDuringDelivery) {
  ReactiveProperty<std::string> name{"ann"};
  std::vector<std::string> longNames;
  auto sub = name.asObservable()
                 .filter([](const std::string& s) { return s.size() > 3; })
                 .subscribe([&](const std::string& s) { longNames.push_back(s); });
  name.set("bob");
  name.set("carol");
  EXPECT_EQ(longNames, std::vector<std::string>{"carol"});

  // Declared ahead of first because first's callback resets it by reference. first subscribes
  // earlier, so it ends second before the delivery gets there, and secondCalls stays 0.
  Subscription second;
  int firstCalls = 0, secondCalls = 0;
  auto first = name.subscribeChanges([&](const std::string&) {
    ++firstCalls;
    second.reset();
  });
  second = name.subscribeChanges([&](const std::string&) { ++secondCalls; });
  name.set("dave!");
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
}

struct TimerTest : ::testing::Test {
  // Declaration order counts: the engine is given the dispatcher's address and the clock the
  // engine, so each is built after what it uses and destroyed before it.
  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  ManualClock clock{engine, 0.1};
  std::uint64_t frame() const { return engine.time().frameCount; }
};

TEST_F(TimerTest, TimerFiresOnceAfterItsDueTime) {
  std::vector<std::uint64_t> fired;
  auto sub = timer(0.5).subscribe([&](const std::int64_t& v) {
    EXPECT_EQ(v, 0);
    fired.push_back(frame());
  });
  clock.advance(2.0);
  // Due at 0.5 s in frames of 0.1 s means frame 5; the remaining frames up to 2.0 s add nothing.
  EXPECT_EQ(fired, std::vector<std::uint64_t>{5});
}

TEST_F(TimerTest, IntervalTicksEveryPeriodUntilDisposed) {
  std::vector<std::int64_t> values;
  std::vector<std::uint64_t> frames;
  auto sub = interval(1.0).subscribe([&](const std::int64_t& v) {
    values.push_back(v);
    frames.push_back(frame());
  });
  clock.advance(3.0);
  sub.reset();
  clock.advance(3.0);
  EXPECT_EQ(values, (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{10, 20, 30}));
}

TEST_F(TimerTest, TheNextFrameIsDueWhenTheEarliestTimerFires) {
  EXPECT_EQ(engine.secondsUntilDue(), kNeverDue);
  auto tick = interval(1.0).subscribe([](const std::int64_t&) {});
  auto once = timer(2.5, TimeMode::Unscaled).subscribe([](const std::int64_t&) {});
  // The shorter wait wins: 1.0 for the interval against 2.5 for the one-shot timer.
  EXPECT_NEAR(engine.secondsUntilDue(), 1.0, 1e-9);
  clock.advance(1.0);  // the interval fired and is due again in a second
  EXPECT_NEAR(engine.secondsUntilDue(), 1.0, 1e-9);
  tick.reset();
  // Just the one-shot timer is left, 2.5 - 1.0 = 1.5 s away.
  EXPECT_NEAR(engine.secondsUntilDue(), 1.5, 1e-9);
  clock.advance(1.5);
  EXPECT_EQ(engine.secondsUntilDue(), kNeverDue);
}

TEST_F(TimerTest, ScaledTimersFollowGameTimeUnscaledFollowRealTime) {
  engine.setTimeScale(0.5);
  int scaled = 0, unscaled = 0;
  auto a = interval(1.0).subscribe([&](const std::int64_t&) { ++scaled; });
  auto b = interval(1.0, TimeMode::Unscaled).subscribe([&](const std::int64_t&) { ++unscaled; });
  clock.advance(4.0);
  // Four real seconds at scale 0.5 are two game seconds, hence two scaled ticks.
  EXPECT_EQ(scaled, 2);
  EXPECT_EQ(unscaled, 4);
}

TEST_F(TimerTest, LongFrameDeliversEveryMissedTickInOrder) {
  std::vector<std::int64_t> values;
  auto sub = timer(0.5, 0.25).subscribe([&](const std::int64_t& v) { values.push_back(v); });
  // A single step of 1.3 s; the tick after the four expected ones would be due at 1.5.
  clock.stepBy(1.3);
  EXPECT_EQ(values, (std::vector<std::int64_t>{0, 1, 2, 3}));  // at 0.5, 0.75, 1.0, 1.25
}

TEST_F(TimerTest, DisposingInsideItsOwnDeliveryStopsTheBurst) {
  int calls = 0;
  // Lives outside the callback so that the callback can reset it. Ten ticks fall due in the one
  // step, and the reset during the second keeps the other eight from running.
  Subscription sub;
  sub = interval(0.1).subscribe([&](const std::int64_t&) {
    if (++calls == 2) sub.reset();
  });
  clock.stepBy(1.0);
  EXPECT_EQ(calls, 2);
}

TEST_F(TimerTest, FilteredIntervalAndSubscriptionOutlivingTheEngine) {
  std::vector<std::int64_t> even;
  auto sub = interval(0.1).filter([](const std::int64_t& v) { return v % 2 == 0; }).subscribe(
      [&](const std::int64_t& v) { even.push_back(v); });
  // Ticks 0 to 5 fall at 0.1 to 0.6 s, and the filter lets 0, 2 and 4 through.
  clock.advance(0.6);
  EXPECT_EQ(even, (std::vector<std::int64_t>{0, 2, 4}));

  Subscription late;
  {
    Dispatcher d;
    Engine inner{EngineOptions{&d}};
    late = interval(1.0).subscribe([](const std::int64_t&) {});
  }
  late.reset();  // the engine and its timers are gone: nothing to do, no crash
}

TEST_F(TimerTest, ZeroDueTimerWaitsForTheNextFrame) {
  int fired = 0;
  Subscription inFrame;
  auto hook = engine.addHook(FramePhase::Update, [&](const Time& t) {
    // Due at once, yet an entry does not run in the frame that made it: made in frame 2, it runs
    // in frame 3.
    if (t.frameCount == 2) inFrame = timer(0.0).subscribe([&](const std::int64_t&) { ++fired; });
  });
  clock.step(2);
  EXPECT_EQ(fired, 0);
  clock.step();
  EXPECT_EQ(fired, 1);
}

TEST(ObserveOnMainThread, ValuesFromAnotherThreadArriveOnDrainUnlessDisposedFirst) {
  Dispatcher dispatcher;
  ReactiveProperty<int> source{0};
  std::vector<int> seen;
  auto sub = source.asObservable().observeOnMainThread(dispatcher).subscribe([&](const int& v) { seen.push_back(v); });
  // The 0 was posted on subscribing and the worker posts the 7; joining first makes sure that both
  // are queued before the drain.
  std::thread worker([&] { source.set(7); });
  worker.join();
  EXPECT_TRUE(seen.empty());  // nothing runs until the main thread drains
  dispatcher.drain();
  EXPECT_EQ(seen, (std::vector<int>{0, 7}));

  source.set(8);
  // The 8 is already queued, but the reset destroys the observer that its delivery refers to
  // weakly, so the drain drops it.
  sub.reset();
  dispatcher.drain();
  EXPECT_EQ(seen.back(), 7);
}

}  // namespace
}  // namespace tess::rx
