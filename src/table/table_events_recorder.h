/*
 * Takes the place of the table controller in tests and turns the calls it gets into text that can
 * be compared. Each override formats its arguments through the shared add, which appends to the
 * public call list, and card lists pass through letters first. Overrides that receive a whole
 * record also copy it into a field, which a later call of the same kind overwrites. Nothing here
 * resets the list or the records; that is left to the test.
 */
#pragma once
// Tests: a TableEvents that records every call as one line of text, in call order, and keeps the
// last record of each kind for closer looks.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "table/card_deserializer.h"
#include "table/table_events.h"

namespace tess::table::testing {

// A card without a letter becomes "?", so the text still shows one entry for it: three cards with
// an unknown middle one read like "[a?b]". An empty list gives "[]".
inline std::string letters(const CardList& cards) {
  std::string out = "[";
  for (const auto& c : cards) {
    const std::string_view letter = CardDeserializer::GetCard(c);
    out += letter.empty() ? std::string_view("?") : letter;
  }
  out += "]";
  return out;
}

class TableEventsRecorder : public TableEvents {
 public:
  // Public and writable: the handlers' fixture adds lines of its own here to check their order
  // among the controller's calls, and empties the list after each event.
  std::vector<std::string> calls;
  // This and the records below keep their defaults until the first matching call. Emptying the
  // call list does not touch them, so a record may stem from an earlier event.
  Seating seating;
  LastSessionInfo sessionInfo;
  LastSessionBazarInfo bazarInfo;
  Talk talk;
  Contract contract;
  GlobalScore globalScore;
  RoundSheet sheet;

  void JoinedRoom(const std::string& roomId) override { add("JoinedRoom({})", roomId); }
  void setUsers(const Seating& s) override {
    seating = s;
    // Shows only the number of players; their details have to be read from the seating field.
    add("setUsers({} players={} newGame={})", fmt::join(s.usersList, ","), s.players.size(), s.newGame);
  }
  void setLastSessionInfo(const LastSessionInfo& i) override {
    sessionInfo = i;
    add("setLastSessionInfo(trick={} from={} state={} round={} game={})", letters(i.currentHand), i.handStartFrom,
        i.state, fmt::join(i.roundScores, ","), fmt::join(i.globalScores, ","));
  }
  void setLastSessionBazarInfo(const LastSessionBazarInfo& b) override {
    bazarInfo = b;
    // Contra and recontra print as flag:user, so one said without a known sayer reads "true:0" and
    // differs from "false:0", where nobody said it.
    add("setLastSessionBazarInfo(bid={} suit={} user={} capout={} contra={}:{} recontra={}:{} bazarState={})",
        b.talkNumber, b.cardType, b.user, b.isCapout, b.isContra, b.contraUser, b.isRecontra, b.recontraUser,
        b.bazarState);
  }
  void ForceLeave(int userId) override { add("ForceLeave({})", userId); }
  void PartnerLeave() override { add("PartnerLeave()"); }

  void CardsForPlayer(const std::vector<std::string>& cards, bool isStart) override {
    // The hand arrives as strings and is joined as it came, with no brackets and no "?" for
    // unknown cards: "a" and "b" print as "ab".
    add("CardsForPlayer({} start={})", fmt::join(cards, ""), isStart);
  }
  void Next(int userId, int startFrom, int state, float timeout, bool isBazar) override {
    add("Next(user={} start={} state={} timeout={} bazar={})", userId, startFrom, state, timeout, isBazar);
  }
  void Talked(const Talk& t) override {
    talk = t;
    // The test against the game server searches for the text from "user=" to "contra=true", so
    // these fields must keep their order and spelling.
    add("Talked(user={} value={} suit={} capout={} pass={} contra={} recontra={} next={},{} timeout={} state={} "
        "bot={} bots={})",
        t.userId, t.talkNumber, t.cardType, t.isCapout, t.Pass, t.isContra, t.isRecontra, t.nextUsers[0],
        t.nextUsers[1], t.timeout, t.state, t.isBot, t.botCount);
  }
  void FirstPlay(const Contract& c) override {
    contract = c;
    add("FirstPlay(user={} value={} suit={} capout={} contra={}:{} recontra={}:{} fourPass={})", c.userId, c.talkNumber,
        c.cardType, c.isCapout, c.isContra, c.contraUser, c.isRecontra, c.recontraUser, c.isFourPass);
  }

  void ValidCards(const CardList& cards) override { add("ValidCards({})", letters(cards)); }
  void AnnouncementOffer(const std::string& type, const CardList& cards) override {
    // The quotes make an empty type visible as "".
    add("AnnouncementOffer(\"{}\" {})", type, letters(cards));
  }
  void CardPlayed(Card card, int userId, int playState, bool isBot, int botCount) override {
    add("CardPlayed({} user={} state={} bot={} bots={})", letters({card}), userId, playState, isBot, botCount);
  }
  void AnnouncementPublish(int userId, const std::vector<std::string>& types) override {
    // An empty list of types leaves a space before the closing bracket, as in
    // "AnnouncementPublish(7 )".
    add("AnnouncementPublish({} {})", userId, fmt::join(types, ","));
  }
  void AnnouncementShow(int userId, float delay, const CardList& cards) override {
    add("AnnouncementShow({} after={} {})", userId, delay, letters(cards));
  }
  void Play(int nextUser, float timeout) override { add("Play({} timeout={})", nextUser, timeout); }
  void LastHandCards(const CardList& trick, int winnerUser, int startFrom) override {
    add("LastHandCards({} winner={} from={})", letters(trick), winnerUser, startFrom);
  }

  void UpdateRoundScore(const std::vector<int>& roundScore) override {
    add("UpdateRoundScore({})", fmt::join(roundScore, ","));
  }
  void UpdateGlobalScore(const GlobalScore& g) override {
    globalScore = g;
    // Chips, points, battle data and the other fields left out here are found only in globalScore.
    add("UpdateGlobalScore(ended={} force={} winner={} score={} round={})", g.gameEnded, g.forceEnd, g.winnerTeam,
        fmt::join(g.score, ","), fmt::join(g.roundScore, ","));
  }
  void RoundScore(const RoundSheet& s) override {
    sheet = s;
    // The line only marks when the sheet came; its rows are compared through the sheet field.
    add("RoundScore()");
  }

  void GiftSent(int senderId, int receiverId, int giftId) override {
    add("GiftSent({} to {} gift={})", senderId, receiverId, giftId);
  }
  void Emoji(int userId, int emojiId) override { add("Emoji({} {})", userId, emojiId); }
  void ChatDialogue(int userId, int dialogueId) override { add("ChatDialogue({} {})", userId, dialogueId); }

 private:
  template <class... Args>
  void add(fmt::format_string<Args...> f, Args&&... args) {
    // The text is built at once, so the line stays valid after the joined lists are gone. There is
    // no lock, so calls must not come from several threads at the same time.
    calls.push_back(fmt::format(f, std::forward<Args>(args)...));
  }
};

}  // namespace tess::table::testing
