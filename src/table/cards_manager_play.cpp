// The play: the local player's pending card and its reconciliation with the server's, the other
// seats' cards, the collection of a closed trick, and the announced cards.
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/scene/transform_tweens.h"
#include "table/cards_manager.h"
#include "table/durations.h"

namespace tess::table {
namespace {

constexpr float kCollectWait = durations::kTrickCollectWait;
constexpr float kCollectSeconds = durations::kTrickCollect;
constexpr float kCollectedScale = 0.5f;
constexpr float kLiftSeconds = durations::kAnnouncedLift;
constexpr float kShowSeconds = durations::kAnnouncedShown;

// An empty curve is not applied, so the tween keeps its own default ease and a template may omit
// the play curve.
tween::Tween& along(tween::Tween& t, const tween::Curve& curve) {
  if (!curve.empty()) t.setEase(curve);
  return t;
}

}  // namespace

// The search runs from the latest card back and skips the node itself, because callers have
// already added it to cardsOnBoard_. With no other card on the board the node goes to index 1.
void CardsManager::placeAboveBoard(scene::Node& node) {
  scene::Node* previous = nullptr;
  for (auto it = cardsOnBoard_.rbegin(); it != cardsOnBoard_.rend(); ++it) {
    scene::Node* n = it->get();
    if (n && n != &node) {
      previous = n;
      break;
    }
  }
  if (!previous) {
    node.setSiblingIndex(1);
    return;
  }
  // Taking the node out from below shifts the previous card down by one, so the target drops too.
  // With the previous card at 3, a node at 6 goes to 4; a node at 1 goes to 3, the previous card
  // having slid to 2.
  const int target = previous->siblingIndex() + 1;
  node.setSiblingIndex(node.siblingIndex() < target ? target - 1 : target);
}

void CardsManager::restack() {
  scene::Node* previous = nullptr;
  for (const auto& h : cardsOnBoard_) {
    scene::Node* n = h.get();
    if (!n) continue;
    if (previous) {
      const int target = previous->siblingIndex() + 1;
      n->setSiblingIndex(n->siblingIndex() < target ? target - 1 : target);
    }
    previous = n;
  }
}

// Must run before removeFromHand(), so that the copy still holds the played card in its slot for a
// take-back or a swap.
void CardsManager::takeHandCopies() { latestPlayerCards_ = playerCards_; }

void CardsManager::removeFromHand(CardView* card) {
  playerCards_.erase(std::remove_if(playerCards_.begin(), playerCards_.end(),
                                    [card](const auto& h) { return h.get() == card; }),
                     playerCards_.end());
}

// The flight of a local card to its board place: straight, face up, along the play curve.
void CardsManager::flyOwnCard(CardView& c, scene::Vec3 to, bool worldTarget, bool completeTweens) {
  scene::Node& node = c.node();
  scene::stopTweens(node, completeTweens);
  auto turn = scene::rotateTo(node, {0, 0, 0}, cardPlayTime);
  along(turn, cardPlayAnimationCurve);
  auto move = worldTarget ? scene::moveWorld(node, to, cardPlayTime) : scene::moveLocal(node, to, cardPlayTime);
  along(move, cardPlayAnimationCurve);
  // Scaling takes half the flight, 0.175 s at the default 0.35, and shrinks a hand card from 1.1
  // to 0.7.
  auto grow = scene::scaleTo(node, {cardsStartSize, cardsStartSize, 1}, cardPlayTime * 0.5f);
  along(grow, cardPlayAnimationCurve);
}

void CardsManager::PlayPlayerCard(int number, int type, scene::Vec3 toWorld) {
  CardView* c = card({type, number});
  if (!c || !inHand(c->card())) {
    Log::error("CardsManager: suit {} rank {} is not in the hand and cannot be played", type, number);
    return;
  }
  playerPlayedCardType_ = type;
  playerPlayedCardNumber_ = number;
  takeHandCopies();
  c->SetForBoard(0);
  cardsOnBoard_.emplace_back(&c->node());
  placeAboveBoard(c->node());
  flyOwnCard(*c, toWorld, true, true);
  for (auto& h : playerCards_) {
    if (CardView* v = h.get()) {
      v->SetActiveForPlay(false);
      v->SetFreeColor();
      v->unselectCard();
    }
  }
  // The card must leave the list before the layout, which would otherwise stop its flight and draw
  // it back to the arc.
  removeFromHand(c);
  PlayerCardsReposition();
  playSound("Play Card");
}

// Three cases: with nothing pending the server's card is played from the hand here; if it is the
// pending card, only the pending mark is cleared; if another card is pending, the two are swapped
// with the help of the hand copy made at the press.
void CardsManager::SetPlayerPlayedCard(int number, int type) {
  CardView* server = card({type, number});
  if (!server) {
    Log::error("CardsManager: the server played suit {} rank {} for this seat, which is not a card", type, number);
    return;
  }
  const scene::Node* place = playerCardToRect.get();
  const scene::Vec3 to = place ? localOf(*place) : scene::Vec3{};
  const std::optional<Card> pending = pendingCard();

  if (!pending) {
    // The server played for the player (a missed turn): the card leaves the hand now.
    if (!inHand(server->card())) {
      Log::error("CardsManager: the server played suit {} rank {} for this seat, which is not in the hand", type, number);
      return;
    }
    takeHandCopies();
    server->SetForBoard(0);
    cardsOnBoard_.emplace_back(&server->node());
    placeAboveBoard(server->node());
    flyOwnCard(*server, to, false, true);
    for (auto& h : playerCards_) {
      if (CardView* v = h.get()) {
        v->SetActiveForPlay(false);
        v->SetFreeColor();
        v->unselectCard();
      }
    }
    removeFromHand(server);
    PlayerCardsReposition();
    playSound("Play Card");
    return;
  }

  // The local press has already sent this card to the board, so neither movement nor sound is
  // repeated.
  if (*pending == server->card()) {
    playerPlayedCardType_ = -1;
    playerPlayedCardNumber_ = -1;
    return;
  }

  // The server played another card than the one pressed: the pressed card goes back to its place.
  CardView* pressed = card(*pending);
  if (!inHand(server->card())) {
    Log::error("CardsManager: the server played suit {} rank {} for this seat, which is not in the hand", type, number);
    return;
  }
  // The copy brings the pressed card back into its old slot, then the server's card is taken out.
  // Hand A B C with B pressed holds A C; the copy restores A B C, and if the server played C, A B
  // remains.
  playerCards_ = latestPlayerCards_;
  removeFromHand(server);
  auto onBoard = std::find_if(cardsOnBoard_.begin(), cardsOnBoard_.end(),
                              [pressed](const scene::NodeHandle& h) { return pressed && h.get() == &pressed->node(); });
  // Overwriting the entry keeps the card's turn in the trick; appending is for a board that no
  // longer holds the pressed card, such as after a collection.
  if (onBoard != cardsOnBoard_.end())
    *onBoard = &server->node();
  else
    cardsOnBoard_.emplace_back(&server->node());
  server->SetForBoard(0);
  scene::stopTweens(server->node(), false);
  flyOwnCard(*server, to, false, false);
  for (std::size_t i = 0; i < playerCards_.size(); ++i) {
    CardView* v = playerCards_[i].get();
    if (!v) continue;
    // The pressed card had moved into the board's stack, so the whole hand is numbered again. This
    // shifts siblings, which is why the board is restacked afterwards.
    v->node().setSiblingIndex(4 + static_cast<int>(i));
    v->SetActiveForPlay(false);
    v->SetFreeColor();
    v->SetPlayShadow();
    v->unselectCard();
  }
  // The server's card takes the pressed card's place in the board's stacking order.
  restack();
  PlayerCardsReposition();
  takeHandCopies();
  playerPlayedCardType_ = -1;
  playerPlayedCardNumber_ = -1;
  playSound("Play Card");
}

void CardsManager::TakeBackPendingCard() {
  const std::optional<Card> pending = pendingCard();
  if (!pending) return;
  CardView* pressed = card(*pending);
  playerCards_ = latestPlayerCards_;
  cardsOnBoard_.erase(std::remove_if(cardsOnBoard_.begin(), cardsOnBoard_.end(),
                                     [pressed](const scene::NodeHandle& h) { return pressed && h.get() == &pressed->node(); }),
                      cardsOnBoard_.end());
  playerPlayedCardType_ = -1;
  playerPlayedCardNumber_ = -1;
  for (std::size_t i = 0; i < playerCards_.size(); ++i) {
    CardView* v = playerCards_[i].get();
    if (!v) continue;
    v->node().setSiblingIndex(4 + static_cast<int>(i));
    v->SetPlayShadow();
    v->played = false;
    v->unselectCard();
  }
  PlayerCardsReposition();
  // A copy is needed because MarkPlayableCards() clears lastPlayable_ before it reads the list it
  // was given.
  const CardList allowed = lastPlayable_;
  MarkPlayableCards(true, allowed);
}

void CardsManager::PlayCard(int number, int type, scene::Vec3 fromWorld, scene::Vec3 toLocal, scene::Vec3 rotation) {
  CardView* c = card({type, number});
  if (!c) {
    Log::error("CardsManager: suit {} rank {} is not a card and cannot be played", type, number);
    return;
  }
  if (inHand(c->card())) {
    Log::error("CardsManager: another seat played suit {} rank {}, which is in the local hand", type, number);
    return;
  }
  scene::Node& node = c->node();
  c->SetForBoard(0);
  cardsOnBoard_.emplace_back(&node);
  // Running tweens are finished before the start position is set, or they would go on moving the
  // card away from it.
  scene::stopTweens(node, true);
  node.transform().setWorldPosition(fromWorld);
  auto move = scene::moveLocal(node, toLocal, cardPlayTime);
  along(move, cardPlayAnimationCurve);
  // With the default sizes the card grows from 0.2 to 0.7 in the first half of its flight, while
  // its rotation is set at once and not animated.
  node.transform().setLocalScale({cardsPlayStartSize, cardsPlayStartSize, 1});
  auto grow = scene::scaleTo(node, {cardsStartSize, cardsStartSize, 1}, cardPlayTime * 0.5f);
  along(grow, cardPlayAnimationCurve);
  node.transform().setLocalEulerAngles(rotation);
  placeAboveBoard(node);
  playSound("Play Card");
}

void CardsManager::CollectCards(scene::Vec3 toLocal) {
  std::vector<scene::NodeHandle> trick;
  // The swap empties the board at once, so a card played during the wait starts a new trick and is
  // not swept up with this one.
  trick.swap(cardsOnBoard_);
  collections_.erase(std::remove_if(collections_.begin(), collections_.end(), [](const TaskHandle& t) { return t.ended(); }),
                     collections_.end());
  // The lambda captures nothing: its arguments are kept in the coroutine's frame, while captures
  // would die with the temporary lambda after the first wait. The task is stored so that
  // ResetCards() can stop it.
  collections_.push_back(startTask([](std::vector<scene::NodeHandle> cards, scene::Vec3 to) -> Task {
    co_await WaitSeconds(kCollectWait);
    for (const auto& h : cards) {
      scene::Node* n = h.get();
      if (!n) continue;
      scene::stopTweens(*n);
      scene::moveLocal(*n, to, kCollectSeconds);
      scene::scaleTo(*n, {kCollectedScale, kCollectedScale, 1}, kCollectSeconds);
    }
  }(std::move(trick), toLocal)));
}

void CardsManager::AnnounceCards(const CardList& listed) {
  for (const Card& c : listed) {
    if (!inHand(c)) {
      Log::error("CardsManager: announced suit {} rank {} is not in the hand; it is not lifted", c.cardType, c.cardNumber);
      continue;
    }
    CardView* v = card(c);
    scene::Node& node = v->node();
    v->ShowBack(false);
    scene::stopTweens(node);
    // The layout turns a card by minus its arc angle, so negating z gives the angle back: z = 8.4
    // means -8.4 degrees. The card slides 100 units straight out from radius 3000.
    scene::moveLocal(node, arcPoint(kArcRadiusLifted, -node.transform().localEulerAngles().z), kLiftSeconds);
  }
}

void CardsManager::AnnouncePlayerCardsAndBack(const CardList& listed, float delay) {
  for (const Card& c : listed) {
    if (!inHand(c)) continue;
    CardView* v = card(c);
    scene::Node& node = v->node();
    v->ShowBack(false);
    scene::stopTweens(node);
    // A layout still under way is cut short: the card starts from its place on the arc, so the lift
    // goes back there and not to wherever the layout had got to.
    const int n = static_cast<int>(playerCards_.size());
    for (int i = 0; i < n; ++i) {
      if (playerCards_[static_cast<std::size_t>(i)].get() != v) continue;
      const float a = handAngle(i, n);
      node.transform().setLocalEulerAngles({0, 0, -a});
      node.transform().setLocalPosition(arcPoint(kArcRadius, a));
    }
    // Two yoyo loops take the card out and back again, so it ends on its arc place without
    // ReturnAnnounceCards().
    scene::moveLocal(node, arcPoint(kArcRadiusLifted, -node.transform().localEulerAngles().z), kLiftSeconds)
        .setDelay(delay)
        .setLoops(2, tween::LoopType::Yoyo);
  }
}

void CardsManager::ReturnAnnounceCards() { PlayerCardsReposition(); }

void CardsManager::ShowAnnouncementCards(const CardList& listed, scene::Vec3 from, scene::Vec3 to, scene::Vec3 r,
                                         float delay) {
  const int n = static_cast<int>(listed.size());
  // Each card turns 14 degrees further than the one before. For n = 3, fan is floor(13.5) = 13,
  // giving -13, 1 and 15 degrees relative to r.z.
  const float fan = std::floor(9.f * static_cast<float>(n) / 2.f);
  for (int i = 0; i < n; ++i) {
    scene::Node* node = cardVisual(listed[static_cast<std::size_t>(i)]);
    if (!node) continue;
    scene::stopTweens(*node);
    node->transform().setLocalEulerAngles(r);
    // The opening and closing tweens are queued together on one node and kept apart by their
    // delays; stopping tweens between them would lose the opening.
    scene::rotateTo(*node, {r.x, r.y, r.z - fan + 14.f * static_cast<float>(i)}, announcementTime)
        .setDelay(announcementDelay + delay)
        .setEase(announcementEase);
    scene::rotateTo(*node, r, announcementTime).setDelay(delay + kShowSeconds).setEase(tween::Ease::OutExpo);
    // Cards start 20 units apart but all fly to one point and return to one, so on show only the
    // angle spreads them.
    node->transform().setLocalPosition({from.x + 20.f * static_cast<float>(i), from.y, from.z});
    scene::moveLocal(*node, to, announcementTime2).setDelay(delay).setEase(tween::Ease::OutExpo);
    scene::moveLocal(*node, from, announcementTime2).setDelay(delay + kShowSeconds);
    // The first listed card is given the highest index, 5, and so lies above the ones after it.
    node->setSiblingIndex(5 - i);
  }
}

}  // namespace tess::table
