// The getters with three fixed texts, defined from the rows of the catalogue's tables.

#include "localisation/texts.h"

#include "localisation/catalogue_pick.h"

namespace tess::LanguageManager {

#define TEXT(name, armenian, english, russian) \
  std::string name() { return Pick(armenian, english, russian); }
#define UPPER_TEXT(name, armenian, english, russian) \
  std::string name() { return PickUpperCased(armenian, english, russian); }
#define TEXT_OVERLOAD(name, label, armenian, english, russian) TEXT(name, armenian, english, russian)
#define COMPOSED_TEXT(name, parameters, sample)
#define COMPOSED_OVERLOAD(name, label, parameters, sample)
#include "localisation/texts_account.inc"
#include "localisation/texts_game.inc"
#include "localisation/texts_tournament.inc"
#include "localisation/texts_team.inc"
#include "localisation/texts_badges.inc"
#undef TEXT
#undef UPPER_TEXT
#undef TEXT_OVERLOAD
#undef COMPOSED_TEXT
#undef COMPOSED_OVERLOAD

}  // namespace tess::LanguageManager
