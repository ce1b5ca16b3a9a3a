#pragma once
// One seat around the table (`User`): the player's avatar (plain, VIP or bot), the level badge, the
// name plate, the signs of the bidding (contract, first speaker, contra, recontra), the seat's
// speech cloud and emoji, the turn timer ring and the seat's score box. The controller fills the
// seats in the server's order and drives them from the server's events; the seat decides only how
// things look.
//
// Animations of one seat carry an id made of a prefix and the seat's number (its Location):
// "botsign", "talkenCircle"; the timer's "timeout" and the cloud's "cloud" come with the template's
// numbers of those parts.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/team_records.h"
#include "platform/core/event.h"
#include "platform/render/sprites.h"
#include "platform/scene/animation_player.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "table/card.h"
#include "table/seat_mapping.h"
#include "table/table_events.h"
#include "table/table_session.h"
#include "table/username.h"
#include "table/durations.h"

namespace tess::table {

class ChatCloud;
class SeatGiftView;

class CardsManager;
class EmojiShow;
class TalkingCloud;
class TimeoutCounter;

class User : public scene::Component {
 public:
  static constexpr float kSignPunchScale = 1.4f;
  static constexpr float kSignPunchSeconds = durations::kSignPunch;
  static constexpr float kBotSignHalfSeconds = durations::kBotSignHalf;
  static constexpr float kSpinnerTurnSeconds = durations::kSeatSpinnerTurn;
  static constexpr float kPartnerMoveSeconds = durations::kPartnerMove;
  static constexpr float kScoreStepSeconds = durations::kScoreStep;
  static inline const render::Color kVipLevelColour = render::Color::rgb(0xF2CD4B);  // (242, 205, 75)

  // ---- from the template ----
  Location playerLocation = Location::Bottom;
  bool haveScore = false;
  scene::Handle<scene::Text> scoreText;
  scene::NodeHandle avatarSimpleGameobject, avatarVIPGameobject, avatarBotGameobject;
  scene::Handle<scene::Image> avatarSimpleImage, avatarVIPImage, avatarBotImage;
  scene::Handle<scene::Text> levelText;
  scene::Handle<scene::Image> levelBackgroundImage;
  std::array<render::SpriteHandle, 5> _levelSprites{};  // up to 50, to 100, to 500, above 500, VIP
  scene::NodeHandle levelSignRect, botSignRect, levelCircleRect;
  scene::NodeHandle contraSignGameobject, recontraSignGameobject, firstSignGameobject;
  scene::NodeHandle talkedGameobject, talkedTypeGameobject, talkedNumberGameobject, talkedCapoutGameobject;
  scene::Handle<scene::Image> talkedTypeImage;
  scene::Handle<scene::Text> talkedNumberText;
  std::array<render::SpriteHandle, 5> talkTypeSprites{};  // the four suits, then no trump
  scene::NodeHandle talkedCircleRect, recontraRect;
  scene::Handle<scene::AnimationPlayer> waveAnimation;
  scene::NodeHandle waveAnimationRect;
  scene::NodeHandle loadingCircleRect;
  scene::Handle<scene::Button> userButton, giftButton;
  scene::Handle<TimeoutCounter> timeoutCounter;
  scene::Handle<TalkingCloud> talkingCloud;
  scene::Handle<ChatCloud> chatCloud;  // the chat phrases; the talking cloud when not set
  scene::Handle<EmojiShow> emojiShow;
  scene::Handle<SeatGiftView> userGift;  // the last gift received, beside the avatar
  scene::Handle<Username> _username;
  scene::NodeHandle _avatarContent;          // the avatar group
  scene::NodeHandle _partnerSelectPosition;  // its place while a friends game chooses partners
  // The board places of the seat's cards; another seat's cards fly from its bot avatar's place.
  scene::NodeHandle cardToPositionTransform;
  scene::NodeHandle cardFromPositionTransform;
  scene::NodeHandle cardShowFromPositionTransform;
  scene::NodeHandle cardShowToPositionTransform;
  scene::Handle<CardsManager> cardsManager;  // looked up in the scene when not set
  // The session of the table the seat is at, handed over by its controller (none: no rejoined game,
  // no friends room).
  const TableSession* session = nullptr;

  // ---- state ----
  int id = 0;
  int team = 0;
  bool isPlayer = false;
  bool isBot = false;
  bool isVIP = false;
  std::string username;  // the display name
  int total = 0;
  int level = 0;
  float rate = 0;
  int score = 0;
  std::map<std::string, int> badgeLevelsDictionary;
  link::TeamUserInfoData _teamUserInfoData;
  bool Reported = false;
  bool IsJoined = false;
  std::optional<scene::Vec3> InitialPosition;

  // Another seat's avatar was pressed: the profile panel shows that player.
  static Event<const User&>& onProfileRequested();

  // ---- set-up ----
  void setUserInfo(const SeatPlayer& player, bool isPlayer);
  void setVIP(bool isVIP);
  void setAvatar(render::SpriteHandle sprite);
  void setLoading(bool active);
  void setLevel(int level);
  void InitializeUsername(Username::State state, const std::string& name);
  void ResetStates();
  void SetGifButtonActive(bool active);
  void SetGiftButtonInteractable(bool interactable);
  void ToggleBazarState(bool active);

  // ---- bidding signs and clouds ----
  void ClearSigns();
  void setFirst(bool value);
  void setContra();
  void setRecontra();
  void setTalk(int talkNumber, int cardType, bool isCapout);
  void ShowTalk(int talkNumber, int cardType, bool isCapout);
  // A word of the game texts; it hides by itself unless it is "Pass", "Contra" or "Recontra".
  void ShowTalk(const std::string& talk);
  void PublishAnnounce(const std::vector<std::string>& announces);
  void HideCloud();
  void SayBlot();
  void SayReblot();

  // ---- timer, emoji, gifts, chat ----
  // `time` in seconds (the server's milliseconds divided by 1000).
  void Timeout(float time);
  void StopTimeout();
  bool timerRunning() const;
  void ShowEmoji(int index);
  void ChatDialogue(int dialogueId);
  void ReceiveGift(int giftId, scene::Vec3 fromWorld);

  // ---- scores ----
  void UpdateScore(int newScore);
  void SetScore(int newScore);

  // ---- cards ----
  void PlayCard(int cardType, int cardNumber);
  void CollectCards();
  void ShowAnnouncementCards(const CardList& cards, float delay);

  // ---- bot mode ----
  void SwitchToBot(bool value);
  void TurnBotSign(bool active);
  void TurnBotSignAndBack();

  // ---- buttons ----
  void OnUserButton();
  void OnInfoButton();
  void OnGiftButton();

  // ---- partner choice of a friends game ----
  void InitializeForPartnerSelect(bool move);
  void DeInitializePartnerSelect();
  void Move(scene::Vec3 destination);

  // The badge picture of a level: 0 up to 50, 1 from 51, 2 from 101, 3 from 501.
  static int levelBadge(int level);
  // The seat's number in the animation ids: its Location.
  int seatNumber() const { return static_cast<int>(playerLocation); }
  // What the cloud says while it is up: a word cloud's text, or a bid as bidText gives it; else empty.
  std::string cloudShown() const;
  // A bid as cloudShown gives it: "25 CP spades".
  static std::string bidText(int talkNumber, int cardType, bool isCapout);
  // The name the plate shows.
  std::string displayName() const;

 protected:
  void onCreated() override;

 private:
  void showAvatars();
  void showLevel();
  void punchSign(const scene::NodeHandle& sign);
  void playWaveAt(const scene::NodeHandle& sign);
  void flipBadge(scene::Node& badge, float delay, float endAngle);
  void pulseCircle(float delay);
  CardsManager* cards();
  scene::Vec3 cardsLocalOf(const scene::NodeHandle& marker);
  scene::Vec3 cardRotation(float rightDegrees) const;

  std::string botName_;
  render::SpriteHandle defaultAvatar_;  // the template's picture, shown until a player's arrives
  TaskHandle scoreCounter_;
  SubscriptionBag buttons_;
};

}  // namespace tess::table
