/*
 * Steps an Engine by hand through ManualClock or a fake clock and checks phase order, time
 * arithmetic, fixed-step catch-up, the refusal of nested frames and the answers of
 * secondsUntilDue(). The tests mostly follow one path: add hooks, closures, tasks or due queries,
 * run frames, then compare what was recorded. Frames run only when a test asks for one, so counts
 * and deltas can be compared with exact values and no test sleeps.
 */
#include "platform/core/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/task.h"

namespace tess {
namespace {

// Declaration order matters: the engine is given a pointer to the dispatcher and the clock is
// built from the engine, so each comes after what it uses and is destroyed before it. The
// fixture's own dispatcher keeps closures posted to Dispatcher::main() out of these frames.
struct EngineTest : ::testing::Test {
  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  ManualClock clock{engine, 0.1};
};

TEST_F(EngineTest, FreshEngineIsCurrentUntilDestroyed) {
  EXPECT_EQ(&Engine::current(), &engine);
  {
    Engine inner{EngineOptions{&dispatcher}};
    EXPECT_EQ(&Engine::current(), &inner);
  }
  EXPECT_EQ(&Engine::current(), &engine);
}

TEST_F(EngineTest, PhasesRunInTheDocumentedOrder) {
  std::vector<std::string> order;
  SubscriptionBag bag;
  // Hooks are added in reverse so the order shown cannot come from the order of adding.
  for (int p = static_cast<int>(FramePhase::Render); p >= 0; --p) {
    auto phase = static_cast<FramePhase>(p);
    bag += engine.addHook(phase, [&order, phase](const Time&) { order.push_back(toString(phase)); });
  }
  dispatcher.post([&] { order.push_back("queued closure"); });
  TaskHost host;
  // The log is passed as a parameter, whose reference the coroutine keeps. A capture would live in
  // the lambda, a temporary that is gone after this statement while the task is still suspended.
  host.startTask([](std::vector<std::string>& log) -> Task {
    co_await NextFrame{};
    log.push_back("task resumed");
    co_await EndOfFrame{};
    log.push_back("end-of-frame wait");
  }(order));

  clock.step();  // 0.1 s: five fixed steps of 0.02 s

  // The drained closure comes before the Dispatch hook, and both resumed waits come before the
  // hook of their own phase.
  const std::vector<std::string> expected = {
      "queued closure", "Dispatch",   "Input",      "FixedUpdate",       "FixedUpdate", "FixedUpdate",
      "FixedUpdate",    "FixedUpdate", "Update",    "task resumed",      "Tasks",       "Tweens",
      "Timers",         "end-of-frame wait",        "EndOfFrame",        "Destroy",     "Layout",
      "Render"};
  EXPECT_EQ(order, expected);
}

TEST_F(EngineTest, TimeTracksScaledAndUnscaledDeltas) {
  clock.step(2);
  engine.setTimeScale(0.5);
  clock.step();
  const Time& t = engine.time();
  EXPECT_EQ(t.frameCount, 3u);
  EXPECT_DOUBLE_EQ(t.unscaledDeltaTime, 0.1);
  EXPECT_DOUBLE_EQ(t.deltaTime, 0.05);
  EXPECT_DOUBLE_EQ(t.timeScale, 0.5);
  // Two frames at full speed and one at half speed: 0.1 + 0.1 + 0.05 of game time, against 3 * 0.1
  // of real time.
  EXPECT_NEAR(t.time, 0.25, 1e-12);
  EXPECT_NEAR(t.unscaledTime, 0.3, 1e-12);
  EXPECT_DOUBLE_EQ(t.delta(TimeMode::Unscaled), 0.1);

  engine.setTimeScale(-3);  // refused as 0
  clock.step();
  EXPECT_DOUBLE_EQ(engine.time().deltaTime, 0.0);
}

TEST_F(EngineTest, ClosurePostedDuringDrainRunsInTheNextFrame) {
  std::vector<int> ran;
  dispatcher.post([&] {
    ran.push_back(1);
    // Posted while the drain is running, so it has to wait; otherwise a closure that keeps posting
    // itself could hold up the frame for ever.
    dispatcher.post([&] { ran.push_back(2); });
  });
  clock.step();
  EXPECT_EQ(ran, std::vector<int>{1});
  clock.step();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(EngineTest, AdvanceStepsWholeFramesAndOneShortRemainder) {
  int frames = 0;
  // The subscription has to be held in a variable: letting it go would remove the hook before the
  // first frame.
  auto hook = engine.addHook(FramePhase::Update, [&](const Time&) { ++frames; });
  EXPECT_EQ(clock.advance(1.0), 10u);  // 1.0 / 0.1 despite rounding of 0.1
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(clock.advance(0.25), 3u);  // two frames of 0.1 and one of 0.05
  EXPECT_NEAR(engine.time().deltaTime, 0.05, 1e-9);
  EXPECT_NEAR(engine.time().time, 1.25, 1e-9);
}

TEST_F(EngineTest, FixedStepsCatchUpButDropAnOverlongBacklog) {
  int steps = 0;
  auto hook = engine.addHook(FramePhase::FixedUpdate, [&](const Time& t) {
    ++steps;
    EXPECT_DOUBLE_EQ(t.deltaTime, 0.02);
  });
  clock.stepBy(0.05);
  EXPECT_EQ(steps, 2);  // 0.01 carried over
  // The carried 0.01 and this 0.01 together fill one step of 0.02.
  clock.stepBy(0.01);
  EXPECT_EQ(steps, 3);
  steps = 0;
  // 5 s would need 250 steps of 0.02; maxFixedStepsPerFrame, 8 by default, cuts that short.
  clock.stepBy(5.0);  // a stall: capped at the per-frame maximum
  EXPECT_EQ(steps, 8);
}

TEST_F(EngineTest, NestedFrameIsRefusedAndAThrowingHookDoesNotStopTheFrame) {
  ScopedLogCapture log;
  bool renderRan = false;
  // If the inner call ran a frame, this hook would call it again without end; the count of 1 below
  // shows that the refused call leaves time alone.
  auto a = engine.addHook(FramePhase::Update, [&](const Time&) { engine.frame(0.1); });
  auto b = engine.addHook(FramePhase::Layout, [](const Time&) { throw std::runtime_error("layout broke"); });
  auto c = engine.addHook(FramePhase::Render, [&](const Time&) { renderRan = true; });
  clock.step();
  EXPECT_EQ(engine.time().frameCount, 1u);
  EXPECT_TRUE(renderRan);
  EXPECT_TRUE(log.contains("called inside frame"));
  EXPECT_TRUE(log.contains("layout broke"));
  // The flag has to be cleared although a hook threw, or later frames would be refused as nested.
  EXPECT_FALSE(engine.inFrame());
}

TEST_F(EngineTest, HookAddedDuringAPhaseRunsFromTheNextFrame) {
  int late = 0;
  Subscription added;
  auto first = engine.addHook(FramePhase::Update, [&](const Time&) {
    // The guard matters: without it the second frame would replace the subscription before the
    // earlier hook got its turn, and `late` would stay 0.
    if (!added) added = engine.addHook(FramePhase::Update, [&](const Time&) { ++late; });
  });
  clock.step();
  EXPECT_EQ(late, 0);
  clock.step();
  EXPECT_EQ(late, 1);
  added.reset();
  clock.step();
  EXPECT_EQ(late, 1);
}

TEST_F(EngineTest, FrameFromRealClockStartsAtZeroAndCapsStalls) {
  struct FakeClock : Clock {
    // Starting at 100 shows that the first reading is only a baseline and does not count as
    // elapsed time.
    double t = 100.0;
    double now() const override { return t; }
  } fake;
  engine.frameFrom(fake);
  EXPECT_DOUBLE_EQ(engine.time().unscaledDeltaTime, 0.0);
  fake.t += 0.016;
  engine.frameFrom(fake);
  EXPECT_NEAR(engine.time().unscaledDeltaTime, 0.016, 1e-9);
  // 10 s is cut to the default maxDeltaTime of 1/3 s.
  fake.t += 10.0;
  engine.frameFrom(fake);
  EXPECT_NEAR(engine.time().unscaledDeltaTime, 1.0 / 3.0, 1e-9);
}

TEST_F(EngineTest, AfterAnIdleWaitTheWholePauseCounts) {
  struct FakeClock : Clock {
    double t = 0.0;
    double now() const override { return t; }
  } fake;
  engine.frameFrom(fake);
  fake.t += 4.2;
  // frameFrom() would have cut these 4.2 s to 1/3 s.
  engine.frameAfterIdle(fake);
  EXPECT_NEAR(engine.time().unscaledDeltaTime, 4.2, 1e-9);
  EXPECT_NEAR(engine.time().time, 4.2, 1e-9);
}

// How long the next frame can wait, for each kind of task wait, after the frame it began waiting in.
TEST_F(EngineTest, SecondsUntilDueFollowsTheEarliestTaskWait) {
  EXPECT_EQ(engine.secondsUntilDue(), kNeverDue);

  struct Case {
    const char* name;
    std::function<Task()> make;
    double timeScale;
    double expected;
  };
  auto waitSeconds = [](double s, TimeMode mode) {
    // The task reads `s` and `mode` from the lambda object, which must therefore outlive it; here
    // that object sits in `cases` until the test ends.
    return [s, mode]() -> Task { co_await WaitSeconds(s, mode); };
  };
  // Waits that have to be looked at in each frame are due at once. Game seconds are divided by the
  // time scale: 2.0 / 0.5 = 4 real seconds, and at scale 0 they never end by themselves.
  const std::vector<Case> cases = {
      {"next frame", []() -> Task { co_await NextFrame{}; }, 1.0, 0.0},
      {"some frames", []() -> Task { co_await WaitFrames{30}; }, 1.0, 0.0},
      {"a condition", []() -> Task { co_await WaitUntil{[] { return false; }}; }, 1.0, 0.0},
      {"end of frame", []() -> Task { co_await EndOfFrame{}; }, 1.0, 0.0},
      {"seconds", waitSeconds(2.0, TimeMode::Scaled), 1.0, 2.0},
      {"game seconds at half speed", waitSeconds(2.0, TimeMode::Scaled), 0.5, 4.0},
      {"real seconds at half speed", waitSeconds(2.0, TimeMode::Unscaled), 0.5, 2.0},
      {"game seconds with time stopped", waitSeconds(2.0, TimeMode::Scaled), 0.0, kNeverDue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No frame runs between this call and the query, so the answer must already use the new scale,
    // though time() takes it up only in the next frame.
    engine.setTimeScale(c.timeScale);
    TaskHost host;
    host.startTask(c.make());
    // Infinity is compared exactly, since the difference of two infinities is NaN and a tolerance
    // has no meaning for it.
    if (c.expected == kNeverDue)
      EXPECT_EQ(engine.secondsUntilDue(), kNeverDue);
    else
      EXPECT_NEAR(engine.secondsUntilDue(), c.expected, 1e-9);
    // A stopped task must drop out of the answer at once, with no frame in between.
    host.stopAllTasks();
    EXPECT_EQ(engine.secondsUntilDue(), kNeverDue);
  }
}

TEST_F(EngineTest, ATaskWaitingForOthersIsDueOnlyOnceTheyHaveEnded) {
  TaskHost host;
  TaskHandle sleeper = host.startTask([]() -> Task { co_await WaitSeconds(3.0); }());
  // The waiter has no due time of its own, so the answer below is the sleeper's 3 s.
  host.startTask([](TaskHandle awaited) -> Task { co_await awaited; }(sleeper));
  EXPECT_NEAR(engine.secondsUntilDue(), 3.0, 1e-9);
  clock.advance(1.0);
  EXPECT_NEAR(engine.secondsUntilDue(), 2.0, 1e-9);
  sleeper.stop();
  EXPECT_EQ(engine.secondsUntilDue(), 0.0);  // the waiter resumes in the next frame
  clock.step();
  EXPECT_EQ(engine.secondsUntilDue(), kNeverDue);
}

TEST_F(EngineTest, AQueuedClosureAndDueQueriesCountUntilTheirSubscriptionEnds) {
  dispatcher.post([] {});
  EXPECT_EQ(engine.secondsUntilDue(), 0.0);
  clock.step();
  EXPECT_EQ(engine.secondsUntilDue(), kNeverDue);

  double answer = 1.5;
  // `answer` is captured by reference, so the test can change what the query says between calls.
  // The smallest answer wins: 1.5 over 7.0.
  Subscription query = engine.addDueQuery([&] { return answer; });
  Subscription later = engine.addDueQuery([] { return 7.0; });
  EXPECT_DOUBLE_EQ(engine.secondsUntilDue(), 1.5);
  answer = -1.0;  // a negative or NaN answer counts as due now
  EXPECT_EQ(engine.secondsUntilDue(), 0.0);
  answer = std::nan("");
  EXPECT_EQ(engine.secondsUntilDue(), 0.0);
  query.reset();
  EXPECT_DOUBLE_EQ(engine.secondsUntilDue(), 7.0);

  ScopedLogCapture log;
  // A query that throws is logged and counts as due now, although `later` still answers 7.0.
  Subscription broken = engine.addDueQuery([]() -> double { throw std::runtime_error("query broke"); });
  EXPECT_EQ(engine.secondsUntilDue(), 0.0);
  EXPECT_TRUE(log.contains("query broke"));
}

TEST(EngineDue, AQueryOutlivingItsEngineEndsQuietly) {
  // Declared outside the braces so that the engine dies first; the reset below then has nothing
  // left to unsubscribe from.
  Subscription query;
  {
    Engine engine;
    query = engine.addDueQuery([] { return 1.0; });
  }
  query.reset();
}

}  // namespace
}  // namespace tess
