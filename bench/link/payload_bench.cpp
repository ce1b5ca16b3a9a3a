// Frame text to payload map on a mix of table events, beside parsing the same text alone.
// The conversion (parsed JSON to payload map) should cost less than the parse it follows.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "link/fake_websocket.h"
#include "link/payload.h"
#include "link/socket_client.h"
#include "platform/core/log.h"

namespace {

using tess::link::Json;
namespace conv = tess::link::JsonConversionExtensions;

// The "data" of the table's server events, shaped as the server sends them, weighted by how often
// they come during a game: played cards and valid cards dominate, the rest come once per round.
std::vector<std::string> tableEvents() {
  std::vector<std::string> events;
  auto add = [&](int weight, const std::string& text) {
    for (int i = 0; i < weight; ++i) events.push_back(text);
  };
  add(8, R"({"event":7,"userId":100231,"playState":3,"card":"k","botCount":1,"isBot":false,"words":["blot"],)"
         R"("roundScore":[42,17],"nextUser":100877,"turnTime":15,"announcements":[{"userId":100231,"type":"tierce",)"
         R"("cards":["i","j","k"]}],"trick":{"cards":["a","k","q","y"],"leader":100552,"winner":100231}})");
  add(8, R"({"event":5,"userId":100877,"cards":["a","c","k","q","y","B"],"state":12,"turnTime":15})");
  add(1, R"({"event":4,"cards":["a","b","c","d","i","j","k","l"],"state":2,"dealer":100552,"roomId":"r-5521-fast"})");
  add(2, R"({"event":12,"userId":100231,"bid":{"suit":4,"amount":12,"contra":false,"recontra":false},)"
         R"("nextUser":100552,"turnTime":15,"history":[[100231,8,0],[100552,0,0],[100877,10,2]]})");
  add(1, R"({"event":11,"scores":[[162,0],[25,137]],"total":[187,137],"contract":{"suit":2,"amount":16,)"
         R"("capout":false,"team":0},"announcements":[{"team":0,"points":20},{"team":1,"points":0}]})");
  add(1, R"({"event":16,"roomId":"r-5521-fast","roomType":"fast","bet":500,"users":[{"userId":100231,"name":)"
         R"("\u0531\u0580\u0561\u0574","avatar":"https://cdn.example.test/a/100231.png","level":17,"vip":true,)"
         R"("chips":{"red":15200,"green":40,"yellow":3},"teamInfo":{"teamId":7,"name":"Lions","logo":[3,1,4]}},)"
         R"({"userId":100552,"name":"Bot 2","avatar":"","level":5,"vip":false,"chips":{"red":800,"green":0,)"
         R"("yellow":0}},{"userId":100877,"name":"Ivan","avatar":"https://cdn.example.test/a/100877.png",)"
         R"("level":31,"vip":false,"chips":{"red":99000,"green":12,"yellow":1}},{"userId":100990,"name":"Ani",)"
         R"("avatar":"","level":2,"vip":false,"chips":{"red":250,"green":0,"yellow":0}}],"state":1,"rate":0.85})");
  return events;
}

std::size_t totalBytes(const std::vector<std::string>& texts) {
  std::size_t n = 0;
  for (const auto& t : texts) n += t.size();
  return n;
}

void BM_ParseOnly(benchmark::State& state) {
  const auto texts = tableEvents();
  for (auto _ : state) {
    for (const auto& t : texts) {
      auto j = Json::parse(t);
      benchmark::DoNotOptimize(j);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalBytes(texts)));
}
BENCHMARK(BM_ParseOnly);

void BM_ConvertOnly(benchmark::State& state) {
  const auto texts = tableEvents();
  std::vector<Json> parsed;
  for (const auto& t : texts) parsed.push_back(Json::parse(t));
  for (auto _ : state) {
    for (const auto& j : parsed) {
      auto map = conv::ToDictionary(j);
      benchmark::DoNotOptimize(map);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalBytes(texts)));
}
BENCHMARK(BM_ConvertOnly);

void BM_FrameTextToPayloadMap(benchmark::State& state) {
  const auto texts = tableEvents();
  for (auto _ : state) {
    for (const auto& t : texts) {
      auto map = conv::ToDictionary(Json::parse(t));
      benchmark::DoNotOptimize(map);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalBytes(texts)));
}
BENCHMARK(BM_FrameTextToPayloadMap);

// The socket client's own work for one acknowledged publication, without a transport: the frame
// written, the acknowledgement parsed and matched, the liveness signal delivered on the main thread.
void BM_SocketPublishAndAck(benchmark::State& state) {
  tess::Log::setMinLevel(tess::LogLevel::Warning);
  tess::link::testing::FakeTransports transports;
  tess::Dispatcher mainThread;
  tess::link::ScClient::SocketEnvironment env;
  env.factory = transports.factory();
  env.dispatcher = &mainThread;
  auto socket = tess::link::ScClient::Socket::Create("wss://bench.test/?token=", 1, std::move(env));
  auto& wire = transports.last();
  socket->Connect();
  wire.serverOpens();
  const Json data = Json::object({{"event", 4}, {"n", 1}, {"cards", {"a", "c", "k", "q"}}, {"state", 12}});
  int acked = 0;
  std::int64_t cid = 1;
  for (auto _ : state) {
    socket->Publish("bench_roundtrip", data, [&](const std::string&, const Json&, const Json&) { ++acked; });
    ++cid;
    wire.serverSends("{\"rid\":" + std::to_string(cid) + "}");
    if (cid % 256 == 0) {
      mainThread.drain();
      wire.clearSent();
    }
  }
  benchmark::DoNotOptimize(acked);
  tess::Log::setMinLevel(tess::LogLevel::Debug);
}
BENCHMARK(BM_SocketPublishAndAck);

// Keeps each run's time per iteration so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double parse = reporter.times["BM_ParseOnly"];
  const double convert = reporter.times["BM_ConvertOnly"];
  if (parse > 0 && convert > 0) {
    std::printf("\nconversion / parse time: %.2f (goal: below 1.00)\n", convert / parse);
  }
  benchmark::Shutdown();
  return 0;
}
