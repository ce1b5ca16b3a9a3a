#pragma once
// The table's menu object (`GameMenuManager`): the bidding panel and the announcement answer, the
// strips that slide in and out around the table
// (the game score of both teams with the target, the last trick, the seats' score boxes, the friends
// game's password box, the settings button), the settings slide-in with the sound and music switches,
// the language and the leave button, the table's logo, the bottom panels for emoji, chat phrases and
// gifts, the local player's avatar menu, and the hand-overs to the round's score sheet and the game's
// end. The controller drives it from the server's events.
//
// The bidding panel holds the limits the client enforces: a number from 8 to 63 that only rises
// above the last bid, a capout bid never below 25, and once the contract is capout every later bid
// capout too. The server decides whose turn it is and whether a bid is valid. Every button ends in
// a message built by the controller.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/core/event.h"
#include "platform/render/sprites.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/views.h"
#include "table/card.h"
#include "table/game_end.h"
#include "table/seat_mapping.h"
#include "table/table_events.h"
#include "table/durations.h"

namespace tess::table {

class AvatarMenu;
class GameManager;

// What belongs to other parts of the client, set when the scene is wired; an unset one does nothing.
// Stopping the wait goes through the table controller unless replaced.
struct TableMenuServices {
  std::function<void()> leaveLobby;         // leave the table through the lobby
  std::function<void()> goMenuFromGame;     // back to the lobby after a game
  std::function<void()> sendStopWaiting;    // stop waiting for players
  std::function<void()> showSureLeave;      // the are-you-sure popup of the leave button
  std::function<void()> hideSureLeave;
  std::function<void()> endWaiting;         // the controller stops waiting for a table
  std::function<void()> showPlayerPanel;    // the local player's profile
  std::function<bool()> teamNotifications;  // whether the team button shows notifications
  std::function<void(bool shown)> showTeamNotificationsButton;
};

class GameMenuManager : public scene::Component {
 public:
  static constexpr int kMinBid = 8;
  static constexpr int kMaxBid = 63;
  static constexpr int kMinCapout = 25;
  static constexpr float kStripSeconds = durations::kLastTrickStrip;
  static constexpr float kScoreBoxHiddenX = 400.f;
  static constexpr float kPasswordShownY = -150.f, kPasswordHiddenY = -200.f;
  static constexpr float kScoreCountDelay = durations::kScoreCountDelay;
  static constexpr float kScoreCountSeconds = durations::kScoreCount;
  static constexpr float kTrickSlide = 200.f;
  static constexpr float kSettingsX = -416.f;
  static constexpr float kSettingsSeconds = durations::kMenuSettingsSlide;
  static constexpr float kPanelSeconds = durations::kMenuPanel;
  static constexpr float kGameEndStripsDelay = durations::kGameEndStripsDelay;
  static constexpr const char* kSettingsTweenId = "gamesettings";

  // The one made last that is still alive.
  static GameMenuManager* instance();
  static TableMenuServices& services();
  // The score target of each room type, from the game configuration ("scoreEnd").
  static std::map<std::string, int, std::less<>>& roomScoreEndValues();

  // ---- the bidding panel (from the template) ----
  scene::NodeHandle talkMenuGameobject;
  scene::NodeHandle contraGameobject;
  scene::NodeHandle recontraGameobject;
  scene::NodeHandle announcePanelGameobject;
  scene::Handle<scene::Button> talkButton, passButton, contraButton, contra2Button, recontraButton, capoutButton,
      plusNumberButton, minusNumberButton, announceButton, cancelAnnounceButton;
  std::array<scene::Handle<scene::Toggle>, 5> cardTypeToggles;
  scene::Handle<scene::Text> talkNumberText;
  scene::NodeHandle capoutSignGameobject;
  scene::Handle<GameManager> gameManager;  // looked up in the scene when not set

  // ---- strips (from the template) ----
  std::array<scene::Handle<scene::Text>, 2> globalScoreTexts;  // [0] the local team, [1] the opponents
  std::vector<scene::Handle<scene::Text>> globalMaxScoreTexts;
  scene::NodeHandle globalScoresRect, lastCardsRect, rightPlayerScoreRect, bottomPlayerScoreRect;
  scene::NodeHandle settingsButtonRect;
  scene::Handle<scene::Button> settingsButton;
  scene::NodeHandle settingsRect, gameRect, gameplayCardsContainer, settingsDarkMaskRect;
  scene::Handle<scene::Button> leaveLobbyButton, leaveYesButton, cancelWaitingButton;
  scene::NodeHandle _passwordRect, _passwordToolTip;
  scene::Handle<scene::Text> _passwordToolTipText;
  scene::NodeHandle _selectPartnerText;
  std::array<std::array<render::SpriteHandle, 8>, 4> cards{};  // by suit, then rank index
  render::SpriteHandle cardBackSprite;
  std::array<scene::NodeHandle, 2> showCardGroupRects;
  std::array<scene::Handle<scene::Image>, 8> showCardImages;  // group g: 4g to 4g + 3
  std::array<scene::Handle<scene::Image>, 8> showCardBackgroundImages;
  // Three logos per room type, in the order English, Russian, Armenian.
  std::map<std::string, std::array<render::SpriteHandle, 3>, std::less<>> roomLogos;
  scene::Handle<scene::Image> tableLogoImage;
  scene::Handle<scene::Text> tableLogoText;  // the room's name, where the template draws no logo pictures
  // The settings' language choice: Armenian, English, Russian.
  std::array<scene::Handle<scene::Button>, 3> languageButtons;
  scene::Handle<shell::BaseView> emojiPanel, dialoguePanel, giftPanel;
  scene::NodeHandle bottomPanelsContainer;  // its height is how far the table rises for a panel
  scene::Handle<AvatarMenu> avatarMenu;
  scene::NodeHandle userLevel, contraView, talkedView;
  scene::Handle<shell::BaseView> friendsPopup;
  scene::NodeHandle waitingForPlayers;

  // ---- bid state ----
  int minNumber = kMinBid;
  int number = kMinBid;
  bool isCapout = false;
  bool isCapoutFreezed = false;

  // ---- state ----
  bool isSettingsOpened = false;
  int lastShowCard = 0;
  std::array<int, 2> _previousScores{};
  int giftReceiverId = 0;
  std::string logoRoomType;  // the room type the logo shows

  // ---- the bidding panel ----
  void ResetTalkMenu();
  // The last bid of any seat: the panel starts above it (a bid of 63 leaves nothing higher).
  void SetNumber(int lastBid, bool capout);
  void OpenTalkMenu(bool active);
  void EnableContraButton(bool active);
  void EnableRecontraButton(bool active);
  void DisableAllTalkMenues();
  void OpenAnnouncement(bool active);
  // The bid panel's own contra button, for the player whose turn it is after an opponent's bid.
  void EnableContraInTalkMenu(bool active);
  bool talkMenuOpen() const;
  bool contraOpen() const;
  bool recontraOpen() const;
  bool announcementOpen() const;
  // Whether a higher bid than the last one exists.
  bool canBid() const { return minNumber <= kMaxBid; }

  // Button actions.
  void PlusNumber();
  void MinusNumber();
  void setCapout();
  void Talk();
  void Pass();
  void Contra();
  void Recontra();
  void Announce();
  void CancelAnnounce();

  // ---- strips ----
  void Restart();
  void ShowGameUI(bool active);
  void ShowGameUI2(bool active);
  void ShowSettingsButton();
  void ToggleBazarState(bool on);
  void EnableWaitingPanel(bool active);

  // ---- scores ----
  void setGlobalScores(const std::vector<int>& scores, int playerTeam);
  void ResetGlobalScores();
  void SetScoreEnd(const std::string& roomType);
  void SetRoomLogo(const std::string& roomType);

  // ---- the last trick: the four cards by server seat, the winner's seat marked ----
  void ShowPlayedCards(const std::array<std::optional<Card>, kSeatCount>& trick, int winCardIndex);
  void ShowCardsBack();

  // ---- settings and leaving ----
  void onSettingsButton();
  void onLeaveLobbyButton();
  void onLeaveYesButton();
  void onCancelWaitingButton();
  void CanceQueue();
  void onSearchCancel();

  // ---- bottom panels and the avatar menu ----
  void ShowEmojiPanel();
  void ShowDialoguePanel();
  void ShowGiftPanel(int receiverId);
  void HideEmojiPanel();
  void HideDialoguePanel();
  void HideGiftPanel();
  void ShowAvatarMenu();
  void HideAvatarMenu();
  void AvatarButtonListener();
  void ShowPlayerPanel();

  // ---- friends games ----
  void ShowFriendsPopup();
  void HideFriendsPopup();
  void SetCopyPasswordButtonActive(bool active);
  void ShowPasswordTooltip();
  void HidePasswordToolTip();
  void SetPasswordTooltipText(const std::string& text);
  void SetSelectPartnerTextActive(bool active);

  // ---- hand-overs ----
  void ShowRoundScore(const RoundSheet& sheet);
  void GameEnded(const GameEndResult& result);
  void StopCloseTrainingIE();

  // The card picture of the last-trick strip (the back for no card).
  render::SpriteHandle cardSprite(const std::optional<Card>& card) const;

 protected:
  void onCreated() override;

 private:
  void showNumber();
  GameManager* controller();
  void swapTrickGroup(const std::array<render::SpriteHandle, 4>& sprites, int highlight);
  void raiseTable(float y);
  void showPanel(const scene::Handle<shell::BaseView>& panel);
  void hidePanel(const scene::Handle<shell::BaseView>& panel);

  SubscriptionBag subscriptions_;
};

}  // namespace tess::table
