/*
 * Keeps a shield's three icons and its optional ribbon text in step with what callers set.
 * onCreated looks the child nodes up once and keeps handles; the other methods skip a part whose
 * handle is empty. The showsLeague_ flag decides whether a language change may rewrite the ribbon,
 * and SetLogo passes through SetIcons to SetIcon for each picture.
 */
#include "teams/team_shield.h"

#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace tess::teams {

namespace lm = LanguageManager;

void TeamShield::onCreated() {
  // The order must match ShieldIconPosition, whose value is the index into _icons.
  const char* names[] = {"Left", "Right", "Bottom"};
  for (std::size_t i = 0; i < _icons.size(); ++i) {
    scene::Node* n = node().find(names[i]);
    _icons[i] = n ? n->getComponent<scene::Image>() : nullptr;
    if (!_icons[i]) Log::error("view '{}': the shield has no icon '{}'", node().name(), names[i]);
  }
  if (scene::Node* n = node().find("Ribbon/Name")) _curvedText = n->getComponent<scene::Text>();
  ShowLeagueName();
  DisableIcons();
  // The callback holds a handle, not a bare pointer, and checks it before touching the shield.
  scene::Handle<TeamShield> self(this);
  languageChange_ = lm::OnLanguageChange().subscribe([self] {
    TeamShield* s = self.get();
    if (s && s->showsLeague_) s->ShowLeagueName();
  });
}

void TeamShield::onDestroy() { languageChange_.reset(); }

void TeamShield::SetTeamName(const std::string& name) {
  scene::Text* text = _curvedText.get();
  if (!text) return;
  // Without this, the next language change would replace the team name with the league word.
  showsLeague_ = false;
  text->setText(name);
}

void TeamShield::ShowLeagueName() {
  showsLeague_ = true;
  if (scene::Text* text = _curvedText.get()) text->setText(lm::Team_League());
}

void TeamShield::SetIcon(ShieldIconPosition position, render::SpriteHandle picture) {
  const auto i = static_cast<std::size_t>(position);
  if (i >= _icons.size()) return;
  scene::Image* icon = _icons[i].get();
  if (!icon) return;
  icon->node().setActive(true);
  icon->setColor(render::Color::black());
  icon->setSprite(std::move(picture));
}

// Pictures beyond the third are ignored, and a shorter list leaves the rest as they were: two
// pictures do not touch Bottom. Call DisableIcons first to clear old ones.
void TeamShield::SetIcons(const std::vector<render::SpriteHandle>& pictures) {
  for (std::size_t i = 0; i < pictures.size() && i < _icons.size(); ++i) {
    SetIcon(static_cast<ShieldIconPosition>(i), pictures[i]);
  }
}

void TeamShield::SetLogo(const std::vector<std::int32_t>& iconIds) {
  const scene::World* world = node().world();
  const render::SpriteRegistry* sprites = world ? world->resources().sprites : nullptr;
  // The icons already shown stay when the catalogue cannot be reached.
  if (!sprites) {
    Log::error("teams: no sprites to draw the logo of the shield '{}'", node().name());
    return;
  }
  SetIcons(IconSets(*sprites).IconsOf(iconIds));
}

void TeamShield::DisableIcons() {
  for (auto& handle : _icons) {
    if (scene::Image* icon = handle.get()) {
      icon->setSprite(nullptr);
      icon->node().setActive(false);
    }
  }
}

std::string TeamShield::nameText() const {
  const scene::Text* text = _curvedText.get();
  return text ? text->text() : std::string();
}

bool TeamShield::iconShown(ShieldIconPosition position) const {
  const scene::Image* icon = _icons[static_cast<std::size_t>(position)].get();
  return icon && icon->node().activeSelf() && icon->sprite();
}

std::string TeamShield::iconName(ShieldIconPosition position) const {
  const scene::Image* icon = _icons[static_cast<std::size_t>(position)].get();
  return icon ? icon->spriteName() : std::string();
}

}  // namespace tess::teams
