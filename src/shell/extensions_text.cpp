// Remaining-time, month and currency texts, and the animated number counter.

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/number_conversion.h"
#include "shell/extensions.h"

namespace tess::QuillonExtensions {
namespace {

// Like .NET's "D2": at least two digits, the sign in front of them.
std::string twoDigits(std::int64_t value) {
  // Subtracting in unsigned arithmetic keeps even the smallest 64-bit value defined, as its
  // magnitude 2^63 has no signed form. For -5 the magnitude is 5 and the text "-05"; the width is
  // a minimum, so 123 stays "123".
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return fmt::format("{}{:02}", value < 0 ? "-" : "", magnitude);
}

constexpr std::array<std::string_view, 12> kMonthNames{"January", "February", "March",     "April",
                                                        "May",     "June",     "July",      "August",
                                                        "September", "October", "November", "December"};

}  // namespace

std::chrono::milliseconds RemainingSecondsToTimeSpan(float remainingTime) {
  // Whole milliseconds, rounded half away from zero; the largest span is about 292 million years.
  const double ms = static_cast<double>(remainingTime) * 1000.0;
  // The half is added on the side of the sign: 0.0625 s is 62.5 ms and becomes 63, -0.0625 s
  // becomes -63.
  const auto rounded = checkedInteger<std::int64_t>(ms >= 0 ? ms + 0.5 : ms - 0.5);
  if (!rounded) {
    Log::error("RemainingSecondsToTimeSpan: {} seconds is not a usable span; reading it as 0", remainingTime);
    return std::chrono::milliseconds(0);
  }
  return std::chrono::milliseconds(*rounded);
}

// Days are not wrapped and may need more than two digits; the other fields are remainders. 93784 s
// gives "01:02:03:04", and -3661 s gives "00:-01:-01:-01". A fraction of a second is dropped, so
// 59.9 s shows 59.
std::string RemainingSecondsToString(float remainingTime) {
  const std::int64_t ms = RemainingSecondsToTimeSpan(remainingTime).count();
  // Division truncates toward zero, so every field of a negative span carries its own sign.
  const std::int64_t totalSeconds = ms / 1000;
  const std::int64_t days = totalSeconds / 86400;
  const std::int64_t hours = totalSeconds / 3600 % 24;
  const std::int64_t minutes = totalSeconds / 60 % 60;
  const std::int64_t seconds = totalSeconds % 60;
  return fmt::format("{}:{}:{}:{}", twoDigits(days), twoDigits(hours), twoDigits(minutes), twoDigits(seconds));
}

double ToRemainingSeconds(std::int64_t endDateTimestamp) {
  return ToRemainingSeconds(endDateTimestamp, std::chrono::system_clock::now());
}

// The timestamp counts milliseconds from the system clock's epoch. An end at 10000 with now at
// 7500 gives 2.5; once the end has passed the result is negative, not clamped.
double ToRemainingSeconds(std::int64_t endDateTimestamp, std::chrono::system_clock::time_point now) {
  const double nowMs = std::chrono::duration<double, std::milli>(now.time_since_epoch()).count();
  return (static_cast<double>(endDateTimestamp) - nowMs) / 1000.0;
}

std::string ToMonthName(std::chrono::year_month_day date) {
  // Months count from 1 and the table from 0, so this check keeps the index within 0 to 11. The
  // day is not looked at.
  if (!date.month().ok()) return {};
  return std::string(kMonthNames[static_cast<unsigned>(date.month()) - 1]);
}

std::string ToShortMonthName(std::chrono::year_month_day date) {
  if (!date.month().ok()) return {};
  return std::string(kMonthNames[static_cast<unsigned>(date.month()) - 1].substr(0, 3));
}

// The match is exact, letter case included; any other code comes back as it was given, so "EUR"
// stays "EUR".
std::string IsoCurrencyCodeToSymbol(std::string_view code) {
  if (code == "USD") return "$";
  if (code == "RUB") return "₽";
  if (code == "AMD") return "դր.";
  return std::string(code);
}

tween::Tween UpdateValue(scene::Text& text, int startValue, int endValue, float duration, float delay) {
  scene::Handle<scene::Text> target(&text);
  auto tw = tween::to<int>(
      text.lifetimeToken(), [startValue] { return startValue; },
      [target](int value) {
        if (scene::Text* t = target.get()) t->setText(fmt::format("{}", value));
      },
      endValue, duration);
  // A zero or negative delay leaves the tween as built.
  if (delay > 0.f) tw.setDelay(delay);
  return tw;
}

double Abs(double number) { return std::fabs(number); }

}  // namespace tess::QuillonExtensions
