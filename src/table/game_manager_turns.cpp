// The controller's turn flow: the deal, the bazar, the contract, the cards played and the tricks.
#include "platform/core/log.h"
#include "table/avatar_menu.h"
#include "table/game_manager.h"
#include "table/timeout_counter.h"

namespace tess::table {

// An id of 0 stands for no user, so callers can pass a next-user field straight from a message. An
// id that is not at the table starts nothing.
void GameManager::startTimer(int userId, float timeout) {
  if (userId == 0) return;
  if (User* u = getUserById(userId)) u->Timeout(timeout);
}

// An id without a seat gives a negative index, which is caught before the cast to an unsigned
// array index. A seat may also be empty, hence the second null check.
void GameManager::stopTimer(int userId) {
  const int seat = getUserIndexById(userId);
  if (seat < 0) return;
  if (User* u = users[static_cast<std::size_t>(seat)].get()) u->StopTimeout();
}

void GameManager::stopAllTimers() {
  for (User* u : allSeats())
    if (u) u->StopTimeout();
}

// Replaces the player's hand and clears the last-trick display. With isStart false it ends there,
// so the bidding team and the bazar look of the seats and menus stay as they were; only a fresh
// deal resets them.
void GameManager::CardsForPlayer(const std::vector<std::string>& dealt, bool isStart) {
  if (CardsManager* c = cards()) {
    c->ResetCards();
    c->SetPlayerCards(dealt, isStart);
  }
  StopShowLastHandCards();
  if (!isStart) return;
  // A fresh deal: a new bazar, with no number bid yet.
  lastOrderTeam = -1;
  HideUIForBazar(true);
  for (User* u : allSeats())
    if (u) u->ToggleBazarState(true);
  if (GameMenuManager* m = menu()) {
    if (AvatarMenu* avatar = m->avatarMenu.get()) avatar->ToggleBazarState(true);
    m->ToggleBazarState(true);
  }
}

void GameManager::ValidCards(const CardList& playable) {
  if (CardsManager* c = cards()) c->MarkPlayableCards(true, playable);
}

// Starts the next user's clock and, in the bazar, marks who speaks first. A startFrom of 0 falls
// back to userId for that mark.
void GameManager::Next(int userId, int startFrom, int newState, float timeout, bool isBazar) {
  startTimer(userId, timeout);
  if (isBazar) {
    const int first = startFrom != 0 ? startFrom : userId;
    if (User* u = getUserById(first)) u->setFirst(true);
    // The test against 0 keeps a startFrom of 0 from matching a player id that is itself still 0.
    if (startFrom == playerId() && playerId() != 0) {
      if (GameMenuManager* m = menu()) m->EnableContraInTalkMenu(false);
      OpenTalkMenu(true);
    }
  }
  state = newState;
}

// Handles one spoken turn in a fixed order: close the speaker's panel and clock, show what was
// said, then start the next clocks and open the player's choices. Closing has to come first,
// because the later steps may open a panel or start a clock again.
void GameManager::Talked(const Talk& talk) {
  state = talk.state;
  User* speaker = getUserById(talk.userId);
  if (talk.userId == playerId()) OpenTalkMenu(false);
  TimeoutAudioSource::Stop();
  stopTimer(talk.userId);

  if (speaker) {
    if (talk.Pass) {
      speaker->ShowTalk(std::string("Pass"));
    } else if (talk.isContra) {
      playSound("Counter");
      speaker->ShowTalk(std::string("Contra"));
    } else if (talk.isRecontra) {
      playSound("Recounter");
      speaker->ShowTalk(std::string("Recontra"));
    }
  }
  // Only a real number bid reaches this block, so lastOrderTeam survives passes, contras and
  // recontras. That is how a pass after an opponent's bid can still leave contra open. A bidder
  // without a seat leaves the old team in place.
  if (!talk.Pass && !talk.isContra && !talk.isRecontra) {
    if (speaker) speaker->ShowTalk(talk.talkNumber, talk.cardType, talk.isCapout);
    if (GameMenuManager* m = menu()) m->SetNumber(talk.talkNumber, talk.isCapout);
    const int seat = getUserIndexById(talk.userId);
    if (seat >= 0) lastOrderTeam = teamOfSeat(seat);
  }

  // Either slot may be 0 for nobody. One filled slot is an ordinary turn; a filled second slot
  // means two users may answer at once.
  const int first = talk.nextUsers[0];
  const int second = talk.nextUsers[1];
  // Contra is open to the opponents of the last number bidder, after a bid or a pass.
  const bool contraAllowed = !talk.isContra && !talk.isRecontra && lastOrderTeam >= 0 && lastOrderTeam != playerTeam();
  bool contra = false;
  if (first != 0) {
    startTimer(first, talk.timeout);
    if (first == playerId() && second == 0) {
      // The player's turn: the bid panel, with its own contra button when contra is open.
      if (GameMenuManager* m = menu()) m->EnableContraInTalkMenu(contraAllowed);
      OpenTalkMenu(true);
    } else {
      contra = contraAllowed;  // offered out of turn
    }
  }
  if (second != 0) {
    // After a contra both players of the bidding team may answer; every other seat stops.
    for (int i = 0; i < kSeatCount; ++i) {
      const int id = usersIDs[static_cast<std::size_t>(i)];
      if (id != first && id != second)
        if (User* u = users[static_cast<std::size_t>(i)].get()) u->StopTimeout();
    }
    // The loop above skipped both answering users, so the clock already started for the first one
    // keeps running beside this one.
    startTimer(second, talk.timeout);
    if (playerId() == first || playerId() == second) OpenRecontraButton(true);
  }
  // Called after every talk, with false too, so the contra offer is decided anew each time and
  // does not carry over from an earlier talk.
  OpenContraButton(contra);
}

// Moves the table from bidding to play. First every seat loses its cloud and first mark, then the
// contract's marks are put on the seats concerned. After four passes no trump is set and the seats
// keep their bazar look.
void GameManager::FirstPlay(const Contract& contract) {
  for (User* u : allSeats()) {
    if (!u) continue;
    u->HideCloud();
    u->setFirst(false);
  }
  if (CardsManager* c = cards(); c && !contract.isFourPass) c->SetTrumpCards(contract.cardType);
  // A user id decides which seat shows the contra. The flag alone can't name a seat, so it only
  // leads to a log line; recontra below works the same way.
  if (contract.contraUser != 0) {
    if (User* u = getUserById(contract.contraUser)) u->setContra();
  } else if (contract.isContra) {
    Log::info("GameManager: contra was said, but the server did not say by whom; no seat shows it");
  }
  if (contract.recontraUser != 0) {
    if (User* u = getUserById(contract.recontraUser)) u->setRecontra();
  } else if (contract.isRecontra) {
    Log::info("GameManager: recontra was said, but the server did not say by whom; no seat shows it");
  }
  if (contract.userId != 0)
    if (User* u = getUserById(contract.userId)) u->setTalk(contract.talkNumber, contract.cardType, contract.isCapout);
  DisableTalkMenues();
  HideUIForBazar(false);
  if (!contract.isFourPass)
    for (User* u : allSeats())
      if (u) u->ToggleBazarState(false);
  // The avatar menu leaves the bazar look in any case.
  if (GameMenuManager* m = menu())
    if (AvatarMenu* avatar = m->avatarMenu.get()) avatar->ToggleBazarState(false);
}

// The player's own card goes through the hand in CardsManager, another user's card through that
// user's seat. Mind the argument order: SetPlayerPlayedCard takes number then type, PlayCard takes
// type then number.
void GameManager::CardPlayed(Card card, int userId, int playState, bool, int) {
  state = playState;
  if (userId == playerId() && playerId() != 0) {
    if (CardsManager* c = cards()) c->SetPlayerPlayedCard(card.cardNumber, card.cardType);
    // An announcement offer left unanswered closes once the player's own card is played.
    OpenAnnouncementOffer(false);
  } else if (User* u = getUserById(userId)) {
    u->PlayCard(card.cardType, card.cardNumber);
  }
  stopTimer(userId);
}

void GameManager::Play(int nextUser, float timeout) {
  TimeoutAudioSource::Stop();
  startTimer(nextUser, timeout);
}

void GameManager::LastHandCards(const CardList& trick, int winnerUser, int startFrom) {
  const int winner = getUserIndexById(winnerUser);
  // An unknown winner is logged, but the trick is still shown below, with the negative index
  // passed on as the winner.
  if (winner < 0) {
    Log::error("GameManager: the trick's winner {} is not at the table; no seat collects and no card is marked",
               winnerUser);
  } else if (User* u = users[static_cast<std::size_t>(winner)].get()) {
    u->CollectCards();
  }
  ShowLastHandCards(cardsBySeat(trick, startFrom), winner);
}

void GameManager::AnnouncementOffer(const std::string&, const CardList& offered) {
  OpenAnnouncementOffer(true);
  if (CardsManager* c = cards()) c->AnnounceCards(offered);
}

// The types appear at the announcing user's seat. When that user is the player, the announced
// cards also return to the hand.
void GameManager::AnnouncementPublish(int userId, const std::vector<std::string>& types) {
  if (User* u = getUserById(userId)) u->PublishAnnounce(types);
  if (userId == playerId() && playerId() != 0)
    if (CardsManager* c = cards()) c->ReturnAnnounceCards();
}

void GameManager::AnnouncementShow(int userId, float delay, const CardList& shown) {
  if (User* u = getUserById(userId)) u->ShowAnnouncementCards(shown, delay);
}

}  // namespace tess::table
