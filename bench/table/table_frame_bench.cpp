// A frame of the table screen while a trick is played (cards flying and being collected, the round
// score counting, timers running down), on the CPU side: the frame's update, tasks and tweens, the
// layout and the draw list (a renderer that records the draw calls and rasterises nothing).
// Goal: at most 1 ms per frame. Beside it, the same frame without the draw list, and a frame of the
// table at rest.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/core/log.h"
#include "platform/render/recording_renderer.h"
#include "platform/tween/tween.h"
#include "table/table_test_screen.h"

namespace {

using namespace tess;
using namespace tess::table;

constexpr int kPlayer = 101;
constexpr std::array<int, 4> kSeats{104, kPlayer, 102, 103};

// The table of one game: seated, dealt, the contract made; `next()` plays the next card of the
// trick (the seats in turn, the player's own from its hand), closes tricks and deals again.
struct TrickTable : testing::TableScreen {
  render::RecordingRenderer recorder;
  int turn = 0;
  int trick = 0;
  int round = 0;

  explicit TrickTable(bool drawList) {
    std::string failure;
    if (!build(&failure)) {
      std::fprintf(stderr, "the table cannot be built: %s\n", failure.c_str());
      std::abort();
    }
    if (drawList) world.setRenderer(&recorder);
    GameManager::playerId = kPlayer;
    GameMenuManager::roomScoreEndValues()["micro"] = 151;
    game->StartWaiting("micro", false, false);
    game->JoinedRoom("r1");
    Seating s;
    s.usersList = kSeats;
    for (int id : kSeats) {
      SeatPlayer p;
      p.userId = id;
      p.name = "Player " + std::to_string(id);
      s.players.push_back(p);
    }
    game->setUsers(s);
    deal();
  }

  // Deals the next hand: with the deal's animation run to its end, or laid out at once (a new hand
  // in the middle of measured frames).
  void deal(bool animated = true) {
    static const char* kHands[2][8] = {{"a", "c", "e", "g", "i", "k", "m", "o"}, {"b", "d", "f", "h", "j", "l", "n", "p"}};
    std::vector<std::string> hand(kHands[round % 2], kHands[round % 2] + 8);
    game->CardsForPlayer(hand, animated);
    if (animated) clock.advance(CardsManager::kDealSeconds + 0.2);
    Contract c;
    c.userId = 102;
    c.talkNumber = 9;
    c.cardType = 2;
    game->FirstPlay(c);
    ++round;
    trick = 0;
    turn = 0;
  }

  // The cards of trick t: the left seat's spades and the top seat's clubs of rank t, the right
  // seat's hearts and diamonds that the player does not hold, the player's own from its hand.
  Card cardOf(int seat) const {
    const int parity = (round - 1) % 2;  // the player holds the ranks of this parity
    if (seat == 2) return {2, trick};
    if (seat == 3) return {3, trick};
    if (seat == 0) return {trick < 4 ? 0 : 1, 2 * (trick % 4) + 1 - parity};
    return cards->hand().front();
  }

  void next() {
    const int seat = (turn + 1) % 4;  // server seats, from the player's
    const int id = kSeats[static_cast<std::size_t>(seat)];
    const Card card = cardOf(seat);
    game->CardPlayed(card, id, 50 + turn, id != kPlayer, 3);
    game->Play(kSeats[static_cast<std::size_t>((seat + 1) % 4)], 15);
    ++turn;
    if (turn % 4 == 0) {
      game->UpdateRoundScore({trick * 3, trick * 2});
      game->LastHandCards({}, kSeats[static_cast<std::size_t>(trick % 4)], 0);
      ++trick;
      if (trick == 8) deal(false);
    }
  }
};

// One frame per iteration; a card every 0.4 s of table time (every 24 frames), as a brisk game goes.
void runTrickFrames(benchmark::State& state, bool drawList) {
  ScopedLogCapture quiet;
  TrickTable table(drawList);
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 24 == 0) table.next();
    table.clock.step(1);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["draws/frame"] = static_cast<double>(table.recorder.calls().size());
  state.counters["tweens"] = static_cast<double>(tween::activeCount());
}

void BM_TableFrameDuringTrick(benchmark::State& state) { runTrickFrames(state, true); }
BENCHMARK(BM_TableFrameDuringTrick)->Unit(benchmark::kMicrosecond);

void BM_TableFrameDuringTrickWithoutDrawList(benchmark::State& state) { runTrickFrames(state, false); }
BENCHMARK(BM_TableFrameDuringTrickWithoutDrawList)->Unit(benchmark::kMicrosecond);

// The deal: all 32 cards flying, one frame per iteration, a new deal every 6.775 s of table time.
void BM_TableFrameDuringDeal(benchmark::State& state) {
  ScopedLogCapture quiet;
  TrickTable table(true);
  const std::vector<std::string> hand{"a", "c", "e", "g", "i", "k", "m", "o"};
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 406 == 0) table.game->CardsForPlayer(hand, true);
    table.clock.step(1);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["draws/frame"] = static_cast<double>(table.recorder.calls().size());
}
BENCHMARK(BM_TableFrameDuringDeal)->Unit(benchmark::kMicrosecond);

// The table at rest: the hand on its arc, nothing moving.
void BM_TableFrameAtRest(benchmark::State& state) {
  ScopedLogCapture quiet;
  TrickTable table(true);
  table.clock.advance(20);
  for (auto _ : state) table.clock.step(1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TableFrameAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
