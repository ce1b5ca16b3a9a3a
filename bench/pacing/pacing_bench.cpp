// What the client costs in a real window, read from outside as the system counts it: the client
// runs on a virtual X display (Xvfb) against the test server, and its processor time (all threads,
// user and system) is read over a span of seconds.
//
//   BM_StaticScreen   the first run's language screen, nothing moving. Goal: at most 2% of one core.
//   BM_OneAnimation   views/Spinner (one spinner turning), shown live. Goal: at most the cost of
//                     its frames at the refresh rate, measured by the same screen run for a fixed
//                     number of frames (--frames: every frame drawn, paced, never idle), the two
//                     taking turns.
//
// Each benchmark runs once (a run takes seconds); the figures are counters. The machine is shared,
// so read them as ranges over a few runs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/child_process.h"
#include "testing/devserver.h"
#include "testing/virtual_display.h"
#include "testing/windowed_client.h"

namespace {

using namespace std::chrono_literals;
using tess::testing::DevServer;
using tess::testing::VirtualDisplay;
using tess::testing::WindowedClient;

constexpr double kMeasureSeconds = 10.0;
// Xvfb tells no refresh rate: the client paces itself at 60 frames a second then.
constexpr double kRefreshRate = 60.0;

struct Rig {
  VirtualDisplay display{1280, 720};
  DevServer server;
};

// The client's processor time over `seconds` of wall time, as a share of one core (1 = 100%).
std::optional<double> measureShareOfCore(WindowedClient& client, double seconds = kMeasureSeconds) {
  const auto before = client.process().cpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const auto after = client.process().cpuSeconds();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!before || !after || client.process().exitStatus()) return std::nullopt;
  return (*after - *before) / wall;
}

void BM_StaticScreen(benchmark::State& state) {
  for (auto _ : state) {
    Rig rig;
    WindowedClient client(TESSARINE_CLIENT, rig.display, rig.server);
    if (!client.waitForWindow(30s)) {
      state.SkipWithError("the client showed no window");
      return;
    }
    // The splash (4.2 s) and the language screen's fade-in (1 s) end before the span is measured.
    std::this_thread::sleep_for(8s);
    const auto share = measureShareOfCore(client);
    if (!share) {
      state.SkipWithError("the client's processor time could not be read (did it end?)");
      return;
    }
    state.SetIterationTime(kMeasureSeconds);
    state.counters["cpu_%_of_core"] = *share * 100.0;
    state.counters["goal_%"] = 2.0;
    state.counters["ratio_to_goal"] = *share * 100.0 / 2.0;
  }
}
BENCHMARK(BM_StaticScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_OneAnimation(benchmark::State& state) {
  for (auto _ : state) {
    Rig rig;
    // The cost of its frames at the refresh rate: the same screen run for a fixed (large) number
    // of frames, where the loop draws every frame at the pace of the display and never sleeps for
    // want of work. The two runs take turns, twice each, so that a change in the machine's load
    // falls on both.
    double everyFrame = 0, live = 0;
    for (int round = 0; round < 2; ++round) {
      for (const bool capture : {true, false}) {
        std::vector<std::string> arguments = {"--template", "views/Spinner"};
        if (capture) arguments.insert(arguments.end(), {"--frames", "1000000"});
        WindowedClient client(TESSARINE_CLIENT, rig.display, rig.server, arguments);
        std::optional<double> share;
        if (client.waitForWindow(30s)) {
          std::this_thread::sleep_for(2s);
          share = measureShareOfCore(client, kMeasureSeconds / 2);
        }
        if (!share) {
          state.SkipWithError("the client showed no window, or its processor time could not be read");
          return;
        }
        (capture ? everyFrame : live) += *share / 2;
      }
    }
    state.SetIterationTime(kMeasureSeconds);
    state.counters["cpu_%_of_core"] = live * 100.0;
    state.counters["frame_ms"] = everyFrame / kRefreshRate * 1000.0;
    state.counters["goal_%"] = everyFrame * 100.0;
    state.counters["ratio_to_goal"] = live / everyFrame;
  }
}
BENCHMARK(BM_OneAnimation)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
