// A running game handed back after the server was away, against the test game server over real TLS:
// the player sits mid-trick on his turn; the server stops listening, the client tries again on its
// one-second rhythm, and each iteration measures from the moment the server listens again to the
// moment the table has been handed the running game (the welcome with its data handled: seats,
// hand, trick, scores, bazar). The server comes back at varied points of the client's rhythm.
// Goal: under 1.5 s, the reconnect rhythm included.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "platform/core/log.h"
#include "testing/table_devserver_player.h"

namespace {

using namespace tess::table;
using tess::testing::DevServer;
using tess::testing::TableContract;
using tess::testing::TableMove;
using tess::testing::TableSetup;
using Clock = std::chrono::steady_clock;

void BM_RejoinAfterTheServerIsBack(benchmark::State& state) {
  tess::ScopedLogCapture quiet(tess::LogLevel::Error);
  DevServer server({.timeScale = 0});
  server.setGameSettings({.turnTimeout = std::chrono::minutes(30)});
  // The player at seat 1 after the lead of seat 3, with a hand that can follow it.
  server.setTableSetup(testing::kTablePlayer,
                       TableSetup{.seat = 1,
                                  .dealer = 2,
                                  .deals = {{{{"a", "b", "c", "j", "r", "z", "l", "t"},
                                              {"d", "e", "h", "i", "m", "q", "u", "y"},
                                              {"f", "g", "k", "o", "s", "w", "C", "D"},
                                              {"n", "p", "v", "x", "A", "B", "E", "F"}}}},
                                  .contract = TableContract{.seat = 3, .value = 8, .suit = 0},
                                  .moves = {TableMove::card(3, "n")}});
  testing::TablePlayer player(server);
  player.table.acting = false;
  if (!player.sit("test") || !player.pumpUntil([&] { return player.called("ValidCards("); })) {
    state.SkipWithError("the player was not seated at his turn");
    return;
  }
  int phase = 0;
  double slowest = 0;
  for (auto _ : state) {
    const int before = player.table.rejoins;
    server.stopListening();
    // Away long enough for failed attempts; back at a point of the rhythm that moves on each time.
    const auto back = Clock::now() + std::chrono::milliseconds(1500 + 130 * (phase++ % 8));
    player.pumpUntil([&] { return Clock::now() >= back; }, std::chrono::seconds(5));
    server.startListening();
    const auto start = Clock::now();
    if (!player.pumpUntil([&] { return player.table.rejoins > before; }, std::chrono::seconds(10))) {
      state.SkipWithError("the game was not handed back");
      return;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    slowest = std::max(slowest, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["slowest_s"] = slowest;
}
BENCHMARK(BM_RejoinAfterTheServerIsBack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
