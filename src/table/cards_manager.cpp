/*
 * Makes a 4 by 8 grid of card objects once and keeps the hand as an ordered list of handles into
 * it, so dealing, playing and resetting move the same objects about. A hand arrives as letters or
 * cards, is checked, and then either goes through the deal or is laid straight on the arc. A press
 * comes back through CardSelected, which locks the hand before it tells the controller. Layout
 * works from the current hand list, so that list must be right before a layout is asked for.
 */
#include "table/cards_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/scene/image.h"
#include "platform/scene/template_library.h"
#include "platform/scene/transform_tweens.h"
#include "platform/scene/world.h"
#include "shell/sound.h"
#include "table/card_deserializer.h"
#include "table/game_manager.h"
#include "table/durations.h"

namespace tess::table {
namespace {

constexpr float kPi = 3.14159265358979f;

// Guards the array indexing in card() and cardVisual(): {3, 7} is the last card that passes, {3,
// 8} and {-1, 0} fail. The literals 4 and 8 must stay equal to kSuits and kRanks.
bool isCard(Card c) { return c.cardType >= 0 && c.cardType < 4 && c.cardNumber >= 0 && c.cardNumber < 8; }

}  // namespace

// ---- creation and look-ups ------------------------------------------------------------------------

void CardsManager::onCreated() {
  if (!gameManager.get()) {
    if (scene::World* w = world()) gameManager = w->findFirstComponent<GameManager>();
  }
  buildCards();
  ResetCards();
}

void CardsManager::buildCards() {
  scene::World* w = world();
  scene::Node* root = cardsRoot.get();
  if (!w || !root) {
    Log::error("CardsManager: '{}' has no cards root; no card is made", node().name());
    return;
  }
  scene::Node* visualRoot = visualsRoot.get();
  for (int t = 0; t < kSuits; ++t) {
    for (int n = 0; n < kRanks; ++n) {
      const Card c{t, n};
      scene::Node* made = scene::instantiate(*w, cardTemplate, root);
      CardView* view = made ? made->getComponent<CardView>() : nullptr;
      // A failed card ends the whole build and leaves the later grid handles null, which is why
      // loops over the grid test each handle.
      if (!view) {
        Log::error("CardsManager: the template '{}' makes no card", cardTemplate);
        return;
      }
      made->setName("Card-" + std::to_string(t) + "-" + std::to_string(n));
      view->setIdentity(c);
      view->cardsManager = this;
      cards_[t][n] = view;
      // The second set is optional: without a visuals root, or when one picture fails, the handle
      // stays null and cardVisual() returns null for it.
      if (!visualRoot) continue;
      scene::Node* picture = scene::instantiate(*w, cardTemplate, visualRoot);
      if (!picture) continue;
      picture->setName("Shown-" + std::to_string(t) + "-" + std::to_string(n));
      if (auto* v = picture->getComponent<CardView>()) {
        v->setIdentity(c);
        v->interactable = false;
      }
      picture->transform().setLocalPosition(kOffTable);
      picture->transform().setLocalScale(cardsStartSizeVector);
      visuals_[t][n] = picture;
    }
  }
}

CardView* CardsManager::card(Card c) const {
  if (!isCard(c)) return nullptr;
  return cards_[static_cast<std::size_t>(c.cardType)][static_cast<std::size_t>(c.cardNumber)].get();
}

scene::Node* CardsManager::cardVisual(Card c) const {
  if (!isCard(c)) return nullptr;
  return visuals_[static_cast<std::size_t>(c.cardType)][static_cast<std::size_t>(c.cardNumber)].get();
}

CardList CardsManager::hand() const {
  CardList out;
  for (const auto& h : playerCards_)
    if (const CardView* c = h.get()) out.push_back(c->card());
  return out;
}

CardList CardsManager::board() const {
  CardList out;
  for (const auto& h : cardsOnBoard_)
    if (const scene::Node* n = h.get())
      if (const auto* c = n->getComponent<CardView>()) out.push_back(c->card());
  return out;
}

std::optional<Card> CardsManager::pendingCard() const {
  if (playerPlayedCardType_ < 0) return std::nullopt;
  return Card{playerPlayedCardType_, playerPlayedCardNumber_};
}

bool CardsManager::inHand(Card c) const {
  return std::any_of(playerCards_.begin(), playerCards_.end(), [&](const auto& h) {
    const CardView* v = h.get();
    return v && v->card() == c;
  });
}

// The z is flattened to 0 on the way into the root's space; with no root the world position comes
// back unconverted, z included.
scene::Vec3 CardsManager::localOf(const scene::Node& marker) const {
  const scene::Vec3 world = marker.transform().worldPosition();
  const scene::Node* root = cardsRoot.get();
  if (!root) return world;
  const scene::Vec2 local = root->transform().worldToLocal({world.x, world.y});
  return {local.x, local.y, 0};
}

// Degrees run clockwise from straight up, hence sine for x and cosine for y. With the centre at
// the origin, radius 3000 and 2.4 degrees give about (125.6, 2997.4).
scene::Vec3 CardsManager::arcPoint(float radius, float degrees) const {
  const scene::Node* centre = playerCardsPositionTransform.get();
  const scene::Vec3 c = centre ? localOf(*centre) : scene::Vec3{};
  const float a = degrees * kPi / 180.f;
  return {c.x + radius * std::sin(a), c.y + radius * std::cos(a), c.z};
}

// Spreads the hand evenly about 0: with n = 8, h is 8.4, so the angles run from -8.4 to 8.4; a
// single card gets 0.
float CardsManager::handAngle(int i, int n) {
  const float h = static_cast<float>(n - 1) * kArcStep * 0.5f;
  return kArcStep * static_cast<float>(i) - h;
}

GameManager* CardsManager::controller() {
  if (!gameManager.get()) {
    if (scene::World* w = world()) gameManager = w->findFirstComponent<GameManager>();
  }
  return gameManager.get();
}

void CardsManager::playSound(const char* clip) const {
  if (shell::SoundManager* s = shell::SoundManager::instance()) s->PlaySingle(clip);
}

// ---- reset, hand, marks ---------------------------------------------------------------------------

void CardsManager::ResetCards() {
  // A collection still in its wait would wake after the reset and pull the cards back onto the
  // table, so these tasks are stopped first.
  for (auto& t : collections_) t.stop();
  collections_.clear();
  firstLayout_.stop();
  for (auto& suit : cards_) {
    for (auto& h : suit) {
      CardView* c = h.get();
      if (!c) continue;
      scene::Node& n = c->node();
      scene::stopTweens(n);
      n.transform().setLocalScale({cardsStartSize, cardsStartSize, 1});
      n.transform().setLocalEulerAngles({});
      n.transform().setLocalPosition(kOffTable);
      c->ResetCard();
      c->DisableShadows();
      c->ShowBack(false);
      c->interactable = false;
    }
  }
  for (auto& suit : visuals_) {
    for (auto& h : suit) {
      if (scene::Node* n = h.get()) {
        scene::stopTweens(n->transform().node());
        n->transform().setLocalPosition(kOffTable);
      }
    }
  }
  playerCards_.clear();
  latestPlayerCards_.clear();
  otherCards_.clear();
  cardsOnBoard_.clear();
  lastPlayable_.clear();
  playerPlayedCardType_ = -1;
  playerPlayedCardNumber_ = -1;
}

void CardsManager::SetPlayerCards(const std::vector<std::string>& cardsToSet, bool isStart) {
  CardList decoded;
  for (const std::string& letter : cardsToSet) {
    if (auto c = CardDeserializer::decode(letter))
      decoded.push_back(*c);
    else
      Log::error("CardsManager: the hand holds \"{}\", which is not a card; it is left out", letter);
  }
  SetPlayerCards(decoded, isStart);
}

void CardsManager::SetPlayerCards(const CardList& handCards, bool isStart) {
  playerCards_.clear();
  for (const Card& c : handCards) {
    CardView* v = card(c);
    if (!v) continue;
    // inHand() looks at the list built so far, so the first of two equal entries stays. One object
    // cannot fill two places on the arc; the second entry would only leave a gap.
    if (inHand(c)) {
      Log::error("CardsManager: the hand lists suit {} rank {} twice; the second is left out", c.cardType, c.cardNumber);
      continue;
    }
    playerCards_.emplace_back(v);
  }
  // The deal sets its own stacking, faces and movements; running the direct layout as well would
  // stop its tweens.
  if (isStart) {
    GiveCardsToUsers();
    return;
  }
  for (std::size_t i = 0; i < playerCards_.size(); ++i) {
    CardView* c = playerCards_[i].get();
    if (!c) continue;
    c->SetActiveForPlay(false);
    c->SetFreeColor();
    c->SetPlayShadow();
    c->node().setSiblingIndex(4 + static_cast<int>(i));
  }
  PlayerCardsReposition();
}

void CardsManager::blockHand(bool freeColour) {
  for (auto& h : playerCards_) {
    CardView* c = h.get();
    if (!c) continue;
    c->SetActiveForPlay(false);
    if (freeColour) c->SetFreeColor();
  }
}

// The whole list is checked before anything changes, so it is applied entirely or not at all. An
// empty list passes and blocks the hand. Do not pass lastPlayable_ itself: it is cleared before
// the list is read.
void CardsManager::MarkPlayableCards(bool active, const CardList& playable) {
  // A list that names a card the player does not hold is not his: the marks stay as they are.
  const auto foreign = std::find_if(playable.begin(), playable.end(), [this](const Card& c) { return !inHand(c); });
  if (foreign != playable.end()) {
    Log::error("CardsManager: suit {} rank {} is not in the hand; the playable cards stay as they were",
               foreign->cardType, foreign->cardNumber);
    return;
  }
  blockHand(false);
  lastPlayable_.clear();
  for (const Card& c : playable) {
    card(c)->SetActiveForPlay(active);
    // With active false nothing is remembered, so a later take-back would make no card playable.
    if (active) lastPlayable_.push_back(c);
  }
}

// Leaves lastPlayable_ alone, so a take-back restores the list from MarkPlayableCards() and not
// what was marked here.
void CardsManager::MarkPlayerCards(bool active) {
  for (auto& h : playerCards_)
    if (CardView* c = h.get()) c->SetActiveForPlay(active);
}

void CardsManager::SetPlayerCardsUnplayable() {
  for (auto& h : playerCards_) {
    CardView* c = h.get();
    if (!c) continue;
    c->SetActiveForPlay(false);
    c->SetFreeColor();
    c->SetPlayShadow();
  }
}

void CardsManager::CardSelected(int cardType, int cardNumber) {
  // The hand is locked before the controller is told, so a second press cannot start another play
  // while the first is handled.
  blockHand(true);
  if (GameManager* g = controller())
    g->Event_CardSelected(cardNumber, cardType);
  else
    Log::error("CardsManager: a card was pressed with no table controller");
}

void CardsManager::SetTrumpCards(int cardType) {
  // Tested before the range check so that a round without trump is not logged as an error.
  if (cardType == kNoTrump) return;
  if (cardType < 0 || cardType >= kSuits) {
    Log::error("CardsManager: trump suit {} is not a suit; no card is marked", cardType);
    return;
  }
  for (auto& h : cards_[static_cast<std::size_t>(cardType)])
    if (CardView* c = h.get()) c->SetTrump(true);
}

// Call it after the hand list has changed: a card still listed has its flight stopped and is drawn
// back to the arc. The angles depend on the hand size, so the gap closes by itself: from 8 cards
// to 7 the leftmost goes from -8.4 to -7.2 degrees.
void CardsManager::PlayerCardsReposition() {
  const int n = static_cast<int>(playerCards_.size());
  for (int i = 0; i < n; ++i) {
    CardView* c = playerCards_[static_cast<std::size_t>(i)].get();
    if (!c) continue;
    scene::Node& node = c->node();
    const float a = handAngle(i, n);
    c->ShowBack(false);
    scene::stopTweens(node);
    // The angle is negated because arc degrees run clockwise while a positive z rotation turns the
    // other way.
    scene::rotateTo(node, {0, 0, -a}, durations::kHandFan);
    scene::moveLocal(node, arcPoint(kArcRadius, a), durations::kHandFan);
    node.transform().setLocalScale({kHandScale, kHandScale, 1});
  }
}

}  // namespace tess::table
