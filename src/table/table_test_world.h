#pragma once
// The table's screen for tests (TableScreen, table_test_screen.h) with a recording sender in place
// of the server hub; `seat()` seats the local player. Nothing sleeps.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "localisation/language.h"
#include "platform/core/log.h"
#include "table/table_sender.h"
#include "table/table_test_screen.h"

namespace tess::table::testing {

// What the controller sent, each move as one line: "card 2/7 r1 s40", "bid 9/2 capout r1 s41",
// "talk pass r1 s42", "announce cancel r1 s43".
class RecordingSender final : public TableSender {
 public:
  bool channel = true;  // false: as if the game channel did not exist
  std::vector<std::string> sent;

  bool sendCard(Card c, const MoveDefaults& d) override {
    return record(fmt::format("card {}/{}", c.cardType, c.cardNumber), d);
  }
  bool sendTalk(int n, int t, bool capout, const MoveDefaults& d) override {
    return record(fmt::format("bid {}/{}{}", n, t, capout ? " capout" : ""), d);
  }
  bool sendTalk(bool pass, bool contra, bool recontra, const MoveDefaults& d) override {
    return record(std::string("talk ") + (pass ? "pass" : contra ? "contra" : recontra ? "recontra" : "none"), d);
  }
  bool sendAnnounce(bool cancel, const MoveDefaults& d) override {
    return record(std::string("announce ") + (cancel ? "cancel" : "yes"), d);
  }
  bool sendForceLeave(std::optional<int> partnerId) override {
    if (!channel) return false;
    sent.push_back(partnerId ? fmt::format("leave {}", *partnerId) : "leave");
    return true;
  }

 private:
  bool record(std::string what, const MoveDefaults& d) {
    if (!channel) return false;
    sent.push_back(fmt::format("{} {} s{}", what, d.roomId, d.state));
    return true;
  }
};

struct TableWorld : ::testing::Test, TableScreen {
  static constexpr int kPlayer = 101;
  // Seats in the server's order; the local player at server seat 1 (so seat 2 is on the left).
  static constexpr std::array<int, 4> kSeats{104, kPlayer, 102, 103};

  TableWorld() {
    LanguageManager::ApplyStoredLanguage(LanguageManager::Language::English);
    session.playerId = kPlayer;
    GameMenuManager::roomScoreEndValues()["micro"] = 51;
  }

  void SetUp() override {
    std::string failure;
    ASSERT_TRUE(build(&failure)) << failure;
    game->setSender(&sender);
  }

  // Waiting, the room, and the four players seated, as the server's first events of a game do.
  void seat() {
    game->StartWaiting("micro", false, false);
    game->JoinedRoom("r1");
    Seating s;
    s.usersList = kSeats;
    const char* names[] = {"Ann", "Me", "Bob", "Cid"};
    for (int i = 0; i < 4; ++i) {
      SeatPlayer p;
      p.userId = kSeats[static_cast<std::size_t>(i)];
      p.name = names[i];
      p.level = 7;
      s.players.push_back(p);
    }
    game->setUsers(s);
    clock.advance(3.0);  // the greeting is over
  }

  // Deals `hand` and lets the whole deal animation run.
  void deal(const std::vector<std::string>& hand) {
    game->CardsForPlayer(hand, true);
    clock.advance(CardsManager::kDealSeconds + 0.1);
  }

  RecordingSender sender;
};

}  // namespace tess::table::testing
