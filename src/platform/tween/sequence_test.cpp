/*
 * Drives sequences with a stepped clock, 0.1 s a step, and checks where each child stands and
 * which callbacks have run. The cases cover placing items, looping, ending early, refused
 * additions, and targets that die while the sequence plays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/task.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_fixture.h"

namespace tess::tween {
namespace {

struct SequenceTest : TweenTest {
  float x = 0.f, y = 0.f, z = 0.f, w = 0.f;
  std::vector<std::string> events;

  // A linear run to 1, so a value that starts at 0 reads as the share of the duration played. The
  // lambdas hold `v` by reference, so it must outlive the tween.
  Tween line(float& v, float duration) {
    return to<float>(target->token(), [&v] { return v; }, [&v](float n) { v = n; }, 1.f, duration).setEase(Ease::Linear);
  }
  // Tags the event with the frame number, so the tests can check order and timing together.
  void note(const std::string& what) { events.push_back(what + "@" + std::to_string(engine.time().frameCount)); }
};

TEST_F(SequenceTest, TimelinePlacesAppendedJoinedAndInsertedItems) {
  auto seq = sequence(target->token());
  // x runs 0 to 1 s, the gap lasts to 1.5, y runs 1.5 to 2.5, z joins y at 1.5 and ends at 2.0,
  // and w runs 0.25 to 0.75. The end callback sits at 2.5.
  seq.append(line(x, 1.f))
      .appendInterval(0.5f)
      .append(line(y, 1.f))
      .join(line(z, 0.5f))
      .insert(0.25f, line(w, 0.5f))
      .appendCallback([&] { note("end callback"); })
      .insertCallback(1.f, [&] { note("at one"); });
  seq.onComplete([&] { note("complete"); });
  EXPECT_FLOAT_EQ(seq.duration(), 2.5f);

  clock.step(5);  // 0.5 s
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  EXPECT_NEAR(w, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(y, 0.f);
  EXPECT_FLOAT_EQ(z, 0.f);
  clock.step(5);  // 1.0 s
  EXPECT_FLOAT_EQ(x, 1.f);
  EXPECT_FLOAT_EQ(w, 1.f);
  clock.step(10);  // 2.0 s
  EXPECT_NEAR(y, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(z, 1.f);
  clock.step(5);  // 2.5 s
  EXPECT_FLOAT_EQ(y, 1.f);
  // Both last events fall in frame 25, but the timeline is rendered before onComplete fires, so
  // the item callback comes first.
  EXPECT_EQ(events, (std::vector<std::string>{"at one@10", "end callback@25", "complete@25"}));
  EXPECT_FALSE(seq.isActive());
}

TEST_F(SequenceTest, NestedDelayCountsInTheSpanAndPrependShiftsEverything) {
  auto seq = sequence();
  // x spans 0.5 + 1 s and y 1 s, which makes 2.5; the prepended second moves x's visible start to
  // 1.5 and y's to 2.5.
  seq.append(line(x, 1.f).setDelay(0.5f)).append(line(y, 1.f)).prependInterval(1.f);
  EXPECT_FLOAT_EQ(seq.duration(), 3.5f);
  clock.step(15);
  EXPECT_NEAR(x, 0.f, 1e-4f);
  clock.step(10);
  EXPECT_FLOAT_EQ(x, 1.f);
  EXPECT_NEAR(y, 0.f, 1e-4f);
  clock.step(10);
  EXPECT_FLOAT_EQ(y, 1.f);
}

TEST_F(SequenceTest, RestartLoopsReplayChildrenAndCallbacks) {
  auto seq = sequence();
  int starts = 0;
  seq.appendCallback([&] { ++starts; }).append(line(x, 1.f)).appendInterval(0.5f).setLoops(2);
  // 1.5 s is exactly the loop boundary, which still shows the end of the first loop.
  clock.step(15);
  EXPECT_FLOAT_EQ(x, 1.f);
  clock.step(5);  // 0.5 s into the second loop
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  EXPECT_EQ(starts, 2);
  clock.step(10);
  EXPECT_FLOAT_EQ(x, 1.f);
  EXPECT_FALSE(seq.isActive());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBack) {
  auto seq = sequence();
  seq.append(line(x, 1.f)).append(line(y, 1.f)).setLoops(2, LoopType::Yoyo);
  clock.step(20);
  EXPECT_FLOAT_EQ(y, 1.f);
  // 2.5 s is 0.5 s into the backward loop, so the timeline stands at 2.0 - 0.5 = 1.5, halfway
  // through y.
  clock.step(5);  // going back through y
  EXPECT_NEAR(y, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(x, 1.f);
  clock.step(10);  // and through x
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(y, 0.f);
  clock.step(5);
  EXPECT_FLOAT_EQ(x, 0.f);
  EXPECT_FALSE(seq.isActive());
}

TEST_F(SequenceTest, KillWithCompletingRunsEverythingToTheEnd) {
  int childCompletes = 0, callbacks = 0, completes = 0;
  auto seq = sequence();
  seq.setId("gamesettings");
  seq.append(line(x, 1.f).onComplete([&] { ++childCompletes; }))
      .appendCallback([&] { ++callbacks; })
      .append(line(y, 1.f))
      .onComplete([&] { ++completes; });
  clock.step(3);
  // The count is 1 because children are not ended separately; the sequence carries them to their
  // ends.
  EXPECT_EQ(kill("gamesettings", true), 1u);
  EXPECT_FLOAT_EQ(x, 1.f);
  EXPECT_FLOAT_EQ(y, 1.f);
  EXPECT_EQ(childCompletes, 1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(completes, 1);

  x = y = 0.f;
  auto second = sequence();
  auto child = line(x, 1.f);
  second.append(child).append(line(y, 1.f));
  clock.step(5);
  second.kill();
  EXPECT_FALSE(child.isActive());  // children end with their sequence
  clock.step(10);
  // A kill without completing leaves values where they were, here at the 0.5 reached after five
  // steps.
  EXPECT_NEAR(x, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(y, 0.f);
}

TEST_F(SequenceTest, ChildrenAreDrivenOnlyByTheSequence) {
  ScopedLogCapture log;
  auto seq = sequence();
  auto child = line(x, 1.f).setId("child");
  seq.append(child);
  EXPECT_EQ(kill("child"), 0u);  // not killable on its own
  // The refused kill logs a warning and leaves the child alive, so the sequence can still play it.
  child.kill();
  EXPECT_TRUE(child.isActive());
  EXPECT_TRUE(log.contains("inside a sequence"));
  clock.step(10);
  EXPECT_FLOAT_EQ(x, 1.f);
}

TEST_F(SequenceTest, RefusesTweensThatCannotJoinAndAdditionsAfterItStarted) {
  ScopedLogCapture log;
  auto running = line(x, 1.f);
  // One step is enough to start the tween, and a started tween can't be placed on a timeline.
  clock.step();
  auto seq = sequence();
  seq.append(running);
  EXPECT_TRUE(log.contains("refused"));
  EXPECT_FLOAT_EQ(seq.duration(), 0.f);

  auto other = sequence();
  auto inFirst = line(y, 1.f);
  auto first = sequence();
  first.append(inFirst);
  other.append(inFirst);  // already in a sequence
  EXPECT_FLOAT_EQ(other.duration(), 0.f);

  auto late = sequence();
  late.append(line(z, 1.f));
  clock.step();
  // The refused item must leave the length unchanged as well as being left out.
  late.append(line(w, 1.f));
  EXPECT_TRUE(log.contains("already started"));
  EXPECT_FLOAT_EQ(late.duration(), 1.f);
}

TEST_F(SequenceTest, ChildWhoseTargetDiedIsSkippedWhileTheRestPlays) {
  Lifetime doomed;
  float lost = 0.f;
  auto seq = sequence();
  seq.append(to<float>(doomed.token(), [&] { return lost; }, [&](float v) { lost = v; }, 1.f, 1.f).setEase(Ease::Linear))
      .join(line(x, 1.f));
  clock.step(3);
  // The child stops at its 0.3 from three steps, while x goes on to its end.
  doomed.end();
  clock.step(7);
  EXPECT_NEAR(lost, 0.3f, 1e-4f);
  EXPECT_FLOAT_EQ(x, 1.f);
}

TEST_F(SequenceTest, SequenceDiesWithItsTargetAndCanBeAwaited) {
  TaskHost host;
  std::uint64_t resumed = 0;
  auto seq = sequence(target->token());
  seq.append(line(x, 1.f));
  // The coroutine takes its data as parameters because those live in its frame, while captures
  // would die with the temporary lambda.
  host.startTask([](Tween t, std::uint64_t& at, Engine& e) -> Task {
    co_await t;
    at = e.time().frameCount;
  }(seq, resumed, engine));
  clock.step(4);
  target.reset();
  clock.step(3);
  EXPECT_FALSE(seq.isActive());
  // The target goes after frame 4, the update of frame 5 ends the sequence, and the waiting task
  // resumes in frame 6.
  EXPECT_EQ(resumed, 6u);
  EXPECT_NEAR(x, 0.4f, 1e-4f);
}

}  // namespace
}  // namespace tess::tween
