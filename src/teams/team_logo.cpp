/*
 * Builds the picker for a team's shield from the sets TeamGame holds and keeps one chosen icon per
 * position. A click goes from SetIcon to its IconSet, which passes it on only if the set is owned,
 * and then to TeamLogo, which puts it at the position last switched on. Random draws and the
 * filling of empty positions end in the same placeSelected, so icon state and shield picture
 * change together. LogoEdit loads the team's present logo on top of this and saves the result.
 * Callbacks go through handles, because their targets can be destroyed first.
 */
#include "teams/team_logo.h"

#include <algorithm>
#include <random>

#include "economy/instant_purchase.h"
#include "link/account.h"
#include "link/request_records.h"
#include "link/team_requests.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "shell/graphic_fade.h"
#include "shell/node_tweens.h"
#include "shell/views.h"
#include "teams/team_creation_rules.h"
#include "teams/team_game.h"
#include "teams/team_view_parts.h"

namespace tess::teams {

namespace lm = LanguageManager;

// Returns a reference to one hook shared by the whole program, so an assignment through it
// replaces the hook for every set. It starts empty, and calling an empty std::function throws,
// which is why IconSet::buy tests it first.
std::function<void()>& TeamBalanceRefresh() {
  static std::function<void()> refresh;
  return refresh;
}

// Ids come in blocks of twenty: 20 is still Main, 21 is Brutal, 60 is Gentlemen, and everything
// from 61 up is Cool. Zero and negative ids belong to no set. TeamLogo::iconById searches only the
// set named here, so an icon whose id lies in another set's block is not found.
std::optional<SetType> SetTypeOfIcon(std::int32_t iconId) {
  if (iconId < 1) return std::nullopt;
  if (iconId <= 20) return SetType::Main;
  if (iconId <= 40) return SetType::Brutal;
  if (iconId <= 60) return SetType::Gentlemen;
  return SetType::Cool;
}

// The match is exact, including case, and the third name is spelt "gentleman-set" although the
// enumerator is Gentlemen. For any other name buildSets leaves the set without icons.
std::optional<SetType> SetTypeOfName(const std::string& name) {
  if (name == "main-set") return SetType::Main;
  if (name == "brutal-set") return SetType::Brutal;
  if (name == "gentleman-set") return SetType::Gentlemen;
  if (name == "cool-set") return SetType::Cool;
  return std::nullopt;
}

// Draws a set first and then an icon within it, so with an even random each set with free icons
// has the same chance, whatever its size. From {1, 2, 3} and {21} the first draw gives 21 half of
// the time and 1 only one time in six. The result holds no duplicates and nothing from taken, and
// can be shorter than count.
std::vector<std::int32_t> DrawIcons(const std::vector<std::vector<std::int32_t>>& owned,
                                    const std::vector<std::int32_t>& taken, int count,
                                    const std::function<int(int)>& random) {
  std::vector<std::int32_t> drawn;
  std::vector<std::int32_t> used = taken;
  auto available = [&](const std::vector<std::int32_t>& set) {
    std::vector<std::int32_t> left;
    for (std::int32_t id : set) {
      if (std::find(used.begin(), used.end(), id) == used.end()) left.push_back(id);
    }
    return left;
  };
  while (static_cast<int>(drawn.size()) < count) {
    std::vector<std::vector<std::int32_t>> open;
    for (const auto& set : owned) {
      auto left = available(set);
      if (!left.empty()) open.push_back(std::move(left));
    }
    // Ends the loop when the icons run out before count is reached. With {1, 2} and {21} owned, 1
    // taken and a count of 3, two rounds draw 2 and 21, the third finds nothing open, and two ids
    // are returned.
    if (open.empty()) break;
    // random(n) should give 0 to n - 1; the clamp keeps the index valid for a supplied function
    // that strays outside. Only non-empty sets get into open, so the upper bound is at least 0
    // here and in the draw below.
    const auto& set = open[static_cast<std::size_t>(std::clamp(random(static_cast<int>(open.size())), 0,
                                                               static_cast<int>(open.size()) - 1))];
    const std::int32_t id =
        set[static_cast<std::size_t>(std::clamp(random(static_cast<int>(set.size())), 0, static_cast<int>(set.size()) - 1))];
    drawn.push_back(id);
    used.push_back(id);
  }
  return drawn;
}

namespace {

// The node of the screen the component is on (its team screen), for popups over the whole screen.
scene::Node* screenNode(scene::Component& c) {
  for (scene::Node* n = &c.node(); n; n = n->parent()) {
    if (n->getComponent<shell::BaseScreen>()) return n;
  }
  // With no screen above it the component's own node is used, so the result is not null.
  return &c.node();
}

std::vector<ShieldIconData> catalogueSet(const scene::Component& c, SetType type) {
  const scene::World* w = c.node().world();
  // Without a world or its sprites the set is built with no icons, and TeamLogo::set then passes
  // over it.
  if (!w || !w->resources().sprites) return {};
  IconSets catalogue(*w->resources().sprites);
  switch (type) {
    case SetType::Main: return catalogue.MainSet();
    case SetType::Brutal: return catalogue.BrutalSet();
    case SetType::Gentlemen: return catalogue.GentlemenSet();
    case SetType::Cool: return catalogue.CoolSet();
  }
  return {};
}

}  // namespace

// ---- one icon -----------------------------------------------------------------------------------

void SetIcon::onCreated() {
  _picture = node().getComponent<scene::Image>();
  if (!_picture) Log::error("view '{}': a set icon needs an image", node().name());
  parts::onClick(clicks_, *this, "", &SetIcon::ButtonListener);
}

void SetIcon::Initialize(std::int32_t id, render::SpriteHandle picture) {
  _id = id;
  if (scene::Image* img = _picture.get()) img->setSprite(std::move(picture));
}

render::SpriteHandle SetIcon::Sprite() const {
  const scene::Image* img = _picture.get();
  return img ? img->sprite() : nullptr;
}

void SetIcon::SetState(State state) {
  // The state is stored even when there is no image, because IconSet::Unlock decides by the state
  // and not by the colour.
  state_ = state;
  scene::Image* img = _picture.get();
  if (!img) return;
  render::Color c = render::Color::white();
  c.a = state == State::Active ? 1.f : state == State::Inactive ? 0.2f : 0.5f;
  img->setColor(c);
}

// ---- one set ------------------------------------------------------------------------------------

void IconSet::onCreated() {
  _content = scene::NodeHandle(parts::node(*this, "Icons"));
  _buyContent = scene::NodeHandle(parts::node(*this, "Buy"));
  _buyButton = scene::NodeHandle(parts::node(*this, "Buy/Button"));
  _price = parts::part<scene::Text>(*this, "Buy/Price");
  _setName = parts::part<scene::Text>(*this, "Name");
  _setDescription = parts::part<scene::Text>(*this, "Description");
  parts::onClick(clicks_, *this, "Buy/Button", &IconSet::BuyButtonListener);
  scene::Handle<IconSet> self(this);
  languageChange_ = lm::OnLanguageChange().subscribe([self] {
    if (IconSet* s = self.get()) s->writeTexts();
  });
}

void IconSet::onDestroy() {
  clicks_.clear();
  languageChange_.reset();
}

std::string SetName(SetType type) {
  switch (type) {
    case SetType::Main: return lm::Team_Creation_MainSet();
    case SetType::Brutal: return lm::Team_Creation_BrutalSet();
    case SetType::Gentlemen: return lm::Team_Creation_GentlemenSet();
    case SetType::Cool: return lm::Team_Creation_CoolSet();
  }
  return {};
}

void IconSet::writeTexts() {
  // Until Initialize has run, _type is not yet the set's own, and a language change arriving that
  // early would write a wrong name.
  if (!initialized_) return;
  parts::write(_setName, SetName(_type));
  parts::write(_setDescription, _type == SetType::Main ? lm::Team_Set_Free() : lm::Team_Set_Premium());
}

void IconSet::Initialize(const std::vector<ShieldIconData>& icons, bool owned, SetType type, std::int32_t price) {
  _isActive = owned;
  _type = type;
  // Must come after _type is set and before writeTexts, which returns at once while this is false.
  initialized_ = true;
  parts::activate(_buyContent, !owned);
  parts::write(_price, std::to_string(price));
  writeTexts();
  if (scene::Text* d = _setDescription.get()) {
    d->setColor(type == SetType::Main ? render::Color::white() : render::Color::rgb(0xF2C14E));
  }
  scene::World* world = node().world();
  scene::Node* content = _content.get();
  if (!world || !content) return;
  scene::Handle<IconSet> self(this);
  for (const ShieldIconData& data : icons) {
    scene::Node* made = scene::instantiate(*world, kIconTemplate, content);
    auto* icon = made ? made->getComponent<teams::SetIcon>() : nullptr;
    if (!icon) {
      Log::error("teams: the template {} gave no set icon", kIconTemplate);
      if (made) made->destroy();
      continue;
    }
    // Seven a row, from the top left of the icons' area.
    const int index = static_cast<int>(_icons.size());
    made->transform().setAnchors({0.f, 1.f}, {0.f, 1.f});
    made->transform().setAnchoredPosition(
        {kCell / 2.f + static_cast<float>(index % kColumns) * kCell, -kCell / 2.f - static_cast<float>(index / kColumns) * kCell});
    icon->Initialize(data.id, data.sprite);
    clicks_ += icon->ButtonClick.subscribe([self](teams::SetIcon* clicked) {
      if (IconSet* s = self.get()) s->clicked(clicked);
    });
    // Inactive is also the mark by which Unlock finds the icons to light up after a purchase.
    if (!owned) icon->SetState(teams::SetIcon::State::Inactive);
    _icons.emplace_back(icon);
  }
}

SetIcon* IconSet::icon(std::int32_t id) const {
  for (const auto& h : _icons) {
    if (h && h->Id() == id) return h.get();
  }
  return nullptr;
}

bool IconSet::buyShown() const { return parts::shown(_buyContent); }

void IconSet::clicked(teams::SetIcon* icon) {
  // A click in a set that is not owned stops here, so it cannot put an unbought icon on the
  // shield. The buy button shakes sideways instead to point at the purchase.
  if (_isActive) {
    OnIconClick.raise(icon);
    return;
  }
  scene::Node* button = _buyButton.get();
  if (!button) return;
  scene::Node* picture = button;
  scene::NodeHandle h(picture);
  tween::ShakeOptions options;
  options.strength = {20.f, 0.f, 0.f};
  options.vibrato = 10;
  options.randomness = 90.f;
  tween::shake(
      picture->lifetimeToken(),
      std::function<tess::Vec2()>([h] {
        const scene::Node* n = h.get();
        return n ? n->transform().anchoredPosition() : scene::Vec2{};
      }),
      std::function<void(tess::Vec2)>([h](tess::Vec2 v) {
        if (scene::Node* n = h.get()) n->transform().setAnchoredPosition(v);
      }),
      1.f, options);
}

void IconSet::BuyButtonListener() {
  // One purchase at a time: a press while the request is still running is dropped, so the set is
  // not ordered twice.
  if (buying_.running()) return;
  buying_ = startTask(buy());
}

Task IconSet::buy() {
  TeamGame* g = TeamGame::Instance();
  if (!g || !g->requests()) co_return;
  // Input is blocked only after the checks above, so leaving early cannot leave a block behind.
  if (EventSystemManager* input = EventSystemManager::Instance()) block_ = input->Block();
  // The answer is shared because both callbacks and this coroutine use it, and a callback may
  // outlive the coroutine's frame.
  auto answer = std::make_shared<parts::Answer>();
  g->requests()->PostBuyIconSet({static_cast<std::int32_t>(_type)}, parts::succeeded(answer), parts::failed(answer));
  co_await parts::answered(answer);
  block_.release();
  if (answer->ok) {
    Unlock();
    // The controller is fetched again, because the one read before the wait may have gone by the
    // time the answer arrives.
    if (TeamGame* now = TeamGame::Instance()) now->MarkSetPurchased(static_cast<std::int32_t>(_type));
    if (TeamBalanceRefresh()) TeamBalanceRefresh()();
    co_return;
  }
  Log::info("teams: the set {} was not bought (status {})", static_cast<int>(_type), answer->status);
  // Only this pair of status and code raises the event, which TeamLogo answers with the gold
  // popup. Every other failure is just logged, and the set stays locked with its buy button in
  // place.
  if (answer->status == 409 && RefusalErrorCode(answer->text) == 15) OnBuySetFailed.raise();
}

void IconSet::Unlock() {
  parts::activate(_buyContent, false);
  _isActive = true;
  for (const auto& h : _icons) {
    // Only Inactive icons change. LogoEdit can select an icon in a set that is not owned, when the
    // team's logo uses it, and such an icon must stay Selected.
    if (teams::SetIcon* icon = h.get(); icon && icon->state() == teams::SetIcon::State::Inactive) {
      icon->SetState(teams::SetIcon::State::Active);
    }
  }
}

// ---- the position toggles -----------------------------------------------------------------------

void IconToggle::onCreated() {
  _toggle = node().getComponent<scene::Toggle>();
  if (!_toggle) {
    Log::error("view '{}': an icon toggle needs a toggle", node().name());
    return;
  }
  scene::Handle<IconToggle> self(this);
  change_ = _toggle->onValueChanged.subscribe([self](bool on) {
    // The position is read when the event fires, not when subscribing, since TeamLogo::onCreated
    // assigns it from outside.
    if (IconToggle* t = self.get()) t->ValueChange.raise(t->_position, on);
  });
}

bool IconToggle::IsOn() const { return _toggle && _toggle->isOn(); }
void IconToggle::SetIsOn(bool on) {
  if (scene::Toggle* t = _toggle.get()) t->setIsOn(on);
}

// ---- the editor ---------------------------------------------------------------------------------

void TeamLogo::onCreated() {
  if (!_rectTransform) _rectTransform = scene::NodeHandle(&node());
  // The order matters: the index is cast to ShieldIconPosition, and that value then indexes
  // _iconDimmers and _selectedIcons. Swapping two names would tie a toggle to another place on the
  // shield.
  const char* names[] = {"Left", "Right", "Bottom"};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string path = std::string("Toggles/") + names[i];
    _iconToggles[i] = parts::part<IconToggle>(*this, path);
    if (IconToggle* t = _iconToggles[i].get()) t->_position = static_cast<ShieldIconPosition>(i);
    _iconDimmers[i] = parts::part<scene::Graphic>(*this, path + "/Dimmer");
    if (scene::Graphic* d = _iconDimmers[i].get()) {
      render::Color c = d->color();
      c.a = 0.f;
      d->setColor(c);
    }
  }
  _shield = parts::part<TeamShield>(*this, "Shield");
  _randomToggle = parts::part<shell::RandomToggle>(*this, "Random");
  randomSwitch_ = parts::part<scene::Toggle>(*this, "Random");
  _scrollRect = parts::part<scene::ScrollRect>(*this, "Sets");
  for (int i = 0; i < 4; ++i) {
    _tabButtons.emplace_back(parts::node(*this, "Tabs/Tab" + std::to_string(i)));
    tabLabels_[static_cast<std::size_t>(i)] = parts::part<scene::Text>(*this, "Tabs/Tab" + std::to_string(i) + "/Label");
  }
  writeTabs();
  _tabSlider = scene::NodeHandle(parts::node(*this, "Tabs/Slider"));
  scene::Handle<TeamLogo> self(this);
  for (int i = 0; i < 4; ++i) {
    scene::Node* tab = _tabButtons[static_cast<std::size_t>(i)].get();
    auto* button = tab ? tab->getComponent<scene::Button>() : nullptr;
    if (!button) continue;
    _events += button->onClick.subscribe([self, i] {
      if (TeamLogo* l = self.get()) l->TabButtonListener(i);
    });
  }
  _events += lm::OnLanguageChange().subscribe([self] {
    if (TeamLogo* l = self.get()) l->writeTabs();
  });
  // A random function set before creation is kept, which allows a fixed sequence. The default
  // holds its engine by shared pointer, so copies of the function continue one sequence instead of
  // repeating it. It returns 0 for n of 0 or less, since a distribution from 0 to n - 1 would then
  // have its bounds reversed.
  if (!random) {
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    random = [engine](int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(*engine); };
  }
}

void TeamLogo::writeTabs() {
  // Tab i takes its label from this order, while TabButtonListener scrolls to the i-th set in the
  // list. The labels therefore rely on TeamGame giving the sets in the same order.
  const SetType types[] = {SetType::Main, SetType::Brutal, SetType::Gentlemen, SetType::Cool};
  for (std::size_t i = 0; i < tabLabels_.size(); ++i) parts::write(tabLabels_[i], SetName(types[i]));
}

void TeamLogo::onDestroy() {
  _events.clear();
  // Once this component is gone, the completion callback of a running tab slide finds a dead
  // handle and does nothing, so the block has to be released here.
  tabBlock_.release();
}

void TeamLogo::Initialize() {
  // A second call does nothing; otherwise every set would be built twice and each event handled
  // twice.
  if (built_) return;
  built_ = true;
  scene::Handle<TeamLogo> self(this);
  for (auto& h : _iconToggles) {
    if (IconToggle* t = h.get()) {
      _events += t->ValueChange.subscribe([self](ShieldIconPosition p, bool on) {
        if (TeamLogo* l = self.get()) l->OnPositionChange(p, on);
      });
    }
  }
  // The switch only feeds RandomToggle; the draw hangs on RandomToggle's own event, subscribed
  // below.
  if (scene::Toggle* t = randomSwitch_.get()) {
    _events += t->onValueChanged.subscribe([self](bool on) {
      if (TeamLogo* l = self.get(); l && l->_randomToggle) l->_randomToggle->OnValueChange(on);
    });
  }
  if (shell::RandomToggle* r = _randomToggle.get()) {
    _events += r->ValueChange.subscribe([self](bool on) {
      if (TeamLogo* l = self.get()) l->OnRandom(on);
    });
  }
  if (TeamGame* g = TeamGame::Instance()) {
    _events += g->TeamNameChange.subscribe([self](const std::string& name) {
      if (TeamLogo* l = self.get(); l && l->_shield) l->_shield->SetTeamName(name);
    });
  }
  buildSets();
  if (scene::ScrollRect* s = _scrollRect.get()) {
    _events += s->onValueChanged.subscribe([self](scene::Vec2) {
      if (TeamLogo* l = self.get()) l->OnScroll();
    });
  }
  // Comes after the subscriptions, so that the change reaches OnPositionChange, which selects the
  // first position and fades in its dimmer.
  if (IconToggle* first = _iconToggles[0].get()) first->SetIsOn(true);
}

// TeamGame must hold the sets by now: Initialize gets here only once, so sets that arrive later
// are not added.
void TeamLogo::buildSets() {
  TeamGame* g = TeamGame::Instance();
  scene::World* world = node().world();
  scene::ScrollRect* scroll = _scrollRect.get();
  scene::Node* content = scroll ? scroll->content.get() : nullptr;
  if (!g || !world || !content) return;
  scene::Handle<TeamLogo> self(this);
  for (const link::SetData& data : g->SetResponseBody()) {
    scene::Node* made = scene::instantiate(*world, IconSet::kTemplate, content);
    auto* set = made ? made->getComponent<IconSet>() : nullptr;
    if (!set) {
      Log::error("teams: the template {} gave no icon set", IconSet::kTemplate);
      if (made) made->destroy();
      continue;
    }
    _events += set->OnBuySetFailed.subscribe([self] {
      if (TeamLogo* l = self.get()) l->openGoldPopup();
    });
    if (auto type = SetTypeOfName(data.name)) {
      set->Initialize(catalogueSet(*this, *type), data.purchased, *type, data.price);
    } else {
      Log::warning("teams: an icon set of unknown name '{}' stays empty", data.name);
    }
    _events += set->OnIconClick.subscribe([self](teams::SetIcon* icon) {
      if (TeamLogo* l = self.get()) l->SetIcon(icon);
    });
    _sets.emplace_back(set);
  }
}

void TeamLogo::openGoldPopup() {
  // The popup is made on first need and then reused. If making it fails, the handle stays empty
  // and the next refused purchase tries again.
  if (!_instantPurchasePopup) {
    scene::World* world = node().world();
    scene::Node* made =
        world ? scene::instantiate(*world, economy::InstantPurchasePopupGold::kTemplate, screenNode(*this)) : nullptr;
    _instantPurchasePopup = made ? made->getComponent<economy::InstantPurchasePopupGold>() : nullptr;
    if (!_instantPurchasePopup) {
      Log::error("teams: the gold purchase popup cannot be made");
      if (made) made->destroy();
      return;
    }
  }
  _instantPurchasePopup->Initialize();
  _instantPurchasePopup->Show();
}

economy::InstantPurchasePopupGold* TeamLogo::goldPopup() const { return _instantPurchasePopup.get(); }

IconSet* TeamLogo::set(SetType type) const {
  for (const auto& h : _sets) {
    // A set of unknown name was never initialised, so its type says nothing. Asking for icons as
    // well keeps it from being taken for a real set.
    if (h && h->type() == type && !h->icons().empty()) return h.get();
  }
  return nullptr;
}

teams::SetIcon* TeamLogo::iconById(std::int32_t id) const {
  // Id 25, for example, falls in the Brutal block, so only that set is searched. The result is
  // null for an id below 1, for a set that was not built and for an icon the set does not have.
  const auto type = SetTypeOfIcon(id);
  IconSet* s = type ? set(*type) : nullptr;
  return s ? s->icon(id) : nullptr;
}

teams::SetIcon* TeamLogo::selected(ShieldIconPosition position) const {
  return _selectedIcons[static_cast<std::size_t>(position)].get();
}

void TeamLogo::fadeDimmer(ShieldIconPosition position, float alpha) {
  scene::Graphic* d = _iconDimmers[static_cast<std::size_t>(position)].get();
  if (d) shell::fadeAlpha(scene::Handle<scene::Graphic>(d), alpha, 0.25f, 0.f, tween::kDefaultEase);
}

void TeamLogo::OnPositionChange(ShieldIconPosition position, bool on) {
  // Moving from one toggle to another brings an "off" and an "on". Only the "on" writes the
  // position, so the outcome does not depend on which arrives first.
  if (on) _selectedPosition = position;
  fadeDimmer(position, on ? 1.f : 0.f);
}

// The one place where a position gets its icon. If Left holds 3 and 7 is placed there, 3 goes back
// to Active, 7 becomes Selected and the shield shows 7's picture. An icon already at any position
// is ignored, which keeps the three distinct.
void TeamLogo::placeSelected(ShieldIconPosition position, teams::SetIcon* icon) {
  if (!icon) return;
  for (const auto& h : _selectedIcons) {
    if (h.get() == icon) return;  // already on the shield
  }
  auto& slot = _selectedIcons[static_cast<std::size_t>(position)];
  // The old icon must be reset before the slot is overwritten, since the slot is the only record
  // of which icon it was.
  if (teams::SetIcon* before = slot.get()) before->SetState(teams::SetIcon::State::Active);
  slot = scene::Handle<teams::SetIcon>(icon);
  icon->SetState(teams::SetIcon::State::Selected);
  if (TeamShield* s = _shield.get()) s->SetIcon(position, icon->Sprite());
}

void TeamLogo::SetIcon(teams::SetIcon* icon) { placeSelected(_selectedPosition, icon); }

std::vector<std::vector<std::int32_t>> TeamLogo::ownedIds() const {
  std::vector<std::vector<std::int32_t>> owned;
  for (const auto& h : _sets) {
    if (!h || !h->IsActive()) continue;
    std::vector<std::int32_t> ids;
    for (const auto& icon : h->icons()) {
      if (icon) ids.push_back(icon->Id());
    }
    if (!ids.empty()) owned.push_back(std::move(ids));
  }
  return owned;
}

std::vector<std::int32_t> TeamLogo::selectedIds() const {
  std::vector<std::int32_t> ids;
  for (const auto& h : _selectedIcons) {
    if (h) ids.push_back(h->Id());
  }
  return ids;
}

void TeamLogo::OnRandom(bool on) {
  if (!on) return;
  fadeDimmer(_selectedPosition, 0.f);
  // Three new icons, none of those on the shield now, so each position changes.
  const std::vector<std::int32_t> drawn = DrawIcons(ownedIds(), selectedIds(), 3, random);
  // Fewer than three may come back. With five icons owned and three of them on the shield, two are
  // drawn: Left and Right change and Bottom keeps its icon.
  for (std::size_t i = 0; i < drawn.size() && i < 3; ++i) {
    placeSelected(static_cast<ShieldIconPosition>(i), iconById(drawn[i]));
  }
}

// Not a plain getter: each empty position is first filled with a random owned icon, which also
// changes the shield. The ids are in position order, and there are fewer than three only when no
// unused icon could be placed.
std::vector<std::int32_t> TeamLogo::GetSelectedIconIds() {
  for (std::size_t i = 0; i < 3; ++i) {
    if (_selectedIcons[i]) continue;
    // selectedIds is read afresh in each round, so an icon placed for one position cannot be drawn
    // for the next.
    const auto drawn = DrawIcons(ownedIds(), selectedIds(), 1, random);
    if (!drawn.empty()) placeSelected(static_cast<ShieldIconPosition>(i), iconById(drawn[0]));
  }
  return selectedIds();
}

std::vector<render::SpriteHandle> TeamLogo::GetIconSprites() const {
  std::vector<render::SpriteHandle> sprites;
  // Empty positions give a null entry, so the index still equals the position; selectedIds leaves
  // them out instead.
  for (const auto& h : _selectedIcons) sprites.push_back(h ? h->Sprite() : nullptr);
  return sprites;
}

void TeamLogo::slideMarker(int tabIndex) {
  scene::Node* slider = _tabSlider.get();
  // OnScroll can pass an index outside the tabs when the content is dragged beyond its ends; the
  // marker then stays where it is.
  scene::Node* tab = tabIndex >= 0 && tabIndex < static_cast<int>(_tabButtons.size())
                         ? _tabButtons[static_cast<std::size_t>(tabIndex)].get()
                         : nullptr;
  if (!slider || !tab) return;
  // A slide still running would pull the marker towards its old tab while the new one starts.
  marker_.kill();
  marker_ = shell::moveAnchoredX(slider, tab->transform().anchoredPosition().x, _tabSwitchDuration)
                .setEase(tween::Ease::OutExpo);
}

void TeamLogo::TabButtonListener(int tabIndex) {
  scene::ScrollRect* scroll = _scrollRect.get();
  scene::Node* content = scroll ? scroll->content.get() : nullptr;
  if (!content) return;
  if (EventSystemManager* input = EventSystemManager::Instance()) tabBlock_ = input->Block();
  slideMarker(tabIndex);
  // Speed left over from a drag would otherwise move the content against the tween.
  scroll->stopMovement();
  scene::Handle<TeamLogo> self(this);
  // Each set takes its height plus the gap. With a height of 300 and a gap of 20, tab 2 scrolls to
  // 640.
  shell::moveAnchoredY(content, static_cast<float>(tabIndex) * (_setHeight + kSetGap), _tabSwitchDuration)
      .setEase(tween::Ease::OutExpo)
      .onComplete([self] {
        if (TeamLogo* l = self.get()) l->tabBlock_.release();
      });
}

void TeamLogo::OnScroll() {
  scene::ScrollRect* scroll = _scrollRect.get();
  scene::Node* content = scroll ? scroll->content.get() : nullptr;
  if (!content) return;
  // The inverse of the offset used for a tab press, with the fraction cut off: at 320 per set, 639
  // is still index 1 and 640 is index 2. A slight pull above the top, such as -50, gives 0.
  const int index = static_cast<int>(content->transform().anchoredPosition().y / (_setHeight + kSetGap));
  if (index == _tabIndex) return;
  _tabIndex = index;
  slideMarker(index);
}

// ---- the editor of a team's logo ----------------------------------------------------------------

void LogoEdit::onCreated() {
  TeamLogo::onCreated();
  _saveButtonText = parts::part<scene::Text>(*this, "Save/Label");
  _buttonLoader = parts::part<shell::ButtonLoader>(*this, "Save");
  parts::onClick(_disposables, *this, "Save", &LogoEdit::SaveButtonListener);
}

void LogoEdit::onDestroy() {
  _disposables.clear();
  block_.release();
  TeamLogo::onDestroy();
}

void LogoEdit::Initialize() {
  // The base must build the sets first, because the lookups below search them for the logo's
  // icons.
  TeamLogo::Initialize();
  TeamGame* g = TeamGame::Instance();
  if (!g) return;
  scene::Handle<TeamShield> shield = _shield;
  _disposables += g->ShieldIcons().subscribe([shield](const std::optional<std::vector<std::int32_t>>& ids) {
    if (TeamShield* s = shield.get(); s && ids && !ids->empty()) s->SetLogo(*ids);
  });
  if (TeamShield* s = _shield.get()) s->SetTeamName(g->TeamName());
  const auto* team = g->TeamInfo();
  if (!team) return;
  for (std::size_t i = 0; i < team->logo.size() && i < 3; ++i) {
    const auto type = SetTypeOfIcon(team->logo[i]);
    IconSet* s = type ? set(*type) : nullptr;
    teams::SetIcon* icon = s ? s->icon(team->logo[i]) : nullptr;
    if (!icon) {
      Log::warning("teams: the logo's icon {} is not in the editor; its place stays empty", team->logo[i]);
      // The position has no selected icon either, so saving fills it with a random owned one
      // through GetSelectedIconIds.
      if (TeamShield* sh = _shield.get()) sh->SetIcon(static_cast<ShieldIconPosition>(i), nullptr);
      continue;
    }
    placeSelected(static_cast<ShieldIconPosition>(i), icon);
  }
}

void LogoEdit::SaveButtonListener() {
  if (saving_.running()) return;
  saving_ = startTask(save());
}

std::string LogoEdit::saveText() const { return parts::read(_saveButtonText); }

Task LogoEdit::save() {
  TeamGame* g = TeamGame::Instance();
  if (!g || !g->requests()) co_return;
  // The ids are fixed before the first wait, so the logo sent is the same one handed to SetLogo on
  // success.
  const std::vector<std::int32_t> ids = GetSelectedIconIds();
  link::EditRequestBody body{1, nlohmann::ordered_json(ids)};
  if (EventSystemManager* input = EventSystemManager::Instance()) block_ = input->Block();
  scene::Handle<scene::Graphic> text(_saveButtonText.get());
  tween::Tween out = shell::fadeAlpha(text, 0.f, kTextFadeSeconds, 0.f, tween::kDefaultEase);
  co_await out;
  if (shell::ButtonLoader* l = _buttonLoader.get()) l->StartLoading();
  auto answer = std::make_shared<parts::Answer>();
  g->requests()->PostEditLogo(body, parts::succeeded(answer), parts::failed(answer));
  co_await parts::answered(answer);
  if (answer->ok) {
    parts::write(_saveButtonText, lm::Team_Info_Saved());
    if (TeamGame* now = TeamGame::Instance()) now->SetLogo(ids);
    // The loader is looked up again after each wait, because its node can be destroyed while the
    // coroutine is suspended.
    if (shell::ButtonLoader* l = _buttonLoader.get()) {
      tween::Tween complete = l->CompleteLoading();
      co_await complete;
    }
  } else {
    Log::info("teams: the logo was not saved (status {})", answer->status);
    parts::write(_saveButtonText, lm::Team_Save());
    if (shell::ButtonLoader* l = _buttonLoader.get()) {
      tween::Tween cancel = l->CancelLoading();
      co_await cancel;
    }
  }
  if (shell::ButtonLoader* l = _buttonLoader.get()) {
    tween::Tween hide = l->Hide();
    co_await hide;
  }
  if (shell::ButtonLoader* l = _buttonLoader.get()) l->ResetLoader();
  tween::Tween in = shell::fadeAlpha(text, 1.f, kTextFadeSeconds, 0.f, tween::kDefaultEase);
  co_await in;
  // After a failure the label already reads "save" again, so input is freed at once and the player
  // stays in the editor to retry.
  if (!answer->ok) {
    block_.release();
    co_return;
  }
  co_await WaitSeconds(kSavedSeconds);
  parts::write(_saveButtonText, lm::Team_Save());
  block_.release();
  // Input is free during this last pause, but saving_ is still running, so another press on save
  // is ignored until the transition.
  co_await WaitSeconds(kBackSeconds);
  if (TeamGame* now = TeamGame::Instance()) now->TeamInfoToDashboardTransition();
}

}  // namespace tess::teams
