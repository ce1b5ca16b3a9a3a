#pragma once
// Inside the TLS websocket: one connection (attempt) and the core that a socket's public methods,
// its connection set-up (websocket_connect.cpp) and its open connection's traffic
// (websocket_traffic.cpp) share. Private to the websocket's own files (it includes Asio and Beast).
//
// Threads: every socket of the process shares one io_context, run by one network thread (see
// websocket_network_thread.h). All I/O, every state change of a connection and every event happen
// on that thread, so the events of one socket come in the order things happened. The public
// methods only take a lock, update the visible state and post work to the network thread.
//
// Each open() makes a fresh Connection (stream, timers, buffers). Handlers hold the Connection and
// drop their result once it is finished or superseded, so a late completion of an old attempt never
// touches a newer one.
//
// Every event is raised inside an exception barrier: a handler that throws is logged and the
// connection goes on (its reads, writes and keep-alive) as if the handler had returned.

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/exception_barrier.h"
#include "platform/net/websocket.h"
#include "platform/net/websocket_gathering_stream.h"
#include "platform/net/websocket_url.h"

namespace tess::net::tls_websocket {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

using Stream = websocket::stream<GatheringStream>;

// Close codes of the websocket protocol that this side reports.
constexpr std::uint16_t kAbnormalClose = 1006;  // ended without a closing handshake
constexpr std::uint16_t kProtocolError = 1002;
constexpr std::uint16_t kInvalidPayload = 1007;  // a text that is not UTF-8
constexpr std::uint16_t kMessageTooBig = 1009;

// An incoming message larger than this ends the connection.
constexpr std::size_t kMaxIncomingMessageBytes = 4 * 1024 * 1024;
// Frames queued and written but not yet taken by the kernel; past this the peer is not reading and
// the connection is closed.
constexpr std::size_t kMaxOutgoingBytes = 16 * 1024 * 1024;

enum class Phase { Connecting, Open, Closing, Finished };

// One connection attempt and, when it succeeds, the open connection.
struct Connection {
  Connection(asio::io_context& io, std::shared_ptr<ssl::context> context, WebSocketUrl where, std::uint64_t generation)
      : tls(std::move(context)),
        stream(io, *tls),
        resolver(io),
        connectTimer(io),
        keepAliveTimer(io),
        closeTimer(io),
        url(std::move(where)),
        gen(generation) {}

  std::shared_ptr<ssl::context> tls;  // shared by the process's connections; outlives the stream
  Stream stream;
  tcp::resolver resolver;
  asio::steady_timer connectTimer;
  asio::steady_timer keepAliveTimer;
  asio::steady_timer closeTimer;  // bounds the closing handshake this side started
  WebSocketUrl url;
  std::uint64_t gen;

  Phase phase = Phase::Connecting;
  bool closeRequested = false;
  bool peerSentClose = false;  // a close frame arrived: the websocket is answering it
  std::uint16_t closeCode = 1000;
  std::string closeReason;
  std::deque<std::string> sending;  // frames taken from the socket's queue, being written

  // Keep-alive: frames (data and control) received so far, the count the last tick saw, and since
  // when nothing has come.
  std::uint64_t heard = 0;
  std::uint64_t heardAtTick = 0;
  std::chrono::steady_clock::time_point quietSince;
  bool pinged = false;  // a ping went out in this quiet spell
  bool pingWriting = false;

  beast::flat_buffer readBuffer;
  beast::flat_buffer proxyBuffer;
  std::optional<http::response_parser<http::empty_body>> proxyParser;
  http::request<http::empty_body> proxyRequest;
  websocket::response_type handshakeResponse;

  void hardClose();
};

class Core : public std::enable_shared_from_this<Core> {
 public:
  Core(WebSocket& owner, const WebSocketOptions& options);

  // --- any thread (websocket_tls.cpp) -------------------------------------------------------
  void open();
  void sendText(std::string text);
  void close(std::uint16_t code, std::string reason);
  void dispose();
  WebSocketState state() const { return state_.load(); }
  void setProxy(std::optional<HttpProxy> proxy);
  // Whether every connection this core made has been let go by the handlers that held it.
  bool connectionsReleased() const;

 private:
  // --- network thread: the socket's events and ends (websocket_tls.cpp) ----------------------

  // Raises an event on the owner, behind the exception barrier; `event` names it in the log.
  template <class F>
  void emit(const char* event, F&& f) {
    std::lock_guard events(eventMutex_);
    if (owner_) runGuarded(event, [&] { f(*owner_); });
  }

  bool isCurrent(const std::shared_ptr<Connection>& c) const { return c && c == conn_ && c->phase != Phase::Finished; }

  // Ends a connection once: state Closed (when it is still the socket's current one), then the
  // error event when there is one, then closed. Takes the connection by value: it may be the last
  // owner once conn_ is reset.
  void finish(std::shared_ptr<Connection> c, std::uint16_t code, std::string reason, std::optional<std::string> error,
              bool hard);
  // Ends a connection that broke: the error event, then closed with `code` and the message.
  void fail(std::shared_ptr<Connection> c, std::string message, std::uint16_t code = kAbnormalClose);
  void failIfOverflowed(std::uint64_t gen);
  void teardown();

  // --- network thread: connection set-up (websocket_connect.cpp) -----------------------------
  void startConnect(std::uint64_t gen, std::optional<HttpProxy> proxy);
  bool prepareStream(Connection& c, std::string& problem);
  void sendProxyConnect(const std::shared_ptr<Connection>& c);
  void readProxyReply(const std::shared_ptr<Connection>& c);
  void startTls(const std::shared_ptr<Connection>& c);
  void startWebSocketHandshake(const std::shared_ptr<Connection>& c);
  void opened(const std::shared_ptr<Connection>& c);

  // --- network thread: the open connection (websocket_traffic.cpp) ---------------------------
  std::chrono::steady_clock::duration keepAliveTickPeriod() const;
  void startKeepAlive(const std::shared_ptr<Connection>& c);
  void keepAliveTick(const std::shared_ptr<Connection>& c);
  void readNext(const std::shared_ptr<Connection>& c);
  void readFailed(const std::shared_ptr<Connection>& c, const error_code& ec);
  void writeFailed(const std::shared_ptr<Connection>& c, const error_code& ec);
  void pumpWrites();
  void writeNext(const std::shared_ptr<Connection>& c);
  void startClose(std::uint64_t gen, std::uint16_t code, std::string reason);
  void closeTimedOut(const std::shared_ptr<Connection>& c);
  void beginClosingHandshake(const std::shared_ptr<Connection>& c);

  asio::io_context& io_;
  const WebSocketOptions options_;

  // Guards the visible state, the generation, the outgoing queue and the proxy setting. Never
  // held while an event is raised.
  mutable std::mutex mutex_;
  std::atomic<WebSocketState> state_{WebSocketState::None};
  std::uint64_t gen_ = 0;
  bool disposed_ = false;
  bool wakePending_ = false;
  std::deque<std::string> outbox_;
  std::size_t outboxBytes_ = 0;
  // Bytes the network thread held unsent (gathered, and taken from the queue) when it last took
  // the queue: with outboxBytes_, what the outgoing cap is checked against.
  std::size_t unsentAtLastTake_ = 0;
  std::optional<HttpProxy> proxy_;

  // Held while an event is raised; dispose() takes it to clear the owner.
  std::recursive_mutex eventMutex_;
  WebSocket* owner_;

  std::shared_ptr<Connection> conn_;  // network thread only

  // Every connection made, for connectionsReleased(); guarded by its own lock.
  mutable std::mutex madeMutex_;
  std::vector<std::weak_ptr<Connection>> made_;
};

}  // namespace tess::net::tls_websocket
