#pragma once
// Chooses a getter's text for the current language; shared by the catalogue's source files.

#include <string>
#include <string_view>

#include "localisation/language.h"
#include "localisation/text_case.h"

namespace tess::LanguageManager {

inline std::string_view PickView(std::string_view armenian, std::string_view english,
                                 std::string_view russian) {
  switch (language()) {
    case Language::English:
      return english;
    case Language::Russian:
      return russian;
    case Language::Armenian:
      break;
  }
  return armenian;
}

inline std::string Pick(std::string_view armenian, std::string_view english,
                        std::string_view russian) {
  return std::string(PickView(armenian, english, russian));
}

// The chosen text upper-cased at each call.
inline std::string PickUpperCased(std::string_view armenian, std::string_view english,
                                  std::string_view russian) {
  return UpperCase(PickView(armenian, english, russian));
}

}  // namespace tess::LanguageManager
