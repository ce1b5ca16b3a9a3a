#pragma once
// A test player that sees only the table's screen and acts only through pointer events on it: it
// bids or passes on the bidding panel, says contra or recontra when told to, answers announcement
// offers, and plays the first playable card of its hand, once a finger can reach what it presses.
// At each of its turns to play, when the server waits for it, it checks that the screen's hand,
// board, playable marks, last trick, state and game score are what the test server recorded.

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/core/clock.h"
#include "table/card_deserializer.h"
#include "table/cards_manager.h"
#include "table/game_manager.h"
#include "table/game_menu_manager.h"
#include "table/table_touch.h"
#include "testing/devserver.h"

namespace tess::table::testing {

// Client time a checked turn may wait for the screen to show the server's score.
inline constexpr double kSettleSeconds = 8.0;
// The screen is looked at again after every frame while it settles.
inline constexpr std::uint64_t kFramesPerCheck = 1;

inline std::string letterOf(Card c) { return std::string(CardDeserializer::GetCard(c)); }

inline std::vector<std::string> lettersOf(const CardList& cards) {
  std::vector<std::string> out;
  for (const Card& c : cards) out.push_back(letterOf(c));
  return out;
}

inline std::vector<std::string> sortedLetters(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}


inline std::string cardPicture(const std::string& l) {
  auto c = CardDeserializer::decode(l);
  if (!c) return "card/back";
  static constexpr const char* kSuits[] = {"hearts", "diamonds", "spades", "clubs"};
  static constexpr const char* kRanks[] = {"7", "8", "9", "10", "J", "Q", "K", "A"};
  return std::string("card/") + kSuits[c->cardType] + "/" + kRanks[c->cardNumber];
}

// The table's screen as the player sees it.
struct TableOnScreen {
  GameManager* game = nullptr;
  CardsManager* cards = nullptr;
  GameMenuManager* menu = nullptr;
  TableTouch* touch = nullptr;
  ManualClock* clock = nullptr;

  bool handAtRest() const {
    const CardList h = cards->hand();
    const int n = static_cast<int>(h.size());
    for (int i = 0; i < n; ++i) {
      const CardView* c = cards->card(h[static_cast<std::size_t>(i)]);
      const scene::Vec3 p = c->node().transform().localPosition();
      const scene::Vec3 q = cards->arcPoint(CardsManager::kArcRadius, CardsManager::handAngle(i, n));
      if (c->faceDown() || std::abs(p.x - q.x) > 0.5f || std::abs(p.y - q.y) > 0.5f) return false;
    }
    return true;
  }
  std::vector<std::string> playable() const {
    std::vector<std::string> out;
    for (const Card& c : cards->hand())
      if (cards->card(c)->interactable) out.push_back(letterOf(c));
    return out;
  }
  // The game score as the score strip shows it, team 0 first.
  std::array<int, 2> shownScore() const {
    const int us = std::stoi(menu->globalScoreTexts[0]->text());
    const int them = std::stoi(menu->globalScoreTexts[1]->text());
    return game->playerTeam() == 0 ? std::array<int, 2>{us, them} : std::array<int, 2>{them, us};
  }
  // The last trick strip: the four pictures by seat and the marked one.
  std::pair<std::vector<std::string>, int> lastTrickShown() const {
    const int g = menu->lastShowCard;
    std::vector<std::string> pictures;
    int marked = -1;
    for (int i = 0; i < 4; ++i) {
      pictures.push_back(menu->showCardImages[static_cast<std::size_t>(4 * g + i)]->spriteName());
      if (menu->showCardBackgroundImages[static_cast<std::size_t>(4 * g + i)]->node().activeSelf()) marked = i;
    }
    return {pictures, marked};
  }
};

// The test player: what it does when the screen offers it something. It looks at the screen only.
class ScreenPlayer {
 public:
  ScreenPlayer(TableOnScreen& screen, const tess::testing::DevServer& server, int playerId)
      : c_(screen), server_(server), playerId_(playerId) {}

  bool bidOnce = true;        // bid at its first turn in each bazar, then pass
  bool bidding = true;        // false: it leaves the bazar to the server (a setup that plays it out)
  bool contraWhenOffered = false;
  bool recontraWhenOffered = false;
  bool playCards = true;      // false: let the turn time run out
  std::function<void(const std::vector<std::string>& playable)> beforeCard;  // e.g. a replaced card

  int checkedTurns = 0;
  // Tricks the server closed in the round `roundAway` while the player was away: the table never
  // hears of them (a rejoin brings back the trick on the board, not the last one), so the strip is
  // checked from the next trick on.
  int roundAway = -1;
  std::size_t tricksClosedAway = 0;
  std::vector<std::string> sentCards;
  std::vector<std::string> mismatches;

  // Called after every frame.
  void look() {
    if (c_.menu->talkMenuOpen()) {
      if (bidding) bazarTurn();
      return;
    }
    if (c_.menu->recontraOpen() && recontraWhenOffered && press(c_.menu->recontraButton->node(), "recontra"))
      recontraWhenOffered = false;
    if (c_.menu->contraOpen() && contraWhenOffered && press(c_.menu->contraButton->node(), "contra"))
      contraWhenOffered = false;
    if (c_.menu->announcementOpen()) press(c_.menu->announceButton->node(), "announce");
    const std::vector<std::string> valid = c_.playable();
    if (!valid.empty() && playCards) cardTurn(valid);
  }

 private:
  // Presses a button once the screen lets a finger reach it (a panel may still cover it for a
  // moment); one that stays out of reach for long is a fault.
  bool press(scene::Node& node, const std::string& what) {
    if (!c_.touch->touchable(node)) {
      if (waitingFor_ != what) {
        waitingFor_ = what;
        waitingSince_ = c_.clock->now();
      } else if (c_.clock->now() - waitingSince_ > kSettleSeconds) {
        mismatches.push_back("the " + what + " button stays out of reach");
        waitingSince_ = c_.clock->now();
      }
      return false;
    }
    waitingFor_.clear();
    c_.touch->tap(node);
    return true;
  }

  void bazarTurn() {
    // One move per turn: after a press (a contra leaves the panel open) it waits for the server.
    if (c_.game->state == movedAtState_) return;
    scene::Node* panel = c_.menu->talkMenuGameobject.get();
    if (contraWhenOffered && c_.menu->contra2Button->node().activeSelf()) {
      if (press(*panel->find("Contra"), "the panel's contra")) {
        contraWhenOffered = false;
        movedAtState_ = c_.game->state;
      }
      return;
    }
    const int round = server_.tableState(playerId_).round;
    if (bidOnce && c_.menu->canBid() && bidRound_ != round) {
      // The suit it holds most of, at the panel's number.
      std::array<int, 5> count{};
      for (const Card& card : c_.cards->hand()) ++count[static_cast<std::size_t>(card.cardType)];
      const int suit = static_cast<int>(std::max_element(count.begin(), count.begin() + 4) - count.begin());
      scene::Node* toggle = panel->find("Suits/Suit" + std::to_string(suit));
      if (!c_.menu->cardTypeToggles[static_cast<std::size_t>(suit)]->isOn() && !press(*toggle, "suit")) return;
      if (press(*panel->find("Talk"), "bid")) {
        bidRound_ = round;
        movedAtState_ = c_.game->state;
      }
      return;
    }
    if (press(*panel->find("Pass"), "pass")) movedAtState_ = c_.game->state;
  }

  void cardTurn(const std::vector<std::string>& valid) {
    // Let the screen settle: the hand on its arc and the score strip on the server's score.
    const auto table = server_.tableState(playerId_);
    const std::array<int, 2> serverScore = table.scores;
    double waited = 0;
    while ((!c_.handAtRest() || c_.shownScore() != serverScore) && waited < kSettleSeconds) {
      c_.clock->step(kFramesPerCheck);
      waited += c_.clock->frameDelta();
    }
    ++checkedTurns;
    compare(table, valid);
    if (beforeCard) beforeCard(valid);
    const CardView& card = *c_.cards->card(*CardDeserializer::decode(valid.front()));
    if (!c_.touch->touchableCard(card)) {
      mismatches.push_back("the card " + valid.front() + " is out of reach: " + c_.touch->whatCovers(card) +
                           (c_.handAtRest() ? "" : ", the hand not at rest"));
      return;
    }
    c_.touch->tapCard(card);
    sentCards.push_back(valid.front());
  }

  void compare(const tess::testing::TableState& table, const std::vector<std::string>& valid) {
    auto differ = [&](const char* what, const auto& mine, const auto& theirs) {
      if (mine != theirs)
        mismatches.push_back(fmt::format("turn {}: the screen shows {} {}, the server has {}", checkedTurns, what,
                                         fmt::join(mine, ","), fmt::join(theirs, ",")));
    };
    const tess::testing::TableSeat* seat = table.seatOf(playerId_);
    if (!seat) {
      mismatches.push_back("the player has no seat at the server");
      return;
    }
    differ("hand", sortedLetters(lettersOf(c_.cards->hand())), sortedLetters(seat->hand));
    differ("playable", sortedLetters(valid), sortedLetters(table.validCards));
    std::vector<std::string> board;
    for (const auto& p : table.board) board.push_back(p.card);
    differ("board", lettersOf(c_.cards->board()), board);
    differ("game score", c_.shownScore(), table.scores);
    const bool closedAway = table.round == roundAway && table.tricks.size() <= tricksClosedAway;
    if (!table.tricks.empty() && !closedAway) {
      const auto& last = table.tricks.back();
      std::vector<std::string> bySeat(4, "card/back");
      for (std::size_t i = 0; i < last.cards.size(); ++i)
        bySeat[(static_cast<std::size_t>(last.startFrom) + i) % 4] = cardPicture(last.cards[i]);
      int winnerSeat = -1;
      for (const auto& s : table.seats)
        if (s.userId == last.winnerUser) winnerSeat = s.seat;
      const auto [shown, marked] = c_.lastTrickShown();
      differ("last trick", shown, bySeat);
      if (marked != winnerSeat) mismatches.push_back(fmt::format("turn {}: the last trick marks seat {}, won by seat {}",
                                                                 checkedTurns, marked, winnerSeat));
    }
    if (c_.game->state != table.state)
      mismatches.push_back(fmt::format("turn {}: state {} is {} at the server", checkedTurns, c_.game->state, table.state));
  }

  TableOnScreen& c_;
  const tess::testing::DevServer& server_;
  int playerId_;
  int bidRound_ = -1;
  int movedAtState_ = -1;
  std::string waitingFor_;
  double waitingSince_ = 0;
};

}  // namespace tess::table::testing
