// The deal: all 32 cards fly face down to the deck, three batches of eight go to the left, top and
// right seats, and the local hand gathers and fans out on its arc (6.775 s from the call).
#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/transform_tweens.h"
#include "platform/scene/while_alive.h"
#include "table/cards_manager.h"
#include "table/durations.h"

namespace tess::table {
namespace {

constexpr int kBatches = 3;
constexpr int kBatchSize = 8;
constexpr float kDeckTilt = 12;
constexpr float kAboveTable = 1500;
constexpr float kSpreadSeconds = durations::kDealSpread;
constexpr float kExitSeconds = durations::kDealExit;
constexpr float kGatherAt = durations::kDealGatherAt;
constexpr float kGatherSeconds = durations::kDealGather;

// When the j-th card of batch b spreads beside the deck, and when it leaves for its seat.
float spreadDelay(int batch, int j) {
  return durations::kDealSpreadStarts[batch] + durations::kDealSpreadStep * static_cast<float>(j + kBatchSize * batch);
}
float exitDelay(int batch, int j) {
  return durations::kDealExitStarts[batch] + durations::kDealExitStep * static_cast<float>(j + kBatchSize * batch);
}
// Batch 0 goes to the left seat's side, 1 to the top, 2 to the right.
scene::Vec3 exitTarget(int batch) {
  static constexpr scene::Vec3 kTargets[kBatches] = {{-1500, 0, 0}, {0, 1500, 0}, {1500, 100, 0}};
  return kTargets[batch];
}

}  // namespace

void CardsManager::GiveCardsToUsers() {
  const scene::Node* deck = cardsDivideStartPositionRect.get();
  const scene::Vec3 s = deck ? localOf(*deck) : scene::Vec3{};
  for (std::size_t i = 0; i < playerCards_.size(); ++i)
    if (CardView* c = playerCards_[i].get()) c->node().setSiblingIndex(4 + static_cast<int>(i));

  otherCards_.clear();
  for (int t = 0; t < kSuits; ++t) {
    for (int n = 0; n < kRanks; ++n) {
      CardView* c = cards_[static_cast<std::size_t>(t)][static_cast<std::size_t>(n)].get();
      if (!c) continue;
      c->ShowBack(true);
      c->DisableShadows();
      c->interactable = false;
      scene::Node& node = c->node();
      if (!inHand(c->card())) {
        otherCards_.emplace_back(c);
        node.setSiblingIndex(13 + 10 * t + n);
      }
      scene::stopTweens(node);
      node.transform().setLocalScale(cardsStartSizeVector);
      node.transform().setLocalEulerAngles({0, 0, kDeckTilt});
      node.transform().setLocalPosition({s.x, kAboveTable, 0});
      scene::moveLocal(node, s, durations::kDeckDrop);
    }
  }
  if (!playerCards_.empty())
    if (CardView* first = playerCards_.front().get()) first->EnableShadow(1, true);

  otherCardsCounter_ = 0;
  const int others = static_cast<int>(otherCards_.size());
  scene::Handle<CardsManager> self(this);
  for (int b = 0; b < kBatches; ++b) {
    for (int j = 0; j < kBatchSize; ++j) {
      const int index = others - 1 - (kBatchSize * b + j);
      if (index < 0) break;
      CardView* c = otherCards_[static_cast<std::size_t>(index)].get();
      if (!c) continue;
      scene::Node& node = c->node();
      const float spread = cardsDivideAnimationCurve.evaluate(static_cast<float>(kBatchSize - 1 - j));
      scene::moveLocal(node, {s.x + 45 * spread + 120, s.y - 33 * spread - 100, s.z}, kSpreadSeconds)
          .setEase(tween::Ease::OutExpo)
          .setDelay(spreadDelay(b, j))
          .onStart([self] {
            CardsManager* m = self.get();
            if (!m) return;
            if (m->otherCardsCounter_ % kBatchSize == 0) m->playSound("Deal Cards");
            const int moving = static_cast<int>(m->otherCards_.size()) - 1 - m->otherCardsCounter_;
            if (moving >= 0)
              if (CardView* v = m->otherCards_[static_cast<std::size_t>(moving)].get()) v->EnableShadow(0, true);
            ++m->otherCardsCounter_;
          });
      scene::moveLocal(node, exitTarget(b), kExitSeconds).setDelay(exitDelay(b, j));
    }
  }

  for (std::size_t i = 0; i < playerCards_.size(); ++i) {
    CardView* c = playerCards_[i].get();
    if (!c) continue;
    auto gather = scene::moveLocal(c->node(), {0, 0, 0}, kGatherSeconds).setDelay(kGatherAt);
    if (i + 1 == playerCards_.size()) gather.onComplete(scene::whileAlive(self, &CardsManager::PlayerCardsFirstReposition));
  }
}

void CardsManager::PlayerCardsFirstReposition() {
  const int n = static_cast<int>(playerCards_.size());
  // The server's list of playable cards that came while the deal ran (none when a card was pressed
  // since): the hand is locked for its layout and the list applied again after it.
  const bool pressed = playerPlayedCardType_ != -1;
  const CardList playableDuringDeal = pressed ? CardList{} : lastPlayable_;
  for (int i = 0; i < n; ++i) {
    CardView* c = playerCards_[static_cast<std::size_t>(i)].get();
    if (!c) continue;
    c->SetActiveForPlay(false);
    c->SetFreeColor();
    c->SetPlayShadow();
    c->ShowBack(false);
    scene::Node& node = c->node();
    const float a = handAngle(i, n);
    scene::stopTweens(node);
    scene::rotateTo(node, {0, 0, -a}, durations::kHandFan);
    scene::moveLocal(node, arcPoint(kArcRadiusLow, a), durations::kHandFan);
    node.transform().setLocalScale({kHandScale, kHandScale, 1});
  }
  for (int i = 0; i < n; ++i) {
    CardView* c = playerCards_[static_cast<std::size_t>(i)].get();
    if (!c) continue;
    scene::moveLocal(c->node(), arcPoint(kArcRadius, handAngle(i, n)), durations::kHandRise)
        .setDelay(durations::kHandRiseDelay)
        .setEase(tween::Ease::InOutExpo);
  }
  if (!playableDuringDeal.empty()) MarkPlayableCards(true, playableDuringDeal);
}

}  // namespace tess::table
