/*
 * Runs a scroller and the cards it builds. The scroller copies the store's list into parallel
 * vectors, instantiates the cards and hands them names, pictures and times. In onUpdate it tells
 * the cards how far they are from the centre, and a card derives its own size and transparency
 * from that. A card keeps its own countdown and reports a press or the end of its tournament
 * through Scroller_Tour::Instance(). Releasing a drag only sets ready; the snap follows from
 * onUpdate once the scroll has slowed. Pictures, tweens and events come back later, so their
 * callbacks hold handles instead of raw component pointers.
 */
#include "tournaments/tournament_carousel.h"

#include <algorithm>
#include <cmath>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/while_alive.h"
#include "platform/scene/world.h"
#include "shell/carousel_rules.h"
#include "shell/node_tweens.h"
#include "shell/sound.h"
#include "tournaments/tournament_clock.h"
#include "tournaments/tournament_dashboard.h"
#include "tournaments/tournament_model.h"
#include "tournaments/tournament_store.h"
#include "tournaments/view_parts.h"

namespace tess::tournaments {

namespace lm = LanguageManager;

namespace {

// Set by the scroller's onCreated; the cards reach their carousel through it. As a handle it
// yields null once the scroller is gone.
scene::Handle<Scroller_Tour> g_instance;

std::int64_t msOf(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// Splits the time left into days, hours, minutes and seconds. 90061000 ms is 90061 s, which gives
// 1, 1, 1, 1. Part seconds are dropped, and a negative time counts as 0.
std::string countdownText(std::int64_t ms) {
  const std::int64_t s = std::max<std::int64_t>(0, ms / 1000);
  return lm::DateFormat(static_cast<int>(s / 86400), static_cast<int>(s / 3600 % 24), static_cast<int>(s / 60 % 60),
                        static_cast<int>(s % 60));
}

}  // namespace

// ---- a card -----------------------------------------------------------------------------------------------------

Item_Effect_Tour::TimerState Item_Effect_Tour::StateAt(std::int64_t start, std::int64_t end,
                                                       std::chrono::system_clock::time_point now) {
  const std::int64_t t = msOf(now);
  if (t < start) return TimerState::BeforeStart;
  if (t < end) return TimerState::Running;
  return TimerState::Ended;
}

void Item_Effect_Tour::onCreated() {
  image_tr = node().getComponent<scene::Image>();
  back_img_tr = parts::part<scene::Image>(*this, "Back");
  iconImage = parts::part<scene::Image>(*this, "Icon");
  timer_icon = parts::part<scene::Image>(*this, "Timer/Icon");
  text_name = parts::part<scene::Text>(*this, "Name");
  text_timer = parts::part<scene::Text>(*this, "Timer/Text");
  ribbon_group = parts::part<scene::CanvasGroup>(*this, "Ribbon");
  lock_trans = parts::node(*this, "Lock");
  button = node().getComponent<scene::Button>();
  // The layout's colours are read before anything tints the images. Tints start from these bases,
  // so repeated tinting does not darken a card step by step.
  if (auto* i = image_tr.get()) imageBase_ = i->color();
  if (auto* i = back_img_tr.get()) backBase_ = i->color();
  initScale_ = node().transform().localScale();
  // The layout's x scale replaces the default of normalSizeDelta. This has to come before Reset,
  // which sets the card to that size.
  normalSizeDelta = initScale_.x;
  parts::activate(iconImage, false);
  Reset();
  scene::Handle<Item_Effect_Tour> self(this);
  if (scene::Button* b = button.get()) {
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &Item_Effect_Tour::ButtonClick));
  }
}

void Item_Effect_Tour::onStart() {
  // Until this is set, onEnable restarts nothing and reaching the end does not call the carousel.
  started_ = true;
  if (resetRibbonOnStart) ribbonOpened = false;
}

void Item_Effect_Tour::onEnable() {
  // Back on screen: the countdown and the picture start again.
  if (!started_) return;
  StartTimer();
  if (!_imageUrl.empty()) UpdateImage(_imageUrl);
}

void Item_Effect_Tour::onDestroy() {
  timer_.stop();
  focus_.stop();
}

void Item_Effect_Tour::setTextColours(render::Color colour) {
  if (auto* t = text_name.get()) t->setColor(colour);
  if (auto* t = text_timer.get()) t->setColor(colour);
  if (auto* i = timer_icon.get()) i->setColor(colour);
}

void Item_Effect_Tour::tintPictures(float imageAlpha, float backAlpha) {
  const auto tint = [this](render::Color base, float alpha) {
    return render::Color(base.r * main_color.r, base.g * main_color.g, base.b * main_color.b, alpha);
  };
  if (auto* i = image_tr.get()) i->setColor(tint(imageBase_, imageAlpha));
  if (auto* i = back_img_tr.get()) i->setColor(tint(backBase_, backAlpha));
}

void Item_Effect_Tour::Reset() {
  node().transform().setLocalScale({normalSizeDelta, normalSizeDelta, 1});
  setTextColours(text_inactive_color);
  if (auto* i = image_tr.get()) i->setAlpha(1.f);
  if (auto* g = ribbon_group.get()) g->setAlpha(0.f);
}

// Highlights the card by its distance d from the centre, in world units. With maxD 4 and d 3.5, k
// is 0.5: the scale is normalSizeDelta + 0.015, the text alpha 0.45 and the ribbon alpha 0.25. At
// the centre k is 4, which adds 0.12 to the scale.
void Item_Effect_Tour::Update_Distance(float d, float maxD) {
  distance = d;
  max_dist = maxD;
  if (d < maxD) {
    in_zone = true;
    const float k = maxD - d;
    const float scale = normalSizeDelta + k * maxSizeDelta;
    node().transform().setLocalScale({scale, scale, 1});
    const float a = k * 0.5f + 0.2f;
    setTextColours({1, 1, 1, a});
    tintPictures(std::min(1.f, k * 0.5f + 1.f), std::min(1.f, a));
    if (auto* g = ribbon_group.get()) g->setAlpha(std::min(1.f, k * 0.5f));
  } else if (in_zone) {
    // Runs once, on the way out of the zone. A card that stays outside is left alone on later
    // frames.
    Reset();
    in_zone = false;
    ribbonOpened = false;
  }
}

void Item_Effect_Tour::UpdateName(const std::string& name) { parts::write(text_name, name); }

void Item_Effect_Tour::UpdateImage(const std::string& url) {
  if (url.empty()) {
    parts::activate(back_img_tr, true);
    return;
  }
  // The address is kept before the visibility check, so that onEnable can ask for the picture when
  // a hidden card is shown.
  _imageUrl = url;
  if (!node().activeInHierarchy()) return;
  net::PictureCache* cache = tournamentPictures();
  if (!cache) return;
  scene::Handle<Item_Effect_Tour> self(this);
  // The answer may arrive after the card is gone, hence the handle. Without a picture the card
  // keeps its present look, with the back image still in place.
  cache->Get(url, [self](render::BitmapPtr picture) {
    auto* card = self.get();
    if (!card || !picture) return;
    scene::Image* icon = card->iconImage.get();
    if (!icon) return;
    render::Sprite whole;
    whole.name = "tournament/picture";
    // The size is read here because the next lines move the picture into the sprite.
    whole.source = {0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())};
    whole.bitmap = std::move(picture);
    icon->setSprite(std::make_shared<const render::Sprite>(std::move(whole)));
    icon->node().setActive(true);
    parts::activate(card->back_img_tr, false);
    card->pictureFromServer_ = true;
  });
}

void Item_Effect_Tour::InitTimer(std::int64_t startMs, std::int64_t endMs) {
  startDate_ = startMs;
  endDate_ = endMs;
  // A card that is not on screen just keeps its times; onEnable starts the countdown later.
  if (node().activeInHierarchy()) StartTimer();
}

// Stops any earlier countdown, so that a card has one at most. The tick right away writes the text
// without a second's wait and brings state_ up to date, which decides whether a countdown is
// needed at all.
void Item_Effect_Tour::StartTimer() {
  timer_.stop();
  tick();
  if (state_ != TimerState::Ended) timer_ = startTask(countdown());
}

Task Item_Effect_Tour::countdown() {
  // Each step measures from the start or end instant, so the text never drifts from the clock.
  WaitSeconds step(kTickSeconds);
  while (state_ != TimerState::Ended) {
    co_await step;
    tick();
  }
}

void Item_Effect_Tour::tick() {
  // One reading of the clock serves both the state and the text, so the two cannot disagree within
  // a tick.
  const auto now = tournamentNow();
  const TimerState before = state_;
  state_ = StateAt(startDate_, endDate_, now);
  switch (state_) {
    case TimerState::BeforeStart:
      SetInteractable(false);
      parts::write(text_timer, countdownText(startDate_ - msOf(now)));
      parts::activate(timer_icon, true);
      break;
    case TimerState::Running:
      SetInteractable(true);
      parts::write(text_timer, countdownText(endDate_ - msOf(now)));
      parts::activate(timer_icon, true);
      break;
    case TimerState::Ended:
      SetInteractable(false);
      parts::write(text_timer, "");
      parts::activate(timer_icon, false);
      // The carousel hears of the end on the change into Ended, not on later ticks in that state.
      // A card whose tournament was already over when built starts as Ended and makes no call. One
      // that ended while hidden calls when it is shown again.
      if (before != TimerState::Ended && started_) {
        if (Scroller_Tour* carousel = Scroller_Tour::Instance()) carousel->TimerEndCall();
      }
      break;
  }
  parts::activate(lock_trans, state_ == TimerState::BeforeStart);
}

// Holds the timer's half of the press condition; Enable_Button holds the carousel's half. Either
// may change first, so both combine the two flags when they set the button.
void Item_Effect_Tour::SetInteractable(bool value) {
  interactable_ = value;
  if (scene::Button* b = button.get()) b->setInteractable(value && buttonEnabled_);
  main_color = value ? render::Color::white() : render::Color(0.5f, 0.5f, 0.5f, 1.f);
  // The images keep the alpha they have now, because Update_Distance owns it; only the colour
  // follows main_color.
  tintPictures(image_tr ? image_tr->color().a : 1.f, back_img_tr ? back_img_tr->color().a : 1.f);
}

void Item_Effect_Tour::Enable_Button(bool enabled) {
  buttonEnabled_ = enabled;
  if (scene::Button* b = button.get()) b->setInteractable(enabled && interactable_);
  // Only the card's main image stops or starts catching the pointer here; the timer's flag has no
  // part in it.
  if (auto* i = image_tr.get()) i->setRaycastTarget(enabled);
}

void Item_Effect_Tour::OnFocused() {
  // A hidden card skips the focus effects, while Scroller_Tour::focus still records it as
  // selected.
  if (!node().activeInHierarchy()) return;
  focus_.stop();
  if (!ribbonOpened) ribbonOpened = true;
  scene::Handle<scene::Image> icon = timer_icon;
  if (scene::Image* i = icon.get()) {
    shell::scaleTo(&i->node(), {1.3f, 1.3f, 1}, 0.4f).setEase(tween::Ease::OutBounce).setDelay(0.4f);
  }
}

void Item_Effect_Tour::ButtonClick() {
  // Checked here as well as on the button, since this method is public and can be called directly.
  if (!pressable()) return;
  if (Scroller_Tour* carousel = Scroller_Tour::Instance()) carousel->ButtonClickCall(index);
}

void Item_Effect_Tour::onPointerDown(scene::PointerEvent&) {
  if (!pressable()) return;
  node().transform().setLocalScale({initScale_.x * 1.08f, initScale_.y * 1.08f, initScale_.z});
}

void Item_Effect_Tour::onPointerExit(scene::PointerEvent&) {
  if (in_zone) return;  // the highlight sets the scale each frame
  node().transform().setLocalScale(initScale_);
}

std::string Item_Effect_Tour::nameText() const { return parts::read(text_name); }
std::string Item_Effect_Tour::timerText() const { return parts::read(text_timer); }
float Item_Effect_Tour::cardScale() const { return node().transform().localScale().x; }
float Item_Effect_Tour::ribbonAlpha() const {
  const scene::CanvasGroup* g = ribbon_group.get();
  return g ? g->alpha() : 0.f;
}
float Item_Effect_Tour::nameAlpha() const {
  const scene::Text* t = text_name.get();
  return t ? t->color().a : 0.f;
}

// ---- the carousel -------------------------------------------------------------------------------------------------

Scroller_Tour* Scroller_Tour::Instance() { return g_instance.get(); }

Scroller_Tour* Scroller_Tour::InstallIn(scene::Node& tournamentTab) {
  scene::Node* area = tournamentTab.find(kCarouselNode);
  if (!area) {
    Log::error("tournaments: the tournament tab has no node {} for its carousel", kCarouselNode);
    return nullptr;
  }
  if (auto* existing = area->getComponent<Scroller_Tour>()) return existing;
  return area->addComponent<Scroller_Tour>();
}

void Scroller_Tour::onCreated() {
  g_instance = scene::Handle<Scroller_Tour>(this);
  scrollrect = node().getComponent<scene::ScrollRect>();
  center = parts::node(*this, "Center");
  // The notice is a sibling of the carousel, not a child, so it can stay visible while the
  // carousel's node is switched off.
  if (scene::Node* parent = node().parent()) notice_ = parent->find("Empty");
  scene::Handle<Scroller_Tour> self(this);
  language_ = lm::OnLanguageChange().subscribe(scene::whileAlive(self, &Scroller_Tour::rename));
  // Turns a card index into a tournament id at the moment of the press, using the ids of the
  // latest build. An index outside that list, or a press without a model, does nothing.
  clicked_ = OnButtonClick.subscribe([self](int index) {
    auto* s = self.get();
    Tournament* m = Tournament::instance();
    if (!s || !m || index < 0 || index >= static_cast<int>(s->ids_.size())) return;
    m->TournamentSelected(s->ids_[static_cast<std::size_t>(index)]);
  });
}

void Scroller_Tour::onStart() {
  TournamentStore& store = Tournament::instance() ? Tournament::instance()->store() : TournamentStore::current();
  scene::Handle<Scroller_Tour> self(this);
  // The callback keeps this plain pointer, so the store has to outlive the subscription in list_.
  TournamentStore* storePtr = &store;
  list_ = store.onListChanged.subscribe([self, storePtr] {
    auto* s = self.get();
    if (!s) return;
    // The tab shown: built now. Hidden: built when it shows (cards made under a hidden node would
    // take their names and countdowns only then); the carousel itself is switched on so that it
    // hears the showing even when the notice had replaced it.
    scene::Node* parent = s->node().parent();
    if (!parent || parent->activeInHierarchy()) {
      s->InitFromStore(*storePtr);
    } else {
      s->rebuildOnShow_ = true;
      s->node().setActive(true);
    }
  });
  InitFromStore(store);
}

void Scroller_Tour::onEnable() {
  firstSound = true;
  soundCard_ = -1;
  // A list that came while the tab was hidden.
  if (rebuildOnShow_) {
    // Cleared before the build, because showNotice inside it may switch this very node on or off.
    rebuildOnShow_ = false;
    const Tournament* m = Tournament::instance();
    InitFromStore(m ? m->store() : TournamentStore::current());
  }
}

void Scroller_Tour::onDestroy() {
  // A newer carousel may have taken the slot already; its entry must not be wiped by the old one.
  if (g_instance.get() == this) g_instance.reset();
}

scene::Node* Scroller_Tour::content() const {
  auto* s = scrollrect.get();
  return s ? s->content.get() : nullptr;
}

// Converts a world position to this node's own x. Cards move with the content and the centre
// marker does not, so both are brought into one space before they are compared.
float Scroller_Tour::localX(const scene::Node* n) const {
  if (!n) return 0.f;
  const auto w = n->transform().worldPosition();
  return node().transform().worldToLocal({w.x, w.y}).x;
}

// The gap to the centre in world units: 400 scroll-area units at worldUnit 100 give 4. A bad index
// gives 1e9, which reads as far outside the zone.
float Scroller_Tour::distanceOf(int index) const {
  if (index < 0 || index >= static_cast<int>(items.size())) return 1e9f;
  return std::fabs(localX(items[static_cast<std::size_t>(index)].get()) - localX(center.get())) / worldUnit;
}

float Scroller_Tour::cardX(int index) const {
  if (index < 0 || index >= static_cast<int>(items.size())) return 0.f;
  const scene::Node* n = items[static_cast<std::size_t>(index)].get();
  return n ? n->transform().anchoredPosition().x : 0.f;
}

float Scroller_Tour::contentWidth() const {
  const scene::Node* c = content();
  return c ? c->transform().sizeDelta().x : 0.f;
}

// The content x that would put this card in the middle: the present x plus the gap from card to
// centre. With the content at 0 and the card 400 to the right of the centre, the result is -400.
float Scroller_Tour::centringX(int index) const {
  scene::Node* c = content();
  if (!c || index < 0 || index >= static_cast<int>(items.size())) return 0.f;
  return c->transform().anchoredPosition().x + (localX(center.get()) - localX(items[static_cast<std::size_t>(index)].get()));
}

tween::Tween Scroller_Tour::scrollTo(int index, float duration) {
  scene::Node* c = content();
  if (!c) return {};
  return shell::moveAnchoredX(c, centringX(index), duration);
}

// The scroll rect is on this node, so an empty list switches the whole carousel off, its updates
// included. A later list has to switch it on again.
void Scroller_Tour::showNotice(bool empty) {
  parts::activate(notice_, empty);
  if (auto* s = scrollrect.get()) s->node().setActive(!empty);
}

void Scroller_Tour::InitFromStore(const TournamentStore& store) {
  std::vector<std::string> names, images;
  std::vector<std::int64_t> starts, ends;
  // ids_ is refilled in the store's order, the same order in which the names, times and pictures
  // go to Init.
  ids_.clear();
  for (const TournamentDto& t : store.Tournaments()) {
    ids_.push_back(t.Id);
    names.push_back(textInCurrentLanguage(t.Name).value_or(lm::Menu_Tournament()));
    starts.push_back(t.StartDate);
    ends.push_back(t.EndDate);
    images.push_back(t.ImageUrl);
  }
  Init(names, starts, ends, images);
}

void Scroller_Tour::rename() {
  const Tournament* m = Tournament::instance();
  const TournamentStore& store = m ? m->store() : TournamentStore::current();
  std::vector<std::string> names;
  // One name is pushed per id, with the general title for a tournament the store no longer has.
  // Skipping it would shift the later names onto the wrong cards.
  for (const std::string& id : ids_) {
    const TournamentDto* t = store.Tournament(id);
    names.push_back(t ? textInCurrentLanguage(t->Name).value_or(lm::Menu_Tournament()) : lm::Menu_Tournament());
  }
  UpdateNames(names);
}

void Scroller_Tour::Init(const std::vector<std::string>& names, const std::vector<std::int64_t>& starts,
                         const std::vector<std::int64_t>& ends, const std::vector<std::string>& images) {
  scene::Node* c = content();
  scene::World* world = node().world();
  if (!c || !world) {
    Log::error("tournaments: the carousel has no content to build its cards in");
    return;
  }
  // A scroll still running would go on moving the content while it is refilled.
  tween::kill(kTweenId);
  for (scene::Node* child : c->children()) child->destroy();  // a copy of the list
  items.clear();
  item_effect.clear();
  const std::size_t n = names.size();
  // The old cards are already gone here, so lists of unequal length leave the notice showing and
  // no cards.
  if (starts.size() != n || ends.size() != n || images.size() != n) {
    Log::error("tournaments: the carousel was given {} names for {} starts, {} ends and {} pictures", n, starts.size(),
               ends.size(), images.size());
    showNotice(true);
    return;
  }
  // One step per card plus one more, which leaves a full step from the outer cards' positions to
  // the edges. Three cards give a width of 1600 and stand at -400, 0 and 400.
  const float width = kCardStep * static_cast<float>(n) + kCardStep;
  c->transform().setSizeDelta({width, 100.f});
  for (std::size_t i = 0; i < n; ++i) {
    scene::Node* card = scene::instantiate(*world, kCardTemplate, c);
    auto* effect = card ? card->getComponent<Item_Effect_Tour>() : nullptr;
    if (!effect) {
      Log::error("tournaments: the template {} gave no carousel card", kCardTemplate);
      if (card) card->destroy();
      continue;
    }
    card->transform().setAnchoredPosition({-0.5f * width + kCardStep + kCardStep * static_cast<float>(i), 0.f});
    // startPosition focuses card 0 during this build. If its onStart ran afterwards with the
    // default setting, it would clear ribbonOpened again.
    if (i == 0) effect->resetRibbonOnStart = false;
    effect->SetIndex(static_cast<int>(items.size()));
    effect->Enable_Button(false);
    // Both vectors grow together, and snap, onUpdate and onPointerClick use one index for the two.
    items.emplace_back(card);
    item_effect.emplace_back(effect);
  }
  // An empty list has no card to centre: the tab's notice stands instead.
  showNotice(items.empty());
  if (items.empty()) return;
  // These follow showNotice because UpdateImage and InitTimer do their visible work only on a card
  // that is active in the hierarchy, and the node may have been off until then.
  UpdateNames(names);
  UpdateImages(images);
  UpdateTimers(starts, ends);
  startPosition();
}

void Scroller_Tour::UpdateNames(const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size() && i < item_effect.size(); ++i)
    if (auto* card = item_effect[i].get()) card->UpdateName(names[i]);
}

void Scroller_Tour::UpdateImages(const std::vector<std::string>& urls) {
  for (std::size_t i = 0; i < urls.size() && i < item_effect.size(); ++i)
    if (auto* card = item_effect[i].get()) card->UpdateImage(urls[i]);
}

void Scroller_Tour::UpdateTimers(const std::vector<std::int64_t>& starts, const std::vector<std::int64_t>& ends) {
  for (std::size_t i = 0; i < starts.size() && i < ends.size() && i < item_effect.size(); ++i)
    if (auto* card = item_effect[i].get()) card->InitTimer(starts[i], ends[i]);
}

void Scroller_Tour::ButtonClickCall(int index) { OnButtonClick.raise(index); }

void Scroller_Tour::startPosition() {
  tween::kill(kTweenId);
  if (scene::Node* c = content()) {
    // At once, so the first frame already shows card 0 in the middle.
    c->transform().setAnchoredPosition({centringX(0), c->transform().anchoredPosition().y});
  }
  // Takes the press away from all cards before giving it to one, so two cards are not enabled
  // together. snap keeps the same order.
  disableAll();
  focus(0);
  drag = false;
  ready = false;
}

void Scroller_Tour::disableAll() {
  for (auto& e : item_effect)
    if (auto* card = e.get()) card->Enable_Button(false);
}

void Scroller_Tour::focus(int index) {
  if (index < 0 || index >= static_cast<int>(item_effect.size())) return;
  if (auto* card = item_effect[static_cast<std::size_t>(index)].get()) {
    card->Enable_Button(true);
    card->OnFocused();
  }
  last_selected_index = index;
}

// nearestCard answers 0 even without cards, so the index is checked against both lists before it
// is used.
std::string Scroller_Tour::centreId() const {
  const int i = nearestCard();
  return i >= 0 && i < static_cast<int>(ids_.size()) && i < static_cast<int>(items.size())
             ? ids_[static_cast<std::size_t>(i)]
             : std::string();
}

int Scroller_Tour::nearestCard() const {
  int best = 0;
  float bestDistance = 1e9f;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const float d = distanceOf(i);
    // The strict comparison lets the lower index win when two cards are equally far away.
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// Needs at least one card, which onUpdate checks first. The offset is signed: a nearest card 150
// units right of the centre gives 1.5. The drag length is how far the content moved between press
// and release, positive to the right, and the bounds passed are the first and last card.
void Scroller_Tour::snap() {
  const int nearest = nearestCard();
  const float offset = (localX(items[static_cast<std::size_t>(nearest)].get()) - localX(center.get())) / worldUnit;
  const int card = shell::carousel_rules::snapTarget(nearest, offset, end_drag_pos.x - start_drag_pos.x, 0,
                                                     static_cast<int>(items.size()) - 1, backDistance);
  // Left-over scroll speed would pull against the tween that starts below.
  if (auto* s = scrollrect.get()) s->stopMovement();
  tween::kill(kTweenId);
  scrollTo(card, 0.3f).setId(kTweenId);
  disableAll();
  focus(card);
  // One release gives one snap; the next needs another drag.
  ready = false;
}

void Scroller_Tour::onUpdate(float) {
  if (items.empty()) return;
  auto* s = scrollrect.get();
  // After a release the content may still be gliding. The snap waits until the horizontal speed is
  // at most the speed setting, 500 by default.
  if (ready && s && std::fabs(s->velocity().x) <= speed) snap();
  int nearest = -1;
  float nearestDistance = 1e9f;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const float d = distanceOf(i);
    if (auto* card = item_effect[static_cast<std::size_t>(i)].get()) card->Update_Distance(d, distance);
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = i;
    }
  }
  // A card crossing into the middle clicks, except the first time after the carousel appears.
  if (nearest != soundCard_) {
    // After the carousel appears, soundCard_ is -1. Going from -1 to card 0 is silent, the first
    // change from 0 to 1 is silent too and clears firstSound, and the change from 1 to 2 plays.
    // sounds_ goes up even without a sound manager.
    if (soundCard_ >= 0 && !firstSound) {
      ++sounds_;
      if (auto* sound = shell::SoundManager::instance()) sound->PlaySingle("Slide Short");
    }
    if (soundCard_ >= 0) firstSound = false;
    soundCard_ = nearest;
  }
}

void Scroller_Tour::onBeginDrag(scene::PointerEvent&) {
  // A drag takes over from a running snap. With ready cleared as well, no new snap can start while
  // the finger holds the content.
  tween::kill(kTweenId);
  if (auto* s = scrollrect.get()) s->stopMovement();
  if (scene::Node* c = content()) start_drag_pos = c->transform().worldPosition();
  drag = true;
  ready = false;
}

void Scroller_Tour::onEndDrag(scene::PointerEvent&) {
  // Pairs with start_drag_pos: both are positions of the content, not of the pointer, and snap
  // uses their difference.
  if (scene::Node* c = content()) end_drag_pos = c->transform().worldPosition();
  drag = false;
  ready = true;
}

void Scroller_Tour::onPointerClick(scene::PointerEvent& e) {
  auto* s = scrollrect.get();
  if (items.empty() || drag || e.dragging) return;
  // Compares the squared speed, so 1e-10 stands for a speed of 0.00001. A tap while the content is
  // still moving is ignored.
  if (s && s->velocity().x * s->velocity().x + s->velocity().y * s->velocity().y >= 1e-10f) return;
  // The place where the press began decides the direction, not where it was released.
  const float pressX = node().transform().screenToLocal(e.pressPosition).x;
  const auto target = shell::carousel_rules::tapTarget(last_selected_index, pressX, localX(center.get()), 0,
                                                       static_cast<int>(items.size()) - 1);
  // A tap that moves nothing leaves the centre card pressable.
  if (!target) return;
  const int next = *target;
  disableAll();
  tween::kill(kTweenId);
  scene::Handle<Scroller_Tour> self(this);
  // The selected index changes when the scroll has arrived, unlike in focus, which sets it at
  // once. Until then another tap still counts from the old card.
  scrollTo(next, 0.3f).onComplete([self, next] {
    if (auto* sc = self.get()) {
      if (auto* r = sc->scrollrect.get()) r->stopMovement();
      sc->last_selected_index = next;
    }
  });
  // The new card can be pressed from the start of the scroll, provided its tournament is running.
  if (auto* card = item_effect[static_cast<std::size_t>(next)].get()) {
    card->Enable_Button(true);
    card->OnFocused();
  }
}

}  // namespace tess::tournaments
