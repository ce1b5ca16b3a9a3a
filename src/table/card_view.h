#pragma once
// One of the table's 32 card objects: its face and back, its two shadows, its colours (plain or
// trump, free or blocked), and the pointer handling that turns a press on a playable card into a
// play. The card's identity (suit and rank index) is set once by the hand that owns it.
//
// Layout of a card (from its template): the root is the card's rectangle; `container` carries the
// face and is raised while the pointer is over a playable card (its taller hit area keeps the raised
// card under the finger); background, foreground, back and shadows are images inside it.

#include <array>

#include "platform/render/types.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/pointer_events.h"
#include "table/card.h"
#include "table/durations.h"

namespace tess::table {

class CardsManager;

class CardView : public scene::Component,
                 public scene::PointerEnterHandler,
                 public scene::PointerExitHandler,
                 public scene::PointerDownHandler,
                 public scene::PointerUpHandler,
                 public scene::DropHandler {
 public:
  static constexpr scene::Vec2 kContainerSize{280, 400};
  static constexpr scene::Vec2 kRaisedContainerSize{280, 800};
  static constexpr float kRaise = 50;
  static constexpr float kRaiseSeconds = durations::kCardRaise;

  int cardNumber = 0;
  int cardType = 0;
  Card card() const { return {cardType, cardNumber}; }

  scene::NodeHandle container;
  scene::Handle<scene::Image> background;
  scene::Handle<scene::Image> foreground;
  scene::Handle<scene::Image> backimage;
  std::array<scene::Handle<scene::Image>, 2> shadows;  // 0 the board shadow, 1 the hand shadow

  bool isTrump = false;
  render::Color trumpColor = render::Color::white();
  render::Color simpleColor = render::Color::white();
  render::Color trumpBlockedColor{174 / 255.f, 174 / 255.f, 174 / 255.f, 1};
  render::Color simpleBlockedColor{174 / 255.f, 174 / 255.f, 174 / 255.f, 1};

  scene::Handle<CardsManager> cardsManager;
  bool interactable = true;
  bool entered = false;
  bool played = false;

  // Sets the card's identity and face picture ("card/<suit name>/<rank>").
  void setIdentity(Card card);

  void SetActiveForPlay(bool playable);
  // Free colour, not pressable, face up; the board shadow after `delay` seconds (at least a frame)
  // when the hand shadow is showing, at once otherwise.
  void SetForBoard(float delay);
  void SetPlayShadow();
  void SetBoardShadow();
  void DisableShadows();
  void EnableShadow(int num, bool active);
  void SetTrump(bool value);
  void ShowBack(bool faceDown);
  bool faceDown() const;
  void SetFreeColor();
  void SetBlockedColor();
  void unselectCard();
  void ResetCard();

  void onPointerEnter(scene::PointerEvent& e) override;
  void onPointerExit(scene::PointerEvent& e) override;
  void onPointerDown(scene::PointerEvent& e) override;
  void onPointerUp(scene::PointerEvent& e) override;
  void onDrop(scene::PointerEvent& e) override;

 protected:
  void onCreated() override;

 private:
  void play();
  void tint(render::Color back, render::Color front);
  scene::Node* containerNode() const { return container.get(); }

  TaskHandle boardShadow_;
};

}  // namespace tess::table
