#pragma once
// Reading server records field by field, and records as lists of their fields. A field's key is matched exactly first, then ignoring
// letter case; a key that is absent or null leaves the field as it was (its default); unknown keys
// are ignored. A value of the wrong kind throws RecordError naming the key, so a caller reading
// into a scratch record can refuse the whole reply and keep its state.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "link/payload.h"
#include "platform/core/number_conversion.h"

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
// A list of texts (a text in each language, say); an element of another kind refuses the list.
void read(const nlohmann::json& obj, std::string_view key, std::vector<std::string>& out);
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

// ---- records as field lists ----------------------------------------------------------------------
//
// A record names its fields once, in a FieldList: each field's key, the member it fills (whose type is
// the kind of value), its place in the key order, whether it is written only under a condition, and
// what a value of the wrong kind does. The list then reads the record strictly from JSON (the rules
// above: a wrong kind refuses the whole record, read into a fresh record that replaces the target
// only when all of it was read), leniently from an event payload (the Convert_* readers of
// payload.h: never fails), and writes it as JSON in key order or as form fields.
//
// The record's header declares `fieldsOf(const Record&)` (found by argument-dependent lookup), and its
// source defines it with a function-local FieldList; TESS_RECORD_JSON then defines from_json and
// to_json from it. A member that is itself such a record, or a list of them, is read and written by
// its own list. A list is made once and never destroyed
// (`static const FieldList<R>& list = *new FieldList<R>{...}`): records are also read on the HTTP
// thread, which may still be reading one while the process exits and destroys its statics.

// Defined below; records' headers declare it too, to name it in their fieldsOf.
template <class Record>
class FieldList;

template <class T>
concept ListedRecord = requires(const T& record) { fieldsOf(record); };

// What a value of the wrong kind does to the record being read.
enum class WrongKind {
  RefusesRecord,  // RecordError naming the key: the whole record is refused
  KeepsDefault,   // a logged warning; the field keeps its default and the rest is read
  PassedOver,     // the field keeps its default without a word (an optional extra the sender may garble)
};

// How a list matches its keys and takes its values. The defaults are the rules at the top of this
// file; a record whose sender is strict about its wire form reads with stricter ones.
struct ReadRules {
  bool exactKeys = false;   // a key matches only as written, never ignoring case
  // Values only as the JSON kinds they are: a flag from a boolean, a text from a text, a number from
  // a number (for an integer its whole part, within range); never a number or flag held in a text.
  bool exactKinds = false;
  bool allRequired = false;  // a key that is absent or null is of the wrong kind
};

// Which JSON values a member that holds raw JSON accepts. A null reads as absent in an optional
// member; in a plain one it is the value null, which only Any accepts.
enum class JsonKind { Any, List, Object };

template <class Record>
struct FieldOptions {
  // The key is written only when this gives true; never when it gives false. Reading ignores it.
  bool (*writtenWhen)(const Record&) = nullptr;
  WrongKind wrongKind = WrongKind::RefusesRecord;
  JsonKind json = JsonKind::Any;
  // A value the record cannot hold although of the right kind (a negative count): once the whole
  // record is read, the checks run in list order, and the first that gives a reason refuses the
  // record with RecordError "<key>: <reason>". An empty reason accepts.
  std::string (*refusal)(const Record&) = nullptr;
};

template <class Record>
struct Field {
  std::string_view key;
  FieldOptions<Record> options;
  // Strict reading; nullptr for a field that is only written (a constant).
  void (*read)(const nlohmann::json& obj, std::string_view key, JsonKind kind, Record& record) = nullptr;
  // Reading a present, non-null value under ReadRules::exactKinds; false when it is of another kind.
  // nullptr: the strict reading above serves.
  bool (*readExact)(const nlohmann::json& value, Record& record) = nullptr;
  // Lenient reading; nullptr for a kind the lenient readers do not know.
  void (*readLenient)(const PayloadMap& payload, std::string_view key, Record& record) = nullptr;
  // nullptr for a field that is only read.
  Json (*value)(const Record& record) = nullptr;
};

namespace detail {

template <class M, class R>
R recordOf(M R::*);
template <class M, class R>
M memberOf(M R::*);

template <class T>
struct IsOptional : std::false_type {
  using Value = void;
};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
  using Value = T;
};
template <class T>
struct IsVector : std::false_type {
  using Value = void;
};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Value = T;
};

template <class T>
concept ScalarReadable = requires(const nlohmann::json& obj, std::string_view key, T& out) { read(obj, key, out); };

void checkJsonKind(const nlohmann::json& value, std::string_view key, JsonKind kind);
void logKeptDefault(std::string_view key, const RecordError& error);

template <class T>
void readValue(const nlohmann::json& obj, std::string_view key, JsonKind kind, T& out);

template <class T>
Json valueOf(const T& value);

template <class T>
void readLenientValue(const PayloadMap& payload, std::string_view key, T& out);

template <class T>
constexpr bool kExactlyReadable = std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> ||
                                  std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                                  std::is_same_v<T, std::string>;

template <class T>
bool readExactValue(const nlohmann::json& value, T& out);

// The value under exactly `key`; nullptr when absent.
const nlohmann::json* findExact(const nlohmann::json& obj, std::string_view key);

template <class T>
constexpr bool kLenientlyReadable =
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, bool> ||
    std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, std::vector<std::int32_t>>;

}  // namespace detail

// The field `key` filled from and written from `Member` (a pointer to a data member).
template <auto Member>
Field<decltype(detail::recordOf(Member))> field(std::string_view key,
                                                FieldOptions<decltype(detail::recordOf(Member))> options = {}) {
  using Record = decltype(detail::recordOf(Member));
  using Value = decltype(detail::memberOf(Member));
  Field<Record> f;
  f.key = key;
  f.options = options;
  f.read = [](const nlohmann::json& obj, std::string_view k, JsonKind kind, Record& record) {
    detail::readValue(obj, k, kind, record.*Member);
  };
  if constexpr (detail::kExactlyReadable<Value> || ListedRecord<Value>) {
    f.readExact = [](const nlohmann::json& value, Record& record) {
      return detail::readExactValue(value, record.*Member);
    };
  }
  if constexpr (detail::kLenientlyReadable<Value>) {
    f.readLenient = [](const PayloadMap& payload, std::string_view k, Record& record) {
      detail::readLenientValue(payload, k, record.*Member);
    };
  }
  f.value = [](const Record& record) { return detail::valueOf(record.*Member); };
  return f;
}

// A key written with the same value in every record (an event code), never read.
template <class Record, auto Value>
Field<Record> constant(std::string_view key, FieldOptions<Record> options = {}) {
  Field<Record> f;
  f.key = key;
  f.options = options;
  f.value = [](const Record&) {
    if constexpr (std::is_enum_v<decltype(Value)>) {
      return Json(static_cast<std::int64_t>(Value));
    } else {
      return Json(Value);
    }
  };
  return f;
}

// A writtenWhen for a member that is a flag or an optional: written only when true, or present.
template <auto Member>
bool whenSet(const decltype(detail::recordOf(Member))& record) {
  return static_cast<bool>(record.*Member);
}

template <class Record>
class FieldList {
 public:
  // `what` names the record in the error of a value that is not an object.
  FieldList(std::string_view what, std::vector<Field<Record>> fields, ReadRules rules = {})
      : what_(what), fields_(std::move(fields)), rules_(rules) {}

  std::string_view what() const { return what_; }
  const std::vector<Field<Record>>& fields() const { return fields_; }

  // Strict: `out` is replaced only when the whole record was read; otherwise RecordError.
  void read(const nlohmann::json& obj, Record& out) const {
    requireObject(obj, what_);
    Record record{};
    readOnto(obj, record);
    out = std::move(record);
  }

  // Strict, onto `out` as it is (for a record whose fields arrive in more than one object): the
  // fields of this list are read over what `out` holds. On RecordError `out` is half-read, so the
  // caller reads into a scratch record.
  void readOnto(const nlohmann::json& obj, Record& record) const {
    requireObject(obj, what_);
    for (const Field<Record>& f : fields_) {
      if (!f.read) continue;
      if (f.options.wrongKind == WrongKind::RefusesRecord) {
        readField(obj, f, record);
        continue;
      }
      try {
        readField(obj, f, record);
      } catch (const RecordError& e) {
        if (f.options.wrongKind == WrongKind::KeepsDefault) detail::logKeptDefault(what_, e);
      }
    }
    for (const Field<Record>& f : fields_) {
      if (!f.options.refusal) continue;
      if (std::string reason = f.options.refusal(record); !reason.empty())
        throw RecordError(std::string(f.key) + ": " + reason);
    }
  }

  // Lenient: every field from the payload by the Convert_* readers (an absent key reads as 0, false
  // or the empty text); never fails.
  Record readLenient(const PayloadMap& payload) const {
    Record record{};
    for (const Field<Record>& f : fields_) {
      if (f.readLenient) f.readLenient(payload, f.key, record);
    }
    return record;
  }

  // The record as a JSON object, its keys in the order of the list.
  Json write(const Record& record) const {
    Json out = Json::object();
    for (const Field<Record>& f : fields_) {
      if (!f.value || (f.options.writtenWhen && !f.options.writtenWhen(record))) continue;
      out[std::string(f.key)] = f.value(record);
    }
    return out;
  }

  // The record as form fields in the order of the list: texts as they are, other values as JSON.
  std::vector<std::pair<std::string, std::string>> writeForm(const Record& record) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Field<Record>& f : fields_) {
      if (!f.value || (f.options.writtenWhen && !f.options.writtenWhen(record))) continue;
      const Json value = f.value(record);
      out.emplace_back(std::string(f.key), value.is_string() ? value.get<std::string>() : value.dump());
    }
    return out;
  }

 private:
  void readField(const nlohmann::json& obj, const Field<Record>& f, Record& record) const {
    if (!rules_.exactKeys && !rules_.exactKinds && !rules_.allRequired) {
      f.read(obj, f.key, f.options.json, record);
      return;
    }
    const nlohmann::json* v = rules_.exactKeys ? detail::findExact(obj, f.key) : find(obj, f.key);
    if (!v || v->is_null()) {
      if (rules_.allRequired) throw RecordError(std::string(f.key) + ": missing");
      return;
    }
    if (rules_.exactKinds && f.readExact) {
      if (!f.readExact(*v, record)) throw RecordError(std::string(f.key) + ": of another kind");
      return;
    }
    f.read(obj, f.key, f.options.json, record);  // a present key is found as written first
  }

  std::string_view what_;
  std::vector<Field<Record>> fields_;
  ReadRules rules_;
};

// The generic readers and writers of a listed record.
template <ListedRecord Record>
void readRecord(const nlohmann::json& obj, Record& out) {
  fieldsOf(out).read(obj, out);
}
template <ListedRecord Record>
Json write(const Record& record) {
  return fieldsOf(record).write(record);
}
template <ListedRecord Record>
std::vector<std::pair<std::string, std::string>> writeForm(const Record& record) {
  return fieldsOf(record).writeForm(record);
}
template <ListedRecord Record>
Record readLenient(const PayloadMap& payload) {
  return fieldsOf(Record{}).readLenient(payload);
}

namespace detail {

template <class T>
void readValue(const nlohmann::json& obj, std::string_view key, JsonKind kind, T& out) {
  if constexpr (std::is_same_v<T, nlohmann::json>) {
    read(obj, key, out);
    checkJsonKind(out, key, kind);
  } else if constexpr (std::is_same_v<T, Json>) {
    nlohmann::json value;
    readValue(obj, key, kind, value);
    out = Json(value);
  } else if constexpr (ScalarReadable<T>) {
    read(obj, key, out);
  } else if constexpr (IsOptional<T>::value) {
    const nlohmann::json* v = find(obj, key);
    if (!v) return;
    if (v->is_null()) {
      out.reset();
      return;
    }
    typename IsOptional<T>::Value value{};
    readValue(obj, key, kind, value);
    out = std::move(value);
  } else if constexpr (IsVector<T>::value) {
    readList(obj, key, out);
  } else if constexpr (ListedRecord<T>) {
    const nlohmann::json* v = find(obj, key);
    if (!v || v->is_null()) return;
    if (!v->is_object()) throw RecordError(std::string(key) + ": expected an object");
    fieldsOf(out).read(*v, out);
  } else {
    fields::readRecord(obj, key, out);
  }
}

template <class T>
Json valueOf(const T& value) {
  if constexpr (IsOptional<T>::value) {
    return value ? valueOf(*value) : Json(nullptr);
  } else if constexpr (ListedRecord<T>) {
    return write(value);
  } else if constexpr (IsVector<T>::value && !std::is_arithmetic_v<typename IsVector<T>::Value>) {
    Json list = Json::array();
    for (const auto& element : value) list.push_back(valueOf(element));
    return list;
  } else if constexpr (std::is_same_v<T, nlohmann::json> || std::is_same_v<T, Json> || std::is_arithmetic_v<T> ||
                       std::is_same_v<T, std::string> || IsVector<T>::value) {
    return Json(value);
  } else {
    return Json(nlohmann::json(value));  // a record with its own to_json
  }
}

template <class T>
bool readExactValue(const nlohmann::json& value, T& out) {
  if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
    std::optional<T> n;
    if (value.is_number_unsigned()) {
      n = checkedInteger<T>(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
      n = checkedInteger<T>(value.get<std::int64_t>());
    } else if (value.is_number_float()) {
      n = checkedInteger<T>(value.get<double>());
    }
    if (!n) return false;
    out = *n;
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    if (std::is_same_v<T, float> && std::abs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<T>(d);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
  } else {
    static_assert(ListedRecord<T>);
    if (!value.is_object()) return false;
    fieldsOf(out).read(value, out);
    return true;
  }
}

template <class T>
void readLenientValue(const PayloadMap& payload, std::string_view key, T& out) {
  const PayloadValue* v = payload.find(key);
  if constexpr (std::is_same_v<T, std::int32_t>) {
    out = Convert_ToInt32(v);
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    out = Convert_ToInt64(v);
  } else if constexpr (std::is_same_v<T, bool>) {
    out = Convert_ToBoolean(v);
  } else if constexpr (std::is_same_v<T, double>) {
    out = Convert_ToDouble(v);
  } else if constexpr (std::is_same_v<T, float>) {
    out = static_cast<float>(Convert_ToDouble(v));
  } else if constexpr (std::is_same_v<T, std::string>) {
    out = Convert_ToString(v);
  } else {
    static_assert(std::is_same_v<T, std::vector<std::int32_t>>);
    out.clear();
    if (const PayloadList* list = v ? v->asList() : nullptr) {
      for (const auto& element : *list) out.push_back(Convert_ToInt32(&element));
    }
  }
}

}  // namespace detail

}  // namespace tess::link::fields

// Defines from_json and to_json of a listed record (its fieldsOf declared before), or only from_json.
#define TESS_RECORD_JSON(Record)                                                          \
  void from_json(const nlohmann::json& j, Record& v) { fieldsOf(v).read(j, v); }         \
  void to_json(nlohmann::json& j, const Record& v) { j = nlohmann::json(fieldsOf(v).write(v)); }
#define TESS_RECORD_FROM_JSON(Record) \
  void from_json(const nlohmann::json& j, Record& v) { fieldsOf(v).read(j, v); }
