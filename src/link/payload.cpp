/*
 * Converts parsed JSON into payload values and back, and reads single values leniently as numbers,
 * booleans or text. convertValue, convertObject and convertArray call each other down the tree,
 * passing the nesting depth along and stopping at the first error. PayloadMap is a vector of
 * entries searched in sequence, so it keeps insertion order. The TryConvert_ functions return
 * nothing and fill in a reason when a value does not fit; their Convert_ partners log that reason
 * and return zero or false.
 */
#include "link/payload.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/number_conversion.h"

namespace tess::link {

// ---- PayloadMap ----------------------------------------------------------------------------

PayloadMap::PayloadMap() = default;
PayloadMap::PayloadMap(const PayloadMap&) = default;
PayloadMap::PayloadMap(PayloadMap&&) noexcept = default;
PayloadMap& PayloadMap::operator=(const PayloadMap&) = default;
PayloadMap& PayloadMap::operator=(PayloadMap&&) noexcept = default;
PayloadMap::~PayloadMap() = default;

// Scans from the front, so the cost grows with the number of entries. The pointer leads into
// entries_ and is invalid once an append makes the vector reallocate. The null returned for a
// missing key can go straight into the Convert_ functions, which read it as zero, false or empty
// text.
const PayloadValue* PayloadMap::find(std::string_view key) const {
  for (const auto& e : entries_) {
    if (e.key == key) return &e.value;
  }
  return nullptr;
}

PayloadValue* PayloadMap::find(std::string_view key) {
  for (auto& e : entries_) {
    if (e.key == key) return &e.value;
  }
  return nullptr;
}

// An existing key keeps its place and only its value changes; a new key goes to the end. The
// returned reference lasts until entries_ reallocates.
PayloadValue& PayloadMap::set(std::string key, PayloadValue value) {
  if (auto* existing = find(key)) {
    *existing = std::move(value);
    return *existing;
  }
  entries_.push_back(PayloadEntry{std::move(key), std::move(value)});
  return entries_.back().value;
}

// Makes no check, so the caller must know that the key is absent. With a duplicate, find() would
// return the first entry while toJson would keep the last.
void PayloadMap::appendUnique(std::string key, PayloadValue value) {
  entries_.push_back(PayloadEntry{std::move(key), std::move(value)});
}

std::size_t PayloadMap::size() const { return entries_.size(); }
bool PayloadMap::empty() const { return entries_.empty(); }
void PayloadMap::reserve(std::size_t n) { entries_.reserve(n); }
std::vector<PayloadEntry>::const_iterator PayloadMap::begin() const { return entries_.begin(); }
std::vector<PayloadEntry>::const_iterator PayloadMap::end() const { return entries_.end(); }

// Order counts: the same keys and values inserted in a different sequence compare unequal.
bool operator==(const PayloadMap& a, const PayloadMap& b) { return a.entries_ == b.entries_; }

// ---- JSON → payload ------------------------------------------------------------------------

namespace {

bool convertValue(const Json& j, int depth, PayloadValue& out, ConversionError* error);

// A depth equal to kMaxPayloadDepth is still accepted. Checking on entry to each container bounds
// the recursion, so a deeply nested reply cannot exhaust the stack.
bool tooDeep(int depth, ConversionError* error) {
  if (depth <= kMaxPayloadDepth) return false;
  if (error) error->message = fmt::format("payload nested deeper than {} levels", kMaxPayloadDepth);
  return true;
}

// On failure `out` is left partly filled; the callers here discard it. `depth` is passed on
// unchanged because convertValue adds the level when it meets another container.
bool convertObject(const Json& j, int depth, PayloadMap& out, ConversionError* error) {
  if (tooDeep(depth, error)) return false;
  const auto& object = j.get_ref<const Json::object_t&>();
  out.reserve(object.size());
  for (const auto& [key, value] : object) {
    PayloadValue converted;
    if (!convertValue(value, depth, converted, error)) return false;
    // JSON object keys are unique once parsed, so no lookup is needed.
    out.appendUnique(key, std::move(converted));
  }
  return true;
}

bool convertArray(const Json& j, int depth, PayloadList& out, ConversionError* error) {
  if (tooDeep(depth, error)) return false;
  const auto& array = j.get_ref<const Json::array_t&>();
  out.reserve(array.size());
  for (const auto& entry : array) {
    PayloadValue converted;
    if (!convertValue(entry, depth, converted, error)) return false;
    out.push_back(std::move(converted));
  }
  return true;
}

// `depth` is the nesting level of the container that holds `j`.
bool convertValue(const Json& j, int depth, PayloadValue& out, ConversionError* error) {
  using T = Json::value_t;
  switch (j.type()) {
    case T::null:
    case T::discarded:
      out = nullptr;
      return true;
    case T::boolean:
      out = j.get<bool>();
      return true;
    case T::number_integer:
      out = j.get<std::int64_t>();
      return true;
    case T::number_unsigned: {
      const auto u = j.get<std::uint64_t>();
      // 9223372036854775807 stays an integer; 9223372036854775808 no longer fits and becomes a
      // double.
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        out = static_cast<std::int64_t>(u);
      } else {
        out = static_cast<double>(u);  // beyond a signed 64-bit integer: kept as the nearest double
      }
      return true;
    }
    case T::number_float:
      out = j.get<double>();
      return true;
    case T::string:
      out = j.get_ref<const std::string&>();
      return true;
    case T::object: {
      PayloadMap map;
      // Only containers add a level: in {"a":{"b":1}} the outer object is level 1, the inner one
      // level 2, and the number adds none.
      if (!convertObject(j, depth + 1, map, error)) return false;
      out = std::move(map);
      return true;
    }
    case T::array: {
      PayloadList list;
      if (!convertArray(j, depth + 1, list, error)) return false;
      out = std::move(list);
      return true;
    }
    case T::binary:
      break;
  }
  if (error) error->message = "payload holds a binary value";
  return false;
}

}  // namespace

namespace JsonConversionExtensions {

std::optional<PayloadMap> ToDictionary(const Json& object, ConversionError* error) {
  if (!object.is_object()) {
    if (error) error->message = fmt::format("payload is a JSON {}, not an object", object.type_name());
    return std::nullopt;
  }
  PayloadMap map;
  if (!convertObject(object, 1, map, error)) return std::nullopt;
  return map;
}

std::optional<PayloadList> ToArray(const Json& array, ConversionError* error) {
  if (!array.is_array()) {
    if (error) error->message = fmt::format("payload is a JSON {}, not an array", array.type_name());
    return std::nullopt;
  }
  PayloadList list;
  if (!convertArray(array, 1, list, error)) return std::nullopt;
  return list;
}

std::optional<PayloadValue> ProcessArrayEntry(const Json& value, ConversionError* error) {
  PayloadValue out;
  // No container holds this value, so depth starts at 0 and an object or array given here becomes
  // level 1, just as in ToDictionary and ToArray.
  if (!convertValue(value, 0, out, error)) return std::nullopt;
  return out;
}

}  // namespace JsonConversionExtensions

// ---- payload → JSON ------------------------------------------------------------------------

Json toJson(const PayloadMap& map) {
  // Starting from an explicit object makes an empty map come out as {} and not as null.
  Json out = Json::object();
  for (const auto& e : map) out[e.key] = toJson(e.value);
  return out;
}

Json toJson(const PayloadValue& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::nullptr_t>) {
          return Json(nullptr);
        } else if constexpr (std::is_same_v<V, PayloadMap>) {
          return toJson(v);
        } else if constexpr (std::is_same_v<V, PayloadList>) {
          Json out = Json::array();
          for (const auto& entry : v) out.push_back(toJson(entry));
          return out;
        } else {
          return Json(v);
        }
      },
      value.storage());
}

// Null becomes empty text and booleans are capitalised, which TryConvert_ToBoolean reads back
// because it ignores case. Maps and lists become compact JSON text.
std::string toText(const PayloadValue& value) {
  return std::visit(
      [&](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::nullptr_t>) {
          return {};
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? "True" : "False";
        } else if constexpr (std::is_same_v<V, std::int64_t> || std::is_same_v<V, double>) {
          return fmt::format("{}", v);
        } else if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else {
          return toJson(value).dump();
        }
      },
      value.storage());
}

// ---- lenient readers -----------------------------------------------------------------------

namespace {

// "a list" is what remains after the other six kinds, so a new kind of value needs its own test
// above that line.
const char* kindName(const PayloadValue& v) {
  if (v.isNull()) return "null";
  if (v.isBool()) return "a boolean";
  if (v.isInt()) return "an integer";
  if (v.isDouble()) return "a double";
  if (v.isText()) return "a text";
  if (v.isMap()) return "a map";
  return "a list";
}

// A text as a reason quotes it: at most its first 32 characters, so one bad value cannot flood the log.
std::string quotedText(std::string_view text) {
  constexpr std::size_t kShown = 32;
  if (text.size() <= kShown) return fmt::format("\"{}\"", text);
  return fmt::format("\"{}...\" ({} characters)", text.substr(0, kShown), text.size());
}

// The result is a view into the caller's text and must not outlive it. The casts matter because
// std::isspace is undefined for negative char values.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Integer text with optional sign and surrounding blanks; nothing else.
template <class Int>
std::optional<Int> parseIntegerText(std::string_view text, std::string& why) {
  auto s = trimBlanks(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Checking the digits first separates the two reasons: "12.5", "1e3", "+-5" and blank text are
  // format errors, so what fails after this point is out of range.
  if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    why = fmt::format("FormatException: {} is not an integer", quotedText(text));
    return std::nullopt;
  }
  // Parse the magnitude unsigned so the most negative value is reachable.
  std::uint64_t magnitude = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  // The negative side reaches one further: for 32 bits the limit is 2147483648 after a minus sign
  // and 2147483647 otherwise.
  const auto limit = negative ? static_cast<std::uint64_t>(std::numeric_limits<Int>::max()) + 1
                              : static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
  if (ec != std::errc() || ptr != s.data() + s.size() || magnitude > limit) {
    why = fmt::format("OverflowException: {} is out of range", quotedText(text));
    return std::nullopt;
  }
  // Subtracting 1 before negating avoids overflow at the minimum: 2147483648 gives -2147483647 -
  // 1. "-0" works too: 0 - 1 wraps to the largest unsigned value, the cast makes it -1, and -(-1)
  // - 1 is 0.
  if (negative) return static_cast<Int>(-static_cast<std::int64_t>(magnitude - 1) - 1);
  return static_cast<Int>(magnitude);
}

template <class Int>
std::optional<Int> tryInteger(const PayloadValue* value, std::string& why) {
  if (!value || value->isNull()) return Int{0};
  if (auto b = value->asBool()) return Int{*b ? 1 : 0};
  // The condition asks whether the value is an integer, not whether it is nonzero, so a stored 0
  // is handled here as well.
  if (auto i = value->asInt()) {
    if (auto fits = checkedInteger<Int>(*i)) return *fits;
    why = fmt::format("OverflowException: {} is out of range", *i);
  } else if (auto d = value->asDouble()) {
    // Rounds to the nearest integer, halves to the even one.
    if (auto fits = checkedInteger<Int>(std::nearbyint(*d))) return *fits;
    why = fmt::format("OverflowException: {} is out of range", *d);
  } else if (auto t = value->asText()) {
    // Text is stricter than a double: the double 2.5 rounds to 2, whereas the text "2.5" is
    // refused.
    return parseIntegerText<Int>(*t, why);
  } else {
    why = fmt::format("InvalidCastException: {} is not a number", kindName(*value));
  }
  return std::nullopt;
}

template <class T>
T orWarning(std::optional<T> value, const std::string& why) {
  // A converted 0 or false counts as present and is returned without a warning. After a failure
  // the caller gets the same zero or false, so code that must tell them apart should use
  // TryConvert_.
  if (value) return *value;
  LogExcepted(why);
  return T{};
}

}  // namespace

void LogExcepted(std::string_view reason, std::string_view where) {
  if (where.empty()) {
    Log::warning("EXCEPTED:: {}", reason);
  } else {
    Log::warning("EXCEPTED:: {} ({})", reason, where);
  }
}

std::optional<std::int32_t> TryConvert_ToInt32(const PayloadValue* value, std::string& why) {
  return tryInteger<std::int32_t>(value, why);
}
std::optional<std::int64_t> TryConvert_ToInt64(const PayloadValue* value, std::string& why) {
  return tryInteger<std::int64_t>(value, why);
}

std::optional<double> TryConvert_ToDouble(const PayloadValue* value, std::string& why) {
  if (!value || value->isNull()) return 0.0;
  if (auto b = value->asBool()) return *b ? 1.0 : 0.0;
  if (auto i = value->asInt()) return static_cast<double>(*i);
  if (auto d = value->asDouble()) return *d;
  if (auto t = value->asText()) {
    auto s = trimBlanks(*t);
    // std::from_chars accepts a leading minus but no plus, so the plus is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double out = 0.0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end pointer must reach the end of the text, or "12abc" would be read as 12. A number too
    // large for a double, such as "1e999", gets the same reason as malformed text.
    if (!s.empty() && ec == std::errc() && ptr == s.data() + s.size()) return out;
    why = fmt::format("FormatException: {} is not a number", quotedText(*t));
    return std::nullopt;
  }
  why = fmt::format("InvalidCastException: {} is not a number", kindName(*value));
  return std::nullopt;
}

std::optional<bool> TryConvert_ToBoolean(const PayloadValue* value, std::string& why) {
  if (!value || value->isNull()) return false;
  if (auto b = value->asBool()) return *b;
  // Any nonzero number is true, -1 and 0.5 included, but the text "1" is refused: text has to be
  // "true" or "false".
  if (auto i = value->asInt()) return *i != 0;
  if (auto d = value->asDouble()) return *d != 0.0;
  if (auto t = value->asText()) {
    auto s = trimBlanks(*t);
    // Only the payload's characters are lowered, so `word` must be given in lower case. The size
    // test comes first because std::equal reads as many characters of `word` as `s` has.
    auto equalsNoCase = [&](std::string_view word) {
      return s.size() == word.size() && std::equal(s.begin(), s.end(), word.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
             });
    };
    if (equalsNoCase("true")) return true;
    if (equalsNoCase("false")) return false;
    why = fmt::format("FormatException: {} is not a boolean", quotedText(*t));
    return std::nullopt;
  }
  why = fmt::format("InvalidCastException: {} is not a boolean", kindName(*value));
  return std::nullopt;
}

std::int32_t Convert_ToInt32(const PayloadValue* value) {
  std::string why;
  // `why` is passed by reference to both calls, so orWarning sees the reason whichever argument is
  // evaluated first.
  return orWarning(TryConvert_ToInt32(value, why), why);
}
std::int64_t Convert_ToInt64(const PayloadValue* value) {
  std::string why;
  return orWarning(TryConvert_ToInt64(value, why), why);
}
double Convert_ToDouble(const PayloadValue* value) {
  std::string why;
  return orWarning(TryConvert_ToDouble(value, why), why);
}
bool Convert_ToBoolean(const PayloadValue* value) {
  std::string why;
  return orWarning(TryConvert_ToBoolean(value, why), why);
}

std::string Convert_ToString(const PayloadValue* value) {
  if (!value) return {};
  return toText(*value);
}

// Pairs keys with values by position. Keys a, b, a with values 1, 2, 3 give a=1, b=2: the first
// value wins, unlike set(), where the last one does.
PayloadMap MakeDict(const std::vector<std::string>& keys, const std::vector<PayloadValue>& objs) {
  if (keys.size() != objs.size()) {
    Log::error("MakeDict: {} keys but {} values; the extra entries are dropped", keys.size(), objs.size());
  }
  PayloadMap out;
  const auto n = std::min(keys.size(), objs.size());
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // This check is what permits appendUnique below. It searches the map again for each key, so
    // the cost grows with the square of the count.
    if (out.contains(keys[i])) {
      Log::error("MakeDict: the key \"{}\" is given twice; the later value is dropped", keys[i]);
      continue;
    }
    out.appendUnique(keys[i], objs[i]);
  }
  return out;
}

}  // namespace tess::link
