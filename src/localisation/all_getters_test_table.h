#pragma once
// Every getter of the catalogue, in catalogue order, from the rows of its tables (texts.h), with the
// rows' sample arguments where it takes any; a getter that exists with and without an argument is
// listed as both, under the labels of its rows.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/texts.h"

namespace tess::texts_test {

struct Getter {
  std::string_view name;
  std::function<std::string()> get;
};

inline const std::vector<Getter>& AllGetters() {
  using namespace tess::LanguageManager;
  static const std::vector<Getter> getters{
#define TEXT(name, armenian, english, russian) {#name, [] { return name(); }},
#define UPPER_TEXT(name, armenian, english, russian) TEXT(name, armenian, english, russian)
#define TEXT_OVERLOAD(name, label, armenian, english, russian) {label, [] { return name(); }},
#define FORMATTED_TEXT(name, parameters, arguments, sample, armenian, english, russian) \
  {#name, [] { return name sample; }},
#define COMPOSED_TEXT(name, parameters, sample) {#name, [] { return name sample; }},
#define COMPOSED_OVERLOAD(name, label, parameters, sample) {label, [] { return name sample; }},
#include "localisation/texts_rows.inc"
  };
  return getters;
}

// Every text of the getters that choose their text by a number, a badge id or a calculation line,
// one entry per choice, named after the getter and the choice.
inline const std::vector<Getter>& AllChosenTexts() {
  namespace lm = tess::LanguageManager;
  static const std::vector<Getter> texts = [] {
    std::vector<Getter> out;
    static std::deque<std::string> names;  // the entries' names point into these; a deque never moves them
    auto add = [&](std::string name, std::function<std::string()> get) {
      names.push_back(std::move(name));
      out.push_back({names.back(), std::move(get)});
    };
    for (int i = 1; i <= 7; ++i) add("VIP_Info_Text(" + std::to_string(i) + ")", [i] { return lm::VIP_Info_Text(i); });
    for (int i = 1; i <= 6; ++i)
      add("Gameplay_ChatDialogue(" + std::to_string(i) + ")", [i] { return lm::Gameplay_ChatDialogue(i); });
    for (int i = 0; i <= 3; ++i) add("Tournament_Unlock(" + std::to_string(i) + ")", [i] { return lm::Tournament_Unlock(i); });
    for (const auto& badge : lm::badgeTitles()) {
      const std::string id(badge.id);
      add("Badges_Title(" + id + ")", [id] { return lm::Badges_Title(id); });
      add("Badges_Description(" + id + ")", [id] { return lm::Badges_Description(id, 25); });
      add("Badges_CurrentAchievementInfo(" + id + ")", [id] { return lm::Badges_CurrentAchievementInfo(id, 3); });
    }
    for (int i = 0; i <= 11; ++i) {
      add("CalculationItem(" + std::to_string(i) + ")",
          [i] { return lm::CalculationItem(static_cast<lm::TournamentCalculationsPopup::ItemType>(i)); });
    }
    return out;
  }();
  return texts;
}

}  // namespace tess::texts_test
