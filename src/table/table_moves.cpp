/*
 * Sends the player's moves and brings the table back in line when one does not go out. A missing
 * sender counts as a failed send. Cards, bids and talks undo what was already shown: the card
 * returns to the hand, or the panels open again. The cards and menu pointers may be null, and then
 * only the sending is done.
 */
#include "table/table_moves.h"

#include "platform/core/log.h"
#include "table/cards_manager.h"
#include "table/game_menu_manager.h"

namespace tess::table {

void TableMoves::sendCard(Card card, const MoveDefaults& defaults, CardsManager* cards) {
  const bool sent = sender_ && sender_->sendCard(card, defaults);
  if (sent) return;
  Log::error("GameManager: the card (suit {}, rank {}) could not be sent; it goes back to the hand", card.cardType,
             card.cardNumber);
  if (cards) cards->TakeBackPendingCard();
}

void TableMoves::sendBid(int talkNumber, int cardType, bool isCapout, const MoveDefaults& defaults, GameMenuManager* menu) {
  // Closed before the sending, and opened again below only if the bid did not go out.
  if (menu) menu->OpenTalkMenu(false);
  const bool sent = sender_ && sender_->sendTalk(talkNumber, cardType, isCapout, defaults);
  if (sent) return;
  Log::error("GameManager: the bid {} could not be sent; the bid panel opens again", talkNumber);
  if (menu) menu->OpenTalkMenu(true);
}

void TableMoves::sendTalk(bool Pass, bool isContra, bool isRecontra, const MoveDefaults& defaults, GameMenuManager* menu) {
  // Read before the panels change, since a failed send restores exactly what was open.
  const bool talkWasOpen = menu && menu->talkMenuOpen();
  const bool contraWasOpen = menu && menu->contraOpen();
  const bool recontraWasOpen = menu && menu->recontraOpen();
  if (menu) {
    // A contra leaves the bid panel as it is; a pass or a recontra closes it. Both buttons are
    // switched off in every case.
    if (!isContra) menu->OpenTalkMenu(false);
    menu->EnableContraButton(false);
    menu->EnableRecontraButton(false);
  }
  const bool sent = sender_ && sender_->sendTalk(Pass, isContra, isRecontra, defaults);
  if (sent || !menu) return;
  Log::error("GameManager: the {} could not be sent; the panels are as they were",
             Pass ? "pass" : isContra ? "contra" : isRecontra ? "recontra" : "talk");
  if (talkWasOpen) menu->OpenTalkMenu(true);
  if (contraWasOpen) menu->EnableContraButton(true);
  if (recontraWasOpen) menu->EnableRecontraButton(true);
}

void TableMoves::sendAnnounce(bool cancel, const MoveDefaults& defaults, CardsManager* cards) {
  const bool sent = sender_ && sender_->sendAnnounce(cancel, defaults);
  if (!sent) Log::error("GameManager: the answer to the announcement offer could not be sent");
  // The offered cards go back whether or not the answer was sent, so a failed answer does not
  // leave them lifted.
  if (cards) cards->ReturnAnnounceCards();
}

bool TableMoves::sendForceLeave(std::optional<int> partnerId) {
  const bool sent = sender_ && sender_->sendForceLeave(partnerId);
  if (!sent) Log::warning("GameManager: the leave message was not sent");
  return sent;
}

}  // namespace tess::table
