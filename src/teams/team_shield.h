#pragma once
// A team's shield: three icons (left, right, bottom) and, on shields that have one, the name
// ribbon. A ribbon shows the league word (in the current language, following its changes) until a
// team name is set; a name stays whatever the language.
//
// Its template: the icon images "Left", "Right", "Bottom" and, optionally, "Ribbon/Name" (a text).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/render/sprites.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "teams/icon_sets.h"

namespace tess::teams {

class TeamShield : public scene::Component {
 public:
  void SetTeamName(const std::string& name);
  // The ribbon shows the league word (and follows the language) until a name is set.
  void ShowLeagueName();
  void SetIcons(const std::vector<render::SpriteHandle>& pictures);
  void SetIcon(ShieldIconPosition position, render::SpriteHandle picture);
  // The icons of a logo's ids, taken from the icon catalogue of this shield's world.
  void SetLogo(const std::vector<std::int32_t>& iconIds);
  void DisableIcons();

  bool hasRibbon() const { return static_cast<bool>(_curvedText); }
  std::string nameText() const;
  bool iconShown(ShieldIconPosition position) const;
  std::string iconName(ShieldIconPosition position) const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  std::array<scene::Handle<scene::Image>, 3> _icons;
  scene::Handle<scene::Text> _curvedText;
  bool showsLeague_ = true;
  Subscription languageChange_;
};

}  // namespace tess::teams
