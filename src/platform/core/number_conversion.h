#pragma once
// The one checked conversion of numbers read from outside (server frames and replies, files) to
// integer and duration types. A bare cast of a double outside the target's range is undefined
// behaviour, and so is a duration scaled past its representation; each function here says "does
// not fit" instead, and the caller refuses the value as bad input.

#include <chrono>
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <ratio>
#include <utility>

namespace tess {

// The integer part of `value` (truncated towards zero, as a cast would) as an Int; nothing when
// `value` is NaN, infinite, or its integer part lies outside Int's range.
template <std::integral Int>
std::optional<Int> checkedInteger(double value) {
  // 2^digits is exact in a double, unlike Int's maximum, so the comparisons are exact too.
  constexpr double upper = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
  constexpr double lower = std::numeric_limits<Int>::is_signed ? -upper : 0.0;
  const double whole = std::trunc(value);
  // NaN fails every comparison; -0.5 truncates to -0.0, which an unsigned type takes as 0.
  if (!(whole >= lower && whole < upper)) return std::nullopt;
  return static_cast<Int>(whole);
}

// `value` as an Int when Int can hold it.
template <std::integral Int, std::integral From>
  requires(!std::same_as<From, bool>)
constexpr std::optional<Int> checkedInteger(From value) {
  if (!std::in_range<Int>(value)) return std::nullopt;
  return static_cast<Int>(value);
}

// `d` in ToDuration's units, or nothing when the count would overflow ToDuration's integer count
// (milliseconds of a far date as the system clock's nanoseconds). Conversions to coarser units
// truncate towards zero, as std::chrono::duration_cast does.
template <class ToDuration, std::integral Rep, class Period>
constexpr std::optional<ToDuration> checkedDurationCast(std::chrono::duration<Rep, Period> d) {
  using ToRep = typename ToDuration::rep;
  using Scale = std::ratio_divide<Period, typename ToDuration::period>;
  static_assert(std::integral<ToRep>, "checked conversions are between integer counts");
  const auto count = d.count();
  if constexpr (Scale::den == 1) {
    constexpr auto factor = Scale::num;
    constexpr auto most = std::numeric_limits<ToRep>::max() / factor;
    constexpr auto least = std::numeric_limits<ToRep>::min() / factor;
    if (!std::in_range<ToRep>(count)) return std::nullopt;
    const auto narrowed = static_cast<ToRep>(count);
    if (narrowed > most || narrowed < least) return std::nullopt;
    return ToDuration(narrowed * static_cast<ToRep>(factor));
  } else {
    const auto scaled = std::chrono::duration_cast<std::chrono::duration<Rep, typename ToDuration::period>>(d);
    auto rep = checkedInteger<ToRep>(scaled.count());
    if (!rep) return std::nullopt;
    return ToDuration(*rep);
  }
}

}  // namespace tess
