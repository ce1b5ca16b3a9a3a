// The socket client's frame handling over the fake transport: an open, answered socket with
// handlers of every kind and answers pending receives each line of the input as one text frame.

#include <memory>

#include "fuzz_support.h"
#include "link/fake_websocket.h"
#include "link/socket_client.h"
#include "payload_reading.h"

namespace {

using namespace tess;
using namespace tess::link;
using namespace tess::link::ScClient;

// Takes the token changes the server sends, as the hub's listener does.
struct TokenKeeper : IBasicListener {
  void OnConnected(Socket&) override {}
  void OnDisconnected(Socket&) override {}
  void OnConnectError(Socket&, const std::string&) override {}
  void OnAuthentication(Socket&, bool) override {}
  void OnSetAuthToken(const std::string& token, Socket& socket) override { socket.SetAuthToken(token); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::installDiscardingLog();
  testing::FakeTransports transports;
  Dispatcher mainThread;
  SocketEnvironment env;
  env.factory = transports.factory();
  env.dispatcher = &mainThread;
  auto socket = Socket::Create("wss://fuzz.invalid/socket/socketcluster/?token=abc", 1, std::move(env));
  socket->SetListener(std::make_shared<TokenKeeper>());

  const auto readAnswer = [](int& calls) {
    return Ackcall([&calls](const std::string&, const Json& error, const Json& answer) {
      ++calls;
      fuzz::convertAndRead(error);
      fuzz::convertAndRead(answer);
    });
  };
  int subscribed = 0, emitted = 0, published = 0;
  socket->On("event", Listener([](const std::string&, const Json& payload) { fuzz::convertAndRead(payload); }));
  socket->On("ask", AckListener([](const std::string& name, const Json& payload, Ackcall ack) {
    fuzz::convertAndRead(payload);
    ack(name, nullptr, payload);
  }));
  socket->CreateChannel("room_1_client").Subscribe(readAnswer(subscribed)).OnMessage([](const std::string&, const Json& payload) {
    fuzz::convertAndRead(payload);
  });

  socket->Connect();
  testing::FakeWire& wire = transports.last();
  wire.serverOpens();
  socket->Emit("hello", Json::object({{"n", 1}}), readAnswer(emitted));
  socket->Publish("room_1_server", Json::object({{"event", 8}}), readAnswer(published));

  for (std::string_view frame : fuzz::split(fuzz::asText(data, size), "\n")) {
    wire.serverSends(std::string(frame));
    mainThread.drain();
  }
  // An answer reaches the callback that waits for it once at most, however often its id comes.
  TESS_FUZZ_CHECK(emitted <= 1 && published <= 1);
  wire.serverCloses();
  mainThread.drain();
  socket->Dispose();
  mainThread.drain();
  return 0;
}
