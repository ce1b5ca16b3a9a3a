#pragma once
// The table controller (`GameManager`): turns the server's table events into changes of the seats,
// the hand, the bidding panel and the scores, and the local player's choices into moves. It holds
// the four seats and the mapping from the server's seat order to the screen and the server's current
// state value; the local player, the room's type and the rejoin and tournament flags are in the
// table session its client's wiring hands it (table_session.h). It decides nothing about the game:
// the server says whose turn it is, which cards may be played, the contract, the trick's winner and
// every score.
//
// Seats: with the local player at server seat p, the bottom seat shows p, the left p + 1, the top
// (the partner) p + 2 and the right p + 3 (see seat_mapping.h). `users` and `usersIDs` hold the
// seats and their ids in the server's order.
//
// Main thread. The event entry points are called by the table's event handlers in the order the
// server's events give.

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/payload.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "table/cards_manager.h"
#include "table/game_menu_manager.h"
#include "table/partner_selection.h"
#include "table/seat_map.h"
#include "table/table_events.h"
#include "table/table_moves.h"
#include "table/table_sender.h"
#include "table/table_session.h"
#include "table/user.h"

namespace tess::table {

class GameManager : public scene::Component, public TableEvents {
 public:
  static PartnerChoiceServices& partnerServices() { return partnerChoiceServices(); }

  // The controller enabled last (nullptr when none is alive).
  static GameManager* instance();

  // The table session the controller reads and writes (table_session.h): the one its client's wiring
  // hands over, or until then one of its own. The controller hands it on to its seats and its
  // waiting panel.
  TableSession& session() const { return *session_; }
  void setSession(TableSession& session);
  // Back to a session of its own (the one handed over is going).
  void clearSession() { setSession(ownSession_); }
  // The session's values under the controller's names.
  std::atomic<int>& playerId() const { return session_->playerId; }
  std::string& roomType() const { return session_->roomType; }
  std::atomic<bool>& isTournament() const { return session_->isTournament; }
  std::atomic<bool>& isContinuingLastSession() const { return session_->isContinuingLastSession; }

  // ---- settings (from the template) ----
  scene::Handle<User> bottomUser, topUser, leftUser, rightUser;
  scene::Handle<CardsManager> cardsManager;        // looked up in the scene when not set
  scene::Handle<GameMenuManager> gameMenuManager;  // looked up in the scene when not set

  // ---- state ----
  std::array<scene::Handle<User>, kSeatCount> users{};
 private:
  SeatMap seatMap_;

 public:
  // The seated ids by server seat (the seat map's).
  const std::array<int, kSeatCount>& usersIDs = seatMap_.ids();
  int lastOrderTeam = -1;  // -1 until a number bid of the current bazar
  std::string roomId;
  int state = 0;
  bool Master = false;
  const std::string& RoomId() const { return roomId; }
  User* LeftUser() const { return leftUser.get(); }
  User* TopUser() const { return topUser.get(); }
  User* RightUser() const { return rightUser.get(); }

  // Where the moves go (not owned; nothing is sent while none is set).
  void setSender(TableSender* sender) { moves_.setSender(sender); }

  // ---- event entry points (TableEvents) ----
  void JoinedRoom(const std::string& roomId) override;
  void setUsers(const Seating& seating) override;
  void setLastSessionInfo(const LastSessionInfo& info) override;
  void setLastSessionBazarInfo(const LastSessionBazarInfo& info) override;
  void ForceLeave(int userId) override;
  void PartnerLeave() override;
  void CardsForPlayer(const std::vector<std::string>& cards, bool isStart) override;
  void Next(int userId, int startFrom, int state, float timeout, bool isBazar) override;
  void Talked(const Talk& talk) override;
  void FirstPlay(const Contract& contract) override;
  void ValidCards(const CardList& cards) override;
  void AnnouncementOffer(const std::string& type, const CardList& cards) override;
  void CardPlayed(Card card, int userId, int playState, bool isBot, int botCount) override;
  void AnnouncementPublish(int userId, const std::vector<std::string>& types) override;
  void AnnouncementShow(int userId, float delay, const CardList& cards) override;
  void Play(int nextUser, float timeout) override;
  void LastHandCards(const CardList& trick, int winnerUser, int startFrom) override;
  void UpdateRoundScore(const std::vector<int>& roundScore) override;
  void UpdateGlobalScore(const GlobalScore& score) override;
  void RoundScore(const RoundSheet& sheet) override;
  void GiftSent(int senderId, int receiverId, int giftId) override;
  void Emoji(int userId, int emojiId) override;
  void ChatDialogue(int userId, int dialogueId) override;

  // ---- avatars ----
  // Fetches the picture of a seated player (through the picture download of partnerServices) and
  // sets it on his seat; an empty or "gif" address, or a download that fails, gives the default one.
  void DownloadUserAvatar(const std::string& url, int userId, int gender);
  // The picture of a user's seat (nullptr: the seat's default picture); a user no longer at the
  // table is left out.
  void setUserAvatar(render::SpriteHandle sprite, int userId);
  // The local player's own picture: the bottom seat shows it, also at every later seating.
  void setPlayerAvatar(render::SpriteHandle sprite);
  // A VIP period was bought: the local player's seat shows the VIP mark (nothing without a table).
  static void SetPlayerVIP();

  // ---- look-ups ----
  // The seat of a user; an id not at the table is reported and gives nullptr.
  User* getUserById(int id);
  // The server seat index 0 to 3 of a user, or -1 when the id is not at the table.
  int getUserIndexById(int id) const;
  // The local player's server seat, or -1 before the seating.
  int playerSeat() const;
  int playerTeam() const;

  // ---- the player's moves ----
  void Event_CardSelected(int cardNumber, int cardType);
  void sendPlayedCard(int cardNumber, int cardType);
  void sendTalk(int talkNumber, int cardType, bool isCapout);
  void sendTalk(bool Pass, bool isContra, bool isRecontra);
  void sendCancelAnnouncement(bool cancel);
  void Event_Announce() { sendCancelAnnouncement(false); }
  void Event_Cancel_Announce() { sendCancelAnnouncement(true); }
  MoveDefaults addDefaultData() const { return {roomId, state}; }
  // The player leaves the running game: the partner (the top seat) is named, except in training.
  // Whether it went out.
  bool sendForceLeave();

  // ---- the hub's messages of the end of a game ----
  // Another game with the same partner, or a new game, of the table's room type. After a
  // tournament game without the battle flag they name the current tournament (currentTournament).
  bool sendPartnerReplay(bool battle) const;
  bool sendFindRoom(bool battle) const;
  // The tournament whose games the player plays ("" for none); set by the tournaments' wiring.
  std::function<std::string()>& currentTournament() const { return session_->currentTournament; }
  std::optional<std::string> tournamentOfNextGame(bool battle) const;
  static bool sendStopWaiting();

  // ---- pass-throughs ----
  void OpenTalkMenu(bool active);
  void OpenContraButton(bool active);
  void OpenRecontraButton(bool active);
  void DisableTalkMenues();
  void HideUIForBazar(bool value);
  void OpenAnnouncementOffer(bool active);
  void SetGlobalScores(const std::vector<int>& scores, int team);
  void ResetGlobalScores();
  void ResetTalkMenu();
  void ShowLastHandCards(const std::array<std::optional<Card>, kSeatCount>& cards, int winCardIndex);
  void StopShowLastHandCards();
  void MarkCards(bool active);
  // The bottom seat's name plate shows the account's name (when the fade into the table completes).
  void InitializePlayerUsername();

  // ---- waiting for a table ----
  void StartWaiting(const std::string& roomType, bool isTournament, bool fromWelcome);
  void ResetStates();
  void EndWaiting();
  void SetAllUsersLoading(bool active);
  void EnableWaitingPanel(bool active);
  void ShowGameUI(bool active);

  // ---- the end of the game ----
  void GameEnded(const GameEndResult& result);

  // ---- a welcome without a running game ----
  // The welcome said no game runs: when the table still shows one (it ended while the player was
  // away and no end of it came after the welcome), the player goes back to the lobby.
  void WelcomedWithoutGame();

  // ---- partner selection of a friends game (partner_selection.h) ----
  // The seats the game master sees his friends in while choosing a partner: the template's, or the
  // left, top and right seats.
  std::vector<scene::Handle<User>> _partnerSelectUsers;
  scene::Handle<scene::Text> _passwordText;
  scene::Handle<scene::Button> _copyToClipboardButton;
  static constexpr float kCopiedSeconds = PartnerSelection::kCopiedSeconds;
  static constexpr float kSettingsSlideSeconds = PartnerSelection::kSettingsSlideSeconds;
  bool IsPartnerChosen() const { return partners_.IsPartnerChosen(); }
  void PlayersInfo() { partners_.PlayersInfo(); }
  void FriendJoined(const link::PayloadMap& data) { partners_.FriendJoined(data); }
  void FriendLeft(const link::PayloadMap& data) { partners_.FriendLeft(data); }
  void PartnerChosen(const link::PayloadMap& data) { partners_.PartnerChosen(data); }
  void InitializePartnerSelect() { partners_.InitializePartnerSelect(); }
  void DeInitializePartnerSelect() { partners_.DeInitializePartnerSelect(); }
  void ResetUserInPartnerSelect(User& user) { partners_.ResetUserInPartnerSelect(user); }
  // The game master tapped a seat while choosing: its friend is his partner. A seat that shows no
  // friend yet is no choice and sends nothing.
  void ChoosePartner(const User& seat) { partners_.ChoosePartner(seat); }
  void SetPasswordText(const std::string& password) { partners_.SetPasswordText(password); }
  void CopyPassword() { partners_.CopyPassword(); }

 protected:
  void onCreated() override;
  void onEnable() override;
  void onDisable() override;

 private:
  std::array<User*, kSeatCount> allSeats() const;
  void stopAllTimers();
  void stopTimer(int userId);
  void startTimer(int userId, float timeout);
  void playSound(const char* clip) const;
  CardsManager* cards() const { return cardsManager.get(); }
  GameMenuManager* menu() const { return gameMenuManager.get(); }

  // The session to the seats and the waiting panel.
  void handOverSession();

  TableSession ownSession_;
  TableSession* session_ = &ownSession_;
  render::SpriteHandle playerAvatar_;

  TableMoves moves_;
  PartnerSelection partners_{*this};
  TaskHandle greeting_;
  TaskHandle welcomeCheck_;
  bool gameEnded_ = false;  // the game on the table ended (its end screen is shown)
};

}  // namespace tess::table
