#pragma once
// Event payloads: the plain, nested form every server event is turned into before a handler reads
// it, the conversion from parsed JSON, and lenient readers that never fail.
//
// A payload value is null, a boolean, a 64-bit integer (JSON numbers without fraction or exponent),
// a double (every other number), a text, a nested map or a list. Maps keep the key order of the JSON
// text. The conversion refuses input nested deeper than kMaxPayloadDepth, so a hostile frame cannot
// exhaust the network thread's stack.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace tess::link {

// Frames and payloads are read and written with member order kept.
using Json = nlohmann::ordered_json;

// Objects and arrays nested deeper than this are refused by the conversion.
inline constexpr int kMaxPayloadDepth = 64;

class PayloadValue;
struct PayloadEntry;
using PayloadList = std::vector<PayloadValue>;

// A text-keyed map that keeps insertion order. Lookups scan: payload maps are small.
class PayloadMap {
 public:
  PayloadMap();
  PayloadMap(const PayloadMap&);
  PayloadMap(PayloadMap&&) noexcept;
  PayloadMap& operator=(const PayloadMap&);
  PayloadMap& operator=(PayloadMap&&) noexcept;
  ~PayloadMap();

  // The value under `key`, or nullptr when the key is absent.
  const PayloadValue* find(std::string_view key) const;
  PayloadValue* find(std::string_view key);
  bool contains(std::string_view key) const { return find(key) != nullptr; }

  // Sets `key` (replacing an earlier value in place, or appending) and returns the stored value.
  PayloadValue& set(std::string key, PayloadValue value);
  // Appends without looking for an earlier entry; the caller guarantees the key is new.
  void appendUnique(std::string key, PayloadValue value);

  std::size_t size() const;
  bool empty() const;
  void reserve(std::size_t n);
  const std::vector<PayloadEntry>& entries() const { return entries_; }
  std::vector<PayloadEntry>::const_iterator begin() const;
  std::vector<PayloadEntry>::const_iterator end() const;

  friend bool operator==(const PayloadMap& a, const PayloadMap& b);

 private:
  std::vector<PayloadEntry> entries_;
};

class PayloadValue {
 public:
  using Storage = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, PayloadMap, PayloadList>;

  PayloadValue() : v_(nullptr) {}
  PayloadValue(std::nullptr_t) : v_(nullptr) {}
  PayloadValue(bool b) : v_(b) {}
  PayloadValue(int i) : v_(static_cast<std::int64_t>(i)) {}
  PayloadValue(std::int64_t i) : v_(i) {}
  PayloadValue(double d) : v_(d) {}
  PayloadValue(const char* s) : v_(std::string(s)) {}
  PayloadValue(std::string s) : v_(std::move(s)) {}
  PayloadValue(PayloadMap m) : v_(std::move(m)) {}
  PayloadValue(PayloadList l) : v_(std::move(l)) {}

  bool isNull() const { return std::holds_alternative<std::nullptr_t>(v_); }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  bool isInt() const { return std::holds_alternative<std::int64_t>(v_); }
  bool isDouble() const { return std::holds_alternative<double>(v_); }
  bool isText() const { return std::holds_alternative<std::string>(v_); }
  bool isMap() const { return std::holds_alternative<PayloadMap>(v_); }
  bool isList() const { return std::holds_alternative<PayloadList>(v_); }

  // Typed access; nullptr when the value holds another kind.
  const bool* asBool() const { return std::get_if<bool>(&v_); }
  const std::int64_t* asInt() const { return std::get_if<std::int64_t>(&v_); }
  const double* asDouble() const { return std::get_if<double>(&v_); }
  const std::string* asText() const { return std::get_if<std::string>(&v_); }
  const PayloadMap* asMap() const { return std::get_if<PayloadMap>(&v_); }
  const PayloadList* asList() const { return std::get_if<PayloadList>(&v_); }

  const Storage& storage() const { return v_; }
  Storage& storage() { return v_; }

  friend bool operator==(const PayloadValue& a, const PayloadValue& b) { return a.v_ == b.v_; }

 private:
  Storage v_;
};

struct PayloadEntry {
  std::string key;
  PayloadValue value;
  friend bool operator==(const PayloadEntry& a, const PayloadEntry& b) {
    return a.key == b.key && a.value == b.value;
  }
};

// What the conversion found wrong; empty on success.
struct ConversionError {
  std::string message;
};

// JSON → payload. Each returns nothing (and fills `error` when given) when the input is not of the
// expected JSON kind or is nested deeper than kMaxPayloadDepth; it never throws on well-formed JSON.
namespace JsonConversionExtensions {
std::optional<PayloadMap> ToDictionary(const Json& object, ConversionError* error = nullptr);
std::optional<PayloadList> ToArray(const Json& array, ConversionError* error = nullptr);
// One list entry (or any JSON value): objects and arrays are converted all the way down.
std::optional<PayloadValue> ProcessArrayEntry(const Json& value, ConversionError* error = nullptr);
}  // namespace JsonConversionExtensions

// Payload → JSON, for handlers that read a payload as a record or pass it on as text.
Json toJson(const PayloadValue& value);
Json toJson(const PayloadMap& map);

// The usual text form of a value: texts as they are, integers in decimal, doubles in their shortest
// exact form, booleans as "True"/"False", null as the empty text, maps and lists as compact JSON.
std::string toText(const PayloadValue& value);

// Lenient readers. They take any payload value (nullptr stands for an absent key and reads like null)
// and never fail: a value the target cannot take is logged as a warning "EXCEPTED:: <reason>" and
// read as 0, false or the empty text. A text quoted in a reason is cut to its first 32 characters.
std::int32_t Convert_ToInt32(const PayloadValue* value);
std::int64_t Convert_ToInt64(const PayloadValue* value);
double Convert_ToDouble(const PayloadValue* value);
bool Convert_ToBoolean(const PayloadValue* value);
std::string Convert_ToString(const PayloadValue* value);

inline std::int32_t Convert_ToInt32(const PayloadValue& v) { return Convert_ToInt32(&v); }
inline std::int64_t Convert_ToInt64(const PayloadValue& v) { return Convert_ToInt64(&v); }
inline double Convert_ToDouble(const PayloadValue& v) { return Convert_ToDouble(&v); }
inline bool Convert_ToBoolean(const PayloadValue& v) { return Convert_ToBoolean(&v); }
inline std::string Convert_ToString(const PayloadValue& v) { return Convert_ToString(&v); }

// The same conversions without the warning, for readers that say themselves where a value came
// from: the value, or nothing with the warning's reason in `why`. An absent value and null read as
// 0 or false.
std::optional<std::int32_t> TryConvert_ToInt32(const PayloadValue* value, std::string& why);
std::optional<std::int64_t> TryConvert_ToInt64(const PayloadValue* value, std::string& why);
std::optional<double> TryConvert_ToDouble(const PayloadValue* value, std::string& why);
std::optional<bool> TryConvert_ToBoolean(const PayloadValue* value, std::string& why);
// The readers' warning: "EXCEPTED:: <reason>", then " (<where>)" when `where` is given.
void LogExcepted(std::string_view reason, std::string_view where = {});

// Builds an outgoing message map from parallel key and value lists, in index order. A key given
// twice, or lists of different lengths, are programming errors: logged, the extra entries dropped.
PayloadMap MakeDict(const std::vector<std::string>& keys, const std::vector<PayloadValue>& objs);

}  // namespace tess::link
