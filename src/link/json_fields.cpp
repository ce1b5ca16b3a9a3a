#include "link/json_fields.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/number_conversion.h"

namespace tess::link::fields {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

[[noreturn]] void wrongKind(std::string_view key, std::string_view expected) {
  throw RecordError(std::string(key) + ": expected " + std::string(expected));
}

template <class Int>
Int readInteger(const nlohmann::json& v, std::string_view key) {
  std::optional<Int> value;
  if (v.is_number_unsigned()) {
    value = checkedInteger<Int>(v.get<std::uint64_t>());
  } else if (v.is_number_integer()) {
    value = checkedInteger<Int>(v.get<std::int64_t>());
  } else if (v.is_number_float()) {
    const double d = v.get<double>();
    if (std::trunc(d) != d) wrongKind(key, "an integer");  // NaN and infinities fail here too
    value = checkedInteger<Int>(d);
  } else if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    std::int64_t parsed = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    if (ec == std::errc::result_out_of_range) wrongKind(key, "an integer in range");
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) wrongKind(key, "an integer");
    value = checkedInteger<Int>(parsed);
  } else {
    wrongKind(key, "an integer");
  }
  if (!value) wrongKind(key, "an integer in range");
  return *value;
}

}  // namespace

const nlohmann::json* find(const nlohmann::json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto exact = obj.find(key);
  if (exact != obj.end()) return &*exact;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (equalsIgnoringCase(it.key(), key)) return &it.value();
  }
  return nullptr;
}

void requireObject(const nlohmann::json& obj, std::string_view what) {
  if (!obj.is_object()) throw RecordError(std::string(what) + ": expected an object");
}

void read(const nlohmann::json& obj, std::string_view key, std::int32_t& out) {
  const nlohmann::json* v = find(obj, key);
  if (!v || v->is_null()) return;
  out = readInteger<std::int32_t>(*v, key);
}

void read(const nlohmann::json& obj, std::string_view key, std::int64_t& out) {
  const nlohmann::json* v = find(obj, key);
  if (!v || v->is_null()) return;
  out = readInteger<std::int64_t>(*v, key);
}

void read(const nlohmann::json& obj, std::string_view key, std::optional<std::int32_t>& out) {
  const nlohmann::json* v = find(obj, key);
  if (!v) return;
  if (v->is_null()) {
    out.reset();
    return;
  }
  std::int32_t value = 0;
  read(obj, key, value);
  out = value;
}

void read(const nlohmann::json& obj, std::string_view key, bool& out) {
  const nlohmann::json* v = find(obj, key);
  if (!v || v->is_null()) return;
  if (v->is_boolean()) {
    out = v->get<bool>();
  } else if (v->is_string() && (*v == "true" || *v == "True")) {
    out = true;
  } else if (v->is_string() && (*v == "false" || *v == "False")) {
    out = false;
  } else {
    wrongKind(key, "a boolean");
  }
}

void read(const nlohmann::json& obj, std::string_view key, double& out) {
  const nlohmann::json* v = find(obj, key);
  if (!v || v->is_null()) return;
  if (!v->is_number()) wrongKind(key, "a number");
  out = v->get<double>();
}

void read(const nlohmann::json& obj, std::string_view key, float& out) {
  double value = out;
  read(obj, key, value);
  if (std::abs(value) > std::numeric_limits<float>::max()) wrongKind(key, "a number in range");
  out = static_cast<float>(value);
}

void read(const nlohmann::json& obj, std::string_view key, std::string& out) {
  const nlohmann::json* v = find(obj, key);
  if (!v || v->is_null()) return;
  if (!v->is_string()) wrongKind(key, "a text");
  out = v->get<std::string>();
}

void read(const nlohmann::json& obj, std::string_view key, std::vector<std::int32_t>& out) {
  const nlohmann::json* v = find(obj, key);
  if (!v || v->is_null()) return;
  if (!v->is_array()) wrongKind(key, "a list of integers");
  std::vector<std::int32_t> values;
  values.reserve(v->size());
  for (const auto& element : *v) {
    values.push_back(readInteger<std::int32_t>(element, key));
  }
  out = std::move(values);
}

void read(const nlohmann::json& obj, std::string_view key, std::vector<std::string>& out) {
  const nlohmann::json* v = find(obj, key);
  if (!v || v->is_null()) return;
  if (!v->is_array()) wrongKind(key, "a list of texts");
  std::vector<std::string> texts;
  texts.reserve(v->size());
  for (const auto& element : *v) {
    if (!element.is_string()) throw RecordError(std::string(key) + ": an element is not a text");
    texts.push_back(element.get<std::string>());
  }
  out = std::move(texts);
}

void read(const nlohmann::json& obj, std::string_view key, nlohmann::json& out) {
  const nlohmann::json* v = find(obj, key);
  if (!v) return;
  out = *v;
}

namespace detail {

const nlohmann::json* findExact(const nlohmann::json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

void checkJsonKind(const nlohmann::json& value, std::string_view key, JsonKind kind) {
  if (kind == JsonKind::List && !value.is_array()) wrongKind(key, "a list");
  if (kind == JsonKind::Object && !value.is_object()) wrongKind(key, "an object");
}

void logKeptDefault(std::string_view what, const RecordError& error) {
  Log::warning("{}: {}; the field keeps its default", what, error.what());
}

}  // namespace detail

}  // namespace tess::link::fields
