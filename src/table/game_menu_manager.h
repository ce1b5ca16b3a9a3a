#pragma once
// The table's menu object (`GameMenuManager`): the bidding panel and the announcement answer, the
// strips around the table (the game score with its target, the last trick, the two seats' score
// boxes), the waiting panel, and the hand-over to the round's score sheet and the game's end.
//
// The bidding panel holds the limits the client enforces: a number from 8 to 63 that only rises
// above the last bid, a capout bid never below 25, and once the contract is capout every later bid
// capout too. The server decides whose turn it is and whether a bid is valid. Every button ends in
// a message built by the controller.

#include <array>
#include <map>
#include <string>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "table/card.h"
#include "table/table_events.h"

namespace tess::table {

class GameManager;
class RoundResultPanel;
class GameEndPanel;

// What the table hands to the end of a game.
struct GameEndResult {
  bool win = false;
  int myScore = 0;
  int enemyScore = 0;
  bool forceEnd = false;
  std::string roomType;
  GlobalScore score;  // everything as received
};

class GameMenuManager : public scene::Component {
 public:
  static constexpr int kMinBid = 8;
  static constexpr int kMaxBid = 63;
  static constexpr int kMinCapout = 25;
  static constexpr float kStripSeconds = 1.f;
  static constexpr float kScoreCountDelay = 5.f;
  static constexpr float kScoreCountSeconds = 2.f;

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

  // ---- strips, panels (from the template) ----
  std::array<scene::Handle<scene::Text>, 2> globalScoreTexts;  // [0] the local team, [1] the opponents
  scene::Handle<scene::Text> globalMaxScoreText;
  scene::NodeHandle globalScoresRect;
  scene::NodeHandle lastCardsRect;
  scene::NodeHandle rightPlayerScoreRect;
  scene::NodeHandle bottomPlayerScoreRect;
  std::array<scene::NodeHandle, 2> showCardGroupRects;
  std::array<scene::Handle<scene::Image>, 8> showCardImages;  // group g: 4g to 4g + 3
  std::array<scene::Handle<scene::Image>, 8> showCardBackgroundImages;
  scene::Handle<scene::Text> tableLogoText;
  scene::NodeHandle waitingForPlayers;
  scene::Handle<RoundResultPanel> roundResult;
  scene::Handle<GameEndPanel> gameEnd;
  scene::Handle<GameManager> gameManager;  // looked up in the scene when not set

  // The score target of each room type, from the game configuration ("scoreEnd").
  static std::map<std::string, int, std::less<>>& roomScoreEndValues();

  // ---- bid state ----
  int minNumber = kMinBid;
  int number = kMinBid;
  bool isCapout = false;
  bool isCapoutFreezed = false;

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

  // ---- strips and scores ----
  void ShowGameUI(bool active);
  void ShowGameUI2(bool active);
  void ToggleBazarState(bool on);
  void EnableWaitingPanel(bool active);
  void setGlobalScores(const std::vector<int>& scores, int playerTeam);
  void ResetGlobalScores();
  void SetScoreEnd(const std::string& roomType);
  void SetRoomLogo(const std::string& roomType);
  void ShowPlayedCards(const std::array<std::optional<Card>, 4>& cards, int winCardIndex);
  void ShowCardsBack();
  int lastShowCard() const { return lastShowCard_; }

  // ---- hand-overs ----
  void ShowRoundScore(const RoundSheet& sheet);
  void GameEnded(const GameEndResult& result);
  // The table asks to go back to the lobby (the end panel's button).
  Event<> leaveRequested;

 protected:
  void onCreated() override;

 private:
  void showNumber();
  void slideStrip(const scene::NodeHandle& strip, bool vertical, float to);
  void swapTrickGroup(const std::array<std::string, 4>& sprites, int highlight);
  GameManager* controller();

  int lastShowCard_ = 0;
  std::array<int, 2> previousScores_{};
  SubscriptionBag buttons_;
};

}  // namespace tess::table
