#pragma once
// One seat around the table (`User`): the avatar, the name plate, the seat's score box, its speech
// cloud, the signs of the bidding (contract, first speaker, contra, recontra), the turn timer ring,
// and the board positions of its cards. The controller fills the seats in the server's order and
// drives them from the server's events; the seat decides only how things look.
//
// The clouds, the timer and the avatars here are the least a player needs: the words and bids in a
// cloud, a ring that runs down, a name plate and a bot's name. Emoji, chat phrases and gifts are
// logged until their views exist.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "table/card.h"
#include "table/seat_mapping.h"
#include "table/table_events.h"

namespace tess::table {

class CardsManager;

class User : public scene::Component {
 public:
  static constexpr float kCloudShowSeconds = 0.5f;
  static constexpr float kCloudStaySeconds = 1.f;
  static constexpr float kCloudHideSeconds = 0.5f;

  // ---- settings (from the template) ----
  Location playerLocation = Location::Bottom;
  bool haveScore = false;
  scene::Handle<scene::Text> nameText;
  scene::Handle<scene::Text> scoreText;
  scene::Handle<scene::Image> avatarImage;
  scene::NodeHandle avatarBotGameobject;  // where the seat's cards start, for every seat but the local one
  scene::NodeHandle talkingCloud;
  scene::Handle<scene::Text> cloudText;
  scene::NodeHandle contraSignGameobject;
  scene::NodeHandle recontraSignGameobject;
  scene::NodeHandle firstSignGameobject;
  scene::NodeHandle talkedGameobject;  // the contract sign
  scene::NodeHandle talkedCircleRect;
  scene::Handle<scene::Text> talkedNumberText;
  scene::Handle<scene::Text> talkedTypeText;  // the suit (an inline picture) or "NT"
  scene::NodeHandle talkedCapoutGameobject;
  scene::Handle<scene::Image> timeoutRing;
  scene::NodeHandle loadingCircleRect;
  scene::NodeHandle cardToPositionTransform;
  scene::NodeHandle cardFromPositionTransform;
  scene::NodeHandle cardShowFromPositionTransform;
  scene::NodeHandle cardShowToPositionTransform;
  scene::Handle<CardsManager> cardsManager;  // looked up in the scene when not set

  // ---- state ----
  int id = 0;
  int team = 0;
  bool isPlayer = false;
  bool isBot = false;
  bool isVIP = false;
  std::string username;  // the display name
  int level = 0;
  int total = 0;
  float rate = 0;
  int score = 0;

  // ---- set-up ----
  void setUserInfo(const SeatPlayer& player, bool isPlayer);
  void ResetStates();
  void setLoading(bool active);
  void SwitchToBot(bool value);
  void ToggleBazarState(bool active);
  void SetGiftButtonInteractable(bool interactable);

  // ---- bidding signs and clouds ----
  void ClearSigns();
  void setFirst(bool value);
  void setContra();
  void setRecontra();
  void setTalk(int talkNumber, int cardType, bool isCapout);
  void ShowTalk(int talkNumber, int cardType, bool isCapout);
  // A word of the game texts ("Pass", "Contra", "Recontra", "Hello"); it hides by itself unless it
  // is one of the first three.
  void ShowTalk(const std::string& word);
  void PublishAnnounce(const std::vector<std::string>& announces);
  void HideCloud();
  std::string cloudShown() const;  // the cloud's text while it shows, else empty

  // ---- timer, scores ----
  void Timeout(float seconds);
  void StopTimeout();
  bool timerRunning() const { return timerRunning_; }
  void UpdateScore(int newScore);
  void SetScore(int newScore);

  // ---- cards ----
  void PlayCard(int cardType, int cardNumber);
  void CollectCards();
  void ShowAnnouncementCards(const CardList& cards, float delay);

  // ---- not yet shown: logged ----
  void ShowEmoji(int emojiId);
  void ChatDialogue(int dialogueId);
  void ReceiveGift(int giftId, scene::Vec3 fromWorld);

  // The seat's number in the animation ids ("timeout2", "cloud2"): its Location.
  int seatNumber() const { return static_cast<int>(playerLocation); }
  // A bid in cloud form: the number, the suit's picture (or "NT") and the capout word.
  static std::string bidText(int talkNumber, int cardType, bool isCapout);

 protected:
  void onCreated() override;

 private:
  void showCloud(const std::string& text, bool autoHide);
  void punchSign(scene::Node& sign);
  void showName();
  CardsManager* cards();
  scene::Vec3 cardsLocalOf(const scene::NodeHandle& marker);
  scene::Vec3 cardRotation(float rightDegrees) const;

  std::string botName_;
  bool timerRunning_ = false;
  TaskHandle scoreCounter_;
};

}  // namespace tess::table
