/*
 * Draws one badge from a look table: the level picks the shield, ribbons, logo tint and star
 * layout, and the badge id picks the logo and its offset. The shared table is built on first use
 * and handed out as const. Initialize checks the level and the id before it touches an image, so a
 * refused call leaves the former picture whole. A new badge needs its id in badgeIds() and, unless
 * its logo belongs at (0, 0), an entry in LogoPositions.
 */
#include "rewards/badge_view.h"

#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"

namespace tess::rewards {

const std::vector<std::string>& BadgeConfig::badgeIds() {
  static const std::vector<std::string> ids{"napoleon",     "chiefAccountant", "godOfMars",      "kingOfCapot", "luckyThree",
                                            "pensioner",    "hasher",          "fourWarriors",   "superBlot",   "sniper",
                                            "opposition",   "butcher",         "shadowAttack",   "don",         "greateVictory",
                                            "playTournament", "playBig",       "playProf",       "winTournament", "noTrump"};
  return ids;
}

const BadgeConfig& BadgeConfig::shared() {
  // The lambda fills the table once, on the first call; the reference then stays valid until the
  // program ends, which lets each Badge keep a plain pointer to it.
  static const BadgeConfig config = [] {
    BadgeConfig c;
    for (int i = 1; i <= 5; ++i) c.shields.push_back("badge/shield" + std::to_string(i));
    // The id is also the end of the sprite name: "sniper" becomes "badge/logo/sniper". Its
    // spelling must therefore match the picture and the key in LogoPositions exactly.
    for (const std::string& id : badgeIds()) c.icons.push_back({id, "badge/logo/" + id});
    c.colors = {render::Color::rgb(0xF3C89A), render::Color::rgb(0xF4F6FA), render::Color::rgb(0xFFE27A),
                render::Color::rgb(0xB8FFD9), render::Color::rgb(0xFFE9FF)};
    // The length of a level's list decides how many stars are shown. Neighbours are 25 apart and
    // centred on x = 0, so two stars stand at -12.5 and 12.5, and five run from -50 to 50.
    c.StarPositions = {{1, {{0, 4}}},
                       {2, {{-12.5f, 3}, {12.5f, 3}}},
                       {3, {{-25, 3}, {0, 4}, {25, 3}}},
                       {4, {{-37.5f, 1}, {-12.5f, 3}, {12.5f, 3}, {37.5f, 1}}},
                       {5, {{-50, 1}, {-25, 3}, {0, 4}, {25, 3}, {50, 1}}}};
    c.LogoPositions = {{"napoleon", {0, 20}},         {"chiefAccountant", {0, 20}},   {"godOfMars", {7.5f, 24}},
                       {"kingOfCapot", {0, 27}},      {"luckyThree", {0, 27}},        {"pensioner", {3.5f, 23}},
                       {"hasher", {0, 23}},           {"fourWarriors", {0, 23}},      {"superBlot", {0, 20}},
                       {"sniper", {0, 27}},           {"opposition", {0, 23}},        {"butcher", {0, 27}},
                       {"shadowAttack", {7, 23}},     {"don", {4.5f, 27.6f}},         {"greateVictory", {0, 27}},
                       {"playTournament", {-1.5f, 26.5f}}, {"playBig", {-1.5f, 26.5f}}, {"playProf", {-1.5f, 26.5f}},
                       {"winTournament", {0, 20}},    {"noTrump", {0, 20}}};
    return c;
  }();
  return config;
}

// Goes through the whole list even after a match, since only that reveals a second icon of the
// same id. The blank result makes Initialize refuse the badge.
std::string BadgeConfig::GetBadgeIcon(std::string_view type) const {
  const BadgeIcon* found = nullptr;
  for (const BadgeIcon& icon : icons) {
    if (icon.type != type) continue;
    if (found) {
      Log::error("badges: two logos for the badge \"{}\"", type);
      return {};
    }
    found = &icon;
  }
  if (!found) {
    Log::error("badges: no logo for the badge \"{}\"", type);
    return {};
  }
  return found->sprite;
}

namespace {

scene::Handle<scene::Image> imageAt(scene::Node& root, std::string_view path) {
  scene::Node* n = root.find(path);
  scene::Image* image = n ? n->getComponent<scene::Image>() : nullptr;
  if (!image) Log::error("badge: the template \"{}\" has no image \"{}\"", root.name(), path);
  return scene::Handle<scene::Image>(image);
}

}  // namespace

void Badge::onCreated() { bind(); }

// The guard keeps _stars at five entries; a second pass would append five more handles to the same
// images.
void Badge::bind() {
  if (bound_) return;
  bound_ = true;
  scene::Node& root = node();
  _ribbonBack = imageAt(root, "RibbonBack");
  _shield = imageAt(root, "Shield");
  _logo = imageAt(root, "Shield/Logo");
  _ribbonFront = imageAt(root, "RibbonFront");
  // A star that is not found is still added as an empty handle, so the others keep the index that
  // pairs them with their position.
  for (int i = 0; i < 5; ++i) _stars.push_back(imageAt(root, "RibbonFront/Stars/Star" + std::to_string(i)));
}

std::string Badge::GetRibbonBackByLevel(int level) const {
  return level == 5 ? _badgeConfig->ribbonBackYellow : _badgeConfig->ribbonBackRed;
}

std::string Badge::GetRibbonFrontByLevel(int level) const {
  return level == 5 ? _badgeConfig->ribbonFrontYellow : _badgeConfig->ribbonFrontRed;
}

void Badge::Initialize(int level, const std::string& badgeType) {
  bind();
  const BadgeConfig& config = *_badgeConfig;
  // The sizes are checked along with the level because shields and colors are both indexed with
  // level - 1 below, without a further test.
  if (level < 1 || level > 5 || config.shields.size() < 5 || config.colors.size() < 5) {
    Log::error("badge: level {} of \"{}\" cannot be drawn", level, badgeType);
    return;
  }
  // Looked up before level_ and type_ are set, so an unknown id changes neither the fields nor the
  // picture.
  const std::string logo = config.GetBadgeIcon(badgeType);
  if (logo.empty()) return;
  level_ = level;
  type_ = badgeType;
  const auto index = static_cast<std::size_t>(level - 1);
  if (scene::Image* s = _shield.get()) s->setSpriteByName(config.shields[index]);
  if (scene::Image* r = _ribbonBack.get()) r->setSpriteByName(GetRibbonBackByLevel(level));
  if (scene::Image* r = _ribbonFront.get()) r->setSpriteByName(GetRibbonFrontByLevel(level));
  if (scene::Image* l = _logo.get()) {
    l->setSpriteByName(logo);
    l->setColor(config.colors[index]);
    // Must follow setSpriteByName, as the size is read from the sprite just set; without a sprite
    // the node keeps its former size.
    if (const auto& sprite = l->sprite()) l->node().transform().setSizeDelta({sprite->size().x, sprite->size().y});
    const auto at = config.LogoPositions.find(badgeType);
    l->node().transform().setAnchoredPosition(at == config.LogoPositions.end() ? scene::Vec2{} : at->second);
  }
  // All stars go off first, so a badge redrawn from level 5 to level 2 does not keep three old
  // ones.
  for (const auto& star : _stars)
    if (scene::Image* s = star.get()) s->node().setActive(false);
  const auto positions = config.StarPositions.find(level);
  if (positions == config.StarPositions.end()) return;
  // Bounded by both lists: a longer position list cannot run past the stars that exist.
  for (std::size_t i = 0; i < positions->second.size() && i < _stars.size(); ++i) {
    scene::Image* s = _stars[i].get();
    if (!s) continue;
    s->node().transform().setAnchoredPosition(positions->second[i]);
    s->node().setActive(true);
  }
}

// Looks at each star's own switch, so the count is also right while the badge sits in a hidden
// row.
int Badge::shownStars() const {
  int n = 0;
  for (const auto& star : _stars)
    if (const scene::Image* s = star.get(); s && s->node().activeSelf()) ++n;
  return n;
}

scene::Vec2 Badge::logoPosition() const {
  const scene::Image* l = _logo.get();
  return l ? l->node().transform().anchoredPosition() : scene::Vec2{};
}

void registerBadgeView(scene::ComponentRegistry& registry) { registry.add<Badge>("Badge"); }

}  // namespace tess::rewards
