// The hub's dispatch: a connected, listening hub on the fake transport, with a handler for every
// code that reads its whole payload through the lenient readers, receives each line of the input
// as one frame. A line starting with "!" is sent as it is; any other line is published as event data
// on the player's channel. The first byte's lowest bit says whether the welcome gate opens before
// the frames (live dispatch) or after them (the held-back events are replayed). Frames of a manual
// clock run between the frames, and 16 s of them at the end, so the hub's timers (the welcome's
// deadline, the paced reconnection after the close) run too.

#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "link/fake_websocket.h"
#include "link/server_client.h"
#include "payload_reading.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tess;
  using namespace tess::link;
  fuzz::installDiscardingLog();
  testing::FakeTransports transports;
  Dispatcher mainThread;
  Engine engine{EngineOptions{&mainThread}};  // its frames drain mainThread and run the hub's timers
  ManualClock clock{engine, 1.0 / 60.0};
  HubEnvironment env;
  env.factory = transports.factory();
  env.dispatcher = &mainThread;
  env.socketAddress = [] { return std::string("wss://fuzz.invalid/socket/socketcluster/?token="); };
  env.sessionToken = [] { return std::string("JWT42"); };
  env.deviceFacts = [] { return DeviceFacts{"13", "android", "Pixel", "1.2.3", "sig-1"}; };
  env.teamInfoTeamId = [] { return std::optional<int>(5); };
  env.reportException = [](const std::string&) {};
  auto hub = FrontEndManager::create(std::move(env));
  hub->setPlayerId(42);
  hub->setAccountTeamId(5);
  for (std::int32_t code = 0; code < kEventCodeCount; ++code) {
    if (!takesHandler(code)) continue;
    hub->setHandler(static_cast<EventType>(code), [](const PayloadMap& payload) { fuzz::readEverything(payload); });
  }
  std::vector<WelcomeDone> welcomes;
  hub->setWelcomeTask([&welcomes](const PayloadMap& payload, WelcomeDone done) {
    fuzz::readEverything(payload);
    welcomes.push_back(std::move(done));
  });

  hub->ConnectSocket();
  testing::FakeWire& wire = transports.last();
  wire.serverOpens();
  wire.serverSends(R"({"rid":1,"data":{"id":"s","isAuthenticated":true}})");
  wire.serverSends(R"({"event":"listen","data":null})");
  clock.step();
  const auto publish = [&](std::string_view payload) {
    std::string frame = R"({"event":"#publish","data":{"channel":"user_42_client","data":)";
    frame.append(payload);
    frame.append("}}");
    wire.serverSends(frame);
    clock.step();
  };
  const bool liveDispatch = size > 0 && (data[0] & 1) != 0;
  if (liveDispatch) {
    publish(R"({"event":14})");
    for (auto& done : welcomes) done();
    welcomes.clear();
    clock.step();
  }

  for (std::string_view line : fuzz::split(fuzz::asText(data, size), "\n")) {
    if (!line.empty() && line.front() == '!') {
      wire.serverSends(std::string(line.substr(1)));
      clock.step();
    } else {
      publish(line);
    }
  }
  hub->ContinueDelayedData();
  clock.step();
  TESS_FUZZ_CHECK(hub->heldBackCount() == 0);
  for (auto& done : welcomes) done();
  welcomes.clear();
  clock.step();
  wire.serverCloses();
  clock.advance(16.0);
  hub.reset();
  clock.step();
  return 0;
}
