#pragma once
// Easing functions: the standard Penner set and keyframe curves with tangents.
// The default ease of every tween is OutQuad (kDefaultEase); sequences default to Linear.

#include <optional>
#include <string_view>
#include <vector>

namespace tess::tween {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

struct EaseParams {
  float overshoot = 1.70158f;  // Back
  float amplitude = 1.0f;      // Elastic; values below 1 count as 1
  float period = 0.0f;         // Elastic; 0 picks the standard 0.3 (0.45 for InOut)
};

// The eased progress for `t` in 0..1 (t is clamped); 0 maps to 0 and 1 to 1.
float evaluate(Ease ease, float t, const EaseParams& params = {});

// "OutExpo" -> Ease::OutExpo (exact names as above); none for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease ease);

struct Keyframe {
  float time = 0.f;
  float value = 0.f;
  float inTangent = 0.f;   // slope arriving at the key
  float outTangent = 0.f;  // slope leaving the key
};

// A curve of keyframes joined by cubic Hermite segments; before the first key it holds the first
// value, after the last key the last value. An empty curve is 0 everywhere.
class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);  // sorted by time here
  float evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

  // Straight line from (0, 0) to (1, 1).
  static Curve linear();

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace tess::tween
