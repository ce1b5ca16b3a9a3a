#include "link/json_fields.h"

#include <charconv>
#include <cmath>
#include <limits>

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

std::int64_t readInteger(const nlohmann::json& v, std::string_view key, std::int64_t lo, std::int64_t hi) {
  std::int64_t value = 0;
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(hi)) wrongKind(key, "an integer in range");
      value = static_cast<std::int64_t>(u);
    } else {
      value = v.get<std::int64_t>();
    }
  } else if (v.is_number_float()) {
    double d = v.get<double>();
    if (!std::isfinite(d) || std::trunc(d) != d || d < static_cast<double>(lo) || d > static_cast<double>(hi)) {
      wrongKind(key, "an integer");
    }
    value = static_cast<std::int64_t>(d);
  } else if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) wrongKind(key, "an integer");
  } else {
    wrongKind(key, "an integer");
  }
  if (value < lo || value > hi) wrongKind(key, "an integer in range");
  return value;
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
  out = static_cast<std::int32_t>(readInteger(*v, key, std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max()));
}

void read(const nlohmann::json& obj, std::string_view key, std::int64_t& out) {
  const nlohmann::json* v = find(obj, key);
  if (!v || v->is_null()) return;
  out = readInteger(*v, key, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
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
    values.push_back(static_cast<std::int32_t>(readInteger(element, key, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max())));
  }
  out = std::move(values);
}

void read(const nlohmann::json& obj, std::string_view key, nlohmann::json& out) {
  const nlohmann::json* v = find(obj, key);
  if (!v) return;
  out = *v;
}

}  // namespace tess::link::fields
