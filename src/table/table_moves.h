#pragma once
// The local player's moves at the table. Each goes to the sender with the room and the server's
// state value; a move that cannot be sent is undone on the screen: the card goes back to the hand,
// the bid panel and the contra buttons are as they were.

#include <optional>

#include "table/card.h"
#include "table/table_sender.h"

namespace tess::table {

class CardsManager;
class GameMenuManager;

class TableMoves {
 public:
  // Where the moves go (not owned; nothing is sent while none is set).
  void setSender(TableSender* sender) { sender_ = sender; }

  void sendCard(Card card, const MoveDefaults& defaults, CardsManager* cards);
  void sendBid(int talkNumber, int cardType, bool isCapout, const MoveDefaults& defaults, GameMenuManager* menu);
  void sendTalk(bool Pass, bool isContra, bool isRecontra, const MoveDefaults& defaults, GameMenuManager* menu);
  // The answer to an announcement offer; the offered cards go back to the hand either way.
  void sendAnnounce(bool cancel, const MoveDefaults& defaults, CardsManager* cards);
  // Whether the leave message went out.
  bool sendForceLeave(std::optional<int> partnerId);

 private:
  TableSender* sender_ = nullptr;
};

}  // namespace tess::table
