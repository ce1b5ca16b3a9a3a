#include "table/event_reading.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "table/card_deserializer.h"

namespace tess::table::reading {

const PayloadValue* present(const PayloadMap& map, std::string_view key) {
  const PayloadValue* v = map.find(key);
  return v && !v->isNull() ? v : nullptr;
}

const char* kindName(const PayloadValue& v) {
  if (v.isNull()) return "null";
  if (v.isBool()) return "a boolean";
  if (v.isInt()) return "an integer";
  if (v.isDouble()) return "a number";
  if (v.isText()) return "a text";
  if (v.isMap()) return "a dictionary";
  return "a list";
}

void logWrongKind(std::string_view event, std::string_view key, const PayloadValue& got, std::string_view expected,
                  std::string_view step) {
  Log::error("{}: \"{}\" is {}, not {}; {} skipped", event, key, kindName(got), expected, step);
}

Container<PayloadList> listAt(const PayloadMap& map, std::string_view key, std::string_view event,
                              std::string_view step) {
  const PayloadValue* v = present(map, key);
  if (!v) return {};
  if (const PayloadList* list = v->asList()) return {list, false};
  logWrongKind(event, key, *v, "a list", step);
  return {nullptr, true};
}

Container<PayloadMap> mapAt(const PayloadMap& map, std::string_view key, std::string_view event,
                            std::string_view step) {
  const PayloadValue* v = present(map, key);
  if (!v) return {};
  if (const PayloadMap* m = v->asMap()) return {m, false};
  logWrongKind(event, key, *v, "a dictionary", step);
  return {nullptr, true};
}

namespace {

std::optional<Card> cardOf(const PayloadValue& entry) {
  const std::string* text = entry.asText();
  return text ? CardDeserializer::decode(*text) : std::nullopt;
}

void logNotACard(const PayloadValue& entry, std::string_view where, std::string_view outcome) {
  if (const std::string* text = entry.asText()) {
    // A letter is one character; anything longer is cut so a hostile frame cannot flood the log.
    Log::error("{}: \"{}\" is not a card letter; {}", where, text->substr(0, 8), outcome);
  } else {
    Log::error("{}: {} is not a card letter; {}", where, kindName(entry), outcome);
  }
}

}  // namespace

CardList cards(const PayloadList& letters, std::string_view where) {
  CardList out;
  out.reserve(letters.size());
  for (const auto& entry : letters) {
    if (auto card = cardOf(entry)) {
      out.push_back(*card);
    } else {
      logNotACard(entry, where, "left out");
    }
  }
  return out;
}

std::optional<CardList> allCards(const PayloadList& letters, std::string_view where) {
  CardList out;
  out.reserve(letters.size());
  for (const auto& entry : letters) {
    auto card = cardOf(entry);
    if (!card) {
      logNotACard(entry, where, "the list is not used");
      return std::nullopt;
    }
    out.push_back(*card);
  }
  return out;
}

std::vector<std::string> cardLetters(const PayloadList& letters, std::string_view where) {
  std::vector<std::string> out;
  out.reserve(letters.size());
  for (const auto& entry : letters) {
    if (cardOf(entry)) {
      out.push_back(*entry.asText());
    } else {
      logNotACard(entry, where, "left out");
    }
  }
  return out;
}

bool sayer(const PayloadMap& map, std::string_view key, std::string_view userKey, std::string_view event,
           std::string_view step, int& user, bool& said) {
  const PayloadValue* v = present(map, key);
  if (!v) return true;
  if (const PayloadMap* named = v->asMap()) {
    user = link::Convert_ToInt32(named->find(userKey));
    said = user != 0;
    return true;
  }
  if (const bool* b = v->asBool()) {
    user = 0;
    said = *b;
    return true;
  }
  logWrongKind(event, key, *v, "a dictionary or a boolean", step);
  return false;
}

std::vector<int> ints(const PayloadList& values) {
  std::vector<int> out;
  out.reserve(values.size());
  for (const auto& v : values) out.push_back(link::Convert_ToInt32(v));
  return out;
}

std::vector<std::string> texts(const PayloadList& values) {
  std::vector<std::string> out;
  out.reserve(values.size());
  for (const auto& v : values) out.push_back(link::Convert_ToString(v));
  return out;
}

float seconds(const PayloadValue* milliseconds) {
  return static_cast<float>(link::Convert_ToInt32(milliseconds)) / 1000.0f;
}

std::optional<int> stateValue(const PayloadValue* value) {
  if (!value || value->isNull()) return std::nullopt;
  if (value->isInt() || value->isDouble()) {
    const double d = value->isInt() ? static_cast<double>(*value->asInt()) : *value->asDouble();
    if (std::isfinite(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) {
      return link::Convert_ToInt32(value);
    }
    return std::nullopt;
  }
  if (const std::string* text = value->asText()) {
    std::string_view s = *text;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    std::string_view digits = s;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    const bool integer = !digits.empty() && digits.size() <= 10 &&
                         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!integer) return std::nullopt;
    const long long parsed = std::stoll(std::string(s));
    if (parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(parsed);
  }
  return std::nullopt;
}

}  // namespace tess::table::reading
