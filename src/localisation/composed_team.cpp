// Getters of the team screens that compose their text from arguments or from the player's current
// team.

#include <utility>

#include <fmt/format.h>

#include "localisation/catalogue_pick.h"
#include "localisation/texts.h"

namespace tess::LanguageManager {
namespace {

std::function<std::optional<std::string>()>& currentTeamNameSource() {
  static std::function<std::optional<std::string>()> source;
  return source;
}

// The name of the player's team, or nothing while there is none to name.
std::optional<std::string> currentTeamName() {
  const auto& source = currentTeamNameSource();
  if (!source) return std::nullopt;
  std::optional<std::string> name = source();
  if (name && name->empty()) return std::nullopt;
  return name;
}

// Every occurrence of `from` in `text`, left to right and not overlapping, replaced by `to`. An
// empty `from` occurs nowhere.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (std::size_t found = text.find(from); found != std::string_view::npos;
       found = text.find(from, at)) {
    out.append(text.substr(at, found - at));
    out.append(to);
    at = found + from.size();
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace

void SetCurrentTeamNameSource(std::function<std::optional<std::string>()> source) {
  currentTeamNameSource() = std::move(source);
}

// The two sentences are separated by two spaces: a caller that passes two spaces puts the second on
// a line of its own.
std::string Team_Creation_ErrorMessage(std::string_view message) {
  const std::string_view rule =
      PickView("Լատինական այբուբեն, թվեր, նշաններ (-_ # *)։  Անվան տառերի քանակը պետք է լինի 4-ից 14",
               "Latin characters, digits and punctuation (-_#*).  Name length should be from 4 to 14",
               "Латинский алфавит, цифры и знаки (-_ # *).  Количество букв в названии должно быть "
               "от 4 до 14");
  return ReplaceAll(rule, message, std::string(message) + "\n");
}

std::string Team_LeaveDescription() {
  const std::optional<std::string> name = currentTeamName();
  switch (language()) {
    case Language::English:
      if (!name) return "Do you really want to leave the team? You won't be able to join this team again!";
      return fmt::format("Do you really want to leave {}? You won't be able to join this team again!",
                         *name);
    case Language::Russian:
      if (!name) {
        return "Вы действительно хотите уйти из команды? Вы не сможете снова присоединиться к этой "
               "команде!";
      }
      return fmt::format(
          "Вы действительно хотите уйти из {}? Вы не сможете снова присоединиться к этой команде!",
          *name);
    case Language::Armenian:
      break;
  }
  if (!name) {
    return "Դուք իսկապե՞ս ցանկանում եք դուրս գալ թիմից: Հետագայում չեք կարող նորից միանալ այս թիմին: ";
  }
  return fmt::format(
      "Դուք իսկապե՞ս ցանկանում եք դուրս գալ {} թիմից: Հետագայում չեք կարող նորից միանալ այս թիմին: ",
      *name);
}

std::string Team_Creation_JoiningCongratsDescription() {
  const std::optional<std::string> name = currentTeamName();
  switch (language()) {
    case Language::English:
      if (!name) return "You have successfully joined the team. Chat with teammates, play and win Battles!";
      return fmt::format(
          "You have successfully joined {}  team. Chat with teammates, play and win Battles!", *name);
    case Language::Russian:
      if (!name) {
        return "Вы успешно присоединились к команде. Общайтесь с товарищами по команде, играйте и "
               "выигрывайте битвы!";
      }
      return fmt::format(
          "Вы успешно присоединились к команде {}. Общайтесь с товарищами по команде, играйте и "
          "выигрывайте битвы!",
          *name);
    case Language::Armenian:
      break;
  }
  if (!name) {
    return "Դուք բարեհաջող կերպով միացել եք թիմին: Շփվե՛ք թիմակիցների հետ, խաղացե՛ք և հաղթե՛ք "
           "Մարտերում:";
  }
  return fmt::format(
      "Դուք բարեհաջող կերպով միացել եք {} թիմին: Շփվե՛ք թիմակիցների հետ, խաղացե՛ք և հաղթե՛ք "
      "Մարտերում:",
      *name);
}

// Every "---" of the text becomes the keyword the player searched for.
std::string Team_Search_ErrorMessage(std::string_view rep) {
  return ReplaceAll(PickView("--- բառով ոչինչ գտնված չէ", "Sorry, nothing found by keyword ---",
                             "Извините, по слову --- ничего не найдено"),
                    "---", rep);
}

}  // namespace tess::LanguageManager
