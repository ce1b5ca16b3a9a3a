#pragma once
// What the table's server events hand to the table controller, on the main thread.
//
// The event handlers read each payload into the records below and call these entry points in the
// order the event gives; the controller (`GameManager`) implements them with the seats, the hand,
// the bidding panel and the table menu. Long parameter lists travel as records with the fields
// named as the server and the controller name them. Every turn time (`timeout`) is in seconds.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "link/team_records.h"
#include "table/card.h"

namespace tess::table {

// One seat's player, from a "usersInfo" entry.
struct SeatPlayer {
  float rate = 0;
  int userId = 0;
  std::string username;
  std::string name;
  int total = 0;  // games played
  int level = 0;
  bool isBot = false;
  bool isVIP = false;
  std::vector<int> gifts;
  std::map<std::string, int> badgeLevelDictionary;  // badge name -> level
  int badgeLevel = 0;
  std::string avatar;  // the picture's address; empty or ".gif" means the default avatar
  int gender = 0;
  link::TeamUserInfoData teamInfo;
};

// The four players of a game: `usersList` in the server's seat order, `players` in the order of the
// "usersInfo" list (at most four; matched to seats by user id).
struct Seating {
  std::array<int, 4> usersList{};
  std::vector<SeatPlayer> players;
  bool newGame = true;
};

// One bid of the bazar.
struct Talk {
  int state = 0;
  int userId = 0;
  bool Pass = false;
  bool isContra = false;
  bool isRecontra = false;
  int talkNumber = 0;
  int cardType = 0;
  bool isCapout = false;
  std::array<int, 2> nextUsers{};  // 0 means none
  float timeout = 0;               // seconds
  bool isBot = false;
  int botCount = 0;
};

// The contract once the bazar is over.
struct Contract {
  int userId = 0;  // who holds it; 0 when nobody does
  int talkNumber = 0;
  int cardType = 0;
  bool isCapout = false;
  int contraUser = 0;    // who said contra; 0 when nobody did or the server did not say who
  int recontraUser = 0;  // who said recontra; 0 when nobody did or the server did not say who
  bool isFourPass = false;
  // Whether contra (recontra) was said at all: a server may report it as a bare flag without the
  // sayer, and then the flag is set while the user stays 0.
  bool isContra = false;
  bool isRecontra = false;
};

// The end of a round, or of the game.
struct GlobalScore {
  bool gameEnded = false;
  int winnerTeam = 0;
  int currentRedChips = 0;
  int redChips = 0;
  int points = 0;
  int edge = 0;
  int exp = 0;
  int currentGreenChips = 0;
  int greenChips = 0;
  bool isTournament = false;
  std::vector<int> score;       // the game score, team 0 then team 1
  std::vector<int> roundScore;  // the round's totals, team 0 then team 1
  int bestScore = 0;
  bool forceEnd = false;
  std::string roomType;
  link::BattleData battleData;
};

// One line of the round's score sheet.
struct ScoreRow {
  std::string type;  // "Order", "Taken", an announcement word, "Total"
  int value = 0;
  int multiple = 1;

  bool operator==(const ScoreRow&) const = default;
};

// The round's score sheet: side 1 is the local player's team, side 2 the opponents.
struct RoundSheet {
  std::vector<ScoreRow> side1;
  std::vector<ScoreRow> side2;
  std::array<int, 2> unroundedPlayerScores{-1, -1};
  bool orderX2 = false;
  bool contraX2 = false;
  bool contraX4 = false;
  std::string ribbonCase;
  std::string ribbonColor;
};

// The running game a reconnecting player is handed back into.
struct LastSessionInfo {
  CardList currentHand;  // the current trick, in the order of play
  int handStartFrom = 0;  // the server seat index that led it
  int state = 0;
  std::array<int, 2> roundScores{};
  std::array<int, 2> globalScores{};
};

struct LastSessionBazarInfo {
  int talkNumber = -1;  // -1: no bid to show; otherwise 8 to 63 with cardType 0 to 4
  int cardType = -1;
  int user = 0;  // who made the last bid (or holds the contract)
  bool isCapout = false;
  int contraUser = 0;    // 0 when nobody said contra or the server did not say who
  int recontraUser = 0;  // 0 when nobody said recontra or the server did not say who
  int bazarState = 0;  // -1: the bazar is over and the cards are being played
  // Whether contra (recontra) was said at all, as in Contract.
  bool isContra = false;
  bool isRecontra = false;
};

class TableEvents {
 public:
  virtual ~TableEvents() = default;

  // Seating, rejoin and leaving.
  virtual void JoinedRoom(const std::string& roomId) = 0;
  virtual void setUsers(const Seating& seating) = 0;
  virtual void setLastSessionInfo(const LastSessionInfo& info) = 0;
  virtual void setLastSessionBazarInfo(const LastSessionBazarInfo& info) = 0;
  virtual void ForceLeave(int userId) = 0;
  virtual void PartnerLeave() = 0;

  // The deal and the bazar.
  virtual void CardsForPlayer(const std::vector<std::string>& cards, bool isStart) = 0;
  virtual void Next(int userId, int startFrom, int state, float timeout, bool isBazar) = 0;
  virtual void Talked(const Talk& talk) = 0;
  virtual void FirstPlay(const Contract& contract) = 0;

  // The play.
  virtual void ValidCards(const CardList& cards) = 0;
  virtual void AnnouncementOffer(const std::string& type, const CardList& cards) = 0;
  virtual void CardPlayed(Card card, int userId, int playState, bool isBot, int botCount) = 0;
  virtual void AnnouncementPublish(int userId, const std::vector<std::string>& types) = 0;
  virtual void AnnouncementShow(int userId, float delay, const CardList& cards) = 0;
  virtual void Play(int nextUser, float timeout) = 0;
  // The closed trick's four cards in the order of play, led by server seat `startFrom`.
  virtual void LastHandCards(const CardList& trick, int winnerUser, int startFrom) = 0;

  // Scores.
  virtual void UpdateRoundScore(const std::vector<int>& roundScore) = 0;
  virtual void UpdateGlobalScore(const GlobalScore& score) = 0;
  virtual void RoundScore(const RoundSheet& sheet) = 0;

  // Gifts, emoji and chat.
  virtual void GiftSent(int senderId, int receiverId, int giftId) = 0;
  virtual void Emoji(int userId, int emojiId) = 0;
  virtual void ChatDialogue(int userId, int dialogueId) = 0;
};

}  // namespace tess::table
