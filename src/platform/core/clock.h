#pragma once
// Clocks that drive the frame loop. The application steps the engine from a RealClock; tests use a
// ManualClock and step frames of a chosen length, so nothing ever sleeps.

#include <chrono>
#include <cstdint>
#include <functional>

namespace tess {

class Engine;

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic seconds since an arbitrary origin.
  virtual double now() const = 0;
};

class RealClock : public Clock {
 public:
  double now() const override;

 private:
  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

// A clock that moves only when told to, running one engine frame per step.
class ManualClock : public Clock {
 public:
  // `frameDelta`: the length of one stepped frame, in seconds (> 0).
  explicit ManualClock(Engine& engine, double frameDelta = 1.0 / 60.0);

  double now() const override { return now_; }

  double frameDelta() const { return frameDelta_; }
  void setFrameDelta(double seconds);

  // Runs frames of frameDelta() until `seconds` have passed; a remainder shorter than one frame
  // (beyond rounding noise) runs as one last, shorter frame. Returns the number of frames run.
  std::uint64_t advance(double seconds);
  // Runs exactly `count` frames of frameDelta().
  void step(std::uint64_t count = 1);
  // Runs one frame of the given length.
  void stepBy(double seconds);

  // Runs before every stepped frame with that frame's length, so a test world can hold the clock
  // back (for instance to real time while a server it talks to is silent). Empty: no hook.
  void setBeforeStep(std::function<void(double seconds)> hook) { beforeStep_ = std::move(hook); }

 private:
  Engine& engine_;
  double frameDelta_;
  double now_ = 0.0;
  std::function<void(double)> beforeStep_;
};

}  // namespace tess
