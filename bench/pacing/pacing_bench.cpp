// What the client costs in a real window, read from outside as the system counts it: the client
// runs on a virtual X display (Xvfb) against the test server, and its processor time (all threads,
// user and system) is read over a span of seconds. The frames it drew in the span come from its
// own log (--frame-statistics: once a second, the frames run and drawn).
//
//   BM_StaticScreen   the first run's language screen, nothing moving. Goal: at most 2% of one core.
//   BM_OneAnimation   views/Spinner (one spinner turning), shown live. Goal: at most the cost of
//                     its frames at the refresh rate, measured by the same screen run for a fixed
//                     number of frames (--frames: every frame drawn whole, paced, never idle), the
//                     two taking turns.
//   BM_LobbyAtRest    the lobby after a first sign-in (English, the OK network's stand-in), nothing
//                     touched: the centred card's glow breathing and its dots drifting.
//                     Goal: at most 10% of one core.
//   BM_Deal           the deal of a table's first hand (8 cards to each seat flying from the
//                     middle, 6.8 s). Goal: 60 frames a second drawn.
//   BM_TurnRing       the table waiting for a bot that thinks long, its turn ring counting down.
//                     Goal: at most 15% of one core, 60 frames a second drawn.
//
// Each benchmark runs once (a run takes seconds); the figures are counters. The machine is shared,
// so read them as ranges over a few runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/template_names.h"
#include "localisation/language.h"
#include "platform/scene/action_registry.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template_snapshot.h"
#include "testing/child_process.h"
#include "testing/devserver.h"
#include "testing/virtual_display.h"
#include "testing/windowed_client.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tess::testing::DevServer;
using tess::testing::VirtualDisplay;
using tess::testing::WindowedClient;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kMeasureSeconds = 10.0;
// Xvfb tells no refresh rate: the client paces itself at 60 frames a second then.
constexpr double kRefreshRate = 60.0;

struct Rig {
  VirtualDisplay display{kWidth, kHeight};
  DevServer server;
};

// The client's processor time over `seconds` of wall time, as a share of one core (1 = 100%).
std::optional<double> measureShareOfCore(WindowedClient& client, double seconds = kMeasureSeconds) {
  const auto before = client.process().cpuSeconds();
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const auto after = client.process().cpuSeconds();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  if (!before || !after || client.process().exitStatus()) return std::nullopt;
  return (*after - *before) / wall;
}

// Seconds since the epoch of a log line's time stamp ("2025-01-02T03:04:05.678Z ..."); nullopt when
// the line has none.
std::optional<double> lineTime(const std::string& line) {
  std::tm parts{};
  int millis = 0;
  if (std::sscanf(line.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3dZ", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                  &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &millis) != 7)
    return std::nullopt;
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  return static_cast<double>(timegm(&parts)) + millis / 1000.0;
}

double secondsSinceEpoch() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The frames the client drew a second between two moments (seconds since the epoch), from its
// frame statistics: the lines logged in the span, each counting the second before it.
std::optional<double> framesDrawnPerSecond(const WindowedClient& client, double from, double to) {
  std::ifstream log(client.folder() / "state" / "tessarine" / "tessarine.log");
  static const std::regex line(R"(frames: in ([0-9.]+) s ([0-9]+) run, ([0-9]+) drawn)");
  double seconds = 0, drawn = 0;
  for (std::string text; std::getline(log, text);) {
    std::smatch m;
    if (!std::regex_search(text, m, line)) continue;
    const auto at = lineTime(text);
    const double span = std::stod(m[1]);
    if (!at || *at - span < from - 0.05 || *at > to + 0.05) continue;
    seconds += span;
    drawn += std::stod(m[3]);
  }
  if (seconds < 1.0) return std::nullopt;
  return drawn / seconds;
}

// The centre of the node at `path` in the headless rendering of `templateName`, as the window
// shows it at the same size.
std::optional<std::pair<int, int>> centreOf(const std::string& templateName, const std::string& path) {
  tess::scene::TemplateSnapshot snapshot(templateName, kWidth, kHeight);
  const auto r = snapshot.ok() ? snapshot.screenRect(path) : std::nullopt;
  if (!r) return std::nullopt;
  return std::pair<int, int>{static_cast<int>(std::lround(r->x + r->w / 2)), static_cast<int>(std::lround(r->y + r->h / 2))};
}

// A first run signed in as a person does it: the language screen after the splash, English, then
// the login panel's OK button (the network's stand-in signs in against the test server), then the
// lobby once the socket is open and its first requests are answered.
struct Lobby {
  Rig& rig;
  WindowedClient client;
  unsigned long window = 0;
  std::int64_t userId = 0;
  std::string failure;

  explicit Lobby(Rig& r) : rig(r), client(TESSARINE_CLIENT, r.display, r.server, {"--frame-statistics"}) {
    tess::app::registerTemplateNames(tess::scene::ComponentRegistry::global(), tess::scene::ActionRegistry::global());
    const auto english = centreOf("scenes/language", "Choices/English");
    tess::LanguageManager::ApplyStoredLanguage(tess::LanguageManager::Language::English);
    const auto ok = centreOf("scenes/main", "LobbyCanvas/Lobby/Login/Card/Socials/OK");
    if (!english || !ok) {
      failure = "the language or login template has no button where the bench looks for it";
      return;
    }
    const auto shown = client.waitForWindow(30s);
    if (!shown) {
      failure = "the client showed no window";
      return;
    }
    window = *shown;
    // The splash (4.2 s) and the language screen's fade-in (1 s).
    std::this_thread::sleep_for(8s);
    rig.display.click(window, english->first, english->second);
    // The fade-out, the loader and "Main" with its login panel.
    std::this_thread::sleep_for(6s);
    rig.display.click(window, ok->first, ok->second);
    if (!rig.server.waitUntil(
            [&] {
              for (const auto& c : rig.server.connections())
                if (c.userId) userId = *c.userId;
              return userId != 0;
            },
            30s)) {
      failure = "no socket connection of a signed-in player came";
      return;
    }
    // The lobby's requests, the carousel settling on the player's card, the panels' fades.
    std::this_thread::sleep_for(12s);
    if (client.process().exitStatus()) failure = "the client ended";
  }

  // Taps the card in the middle of the carousel: a search for a table of its room, and a seat.
  void playCentredCard() { rig.display.click(window, kWidth / 2, kHeight * 55 / 100); }

  // Waits until the user's table sent its first deal (GET_CARDS); false when none came in `timeout`.
  bool waitForDeal(std::chrono::milliseconds timeout) {
    return rig.server.waitUntil(
        [&] {
          try {
            for (const auto& e : rig.server.tableEvents(userId))
              if (e.payload.value("event", -1) == 4) return true;
          } catch (const std::exception&) {
          }
          return false;
        },
        timeout);
  }
};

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

void BM_LobbyAtRest(benchmark::State& state) {
  for (auto _ : state) {
    Rig rig;
    Lobby lobby(rig);
    if (!lobby.failure.empty()) {
      state.SkipWithError(lobby.failure.c_str());
      return;
    }
    const double from = secondsSinceEpoch();
    const auto share = measureShareOfCore(lobby.client);
    const auto fps = framesDrawnPerSecond(lobby.client, from, secondsSinceEpoch());
    if (!share) {
      state.SkipWithError("the client's processor time could not be read (did it end?)");
      return;
    }
    state.SetIterationTime(kMeasureSeconds);
    state.counters["cpu_%_of_core"] = *share * 100.0;
    state.counters["frames_drawn_a_second"] = fps.value_or(0.0);
    state.counters["goal_%"] = 10.0;
    state.counters["ratio_to_goal"] = *share * 100.0 / 10.0;
  }
}
BENCHMARK(BM_LobbyAtRest)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The deal's animation takes 6.775 s from the moment its event arrives; the span leaves its first
// half second out.
constexpr double kDealSeconds = 5.5;

void BM_Deal(benchmark::State& state) {
  for (auto _ : state) {
    Rig rig;
    Lobby lobby(rig);
    if (!lobby.failure.empty()) {
      state.SkipWithError(lobby.failure.c_str());
      return;
    }
    lobby.playCentredCard();
    if (!lobby.waitForDeal(30s)) {
      state.SkipWithError("no deal came to the player's table (did the tap find the card?)");
      return;
    }
    std::this_thread::sleep_for(500ms);
    const double from = secondsSinceEpoch();
    const auto share = measureShareOfCore(lobby.client, kDealSeconds);
    // Lines of the second that ends the span are logged when it has passed.
    std::this_thread::sleep_for(1200ms);
    const auto fps = framesDrawnPerSecond(lobby.client, from, from + kDealSeconds);
    if (!share || !fps) {
      state.SkipWithError("the client's processor time or frame statistics could not be read");
      return;
    }
    state.SetIterationTime(kDealSeconds);
    state.counters["cpu_%_of_core"] = *share * 100.0;
    state.counters["frames_drawn_a_second"] = *fps;
    state.counters["goal_fps"] = kRefreshRate;
    state.counters["ratio_to_goal"] = *fps / kRefreshRate;
  }
}
BENCHMARK(BM_Deal)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_TurnRing(benchmark::State& state) {
  for (auto _ : state) {
    Rig rig;
    Lobby lobby(rig);
    if (!lobby.failure.empty()) {
      state.SkipWithError(lobby.failure.c_str());
      return;
    }
    // The player sits at seat 0 and deals, so the bot at seat 1 opens the bazar; the turn lasts
    // 30 s, and from the deal on the bots think 25 times as long (20 to 37 s), so the ring runs its
    // whole course.
    rig.server.setTableSetup(lobby.userId, {.seat = 0, .dealer = 0});
    rig.server.setGameSettings({.turnTimeout = 30s});
    lobby.playCentredCard();
    if (!lobby.waitForDeal(30s)) {
      state.SkipWithError("no deal came to the player's table (did the tap find the card?)");
      return;
    }
    rig.server.setTimeScale(25);
    const bool botToBid = rig.server.waitUntil(
        [&] {
          try {
            const auto table = rig.server.tableState(lobby.userId);
            return table.phase == "bazar" && table.turnKind == "bid" && !table.turnUserIds.empty() &&
                   table.turnUserIds.front() != lobby.userId;
          } catch (const std::exception&) {
            return false;  // no table yet
          }
        },
        20s);
    if (!botToBid) {
      state.SkipWithError("the bazar did not open with a bot's turn");
      return;
    }
    std::this_thread::sleep_for(2s);  // the ring's first steps and the seat's growing
    const double from = secondsSinceEpoch();
    const auto share = measureShareOfCore(lobby.client);
    std::this_thread::sleep_for(1200ms);
    const auto fps = framesDrawnPerSecond(lobby.client, from, from + kMeasureSeconds);
    if (!share || !fps) {
      state.SkipWithError("the client's processor time or frame statistics could not be read");
      return;
    }
    state.SetIterationTime(kMeasureSeconds);
    state.counters["cpu_%_of_core"] = *share * 100.0;
    state.counters["frames_drawn_a_second"] = *fps;
    state.counters["goal_%"] = 15.0;
    state.counters["ratio_to_goal"] = *share * 100.0 / 15.0;
  }
}
BENCHMARK(BM_TurnRing)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
