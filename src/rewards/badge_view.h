#pragma once
// The picture of one badge (Badge) and its look table (BadgeConfig): a shield of the level's
// colour between a back and a front ribbon (gold at level 5, red below), the badge's logo tinted
// by the level and placed at the badge's own offset, and as many stars on the ribbon as the level.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/types.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::rewards {

struct BadgeIcon {
  std::string type;    // the badge id
  std::string sprite;  // its logo picture
};

// The shared look of every badge: its pictures by sprite name, its tints and its two position tables.
struct BadgeConfig {
  std::string ribbonBackYellow = "badge/ribbon_back_yellow", ribbonBackRed = "badge/ribbon_back_red";
  std::string ribbonFrontYellow = "badge/ribbon_front_yellow", ribbonFrontRed = "badge/ribbon_front_red";
  std::vector<std::string> shields;   // five, index level - 1
  std::vector<BadgeIcon> icons;       // one per badge id
  std::vector<render::Color> colors;  // five logo tints, index level - 1
  std::map<int, std::vector<scene::Vec2>> StarPositions;
  std::map<std::string, scene::Vec2, std::less<>> LogoPositions;

  static const BadgeConfig& shared();
  // The twenty badge ids in the server's order.
  static const std::vector<std::string>& badgeIds();

  // The logo of the one icon of this id; "" (logged) when there is none or more than one.
  std::string GetBadgeIcon(std::string_view type) const;
};

class Badge : public scene::Component {
 public:
  // Draws the badge; `level` 1 to 5 (anything else is logged and changes nothing).
  void Initialize(int level, const std::string& badgeType);
  int Level() const { return level_; }
  const std::string& Type() const { return type_; }
  scene::Node* rectTransform() const { return &node(); }

  std::string GetRibbonBackByLevel(int level) const;
  std::string GetRibbonFrontByLevel(int level) const;

  // The enabled stars (for the views' checks).
  int shownStars() const;
  scene::Vec2 logoPosition() const;

  const BadgeConfig* _badgeConfig = &BadgeConfig::shared();

 protected:
  void onCreated() override;

 private:
  // Finds its parts; also before its node is first active (a picture made in a hidden row).
  void bind();
  bool bound_ = false;
  scene::Handle<scene::Image> _shield, _ribbonBack, _ribbonFront, _logo;
  std::vector<scene::Handle<scene::Image>> _stars;
  int level_ = 0;
  std::string type_;
};

void registerBadgeView(scene::ComponentRegistry& registry);

}  // namespace tess::rewards
