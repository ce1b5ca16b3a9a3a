// The hub's dispatch: a connected, listening hub on the fake transport, with a handler for every
// code that reads its whole payload through the lenient readers, receives each line of the input
// as one frame. A line starting with "!" is sent as it is; any other line is published as event data
// on the player's channel. The first byte's lowest bit says whether the welcome gate opens before
// the frames (live dispatch) or after them (the held-back events are replayed).

#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "link/fake_websocket.h"
#include "link/server_client.h"
#include "payload_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tess;
  using namespace tess::link;
  fuzz::installDiscardingLog();
  testing::FakeTransports transports;
  Dispatcher mainThread;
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
  mainThread.drain();
  const auto publish = [&](std::string_view payload) {
    std::string frame = R"({"event":"#publish","data":{"channel":"user_42_client","data":)";
    frame.append(payload);
    frame.append("}}");
    wire.serverSends(frame);
    mainThread.drain();
  };
  const bool liveDispatch = size > 0 && (data[0] & 1) != 0;
  if (liveDispatch) {
    publish(R"({"event":14})");
    for (auto& done : welcomes) done();
    welcomes.clear();
    mainThread.drain();
  }

  for (std::string_view line : fuzz::split(fuzz::asText(data, size), "\n")) {
    if (!line.empty() && line.front() == '!') {
      wire.serverSends(std::string(line.substr(1)));
      mainThread.drain();
    } else {
      publish(line);
    }
  }
  hub->ContinueDelayedData();
  mainThread.drain();
  TESS_FUZZ_CHECK(hub->heldBackCount() == 0);
  for (auto& done : welcomes) done();
  welcomes.clear();
  mainThread.drain();
  wire.serverCloses();
  mainThread.drain();
  hub.reset();
  mainThread.drain();
  return 0;
}
