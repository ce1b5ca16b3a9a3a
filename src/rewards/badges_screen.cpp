/*
 * Draws the badges model as a list of rows under a collapsing header, and fills the profile strip
 * with one player's levels. The model raises OnRowsBuilt or OnRowsRefreshed, and the screen then
 * rebuilds or updates its rows from Badges::rows(). Scrolling also passes through the model: the
 * screen raises OnScrollValueChanged there, and the header moves its parts on hearing it. The
 * strip is filled in row order, turned around the highest badge, and centred after a short delay.
 */
#include "rewards/badges_screen.h"

#include <algorithm>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/layout.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/while_alive.h"
#include "rewards/badge_row.h"
#include "rewards/badge_view.h"
#include "rewards/badges.h"
#include "shell/node_tweens.h"

namespace tess::rewards {
namespace {

namespace lm = LanguageManager;

scene::Handle<BadgesScreen> g_screen;

// A wrong path is logged and gives null, which the handles accept, so the rest of the view goes on
// without that part.
scene::Node* need(scene::Node& root, std::string_view path) {
  scene::Node* n = root.find(path);
  if (!n) Log::error("badges: the template \"{}\" has no node \"{}\"", root.name(), path);
  return n;
}

// When the node itself is absent, need() has already logged it; the message here is kept for a
// node that exists without the component.
template <class C>
scene::Handle<C> needComponent(scene::Node& root, std::string_view path) {
  scene::Node* n = need(root, path);
  C* c = n ? n->getComponent<C>() : nullptr;
  if (n && !c) Log::error("badges: \"{}\" of \"{}\" lacks its component", path, root.name());
  return scene::Handle<C>(c);
}

scene::Vec2 lerp(scene::Vec2 a, scene::Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
float clamp01(float t) { return std::clamp(t, 0.f, 1.f); }

void place(const scene::NodeHandle& h, scene::Vec2 p) {
  if (scene::Node* n = h.get()) n->transform().setAnchoredPosition(p);
}

scene::Vec2 positionOf(const scene::NodeHandle& h) {
  const scene::Node* n = h.get();
  return n ? n->transform().anchoredPosition() : scene::Vec2{};
}

}  // namespace

// ---- end of a drag ------------------------------------------------------------------------------

void BadgesEndDragHandler::onEndDrag(scene::PointerEvent&) { OnEndDragEvent.raise(); }

// ---- header -------------------------------------------------------------------------------------

void BadgesHeader::onCreated() {
  scene::Node& root = node();
  _iconContainer = need(root, "Icon");
  _iconImage = needComponent<scene::Image>(root, "Icon/Picture");
  _ribbonImage = needComponent<scene::Image>(root, "Icon/Ribbon");
  levelText_ = needComponent<scene::Text>(root, "Icon/Level");
  _headerText = needComponent<scene::Text>(root, "Title");
  _levelUpNotification = need(root, "Note");
  _levelUpDescriptionIcon = needComponent<scene::Image>(root, "Note/Icon");
  _levelUpDescription = needComponent<scene::Text>(root, "Note/Label");
  _border = needComponent<scene::Image>(root, "Border");
}

// Runs its body on the first enabling alone: a second pass would subscribe twice and could take
// the start positions from a half-collapsed header.
void BadgesHeader::onEnable() {
  if (subscribed_) return;
  subscribed_ = true;
  scene::Handle<BadgesHeader> self(this);
  Badges& badges = Badges::instance();
  subs_ += LanguageManager::OnLanguageChange().subscribe(scene::whileAlive(self, &BadgesHeader::Translate));
  subs_ += badges.OnScrollValueChanged.subscribe(scene::whileAlive(self, &BadgesHeader::BadgesScrollValueChange));
  subs_ += badges.OnFocusBadgeToClaim.subscribe(scene::whileAlive(self, &BadgesHeader::BadgesScrollValueChangeVertical));
  subs_ += badges.OnBadgesLevelChange.subscribe(scene::whileAlive(self, &BadgesHeader::BadgesLevelChange));
  Translate();
  // The resting places, read before this header has handled a scroll. The collapse interpolates
  // from them, and a return to the top restores them.
  iconStart_ = positionOf(_iconContainer);
  headerTextStart_ = _headerText ? _headerText->node().transform().anchoredPosition() : scene::Vec2{};
  noteStart_ = positionOf(_levelUpNotification);
  // Level changes raised before the subscription were not heard, so the current level is drawn by
  // hand.
  BadgesLevelChange(badges.Level());
}

void BadgesHeader::Translate() {
  if (scene::Text* t = _headerText.get()) t->setText(lm::Badges_AchievementText());
  if (scene::Text* t = _levelUpDescription.get()) t->setText(lm::Badges_LevelUpDescription());
}

// With the six default icons, last is 5. Level 0 hides the ribbon and shows icon 0, with icon 1 as
// the next; level 5 shows icon 5 for both; level 7 logs a warning, shows icon 5 twice and still
// writes "7". An empty icon list ends the work after the ribbon, as there is no index to clamp to.
void BadgesHeader::BadgesLevelChange(int level) {
  if (scene::Image* r = _ribbonImage.get()) r->node().setActive(level > 0);
  if (_iconSprites.empty()) return;
  const auto last = static_cast<int>(_iconSprites.size()) - 1;
  const int icon = std::clamp(level, 0, last);
  if (level < 0 || level > last) Log::warning("badges: no icon of the overall level {}; the nearest is shown", level);
  if (scene::Image* i = _iconImage.get()) i->setSpriteByName(_iconSprites[static_cast<std::size_t>(icon)]);
  const int next = level + 1 > last ? last : std::max(level + 1, 0);
  if (scene::Image* i = _levelUpDescriptionIcon.get()) i->setSpriteByName(_iconSprites[static_cast<std::size_t>(next)]);
  if (scene::Text* t = levelText_.get()) t->setText(std::to_string(std::max(level, 0)));
}

void BadgesHeader::BadgesScrollValueChange(Vec2 position) { BadgesScrollValueChangeVertical(position.y); }

// y is 1 at the top of the list. The factor 20 fits the collapse into the first twentieth of the
// way: y = 0.975 gives t = 0.5, half collapsed, and y = 0.95 gives 1, finished. Pulled beyond the
// top, t is negative and the clamp keeps the header at rest.
void BadgesHeader::BadgesScrollValueChangeVertical(float y) {
  const float t = (1.f - y) * 20.f;
  place(_iconContainer, lerp(iconStart_, kIconEnd, clamp01(t)));
  if (scene::Text* h = _headerText.get()) h->node().transform().setAnchoredPosition(lerp(headerTextStart_, kHeaderTextEnd, clamp01(t)));
  // Four times as fast as the rest: the note is at its end by y = 0.9875, where the icon and title
  // are a quarter of the way.
  place(_levelUpNotification, lerp(noteStart_, kNoteEnd, clamp01(4.f * t)));
  if (scene::Image* b = _border.get()) {
    const float k = clamp01(t);
    const render::Color white = render::Color::white();
    b->setColor({_borderColor.r + (white.r - _borderColor.r) * k, _borderColor.g + (white.g - _borderColor.g) * k,
                 _borderColor.b + (white.b - _borderColor.b) * k, _borderColor.a + (white.a - _borderColor.a) * k});
  }
}

bool BadgesHeader::ribbonShown() const { return _ribbonImage && _ribbonImage->node().activeSelf(); }
std::string BadgesHeader::iconSprite() const { return _iconImage ? _iconImage->spriteName() : std::string(); }
std::string BadgesHeader::descriptionIconSprite() const {
  return _levelUpDescriptionIcon ? _levelUpDescriptionIcon->spriteName() : std::string();
}
scene::Vec2 BadgesHeader::iconPosition() const { return positionOf(_iconContainer); }
scene::Vec2 BadgesHeader::headerTextPosition() const {
  return _headerText ? _headerText->node().transform().anchoredPosition() : scene::Vec2{};
}
scene::Vec2 BadgesHeader::notePosition() const { return positionOf(_levelUpNotification); }
render::Color BadgesHeader::borderColor() const { return _border ? _border->color() : render::Color{}; }

// ---- strip entry --------------------------------------------------------------------------------

void BadgeUserInfo::onCreated() { bind(); }

// Also before the entry is first active (the strip is filled while the panel is hidden).
void BadgeUserInfo::bind() {
  // Both onCreated and Initialize come here, in either order; a second pass would subscribe the
  // click again and report a press twice.
  if (bound_) return;
  bound_ = true;
  scene::Node& root = node();
  _badge = needComponent<Badge>(root, "Badge");
  button_ = scene::Handle<scene::Button>(root.getComponent<scene::Button>());
  shine_ = root.find("Shine");
  scene::Handle<BadgeUserInfo> self(this);
  if (scene::Button* b = button_.get())
    clicks_ += b->onClick.subscribe([self] {
      // The callback and id are read at the press, not at the subscription, so refilling the strip
      // for another player needs no new subscription.
      BadgeUserInfo* e = self.get();
      if (e && e->onPressed) e->onPressed(e->_id);
    });
}

void BadgeUserInfo::Initialize(int level, const std::string& id) {
  bind();
  _id = id;
  Badge* b = _badge.get();
  if (!b) return;
  if (level > 0) {
    // Levels above 5 are drawn as 5, because Badge::Initialize leaves the old picture in place for
    // a level it cannot draw.
    b->Initialize(std::min(level, 5), id);
    b->node().setActive(true);
  } else {
    b->node().setActive(false);
  }
  if (scene::Node* empty = node().findChild("Empty")) empty->setActive(level <= 0);
}

void BadgeUserInfo::SetActive(bool active) { node().setActive(active); }
Badge* BadgeUserInfo::badge() const {
  if (_badge) return _badge.get();
  scene::Node* n = node().findChild("Badge");
  return n ? n->getComponent<Badge>() : nullptr;
}
scene::Button* BadgeUserInfo::button() const { return button_.get(); }

bool BadgeUserInfo::needsUpdate() const { return true; }

// The cooldown runs down even while the button cannot be pressed, so an entry that becomes
// pressable after the wait shines on its next update. It is set when a sweep starts: 4 s against a
// sweep of 1 s leaves about 3 s of rest and keeps two sweeps from overlapping.
void BadgeUserInfo::onUpdate(float dt) {
  if (cooldown > 0.f) {
    cooldown -= dt;
    return;
  }
  const scene::Button* b = button_.get();
  if (!b || !b->interactable()) return;
  shine();
  cooldown = kShineEvery;
}

// Takes the offset from -1 to 1: y goes from -40 to 40 while the alpha climbs from 0 to 0.45 in
// the middle and back to 0. The jump to -1 on completion is unseen, the alpha being 0 at both
// ends, and readies the next sweep.
void BadgeUserInfo::shine() {
  scene::Handle<BadgeUserInfo> self(this);
  auto apply = [self](float offset) {
    BadgeUserInfo* e = self.get();
    if (!e) return;
    e->shineOffset_ = offset;
    if (scene::Node* s = e->shine_.get()) {
      s->transform().setAnchoredPosition({0.f, offset * 40.f});
      if (auto* img = s->getComponent<scene::Image>()) img->setAlpha(0.45f * (1.f - std::abs(offset)));
    }
  };
  tween::to<float>(
      node().lifetimeToken(), [self] { return self ? self->shineOffset_ : -1.f; }, apply, 1.f, kShineSeconds)
      .onComplete([apply] { apply(-1.f); });
}

// ---- strip --------------------------------------------------------------------------------------

int stripTurn(int count, int focusIndex) {
  // With 20 entries h is 10. Focus 3 moves 14 entries, which leaves 6 ahead of entry 0, so entry 3
  // lands at index 9; focus 15 moves 5 and lands at 10; focus 10 stays.
  const int h = count / 2;
  if (focusIndex < h) return focusIndex + h + 1;
  if (focusIndex > h) return focusIndex - h;
  return 0;
}

void FocusUserPanelBadges(scene::Node& strip, int focusIndex) {
  const int k = stripTurn(static_cast<int>(strip.childCount()), focusIndex);
  // The entries are collected before the first one moves, since a move shifts the indices of those
  // behind it. Going from the front keeps their order at the end.
  std::vector<scene::NodeHandle> moving;
  for (int i = 0; i < k && i < static_cast<int>(strip.childCount()); ++i) moving.emplace_back(strip.child(static_cast<std::size_t>(i)));
  for (const auto& h : moving)
    if (scene::Node* n = h.get()) n->setAsLastSibling();
}

namespace {

// The strip is laid out by then.
constexpr float kCentreDelay = 0.05f;

// Scrolls the strip so that the entry named `id` stands in the middle of its view, once the strip
// has been laid out (a frame later: the panel fills it while it is still hidden).
void centreOn(scene::Node& strip, scene::Node& entries, const std::string& id) {
  if (!strip.getComponent<scene::ScrollRect>() || &entries == &strip) return;
  scene::NodeHandle stripHandle(&strip), entriesHandle(&entries);
  tween::delay(strip.lifetimeToken(), kCentreDelay).onComplete([stripHandle, entriesHandle, id] {
    scene::Node* s = stripHandle.get();
    scene::Node* list = entriesHandle.get();
    scene::ScrollRect* scroll = s ? s->getComponent<scene::ScrollRect>() : nullptr;
    if (!scroll || !list) return;
    const auto* row = list->getComponent<scene::HorizontalLayoutGroup>();
    const float spacing = row ? row->spacing : 0.f;
    // Adds up widths and gaps in the turned order. With 20 entries 100 wide and gaps of 10, the
    // tenth has its centre at 9 * 110 + 50 = 1040 and the total is 2190; a view of 500 then gives
    // (1040 - 250) / (2190 - 500), about 0.47.
    float x = 0.f, total = 0.f, centre = -1.f;
    for (scene::Node* entry : list->children()) {
      const float width = entry->transform().sizeDelta().x;
      if (entry->name() == id) centre = x + width / 2.f;
      x += width + spacing;
    }
    total = x - spacing;
    const float view = s->transform().rect().w;
    // A centre still at -1 means that no entry has this name. Content no wider than the view has
    // nothing to scroll, and equal widths would divide by zero.
    if (centre < 0.f || total <= view) return;
    scroll->stopMovement();
    scroll->setHorizontalNormalizedPosition(std::clamp((centre - view / 2.f) / (total - view), 0.f, 1.f));
  });
}

}  // namespace

void SetUserInfoBadges(scene::Node& strip, const std::map<std::string, std::int32_t>& levels,
                       const std::function<void(const std::string&)>& pressed) {
  scene::Node* entries = strip.find("Viewport/Content");
  if (!entries) entries = &strip;
  std::vector<std::string> ids;
  for (const BadgeRowData& r : Badges::instance().rows()) ids.push_back(r.bage);
  if (ids.empty()) ids = BadgeConfig::badgeIds();
  scene::World* world = entries->world();
  int highest = -1, focus = 0;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    scene::Node* entry = entries->findChild(ids[i]);
    if (!entry && world) {
      entry = scene::instantiate(*world, "views/BadgeUserInfo", entries);
      if (entry) entry->setName(ids[i]);
    }
    BadgeUserInfo* info = entry ? entry->getComponent<BadgeUserInfo>() : nullptr;
    if (!info) {
      Log::error("badges: the strip entry of \"{}\" cannot be made", ids[i]);
      continue;
    }
    // Undoes the turn of an earlier call: FocusUserPanelBadges counts from the front and needs the
    // entries back in row order.
    entry->setSiblingIndex(static_cast<int>(i));
    const auto level = levels.find(ids[i]);
    // A badge the player has not got shows an empty place, not the last player's badge.
    const int shown = level == levels.end() ? 0 : level->second;
    info->SetActive(true);
    info->Initialize(shown, ids[i]);
    info->onPressed = pressed;
    // Strictly greater, so the first of equal levels wins, as with the model's focusIndex(). The
    // start at -1 lets an entry of level 0 count, which gives focus 0 to a player without badges.
    if (shown > highest) {
      highest = shown;
      focus = static_cast<int>(i);
    }
  }
  // Entries beyond the badges go, from the last one down.
  for (std::size_t i = entries->childCount(); i > ids.size(); --i)
    if (scene::Node* extra = entries->child(i - 1)) extra->destroy();
  FocusUserPanelBadges(*entries, focus);
  centreOn(strip, *entries, ids[static_cast<std::size_t>(focus)]);
}

// ---- screen -------------------------------------------------------------------------------------

BadgesScreen* BadgesScreen::instance() { return g_screen.get(); }

void BadgesScreen::onCreated() {
  g_screen = scene::Handle<BadgesScreen>(this);
  scene::Node& root = node();
  _scrollRect = needComponent<scene::ScrollRect>(root, "List");
  _endDragHandler = needComponent<BadgesEndDragHandler>(root, "List");
  badgeRowsContent = need(root, "List/Viewport/Content");
  header_ = needComponent<BadgesHeader>(root, "Header");
  scene::Handle<BadgesScreen> self(this);
  if (scene::ScrollRect* s = _scrollRect.get())
    subs_ += s->onValueChanged.subscribe([](Vec2 p) { Badges::instance().OnScrollValueChanged.raise(p); });
  if (BadgesEndDragHandler* d = _endDragHandler.get())
    subs_ += d->OnEndDragEvent.subscribe(scene::whileAlive(self, &BadgesScreen::EndDrag));
  Badges& model = Badges::instance();
  subs_ += model.OnRowsBuilt.subscribe(scene::whileAlive(self, &BadgesScreen::build));
  subs_ += model.OnRowsRefreshed.subscribe(scene::whileAlive(self, &BadgesScreen::refresh));
  // A list taken before this screen existed raised OnRowsBuilt unheard, so its rows are built now.
  if (model.IsInitialized()) build();
}

void BadgesScreen::onDestroy() {
  // Clears the slot just when it still holds this screen; a newer one may have taken it already.
  if (g_screen.get() == this) g_screen = {};
}

// Fills _badgeRows in step with the model's rows, index for index, which refresh() relies on. A
// row that cannot be made ends the build; the list is then shorter than the model's, so the next
// refresh builds it again.
void BadgesScreen::build() {
  scene::Node* content = badgeRowsContent.get();
  if (!content) return;
  for (scene::Node* old : content->children()) old->destroy();
  _badgeRows.clear();
  scene::World* world = content->world();
  const auto& rows = Badges::instance().rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const BadgeRowData& data = rows[i];
    scene::Node* made = world ? scene::instantiate(*world, "views/BadgeRow", content) : nullptr;
    BadgeRow* row = made ? made->getComponent<BadgeRow>() : nullptr;
    if (!row) {
      Log::error("badges: the row of \"{}\" cannot be made", data.bage);
      return;
    }
    made->setName(data.bage);
    row->Initialize(data.level, data.count, data.required, data.bage);
    row->SetReward(data.redReward, data.yellowReward);
    _badgeRows.emplace_back(row);
    // Dividers stand between rows, with none after the last: 20 rows get 19.
    if (i + 1 < rows.size() && !scene::instantiate(*world, "views/BadgeDivider", content))
      Log::error("badges: the divider after \"{}\" cannot be made", data.bage);
  }
}

// Updates in place while count, order and ids match the model, so pointers to the rows stay good.
// The first mismatch, or a row that is gone, falls back to a full build.
void BadgesScreen::refresh() {
  const auto& rows = Badges::instance().rows();
  if (rows.size() != _badgeRows.size()) {
    build();
    return;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    BadgeRow* row = _badgeRows[i].get();
    const BadgeRowData& data = rows[i];
    if (!row || row->Id() != data.bage) {
      build();
      return;
    }
    if (data.level > 4) continue;
    row->Initialize(data.level, data.count, data.required, data.bage);
    row->SetReward(data.redReward, data.yellowReward);
  }
}

BadgeRow* BadgesScreen::row(const std::string& badgeId) const {
  for (const auto& h : _badgeRows)
    if (BadgeRow* r = h.get(); r && r->Id() == badgeId) return r;
  return nullptr;
}

// Aims one row early, so that the neighbour above stays in view. Of 20 rows, index 0 and 1 give 0,
// index 2 gives 300, and index 19 is held to 18 and gives 5100. The inner max keeps the clamp's
// upper bound from falling below 1 with one or two rows.
float BadgesScreen::focusedPosition(int index, int count) {
  const int p = std::clamp(index, 1, std::max(count - 2, 1));
  return static_cast<float>(p - 1) * kRowStep;
}

void BadgesScreen::SetFocusedRow(const std::string& badgeId) {
  int index = -1;
  for (std::size_t i = 0; i < _badgeRows.size(); ++i)
    if (BadgeRow* r = _badgeRows[i].get(); r && r->Id() == badgeId) index = static_cast<int>(i);
  if (index < 0) {
    Log::warning("badges: no row of \"{}\" to show", badgeId);
    return;
  }
  scene::Node* content = badgeRowsContent.get();
  if (!content) return;
  if (scene::ScrollRect* s = _scrollRect.get()) s->stopMovement();
  shell::moveAnchoredY(content, focusedPosition(index, static_cast<int>(_badgeRows.size())), kFocusSeconds);
}

void BadgesScreen::EndDrag() {
  scene::ScrollRect* s = _scrollRect.get();
  // Above 0.95 the header is still partly collapsed, so the list is not left resting there: a drag
  // ending at 0.97 goes back to 1, one ending at 0.9 stays.
  if (!s || s->normalizedPosition().y <= kSpringBackAbove) return;
  scene::Handle<scene::ScrollRect> h(s);
  s->stopMovement();
  tween::to<float>(
      s->lifetimeToken(), [h] { return h ? h->normalizedPosition().y : 1.f; },
      [h](float y) {
        if (scene::ScrollRect* r = h.get()) r->setVerticalNormalizedPosition(y);
      },
      1.f, kSpringBackSeconds);
}

// Has to run before the templates that carry these components are instantiated.
void registerBadgesScreen(scene::ComponentRegistry& registry) {
  registry.add<BadgesScreen>("BadgesScreen");
  registry.add<BadgesHeader>("BadgesHeader");
  registry.add<BadgesEndDragHandler>("BadgesEndDragHandler");
  registry.add<BadgeUserInfo>("BadgeUserInfo");
}

}  // namespace tess::rewards
