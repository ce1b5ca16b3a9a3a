/*
 * Turns progress into eased progress, either by a named formula or by a curve through keyframes.
 * evaluate() clamps the time first and then picks the formula; the bounce and elastic cases share
 * helpers, and their In and InOut forms are mirrored or halved versions of the Out form. One table
 * serves the lookups between names and eases in both directions. Curve sorts its keys once on
 * construction, and its evaluation relies on that order for a binary search.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace tess::tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas that meet at height 1. The first reaches 7.5625 / 2.75² = 1 at t = 1/2.75. The
// second is centred on 1.5/2.75 and reaches 0.25 + 0.75 = 1 at both ends; the next two follow the
// same pattern with smaller dips, and the last ends at 1 for t = 1.
float outBounce(float t) {
  constexpr float n1 = 7.5625f;
  constexpr float d1 = 2.75f;
  if (t < 1.f / d1) return n1 * t * t;
  if (t < 2.f / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

// Penner's elastic with amplitude `a` and period `p`; `s` is the phase shift that makes it start
// and end exactly at 0 and 1.
struct Elastic {
  float a;
  float p;
  float s;
  Elastic(const EaseParams& params, float defaultPeriod) {
    // A period of zero or less selects the caller's default, which also keeps the division in
    // wave() valid.
    p = params.period > 0.f ? params.period : defaultPeriod;
    // Smaller amplitudes are raised to 1, because asin(1/a) is defined only for a of at least 1.
    // At exactly 1 the general formula also gives p/4.
    if (params.amplitude <= 1.f) {
      a = 1.f;
      s = p / 4.f;
    } else {
      a = params.amplitude;
      // Makes wave(0) equal -1/a, so a times the wave is -1 there and OutElastic starts at 0. For
      // amplitude 2 and period 0.3, asin(0.5) is π/6 and s is 0.025.
      s = p / (2.f * kPi) * std::asin(1.f / a);
    }
  }
  float wave(float u) const { return std::sin((u - s) * (2.f * kPi) / p); }
};

float pow2(float x) { return std::exp2(x); }

// The array size must match the list: entries left over would be value-initialised and carry an
// empty name.
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames = {{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},       {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},     {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},     {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},     {Ease::OutQuint, "OutQuint"},     {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},       {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},       {Ease::OutCirc, "OutCirc"},       {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},       {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},   {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

// Only the time is limited to 0..1. The result may leave that range, as the Back and Elastic eases
// do, so callers must not rely on it as a bounded fraction.
float evaluate(Ease ease, float t, const EaseParams& params) {
  if (!(t > 0.f)) return 0.f;  // also NaN
  // The ends are returned exactly, which the formulas alone would not do: InExpo at 0 would give
  // 2^-10, about 0.001.
  if (t >= 1.f) return 1.f;
  // The time still remaining. An Out ease is its In ease mirrored: 1 - In(u).
  const float u = 1.f - t;
  const float t2 = 2.f * t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine: return std::sin(t * kPi / 2.f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.f - u * u;
    // The halves of an InOut ease meet at 0.5. At t = 0.75 this one gives 1 - 0.5² / 2 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - std::pow(2.f - t2, 2.f) / 2.f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.f - u * u * u;
    case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(2.f - t2, 3.f) / 2.f;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.f - u * u * u * u;
    case Ease::InOutQuart: return t < 0.5f ? 8.f * t * t * t * t : 1.f - std::pow(2.f - t2, 4.f) / 2.f;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1.f - u * u * u * u * u;
    case Ease::InOutQuint: return t < 0.5f ? 16.f * t * t * t * t * t : 1.f - std::pow(2.f - t2, 5.f) / 2.f;
    case Ease::InExpo: return pow2(10.f * t - 10.f);
    case Ease::OutExpo: return 1.f - pow2(-10.f * t);
    case Ease::InOutExpo: return t < 0.5f ? pow2(20.f * t - 10.f) / 2.f : (2.f - pow2(-20.f * t + 10.f)) / 2.f;
    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: return std::sqrt(1.f - u * u);
    case Ease::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - t2 * t2)) / 2.f
                      : (std::sqrt(1.f - (2.f - t2) * (2.f - t2)) + 1.f) / 2.f;
    case Ease::InBack: {
      const float s = params.overshoot;
      // Dips below 0 before rising: with overshoot 1 and t = 0.25 it gives 0.03125 - 0.0625 =
      // -0.03125.
      return (s + 1.f) * t * t * t - s * t * t;
    }
    case Ease::OutBack: {
      const float s = params.overshoot;
      const float v = t - 1.f;
      return 1.f + (s + 1.f) * v * v * v + s * v * v;
    }
    case Ease::InOutBack: {
      // Both halves must use the same s. At t = 0.5 it cancels out in each of them and both give
      // 0.5.
      const float s = params.overshoot * 1.525f;
      if (t < 0.5f) return (t2 * t2 * ((s + 1.f) * t2 - s)) / 2.f;
      const float v = t2 - 2.f;
      return (v * v * ((s + 1.f) * v + s) + 2.f) / 2.f;
    }
    case Ease::InElastic: {
      const Elastic e(params, 0.3f);
      return -(e.a * pow2(10.f * (t - 1.f)) * e.wave(t - 1.f));
    }
    case Ease::OutElastic: {
      const Elastic e(params, 0.3f);
      return e.a * pow2(-10.f * t) * e.wave(t) + 1.f;
    }
    case Ease::InOutElastic: {
      const Elastic e(params, 0.45f);
      // Runs from -1 to 1 with the halves meeting at 0, where a times the wave is -1, so both
      // formulas give 0.5.
      const float v = t2 - 1.f;
      if (t2 < 1.f) return -0.5f * e.a * pow2(10.f * v) * e.wave(v);
      return e.a * pow2(-10.f * v) * e.wave(v) * 0.5f + 1.f;
    }
    case Ease::InBounce: return 1.f - outBounce(u);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1.f - outBounce(1.f - t2)) / 2.f : (1.f + outBounce(t2 - 1.f)) / 2.f;
  }
  // Fallback for a value without a case above: it behaves as linear.
  return t;
}

// The match is exact and case-sensitive, so "linear" finds nothing.
std::optional<Ease> easeFromName(std::string_view name) {
  for (const auto& [ease, n] : kNames) {
    if (n == name) return ease;
  }
  return std::nullopt;
}

std::string_view easeName(Ease ease) {
  for (const auto& [e, n] : kNames) {
    if (e == ease) return n;
  }
  // No table entry has this name, so easeFromName() does not turn it back into an ease.
  return "?";
}

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // A stable sort keeps keys of equal time in the order given, which defines a jump: the earlier
  // one ends the segment before it and the last one starts the segment after it.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// With both tangents equal to the slope between the keys, the cubic reduces to a straight line.
Curve Curve::linear() { return Curve({Keyframe{0.f, 0.f, 1.f, 1.f}, Keyframe{1.f, 1.f, 1.f, 1.f}}); }

float Curve::evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  // The negated comparison also catches NaN, for which the search below would find no key and
  // return the end.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // Finds the first key after the time. The two checks above ensure that it exists and has a key
  // before it.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  const float span = k1.time - k0.time;
  if (span <= 0.f) return k1.value;
  const float m0 = k0.outTangent;
  const float m1 = k1.inTangent;
  if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;  // an infinite tangent holds the value: a step
  const float s = (time - k0.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Cubic Hermite interpolation. The tangents are slopes per unit of time while s runs from 0 to
  // 1, hence the factor span. With keys (0, 0) and (2, 4) and flat tangents, time 1 gives s = 0.5,
  // both value weights are 0.5 and the result is 2.
  return (2.f * s3 - 3.f * s2 + 1.f) * k0.value + (s3 - 2.f * s2 + s) * span * m0 +
         (-2.f * s3 + 3.f * s2) * k1.value + (s3 - s2) * span * m1;
}

}  // namespace tess::tween
