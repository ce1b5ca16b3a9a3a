/*
 * Sorts the registry's team icons into four lists once, at construction, and answers lookups by
 * choosing a list from the id's range and scanning it.
 */
#include "teams/icon_sets.h"

#include <string>

#include "platform/core/log.h"

namespace tess::teams {

IconSets::IconSets(const render::SpriteRegistry& sprites) {
  std::vector<ShieldIconData>* sets[] = {&_mainSet, &_brutalSet, &_gentlemenSet, &_coolSet};
  for (int set = 0; set < 4; ++set) {
    for (int i = 1; i <= kIconsPerSet; ++i) {
      // Ids run on from set to set and start at 1: set 2 with i 5 gives 45, a gentlemen icon.
      const std::int32_t id = set * kIconsPerSet + i;
      render::SpriteHandle sprite = sprites.find("team/icon/" + std::to_string(id));
      if (!sprite) {
        Log::error("teams: the icon catalogue has no picture for icon {}", id);
        continue;
      }
      sets[set]->push_back({id, std::move(sprite)});
    }
  }
}

const std::vector<ShieldIconData>& IconSets::setOf(std::int32_t iconId) const {
  // These bounds repeat the constructor's numbering, so they must change with kIconsPerSet. An id
  // below 1 or above 80 still gets a list, but the scan finds nothing there.
  if (iconId <= 20) return _mainSet;
  if (iconId <= 40) return _brutalSet;
  if (iconId <= 60) return _gentlemenSet;
  return _coolSet;
}

render::SpriteHandle IconSets::GetIconById(std::int32_t iconId) const {
  for (const ShieldIconData& icon : setOf(iconId)) {
    if (icon.id == iconId) return icon.sprite;
  }
  Log::error("teams: no icon {} in the catalogue", iconId);
  return nullptr;
}

std::vector<render::SpriteHandle> IconSets::IconsOf(const std::vector<std::int32_t>& logo) const {
  std::vector<render::SpriteHandle> pictures;
  pictures.reserve(logo.size());
  for (std::int32_t id : logo) pictures.push_back(GetIconById(id));
  return pictures;
}

}  // namespace tess::teams
