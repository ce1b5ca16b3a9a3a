// The team chat with a history of 2,000 entries (members' lines, one in seven over two rows).
//
// BM_ChatHistoryOf2000: the history's answer read, its 2,000 items made (the previous ones gone)
// and laid out from the bottom up: everything the main thread does from the answer to the frame
// that fades it in. The budget is 150 ms.
// BM_ChatScrollFrame / ...WithDrawList: one frame while the laid-out history scrolls up and down
// without end, without and with its draw list; 60 frames a second leave 16.7 ms a frame.

#include <cmath>

#include <benchmark/benchmark.h>

#include "team_bench_world.h"

#include "platform/scene/scroll_rect.h"

namespace {

using namespace tess;

std::string history(int count) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = count; i-- > 0;) {
    const int userId = i % 20 == 0 ? 501 : 600 + i % 20;
    std::string text = fmt::format("Line {}", i + 1);
    if (i % 7 == 0) text += " and a longer line that wraps over two rows of the chat window to show its height";
    const int minute = i % 60, hour = (i / 60) % 24, day = 1 + (i / 1440) % 28;
    list.push_back({{"event", 69}, {"message", text}, {"userId", userId}, {"messageType", i == 0 ? 4 : (i % 97 == 0 ? 1 : 0)},
                    {"date", fmt::format("2026-03-{:02}T{:02}:{:02}:00Z", day, hour, minute)}});
  }
  return list.dump();
}

struct ChatBench : bench::TeamBenchWorld {
  ChatBench() : text(history(2000)) {}
  // Asks for the history again (as after a new connection) and answers it with the 2,000 entries.
  bool reload() {
    teams::TeamChatLink::instance().reconnected.raise();
    if (!requests.answer("chat", text)) return false;
    clock.step(2);
    return chat() && chat()->history().size() == 2000;
  }
  teams::TeamChat* chat() const { return dashboard() ? dashboard()->chat() : nullptr; }
  std::string text;
};

void BM_ChatHistoryOf2000(benchmark::State& state) {
  ChatBench b;
  b.requests.answer("chat", "[]");
  b.clock.step(2);
  for (auto _ : state) {
    if (!b.reload()) {
      state.SkipWithError("the chat did not show the 2,000 entries");
      return;
    }
  }
}

void scroll(benchmark::State& state, bool record) {
  ChatBench b;
  b.requests.answer("chat", "[]");
  b.clock.step(2);
  if (!b.reload()) {
    state.SkipWithError("the chat did not show the 2,000 entries");
    return;
  }
  b.clock.advance(1);
  auto* rect = b.chat()->node().find("History")->getComponent<scene::ScrollRect>();
  long frames = 0;
  for (auto _ : state) {
    rect->setVerticalNormalizedPosition(0.5f + 0.5f * std::cos(static_cast<float>(frames++) * 0.01f));
    b.frame(record);
  }
}

void BM_ChatScrollFrame(benchmark::State& state) { scroll(state, false); }
void BM_ChatScrollFrameWithDrawList(benchmark::State& state) { scroll(state, true); }

BENCHMARK(BM_ChatHistoryOf2000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ChatScrollFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatScrollFrameWithDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
