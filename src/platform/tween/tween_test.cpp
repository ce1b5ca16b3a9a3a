/*
 * Steps an engine through frames of 0.1 s and checks where a tween has put its value, which
 * callbacks ran and how soon the engine wants its next frame. Expected numbers come from the frame
 * count times 0.1 s, mostly under a linear ease, so that progress is plain proportion. Tweens get
 * their time only when the clock moves, which leaves room to chain settings after creation. Kills
 * and queries between frames must show their result at once, without another frame. Many callbacks
 * capture test locals by reference, so those tweens must not run once the locals are gone.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/ambient_pace.h"
#include "platform/core/log.h"
#include "platform/core/task.h"
#include "platform/tween/tween_fixture.h"

namespace tess::tween {
namespace {

// Five of ten frames cover half the way from 2 to 4, which gives 3. onUpdate also runs in the
// finishing frame, hence 10 updates; the three extra frames would expose a second completion.
TEST_F(TweenTest, RunsFromTheGetterValueToTheEndAndCompletesOnce) {
  value = 2.f;
  int completes = 0, updates = 0;
  auto t = linearTo(4.f, 1.f).onComplete([&] { ++completes; }).onUpdate([&] { ++updates; });
  EXPECT_FLOAT_EQ(value, 2.f);  // nothing happens before the first frame
  clock.step(5);
  EXPECT_NEAR(value, 3.f, 1e-5f);
  EXPECT_TRUE(t.isActive());
  clock.step(5);
  EXPECT_FLOAT_EQ(value, 4.f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(updates, 10);
  EXPECT_FALSE(t.isActive());
  clock.step(3);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(activeCount(), 0u);
}

// OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, where a linear ease would give 0.5. The returned
// handle is dropped, which does not end the tween.
TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  floatTo(1.f, 1.f);
  clock.step(5);
  EXPECT_NEAR(value, 0.75f, 1e-5f);
}

TEST_F(TweenTest, DelayPostponesStartAndTheStartValueIsReadAfterIt) {
  std::vector<std::uint64_t> starts;
  auto t = linearTo(10.f, 1.f).setDelay(0.5f).onStart([&] { starts.push_back(engine.time().frameCount); });
  clock.step(3);
  // Halfway from 5 to 10 is the 7.5 expected below; a start value read at creation would give 5
  // there instead.
  value = 5.f;  // changed during the delay: the tween starts from here
  clock.step(2);
  // The delay of 0.5 s is used up in frame 5, so onStart runs in that frame while the value still
  // shows the start.
  EXPECT_EQ(starts, std::vector<std::uint64_t>{5});
  EXPECT_TRUE(t.hasStarted());
  EXPECT_FLOAT_EQ(value, 5.f);
  clock.step(5);
  EXPECT_NEAR(value, 7.5f, 1e-4f);
  clock.step(5);
  EXPECT_FLOAT_EQ(value, 10.f);
}

TEST_F(TweenTest, ARunningTweenIsDueEveryFrameAndADelayedOneWhenItsDelayEnds) {
  EXPECT_EQ(engine.secondsUntilDue(), kNeverDue);
  auto t = linearTo(10.f, 1.f).setDelay(0.5f);
  EXPECT_NEAR(engine.secondsUntilDue(), 0.5, 1e-9);
  clock.step(2);
  EXPECT_NEAR(engine.secondsUntilDue(), 0.3, 1e-6);
  engine.setTimeScale(0.5);  // game time runs at half speed: twice as long in real time
  // The 0.3 s of game time left in the delay take 0.3 / 0.5 = 0.6 s of real time.
  EXPECT_NEAR(engine.secondsUntilDue(), 0.6, 1e-6);
  engine.setTimeScale(1.0);
  clock.step(3);
  EXPECT_EQ(engine.secondsUntilDue(), 0.0);
  target.reset();  // its target died: it moves nothing any more
  // No frame runs between the reset and this query, so the query has to notice the expired token
  // itself rather than rely on the next update to drop the tween.
  EXPECT_EQ(engine.secondsUntilDue(), kNeverDue);
}

TEST_F(TweenTest, AnAmbientTweenAsksForFramesAtTheAmbientPaceAndAnyOtherRunningTweenForEveryFrame) {
  const double ambientPeriod = 1.0 / kAmbientFramesPerSecond;
  auto shine = linearTo(10.f, 2.f).setAmbient().setDelay(0.5f);
  EXPECT_NEAR(engine.secondsUntilDue(), 0.5, 1e-9);  // its delay still counts as a timed wait
  clock.step(6);
  EXPECT_NEAR(engine.secondsUntilDue(), ambientPeriod, 1e-9);
  {
    float other = 0.f;
    // T is deduced from 1.f alone, because the getter and setter parameters are non-deduced; that
    // lets plain lambdas convert to std::function.
    auto fade = tween::to({}, [&] { return other; }, [&](float v) { other = v; }, 1.f, 0.2f);
    // The most urgent need wins: one ordinary running tween brings the wait down from the ambient
    // period to zero.
    EXPECT_EQ(engine.secondsUntilDue(), 0.0);
    // Thirteen frames outlast the 0.2 s fade, which must end before `other` leaves scope. They
    // bring the total to 1.9 s of the shine's 2.5 s (delay included), so the shine is still
    // running afterwards.
    clock.step(13);
    EXPECT_FALSE(fade.isActive());
  }
  EXPECT_NEAR(engine.secondsUntilDue(), ambientPeriod, 1e-9);
  EXPECT_TRUE(shine.isActive());
  shine.kill();
  EXPECT_EQ(engine.secondsUntilDue(), kNeverDue);
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    std::vector<float> expected;  // value after each 0.5 s, duration 1 s from 0 to 1
  };
  // A sample taken exactly on a loop boundary shows the end of the loop just finished: Restart
  // gives 1 at 1 s, not 0. Yoyo with 3 loops would end on 1 at 3 s, but sampling stops at 2.5 s,
  // so its last value is 0.5.
  const Case cases[] = {
      {LoopType::Restart, 2, {0.5f, 1.f, 0.5f, 1.f, 1.f}},
      {LoopType::Yoyo, 2, {0.5f, 1.f, 0.5f, 0.f, 0.f}},
      {LoopType::Yoyo, 3, {0.5f, 1.f, 0.5f, 0.f, 0.5f}},
      {LoopType::Incremental, 2, {0.5f, 1.f, 1.5f, 2.f, 2.f}},
      {LoopType::Yoyo, -1, {0.5f, 1.f, 0.5f, 0.f, 0.5f}},
  };
  for (const Case& c : cases) {
    // The getter reads this when the tween starts, so each case must begin from 0 and not from
    // where the previous one stopped.
    value = 0.f;
    int steps = 0, completes = 0;
    auto t = linearTo(1.f, 1.f).setLoops(c.loops, c.type).onStepComplete([&] { ++steps; }).onComplete([&] {
      ++completes;
    });
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
      clock.step(5);
      // Rounding to three decimals removes float noise, so the vectors can be compared with plain
      // equality.
      seen.push_back(std::round(value * 1000.f) / 1000.f);
    }
    EXPECT_EQ(seen, c.expected) << "type " << static_cast<int>(c.type) << " loops " << c.loops;
    if (c.loops > 0) {
      clock.advance(1.f);  // past the end of the longest case
      EXPECT_FALSE(t.isActive());
      EXPECT_EQ(steps, c.loops);
      EXPECT_EQ(completes, 1);
    } else {
      // The samples cover 2.5 s, which passes two loop ends; an endless tween reports those steps
      // but never a completion by itself.
      EXPECT_EQ(steps, 2);
      EXPECT_EQ(completes, 0);
      EXPECT_TRUE(t.isActive());
      // Its callbacks refer to counters local to this pass, so the endless tween has to end before
      // they go out of scope.
      t.kill();
    }
  }
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  value = 10.f;
  // The end becomes 10 + 5 = 15; taken as an absolute end value, 5 would make the value fall
  // instead.
  linearTo(5.f, 1.f).setRelative();
  clock.advance(1.f);
  EXPECT_FLOAT_EQ(value, 15.f);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  float scaled = 0.f;
  auto s = to<float>({}, [&] { return scaled; }, [&](float v) { scaled = v; }, 1.f, 1.f).setEase(Ease::Linear);
  linearTo(1.f, 1.f).setUnscaled();
  // At scale 0 the scaled tween receives no time and stays alive at 0, while the unscaled one gets
  // the full second.
  engine.setTimeScale(0.f);
  clock.advance(1.f);
  EXPECT_FLOAT_EQ(value, 1.f);
  EXPECT_FLOAT_EQ(scaled, 0.f);
  EXPECT_TRUE(s.isActive());
}

TEST_F(TweenTest, ValueTypes) {
  int count = 0;
  Vec2 v2{};
  Vec3 v3{1.f, 1.f, 1.f};
  Color c{0.f, 0.f, 0.f, 0.f};
  auto tok = target->token();
  to<int>(tok, [&] { return count; }, [&](int v) { count = v; }, 3, 1.f).setEase(Ease::Linear);
  to<Vec2>(tok, [&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{10.f, -10.f}, 1.f).setEase(Ease::Linear);
  to<Vec3>(tok, [&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{3.f, 1.f, -1.f}, 1.f).setEase(Ease::Linear);
  to<Color>(tok, [&] { return c; }, [&](Color v) { c = v; }, Color{1.f, 0.5f, 0.f, 1.f}, 1.f).setEase(Ease::Linear);
  clock.step(5);
  EXPECT_EQ(count, 2);  // 1.5 rounds to 2
  EXPECT_NEAR(v2.x, 5.f, 1e-4f);
  EXPECT_NEAR(v2.y, -5.f, 1e-4f);
  EXPECT_NEAR(v3.x, 2.f, 1e-4f);
  EXPECT_NEAR(v3.z, 0.f, 1e-4f);
  EXPECT_NEAR(c.g, 0.25f, 1e-4f);
  EXPECT_NEAR(c.a, 0.5f, 1e-4f);
  clock.step(5);
  EXPECT_EQ(count, 3);
  // Exact equality holds here because the start is all zeros: start + change * 1 gives back the
  // end value without rounding.
  EXPECT_EQ(c, (Color{1.f, 0.5f, 0.f, 1.f}));
}

TEST_F(TweenTest, KillByIdWithAndWithoutCompleting) {
  float other = 0.f;
  int completes = 0;
  linearTo(1.f, 1.f).setId("cloud1").onComplete([&] { ++completes; });
  to<float>({}, [&] { return other; }, [&](float v) { other = v; }, 1.f, 1.f).setId("cloud2").setEase(Ease::Linear);
  clock.step(5);
  EXPECT_TRUE(isTweening("cloud1"));
  EXPECT_EQ(kill("cloud1"), 1u);
  EXPECT_FALSE(isTweening("cloud1"));
  // Two more frames would carry a live tween on to 0.7.
  clock.step(2);
  EXPECT_NEAR(value, 0.5f, 1e-5f);  // stays where it was killed
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kill("cloud2", true), 1u);
  EXPECT_FLOAT_EQ(other, 1.f);  // jumped to the end
  // Dead tweens are skipped when matching, so a second kill counts nothing and cannot run
  // onComplete again.
  EXPECT_EQ(kill("cloud2", true), 0u);
  EXPECT_EQ(kill("nobody"), 0u);
}

TEST_F(TweenTest, CompletingRunsOnCompleteAndAnEndlessTweenEndsAtItsLoopEnd) {
  int completes = 0;
  auto t = linearTo(1.f, 1.f).setLoops(-1, LoopType::Restart).onComplete([&] { ++completes; });
  clock.step(13);  // 0.3 into the second loop
  t.complete();
  EXPECT_FLOAT_EQ(value, 1.f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.isActive());

  // Resetting to 0 makes sure that the 1 seen below was written by the unstarted tween and not
  // left over from the first.
  value = 0.f;
  auto unstarted = linearTo(1.f, 1.f).setDelay(5.f).onComplete([&] { ++completes; });
  unstarted.kill(true);  // completing before it started still lands on the end value
  EXPECT_FLOAT_EQ(value, 1.f);
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweens) {
  Lifetime other;
  float otherValue = 0.f;
  linearTo(1.f, 1.f);
  linearTo(1.f, 1.f).setDelay(0.2f);
  to<float>(other.token(), [&] { return otherValue; }, [&](float v) { otherValue = v; }, 1.f, 1.f);
  // No frame has run yet, so this also shows that tweens not yet started, delayed or not, are
  // found by target.
  EXPECT_EQ(killTarget(target->token()), 2u);
  EXPECT_EQ(activeCount(), 1u);
  EXPECT_EQ(killAll(), 1u);
}

TEST_F(TweenTest, TweenDiesWithItsTargetWithoutCallbacks) {
  auto owner = std::make_shared<float>(0.f);
  std::weak_ptr<float> weak = owner;
  int calls = 0;
  // The setter would write into freed memory if the tween outlived its target.
  auto t = to<float>(std::weak_ptr<void>(owner), [weak] { return *weak.lock(); },
                     [weak](float v) { *weak.lock() = v; }, 1.f, 1.f)
               .onUpdate([&] { ++calls; })
               .onComplete([&] { ++calls; });
  clock.step(2);
  EXPECT_EQ(calls, 2);
  owner.reset();
  clock.step(20);
  // Both callbacks share the counter, so an unchanged 2 after 20 frames, well past the 1 s
  // duration, rules out a late update as well as a completion.
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(t.isActive());

  auto second = linearTo(1.f, 1.f);
  target->end();  // a Lifetime can end before its owner is destroyed
  clock.step(2);
  EXPECT_FALSE(second.isActive());
  EXPECT_FLOAT_EQ(value, 0.f);
}

TEST_F(TweenTest, TaskAwaitsATweenUntilItEndsHoweverItEnds) {
  TaskHost host;
  std::vector<std::uint64_t> resumed;
  // Everything the coroutine needs comes in as a parameter, since parameters are kept in the
  // coroutine frame while captures would stay in the lambda object.
  auto body = [](Tween t, std::vector<std::uint64_t>& out, Engine& e) -> Task {
    co_await t;
    out.push_back(e.time().frameCount);
  };
  host.startTask(body(linearTo(1.f, 0.5f), resumed, engine));
  auto killed = linearTo(1.f, 5.f);
  host.startTask(body(killed, resumed, engine));
  clock.step(2);
  killed.kill();
  clock.step(5);
  // The killed tween ends after frame 2 and its task resumes in 3; the other runs its 0.5 s until
  // frame 5 and resumes in 6. The list is in order of resuming, not of starting.
  EXPECT_EQ(resumed, (std::vector<std::uint64_t>{3, 6}));  // the frame after each ended
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenAndAThrowingCallbackIsLogged) {
  ScopedLogCapture log;
  // Declared before it is assigned because the callback captures it by reference; the first update
  // comes only with the first frame, when the handle is already set.
  Tween self;
  int updates = 0;
  self = linearTo(1.f, 1.f).onUpdate([&] {
    if (++updates == 3) self.kill();
  });
  linearTo(1.f, 0.2f).setId("thrower").onComplete([] { throw std::runtime_error("callback broke"); });
  clock.step(10);
  // The throw happens in frame 2 and the kill in frame 3, so reaching 3 also shows that the
  // exception did not stop the other tween's updates.
  EXPECT_EQ(updates, 3);
  EXPECT_TRUE(log.contains("callback broke"));
  EXPECT_TRUE(log.contains("thrower"));
}

TEST_F(TweenTest, TweenMadeDuringTheTweenPhaseStartsCountingNextFrame) {
  float second = 0.f;
  linearTo(1.f, 0.1f).onComplete([&] {
    to<float>({}, [&] { return second; }, [&](float v) { second = v; }, 1.f, 0.2f).setEase(Ease::Linear);
  });
  // The first tween ends in this frame and creates the second during the phase. Had the second
  // counted this frame too, it would already stand at 0.5 here instead of after the next one.
  clock.step();
  EXPECT_FLOAT_EQ(second, 0.f);
  clock.step();
  EXPECT_NEAR(second, 0.5f, 1e-5f);
}

TEST_F(TweenTest, ZeroDurationEndsOnTheFirstFrame) {
  int completes = 0;
  linearTo(3.f, 0.f).onComplete([&] { ++completes; });
  clock.step();
  EXPECT_FLOAT_EQ(value, 3.f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DelayTweenOnlyWaits) {
  int fired = 0;
  delay(target->token(), 0.3f).onComplete([&] { ++fired; });
  clock.step(2);
  EXPECT_EQ(fired, 0);
  clock.step();
  EXPECT_EQ(fired, 1);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndEndsBackOnItsOrigin) {
  struct Case {
    ShakeOptions options;
  };
  ShakeOptions oneAxis;
  oneAxis.strength = {20.f, 0.f, 0.f};
  ShakeOptions snapped;
  snapped.strength = {7.f, 7.f, 7.f};
  // Whole positions can be expected because the origin is whole, and rounding cannot exceed the
  // limit because the strength of 7 is whole too.
  snapped.snapping = true;
  snapped.randomness = 180.f;
  ShakeOptions steady;
  steady.fadeOut = false;
  steady.vibrato = 30;
  for (const ShakeOptions& o : {oneAxis, snapped, steady}) {
    // Reseeding gives each case the same random sequence, independent of how much the earlier
    // cases drew.
    setShakeSeed(7);
    Vec3 pos{100.f, 50.f, 0.f};
    bool allWhole = true, moved = false;
    auto t = shake(target->token(), [&] { return pos; }, [&](Vec3 v) { pos = v; }, 1.f, o)
                 .onUpdate([&] {
                   EXPECT_LE(std::abs(pos.x - 100.f), o.strength.x + 1e-3f);
                   EXPECT_LE(std::abs(pos.y - 50.f), o.strength.y + 1e-3f);
                   EXPECT_LE(std::abs(pos.z), o.strength.z + 1e-3f);
                   allWhole = allWhole && pos.x == std::round(pos.x) && pos.y == std::round(pos.y);
                   moved = moved || pos.x != 100.f;
                 });
    clock.advance(1.f);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(pos, (Vec3{100.f, 50.f, 0.f}));
    // Without this, a shake that never moved would pass all the limits; x is the axis with
    // strength in each of the three cases.
    EXPECT_TRUE(moved);
    if (o.snapping) {
      EXPECT_TRUE(allWhole);
    }
  }

  Vec2 flat{0.f, 0.f};
  bool flatMoved = false;
  // The lambda signatures select the Vec2 overload. Default options give y a strength of 1, so
  // movement on it is expected.
  shake(target->token(), [&] { return flat; }, [&](Vec2 v) { flat = v; flatMoved = flatMoved || v.y != 0.f; }, 0.5f);
  clock.advance(0.5f);
  EXPECT_TRUE(flatMoved);
  EXPECT_EQ(flat, (Vec2{0.f, 0.f}));
}

TEST_F(TweenTest, HandleOfADeadTweenIsHarmless) {
  Tween empty;
  // Setters on a handle without a tween still return the handle, so a chain runs through to its
  // end.
  empty.setId("x").setDelay(1.f).kill(true);
  EXPECT_FALSE(empty.isActive());
  EXPECT_EQ(empty.id(), "");
  auto t = linearTo(1.f, 0.1f);
  clock.step(2);
  // The tween ended in the first frame; asking for more loops afterwards must not bring it back.
  t.setLoops(3).complete();
  EXPECT_FALSE(t.isActive());
}

}  // namespace
}  // namespace tess::tween
