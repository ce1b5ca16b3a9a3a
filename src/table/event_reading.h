#pragma once
// Reading the table's event payloads: keys that must hold a list or a dictionary, lists of card
// letters and of numbers, turn times and state values. Every fault is logged with the event's name
// and what the handler does about it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/payload.h"
#include "table/card.h"

namespace tess::table::reading {

using link::PayloadList;
using link::PayloadMap;
using link::PayloadValue;

// The value under `key`, or nullptr when the key is absent or holds null.
const PayloadValue* present(const PayloadMap& map, std::string_view key);

// The number or flag under `key`, read leniently (0 or false when absent or unreadable).
inline int i32(const PayloadMap& map, std::string_view key) { return link::Convert_ToInt32(map.find(key)); }
inline bool flag(const PayloadMap& map, std::string_view key) { return link::Convert_ToBoolean(map.find(key)); }

// A key that must hold a container: `value` is null when the key is absent (or null) and when it
// holds another kind (`wrongKind`, logged as "<event>: "<key>" is <kind>, not <expected>; <step> skipped").
template <class T>
struct Container {
  const T* value = nullptr;
  bool wrongKind = false;
};
Container<PayloadList> listAt(const PayloadMap& map, std::string_view key, std::string_view event,
                              std::string_view step);
Container<PayloadMap> mapAt(const PayloadMap& map, std::string_view key, std::string_view event, std::string_view step);

// Logs that `step` of `event` is skipped because `key` holds `got`, not `expected`.
void logWrongKind(std::string_view event, std::string_view key, const PayloadValue& got, std::string_view expected,
                  std::string_view step);
// "a text", "a list", ... for the log.
const char* kindName(const PayloadValue& value);

// The cards of a list of letters, in order; an entry that is not a card letter is left out (logged).
CardList cards(const PayloadList& letters, std::string_view where);
// The cards of a list of letters only when every entry is a card letter (else logged, nothing).
std::optional<CardList> allCards(const PayloadList& letters, std::string_view where);
// The entries that are card letters, as the letters themselves; the others are left out (logged).
std::vector<std::string> cardLetters(const PayloadList& letters, std::string_view where);

// The sayer of a contra or recontra of a closed (or rejoined) bazar: a dictionary names the user
// under `userKey` (0: nobody); a boolean only says whether it was said, and the user stays 0.
// False (logged, `step` skipped) for any other kind; an absent key leaves both outputs.
bool sayer(const PayloadMap& map, std::string_view key, std::string_view userKey, std::string_view event,
           std::string_view step, int& user, bool& said);

// Each entry read leniently as a 32-bit integer.
std::vector<int> ints(const PayloadList& values);
// Each entry as a text.
std::vector<std::string> texts(const PayloadList& values);

// A turn time: milliseconds read leniently, in seconds.
float seconds(const PayloadValue* milliseconds);

// A state value that must be a number (or an integer text): nothing for a missing key or any other
// value, such as a word.
std::optional<int> stateValue(const PayloadValue* value);

}  // namespace tess::table::reading
