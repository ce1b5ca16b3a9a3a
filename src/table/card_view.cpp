/*
 * Shows one card and turns touches on it into plays. SetActiveForPlay sets `interactable` together
 * with the matching colours; the pointer handlers then raise or lower the container, and play
 * hands suit and rank to the CardsManager. Shadow 0 is for a card on the board and shadow 1 for
 * one being played, and a delayed task may switch from the second to the first.
 */
#include "table/card_view.h"

#include <string>

#include "platform/core/log.h"
#include "platform/render/sprites.h"
#include "platform/scene/node.h"
#include "platform/scene/transform_tweens.h"
#include "table/cards_manager.h"

namespace tess::table {
namespace {

// The card model's suits (hearts, diamonds, spades, clubs) as the card pictures name them.
std::string faceSpriteName(Card card) {
  static constexpr render::Suit kSuits[] = {render::Suit::Hearts, render::Suit::Diamonds, render::Suit::Spades,
                                            render::Suit::Clubs};
  // Suit 4 stands for no trump in bidding and would read past the array; it gets an empty name
  // instead.
  if (card.cardType < 0 || card.cardType > 3) return {};
  return "card/" + std::string(render::suitName(kSuits[card.cardType])) + "/" +
         std::string(render::rankLabel(card.cardNumber));
}

void show(const scene::Handle<scene::Image>& image, bool visible) {
  if (scene::Image* i = image.get()) i->node().setActive(visible);
}

bool showing(const scene::Handle<scene::Image>& image) {
  const scene::Image* i = image.get();
  return i && i->node().activeSelf();
}

}  // namespace

void CardView::onCreated() {
  DisableShadows();
  ShowBack(false);
}

void CardView::setIdentity(Card card) {
  cardType = card.cardType;
  cardNumber = card.cardNumber;
  if (scene::Image* f = foreground.get()) {
    if (!f->setSpriteByName(faceSpriteName(card))) Log::error("Card: no picture for suit {} rank {}", card.cardType, card.cardNumber);
  }
}

void CardView::tint(render::Color back, render::Color front) {
  if (scene::Image* b = background.get()) b->setColor(back);
  if (scene::Image* f = foreground.get()) f->setColor(front);
}

// A free trump has only its back layer in the trump colour, while a blocked one is tinted on both
// layers.
void CardView::SetFreeColor() { tint(isTrump ? trumpColor : simpleColor, simpleColor); }

void CardView::SetBlockedColor() {
  const render::Color c = isTrump ? trumpBlockedColor : simpleBlockedColor;
  tint(c, c);
}

void CardView::SetActiveForPlay(bool playable) {
  interactable = playable;
  if (playable)
    SetFreeColor();
  else
    SetBlockedColor();
}

void CardView::SetForBoard(float delay) {
  SetFreeColor();
  interactable = false;
  ShowBack(false);
  // A switch still waiting from an earlier call must not land after this one.
  boardShadow_.stop();
  if (showing(shadows[1])) {
    // Only a card showing the play shadow waits, by at least one frame. The handle and the delay
    // are parameters because a coroutine copies those into its frame; captures would be lost with
    // the temporary lambda.
    boardShadow_ = startTask([](scene::Handle<CardView> self, float wait) -> Task {
      if (wait > 0)
        co_await WaitSeconds(wait);
      else
        co_await NextFrame{};
      // The card may have been destroyed during the wait, so the handle is asked again.
      if (CardView* c = self.get()) c->SetBoardShadow();
    }(scene::Handle<CardView>(this), delay));
  } else {
    EnableShadow(0, true);
  }
}

void CardView::SetPlayShadow() {
  // Without this a waiting task would later swap the play shadow for the board one.
  boardShadow_.stop();
  EnableShadow(0, false);
  EnableShadow(1, true);
}

void CardView::SetBoardShadow() {
  EnableShadow(0, true);
  EnableShadow(1, false);
}

void CardView::DisableShadows() {
  boardShadow_.stop();
  EnableShadow(0, false);
  EnableShadow(1, false);
}

void CardView::EnableShadow(int num, bool active) {
  if (num < 0 || num > 1) return;
  show(shadows[static_cast<std::size_t>(num)], active);
}

void CardView::SetTrump(bool value) {
  isTrump = value;
  tint(isTrump ? trumpColor : simpleColor, simpleColor);
}

void CardView::ShowBack(bool faceDown) { show(backimage, faceDown); }

bool CardView::faceDown() const { return showing(backimage); }

void CardView::unselectCard() {
  scene::Node* c = containerNode();
  if (!c) return;
  // A raise still running would go on pulling the container up against the move down.
  scene::stopTweens(*c);
  scene::moveLocalY(*c, 0, kRaiseSeconds).setEase(tween::Ease::Linear);
  c->transform().setSize(kContainerSize);
}

// Puts the card back at once, without the slide of unselectCard. `isTrump` is cleared first
// because SetFreeColor reads it.
void CardView::ResetCard() {
  isTrump = false;
  SetFreeColor();
  if (scene::Node* c = containerNode()) {
    scene::stopTweens(*c);
    c->transform().setLocalPosition({0, 0, 0});
    c->transform().setSize(kContainerSize);
  }
  entered = false;
  played = false;
}

void CardView::onPointerEnter(scene::PointerEvent&) {
  if (!interactable || played) return;
  if (scene::Node* c = containerNode()) {
    scene::stopTweens(*c);
    scene::moveLocalY(*c, kRaise, kRaiseSeconds).setEase(tween::Ease::OutExpo);
    c->transform().setSize(kRaisedContainerSize);
  }
  entered = true;
}

void CardView::onPointerExit(scene::PointerEvent&) {
  if (interactable) {
    // The first exit after a play only clears the flag and leaves the container where it is; an
    // exit without a play lowers it.
    if (played)
      played = false;
    else
      unselectCard();
  }
  entered = false;
}

void CardView::onPointerDown(scene::PointerEvent&) {
  if (interactable) play();
}

void CardView::onPointerUp(scene::PointerEvent&) {
  // `entered` is required so that a release counts only while the pointer is on this card;
  // pressing down has no such condition.
  if (interactable && entered) play();
}

void CardView::onDrop(scene::PointerEvent&) {
  if (interactable && entered) play();
}

void CardView::play() {
  // Set before the hand-over, so a ResetCard made during CardSelected would not be undone
  // afterwards.
  played = true;
  if (CardsManager* m = cardsManager.get())
    m->CardSelected(cardType, cardNumber);
  else
    Log::error("Card: suit {} rank {} was pressed but belongs to no hand", cardType, cardNumber);
}

}  // namespace tess::table
