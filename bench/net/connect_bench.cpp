// What one connection attempt costs: a websocket opened against a loopback port nobody listens on,
// from open() to its closed event. The refusal itself takes microseconds, so the figure is the
// transport's own set-up work on the network thread (the TLS context, the stream, the resolve).
//
// The attempts use the system's CA store and, for the second case, an extra CA file, as the client
// does against the test server.

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "platform/core/log.h"
#include "platform/net/websocket.h"

namespace {

using namespace std::chrono_literals;

// A loopback port that was free a moment ago: bound, read back, released.
int closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Any PEM certificate the system trusts serves as the extra CA file.
std::string someCaFile() {
  const std::filesystem::path bundle = "/etc/ssl/certs/ca-certificates.crt";
  std::ifstream in(bundle);
  std::string pem, line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.find("BEGIN CERTIFICATE") != std::string::npos) inside = true;
    if (inside) pem += line + "\n";
    if (line.find("END CERTIFICATE") != std::string::npos) break;
  }
  const auto path =
      std::filesystem::temp_directory_path() / ("tessarine-bench-ca-" + std::to_string(::getpid()) + ".pem");
  std::ofstream(path) << pem;
  return path.string();
}

void attempts(benchmark::State& state, const std::string& caFile) {
  tess::Log::setMinLevel(tess::LogLevel::Error);  // one refused attempt logs two warnings
  tess::net::WebSocketOptions options;
  options.url = "wss://127.0.0.1:" + std::to_string(closedPort()) + "/";
  options.caFile = caFile;
  auto socket = tess::net::makeTlsWebSocket(options);
  std::mutex mutex;
  std::condition_variable cv;
  int closed = 0;
  auto sub = socket->onClosed.subscribe([&](std::uint16_t, const std::string&) {
    std::lock_guard lock(mutex);
    ++closed;
    cv.notify_all();
  });
  for (auto _ : state) {
    std::unique_lock lock(mutex);
    const int want = closed + 1;
    lock.unlock();
    socket->open();
    lock.lock();
    if (!cv.wait_for(lock, 10s, [&] { return closed >= want; })) {
      state.SkipWithError("no closed event within 10 s");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_RefusedAttemptSystemStore(benchmark::State& state) { attempts(state, {}); }
BENCHMARK(BM_RefusedAttemptSystemStore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RefusedAttemptWithCaFile(benchmark::State& state) {
  static const std::string caFile = someCaFile();
  attempts(state, caFile);
}
BENCHMARK(BM_RefusedAttemptWithCaFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
