// The table screen (the shipped template) at 1280 x 720 while a trick is played: cards flying and
// being collected, the round score counting up, a turn timer running down.
//
//   BM_TableFrameDuringTrick  the frame's CPU side: update, tasks, tweens and layout (one engine
//                             frame), then the draw list (recorded, nothing rasterised).
//                             Goal: at most 1 ms.
//   BM_TableFrameDuringDeal   the same during the deal, all 32 cards flying.
//   BM_TableFrameAtRest       the same with nothing moving.
//   BM_TableDrawing           a trick frame's draw list drawn by the software renderer, beside the
//                             same list in plain SDL calls prepared beforehand (bench/scene's
//                             baseline). Goal: within 1.2x of plain SDL.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/core/log.h"
#include "platform/render/recording_renderer.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene/scene_renderer.h"
#include "platform/tween/tween.h"
#include "scene/plain_sdl_list.h"
#include "table/table_test_screen.h"

namespace {

using namespace tess;
using namespace tess::table;

using Clock = std::chrono::steady_clock;

constexpr int kPlayer = 101;
constexpr double kCpuGoalMs = 1.0;
constexpr double kDrawingGoalRatio = 1.2;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }
constexpr std::array<int, 4> kSeats{104, kPlayer, 102, 103};

// The table of one game: seated, dealt, the contract made; `next()` plays the next card of the
// trick (the seats in turn, the player's own from its hand), closes tricks and deals again.
struct TrickTable : tess::table::testing::TableScreen {
  render::RecordingRenderer recorder;
  int turn = 0;
  int trick = 0;
  int round = 0;

  TrickTable() {
    std::string failure;
    if (!build(&failure)) {
      std::fprintf(stderr, "the table cannot be built: %s\n", failure.c_str());
      std::abort();
    }
    session.playerId = kPlayer;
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

// The CPU side of one frame: the engine's frame (update, tasks, tweens, layout), then the draw list.
struct FrameTimes {
  double frame = 0, list = 0;
  std::size_t draws = 0;

  double step(TrickTable& table) {
    const auto start = Clock::now();
    table.clock.step(1);
    const auto stepped = Clock::now();
    scene::drawWorld(table.world, table.recorder);
    draws = table.recorder.calls().size();
    const double f = std::chrono::duration<double>(stepped - start).count();
    const double l = secondsSince(stepped);
    frame += f;
    list += l;
    return f + l;
  }
  void report(benchmark::State& state) const {
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frame / n * 1e3;
    state.counters["drawlist_ms"] = list / n * 1e3;
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["ratio_to_goal"] = (frame + list) / n * 1e3 / kCpuGoalMs;
  }
};

// One frame per iteration; a card every 0.4 s of table time (every 24 frames), as a brisk game goes.
void BM_TableFrameDuringTrick(benchmark::State& state) {
  ScopedLogCapture quiet;
  TrickTable table;
  FrameTimes times;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 24 == 0) table.next();
    state.SetIterationTime(times.step(table));
  }
  times.report(state);
}
BENCHMARK(BM_TableFrameDuringTrick)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The deal: all 32 cards flying, a new deal every 6.775 s of table time.
void BM_TableFrameDuringDeal(benchmark::State& state) {
  ScopedLogCapture quiet;
  TrickTable table;
  FrameTimes times;
  const std::vector<std::string> hand{"a", "c", "e", "g", "i", "k", "m", "o"};
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 406 == 0) table.game->CardsForPlayer(hand, true);
    state.SetIterationTime(times.step(table));
  }
  times.report(state);
}
BENCHMARK(BM_TableFrameDuringDeal)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The table at rest: the hand on its arc, nothing moving.
void BM_TableFrameAtRest(benchmark::State& state) {
  ScopedLogCapture quiet;
  TrickTable table;
  table.clock.advance(20);
  FrameTimes times;
  for (auto _ : state) state.SetIterationTime(times.step(table));
  times.report(state);
}
BENCHMARK(BM_TableFrameAtRest)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A trick frame's draw list drawn by the software renderer, and as plain SDL calls.
void BM_TableDrawing(benchmark::State& state) {
  ScopedLogCapture quiet;
  TrickTable table;
  for (int i = 0; i < 3; ++i) table.next();
  table.clock.step(6);  // three cards in flight
  scene::drawWorld(table.world, table.recorder);
  const auto calls = table.recorder.calls();
  std::string error;
  auto renderer = render::HeadlessRenderer::create(1280, 720, &error);
  if (!renderer) {
    state.SkipWithError(("no off-screen target: " + error).c_str());
    return;
  }
  bench::PlainSdlList plain(calls, 1280, 720);
  bench::replay(calls, *renderer);  // both warmed: textures uploaded, glyphs laid out
  plain.draw();
  double ours = 0, baseline = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    bench::replay(calls, *renderer);
    const double drawn = secondsSince(start);
    start = Clock::now();
    plain.draw();
    baseline += secondsSince(start);
    ours += drawn;
    state.SetIterationTime(drawn);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["draws"] = static_cast<double>(calls.size());
  state.counters["plain_sdl_ms"] = baseline / n * 1e3;
  state.counters["ratio_to_plain_sdl"] = ours / baseline;
  state.counters["goal_ratio"] = kDrawingGoalRatio;
}
BENCHMARK(BM_TableDrawing)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
