// Round trips through the test server on loopback: acknowledged publications from the C++ socket
// client, one at a time (p50, p99 latency) and 256 in flight (acknowledged events per second, and
// the process's CPU time per 100,000 events), then the same from the JavaScript socketcluster-client
// (js_client.js, protocol version 1) and the ratios of the two.
//
// Both clients are warmed the same way before anything is measured, on the connection they are
// measured on: kWarmupInFlight publications 256 in flight, then kWarmupSequential one at a time.
// The warm-up also warms the server, so neither client meets it cold.
//
// Frame logging is off during the runs (the log level is raised to warnings); set
// TESS_BENCH_LOG_FRAMES=1 to keep the per-frame log lines (formatted and redacted, with no sink).

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "link/socket_client.h"
#include "platform/core/log.h"
#include "testing/child_process.h"
#include "testing/devserver.h"

namespace {

using tess::link::Json;
using tess::link::ScClient::Socket;
using Clock = std::chrono::steady_clock;

constexpr int kSequential = 2000;
constexpr int kInFlightTotal = 100000;
constexpr int kWindow = 256;
constexpr int kWarmupInFlight = 20000;
constexpr int kWarmupSequential = 200;
constexpr std::chrono::microseconds kFrame{16667};
const char* const kChannel = "bench_roundtrip";

tess::testing::DevServer* g_server = nullptr;

struct Results {
  double p50Us = 0, p99Us = 0, eventsPerSecond = 0, cpuUsPer100k = 0;
};
Results g_cpp;

// User and system CPU time of this process (all threads), in seconds.
std::pair<double, double> processCpuSplit() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& tv) { return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6; };
  return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// A table message's shape, handed over as plain values (written straight into the frame): the same
// frame text as the JSON object {"event": 4, "n": n, "cards": ["a", "c", "k", "q"], "state": 12}.
const std::string_view kCards[] = {"a", "c", "k", "q"};

void publish(Socket& socket, int n, tess::link::ScClient::Ackcall ack) {
  using tess::link::ScClient::Fields;
  socket.Publish(kChannel,
                 Fields{{"event", 4}, {"n", n}, {"cards", std::span<const std::string_view>(kCards)}, {"state", 12}},
                 std::move(ack));
}

// One open socket; this thread plays the main thread and drains its dispatcher while it waits, once
// a frame at 60 frames a second as the client's frame loop does (the socket's callbacks wake it at
// once when they notify).
class Client {
 public:
  Client() {
    tess::link::ScClient::SocketEnvironment env;
    env.factory = tess::net::makeTlsWebSocket;
    env.dispatcher = &main_;
    env.caFile = g_server->caFile();
    socket_ = Socket::Create(g_server->socketUrl(g_server->mintToken(42)), 1, std::move(env));
    socket_->Connect();
    if (!waitFor([&] { return !socket_->id().empty(); }, std::chrono::seconds(10))) {
      throw std::runtime_error("the C++ client did not complete its handshake");
    }
  }
  ~Client() { socket_->Dispose(); }

  template <class Pred>
  bool waitFor(Pred done, std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto deadline = Clock::now() + limit;
    std::unique_lock lock(mutex_);
    while (!done()) {
      if (Clock::now() > deadline) return false;
      cv_.wait_for(lock, kFrame);
      lock.unlock();
      main_.drain();
      lock.lock();
    }
    return true;
  }
  void notify() {
    std::lock_guard lock(mutex_);
    cv_.notify_all();
  }

  Socket& socket() { return *socket_; }

 private:
  tess::Dispatcher main_;
  std::shared_ptr<Socket> socket_;
  std::mutex mutex_;
  std::condition_variable cv_;
};

// Publishes `count` events one at a time; the latency of each in microseconds, or nothing when an
// acknowledgement did not come.
std::optional<std::vector<double>> oneAtATime(Client& client, int count) {
  std::vector<double> latencies;
  latencies.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::atomic<bool> acked{false};
    const auto t0 = Clock::now();
    publish(client.socket(), i, [&](const std::string&, const Json&, const Json&) {
      acked = true;
      client.notify();
    });
    if (!client.waitFor([&] { return acked.load(); })) return std::nullopt;
    latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  return latencies;
}

// Publishes `total` events with kWindow in flight; false when the acknowledgements did not all come.
bool inFlight(Client& client, int total) {
  std::atomic<int> sent{0};
  std::atomic<int> acked{0};
  std::function<void()> sendNext;
  // The count comes last: once it reaches the total this function may return, and nothing of its
  // frame may be touched afterwards.
  tess::link::ScClient::Ackcall onAck = [&](const std::string&, const Json&, const Json&) {
    sendNext();
    if (acked.fetch_add(1) + 1 == total) client.notify();
  };
  sendNext = [&] {
    const int n = sent.fetch_add(1);
    if (n < total) publish(client.socket(), n, onAck);
  };
  for (int i = 0; i < kWindow; ++i) sendNext();
  return client.waitFor([&] { return acked.load() >= total; });
}

bool warmUp(Client& client) { return inFlight(client, kWarmupInFlight) && oneAtATime(client, kWarmupSequential); }

void BM_OneAtATime(benchmark::State& state) {
  Client client;
  if (!warmUp(client)) {
    state.SkipWithError("the warm-up did not finish");
    return;
  }
  std::vector<double> latencies;
  for (auto _ : state) {
    auto run = oneAtATime(client, kSequential);
    if (!run) {
      state.SkipWithError("an acknowledgement did not come");
      return;
    }
    latencies = std::move(*run);
    double total = 0;
    for (double l : latencies) total += l;
    state.SetIterationTime(total / 1e6);
  }
  std::sort(latencies.begin(), latencies.end());
  g_cpp.p50Us = latencies[latencies.size() / 2];
  g_cpp.p99Us = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
  state.counters["p50_us"] = g_cpp.p50Us;
  state.counters["p99_us"] = g_cpp.p99Us;
}
BENCHMARK(BM_OneAtATime)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_256InFlight(benchmark::State& state) {
  Client client;
  if (!warmUp(client)) {
    state.SkipWithError("the warm-up did not finish");
    return;
  }
  for (auto _ : state) {
    const auto split0 = processCpuSplit();
    const double cpu0 = processCpuSeconds();
    const auto t0 = Clock::now();
    if (!inFlight(client, kInFlightTotal)) {
      state.SkipWithError("the acknowledgements did not all come");
      return;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = processCpuSeconds() - cpu0;
    const auto split1 = processCpuSplit();
    state.counters["user_share"] = (split1.first - split0.first) / std::max(cpu, 1e-9);
    state.SetIterationTime(seconds);
    g_cpp.eventsPerSecond = kInFlightTotal / seconds;
    g_cpp.cpuUsPer100k = cpu * 1e6 * 100000.0 / kInFlightTotal;
  }
  state.counters["events_per_s"] = g_cpp.eventsPerSecond;
  state.counters["cpu_us_per_100k"] = g_cpp.cpuUsPer100k;
}
BENCHMARK(BM_256InFlight)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

std::optional<Results> runJsClient() {
  const std::string script = std::string(TESSARINE_SOURCE_DIR) + "/bench/link/js_client.js";
  tess::testing::ChildProcess node({"node", script, std::to_string(g_server->port()), g_server->caFile(),
                                    g_server->mintToken(43), std::to_string(kSequential),
                                    std::to_string(kInFlightTotal), std::to_string(kWarmupInFlight),
                                    std::to_string(kWarmupSequential)});
  auto line = node.readLine(std::chrono::milliseconds(300000));
  if (!line) return std::nullopt;
  auto j = nlohmann::json::parse(*line, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  return Results{j.value("p50Us", 0.0), j.value("p99Us", 0.0), j.value("eventsPerSecond", 0.0),
                 j.value("cpuUsPer100k", 0.0)};
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* logFrames = std::getenv("TESS_BENCH_LOG_FRAMES");
  if (!(logFrames && std::string(logFrames) == "1")) tess::Log::setMinLevel(tess::LogLevel::Warning);
  tess::testing::DevServer server;
  g_server = &server;
  benchmark::RunSpecifiedBenchmarks();

  std::printf("\nJavaScript socketcluster-client (protocol version 1):\n");
  auto jsClient = runJsClient();
  if (!jsClient) {
    std::printf("  did not report (is node there, and tools/devserver/node_modules?)\n");
  } else {
    std::printf("  p50 %.1f us, p99 %.1f us, %.0f events/s, CPU %.0f us per 100,000 events\n", jsClient->p50Us,
                jsClient->p99Us, jsClient->eventsPerSecond, jsClient->cpuUsPer100k);
    std::printf("C++ client:\n  p50 %.1f us, p99 %.1f us, %.0f events/s, CPU %.0f us per 100,000 events\n",
                g_cpp.p50Us, g_cpp.p99Us, g_cpp.eventsPerSecond, g_cpp.cpuUsPer100k);
    if (jsClient->eventsPerSecond > 0 && g_cpp.cpuUsPer100k > 0) {
      std::printf("ratios (C++ / JavaScript): p50 %.2f, p99 %.2f, throughput %.2f (goal >= 1), CPU per event %.2f "
                  "(goal <= 0.33)\n",
                  g_cpp.p50Us / jsClient->p50Us, g_cpp.p99Us / jsClient->p99Us,
                  g_cpp.eventsPerSecond / jsClient->eventsPerSecond, g_cpp.cpuUsPer100k / jsClient->cpuUsPer100k);
    }
  }
  g_server = nullptr;
  benchmark::Shutdown();
  return 0;
}
