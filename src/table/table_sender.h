#pragma once
// The controller's way out to the server: the four moves of the table. The hub's senders
// (TableMessages) build the exact message forms; the controller hands over what it knows, its
// default data included. Each answers whether the move went out (false when the game channel does
// not exist, or the move has no form), so that the controller can take back a move it already showed.

#include <optional>

#include "table/card.h"
#include "table/table_messages.h"

namespace tess::table {

class TableSender {
 public:
  virtual ~TableSender() = default;
  virtual bool sendCard(Card card, const MoveDefaults& defaults) = 0;
  virtual bool sendTalk(int talkNumber, int cardType, bool isCapout, const MoveDefaults& defaults) = 0;
  virtual bool sendTalk(bool Pass, bool isContra, bool isRecontra, const MoveDefaults& defaults) = 0;
  virtual bool sendAnnounce(bool cancel, const MoveDefaults& defaults) = 0;
  // The player leaves the table (24); `partnerId` is none in training.
  virtual bool sendForceLeave(std::optional<int> partnerId) = 0;
};

// The senders of the running client: the hub's table messages.
class HubTableSender final : public TableSender {
 public:
  explicit HubTableSender(TableMessages messages = TableMessages()) : messages_(messages) {}
  bool sendCard(Card card, const MoveDefaults& d) override { return messages_.sendCard(card, d); }
  bool sendTalk(int talkNumber, int cardType, bool isCapout, const MoveDefaults& d) override {
    return messages_.sendTalk(talkNumber, cardType, isCapout, d);
  }
  bool sendTalk(bool Pass, bool isContra, bool isRecontra, const MoveDefaults& d) override {
    return messages_.sendTalk(Pass, isContra, isRecontra, d);
  }
  bool sendAnnounce(bool cancel, const MoveDefaults& d) override { return messages_.sendAnnounce(cancel, d); }
  bool sendForceLeave(std::optional<int> partnerId) override { return messages_.sendForceLeave(partnerId); }

 private:
  TableMessages messages_;
};

}  // namespace tess::table
