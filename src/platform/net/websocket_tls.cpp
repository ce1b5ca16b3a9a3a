// The TLS websocket on Boost.Beast over Asio and OpenSSL.
//
// Threads: every socket of the process shares one io_context, run by one network thread that starts
// with the first socket and stops at exit. All I/O, every state change of a connection and every
// event happen on that thread, so the events of one socket come in the order things happened. The
// public methods only take a lock, update the visible state and post work to the network thread.
//
// Writes: the websocket's writes land in a gathering layer between the websocket and TLS. Frames sent
// together leave as one TLS write (one record, one send call); while one write is on the wire, the
// frames that follow gather for the next. Keep-alive is a ticking timer that looks at a count of
// received frames, so no timer is re-armed per frame.
//
// Each open() makes a fresh Connection (stream, timer, buffers). Handlers hold the Connection and
// drop their result once it is finished or superseded, so a late completion of an old attempt never
// touches a newer one.
//
// dispose(): the owner pointer that events go through is cleared under the event lock. From another
// thread that waits for a running callback to return; from inside a callback the lock is re-entered,
// so it cannot deadlock. After that no event reaches the owner; the teardown itself runs later on
// the network thread.

#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/websocket.h"
#include "platform/net/websocket_url.h"

namespace tess::net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

constexpr std::uint16_t kAbnormalClose = 1006;

// The process's network thread. Destroyed at exit: pending handlers are dropped, the thread joined.
//
// OpenSSL is initialised before the thread starts, so its exit-time cleanup is registered before
// this object's destructor and runs after the thread has ended (and freed its per-thread state).
class NetworkThread {
 public:
  NetworkThread()
      : sslReady_(OPENSSL_init_ssl(0, nullptr) == 1), work_(asio::make_work_guard(io_)), thread_([this] { run(); }) {
    if (!sslReady_) Log::error("websocket: OpenSSL failed to initialise");
  }
  ~NetworkThread() {
    work_.reset();
    io_.stop();
    thread_.join();
  }
  NetworkThread(const NetworkThread&) = delete;
  NetworkThread& operator=(const NetworkThread&) = delete;

  asio::io_context& io() { return io_; }

  static NetworkThread& instance() {
    static NetworkThread thread;
    return thread;
  }

 private:
  void run() {
    for (;;) {
      try {
        io_.run();
        return;
      } catch (const std::exception& e) {
        // A throwing event handler must not take the network thread down with it.
        Log::error("websocket: an event handler threw: {}", e.what());
      } catch (...) {
        Log::error("websocket: an event handler threw an unknown exception");
      }
    }
  }

  bool sslReady_;
  asio::io_context io_{1};  // one thread runs it: the scheduler can skip waking others
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
};

std::string describe(const error_code& ec) { return ec.message(); }

bool isCertificateFailure(SSL* ssl) { return ssl != nullptr && SSL_get_verify_result(ssl) != X509_V_OK; }

using TcpSocket = asio::basic_stream_socket<tcp, asio::io_context::executor_type>;
using TlsStream = ssl::stream<TcpSocket>;

// Sits between the websocket and TLS. Each write the websocket makes is appended to a buffer and
// reported done at once (through the executor, never inline); the buffer goes out as one TLS write
// after the handlers already queued have run, so a burst of frames leaves in one go. While that
// write is on the wire the next frames gather for the following one. A failed write is reported
// through onWriteFailed and fails every later write. Reads pass straight through.
//
// The owner (the Connection that holds this stream) is kept alive by every pending flush, so the
// buffers and the TLS stream stay put until the write ends.
class GatheringStream {
 public:
  using executor_type = TlsStream::executor_type;
  using next_layer_type = TlsStream;

  GatheringStream(asio::io_context& io, ssl::context& tls) : next_(io.get_executor(), tls) {}

  void keepOwnerAlive(std::weak_ptr<void> owner) { owner_ = std::move(owner); }
  std::function<void(const error_code&)> onWriteFailed;

  executor_type get_executor() noexcept { return next_.get_executor(); }
  TlsStream& next_layer() noexcept { return next_; }
  const TlsStream& next_layer() const noexcept { return next_; }

  template <class MutableBuffers, class Token>
  auto async_read_some(const MutableBuffers& buffers, Token&& token) {
    return next_.async_read_some(buffers, std::forward<Token>(token));
  }

  template <class ConstBuffers, class Token>
  auto async_write_some(const ConstBuffers& buffers, Token&& token) {
    return asio::async_initiate<Token, void(error_code, std::size_t)>(
        [this](auto handler, const ConstBuffers& data) {
          const error_code ec = failure_;
          std::size_t n = 0;
          if (!ec) {
            for (auto it = asio::buffer_sequence_begin(data); it != asio::buffer_sequence_end(data); ++it) {
              const asio::const_buffer b = *it;
              pending_.append(static_cast<const char*>(b.data()), b.size());
              n += b.size();
            }
          }
          // The completion is queued before the flush, so a frame written from it joins this flush.
          asio::post(get_executor(), beast::bind_front_handler(std::move(handler), ec, n));
          if (!ec) scheduleFlush();
        },
        token, buffers);
  }

  // The websocket's closing teardown: what is gathered goes out first, then TLS and TCP are shut.
  template <class Handler>
  friend void async_teardown(beast::role_type role, GatheringStream& s, Handler&& handler) {
    auto h = std::make_shared<std::decay_t<Handler>>(std::forward<Handler>(handler));
    s.afterFlush([&s, role, h] {
      using boost::beast::websocket::async_teardown;
      async_teardown(role, s.next_, std::move(*h));
    });
  }

 private:
  // The flush waits behind the handlers already queued, and again for as long as each pass through
  // the queue brings more frames (a burst of acknowledgements read from one TLS input buffer, each
  // answered at once), so the burst leaves in one write. A buffer past kEagerFlushBytes goes at once.
  void scheduleFlush() {
    if (flushQueued_ || flushing_) return;
    flushQueued_ = true;
    postFlush(pending_.size());
  }

  void postFlush(std::size_t sizeWhenPosted) {
    asio::post(get_executor(), [this, sizeWhenPosted, keep = owner_.lock()] {
      if (pending_.size() != sizeWhenPosted && pending_.size() < kEagerFlushBytes && !failure_) {
        postFlush(pending_.size());
        return;
      }
      flushQueued_ = false;
      flush();
    });
  }

  void flush() {
    if (flushing_) return;
    if (pending_.empty() || failure_) {
      runAfterFlush();
      return;
    }
    std::swap(pending_, wire_);
    pending_.clear();
    flushing_ = true;
    asio::async_write(next_, asio::buffer(wire_), [this, keep = owner_.lock()](const error_code& ec, std::size_t) {
      flushing_ = false;
      wire_.clear();
      if (ec && !failure_) {
        failure_ = ec;
        if (onWriteFailed) onWriteFailed(ec);
      }
      if (pending_.empty() || failure_) {
        runAfterFlush();
      } else {
        scheduleFlush();
      }
    });
  }

  template <class F>
  void afterFlush(F&& f) {
    if (failure_ || (!flushing_ && !flushQueued_ && pending_.empty())) {
      f();
      return;
    }
    afterFlush_ = std::forward<F>(f);
    if (!flushing_) scheduleFlush();
  }

  void runAfterFlush() {
    if (!afterFlush_) return;
    auto f = std::exchange(afterFlush_, nullptr);
    f();
  }

  static constexpr std::size_t kEagerFlushBytes = 64 * 1024;

  TlsStream next_;
  std::weak_ptr<void> owner_;
  std::string pending_;  // gathered, not yet on the wire
  std::string wire_;     // being written; stays put until the write ends
  bool flushQueued_ = false;
  bool flushing_ = false;
  error_code failure_;
  std::function<void()> afterFlush_;
};

using Stream = websocket::stream<GatheringStream>;

enum class Phase { Connecting, Open, Closing, Finished };

// One connection attempt and, when it succeeds, the open connection.
struct Connection {
  Connection(asio::io_context& io, ssl::context&& context, WebSocketUrl where, std::uint64_t generation)
      : tls(std::move(context)),
        stream(io, tls),
        resolver(io),
        connectTimer(io),
        keepAliveTimer(io),
        url(std::move(where)),
        gen(generation) {}

  ssl::context tls;  // must outlive the stream
  Stream stream;
  tcp::resolver resolver;
  asio::steady_timer connectTimer;
  asio::steady_timer keepAliveTimer;
  WebSocketUrl url;
  std::uint64_t gen;

  Phase phase = Phase::Connecting;
  bool writing = false;
  bool closeRequested = false;
  std::uint16_t closeCode = 1000;
  std::string closeReason;
  std::string writingText;           // the frame being written; its buffer must stay put until done
  std::deque<std::string> sending;  // frames taken from the socket's queue, in order

  // Keep-alive: frames (data and control) received so far, the count the last tick saw, and since
  // when nothing has come.
  std::uint64_t heard = 0;
  std::uint64_t heardAtTick = 0;
  std::chrono::steady_clock::time_point quietSince;
  bool pinged = false;      // a ping went out in this quiet spell
  bool pingWriting = false;

  beast::flat_buffer readBuffer;
  beast::flat_buffer proxyBuffer;
  std::optional<http::response_parser<http::empty_body>> proxyParser;
  http::request<http::empty_body> proxyRequest;
  websocket::response_type handshakeResponse;

  void hardClose() {
    error_code ignored;
    resolver.cancel();
    connectTimer.cancel();
    keepAliveTimer.cancel();
    beast::get_lowest_layer(stream).shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(stream).close(ignored);
  }
};

class Core : public std::enable_shared_from_this<Core> {
 public:
  Core(WebSocket& owner, const WebSocketOptions& options)
      : io_(NetworkThread::instance().io()), options_(options), proxy_(options.proxy), owner_(&owner) {}

  // --- any thread ---------------------------------------------------------------------------

  void open() {
    std::unique_lock lock(mutex_);
    if (disposed_) {
      lock.unlock();
      Log::warning("websocket: open() after dispose() ignored");
      return;
    }
    const auto now = state_.load();
    if (now == WebSocketState::Connecting || now == WebSocketState::Open) {
      lock.unlock();
      Log::warning("websocket: open() ignored: already connecting or open");
      return;
    }
    state_ = WebSocketState::Connecting;
    outbox_.clear();
    const std::uint64_t gen = ++gen_;
    // Posted under the lock so that the network thread sees open and close in the order they were
    // made, whichever threads made them.
    asio::post(io_, [self = shared_from_this(), gen, proxy = proxy_] { self->startConnect(gen, proxy); });
  }

  void sendText(std::string text) {
    std::unique_lock lock(mutex_);
    if (state_.load() != WebSocketState::Open) {
      const auto now = state_.load();
      lock.unlock();
      Log::warning("websocket: text frame of {} bytes dropped: the socket is {}", text.size(), stateName(now));
      return;
    }
    outbox_.push_back(std::move(text));
    if (!wakePending_) {
      wakePending_ = true;
      asio::post(io_, [self = shared_from_this()] { self->pumpWrites(); });
    }
  }

  void close(std::uint16_t code, std::string reason) {
    std::lock_guard lock(mutex_);
    if (disposed_) return;
    const auto now = state_.load();
    if (now != WebSocketState::Connecting && now != WebSocketState::Open) return;
    state_ = WebSocketState::Closing;
    asio::post(io_, [self = shared_from_this(), gen = gen_, code, reason = std::move(reason)]() mutable {
      self->startClose(gen, code, std::move(reason));
    });
  }

  void dispose() {
    {
      std::lock_guard events(eventMutex_);
      owner_ = nullptr;
    }
    std::lock_guard lock(mutex_);
    if (disposed_) return;
    disposed_ = true;
    ++gen_;
    state_ = WebSocketState::Closed;
    outbox_.clear();
    asio::post(io_, [self = shared_from_this()] { self->teardown(); });
  }

  WebSocketState state() const { return state_.load(); }

  void setProxy(std::optional<HttpProxy> proxy) {
    std::lock_guard lock(mutex_);
    proxy_ = std::move(proxy);
  }

 private:
  static const char* stateName(WebSocketState s) {
    switch (s) {
      case WebSocketState::None: return "not opened";
      case WebSocketState::Connecting: return "connecting";
      case WebSocketState::Open: return "open";
      case WebSocketState::Closing: return "closing";
      case WebSocketState::Closed: return "closed";
    }
    return "?";
  }

  // --- network thread -------------------------------------------------------------------------

  template <class F>
  void emit(F&& f) {
    std::lock_guard events(eventMutex_);
    if (owner_) f(*owner_);
  }

  bool isCurrent(const std::shared_ptr<Connection>& c) const { return c && c == conn_ && c->phase != Phase::Finished; }

  // Ends a connection once: state Closed (when it is still the socket's current one), then the
  // error event when there is one, then closed.
  // Takes the connection by value: it may be the last owner once conn_ is reset.
  void finish(std::shared_ptr<Connection> c, std::uint16_t code, std::string reason, std::optional<std::string> error,
              bool hard) {
    if (!c || c->phase == Phase::Finished) return;
    c->phase = Phase::Finished;
    c->connectTimer.cancel();
    c->keepAliveTimer.cancel();
    if (hard) c->hardClose();
    if (conn_ == c) conn_.reset();
    {
      std::lock_guard lock(mutex_);
      if (c->gen == gen_) {
        state_ = WebSocketState::Closed;
        outbox_.clear();
      }
    }
    if (error) {
      Log::warning("websocket: {}", *error);
      emit([&](WebSocket& o) { o.onError.raise(*error); });
    } else {
      Log::info("websocket: closed {} ({} {})", c->url.endpointText(), code, reason);
    }
    emit([&](WebSocket& o) { o.onClosed.raise(code, reason); });
  }

  void fail(std::shared_ptr<Connection> c, std::string message) {
    finish(std::move(c), kAbnormalClose, message, message, true);
  }

  void startConnect(std::uint64_t gen, std::optional<HttpProxy> proxy) {
    {
      std::lock_guard lock(mutex_);
      if (gen != gen_) return;  // superseded by a later open() or by dispose()
    }
    // An older connection still closing ends now, so its closed event comes before this one's events.
    if (conn_) finish(conn_, kAbnormalClose, "replaced by a new connection", std::nullopt, true);

    std::string problem;
    auto url = parseWebSocketUrl(options_.url, &problem);
    ssl::context tls(ssl::context::tls_client);
    std::optional<asio::ip::address> proxyAddress;
    if (url && !configureTls(tls, problem)) url.reset();
    if (url && proxy) {
      error_code ec;
      proxyAddress = asio::ip::make_address(proxy->host, ec);
      if (ec || proxy->port <= 0 || proxy->port > 65535) {
        problem = "the proxy must be a numeric IP address and a port from 1 to 65535";
        url.reset();
      }
    }
    auto c = std::make_shared<Connection>(io_, std::move(tls), url.value_or(WebSocketUrl{}), gen);
    conn_ = c;
    c->stream.next_layer().keepOwnerAlive(c);
    c->stream.next_layer().onWriteFailed = [weakSelf = weak_from_this(),
                                            weak = std::weak_ptr<Connection>(c)](const error_code& ec) {
      auto self = weakSelf.lock();
      auto conn = weak.lock();
      if (!self || !self->isCurrent(conn)) return;
      self->fail(conn, "sending to " + conn->url.endpointText() + " failed: " + describe(ec));
    };
    if (!url) {
      fail(c, "cannot open the websocket: " + problem);
      return;
    }
    if (!prepareStream(*c, problem)) {
      fail(c, problem);
      return;
    }

    Log::info("websocket: connecting to {}{}{}", c->url.endpointText(), proxy ? " through the proxy " : "",
              proxy ? proxy->host + ":" + std::to_string(proxy->port) : std::string{});

    if (options_.connectTimeout.count() > 0) {
      c->connectTimer.expires_after(options_.connectTimeout);
      c->connectTimer.async_wait([self = shared_from_this(), c](const error_code& ec) {
        if (ec || !self->isCurrent(c) || c->phase != Phase::Connecting) return;
        self->fail(c, "connect timed out after " + std::to_string(self->options_.connectTimeout.count()) + " ms (" +
                          c->url.endpointText() + ")");
      });
    }

    if (proxy) {
      tcp::endpoint endpoint(*proxyAddress, static_cast<std::uint16_t>(proxy->port));
      beast::get_lowest_layer(c->stream).async_connect(endpoint, [self = shared_from_this(), c](const error_code& ec) {
        if (!self->isCurrent(c)) return;
        if (ec) return self->fail(c, "cannot reach the proxy: " + describe(ec));
        self->sendProxyConnect(c);
      });
      return;
    }

    c->resolver.async_resolve(
        c->url.host, std::to_string(c->url.port),
        [self = shared_from_this(), c](const error_code& ec, const tcp::resolver::results_type& results) {
          if (!self->isCurrent(c)) return;
          if (ec) return self->fail(c, "cannot resolve " + c->url.host + ": " + describe(ec));
          asio::async_connect(
              beast::get_lowest_layer(c->stream), results, [self, c](const error_code& ec2, const tcp::endpoint&) {
                if (!self->isCurrent(c)) return;
                if (ec2) return self->fail(c, "cannot connect to " + c->url.endpointText() + ": " + describe(ec2));
                self->startTls(c);
              });
        });
  }

  bool configureTls(ssl::context& tls, std::string& problem) {
    error_code ec;
    tls.set_verify_mode(ssl::verify_peer, ec);
    if (ec) {
      problem = "cannot turn on certificate verification: " + describe(ec);
      return false;
    }
    tls.set_default_verify_paths(ec);
    if (ec) Log::warning("websocket: the system's CA store could not be loaded: {}", describe(ec));
    if (!options_.caFile.empty()) {
      tls.load_verify_file(options_.caFile, ec);
      if (ec) {
        problem = "cannot load the CA file " + options_.caFile + ": " + describe(ec);
        return false;
      }
    }
    return true;
  }

  // SNI, the expected peer name for the certificate check, and the websocket's options.
  bool prepareStream(Connection& c, std::string& problem) {
    SSL* native = c.stream.next_layer().next_layer().native_handle();
    X509_VERIFY_PARAM* param = SSL_get0_param(native);
    if (c.url.hostIsIpAddress) {
      // No SNI for address literals; the certificate must name the address in its IP entries.
      if (X509_VERIFY_PARAM_set1_ip_asc(param, c.url.host.c_str()) != 1) {
        problem = "cannot set the expected certificate address";
        return false;
      }
    } else {
      if (SSL_set_tlsext_host_name(native, c.url.host.c_str()) != 1) {
        problem = "cannot set the TLS server name for " + c.url.host;
        return false;
      }
      X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
      if (X509_VERIFY_PARAM_set1_host(param, c.url.host.c_str(), 0) != 1) {
        problem = "cannot set the expected certificate host name";
        return false;
      }
    }

    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout =
        options_.connectTimeout.count() > 0
            ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(options_.connectTimeout)
            : std::chrono::steady_clock::duration(std::chrono::seconds(30));
    // Keep-alive is ours (keepAliveTick): the websocket's own idle timer would be re-armed on every
    // frame read.
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    c.stream.set_option(timeouts);
    c.stream.control_callback([conn = &c](websocket::frame_type, beast::string_view) { ++conn->heard; });
    c.stream.set_option(websocket::stream_base::decorator(
        [](websocket::request_type& request) { request.erase(http::field::user_agent); }));
    return true;
  }

  void sendProxyConnect(const std::shared_ptr<Connection>& c) {
    const std::string target = c->url.authority(true);
    c->proxyRequest = http::request<http::empty_body>(http::verb::connect, target, 11);
    c->proxyRequest.set(http::field::host, target);
    http::async_write(beast::get_lowest_layer(c->stream), c->proxyRequest,
                      [self = shared_from_this(), c](const error_code& ec, std::size_t) {
                        if (!self->isCurrent(c)) return;
                        if (ec) return self->fail(c, "cannot send CONNECT to the proxy: " + describe(ec));
                        self->readProxyReply(c);
                      });
  }

  void readProxyReply(const std::shared_ptr<Connection>& c) {
    c->proxyParser.emplace();
    c->proxyParser->skip(true);  // a reply to CONNECT has no body: the tunnel follows the header
    c->proxyParser->header_limit(16 * 1024);
    http::async_read_header(beast::get_lowest_layer(c->stream), c->proxyBuffer, *c->proxyParser,
                            [self = shared_from_this(), c](const error_code& ec, std::size_t) {
                              if (!self->isCurrent(c)) return;
                              if (ec) return self->fail(c, "no valid reply from the proxy: " + describe(ec));
                              const auto& reply = c->proxyParser->get();
                              const unsigned status = reply.result_int();
                              if (status < 200 || status > 299) {
                                return self->fail(c, "the proxy refused CONNECT " + c->url.endpointText() + ": " +
                                                         std::to_string(status) + " " + std::string(reply.reason()));
                              }
                              if (c->proxyBuffer.size() != 0) {
                                return self->fail(c, "the proxy sent data before the TLS handshake");
                              }
                              self->startTls(c);
                            });
  }

  void startTls(const std::shared_ptr<Connection>& c) {
    c->stream.next_layer().next_layer().async_handshake(
        ssl::stream_base::client, [self = shared_from_this(), c](const error_code& ec) {
          if (!self->isCurrent(c)) return;
          if (ec) {
            SSL* native = c->stream.next_layer().next_layer().native_handle();
            if (isCertificateFailure(native)) {
              const long result = SSL_get_verify_result(native);
              return self->fail(c, "certificate verification failed for " + c->url.endpointText() + ": " +
                                       X509_verify_cert_error_string(result));
            }
            return self->fail(c, "TLS handshake with " + c->url.endpointText() + " failed: " + describe(ec));
          }
          self->startWebSocketHandshake(c);
        });
  }

  void startWebSocketHandshake(const std::shared_ptr<Connection>& c) {
    c->stream.async_handshake(
        c->handshakeResponse, c->url.authority(), c->url.target, [self = shared_from_this(), c](const error_code& ec) {
          if (!self->isCurrent(c)) return;
          if (ec) {
            std::string message = "websocket handshake with " + c->url.endpointText() + " failed: ";
            if (c->handshakeResponse.result_int() != 0 && c->handshakeResponse.result_int() != 101) {
              message += "HTTP " + std::to_string(c->handshakeResponse.result_int()) + " " +
                         std::string(c->handshakeResponse.reason());
            } else {
              message += describe(ec);
            }
            return self->fail(c, message);
          }
          self->opened(c);
        });
  }

  void opened(const std::shared_ptr<Connection>& c) {
    c->connectTimer.cancel();
    c->phase = Phase::Open;
    bool closeWaiting = false;
    {
      std::lock_guard lock(mutex_);
      if (c->gen != gen_) return;
      if (state_ == WebSocketState::Connecting) {
        state_ = WebSocketState::Open;
      } else {
        closeWaiting = state_ == WebSocketState::Closing;
      }
    }
    if (closeWaiting) return;  // close() was called meanwhile; its posted task ends the attempt
    Log::info("websocket: open {}", c->url.endpointText());
    emit([](WebSocket& o) { o.onOpened.raise(); });
    if (!isCurrent(c)) return;
    readNext(c);
    startKeepAlive(c);
    pumpWrites();
  }

  // A ping after keepAlivePing without anything received; a peer silent for two intervals is given
  // up. The timer ticks four times an interval and is never re-armed by traffic.
  std::chrono::steady_clock::duration keepAliveTickPeriod() const {
    return std::max<std::chrono::steady_clock::duration>(options_.keepAlivePing / 4, std::chrono::milliseconds(1));
  }

  void startKeepAlive(const std::shared_ptr<Connection>& c) {
    if (options_.keepAlivePing.count() <= 0) return;
    c->quietSince = std::chrono::steady_clock::now();
    c->heardAtTick = c->heard;
    c->keepAliveTimer.expires_after(keepAliveTickPeriod());
    c->keepAliveTimer.async_wait([self = shared_from_this(), c](const error_code& ec) {
      if (!ec) self->keepAliveTick(c);
    });
  }

  void keepAliveTick(const std::shared_ptr<Connection>& c) {
    if (!isCurrent(c) || c->phase != Phase::Open) return;
    const auto now = std::chrono::steady_clock::now();
    if (c->heard != c->heardAtTick) {
      c->heardAtTick = c->heard;
      c->quietSince = now;
      c->pinged = false;
    }
    const auto quiet = now - c->quietSince;
    if (quiet >= options_.keepAlivePing * 2) {
      return fail(c, "connection to " + c->url.endpointText() + " timed out: nothing received for " +
                         std::to_string(options_.keepAlivePing.count() * 2) + " ms");
    }
    if (quiet >= options_.keepAlivePing && !c->pinged && !c->pingWriting) {
      c->pinged = true;
      c->pingWriting = true;
      // A failed ping shows as a failed read or write; nothing to do here.
      c->stream.async_ping({}, [c](const error_code&) { c->pingWriting = false; });
    }
    c->keepAliveTimer.expires_at(c->keepAliveTimer.expiry() + keepAliveTickPeriod());
    c->keepAliveTimer.async_wait([self = shared_from_this(), c](const error_code& ec) {
      if (!ec) self->keepAliveTick(c);
    });
  }

  void readNext(const std::shared_ptr<Connection>& c) {
    c->stream.async_read(c->readBuffer, [self = shared_from_this(), c](const error_code& ec, std::size_t) {
      if (!self->isCurrent(c)) return;
      if (ec) return self->readFailed(c, ec);
      ++c->heard;
      const auto data = c->readBuffer.cdata();
      const auto* bytes = static_cast<const char*>(data.data());
      if (c->stream.got_text()) {
        std::string text(bytes, data.size());
        c->readBuffer.consume(c->readBuffer.size());
        self->emit([&](WebSocket& o) { o.onText.raise(std::move(text)); });
      } else {
        std::vector<std::uint8_t> binary(bytes, bytes + data.size());
        c->readBuffer.consume(c->readBuffer.size());
        self->emit([&](WebSocket& o) { o.onBinary.raise(std::move(binary)); });
      }
      if (self->isCurrent(c)) self->readNext(c);
    });
  }

  void readFailed(const std::shared_ptr<Connection>& c, const error_code& ec) {
    if (ec == websocket::error::closed) {
      // The peer's close frame: the closing handshake is done, whoever started it.
      const auto& why = c->stream.reason();
      std::uint16_t code = why.code != 0 ? static_cast<std::uint16_t>(why.code) : c->closeCode;
      std::string reason(why.reason.data(), why.reason.size());
      finish(c, code, std::move(reason), std::nullopt, false);
      return;
    }
    if (c->phase == Phase::Closing) return;  // the close operation reports how the closing ended
    fail(c, "connection to " + c->url.endpointText() + " lost: " + describe(ec));
  }

  void pumpWrites() {
    {
      std::lock_guard lock(mutex_);
      wakePending_ = false;
    }
    auto c = conn_;
    if (!isCurrent(c) || c->phase != Phase::Open || c->writing) return;
    writeNext(c);
  }

  void writeNext(const std::shared_ptr<Connection>& c) {
    if (c->sending.empty()) {
      // Takes every queued frame under one lock; they are written one after another below.
      std::lock_guard lock(mutex_);
      if (c->gen == gen_) std::swap(c->sending, outbox_);
    }
    if (!c->sending.empty()) {
      c->writingText = std::move(c->sending.front());
      c->sending.pop_front();
      c->writing = true;
    }
    if (!c->writing) {
      if (c->closeRequested) beginClosingHandshake(c);
      return;
    }
    c->stream.text(true);
    c->stream.async_write(asio::buffer(c->writingText),
                          [self = shared_from_this(), c](const error_code& ec, std::size_t) {
                            c->writing = false;
                            if (!self->isCurrent(c)) return;
                            if (ec)
                              return self->fail(c, "sending to " + c->url.endpointText() + " failed: " + describe(ec));
                            self->writeNext(c);
                          });
  }

  void startClose(std::uint64_t gen, std::uint16_t code, std::string reason) {
    auto c = conn_;
    if (!isCurrent(c) || c->gen != gen) return;
    if (c->phase == Phase::Connecting) {
      finish(c, code, std::move(reason), std::nullopt, true);
      return;
    }
    if (c->closeRequested) return;
    c->closeRequested = true;
    c->closeCode = code;
    c->closeReason = std::move(reason);
    // Frames queued before close() go out first; the close frame follows the last of them.
    if (!c->writing) writeNext(c);
  }

  void beginClosingHandshake(const std::shared_ptr<Connection>& c) {
    if (c->phase != Phase::Open) return;
    c->phase = Phase::Closing;
    websocket::close_reason why(static_cast<websocket::close_code>(c->closeCode), c->closeReason.substr(0, 123));
    c->stream.async_close(why, [self = shared_from_this(), c](const error_code& ec) {
      if (!self->isCurrent(c)) return;
      if (ec) {
        Log::warning("websocket: closing {} did not finish cleanly: {}", c->url.endpointText(), describe(ec));
        self->finish(c, c->closeCode, c->closeReason, std::nullopt, true);
        return;
      }
      const auto& peer = c->stream.reason();
      const std::uint16_t code = peer.code != 0 ? static_cast<std::uint16_t>(peer.code) : c->closeCode;
      std::string reason = peer.code != 0 ? std::string(peer.reason.data(), peer.reason.size()) : c->closeReason;
      self->finish(c, code, std::move(reason), std::nullopt, false);
    });
  }

  void teardown() {
    if (auto c = std::exchange(conn_, nullptr)) {
      c->phase = Phase::Finished;
      c->hardClose();
    }
  }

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
  std::optional<HttpProxy> proxy_;

  // Held while an event is raised; dispose() takes it to clear the owner.
  std::recursive_mutex eventMutex_;
  WebSocket* owner_;

  std::shared_ptr<Connection> conn_;  // network thread only
};

class TlsWebSocket final : public WebSocket {
 public:
  explicit TlsWebSocket(const WebSocketOptions& options) : core_(std::make_shared<Core>(*this, options)) {}
  ~TlsWebSocket() override { core_->dispose(); }

  void open() override { core_->open(); }
  void sendText(std::string text) override { core_->sendText(std::move(text)); }
  void close(std::uint16_t code, std::string reason) override { core_->close(code, std::move(reason)); }
  void dispose() override { core_->dispose(); }
  WebSocketState state() const override { return core_->state(); }
  void setProxy(std::optional<HttpProxy> proxy) override { core_->setProxy(std::move(proxy)); }

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace

std::unique_ptr<WebSocket> makeTlsWebSocket(const WebSocketOptions& options) {
  return std::make_unique<TlsWebSocket>(options);
}

}  // namespace tess::net
