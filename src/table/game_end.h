#pragma once
// The game end screen (`GameEnd`): when the server ends a game, an animated summary of the result
// (the score, the chips won or lost flying to the upper panel, the points and the experience), with
// the new best score and the share button where they apply, then the question that fits the room:
// the fast-game end popup, straight back to the lobby (friends), or a replay with the same partner
// (a 10 s countdown) and then a new game.
//
// Every element of the summary exists twice, indexed by the outcome: 0 a lost game, 1 a won game.
// The summary starts 6.5 s after Show (at once when the game was ended early) and lasts 8.25 s.
//
// The leave message goes out when the room's question comes, and again with the new-game question
// unless it went out already (the room is left once it has).
//
// After "replay" or "new game" the screen hides and waits for the next game for at most
// kNextGameWaitSeconds: the table's waiting for a new table ends the wait (Disable); a partner who
// leaves during a replay brings the new-game question back; when no game comes, the player goes back
// to the lobby with a message. Main thread.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "link/team_records.h"
#include "platform/render/sprites.h"
#include "platform/render/types.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "platform/tween/ease.h"
#include "shell/ribbons.h"
#include "table/table_events.h"
#include "table/durations.h"

namespace tess::table {

// What the table hands to the end of a game.
struct GameEndResult {
  bool win = false;
  int myScore = 0;
  int enemyScore = 0;
  bool forceEnd = false;
  std::string roomType;
  GlobalScore score;  // everything as received
};

// What belongs to other parts of the client, set when the scene is wired; an unset one does nothing.
// The messages go through the table controller unless replaced.
struct GameEndServices {
  std::function<bool()> sendForceLeave;                 // the table's leave message; whether it went out
  std::function<void(bool battle)> sendPartnerReplay;   // replay with the same partner
  std::function<void(bool battle)> sendFindRoom;        // a new game of the same room type
  std::function<void()> sendStopWaiting;                // out of the queue
  std::function<void()> goMenuFromGame;                 // back to the lobby
  std::function<void()> showFastGameEnd;                // the fast-game end popup (calls OnFastGameEndClose)
  std::function<void(bool won)> afterGameOffers;        // the offers (won) or the user popups (otherwise)
  std::function<void(const std::string& text)> showMessage;
  std::function<bool()> signedInWithFacebook;
  std::function<void()> share;
  // The lobby's upper panel: its fade, its chip counters and experience bar, where chips fly to.
  std::function<void(bool shown)> showUpperPanel;
  std::function<void(int red, int green)> showBalances;
  std::function<void(bool red, int from, int to, float seconds)> countBalance;
  std::function<void(int exp, int edge)> addExperience;
  std::function<scene::Vec3(bool red)> chipsTarget;  // world position of a colour's counter
  std::function<scene::Vec3()> experienceTarget;     // world position of the experience bar
};

class GameEnd : public scene::Component {
 public:
  static constexpr float kSummaryPause = durations::kGameEndSummaryPause;
  static constexpr float kReplaySeconds = durations::kReplayCountdown;
  static constexpr float kNextGameWaitSeconds = durations::kNextGameWait;
  static constexpr float kOffX = 1200.f;
  static constexpr float kPanelY = -700.f;
  static constexpr float kBestScoreHeight = 320.f;
  static inline const scene::Vec2 kBackgroundClosedMin{0.2115205f, 0.4581794f};
  static inline const scene::Vec2 kBackgroundClosedMax{0.7885618f, 0.4581794f};
  static inline const scene::Vec2 kBackgroundOpenMin{0.2115205f, 0.1658967f};
  static inline const scene::Vec2 kBackgroundOpenMax{0.7884794f, 0.7506276f};

  enum class Stage { Hidden, Summary, Decision, Replay, NewGame, WaitingForGame };

  // The one made last that is still alive.
  static GameEnd* instance();
  static GameEndServices& services();

  static void Show(const GameEndResult& result);
  static void PartnerLeft();
  static void Disable();
  static void TurnOffGameobject();
  static void OnFastGameEndClose();
  static void OnFriendsGameEndClose();

  // ---- per outcome: 0 lost, 1 won (from the template) ----
  template <class T>
  using Pair = std::array<T, 2>;
  Pair<scene::NodeHandle> scoreRects, chipsRects, pointsRects;
  Pair<scene::Handle<scene::CanvasGroup>> scoreCanvasGroups, chipsCanvasGroups, pointsCanvasGroups;
  Pair<scene::NodeHandle> scoreCanvases, chipsCanvases, pointsCanvases, flagCanvases;
  Pair<scene::Handle<scene::Text>> scoreTexts1, scoreTexts2, redChipsTexts, greenChipsTexts, pointsTexts, expTexts,
      battlePointsTexts;
  Pair<scene::NodeHandle> tournamentSignImages, battleSignImages, tourPointsGameobjects, battlePointsGameobjects,
      expPointsRects;
  Pair<scene::Handle<shell::Ribbon_Controller>> flagControllers;
  Pair<render::SpriteHandle> panelSprites;

  // ---- shared (from the template) ----
  // What shows and hides; this component's node stays active, so that the wait for the next game
  // goes on while the screen is hidden.
  scene::NodeHandle screen;
  scene::NodeHandle backgroundRect;
  scene::Handle<scene::Image> backgroundImage;
  render::Color winColor = render::Color::rgb(0x1F6B45);
  render::Color loseColor = render::Color::rgb(0x6B1F2A);
  scene::NodeHandle panelRect;
  scene::Handle<scene::Image> panelImage;
  std::array<scene::NodeHandle, 3> starsRects;
  std::array<scene::Handle<scene::CanvasGroup>, 2> starsCanvasGroups;
  tween::Curve starsCurve;
  std::vector<scene::Handle<scene::Image>> redChipsImages, greenChipsImages;
  scene::NodeHandle redChipsStartPosRect, greenChipsStartPosRect;
  // Where chips and experience fly when the upper panel gives no place (its counters' side of the
  // screen).
  scene::NodeHandle redChipsTargetRect, greenChipsTargetRect, experienceTargetRect;
  scene::Handle<scene::Text> expCloneText;
  scene::NodeHandle cacheChipsCanvas, cachePointsCanvas;
  scene::NodeHandle bestScoreRect;
  scene::Handle<scene::Text> bestScoreText;
  scene::Handle<scene::CanvasGroup> bestEverCanvasGroup;
  scene::Handle<scene::Text> bestEverScoreText;
  scene::Handle<scene::Button> shareButton;
  scene::Handle<scene::CanvasGroup> shareCanvasGroup;
  scene::NodeHandle replayRect, replayCanvas, newGameRect, newGameCanvas;
  scene::Handle<scene::CanvasGroup> replayCanvasGroup, newGameCanvasGroup;
  scene::Handle<scene::Text> replayTimerText1;
  scene::Handle<scene::Image> replayTimerImage1;
  scene::Handle<scene::Button> partnerYesButton, partnerNoButton, replayButton, replayCancelButton;
  float fadeTime = 0.25f;
  float chipsStartSize = 1.f;
  float expStartSize = 1.f;

  // ---- the current game ----
  int redChips = 0, greenChips = 0;                // the change of each balance
  int currentRedChips = 0, currentGreenChips = 0;  // the balances after the game
  int exp = 0, edge = 0;
  int won = 0;
  bool isBest = false;
  int replayTimer = 0;
  link::BattleData::UsersInfo _usersInfo;
  std::string roomType;

  // The replay panel's and the new-game panel's buttons.
  void OnReplayClick();
  void OnPartnerReplayCancel();
  void OnNewGameClick();
  void OnNewGameCancel();

  Stage stage() const { return stage_; }
  bool shown() const;

 protected:
  void onCreated() override;

 private:
  void show(const GameEndResult& result);
  void reset();
  void SetNumbers(const GameEndResult& result);
  void hideScreen();
  void openNewGamePanel();
  void sendLeave();
  void decide();
  void startReplayCountdown();
  void waitForNextGame(bool afterReplay);
  void toLobby();
  bool battleFlag() const;
  Task summary(float pause);
  void popStar(int index);
  void flyChips(bool red);
  void flyExperience();

  Stage stage_ = Stage::Hidden;
  bool waitingAfterReplay_ = false;
  bool leaveSent_ = false;  // the room is left once the leave message went out
  int bestScore_ = 0;
  TaskHandle summary_;
  TaskHandle nextGameWait_;
  SubscriptionBag buttons_;
};

}  // namespace tess::table
