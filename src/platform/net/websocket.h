#pragma once
// The websocket transport behind the socket client: one TLS websocket per object. All sockets share
// the process's one network thread. Every method is safe from any thread; events are raised on the
// network thread, in the order things happened.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"

namespace tess::net {

enum class WebSocketState { None, Connecting, Open, Closing, Closed };

struct HttpProxy {
  std::string host;  // numeric IP address
  int port = 0;
};

struct WebSocketOptions {
  std::string url;  // wss://host[:port]/path?query
  // Keep-alive: a websocket ping frame after this much silence; zero turns it off.
  std::chrono::milliseconds keepAlivePing{7000};
  std::chrono::milliseconds connectTimeout{10000};
  // After close(), how long to wait for the peer's close frame before the connection is dropped.
  std::chrono::milliseconds closeTimeout{500};
  std::optional<HttpProxy> proxy;
  // Extra trusted roots (PEM), beside the system's CA store. Verification is always on.
  std::string caFile;
};

class WebSocket {
 public:
  virtual ~WebSocket() = default;

  // Starts connecting (state None/Closed/Closing -> Connecting). Raises opened or error+closed.
  // Every open() ends in exactly one closed event; a connection still closing is ended first.
  virtual void open() = 0;
  // Queues a text frame; dropped with a logged warning when the socket is not open.
  virtual void sendText(std::string text) = 0;
  // Starts the closing handshake after the frames already queued; raises closed when done, at the
  // latest closeTimeout after the call (a peer that sends no close frame in time is dropped, and
  // closed carries this code and reason). While connecting it gives the attempt up and raises closed
  // with this code and reason.
  virtual void close(std::uint16_t code = 1000, std::string reason = {}) = 0;
  // Tears the connection down at once; no event is raised after dispose() returns. From another
  // thread it waits for a running event callback to return, so do not call it while holding a
  // lock that the callbacks take. Also safe from inside a callback.
  virtual void dispose() = 0;
  virtual WebSocketState state() const = 0;
  // Disposes of the socket, then waits at most `limit` until the network thread has run its last
  // handler of it and let its connections go; true when that happened in time. For the teardown of
  // tests: the client never waits for a transport (a reconnect disposes on the main thread, and a
  // connect may hang). A transport without a thread of its own has nothing to wait for.
  virtual bool waitUntilIdle(std::chrono::milliseconds limit) {
    (void)limit;
    dispose();
    return true;
  }
  // Changes take effect at the next open().
  virtual void setProxy(std::optional<HttpProxy> proxy) = 0;

  Event<> onOpened;
  Event<std::string> onError;                     // message
  Event<std::uint16_t, std::string> onClosed;     // code, reason
  Event<std::string> onText;                      // one text frame
  Event<std::vector<std::uint8_t>> onBinary;      // one binary frame
};

using WebSocketFactory = std::function<std::unique_ptr<WebSocket>(const WebSocketOptions&)>;

// The real transport: Boost.Beast over Asio with OpenSSL.
std::unique_ptr<WebSocket> makeTlsWebSocket(const WebSocketOptions& options);

}  // namespace tess::net
