#pragma once
// The hand and the board: owns the table's 32 card objects for the whole run and moves them. It
// deals a round with a fixed choreography (6.775 s), lays the local player's hand out on a wide
// arc in the server's order (never sorted), marks the cards the server allows, plays the local
// player's card the moment it is pressed and reconciles that pending card with the server's, flies
// the other seats' cards from their avatars, collects a closed trick towards its winner, lifts or
// shows announced cards and colours the trump suit. It decides nothing about the game.
//
// The cards are made from a card template when the manager is created, as children of `cardsRoot`
// (named "Card-<suit>-<rank>"), with a second set of 32 pictures under `visualsRoot` for another
// seat's announced cards. Every operation that starts a new movement of a card first stops the
// card's running tweens (completing them where the play asks for it).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/task.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/tween/ease.h"
#include "table/card.h"
#include "table/card_view.h"
#include "table/durations.h"

namespace tess::table {

class GameManager;

class CardsManager : public scene::Component {
 public:
  static constexpr int kSuits = 4;
  static constexpr int kRanks = 8;
  static constexpr float kArcStep = 2.4f;        // degrees between two hand cards
  static constexpr float kArcRadius = 3000;      // the hand's arc
  static constexpr float kArcRadiusLow = 2900;   // where the dealt hand first fans out
  static constexpr float kArcRadiusLifted = 3100;  // an announced card, slid outward
  static constexpr float kHandScale = 1.1f;
  static constexpr float kDealSeconds = durations::kDeal;
  static constexpr scene::Vec3 kOffTable{1600, 0, 0};

  // ---- settings (from the template) ----
  std::string cardTemplate = "views/TableCard";
  scene::NodeHandle cardsRoot;
  scene::NodeHandle visualsRoot;
  scene::NodeHandle playerCardsPositionTransform;  // centre of the hand's circle
  scene::NodeHandle cardsDivideStartPositionRect;  // the deck
  scene::NodeHandle playerCardToRect;              // the local card's board place when the server plays it
  tween::Curve cardsDivideAnimationCurve;          // spreads a dealt batch: value at 7 - j
  tween::Curve cardPlayAnimationCurve;             // over 0..1
  float cardPlayTime = 0.35f;
  float cardsStartSize = 0.7f;
  float cardsPlayStartSize = 0.2f;
  scene::Vec3 cardsStartSizeVector{0.7f, 0.7f, 1};
  float announcementDelay = 0.21f;
  float announcementTime = 0.3f;
  float announcementTime2 = 0.4f;
  tween::Ease announcementEase = tween::Ease::OutBack;
  scene::Handle<GameManager> gameManager;  // looked up in the scene when not set

  // ---- operations (main thread) ----
  void ResetCards();
  // The server's hand, in list order; letters that are not cards are skipped with a logged error.
  void SetPlayerCards(const std::vector<std::string>& cardsToSet, bool isStart);
  void SetPlayerCards(const CardList& hand, bool isStart);
  // Every hand card blocked, then the listed ones that are in the hand made playable (or not).
  void MarkPlayableCards(bool active, const CardList& cards);
  void MarkPlayerCards(bool active);
  void SetPlayerCardsUnplayable();
  // A pressed hand card: every hand card becomes unplayable, then the controller plays it.
  void CardSelected(int cardType, int cardNumber);
  void PlayPlayerCard(int number, int type, scene::Vec3 toWorld);
  // The server's card for the local seat (the pending-card rule).
  void SetPlayerPlayedCard(int number, int type);
  // Undoes the local play that could not be sent: the pending card goes back to its place in the
  // hand and the cards the server allowed are playable again.
  void TakeBackPendingCard();
  void PlayCard(int number, int type, scene::Vec3 fromWorld, scene::Vec3 toLocal, scene::Vec3 rotation);
  void CollectCards(scene::Vec3 toLocal);
  void AnnounceCards(const CardList& cards);
  void AnnouncePlayerCardsAndBack(const CardList& cards, float delay);
  void ReturnAnnounceCards();
  void ShowAnnouncementCards(const CardList& cards, scene::Vec3 fromLocal, scene::Vec3 toLocal, scene::Vec3 rotation,
                             float delay);
  void SetTrumpCards(int cardType);
  void PlayerCardsReposition();

  // ---- state ----
  CardView* card(Card c) const;
  scene::Node* cardVisual(Card c) const;
  const std::vector<scene::Handle<CardView>>& playerCards() const { return playerCards_; }
  CardList hand() const;
  CardList board() const;
  std::optional<Card> pendingCard() const;
  bool inHand(Card c) const;
  // The local position on the hand's arc at `radius` and `degrees` (0 straight up from the centre).
  scene::Vec3 arcPoint(float radius, float degrees) const;
  // The angle of hand card i of n (the first lies leftmost).
  static float handAngle(int i, int n);
  // A node's position in the space the cards move in (the local space of `cardsRoot`).
  scene::Vec3 localOf(const scene::Node& marker) const;

 protected:
  void onCreated() override;

 private:
  void buildCards();
  void GiveCardsToUsers();
  void PlayerCardsFirstReposition();
  void placeAboveBoard(scene::Node& card);
  // Stacks the board's cards in the order they were played, each just above the one before.
  void restack();
  void flyOwnCard(CardView& card, scene::Vec3 to, bool worldTarget, bool completeTweens);
  void removeFromHand(CardView* card);
  void takeHandCopies();
  void blockHand(bool freeColour);
  void playSound(const char* clip) const;
  scene::Node* cardsLayer() const;
  GameManager* controller();

  std::array<std::array<scene::Handle<CardView>, kRanks>, kSuits> cards_{};
  std::array<std::array<scene::NodeHandle, kRanks>, kSuits> visuals_{};
  std::vector<scene::Handle<CardView>> playerCards_;
  std::vector<scene::Handle<CardView>> latestPlayerCards_;
  std::vector<scene::Handle<CardView>> otherCards_;
  int otherCardsCounter_ = 0;
  std::vector<scene::NodeHandle> cardsOnBoard_;
  int playerPlayedCardType_ = -1;
  int playerPlayedCardNumber_ = -1;
  CardList lastPlayable_;  // the cards the server allowed last, for a take-back
  std::vector<TaskHandle> collections_;
  TaskHandle firstLayout_;
};

}  // namespace tess::table
