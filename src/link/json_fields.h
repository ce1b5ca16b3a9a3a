#pragma once
// Reading server records field by field. A field's key is matched exactly first, then ignoring
// letter case; a key that is absent or null leaves the field as it was (its default); unknown keys
// are ignored. A value of the wrong kind throws RecordError naming the key, so a caller reading
// into a scratch record can refuse the whole reply and keep its state.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace tess::link::fields {

class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The value under `key`, matched exactly or else ignoring case; nullptr when absent or when `obj`
// is not an object.
const nlohmann::json* find(const nlohmann::json& obj, std::string_view key);

// Throws RecordError unless `obj` is an object.
void requireObject(const nlohmann::json& obj, std::string_view what);

// 32-bit integers: a JSON integer, an integral float or a text holding an integer, within range.
void read(const nlohmann::json& obj, std::string_view key, std::int32_t& out);
void read(const nlohmann::json& obj, std::string_view key, std::int64_t& out);
void read(const nlohmann::json& obj, std::string_view key, std::optional<std::int32_t>& out);
void read(const nlohmann::json& obj, std::string_view key, bool& out);
void read(const nlohmann::json& obj, std::string_view key, float& out);
void read(const nlohmann::json& obj, std::string_view key, double& out);
void read(const nlohmann::json& obj, std::string_view key, std::string& out);
void read(const nlohmann::json& obj, std::string_view key, std::vector<std::int32_t>& out);
// Any JSON value, kept as it is.
void read(const nlohmann::json& obj, std::string_view key, nlohmann::json& out);

// A nested record with its own from_json.
template <class T>
void readRecord(const nlohmann::json& obj, std::string_view key, T& out) {
  const nlohmann::json* v = find(obj, key);
  if (!v || v->is_null()) return;
  if (!v->is_object()) throw RecordError(std::string(key) + ": expected an object");
  from_json(*v, out);
}

// A list of nested records.
template <class T>
void readList(const nlohmann::json& obj, std::string_view key, std::vector<T>& out) {
  const nlohmann::json* v = find(obj, key);
  if (!v || v->is_null()) return;
  if (!v->is_array()) throw RecordError(std::string(key) + ": expected a list");
  std::vector<T> items;
  items.reserve(v->size());
  for (const auto& element : *v) {
    if (!element.is_object()) throw RecordError(std::string(key) + ": an element is not an object");
    T item{};
    from_json(element, item);
    items.push_back(std::move(item));
  }
  out = std::move(items);
}

// Reads a whole reply text into a record: parses the JSON and calls from_json. Returns nothing and
// sets `error` when the text is not JSON or does not fit the record.
template <class T>
std::optional<T> parse(std::string_view text, std::string& error) {
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    error = "the reply is not JSON";
    return std::nullopt;
  }
  try {
    if constexpr (std::is_same_v<T, nlohmann::json>) {
      return json;
    } else {
      return json.get<T>();
    }
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace tess::link::fields
