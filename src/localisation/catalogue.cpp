// The getters with fixed texts and those that fill their arguments into one format per language,
// defined from the rows of the catalogue's tables (texts.h).

#include "localisation/texts.h"

#include <fmt/format.h>

#include "localisation/catalogue_pick.h"

namespace tess::LanguageManager {

// Removes the brackets around a row's argument list. A list such as (a, b) must travel as one
// macro argument, since bare commas would split it; put after this name it turns into a, b for the
// fmt::format call.
#define TESS_WITHOUT_PARENTHESES(...) __VA_ARGS__

// Defines a getter without parameters. The string columns run Armenian, English, Russian and go to
// Pick in that order.
#define TEXT(name, armenian, english, russian) \
  std::string name() { return Pick(armenian, english, russian); }
#define UPPER_TEXT(name, armenian, english, russian) \
  std::string name() { return PickUpperCased(armenian, english, russian); }
// The label is dropped here, so the getter comes out the same as from a TEXT row.
#define TEXT_OVERLOAD(name, label, armenian, english, russian) TEXT(name, armenian, english, russian)
// The parameters column brings its own brackets and the sample is not used in the definition.
// Armenian leaves the switch by break and shares the last return with any value outside the three
// enumerators, so a string is returned on every path. All three formats receive the same
// arguments, so none may refer to an argument the row does not list.
#define FORMATTED_TEXT(name, parameters, arguments, sample, armenian, english, russian) \
  std::string name parameters {                                                        \
    switch (language()) {                                                              \
      case Language::English:                                                          \
        return fmt::format(english, TESS_WITHOUT_PARENTHESES arguments);               \
      case Language::Russian:                                                          \
        return fmt::format(russian, TESS_WITHOUT_PARENTHESES arguments);               \
      case Language::Armenian:                                                         \
        break;                                                                         \
    }                                                                                  \
    return fmt::format(armenian, TESS_WITHOUT_PARENTHESES arguments);                  \
  }
// Expands to nothing, so these rows define no getter here; the macro must still exist before the
// rows are included.
#define COMPOSED_TEXT(name, parameters, sample)
#define COMPOSED_OVERLOAD(name, label, parameters, sample)
#include "localisation/texts_rows.inc"

#undef TESS_WITHOUT_PARENTHESES

}  // namespace tess::LanguageManager
