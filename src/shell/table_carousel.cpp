/*
 * Keeps one table card centred and focused by moving the scroll content with a single named tween.
 * Drags, taps, the intro and the start position all compute a card index, kill the running tween,
 * start a new one through scrollTo and shift the focus. A drag only records positions and sets
 * `ready`; onUpdate snaps later, when the content has slowed down. Card indices are shared by
 * `items`, `item_effect` and cardNames, so the three must keep the same order. The static entry
 * points reach the live carousel through one global handle.
 */
#include "shell/table_carousel.h"

#include <cmath>
#include <optional>

#include "link/account.h"
#include "link/room_type.h"
#include "link/settings.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "shell/carousel_rules.h"
#include "shell/node_tweens.h"
#include "shell/sound.h"
#include "shell/durations.h"

namespace tess::shell {
namespace {

scene::Handle<scroller> g_instance;
// The training card's wish when the lobby's data arrive before the carousel exists.
std::optional<bool> g_trainingActive;

}  // namespace

// Built once, on first use. The order of the lobby rooms fixes the card indices that lock() relies
// on.
const std::vector<std::string>& scroller::cardNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const link::RoomKind kind : link::kLobbyRooms) out.push_back(link::roomName(kind));
    return out;
  }();
  return names;
}

scroller* scroller::instance() { return g_instance.get(); }

void scroller::onCreated() {
  g_instance = this;
  if (g_trainingActive) setTrainingActive(*g_trainingActive);
}

void scroller::onDestroy() {
  // A newer carousel may have taken the handle over; destroying the older one must not clear it.
  if (g_instance.get() == this) g_instance.reset();
}

scene::Node* scroller::content() const {
  if (scene::Node* n = contentPanel.get()) return n;
  auto* s = scrollrect.get();
  return s ? s->content.get() : nullptr;
}

// Falls back to the carousel's own node, so callers may use the result without a null check.
scene::Node* scroller::area() const {
  auto* s = scrollrect.get();
  return s ? &s->node() : const_cast<scene::Node*>(&node());
}

// Going through world space makes nodes with different parents comparable.
float scroller::localX(const scene::Node* n) const {
  if (!n) return 0.f;
  const auto w = n->transform().worldPosition();
  return area()->transform().worldToLocal({w.x, w.y}).x;
}

int scroller::startCardFor(int level) { return level < 20 ? 2 : level < 50 ? 3 : 5; }

// A card 250 units from the centre is 2.5 away with a `worldUnit` of 100. A bad index gives 1e9,
// which can never win a search for the nearest card.
float scroller::distanceOf(int index) const {
  if (index < 0 || index >= static_cast<int>(items.size())) return 1e9f;
  return std::fabs(localX(items[index].get()) - localX(center.get())) / worldUnit;
}

float scroller::centringX(int index) const {
  scene::Node* c = content();
  if (!c || index < 0 || index >= static_cast<int>(items.size())) return 0.f;
  // With the centre at 0, the content at -200 and the card at 300 this gives -500. When the
  // content has moved on to -300 the card is at 200 and the result is again -500, so the target
  // holds in the middle of a scroll too.
  return c->transform().anchoredPosition().x + (localX(center.get()) - localX(items[index].get()));
}

tween::Tween scroller::scrollTo(int index, float duration) {
  scene::Node* c = content();
  if (!c) return {};
  const float x = centringX(index);
  return moveAnchoredX(c, x, duration);
}

// Runs before a new card takes the focus, so that no other card keeps an enabled button.
void scroller::unfocusAll() {
  for (auto& e : item_effect) {
    if (auto* item = e.get()) {
      item->Enable_Button(false);
      item->OnFocusLost();
    }
  }
}

void scroller::focus(int index) {
  if (index < 0 || index >= static_cast<int>(item_effect.size())) return;
  if (auto* item = item_effect[index].get()) {
    item->Enable_Button(true);
    item->OnFocused();
  }
  last_selected_index = index;
}

void scroller::onEnable() {
  firstSound = true;
  soundCard_ = -1;
  // The first enabling can come before onStart, which then chooses between the intro and the start
  // position itself.
  if (started_) startPosition();
}

void scroller::onStart() {
  started_ = true;
  unfocusAll();
  link::Settings* settings = link::Settings::instance();
  if (settings && settings->preferences().hasKey(kFirstScrollKey)) {
    startPosition();
  } else {
    if (settings) {
      // Saved before the intro begins, so an intro that is cut short still counts as shown.
      settings->preferences().setString(kFirstScrollKey, "init");
      settings->preferences().save();
    }
    intro_ = startTask(intro());
  }
}

void scroller::startPosition() {
  const int card = startCardFor(link::Account::current().level);
  tween::kill(kTweenId);
  scrollTo(card, 0.3f).setId(kTweenId);
  // The card focused before (the one played from, say) gives its button up: only the centred
  // card's button may start a search.
  unfocusAll();
  focus(card);
  drag = false;
  ready = false;
}

void scroller::Scroll_All() {
  // Two intros running at once would both move the content.
  intro_.stop();
  intro_ = startTask(intro());
}

Task scroller::intro() {
  tween::kill(kTweenId);
  if (scene::Node* c = content(); c && !items.empty()) {
    // Jumps to the last card without a tween, so that the scroll back runs past the whole row.
    const float x = centringX(static_cast<int>(items.size()) - 1);
    c->transform().setAnchoredPosition({x, c->transform().anchoredPosition().y});
  }
  co_await WaitSeconds(durations::kCarouselIntroWait);
  scrollTo(firstItemIndexForScroll, durations::kCarouselIntroScroll).setEase(tween::Ease::InOutCubic).setId(kTweenId);
  // scrollTo returns at once, so the wait covers the scroll itself plus the settling time.
  // Stopping the task at either wait means the focus change below does not happen.
  co_await WaitSeconds(durations::kCarouselIntroScroll + durations::kCarouselIntroSettle);
  // The card the intro brought to the centre; with the training card hidden that is the first
  // shown card, not the hidden one.
  unfocusAll();
  focus(firstItemIndexForScroll);
  drag = false;
  ready = false;
}

// Starts at the first shown card, so a hidden training card is never chosen; of two equally near
// cards the lower index wins.
int scroller::nearestCard() const {
  int best = firstItemIndexForScroll;
  float bestDistance = 1e9f;
  for (int i = firstItemIndexForScroll; i < static_cast<int>(items.size()); ++i) {
    const float d = distanceOf(i);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void scroller::snap() {
  // Needs at least one card; onUpdate returns early on an empty list before it can get here.
  const int nearest = nearestCard();
  const float offset = (localX(items[nearest].get()) - localX(center.get())) / worldUnit;  // > 0: right of centre
  const int card = carousel_rules::snapTarget(nearest, offset, end_drag_pos.x - start_drag_pos.x, firstItemIndexForScroll,
                                              static_cast<int>(items.size()) - 1, backDistance);
  if (auto* s = scrollrect.get()) s->stopMovement();
  tween::kill(kTweenId);
  scrollTo(card, 0.3f).setId(kTweenId);
  unfocusAll();
  focus(card);
  ready = false;
}

void scroller::onUpdate(float) {
  auto* s = scrollrect.get();
  if (items.empty()) return;
  // `ready` is set by the end of a drag and cleared by snap(), so each drag snaps once, as soon as
  // its remaining speed is no more than `speed`.
  if (ready && s && std::fabs(s->velocity().x) <= speed) snap();
  int nearest = -1;
  float nearestDistance = 1e9f;
  for (int i = firstItemIndexForScroll; i < static_cast<int>(items.size()) && i < static_cast<int>(item_effect.size()); ++i) {
    const float d = distanceOf(i);
    if (auto* item = item_effect[i].get()) item->Update_Distance(d, distance);
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = i;
    }
  }
  // A card crossing into the middle clicks, except the first time after the carousel appears.
  if (nearest != soundCard_) {
    if (soundCard_ >= 0 && !firstSound) {
      if (auto* sound = SoundManager::instance()) sound->PlaySingle("Slide Short");
    }
    if (soundCard_ >= 0) firstSound = false;
    soundCard_ = nearest;
  }
}

void scroller::onBeginDrag(scene::PointerEvent&) {
  // The player's hand takes over: tween, intro and leftover motion must stop before the start
  // position is read, or they would go on moving the content under the finger.
  tween::kill(kTweenId);
  intro_.stop();
  if (auto* s = scrollrect.get()) s->stopMovement();
  if (scene::Node* c = content()) start_drag_pos = c->transform().worldPosition();
  drag = true;
  ready = false;
}

void scroller::onEndDrag(scene::PointerEvent&) {
  if (scene::Node* c = content()) end_drag_pos = c->transform().worldPosition();
  drag = false;
  ready = true;
}

void scroller::onPointerClick(scene::PointerEvent& e) {
  auto* s = scrollrect.get();
  // A click that belongs to a drag, or that lands while the content still rolls, moves nothing.
  if (drag || e.dragging || (s && (s->velocity().x != 0.f || s->velocity().y != 0.f))) return;
  // A tap ends the intro where it stands: the card nearest the centre is the one tapped from.
  if (!intro_.ended()) {
    intro_.stop();
    last_selected_index = nearestCard();
  }
  const float pressX = area()->transform().screenToLocal(e.pressPosition).x;
  const float centreX = localX(center.get());
  const auto target = carousel_rules::tapTarget(last_selected_index, pressX, centreX, firstItemIndexForScroll,
                                                static_cast<int>(items.size()) - 1);
  if (!target) return;
  const int next = *target;
  unfocusAll();
  tween::kill(kTweenId);
  // The move ends later, when the carousel may be gone, so the callback holds a handle and tests
  // it.
  scene::Handle<scroller> self(this);
  scrollTo(next, 0.3f).onComplete([self, next] {
    if (auto* sc = self.get()) {
      if (auto* r = sc->scrollrect.get()) r->stopMovement();
      sc->last_selected_index = next;
    }
  });
  if (next >= 0 && next < static_cast<int>(item_effect.size())) {
    if (auto* item = item_effect[next].get()) {
      item->Enable_Button(true);
      item->OnFocused();
    }
  }
  // Taken at once as well as when the move completes: a second tap before then (which kills this
  // move) moves on from the card now focused, not from the one left.
  last_selected_index = next;
}

void scroller::SetTrainingActive(bool value) {
  // Stored even when a carousel exists, so that one created later starts with the same choice.
  g_trainingActive = value;
  if (scroller* s = instance()) s->setTrainingActive(value);
}

void scroller::setTrainingActive(bool value) {
  if (!items.empty())
    if (scene::Node* card = items[0].get()) card->setActive(value);
  // The hidden card keeps index 0 and the others do not shift; searches, snaps and taps just begin
  // at 1.
  firstItemIndexForScroll = value ? 0 : 1;
}

void scroller::Lock(const std::vector<std::string>& names) {
  if (scroller* s = instance()) s->lock(names);
}

void scroller::lock(const std::vector<std::string>& names) {
  // Unlocking everything first makes the new list replace the old one instead of adding to it.
  for (auto& e : item_effect)
    if (auto* item = e.get()) item->Lock(false);
  const auto& cards = cardNames();
  for (const auto& name : names) {
    // The training card is never locked, which is also why the search below starts at 1. A name
    // that matches no card is ignored.
    if (link::isRoom(name, link::RoomKind::Training)) continue;
    for (std::size_t i = 1; i < cards.size() && i < item_effect.size(); ++i) {
      if (cards[i] == name)
        if (auto* item = item_effect[i].get()) item->Lock(true);
    }
  }
}

}  // namespace tess::shell
