/*
 * Runs coroutine tasks on an Engine that a manual clock steps by hand, and checks in which frame
 * each task resumes and when its coroutine frame is destroyed. Nothing moves between clock calls,
 * so the frame numbers in the expectations are exact. Tasks report through references to counters,
 * flags and logs that belong to the test. Several tests go on stepping after a task should be
 * gone, to show that nothing resumes it late.
 */
#include "platform/core/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tess {
namespace {

// Counts its destruction, so a test can see a coroutine frame (and its locals) go away.
struct Guard {
  // Keeps a pointer, not a copy, so the counter must outlive the coroutine frame that holds the
  // guard.
  explicit Guard(int& counter) : counter(&counter) {}
  Guard(const Guard&) = delete;
  ~Guard() { ++*counter; }
  int* counter;
};

// Members are destroyed in reverse order, so the host goes before the engine, and the dispatcher,
// whose address the engine is given, goes last. Keep that order when adding members.
struct TaskTest : ::testing::Test {
  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  ManualClock clock{engine, 0.1};
  TaskHost host;
  std::vector<std::string> log;
  int destroyed = 0;

  std::uint64_t frame() const { return engine.time().frameCount; }
  // Tags the text with the current frame, so one log shows both order and timing: a mark made
  // before the first step ends in "@0".
  void mark(const std::string& what) { log.push_back(what + "@" + std::to_string(frame())); }
};

TEST_F(TaskTest, FirstStepRunsInsideStartUpToTheFirstWait) {
  // The lambda captures nothing and takes its state as parameters. Parameters are kept in the
  // coroutine frame, while captures would stay in the closure, a temporary that dies at the end of
  // this statement, before the task resumes.
  auto handle = host.startTask([](TaskTest& t) -> Task {
    t.mark("begin");
    co_await NextFrame{};
    t.mark("after");
  }(*this));
  EXPECT_EQ(log, std::vector<std::string>{"begin@0"});
  EXPECT_TRUE(handle.running());
  clock.step();
  EXPECT_EQ(log, (std::vector<std::string>{"begin@0", "after@1"}));
  EXPECT_TRUE(handle.finished());
  EXPECT_EQ(host.runningTaskCount(), 0u);
}

TEST_F(TaskTest, TaskWithoutWaitsEndsInsideStart) {
  auto handle = host.startTask([](TaskTest& t) -> Task {
    t.mark("only");
    // Without a co_ keyword in its body the lambda would be a plain function and not a coroutine.
    co_return;
  }(*this));
  // No clock step has happened, so the task must have run to its end inside startTask.
  EXPECT_TRUE(handle.finished());
  EXPECT_EQ(log, std::vector<std::string>{"only@0"});
}

TEST_F(TaskTest, FrameWaitsResumeInTheRightFrame) {
  struct Case {
    int frames;
    std::uint64_t resumedAt;  // frame count at resumption, started at frame 0
  };
  // A count of zero or below does not suspend at all: the task goes on in the frame in which it
  // was started.
  for (Case c : {Case{0, 0}, Case{-3, 0}, Case{1, 1}, Case{2, 2}, Case{5, 5}}) {
    // Starts at a value no case expects, since 0 is the right answer for the first case and would
    // hide a task that never resumed.
    std::uint64_t resumed = 99;
    // All cases share one engine, and each moves it six frames on, so they start at 0, 6, 12, 18
    // and 24 and compare the difference.
    std::uint64_t start = frame();
    host.startTask([](int n, std::uint64_t& at, Engine& e) -> Task {
      co_await WaitFrames{n};
      at = e.time().frameCount;
    }(c.frames, resumed, engine));
    // One frame more than the longest wait, which is five.
    clock.step(6);
    EXPECT_EQ(resumed - start, c.resumedAt) << "frames " << c.frames;
  }
}

TEST_F(TaskTest, FrameWaitFromInsideAFrameCountsFromThatFrame) {
  std::uint64_t resumed = 0;
  auto hook = engine.addHook(FramePhase::Update, [&](const Time& t) {
    // Starts the task once, during the Update phase of frame 3; a wait of two frames then ends in
    // frame 5, so the rest of frame 3 does not count.
    if (t.frameCount == 3) {
      host.startTask([](std::uint64_t& at, Engine& e) -> Task {
        co_await WaitFrames{2};
        at = e.time().frameCount;
      }(resumed, engine));
    }
  });
  clock.step(6);
  EXPECT_EQ(resumed, 5u);
}

TEST_F(TaskTest, SecondsWaitsFollowScaledOrRealTime) {
  engine.setTimeScale(0.5);
  std::uint64_t scaledAt = 0, unscaledAt = 0;
  host.startTask([](std::uint64_t& at, Engine& e) -> Task {
    co_await WaitSeconds{1.0};
    at = e.time().frameCount;
  }(scaledAt, engine));
  host.startTask([](std::uint64_t& at, Engine& e) -> Task {
    co_await WaitSeconds{1.0, TimeMode::Unscaled};
    at = e.time().frameCount;
  }(unscaledAt, engine));
  // The slower wait needs 2 s of real time: a 0.1 s step adds 0.05 s of game time, and twenty of
  // those make 1 s.
  clock.advance(3.0);
  // Adding 0.1 ten times in double gives slightly less than 1.0, so a bare comparison against such
  // a sum would resume in frame 11.
  EXPECT_EQ(unscaledAt, 10u);  // ten frames of 0.1 s, despite rounding
  EXPECT_EQ(scaledAt, 20u);    // game time runs at half speed
}

TEST_F(TaskTest, AWaitObjectCanBeAwaitedAgainAndEachAwaitWaitsTheFullSpan) {
  std::vector<std::uint64_t> ticks;
  host.startTask([](std::vector<std::uint64_t>& out, Engine& e) -> Task {
    // Made once, outside the loop. If the object kept the deadline of its first await, the second
    // and third would end early instead of in frames 10 and 15.
    WaitSeconds second{0.5};
    for (int i = 0; i < 3; ++i) {
      co_await second;
      out.push_back(e.time().frameCount);
    }
  }(ticks, engine));
  clock.advance(2.0);
  EXPECT_EQ(ticks, (std::vector<std::uint64_t>{5, 10, 15}));
}

TEST_F(TaskTest, ZeroSecondsStillWaitsOneFrame) {
  bool after = false;
  host.startTask([](bool& done) -> Task {
    // Unlike WaitFrames{0}, which does not suspend, a wait of zero seconds gives up the rest of
    // the current frame.
    co_await WaitSeconds{0.0};
    done = true;
  }(after));
  EXPECT_FALSE(after);
  clock.step();
  EXPECT_TRUE(after);
}

TEST_F(TaskTest, UntilAndWhileCheckAtOnceThenEveryFrame) {
  bool flag = true;
  int checks = 0;
  bool untilDone = false, whileDone = false, readyAtOnce = false;
  host.startTask([](bool& f, int& n, bool& done) -> Task {
    // The inner lambda may capture by reference because it refers to the coroutine's own
    // parameters, which live in its frame while it is suspended.
    co_await WaitUntil{[&] { ++n; return !f; }};
    done = true;
  }(flag, checks, untilDone));
  host.startTask([](bool& f, bool& done) -> Task {
    co_await WaitWhile{[&] { return f; }};
    done = true;
  }(flag, whileDone));
  host.startTask([](bool& done) -> Task {
    co_await WaitUntil{[] { return true; }};
    done = true;
  }(readyAtOnce));
  // A condition that already holds lets the task run on inside startTask, with no step taken.
  EXPECT_TRUE(readyAtOnce);
  clock.step(3);
  EXPECT_FALSE(untilDone);
  EXPECT_EQ(checks, 4);  // once at the await, then once per frame
  // One change releases both waits, as the first waits for the flag to be false and the second
  // waits while it is true.
  flag = false;
  clock.step();
  EXPECT_TRUE(untilDone);
  EXPECT_TRUE(whileDone);
}

TEST_F(TaskTest, EndOfFrameAwaitedAtTheEndWaitsForTheNextEnd) {
  std::vector<std::uint64_t> ends;
  auto renderHook = engine.addHook(FramePhase::Render, [&](const Time&) { mark("render"); });
  host.startTask([](std::vector<std::uint64_t>& out, TaskTest& t) -> Task {
    co_await EndOfFrame{};  // outside a frame: the end of the next frame
    out.push_back(t.frame());
    t.mark("end");
    co_await EndOfFrame{};  // during the end of a frame: the end of the next one
    out.push_back(t.frame());
  }(ends, *this));
  clock.step(3);
  // Frames 1 and 2, not 1 twice: the second await begins during the end of frame 1 and must not be
  // served by that same pass.
  EXPECT_EQ(ends, (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(log[0], "end@1");
  EXPECT_EQ(log[1], "render@1");  // end-of-frame waits run before rendering
}

TEST_F(TaskTest, AwaitingAnotherTaskResumesAfterItEndsHoweverItEnds) {
  auto slow = host.startTask([]() -> Task { co_await WaitFrames{3}; }());
  // Never ends by itself, so the task that awaits it can go on only after the stop below.
  auto endless = host.startTask([]() -> Task {
    for (;;) co_await NextFrame{};
  }());
  std::uint64_t afterSlow = 0, afterStopped = 0;
  host.startTask([](TaskHandle h, std::uint64_t& at, Engine& e) -> Task {
    co_await h;
    at = e.time().frameCount;
  }(slow, afterSlow, engine));
  host.startTask([](TaskHandle h, std::uint64_t& at, Engine& e) -> Task {
    co_await h;
    at = e.time().frameCount;
  }(endless, afterStopped, engine));
  clock.step(2);
  // Called between frames 2 and 3. The awaiting task is not resumed inside stop() but in the next
  // frame, which is why 3 is expected for it.
  endless.stop();
  clock.step(3);
  EXPECT_EQ(afterSlow, 3u);  // the same frame: the awaited task resumed earlier in that pass
  EXPECT_EQ(afterStopped, 3u);
}

TEST_F(TaskTest, AwaitingAnUnstartedTaskStartsItOnTheSameHost) {
  auto child = [](TaskTest& t, int& d) -> Task {
    Guard g(d);
    t.mark("child begins");
    co_await WaitFrames{2};
    t.mark("child ends");
  };
  auto instant = [](TaskTest& t) -> Task {
    t.mark("instant child");
    co_return;
  };
  host.startTask([](TaskTest& t, auto make, auto makeInstant) -> Task {
    // Calling the lambda only creates the child; awaiting the Task is what starts it.
    co_await makeInstant(t);  // ends at once: no frame is lost
    t.mark("parent continues");
    co_await make(t, t.destroyed);
    t.mark("parent ends");
  }(*this, child, instant));
  // The parent and its waiting child each count; the instant child has already ended.
  EXPECT_EQ(host.runningTaskCount(), 2u);
  // The child ends in frame 2 but the parent goes on in frame 3. The child was started after its
  // parent, so it resumes later in the pass, when the parent has already been looked at.
  clock.step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"instant child@0", "parent continues@0", "child begins@0",
                                           "child ends@2", "parent ends@3"}));

  // The child belongs to the host: stopping all ends both, and the child's frame is destroyed.
  destroyed = 0;
  // The child begins inside this call, so its guard already exists when the host is stopped. The
  // counter was reset because the first child's guard had added to it.
  host.startTask([](auto make, TaskTest& t) -> Task { co_await make(t, t.destroyed); }(child, *this));
  host.stopAllTasks();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(host.runningTaskCount(), 0u);
}

TEST_F(TaskTest, WaitAllResumesWhenEveryTaskEnded) {
  auto wait = [](int n) -> Task { co_await WaitFrames{n}; };
  // The tasks are pushed one by one because a braced list would have to copy its elements, while
  // push_back moves each temporary in.
  auto handles = host.startTasks([&] {
    std::vector<Task> tasks;
    tasks.push_back(wait(1));
    tasks.push_back(wait(4));
    tasks.push_back(wait(2));
    return tasks;
  }());
  // Only the empty case expects 0, so it alone starts at another value.
  std::uint64_t all = 0, empty = 99, pair = 0;
  // The handles are taken by value, so the coroutine frame holds its own vector during the wait.
  host.startTask([](std::vector<TaskHandle> hs, std::uint64_t& at, Engine& e) -> Task {
    co_await WaitAll(hs);
    at = e.time().frameCount;
  }(handles, all, engine));
  host.startTask([](std::uint64_t& at, Engine& e) -> Task {
    co_await WaitAll(std::vector<TaskHandle>{});
    at = e.time().frameCount;
  }(empty, engine));
  host.startTask([](TaskHandle a, TaskHandle b, std::uint64_t& at, Engine& e) -> Task {
    co_await WaitAll(a, b);
    at = e.time().frameCount;
  }(handles[0], handles[2], pair, engine));
  EXPECT_EQ(empty, 0u);  // nothing to wait for: no suspension
  clock.step(6);
  // The longest wait decides: 1 and 2 frames give 2 here, and 1, 4 and 2 give 4 below.
  EXPECT_EQ(pair, 2u);
  EXPECT_EQ(all, 4u);
}

TEST_F(TaskTest, StoppedByHandleNeverResumesAndItsFrameIsDestroyed) {
  bool resumed = false;
  auto handle = host.startTask([](int& d, bool& r) -> Task {
    Guard g(d);
    co_await NextFrame{};
    r = true;
  }(destroyed, resumed));
  handle.stop();
  // No step lies between, so stop() itself destroys the frame of a suspended task.
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(handle.running());
  // Only a task that ran to its end is finished; a stopped one is neither running nor finished.
  EXPECT_FALSE(handle.finished());
  clock.step(2);
  EXPECT_FALSE(resumed);
  handle.stop();  // again: nothing
  host.stopTask(handle);
}

TEST_F(TaskTest, StopTaskIgnoresAnotherHostsTask) {
  TaskHost other;
  auto handle = other.startTask([]() -> Task { co_await NextFrame{}; }());
  host.stopTask(handle);
  EXPECT_TRUE(handle.running());
  other.stopTask(handle);
  EXPECT_FALSE(handle.running());
}

TEST_F(TaskTest, DeactivatedHostEndsEveryTaskAndRefusesNewOnes) {
  ScopedLogCapture capture;
  int resumed = 0;
  auto body = [](int& d, int& r) -> Task {
    Guard g(d);
    for (;;) {
      co_await NextFrame{};
      ++r;
    }
  };
  host.startTask(body(destroyed, resumed));
  host.startTask(body(destroyed, resumed));
  clock.step();
  // One step resumes both tasks once, and they share the counter.
  EXPECT_EQ(resumed, 2);
  host.setTasksActive(false);
  // Deactivation destroys both suspended frames before it returns, without waiting for a frame.
  EXPECT_EQ(destroyed, 2);
  clock.step(3);
  EXPECT_EQ(resumed, 2);

  bool ran = false;
  auto refused = host.startTask([](bool& r) -> Task {
    r = true;
    co_return;
  }(ran));
  // Even the part before a first wait must not run on an inactive host.
  EXPECT_FALSE(ran);
  EXPECT_FALSE(refused);
  EXPECT_TRUE(capture.contains("host is inactive"));

  host.setTasksActive(true);
  EXPECT_TRUE(host.startTask(body(destroyed, resumed)).running());
}

TEST_F(TaskTest, DestroyedHostEndsItsTasksWithoutResuming) {
  bool resumed = false;
  // Declared outside the block so that it can still be asked after its host is gone.
  TaskHandle handle;
  {
    TaskHost shortLived;
    handle = shortLived.startTask([](int& d, bool& r) -> Task {
      Guard g(d);
      co_await WaitSeconds{1.0};
      r = true;
    }(destroyed, resumed));
  }
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(handle.running());
  // Goes past the 1 s wait, so a wait left behind in the engine would show up as a resumption.
  clock.advance(2.0);
  EXPECT_FALSE(resumed);
}

TEST_F(TaskTest, TaskStoppingItselfEndsAtItsNextWait) {
  TaskHandle self;
  std::vector<std::string> steps;
  // The handle is passed by reference because it is assigned only after startTask returns, and the
  // first step runs before that. The wait for a frame ahead of me.stop() makes sure it is set by
  // then.
  self = host.startTask([](TaskHandle& me, std::vector<std::string>& out, int& d) -> Task {
    Guard g(d);
    co_await NextFrame{};
    me.stop();
    out.push_back("after stop");  // runs: a task cannot be torn down while it runs
    co_await NextFrame{};
    out.push_back("never");
  }(self, steps, destroyed));
  clock.step(3);
  EXPECT_EQ(steps, std::vector<std::string>{"after stop"});
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(self.running());
}

TEST_F(TaskTest, TaskDeactivatingItsOwnHostEndsAtItsNextWait) {
  int resumed = 0;
  host.startTask([](TaskHost& h, int& r) -> Task {
    co_await NextFrame{};
    ++r;
    // Here the host is deactivated from inside one of its own tasks, whose frame is in use, so the
    // task ends at the following wait and the second increment is not reached.
    h.setTasksActive(false);
    co_await NextFrame{};
    ++r;
  }(host, resumed));
  clock.step(3);
  EXPECT_EQ(resumed, 1);
  // Asks the engine as well as the counter: no ended task may stay in its list.
  EXPECT_EQ(engine.tasks().liveCount(), 0u);
}

TEST_F(TaskTest, ExceptionEndsOnlyThatTaskAndIsLogged) {
  ScopedLogCapture capture;
  bool otherRan = false;
  auto failing = host.startTask([]() -> Task {
    co_await NextFrame{};
    // Thrown after a resumption, so it surfaces inside the clock step and not in startTask. The
    // step must still return normally, and the other task must resume in frame 2.
    throw std::runtime_error("bad payload");
  }());
  host.startTask([](bool& r) -> Task {
    co_await WaitFrames{2};
    r = true;
  }(otherRan));
  clock.step(2);
  EXPECT_FALSE(failing.running());
  // Through the handle a failed task looks like a stopped one; the log is what tells them apart.
  EXPECT_FALSE(failing.finished());
  EXPECT_TRUE(otherRan);
  EXPECT_TRUE(capture.contains("bad payload"));
}

TEST_F(TaskTest, UnstartedTaskNeverRunsAndEmptyTaskIsRefused) {
  bool ran = false;
  {
    // Creating a Task runs none of its body, and here it is destroyed at the end of the block
    // without being started.
    Task unstarted = [](bool& r) -> Task {
      r = true;
      co_return;
    }(ran);
  }
  EXPECT_FALSE(ran);
  ScopedLogCapture capture;
  EXPECT_FALSE(host.startTask(Task{}));
  EXPECT_TRUE(capture.contains("empty"));
}

// Does not use the fixture, because the engine has to be destroyed in the middle of the test while
// the host and the handle live on.
TEST(TaskEngineLifetime, EngineDestructionDestroysLiveFrames) {
  int destroyed = 0;
  TaskHost host;  // outlives the engine
  TaskHandle handle;
  {
    Dispatcher d;
    Engine engine{EngineOptions{&d}};
    handle = host.startTask([](int& n) -> Task {
      Guard g(n);
      for (;;) co_await NextFrame{};
    }(destroyed));
  }
  // The task is suspended in an endless loop, so only the engine's destruction can have ended it.
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(handle.running());
  handle.stop();  // safe after the engine is gone
}

}  // namespace
}  // namespace tess
