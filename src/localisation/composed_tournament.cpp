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

std::string Tournament_History_PlayedGames(int count) {
  return fmt::format("{}{}", count,
                     PickView(" խաղացած մրցույթ", " Played Tournaments", " сыгранных турниров"));
}

// The column titles of the games list; the count is not part of the title.
std::string Tournament_GameList_Position(std::string_view /*count*/) {
  return Pick("Դիրք", "Position", "Позиция");
}

std::string Tournament_GameList_Reward(std::string_view /*count*/) {
  return Pick("Մրցանակ", "Reward", "Награда");
}

std::string Tournament_Unlock_Level(int level) {
  switch (language()) {
    case Language::English:
      return fmt::format("UNLOCKS ON LEVEL {}", level);
    case Language::Russian:
      return fmt::format("ДОСТУПЕН НА {} УРОВНЕ", level);
    case Language::Armenian:
      break;
  }
  return fmt::format("ՀԱՍԱՆԵԼԻ Է {}-ՐԴ ԽԱՂԱՄԱԿԱՐԴԱԿԻՑ", level);
}

std::string Tournament_Access_Level(int level) {
  switch (language()) {
    case Language::English:
      return fmt::format("Get access to Tournament all features after level {}", level);
    case Language::Russian:
      return fmt::format("Получи доступ к турниру после {} уровня", level);
    case Language::Armenian:
      break;
  }
  return fmt::format("Մրցաշարը հասանելի է {}-րդ խաղամակարդակից", level);
}

std::string Tournament_VIP_Month(int month) {
  return fmt::format("{}{}", month, PickView(" Ամիս VIP", " Month VIP", " Месяц VIP"));
}

std::string Tournament_Place(int place) { return fmt::format("{} {}", place, Tournament_Place()); }

}  // namespace tess::LanguageManager
