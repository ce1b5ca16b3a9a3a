#pragma once
// The client's own texts. Each getter returns its text in the current language (language.h) at
// the moment of the call; nothing is cached, so a call made right after a change of language
// already yields the new language. Getters without arguments hold three fixed texts; the others
// compose or choose their text from their arguments. Texts are UTF-8 and may hold the rich-text
// tags "<color=#RRGGBBAA>" ... "</color>" and "<b>" ... "</b>".

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tess::LanguageManager {

namespace TournamentCalculationsPopup {
// The kinds of line in the point calculation of a tournament game, numbered as the server numbers
// them.
enum class ItemType {
  opponentLeave = 0,
  capot = 1,
  win = 2,
  repiko = 3,
  bigRoom = 4,
  professionalRoom = 5,
  contraWon = 6,
  sniperPoint = 7,
  recontraWon = 8,
  ATrump = 9,
  roundWin = 10,
  opponentLoose = 11,
};
}  // namespace TournamentCalculationsPopup

// Exit_Text2 depends on the sign-in network of the session, read from this source each time: the
// numeric value of the settings' authorization type (None 0, OK 1, FB 2, Native 3, Apple 4, VK 5).
// Without a source the network counts as None.
void SetSignInKindSource(std::function<int()> source);

// Team_LeaveDescription and Team_Creation_JoiningCongratsDescription name the player's current team,
// read from this source each time. Without a source, or while it gives nothing or an empty name (the
// player is in no team), they give their sentence without a name.
void SetCurrentTeamNameSource(std::function<std::optional<std::string>()> source);

// The badge texts are kept as data, one entry per badge id, each with its three texts in the order of
// Language (Armenian, English, Russian): index them with the language itself. Texts sent by the
// server come in another order (Armenian, Russian, English; see ServerTextIndex): the two are never
// mixed.
using LanguageTexts = std::array<std::string_view, 3>;
struct BadgeTexts {
  std::string_view id;
  LanguageTexts texts;
};
// The text of the current language.
std::string_view InCurrentLanguage(const LanguageTexts& texts);
// The twenty badges, the same ids in the same order in all three: titles, tasks with "{0}" for the
// required count, and progress with "{0}" for the count reached ("sniper" and "don" hold no "{0}").
std::span<const BadgeTexts> badgeTitles();
std::span<const BadgeTexts> badgeDescriptions();
std::span<const BadgeTexts> badgeCompletedDescription();

// The getters, one row per text in the tables texts_*.inc, in catalogue order:
//   TEXT(Name, armenian, english, russian)        three fixed texts
//   UPPER_TEXT(Name, armenian, english, russian)  the same, the chosen text upper-cased at each call
//   FORMATTED_TEXT(Name, (parameters), (arguments), (sample arguments), armenian, english, russian)
//                                                 the arguments filled into the format of the
//                                                 language ("{}" in order, "{0}" by position)
//   COMPOSED_TEXT(Name, (parameters), (sample arguments))
//                                                 composed or chosen from its arguments by a function
//                                                 of composed_*.cpp or badge_texts.cpp
//   TEXT_OVERLOAD / COMPOSED_OVERLOAD(Name, "label", ...)
//                                                 the same for a getter that exists with and without
//                                                 arguments, the label telling the two apart in tests
// The sample arguments are those the tests call a getter with. Each reader of the tables defines the
// six row macros and includes texts_rows.inc, which undefines them.
#define TEXT(name, armenian, english, russian) std::string name();
#define UPPER_TEXT(name, armenian, english, russian) std::string name();
#define TEXT_OVERLOAD(name, label, armenian, english, russian) std::string name();
#define FORMATTED_TEXT(name, parameters, arguments, sample, armenian, english, russian) \
  std::string name parameters;
#define COMPOSED_TEXT(name, parameters, sample) std::string name parameters;
#define COMPOSED_OVERLOAD(name, label, parameters, sample) std::string name parameters;
#include "localisation/texts_rows.inc"

}  // namespace tess::LanguageManager
