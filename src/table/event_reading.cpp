/*
 * Turns loosely typed payload values into numbers, texts, lists and cards, and gathers what went
 * wrong on the way. Failures go to warn() and addFault(), which merge entries of the same prefixed
 * key, and the destructor writes the result: one line per warning, then a single error line for
 * all faults. Scopes share one prefix that they lengthen and cut back, so they must end in the
 * reverse order of their making. On a fault the container and card readers return nothing, while
 * the number readers carry on with 0.
 */
#include "table/event_reading.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "table/card_deserializer.h"

namespace tess::table {

namespace {

constexpr std::size_t kShownCharacters = 8;

}  // namespace

EventReader::EventReader(std::string_view event) : event_(event) {}

EventReader::~EventReader() {
  // A key read more than once, or a list read at once, says how many of its values failed.
  for (const Gathered& w : warnings_) {
    // Two failures in a list of five end in ", 2 of 5 values"; a single value leaves the counts
    // out.
    const std::string where = w.of == 1 ? fmt::format("{} {}", event_, w.key)
                                        : fmt::format("{} {}, {} of {} values", event_, w.key, w.count, w.of);
    link::LogExcepted(w.text, where);
  }
  // Failed conversions alone write no error line, as the warnings are already out.
  if (faults_.empty()) return;
  std::string line = event_ + ": ";
  for (std::size_t i = 0; i < faults_.size(); ++i) {
    const Gathered& f = faults_[i];
    if (i > 0) line += " | ";
    line += f.text;
    if (f.count > 1) line += fmt::format(" ({} times)", f.count);
  }
  Log::error("{}", line);
}

// Notes the prefix length before adding to it. Inside "hand." (5 characters) the key "cards" gives
// "hand.cards.", and the destructor cuts back to 5. An empty key adds nothing, and the cut then
// changes nothing.
EventReader::Scope::Scope(EventReader& reader, std::string_view key) : reader_(reader), restore_(reader.prefix_.size()) {
  if (!key.empty()) reader_.prefix_.append(key).push_back('.');
}

EventReader::Scope::~Scope() { reader_.prefix_.resize(restore_); }

std::string EventReader::name(std::string_view key) const { return fmt::format("\"{}{}\"", prefix_, key); }

// Keeps the text of the first fault under a key; later ones only raise its count. The prefix is
// part of the comparison, so the same inner key in two different scopes makes two clauses.
void EventReader::addFault(std::string_view key, std::string text) {
  const std::string named = prefix_ + std::string(key);
  for (Gathered& f : faults_) {
    if (f.key == named) {
      ++f.count;
      return;
    }
  }
  faults_.push_back(Gathered{named, std::move(text), 1});
}

// Adds up both numbers for a repeated key: 2 of 5 followed by 1 of 3 is written as 3 of 8, with
// the reason of the first.
void EventReader::warn(std::string_view key, std::string why, std::size_t failed, std::size_t of) {
  const std::string named = name(key);
  for (Gathered& w : warnings_) {
    if (w.key == named) {
      w.count += failed;
      w.of += of;
      return;
    }
  }
  warnings_.push_back(Gathered{named, std::move(why), failed, of});
}

const PayloadValue* EventReader::present(const PayloadMap& map, std::string_view key) {
  const PayloadValue* v = map.find(key);
  return v && !v->isNull() ? v : nullptr;
}

const char* EventReader::kindName(const PayloadValue& v) {
  if (v.isNull()) return "null";
  if (v.isBool()) return "a boolean";
  if (v.isInt()) return "an integer";
  if (v.isDouble()) return "a number";
  if (v.isText()) return "a text";
  if (v.isMap()) return "a dictionary";
  return "a list";
}

std::string EventReader::shown(const PayloadValue& value) {
  if (const std::string* text = value.asText()) {
    // A card letter is one character; anything longer is cut so a hostile frame cannot flood the log.
    if (text->size() <= kShownCharacters) return fmt::format("\"{}\"", *text);
    // A ten-letter text "ABCDEFGHIJ" appears as "ABCDEFGH...".
    return fmt::format("\"{}...\"", text->substr(0, kShownCharacters));
  }
  if (value.isInt() || value.isDouble() || value.isBool()) return link::toText(value);
  // Null, lists and dictionaries are named by kind only, so their contents stay out of the line.
  return kindName(value);
}

// ---- single values ------------------------------------------------------------------------------

int EventReader::Convert_ToInt32(const PayloadValue* value, std::string_view key) {
  std::string why;
  if (auto v = link::TryConvert_ToInt32(value, why)) return *v;
  warn(key, std::move(why));
  return 0;
}

int EventReader::Convert_ToInt32(const PayloadMap& map, std::string_view key) {
  return Convert_ToInt32(map.find(key), key);
}

double EventReader::Convert_ToDouble(const PayloadMap& map, std::string_view key) {
  std::string why;
  if (auto v = link::TryConvert_ToDouble(map.find(key), why)) return *v;
  warn(key, std::move(why));
  return 0.0;
}

bool EventReader::Convert_ToBoolean(const PayloadMap& map, std::string_view key) {
  std::string why;
  if (auto v = link::TryConvert_ToBoolean(map.find(key), why)) return *v;
  warn(key, std::move(why));
  return false;
}

// Goes through present(), so a key holding null reads like an absent one, and no warning is
// gathered here.
std::string EventReader::Convert_ToString(const PayloadMap& map, std::string_view key) {
  return link::Convert_ToString(present(map, key));
}

std::vector<int> EventReader::Convert_ToInt32s(const PayloadList& values, std::string_view key) {
  std::vector<int> out;
  out.reserve(values.size());
  std::string firstWhy;
  std::size_t failed = 0;
  for (const auto& v : values) {
    std::string why;
    if (auto i = link::TryConvert_ToInt32(&v, why)) {
      out.push_back(*i);
      continue;
    }
    // A failed entry keeps its place as 0, so entry i of the result still belongs to entry i of
    // the payload.
    out.push_back(0);
    if (failed++ == 0) firstWhy = std::move(why);
  }
  if (failed > 0) warn(key, std::move(firstWhy), failed, values.size());
  return out;
}

std::vector<std::string> EventReader::Convert_ToStrings(const PayloadList& values) {
  std::vector<std::string> out;
  out.reserve(values.size());
  for (const auto& v : values) out.push_back(link::Convert_ToString(v));
  return out;
}

// 15500 becomes 15.5. An unreadable time comes back as 0 seconds, with the warning from the
// integer reader.
float EventReader::seconds(const PayloadMap& map, std::string_view key) {
  return static_cast<float>(Convert_ToInt32(map, key)) / 1000.0f;
}

// ---- containers ---------------------------------------------------------------------------------

void EventReader::wrongKind(std::string_view key, const PayloadValue& got, std::string_view expected,
                            std::string_view step) {
  fault(key, "{} is {}, not {}; {} skipped", name(key), kindName(got), expected, step);
}

Container<PayloadList> EventReader::listAt(const PayloadMap& map, std::string_view key, std::string_view step) {
  const PayloadValue* v = present(map, key);
  // An absent key is no fault: the value is null and `wrongKind` stays false, which lets the
  // caller tell it from a key of another kind.
  if (!v) return {};
  if (const PayloadList* list = v->asList()) return {list, false};
  wrongKind(key, *v, "a list", step);
  return {nullptr, true};
}

Container<PayloadMap> EventReader::mapAt(const PayloadMap& map, std::string_view key, std::string_view step) {
  const PayloadValue* v = present(map, key);
  if (!v) return {};
  if (const PayloadMap* m = v->asMap()) return {m, false};
  wrongKind(key, *v, "a dictionary", step);
  return {nullptr, true};
}

// ---- cards --------------------------------------------------------------------------------------

std::optional<CardList> EventReader::cards(const PayloadList& letters, std::string_view key, CardCount count,
                                           std::string_view step) {
  const std::size_t n = letters.size();
  // The size is tested before anything is reserved or decoded, so an overlong list costs no more
  // than this comparison.
  if (n < count.min || n > count.max) {
    // A fixed count names the one size it accepts: 7 letters for a dealt hand read "holds 7 cards,
    // not 8". A range names the bound that was crossed: 5 letters for the trick so far read "more
    // than 4".
    if (count.min == count.max) {
      fault(key, "{} holds {} cards, not {}; {}", name(key), n, count.max, step);
    } else if (n > count.max) {
      fault(key, "{} holds {} cards, more than {}; {}", name(key), n, count.max, step);
    } else {
      fault(key, "{} holds {} cards, fewer than {}; {}", name(key), n, count.min, step);
    }
    return std::nullopt;
  }
  CardList out;
  out.reserve(n);
  std::array<bool, 32> seen{};
  for (const auto& entry : letters) {
    const std::string* text = entry.asText();
    const std::optional<Card> card = text ? CardDeserializer::decode(*text) : std::nullopt;
    if (!card) {
      fault(key, "{} holds {}, not a card letter; {}", name(key), shown(entry), step);
      return std::nullopt;
    }
    // Each card type takes 8 of the 32 slots, so type 2 with number 5 lands in slot 21. This needs
    // types 0 to 3 and numbers 0 to 7; a wider deck must enlarge the array and the factor
    // together.
    bool& twice = seen[static_cast<std::size_t>(8 * card->cardType + card->cardNumber)];
    if (twice) {
      fault(key, "{} holds {} twice; {}", name(key), shown(entry), step);
      return std::nullopt;
    }
    twice = true;
    out.push_back(*card);
  }
  return out;
}

std::optional<Card> EventReader::card(const PayloadMap& map, std::string_view key, std::string_view step) {
  const PayloadValue* letter = present(map, key);
  const std::string* text = letter ? letter->asText() : nullptr;
  if (auto c = text ? CardDeserializer::decode(*text) : std::nullopt) return c;
  // Reached by an absent key, a value that is no text and a text that does not decode; null is
  // reported as "missing" too.
  fault(key, "{} is {}, not a card letter; {}", name(key), letter ? shown(*letter) : "missing", step);
  return std::nullopt;
}

bool EventReader::sayer(const PayloadMap& map, std::string_view key, std::string_view userKey, std::string_view step,
                        int& user, bool& said) {
  const PayloadValue* v = present(map, key);
  // Returns success without writing to `user` or `said`, so the caller must give both a value
  // beforehand.
  if (!v) return true;
  if (const PayloadMap* named = v->asMap()) {
    // Lets a warning about the user name both keys, the outer one in front.
    auto scope = within(key);
    user = Convert_ToInt32(*named, userKey);
    // An unreadable user was read as 0 and therefore counts as not said, though the call still
    // succeeds.
    said = user != 0;
    return true;
  }
  if (const bool* b = v->asBool()) {
    user = 0;
    said = *b;
    return true;
  }
  wrongKind(key, *v, "a dictionary or a boolean", step);
  return false;
}

std::optional<int> EventReader::stateValue(const PayloadValue* value) {
  if (!value || value->isNull()) return std::nullopt;
  if (value->isInt() || value->isDouble()) {
    const double d = value->isInt() ? static_cast<double>(*value->asInt()) : *value->asDouble();
    // The range is tested on the double before converting, so 3000000000, NaN and infinity give
    // nothing.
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
    // Ten digits are enough for every int and can't overflow the long long below. "-2147483648"
    // passes because its sign isn't counted; "+", "12.5" and a zero-padded text of 11 digits are
    // refused.
    const bool integer = !digits.empty() && digits.size() <= 10 &&
                         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!integer) return std::nullopt;
    const long long parsed = std::stoll(std::string(s));
    // Ten digits can still exceed an int: 9999999999 parses but gives nothing.
    if (parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(parsed);
  }
  return std::nullopt;
}

}  // namespace tess::table
