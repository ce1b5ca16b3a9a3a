// The controller's scores, the end of a round and of the game, the rejoin of a running game and a
// welcome that says no game runs.
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "table/avatar_menu.h"
#include "table/game_manager.h"

namespace tess::table {
namespace {

bool validBid(int talkNumber, int cardType) {
  return talkNumber >= GameMenuManager::kMinBid && talkNumber <= GameMenuManager::kMaxBid && cardType >= 0 &&
         cardType <= kNoTrump;
}

}  // namespace

void GameManager::UpdateRoundScore(const std::vector<int>& roundScore) {
  if (roundScore.size() < 2) return;
  for (int i = 0; i < kSeatCount; ++i)
    if (User* u = users[static_cast<std::size_t>(i)].get()) u->UpdateScore(roundScore[static_cast<std::size_t>(teamOfSeat(i))]);
}

void GameManager::UpdateGlobalScore(const GlobalScore& score) {
  isTournament() = score.isTournament;
  stopAllTimers();
  const int team = playerTeam();
  const bool haveScores = score.score.size() >= 2;

  if (score.forceEnd) {
    OpenTalkMenu(false);
    stopAllTimers();
    // Ended early: a won game at 0:0, unless the server also says who won and with what score.
    GameEndResult result;
    result.win = true;
    if (haveScores) {
      result.win = score.winnerTeam == team;
      result.myScore = score.score[static_cast<std::size_t>(team)];
      result.enemyScore = score.score[static_cast<std::size_t>(1 - team)];
    }
    result.forceEnd = true;
    result.roomType = score.roomType;
    result.score = score;
    GameEnded(result);
    return;
  }

  if (score.gameEnded) {
    if (User* u = rightUser.get()) u->SetScore(0);
    if (User* u = bottomUser.get()) u->SetScore(0);
    GameEndResult result;
    result.win = score.winnerTeam == team;
    if (haveScores) {
      result.myScore = score.score[static_cast<std::size_t>(team)];
      result.enemyScore = score.score[static_cast<std::size_t>(1 - team)];
    }
    result.roomType = score.roomType;
    result.score = score;
    GameEnded(result);
  }

  for (User* u : allSeats()) {
    if (!u) continue;
    u->SetScore(0);
    u->ClearSigns();
  }
  if (haveScores) SetGlobalScores(score.score, team);
  ResetTalkMenu();
}

void GameManager::RoundScore(const RoundSheet& sheet) {
  if (GameMenuManager* m = menu()) m->ShowRoundScore(sheet);
}

void GameManager::GameEnded(const GameEndResult& result) {
  gameEnded_ = true;
  for (User* u : allSeats())
    if (u) u->SetGiftButtonInteractable(false);
  if (GameMenuManager* m = menu()) m->GameEnded(result);
}

void GameManager::setLastSessionInfo(const LastSessionInfo& info) {
  for (std::size_t i = 0; i < info.currentHand.size(); ++i) {
    const int seat = ((info.handStartFrom + static_cast<int>(i)) % kSeatCount + kSeatCount) % kSeatCount;
    const Card& c = info.currentHand[i];
    if (usersIDs[static_cast<std::size_t>(seat)] == playerId() && playerId() != 0) {
      CardPlayed(c, playerId(), info.state, false, 0);
    } else if (User* u = users[static_cast<std::size_t>(seat)].get()) {
      u->PlayCard(c.cardType, c.cardNumber);
    }
  }
  for (int i = 0; i < kSeatCount; ++i)
    if (User* u = users[static_cast<std::size_t>(i)].get())
      u->SetScore(info.roundScores[static_cast<std::size_t>(teamOfSeat(i))]);
  SetGlobalScores({info.globalScores[0], info.globalScores[1]}, playerTeam());
  state = info.state;
}

void GameManager::setLastSessionBazarInfo(const LastSessionBazarInfo& info) {
  const bool bid = info.talkNumber != -1 && info.user != 0;
  if (bid && !validBid(info.talkNumber, info.cardType)) {
    Log::error("GameManager: the rejoined bazar holds bid {} in suit {}, which is not a bid; it is not shown", info.talkNumber,
               info.cardType);
  }
  const bool showBid = bid && validBid(info.talkNumber, info.cardType);
  if (info.bazarState == -1) {
    if (showBid)
      if (User* u = getUserById(info.user)) u->setTalk(info.talkNumber, info.cardType, info.isCapout);
    // The welcome marks no trumps of its own: they are the contract's suit (4, no trump, marks none).
    if (showBid)
      if (CardsManager* c = cards()) c->SetTrumpCards(info.cardType);
    if (info.contraUser != 0)
      if (User* u = getUserById(info.contraUser)) u->setContra();
    if (info.recontraUser != 0)
      if (User* u = getUserById(info.recontraUser)) u->setRecontra();
    return;
  }
  HideUIForBazar(true);
  for (User* u : allSeats())
    if (u) u->ToggleBazarState(true);
  if (GameMenuManager* m = menu()) {
    if (AvatarMenu* avatar = m->avatarMenu.get()) avatar->ToggleBazarState(true);
    m->ToggleBazarState(true);
  }
  if (showBid) {
    if (User* u = getUserById(info.user)) u->ShowTalk(info.talkNumber, info.cardType, info.isCapout);
    // The panel starts above the running bid, and contra is offered against its team.
    if (GameMenuManager* m = menu()) m->SetNumber(info.talkNumber, info.isCapout);
    const int seat = getUserIndexById(info.user);
    if (seat >= 0) lastOrderTeam = teamOfSeat(seat);
  }
  if (info.contraUser != 0)
    if (User* u = getUserById(info.contraUser)) u->ShowTalk(std::string("Contra"));
  if (info.recontraUser != 0)
    if (User* u = getUserById(info.recontraUser)) u->ShowTalk(std::string("Recontra"));
}

// ---- a welcome without a running game -------------------------------------------------------------------

void GameManager::WelcomedWithoutGame() {
  // Checked in the next frame, once what the welcome held back has run: the end of the game, if it
  // came after the welcome, is being shown by then.
  welcomeCheck_.stop();
  welcomeCheck_ = startTask([](scene::Handle<GameManager> self) -> Task {
    co_await NextFrame{};
    GameManager* g = self.get();
    if (!g || g->playerSeat() < 0 || g->gameEnded_) co_return;
    Log::info("GameManager: the welcome says no game runs, but the table shows one; back to the lobby");
    if (GameMenuManager* m = g->menu()) m->ShowGameUI(false);
    callIfSet(partnerServices().goMenuFromGame);
  }(scene::Handle<GameManager>(this)));
}

}  // namespace tess::table
