#pragma once
// The table's client messages: their exact forms, and the senders that publish them on the hub's
// channels.
//
// The moves (card, bid, pass/contra/recontra, announcement answer) carry their own keys, then the
// controller's default data "roomId" and "state", then "event" last, and go on the game channel
// "room_<roomId>_server". The hub's messages carry "event" first and no default data. Key names and
// their order are what the server reads: "Pass" with a capital letter, "tournament" false when
// there is none.
//
// A sender answers whether the message went out. A message whose channel does not exist is not sent
// and the failure is logged; a caller that already showed the move (the card on the board) takes
// it back. Main thread.

#include <optional>
#include <string>
#include <string_view>

#include "link/payload.h"
#include "table/card.h"

namespace tess::link {
class FrontEndManager;
}

namespace tess::table {

// The default data of every move: the current room and the server's last state value.
struct MoveDefaults {
  std::string roomId;
  int state = 0;
};

// Bids run from 8 to 63; suits 0 to 3, and 4 for no trump.
inline constexpr int kMinBid = 8;
inline constexpr int kMaxBid = 63;

// The message forms. A card outside the deck, or a bid outside 8..63 or suits 0..4, has no form.
namespace messages {
using Json = link::Json;

std::optional<Json> card(Card card, const MoveDefaults& defaults);                                   // 8
std::optional<Json> bid(int talkNumber, int cardType, bool isCapout, const MoveDefaults& defaults);  // 12
Json talk(bool Pass, bool isContra, bool isRecontra, const MoveDefaults& defaults);                  // 12
Json announce(bool cancel, const MoveDefaults& defaults);                                            // 17

// tournamentId: none writes "tournament": false.
Json findRoom(std::string_view roomType, const std::optional<std::string>& tournamentId, bool battle);  // 1
// partnerId: none (training) writes only "event".
Json forceLeave(std::optional<int> partnerId);  // 24
Json gift(int giftId, int receiverId);          // 25
Json stopWaiting();                             // 27
Json partnerReplay(int partnerId, std::string_view roomType, const std::optional<std::string>& tournamentId,
                   bool battle);  // 31
Json emoji(int emojiId);          // 34, "chat" false
Json dialogue(int dialogueId);    // 34, "chat" true
}  // namespace messages

// The senders, publishing through the hub (FrontEndManager::instance() unless one is given).
class TableMessages {
 public:
  explicit TableMessages(link::FrontEndManager* hub = nullptr) : hub_(hub) {}

  // Whether the game channel exists, so that a move can be sent.
  bool canSendMoves() const;

  bool sendCard(Card card, const MoveDefaults& defaults) const;
  bool sendTalk(int talkNumber, int cardType, bool isCapout, const MoveDefaults& defaults) const;
  bool sendTalk(bool Pass, bool isContra, bool isRecontra, const MoveDefaults& defaults) const;
  bool sendAnnounce(bool cancel, const MoveDefaults& defaults) const;

  bool sendFindRoom(std::string_view roomType, const std::optional<std::string>& tournamentId, bool battle) const;
  // Sent only while the game's client channel exists; afterwards the game channels are left.
  bool sendForceLeave(std::optional<int> partnerId) const;
  bool sendGift(int giftIndex, int receiverId) const;
  bool sendStopWaiting() const;
  bool sendPartnerReplay(int partnerId, std::string_view roomType, const std::optional<std::string>& tournamentId,
                         bool battle) const;
  bool sendEmoji(int emojiId) const;
  bool sendDialogue(int dialogueId) const;

 private:
  link::FrontEndManager* hub() const;
  bool toGame(std::string_view what, const link::Json& message) const;
  bool toUser(std::string_view what, const link::Json& message) const;

  link::FrontEndManager* hub_;
};

}  // namespace tess::table
