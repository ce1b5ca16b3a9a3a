// Per-item costs of the frame loop's hot paths: advancing tweens, posting to and draining the
// main-thread dispatcher, and resuming waiting tasks. Each reports nanoseconds per item.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/redact.h"
#include "platform/core/task.h"
#include "platform/tween/tween.h"

namespace {

using namespace tess;

// One frame's tween phase with `count` running float tweens.
void TweenUpdate(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  Lifetime target;
  std::vector<float> values(count, 0.f);
  for (std::size_t i = 0; i < count; ++i) {
    float* v = &values[i];
    tween::to<float>(target.token(), [v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1e9f)
        .setEase(tween::Ease::OutQuad);
  }
  engine.frame(0.0);  // past the frame the tweens were made in
  for (auto _ : state) {
    engine.frame(1e-3);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
  state.counters["ns/tween"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(TweenUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Posting `count` closures and draining them once.
void DispatcherPostDrain(benchmark::State& state) {
  const auto count = state.range(0);
  Dispatcher dispatcher;
  int sink = 0;
  for (auto _ : state) {
    for (std::int64_t i = 0; i < count; ++i) dispatcher.post([&sink] { ++sink; });
    dispatcher.drain();
  }
  benchmark::DoNotOptimize(sink);
  state.counters["ns/closure"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(DispatcherPostDrain)->Arg(1000)->Unit(benchmark::kMicrosecond);

Task everyFrame(std::int64_t& counter) {
  for (;;) {
    co_await NextFrame{};
    ++counter;
  }
}

// One Tasks phase resuming `count` tasks that each wait for the next frame.
void TaskResume(benchmark::State& state) {
  const auto count = state.range(0);
  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  TaskHost host;
  std::int64_t counter = 0;
  for (std::int64_t i = 0; i < count; ++i) host.startTask(everyFrame(counter));
  for (auto _ : state) engine.tasks().resumeFrame(Time{0.0, 0.0, 1.0, static_cast<std::uint64_t>(counter / count + 2)});
  benchmark::DoNotOptimize(counter);
  state.counters["ns/task"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  host.stopAllTasks();
}
BENCHMARK(TaskResume)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Redacting a typical received frame with no secret in it, and one with a token.
void RedactFrame(benchmark::State& state) {
  const std::string plain =
      R"(↓ {"event":"#publish","data":{"channel":"room_42_client","data":{"event":8,"userId":1234,"card":"q","state":3}}})";
  const std::string secret =
      R"(↓ {"event":"#setAuthToken","data":{"token":"eyJhbGciOiJIUzI1NiJ9.eyJ1c2VySWQiOjQyfQ.c2lnbmF0dXJl"}})";
  const std::string& text = state.range(0) ? secret : plain;
  for (auto _ : state) benchmark::DoNotOptimize(redact(text));
  state.counters["ns/frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RedactFrame)->Arg(0)->Arg(1);

// Texts of one repeated shape, `size` bytes long: what a hostile or simply large frame may look like.
enum RedactShape : std::int64_t { Frames = 0, Equals = 1, Secrets = 2, Members = 3, EscapedMembers = 4 };

std::string redactShape(std::int64_t shape, std::size_t size) {
  std::string_view unit;
  switch (shape) {
    case Frames:
      unit = R"({"event":"#publish","data":{"channel":"room_42_client","data":{"event":8,"userId":1234}}})";
      break;
    case Equals:  // "=" after "=" with no end of value: each used to be scanned to the end of the text
      unit = "a=b=c=d=e=f=g=h=";
      break;
    case Secrets:
      unit = R"({"token":"abc","password":"x1"} ?token=abc&x=1 eyJhbGciOiJIUzI1NiJ9.eyJ1c2VyIjo0Mn0.c2ln )";
      break;
    case Members:  // member names that match but are not followed by a value
      unit = R"("token" "jwt" "password" "authToken" )";
      break;
    default:  // the same inside a JSON string, every quote escaped
      unit = R"("token" "jwt"  "password" )";
      break;
  }
  std::string text;
  text.reserve(size + unit.size());
  while (text.size() < size) text += unit;
  text.resize(size);
  return text;
}

// The redactor's cost per byte must not grow with the text: it runs on every frame, on the network
// thread, before the frame is handled.
void RedactPerByte(benchmark::State& state) {
  const std::string text = redactShape(state.range(0), static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(redact(text));
  const auto bytes = static_cast<double>(state.iterations()) * static_cast<double>(text.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["ns/byte"] = benchmark::Counter(bytes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RedactPerByte)
    ->ArgsProduct({{Frames, Equals, Secrets, Members, EscapedMembers}, {1 << 10, 1 << 14, 1 << 17, 1 << 20, 10 << 20}})
    ->ArgNames({"shape", "bytes"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
