#pragma once
// The shell's toolbox: remaining-time and month texts, currency symbols, animated number counters,
// waits on cooperative tasks, JSON, request-body bytes, small list and number helpers, and bindings
// of reactive values to widgets. Main thread only.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/core/task.h"
#include "platform/render/sprites.h"
#include "platform/rx/reactive.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "platform/tween/tween.h"
#include "shell/cancellation.h"

namespace tess::QuillonExtensions {

// ---- time, currency and counters -----------------------------------------------------------------

// `remainingTime` seconds as "DD:HH:MM:SS" (hours 0-23, minutes and seconds 0-59, the fraction of
// a second dropped; days may have more than two digits). A negative span gives negative fields,
// each with its own sign: -5 is "00:00:00:-05". NaN, infinite or out-of-range input is logged and
// reads as zero.
std::string RemainingSecondsToString(float remainingTime);
// The span, rounded to whole milliseconds.
std::chrono::milliseconds RemainingSecondsToTimeSpan(float remainingTime);

// Seconds from now until `endDateTimestamp` milliseconds after 1970-01-01 00:00 UTC; negative once
// that instant has passed. The second form takes "now" from the caller.
double ToRemainingSeconds(std::int64_t endDateTimestamp);
double ToRemainingSeconds(std::int64_t endDateTimestamp, std::chrono::system_clock::time_point now);

// The month's full or short English name ("January", "Jan"): the client formats with the invariant
// culture. An invalid month gives "".
std::string ToMonthName(std::chrono::year_month_day date);
std::string ToShortMonthName(std::chrono::year_month_day date);

// "USD" -> "$", "RUB" -> "₽", "AMD" -> "դր."; any other code (the comparison is exact) unchanged.
std::string IsoCurrencyCodeToSymbol(std::string_view code);

// Counts `text` from startValue to endValue over `duration` seconds (after `delay`), with the tween
// library's default ease, writing plain decimal digits after every step. The tween dies with the
// text component.
tween::Tween UpdateValue(scene::Text& text, int startValue, int endValue, float duration, float delay = 0.f);

// ---- waits -----------------------------------------------------------------------------------------
// Each runs as a task on `host` and so ends early, without its callback, when the host is
// deactivated or destroyed. The forms without a host return the task unstarted.

Task WaitForSeconds(float seconds, std::function<void()> onComplete);
TaskHandle WaitForSeconds(TaskHost& host, float seconds, std::function<void()> onComplete);

// `count` frames, then the callback; with count <= 0 the callback runs inside the call.
Task WaitForFrames(int count, std::function<void()> onComplete);
TaskHandle WaitForFrames(TaskHost& host, int count, std::function<void()> onComplete);

// Starts every task on `host` now, in order, and returns a task (unstarted) that ends when all of
// them have ended.
Task WaitAll(TaskHost& host, std::vector<Task> tasks);
// The same, started, and then `onComplete`; an empty list calls it inside the call.
TaskHandle WaitAll(TaskHost& host, std::function<void()> onComplete, std::vector<Task> tasks);

// Shared between a waiter and its owner: the wait goes on while `condition` holds and less than
// `timeoutInMilliseconds` of game time has passed.
struct ConditionTimeoutPair {
  bool condition = false;
  float timeoutInMilliseconds = 0.f;
};
Task WaitForConditionOrTimeout(std::shared_ptr<const ConditionTimeoutPair> pair);
TaskHandle WaitForConditionOrTimeout(TaskHost& host, std::shared_ptr<const ConditionTimeoutPair> pair);

// Runs `routine` on `host` until it ends or `token` is cancelled; once cancellation is requested the
// routine never resumes again. An empty routine or the "none" token is an argument error: it is
// logged and the task ends without running the routine.
Task CancellableCoroutine(TaskHost& host, Task routine, CancellationToken token);
TaskHandle StartCoroutine(TaskHost& host, Task routine, CancellationToken token);

// ---- JSON, bytes and files ---------------------------------------------------------------------------

// JSON text of `object` (through its nlohmann to_json).
template <class T>
std::string Serialize(const T& object) {
  return nlohmann::json(object).dump();
}

// A T read from `json` (through its nlohmann from_json); malformed text or a value of the wrong
// shape is logged and gives nothing. A record's own reader refusing a field (link::fields::RecordError)
// counts as the wrong shape too: nothing escapes.
template <class T>
std::optional<T> Deserialize(std::string_view json) {
  try {
    return nlohmann::json::parse(json).get<T>();
  } catch (const std::exception& e) {
    Log::error("Deserialize: cannot read the JSON text ({} bytes): {}", json.size(), e.what());
    return std::nullopt;
  }
}

// ASCII bytes: every code point above 127 (and every malformed byte) becomes '?' (0x3F).
std::vector<std::uint8_t> GetASCIIBytes(std::string_view str);
// UTF-8 bytes; every malformed input byte (a stray or truncated sequence, an overlong form such as
// C0 80, a surrogate, a value above U+10FFFF) becomes U+FFFD, so the result is always valid UTF-8.
// This is the encoding of every request body.
std::vector<std::uint8_t> GetUTF8Bytes(std::string_view str);

// The application's persistent data directory (where SaveToJson writes). Set by the app at start.
void SetPersistentDataPath(std::filesystem::path directory);
const std::filesystem::path& PersistentDataPath();

// Writes `s` and a line feed to <PersistentDataPath()>/<name>.json, replacing the file whole (a
// crash leaves the old or the new file). False (logged) when it cannot.
bool SaveToJson(std::string_view s, std::string_view name);
// Serialises `cacheObject` and writes it the same way; an empty text writes nothing.
template <class T>
bool SaveAsJson(const T& cacheObject, std::string_view name) {
  std::string text = Serialize(cacheObject);
  if (text.empty()) return false;
  return SaveToJson(text, name);
}

// ---- lists, numbers and bindings ------------------------------------------------------------------

template <class List>
List& Swap(List& list, std::size_t indexA, std::size_t indexB) {
  using std::swap;
  swap(list[indexA], list[indexB]);
  return list;
}

template <class T>
bool IsNullOrEmpty(const std::vector<T>* list) {
  return list == nullptr || list->empty();
}
inline bool IsNullOrEmpty(const std::string* s) { return s == nullptr || s->empty(); }
inline bool IsNullOrEmpty(std::string_view s) { return s.empty(); }

// Both ends inclusive.
constexpr bool IsInBounds(int value, int min, int max) { return min <= value && value <= max; }
constexpr bool IsInBounds(int value, std::pair<int, int> bounds) {
  return IsInBounds(value, bounds.first, bounds.second);
}
// 32-bit sum with wrap-around.
constexpr int Sum(std::pair<int, int> values) {
  return static_cast<int>(static_cast<std::uint32_t>(values.first) + static_cast<std::uint32_t>(values.second));
}
// INT_MIN has no positive counterpart and comes back unchanged.
constexpr int Abs(int number) {
  if (number >= 0) return number;
  return static_cast<int>(0u - static_cast<std::uint32_t>(number));
}
double Abs(double number);

constexpr bool IsNull(const void* object) { return object == nullptr; }
constexpr bool NotNull(const void* object) { return object != nullptr; }
// True only for "no value"; any value, zero included, is not default.
template <class T>
constexpr bool IsDefault(const std::optional<T>& value) {
  return !value.has_value();
}

// Every value of `source` becomes the image's sprite (a null sprite clears it) while the returned
// subscription lives; a destroyed image is left alone.
Subscription SubscribeTo(scene::Image& image, const rx::Observable<render::SpriteHandle>& source);
// Every value's text form is written to the text.
template <class T>
Subscription SubscribeTo(scene::Text& text, const rx::Observable<T>& source) {
  scene::Handle<scene::Text> target(&text);
  return source.subscribe([target](const T& value) {
    if (scene::Text* t = target.get()) t->setText(fmt::format("{}", value));
  });
}

}  // namespace tess::QuillonExtensions

namespace tess::Extentions {
// The text, or "" for none.
inline std::string safe(const std::string* str) { return str ? *str : std::string(); }
inline std::string safe(const char* str) { return str ? std::string(str) : std::string(); }
}  // namespace tess::Extentions
