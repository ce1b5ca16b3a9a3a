// Getters of the tournament screens that compose or choose their text from arguments.

#include <fmt/format.h>

#include "localisation/catalogue_pick.h"
#include "localisation/texts.h"

namespace tess::LanguageManager {

std::string Tournament_Unlock(int number) {
  switch (number) {
    case 0:
      return Pick("ՄՐՑՈՒՅԹԸ", "TOURNAMENT", "ТУРНИР");
    case 1:
      return PickUpperCased("Հասանելի", "Unlocks", "Доступен");
    case 2:
      // The caller upper-cases this piece where it shows it.
      return Pick("է", "on", "на");
    case 3:
      return PickUpperCased("մակարդակից", "level", "уровне");
    default:
      return {};
  }
}

// The column titles of the games list; the count is not part of the title.
std::string Tournament_GameList_Position(std::string_view /*count*/) {
  return Pick("Դիրք", "Position", "Позиция");
}

std::string Tournament_GameList_Reward(std::string_view /*count*/) {
  return Pick("Մրցանակ", "Reward", "Награда");
}

std::string Tournament_Place(int place) { return fmt::format("{} {}", place, Tournament_Place()); }

}  // namespace tess::LanguageManager
