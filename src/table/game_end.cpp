/*
 * Runs the end-of-game screen from the server's result to the next game or the lobby. `show`
 * stores the numbers, resets the elements and starts the summary task, whose last step calls
 * `decide`; that picks the question by room type, and the buttons, the countdown and `PartnerLeft`
 * move the stage on from there. Messages and lobby actions go through one shared table of
 * services, looked up at the time of use. `won` must be set before anything picks a side of the
 * paired elements, so the numbers come before the reset.
 */
#include "table/game_end.h"

#include <fmt/format.h>

#include "link/account.h"
#include "link/room_type.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/transform_tweens.h"
#include "platform/scene/while_alive.h"
#include "platform/tween/tween.h"
#include "table/game_manager.h"
#include "table/look_tweens.h"
#include "table/durations.h"

namespace tess::table {
namespace {

// Shared by the number tween and the ring (or the delay that stands in for it), so one kill ends
// the whole countdown, including the completion that would leave for the lobby.
constexpr const char* kReplayTimerId = "replaytimer";

// Filled by `onCreated`; a later screen overwrites it. It is a handle, so `instance()` gives null
// once that screen is gone, and callers have to test for it.
scene::Handle<GameEnd>& current() {
  static scene::Handle<GameEnd> handle;
  return handle;
}

// This helper and the three below skip an element that the template leaves unset, so callers need
// no checks of their own.
void setActive(const scene::NodeHandle& h, bool active) {
  if (scene::Node* n = h.get()) n->setActive(active);
}

void setText(const scene::Handle<scene::Text>& t, const std::string& text) {
  if (scene::Text* x = t.get()) x->setText(text);
}

void setAlpha(const scene::Handle<scene::CanvasGroup>& g, float alpha) {
  if (scene::CanvasGroup* x = g.get()) x->setAlpha(alpha);
}

void setLocal(const scene::NodeHandle& h, scene::Vec3 p) {
  if (scene::Node* n = h.get()) n->transform().setLocalPosition(p);
}

}  // namespace

GameEnd* GameEnd::instance() { return current().get(); }

// The defaults are built on the first call and the same object is returned afterwards, so the
// scene's wiring can replace single entries. The defaults look up the table controller at each
// call, since it may be made after this table or replaced.
GameEndServices& GameEnd::services() {
  static GameEndServices s = [] {
    GameEndServices d;
    // Without a table controller the answer is false, so the leave message counts as not sent and
    // the new-game question tries again.
    d.sendForceLeave = [] {
      GameManager* g = GameManager::instance();
      return g && g->sendForceLeave();
    };
    d.sendPartnerReplay = [](bool battle) {
      if (const GameManager* g = GameManager::instance()) g->sendPartnerReplay(battle);
    };
    d.sendFindRoom = [](bool battle) {
      if (const GameManager* g = GameManager::instance()) g->sendFindRoom(battle);
    };
    d.sendStopWaiting = [] { GameManager::sendStopWaiting(); };
    return d;
  }();
  return s;
}

void GameEnd::onCreated() {
  current() = scene::Handle<GameEnd>(this);
  scene::Handle<GameEnd> self(this);
  const std::pair<scene::Handle<scene::Button>*, void (GameEnd::*)()> bindings[] = {
      {&partnerYesButton, &GameEnd::OnNewGameClick},
      {&partnerNoButton, &GameEnd::OnNewGameCancel},
      {&replayButton, &GameEnd::OnReplayClick},
      {&replayCancelButton, &GameEnd::OnPartnerReplayCancel},
  };
  // The member pointer is copied by an init-capture because a structured binding cannot be
  // captured by name before C++20. The handle keeps a click from reaching a screen that is gone.
  for (const auto& [button, action] : bindings)
    if (scene::Button* b = button->get()) buttons_ += b->onClick.subscribe([self, action = action] {
      if (GameEnd* g = self.get()) (g->*action)();
    });
  if (scene::Button* b = shareButton.get()) buttons_ += b->onClick.subscribe([] { callIfSet(services().share); });
  if (!screen) Log::error("GameEnd: the template names no screen; the screen cannot hide");
  setActive(screen, false);
}

bool GameEnd::shown() const {
  const scene::Node* s = screen.get();
  return s && s->activeSelf();
}

// ---- static entry points --------------------------------------------------------------------------------

void GameEnd::Show(const GameEndResult& result) {
  if (GameEnd* g = instance()) {
    g->show(result);
  } else {
    Log::error("GameEnd: no game end screen at the table; the game's end is not shown");
  }
}

// The waiting stage is handled before the `shown()` test because the screen is hidden while it
// waits; testing visibility first would drop the event. A wait after "new game" ignores it, since
// that partner no longer matters.
void GameEnd::PartnerLeft() {
  GameEnd* g = instance();
  if (!g) return;
  if (g->stage_ == Stage::WaitingForGame) {
    // The replay cannot come any more: the new-game question comes back.
    if (!g->waitingAfterReplay_) return;
    // Stopped first, or the old wait would run out and send the player to the lobby while the
    // question is open.
    g->nextGameWait_.stop();
    setActive(g->screen, true);
    g->openNewGamePanel();
    return;
  }
  if (!g->shown()) return;
  const scene::Node* replay = g->replayCanvas.get();
  const scene::Node* newGame = g->newGameCanvas.get();
  // Opening the new-game panel fades the replay canvas but leaves it active, so an active replay
  // canvas alone does not prove that the replay question is still open.
  if (replay && replay->activeSelf() && !(newGame && newGame->activeSelf())) {
    g->openNewGamePanel();
  } else {
    tween::kill(kReplayTimerId);
  }
}

void GameEnd::Disable() {
  if (GameEnd* g = instance()) {
    g->nextGameWait_.stop();
    g->hideScreen();
  }
}

void GameEnd::TurnOffGameobject() { Disable(); }

// Also works with no screen alive: the player still goes to the lobby, and the game counts as not
// won for the offers.
void GameEnd::OnFastGameEndClose() {
  GameEnd* g = instance();
  const bool wonGame = g && g->won == 1;
  if (g) g->hideScreen();
  callIfSet(services().goMenuFromGame);
  callIfSet(services().afterGameOffers, wonGame);
}

void GameEnd::OnFriendsGameEndClose() { OnFastGameEndClose(); }

// ---- showing ---------------------------------------------------------------------------------------------

void GameEnd::show(const GameEndResult& result) {
  // A game that arrives during the wait ends it here; otherwise the timeout would pull the player
  // out of the new game's end screen.
  nextGameWait_.stop();
  leaveSent_ = false;
  SetNumbers(result);
  roomType = result.roomType;
  setActive(screen, true);
  // Must follow `SetNumbers`, whose `won` it uses, and precede the two activations below, because
  // it hides the flag and score canvases of both outcomes.
  reset();
  const auto w = static_cast<std::size_t>(won);
  if (scene::Image* bg = backgroundImage.get()) bg->setColor(won ? winColor : loseColor);
  if (scene::Image* panel = panelImage.get()) panel->setSprite(panelSprites[w]);
  setActive(flagCanvases[w], true);
  setActive(scoreCanvases[w], true);
  stage_ = Stage::Summary;
  summary_ = startTask(summary(result.forceEnd ? 0.f : kSummaryPause));
}

// Puts every element back to its starting pose. Both outcomes are reset, since the previous game
// may have used the other side. Where a tween may still run it is stopped first, or it would go on
// writing over the values set here.
void GameEnd::reset() {
  if (scene::Node* bg = backgroundRect.get()) {
    scene::stopTweens(*bg);
    bg->transform().setAnchors(kBackgroundClosedMin, kBackgroundClosedMax);
  }
  if (scene::Image* bgImage = backgroundImage.get()) bgImage->setEnabled(false);
  for (const auto& [rect, group, canvas] : {std::tuple{replayRect, replayCanvasGroup, replayCanvas},
                                            std::tuple{newGameRect, newGameCanvasGroup, newGameCanvas}}) {
    setAlpha(group, 0.f);
    setActive(canvas, false);
    // Both question panels start below the centre, at -700, and slide up to 0 when their turn
    // comes.
    setLocal(rect, {0, kPanelY, 0});
  }
  for (const auto& g : starsCanvasGroups) setAlpha(g, 1.f);
  for (const auto& star : starsRects)
    if (scene::Node* n = star.get()) n->transform().setLocalScale({0, 0, 1});
  for (std::size_t o = 0; o < 2; ++o) {
    for (const auto& [rect, group, canvas] : {std::tuple{scoreRects[o], scoreCanvasGroups[o], scoreCanvases[o]},
                                              std::tuple{chipsRects[o], chipsCanvasGroups[o], chipsCanvases[o]},
                                              std::tuple{pointsRects[o], pointsCanvasGroups[o], pointsCanvases[o]}}) {
      // The summary panels wait at +1200, slide in to 0 and leave towards -1200.
      setLocal(rect, {kOffX, 0, 0});
      setAlpha(group, 0.f);
      setActive(canvas, false);
    }
    setActive(flagCanvases[o], false);
  }
  // A flight leaves the chips at the counter, shrunk and transparent, so position, scale and
  // colour are all restored; white brings the alpha back to 1.
  for (auto* chips : {&redChipsImages, &greenChipsImages}) {
    const scene::Node* start = (chips == &redChipsImages ? redChipsStartPosRect : greenChipsStartPosRect).get();
    for (const auto& chip : *chips) {
      scene::Image* image = chip.get();
      if (!image) continue;
      scene::stopTweens(image->node());
      if (start) image->node().transform().setWorldPosition(start->transform().worldPosition());
      image->node().transform().setLocalScale({chipsStartSize, chipsStartSize, 1});
      image->setColor(render::Color::white());
    }
  }
  const auto w = static_cast<std::size_t>(won);
  // The flying copy takes the look of this outcome's experience text. The colour has to be set
  // again each time because the flight fades it out.
  if (scene::Text* clone = expCloneText.get()) {
    scene::stopTweens(clone->node());
    if (const scene::Text* model = expTexts[w].get()) {
      clone->setColor(model->color());
      clone->setFont(model->font());
      clone->setFontSize(model->fontSize());
      clone->node().transform().setWorldPosition(model->node().transform().worldPosition());
    }
    clone->node().transform().setLocalScale({expStartSize, expStartSize, 1});
  }
  setActive(cacheChipsCanvas, false);
  setActive(cachePointsCanvas, false);
  if (shell::Ribbon_Controller* ribbon = flagControllers[w].get()) ribbon->Reset();
  for (const auto& h : {bestScoreRect, panelRect})
    if (scene::Node* n = h.get()) {
      scene::stopTweens(*n);
      n->transform().setSizeDelta({0, 0});
    }
  setAlpha(bestEverCanvasGroup, 0.f);
  setAlpha(shareCanvasGroup, 0.f);
  if (scene::Button* b = shareButton.get()) b->setInteractable(false);
}

// Stores the result, writes the texts of the side that `won` selects and updates the account's
// balances. The balances received already include this game's change.
void GameEnd::SetNumbers(const GameEndResult& result) {
  const GlobalScore& s = result.score;
  redChips = s.redChips;
  greenChips = s.greenChips;
  currentRedChips = s.currentRedChips;
  currentGreenChips = s.currentGreenChips;
  exp = s.exp;
  edge = s.edge;
  won = result.win ? 1 : 0;
  bestScore_ = s.bestScore;
  link::Account& account = link::Account::current();
  account.red = currentRedChips;
  account.green = currentGreenChips;

  const auto w = static_cast<std::size_t>(won);
  setText(redChipsTexts[w], std::to_string(redChips));
  setText(greenChipsTexts[w], std::to_string(greenChips));
  setText(expCloneText, std::to_string(exp));
  setText(expTexts[w], std::to_string(exp));
  setText(pointsTexts[w], std::to_string(s.points));
  setText(scoreTexts1[w], std::to_string(result.myScore));
  setText(scoreTexts2[w], std::to_string(result.enemyScore));
  setText(bestScoreText, std::to_string(result.myScore));
  setText(bestEverScoreText, std::to_string(s.bestScore));

  // Kept beyond this call because `battleFlag` reads it when the player asks for a replay or a new
  // game.
  _usersInfo = s.battleData.usersInfo;
  bool battle = false;
  // Only the player's own entry counts. If there is none, `battle` stays false and the battle sign
  // and points are hidden.
  for (const auto& entry : _usersInfo.battleResponse)
    if (entry.userId == account.userId) {
      setText(battlePointsTexts[w], std::to_string(entry.stars));
      battle = entry.battle;
      break;
    }
  setActive(battleSignImages[w], battle);
  setActive(battlePointsGameobjects[w], battle);
  setActive(tournamentSignImages[w], s.isTournament);
  setActive(tourPointsGameobjects[w], s.isTournament);
  // The experience row stands at x = 0 when battle or tournament points are shown too, and at -320
  // when it is alone; its y is kept.
  if (scene::Node* row = expPointsRects[w].get()) {
    const scene::Vec2 p = row->transform().anchoredPosition();
    row->transform().setAnchoredPosition({battle || s.isTournament ? 0.f : -320.f, p.y});
  }

  // Compared before the account is updated, and a tie is no record: with a best of 300, a score of
  // 320 is a new best and becomes the stored value, and another 320 is not.
  isBest = result.myScore > account.currentBestScore;
  if (isBest) account.currentBestScore = result.myScore;
}

// ---- after the summary -------------------------------------------------------------------------------------

void GameEnd::decide() {
  stage_ = Stage::Decision;
  if (link::isRoom(roomType, link::RoomKind::Fast)) {
    if (services().showFastGameEnd) {
      services().showFastGameEnd();
    } else {
      OnFastGameEndClose();
    }
    return;
  }
  if (link::isRoom(roomType, link::RoomKind::Friends)) {
    OnFriendsGameEndClose();
    return;
  }
  // Other rooms get the replay question. The leave message goes out while the countdown already
  // runs.
  stage_ = Stage::Replay;
  startReplayCountdown();
  sendLeave();
  if (scene::Node* rect = replayRect.get()) scene::moveLocalY(*rect, 0.f, durations::kGameEndPanelSlide);
  fadeGroup(replayCanvasGroup, 1.f, fadeTime);
  setActive(replayCanvas, true);
}

// Two linear tweens of equal length run side by side, the number falling from 10 to 0 and the ring
// filling from 0 to 1: after 4 s they stand at 6 and 0.4. The end of the ring counts as a refusal.
void GameEnd::startReplayCountdown() {
  replayTimer = static_cast<int>(kReplaySeconds);
  setText(replayTimerText1, std::to_string(replayTimer));
  if (scene::Image* ring = replayTimerImage1.get()) ring->setFillAmount(0.f);
  scene::Handle<GameEnd> self(this);
  tween::to<int>(
      lifetimeToken(), [self] { return self ? self->replayTimer : 0; },
      [self](int v) {
        if (GameEnd* g = self.get()) {
          g->replayTimer = v;
          setText(g->replayTimerText1, std::to_string(v));
        }
      },
      0, kReplaySeconds)
      .setEase(tween::Ease::Linear)
      .setId(kReplayTimerId);
  tween::Tween ring = fillTo(replayTimerImage1, 1.f, kReplaySeconds);
  auto ended = scene::whileAlive(self, &GameEnd::OnNewGameCancel);
  if (ring) {
    ring.setEase(tween::Ease::Linear).setId(kReplayTimerId).onComplete(ended);
  } else {
    // With no ring to fill, a plain delay of the same length takes over, so the question still
    // ends by itself.
    tween::delay(lifetimeToken(), kReplaySeconds).setId(kReplayTimerId).onComplete(ended);
  }
}

// Reached from the replay panel's cancel button and from `PartnerLeft`. The countdown is killed
// first because this question has no time limit, and its end would otherwise leave for the lobby.
void GameEnd::openNewGamePanel() {
  tween::kill(kReplayTimerId);
  stage_ = Stage::NewGame;
  if (scene::Node* rect = replayRect.get()) scene::moveLocalY(*rect, 1200.f, durations::kGameEndPanelSlide);
  fadeGroup(replayCanvasGroup, 0.f, fadeTime);
  if (scene::Node* rect = newGameRect.get()) scene::moveLocalY(*rect, 0.f, durations::kGameEndPanelSlide);
  fadeGroup(newGameCanvasGroup, 1.f, fadeTime);
  setActive(newGameCanvas, true);
  if (!leaveSent_) sendLeave();
}

// The flag is set only when the service reports success; a failed or unset service leaves it
// false. `show` clears it for the next game.
void GameEnd::sendLeave() {
  if (services().sendForceLeave && services().sendForceLeave()) leaveSent_ = true;
}

// Whether the player may play a battle next, which is a different field from the `battle` that
// `SetNumbers` shows. False without an own entry.
bool GameEnd::battleFlag() const {
  const int me = link::Account::current().userId;
  for (const auto& entry : _usersInfo.battleResponse)
    if (entry.userId == me) return entry.canPlayBattle;
  return false;
}

void GameEnd::OnReplayClick() {
  callIfSet(services().sendPartnerReplay, battleFlag());
  // The countdown's end no longer leaves the table.
  tween::kill(kReplayTimerId);
  // Before the wait begins, because hiding sets the stage to Hidden and `PartnerLeft` acts on a
  // hidden screen only in the WaitingForGame stage.
  hideScreen();
  waitForNextGame(true);
}

void GameEnd::OnPartnerReplayCancel() { openNewGamePanel(); }

void GameEnd::OnNewGameClick() {
  tween::kill(kReplayTimerId);
  callIfSet(services().sendFindRoom, battleFlag());
  hideScreen();
  waitForNextGame(false);
}

// Serves both the "no" button and the end of the replay countdown. The outcome is read before the
// screen hides, and the offers come last, after the call that leads to the lobby.
void GameEnd::OnNewGameCancel() {
  _usersInfo.battleResponse.clear();
  callIfSet(services().goMenuFromGame);
  tween::kill(kReplayTimerId);
  const bool wonGame = won == 1;
  hideScreen();
  callIfSet(services().afterGameOffers, wonGame);
}

void GameEnd::waitForNextGame(bool afterReplay) {
  stage_ = Stage::WaitingForGame;
  waitingAfterReplay_ = afterReplay;
  nextGameWait_.stop();
  // The handle is passed as a parameter, not captured: parameters are copied into the coroutine's
  // frame, while captures live in the lambda object, a temporary that is gone before the wait
  // ends.
  nextGameWait_ = startTask([](scene::Handle<GameEnd> self) -> Task {
    co_await WaitSeconds(kNextGameWaitSeconds);
    if (GameEnd* g = self.get()) g->toLobby();
  }(scene::Handle<GameEnd>(this)));
}

void GameEnd::toLobby() {
  Log::info("GameEnd: no game followed within {} s; back to the lobby", kNextGameWaitSeconds);
  // Leaves the waiting stage, so a partner's late departure cannot bring the new-game question
  // back over the lobby.
  stage_ = Stage::Hidden;
  callIfSet(services().sendStopWaiting);
  callIfSet(services().goMenuFromGame);
  callIfSet(services().showMessage, LanguageManager::Friends_TableIsUnAvailable());
}

// Stopping the summary keeps it from reaching `decide` behind a hidden screen. The wait for the
// next game is not touched; `Disable` stops that itself.
void GameEnd::hideScreen() {
  summary_.stop();
  tween::kill(kReplayTimerId);
  stage_ = Stage::Hidden;
  setActive(screen, false);
}

}  // namespace tess::table
