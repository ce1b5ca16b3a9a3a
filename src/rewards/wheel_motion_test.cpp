// The wheel's motion over many frame schedules: it rests exactly on its angle with the server's
// sector under the pointer, its speed never jumps and it never turns back.
#include "rewards/wheel_motion.h"

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tess::rewards {
namespace {

// A frame schedule: the frame time of frame n.
using Frames = std::function<float(int n)>;

struct Schedule {
  std::string name;
  Frames frames;
};

std::vector<Schedule> schedules() {
  return {
      {"60 Hz", [](int) { return 1.f / 60.f; }},
      {"144 Hz", [](int) { return 1.f / 144.f; }},
      {"jitter 8-33 ms",
       [](int n) {
         std::mt19937 rng(static_cast<unsigned>(n) * 2654435761u);
         return std::uniform_real_distribution<float>(0.008f, 0.033f)(rng);
       }},
      {"250 ms hitch", [](int n) { return n == 150 ? 0.25f : 1.f / 60.f; }},
  };
}

// The rotation's angle in [0, 360).
double normalised(double degrees) {
  double d = std::fmod(degrees, 360.0);
  return d < 0 ? d + 360.0 : d;
}

constexpr int kSpinFrames = 90;  // the stop press comes after this many frames (past the rise at 60 Hz)

// Spins from `start`, presses stop after kSpinFrames, and runs to rest; `visit` sees every frame.
WheelMotion runRoll(int direction, int segment, float offset, double start, const Frames& frames,
                    const std::function<void(const WheelMotion&, float dt)>& visit = {}) {
  WheelMotion m(direction);
  // The wheel rests at `start` before the roll: one earlier roll left it there.
  m.spin(0, 90.f - static_cast<float>(direction) * static_cast<float>(start));
  m.stop();
  for (int n = 0; m.turning() && n < 100000; ++n) m.step(1.f);
  EXPECT_EQ(m.phase(), WheelMotion::Phase::Resting);
  EXPECT_TRUE(m.spin(segment, offset));
  int n = 0;
  for (; n < kSpinFrames; ++n) {
    const float dt = frames(n);
    m.step(dt);
    if (visit) visit(m, dt);
  }
  EXPECT_TRUE(m.stop());
  for (; m.turning() && n < 100000; ++n) {
    const float dt = frames(n);
    m.step(dt);
    if (visit) visit(m, dt);
  }
  return m;
}

TEST(WheelMotion, RestsExactlyWithTheServersSectorUnderThePointerWithoutJumpsOrTurningBack) {
  // The largest acceleration of the rise (500 · 1.5 / s) and of the stop's cubic (|p''| <= 6 over
  // the longest stop, 1800 degrees in 4 s).
  constexpr double kMaxAcceleration = 800.0;
  for (const Schedule& schedule : schedules())
    for (int direction : {1, -1})
      for (int segment : {0, 5, 11})
        for (float offset : {-10.f, 3.f, 10.f})
          for (double stopAt : {0.0, 93.0, 200.0, 359.0}) {
            SCOPED_TRACE(schedule.name + " direction " + std::to_string(direction) + " segment " +
                         std::to_string(segment) + " offset " + std::to_string(offset) + " stop at " +
                         std::to_string(stopAt));
            // The same frames from 0 tell where the press comes; starting that much earlier puts
            // the press at `stopAt`.
            WheelMotion probe = [&] {
              WheelMotion m(direction);
              m.spin(segment, offset);
              for (int n = 0; n < kSpinFrames; ++n) m.step(schedule.frames(n));
              return m;
            }();
            const double start = normalised(stopAt - probe.lastAngle());

            double previous = -1.0, previousSpeed = 0.0, previousDt = 0.0;
            bool backwards = false, jumped = false;
            const WheelMotion m = runRoll(direction, segment, offset, start, schedule.frames,
                                          [&](const WheelMotion& w, float dt) {
                                            const double a = w.phase() == WheelMotion::Phase::Resting
                                                                 ? w.finalAngle()
                                                                 : w.angle();
                                            double unwrapped = a;
                                            if (previous >= 0.0 && w.phase() == WheelMotion::Phase::Spinning)
                                              while (unwrapped < previous - 180.0) unwrapped += 360.0;
                                            if (previous >= 0.0) {
                                              // The stop phase starts again from the wrapped last angle.
                                              double step = unwrapped - previous;
                                              while (step < -180.0) step += 360.0;
                                              if (step < -1e-3) backwards = true;
                                              const double speed = step / dt;
                                              if (std::abs(speed - previousSpeed) >
                                                  kMaxAcceleration * (dt + previousDt) + 1.0)
                                                jumped = true;
                                              previousSpeed = speed;
                                            }
                                            previous = w.phase() == WheelMotion::Phase::Spinning
                                                           ? normalised(unwrapped)
                                                           : unwrapped;
                                            previousDt = dt;
                                          });
            EXPECT_NEAR(normalised(m.lastAngle() - stopAt + 180.0), 180.0, 0.05);
            EXPECT_FALSE(backwards);
            EXPECT_FALSE(jumped);
            ASSERT_EQ(m.phase(), WheelMotion::Phase::Resting);
            // Exactly on the resting angle, and the winner's centre `offset` beside the pointer.
            EXPECT_DOUBLE_EQ(normalised(m.angle()), normalised(m.finalAngle()));
            const double winner = normalised(m.rotation() + 30.0 * segment);
            EXPECT_NEAR(winner, normalised(90.0 - offset), 1e-3);
            EXPECT_LE(m.tickSpeed(), 0.5f + 1e-6f);
          }
}

TEST(WheelMotion, StopTurnsTwoOrThreeMoreTurnsOverFourOrFiveSeconds) {
  struct Case {
    int segment;
    float offset;
    double stopAt;
    float finalAngle, seconds;
  };
  // Sector 0 with offset −3 rests at 93: from 200 it turns on to 93 + 1080 in 5 s, from 50 to
  // 93 + 720 in 4 s. Sector 11 with offset 10 rests at −250: always 1080 more, in 5 s, and a turn
  // more for each 360 degrees the stop would otherwise have to start faster than its curve allows
  // (830 from 10 needs a slope of 3.05; from 359, 5.3).
  const Case cases[] = {{0, -3.f, 200.0, 1173.f, 5.f},
                        {0, -3.f, 50.0, 813.f, 4.f},
                        {11, 10.f, 10.0, 1190.f, 5.f},
                        {11, 10.f, 359.0, 1550.f, 5.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.segment) + " from " + std::to_string(c.stopAt));
    WheelMotion probe;
    probe.spin(c.segment, c.offset);
    for (int n = 0; n < kSpinFrames; ++n) probe.step(1.f / 60.f);
    const double start = normalised(c.stopAt - probe.lastAngle());
    WheelMotion m;
    m.spin(0, 90.f - static_cast<float>(start));
    m.stop();
    while (m.turning()) m.step(1.f);
    m.spin(c.segment, c.offset);
    for (int n = 0; n < kSpinFrames; ++n) m.step(1.f / 60.f);
    ASSERT_TRUE(m.stop());
    EXPECT_FLOAT_EQ(m.finalAngle(), c.finalAngle);
    EXPECT_FLOAT_EQ(m.stopSeconds(), c.seconds);
    // It rests on its own clock: the last frame that reaches the stop's length ends it.
    float elapsed = 0.f;
    while (m.turning()) {
      m.step(0.1f);
      elapsed += 0.1f;
    }
    EXPECT_NEAR(elapsed, c.seconds, 0.1f + 1e-4f);
  }
}

TEST(WheelMotion, PressesOutOfTurnChangeNothing) {
  WheelMotion m;
  EXPECT_FALSE(m.stop()) << "stop before a spin";
  EXPECT_FALSE(m.spin(12, 3.f)) << "no such sector";
  ASSERT_TRUE(m.spin(4, 3.f));
  for (int n = 0; n < 60; ++n) m.step(1.f / 60.f);
  EXPECT_FALSE(m.spin(4, 3.f)) << "a second spin while turning";
  ASSERT_TRUE(m.stop());
  const float finalAngle = m.finalAngle();
  m.step(1.f / 60.f);
  EXPECT_FALSE(m.stop()) << "a second stop adds no turns";
  EXPECT_FLOAT_EQ(m.finalAngle(), finalAngle);
}

TEST(WheelMotion, CountsThePegsItPasses) {
  WheelMotion m;
  m.spin(0, 3.f);
  int pegs = 0;
  for (int n = 0; n < 120; ++n) {
    m.step(1.f / 60.f);
    pegs += m.pegsPassed();
  }
  m.stop();
  while (m.turning()) {
    m.step(1.f / 60.f);
    pegs += m.pegsPassed();
  }
  // 30 degrees a peg over the whole travel (the rest is mod 360, the travel is not).
  const double travel = 120.0 / 60.0 * 500.0 - 500.0 / 2.0 + (m.finalAngle() - m.lastAngle());
  EXPECT_NEAR(pegs, travel / 30.0, 1.5);
}

}  // namespace
}  // namespace tess::rewards
