// The battle tab's heavy cases.
//
// BM_LeaderboardOf10000Open: a current leaderboard of 10,000 teams, already read into records,
// filled and opened at the own team (LIONS at place 7,500): the main thread's part, from the
// records' arrival to the frames that build and place the list (the fade between them is not
// counted). The budget is 20 ms.
// BM_LeaderboardOf10000Read: the same answer's reading into records, done on the HTTP thread (the
// main thread does not wait for it), measured apart.
// BM_LeaderboardScrollFrame / ...WithDrawList: one frame while that list scrolls up and down
// through all 10,000 teams; the budget is 2 ms of CPU a frame for update, layout and draw list.
// BM_MemberRowsCrossFadeFrame: one frame of the past list's 20 member rows with prizes, each
// cross-fading its stars and chips every 3 s while the top panel's widget swaps on every press;
// the counter max_frame_ms is the slowest frame seen (the budget: none over 16 ms).

#include <algorithm>
#include <chrono>
#include <cmath>

#include <benchmark/benchmark.h>

#include "team_bench_world.h"

#include "link/team_lists.h"
#include "teams/battle_tab.h"

namespace {

using namespace tess;

std::string leaderboard(int count, int ownPlace) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 1; i <= count; ++i) {
    const int teamId = i == ownPlace ? 7 : 100000 + i;
    nlohmann::json t = {{"teamId", teamId}, {"stars", (count - i) * 3}, {"games", i % 200}, {"usersCount", 1 + i % 20},
                        {"name", i == ownPlace ? "LIONS" : fmt::format("TEAM {}", i)}};
    if (i % 3) t["maxGames"] = 200;
    list.push_back(t);
  }
  return list.dump();
}

std::vector<link::LeaderboardTeamData> read(const std::string& text) {
  link::ListRead<link::LeaderboardTeamData> r;
  r.readInto(text);
  return r.rows.value_or(std::vector<link::LeaderboardTeamData>{});
}

struct BoardBench : bench::TeamBenchWorld {
  BoardBench() : teams(read(leaderboard(10000, 7500))) {
    requests.answer("chat", "[]");
    tab()->LeaderboardButtoListener();
    clock.advance(0.6);
  }
  teams::BattleTab* tab() const { return dynamic_cast<teams::BattleTab*>(dashboard()->tabs()->battleTab()); }
  shell::VerticalScrollView* list() const { return tab()->leaderboard()->list(false); }
  bool filled() const { return list() && list()->DataCollection() && list()->DataCollection()->size() == 10000; }
  // Filled anew since `before` was the list's data: the new rows are made and placed.
  bool refilled(const shell::DataList* before) const {
    return filled() && list()->DataCollection().get() != before && !list()->ViewCollection().empty();
  }
  std::vector<link::LeaderboardTeamData> teams;
};

void BM_LeaderboardOf10000Open(benchmark::State& state) {
  BoardBench b;
  if (b.teams.size() != 10000) {
    state.SkipWithError("the leaderboard was not read");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<link::LeaderboardTeamData> arrived = b.teams;  // as the HTTP thread hands them over
    const shell::DataList* before = b.list() ? b.list()->DataCollection().get() : nullptr;
    state.ResumeTiming();
    b.tab()->leaderboard()->GetCurrentSuccess(std::move(arrived));
    state.PauseTiming();
    b.clock.advance(teams::LeaderboardTab::kFadeSeconds - 0.05);
    state.ResumeTiming();
    for (int i = 0; i < 6 && !b.refilled(before); ++i) b.clock.step(1);
    b.clock.step(1);
    if (!b.refilled(before)) {
      state.SkipWithError("the leaderboard did not fill");
      return;
    }
    state.PauseTiming();
    b.clock.advance(0.5);
    state.ResumeTiming();
  }
}

void BM_LeaderboardOf10000Read(benchmark::State& state) {
  const std::string text = leaderboard(10000, 7500);
  for (auto _ : state) {
    link::ListRead<link::LeaderboardTeamData> r;
    r.readInto(text);
    if (!r.rows || r.rows->size() != 10000) {
      state.SkipWithError("the leaderboard was not read");
      return;
    }
    benchmark::DoNotOptimize(r.rows);
  }
}

void boardScroll(benchmark::State& state, bool record) {
  BoardBench b;
  b.tab()->leaderboard()->GetCurrentSuccess(b.teams);
  b.clock.advance(1.0);
  if (!b.filled()) {
    state.SkipWithError("the leaderboard did not fill");
    return;
  }
  shell::VerticalScrollView* list = b.list();
  long frames = 0;
  for (auto _ : state) {
    // Down and back up, 40 units a frame, a few thousand rows each way (recycled as they go).
    const float step = (frames++ / 3000) % 2 == 0 ? 40.f : -40.f;
    list->DragBy({0.f, step});
    b.frame(record);
  }
}

void BM_LeaderboardScrollFrame(benchmark::State& state) { boardScroll(state, false); }
void BM_LeaderboardScrollFrameWithDrawList(benchmark::State& state) { boardScroll(state, true); }

void BM_MemberRowsCrossFadeFrame(benchmark::State& state) {
  bench::TeamBenchWorld b(20);
  b.requests.answer("chat", "[]");
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < 20; ++i) {
    const int id = i == 0 ? 501 : 600 + i;
    rows.push_back({{"teamId", 7}, {"userId", id}, {"battleId", "b1"}, {"active", true}, {"games", i % 10}, {"stars", 100 * i},
                    {"prize", 500 + 10 * i}, {"maxGames", 10}});
  }
  b.requests.answer("myteam current", rows.dump());
  b.clock.advance(0.6);
  b.requests.answer("myteam past", rows.dump());
  b.clock.advance(0.6);
  auto* tab = dynamic_cast<teams::BattleTab*>(b.dashboard()->tabs()->battleTab());
  tab->PastButtonListener();
  b.clock.advance(1.0);
  auto* stars = b.dashboard()->topPanel()->node().find("BattleStars")->getComponent<teams::BattleStars>();
  double slowest = 0;
  long frames = 0;
  for (auto _ : state) {
    if (frames++ % 45 == 0 && stars) stars->OnButtonClick();
    const auto start = std::chrono::steady_clock::now();
    b.frame(true);
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["max_frame_ms"] = slowest;
}

BENCHMARK(BM_LeaderboardOf10000Open)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LeaderboardOf10000Read)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LeaderboardScrollFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeaderboardScrollFrameWithDrawList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemberRowsCrossFadeFrame)->Unit(benchmark::kMicrosecond)->MinTime(7.0);

}  // namespace
