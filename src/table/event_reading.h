#pragma once
// Reading one table event's payload: the lenient readers of numbers, flags and texts, the keys that
// must hold a list or a dictionary, lists of card letters taken whole or not at all, turn times and
// state values.
//
// A handler reads its event through one EventReader. The reader gathers the event's faults and,
// when it goes (at the end of the handler), writes them as one error line that names the event and
// each key: "PLAYED_CARD: "hand.cards" holds "G", not a card letter; the trick skipped". Faults
// under the same key (the entries of a long list) make one clause with their count, so no payload
// can write more lines than the handler reads keys. A value the lenient readers cannot convert is
// one warning per key, "EXCEPTED:: <reason> (<event> "<key>")", read as 0, false or the empty text.
//
// Keys read while a `within` scope lives are named with that scope's key in front ("hand.cards").

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "link/payload.h"
#include "table/card.h"

namespace tess::table {

using link::PayloadList;
using link::PayloadMap;
using link::PayloadValue;

// How many cards a list of card letters may hold. No list may name a card twice.
struct CardCount {
  std::size_t min = 0;
  std::size_t max = 0;
};
// A new deal: the whole hand.
inline constexpr CardCount kDealtHand{8, 8};
// A hand in play (a rejoin), the cards the player may play, the cards of one announcement.
inline constexpr CardCount kHeldCards{0, 8};
// A closed trick.
inline constexpr CardCount kClosedTrick{4, 4};
// The trick on the board, open or closed.
inline constexpr CardCount kTrickSoFar{0, 4};

// A key that must hold a container: `value` is null when the key is absent (or null) and when it
// holds another kind (`wrongKind`, a fault of the event).
template <class T>
struct Container {
  const T* value = nullptr;
  bool wrongKind = false;
};

class EventReader {
 public:
  explicit EventReader(std::string_view event);
  // Writes the event's faults and warnings.
  ~EventReader();
  EventReader(const EventReader&) = delete;
  EventReader& operator=(const EventReader&) = delete;

  const std::string& event() const { return event_; }
  // Whether any fault was reported so far.
  bool faulty() const { return !faults_.empty(); }

  // Keys read while the scope lives are named "<key>.<inner key>".
  class Scope {
   public:
    Scope(EventReader& reader, std::string_view key);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    EventReader& reader_;
    std::size_t restore_;
  };
  [[nodiscard]] Scope within(std::string_view key) { return Scope(*this, key); }

  // The value under `key`, or nullptr when the key is absent or holds null.
  static const PayloadValue* present(const PayloadMap& map, std::string_view key);

  // The lenient readers: 0, false or the empty text when absent, null or unreadable (a warning).
  int Convert_ToInt32(const PayloadMap& map, std::string_view key);
  int Convert_ToInt32(const PayloadValue* value, std::string_view key);
  double Convert_ToDouble(const PayloadMap& map, std::string_view key);
  bool Convert_ToBoolean(const PayloadMap& map, std::string_view key);
  std::string Convert_ToString(const PayloadMap& map, std::string_view key);
  // Each entry of the list found under `key`, read leniently; one warning for the whole list.
  std::vector<int> Convert_ToInt32s(const PayloadList& values, std::string_view key);
  std::vector<std::string> Convert_ToStrings(const PayloadList& values);
  // A turn time: milliseconds read leniently, in seconds.
  float seconds(const PayloadMap& map, std::string_view key);

  Container<PayloadList> listAt(const PayloadMap& map, std::string_view key, std::string_view step);
  Container<PayloadMap> mapAt(const PayloadMap& map, std::string_view key, std::string_view step);
  // `step` is skipped because `key` holds `got`, not `expected`.
  void wrongKind(std::string_view key, const PayloadValue& got, std::string_view expected, std::string_view step);

  // The cards of a list of letters, in order, when every entry is a card letter, no card comes
  // twice and the count is within `count`; otherwise nothing, and `step` is the fault's outcome
  // ("the deal refused").
  std::optional<CardList> cards(const PayloadList& letters, std::string_view key, CardCount count,
                                std::string_view step);
  // The card of one letter under `key`; nothing (a fault) when it is missing or no card letter.
  std::optional<Card> card(const PayloadMap& map, std::string_view key, std::string_view step);

  // The sayer of a contra or recontra of a closed (or rejoined) bazar: a dictionary names the user
  // under `userKey` (0: nobody); a boolean only says whether it was said, and the user stays 0.
  // False (a fault, `step` skipped) for any other kind; an absent key leaves both outputs.
  bool sayer(const PayloadMap& map, std::string_view key, std::string_view userKey, std::string_view step, int& user,
             bool& said);

  // A state value that must be a number (or an integer text): nothing for a missing key or any
  // other value, such as a word.
  static std::optional<int> stateValue(const PayloadValue* value);

  // Any other fault of the event, as a clause of its line; `key` groups faults of the same key.
  template <class... Args>
  void fault(std::string_view key, fmt::format_string<Args...> text, Args&&... args) {
    addFault(key, fmt::format(text, std::forward<Args>(args)...));
  }
  // `key` as the line names it: quoted, with the scopes' keys in front.
  std::string name(std::string_view key) const;
  // The kind of a value for a fault: "a text", "a list", ...
  static const char* kindName(const PayloadValue& value);
  // A text of the payload as a fault shows it: quoted, cut to a few characters.
  static std::string shown(const PayloadValue& value);

 private:
  struct Gathered {
    std::string key;
    std::string text;
    std::size_t count = 1;  // faults or failed values
    std::size_t of = 1;     // values read (warnings)
  };
  void addFault(std::string_view key, std::string text);
  void warn(std::string_view key, std::string why, std::size_t failed = 1, std::size_t of = 1);

  std::string event_;
  std::string prefix_;
  std::vector<Gathered> faults_;
  std::vector<Gathered> warnings_;
};

}  // namespace tess::table
