#pragma once
// The catalogue of the team logo icons: four sets of twenty, each icon an id and its picture. Ids
// are grouped by set: 1 to 20 main, 21 to 40 brutal, 41 to 60 gentlemen, from 61 cool. The pictures
// are the procedural "team/icon/<id>" sprites of the registry the catalogue is built from.

#include <cstdint>
#include <vector>

#include "platform/render/sprites.h"

namespace tess::teams {

enum class SetType : std::int32_t { Main = 1, Brutal = 2, Gentlemen = 3, Cool = 4 };
enum class ShieldIconPosition : std::int32_t { Left = 0, Right = 1, Bottom = 2 };

struct ShieldIconData {
  std::int32_t id = 0;
  render::SpriteHandle sprite;
};

class IconSets {
 public:
  static constexpr int kIconsPerSet = 20;

  // The catalogue of the icons `sprites` holds; an icon it lacks is left out (and logged).
  explicit IconSets(const render::SpriteRegistry& sprites);

  // Each a copy of its list.
  std::vector<ShieldIconData> MainSet() const { return _mainSet; }
  std::vector<ShieldIconData> BrutalSet() const { return _brutalSet; }
  std::vector<ShieldIconData> GentlemenSet() const { return _gentlemenSet; }
  std::vector<ShieldIconData> CoolSet() const { return _coolSet; }

  // The picture of `iconId`, chosen by its range; none (logged) for an id the catalogue lacks.
  render::SpriteHandle GetIconById(std::int32_t iconId) const;
  // The pictures of a logo, in position order; an unknown id gives an empty picture there.
  std::vector<render::SpriteHandle> IconsOf(const std::vector<std::int32_t>& logo) const;

 private:
  const std::vector<ShieldIconData>& setOf(std::int32_t iconId) const;

  std::vector<ShieldIconData> _mainSet, _brutalSet, _gentlemenSet, _coolSet;
};

}  // namespace tess::teams
