#pragma once
// The fortune wheel's motion, apart from its views: a spin that speeds up to 500 degrees a second,
// and a stop that turns two or three more turns and comes to rest exactly on the angle that puts
// the server's sector under the pointer.
//
// Angles are the wheel's progress in its spin direction (never negative steps); the rotation
// written to the wheel is `direction` times the progress. Sector i is drawn at 30·i degrees on the
// wheel and the pointer stands at 90 degrees, so the resting rotation R satisfies
// R + 30·i + offset = 90 (mod 360), whichever way the wheel turns.
//
// The stop is a cubic of its share of time that starts at the spin's speed at the moment of the
// press and ends at speed 0 exactly on the resting angle, on its own clock (no float equality is
// waited for). A cubic Hermite curve from slope k to slope 0 is monotone only while k <= 3; where
// the spin's speed would need more, the stop takes one more turn (per 360 degrees the slope falls).
//
// Pure arithmetic, stepped by the caller's frame time; main thread.

namespace tess::rewards {

class WheelMotion {
 public:
  enum class Phase { Idle, Spinning, Stopping, Resting };

  static constexpr int kSectorCount = 12;
  static constexpr float kSectorDegrees = 30.f;
  static constexpr float kPointerDegrees = 90.f;
  static constexpr float kTopSpeed = 500.f;      // degrees per second at the spin curve's 1
  static constexpr float kSpinUpSeconds = 1.f;   // the spin curve rises from 0 to 1 over this
  static constexpr float kMaxStartSlope = 3.f;   // beyond it the stop's cubic would turn back
  // The stop takes this long, or the long one when the wheel is already past its rest angle.
  static constexpr float kStopSeconds = 4.f, kLongStopSeconds = 5.f;

  explicit WheelMotion(int direction = 1) : direction_(direction < 0 ? -1 : 1) {}

  int direction() const { return direction_; }
  Phase phase() const { return phase_; }
  bool turning() const { return phase_ == Phase::Spinning || phase_ == Phase::Stopping; }

  // The spin curve: the share of the top speed `seconds` after the spin began (a smooth rise).
  static float spinCurve(float seconds);
  // The stop curve at share of time s (0..1) for start slope k: k s + (3 − 2k) s² + (k − 2) s³.
  static float stopCurve(float s, float k);

  // Starts a spin towards sector `target` (0..11) with the resting offset `offsetDegrees`, from
  // the wheel's current angle. Only from Idle or Resting; false otherwise (the roll goes on).
  bool spin(int target, float offsetDegrees);
  // The press of stop: false (nothing changes) unless spinning.
  bool stop();
  // One frame of `dt` seconds.
  void step(float dt);
  // Back to Idle at the current angle (a new roll may start).
  void reset() { phase_ = Phase::Idle; }

  // The progress angle this frame, and the rotation to write to the wheel (direction × angle).
  double angle() const { return angle_; }
  float rotation() const;
  // The angle of the last spinning frame in [0, 360), and the resting angle the stop ends on
  // (valid from the press of stop: two or three turns more, as needed to keep the curve monotone).
  float lastAngle() const { return lastAngle_; }
  float finalAngle() const { return finalAngle_; }
  float stopSeconds() const { return stopSeconds_; }
  // The pointer's tick speed this frame: 2f while spinning, 2(1 − p) + 0.5 while stopping.
  float tickSpeed() const { return tickSpeed_; }
  // Whole pegs (one per sector edge) the wheel passed in the last step.
  int pegsPassed() const { return pegsPassed_; }

 private:
  int direction_;
  Phase phase_ = Phase::Idle;
  double angle_ = 0.0;  // progress
  float spinSeconds_ = 0.f, stopElapsed_ = 0.f, stopSeconds_ = 4.f;
  float lastAngle_ = 0.f, finalAngle_ = 0.f, restAngle_ = 0.f, startSlope_ = 0.f;
  float tickSpeed_ = 0.f;
  int pegsPassed_ = 0;
};

}  // namespace tess::rewards
