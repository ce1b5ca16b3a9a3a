// Setting a TLS websocket connection up, on the network thread: the address and the shared TLS
// context, then resolve and TCP connect (or TCP to the proxy and its CONNECT tunnel), the TLS
// handshake with the certificate check, and the websocket handshake. Any step that fails ends the
// attempt with an error event naming the step, then closed.

#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "platform/core/log.h"
#include "platform/net/tls_client_context.h"
#include "platform/net/websocket_core.h"

namespace tess::net::tls_websocket {
namespace {

// OpenSSL keeps X509_V_OK as the verify result until the check of the peer's certificate fails. A
// handshake that broke for another reason, such as a dropped TCP connection, therefore gives false
// here and gets the general message in startTls.
bool isCertificateFailure(SSL* ssl) { return ssl != nullptr && SSL_get_verify_result(ssl) != X509_V_OK; }

}  // namespace

void Core::startConnect(std::uint64_t gen, std::optional<HttpProxy> proxy) {
  {
    // The lock covers only the comparison, because finish and fail below raise events and mutex_
    // is never held during those.
    std::lock_guard lock(mutex_);
    if (gen != gen_) return;  // superseded by a later open() or by dispose()
  }
  // An older connection still closing ends now, so its closed event comes before this one's events.
  if (conn_) finish(conn_, kAbnormalClose, "replaced by a new connection", std::nullopt, true);

  // From here on an empty url marks a failed preparation and problem holds the reason. Both are
  // reported by one check, after the Connection exists.
  std::string problem;
  auto url = parseWebSocketUrl(options_.url, &problem);
  std::shared_ptr<ssl::context> tls;
  if (url) {
    tls = clientTlsContext(options_.caFile, problem);
    if (!tls) url.reset();
  }
  std::optional<asio::ip::address> proxyAddress;
  if (url && proxy) {
    error_code ec;
    // make_address parses literals and does no lookup, so a name such as "localhost" is refused.
    // The port range matters for the later cast to 16 bits, where 65536 would turn into 0.
    proxyAddress = asio::ip::make_address(proxy->host, ec);
    if (ec || proxy->port <= 0 || proxy->port > 65535) {
      problem = "the proxy must be a numeric IP address and a port from 1 to 65535";
      url.reset();
    }
  }
  auto c = std::make_shared<Connection>(io_, tls ? tls : untrustingTlsContext(), url.value_or(WebSocketUrl{}), gen);
  conn_ = c;
  {
    std::lock_guard made(madeMutex_);
    // Expired entries are dropped at each attempt, so a socket that reconnects often does not grow
    // the list.
    std::erase_if(made_, [](const std::weak_ptr<Connection>& w) { return w.expired(); });
    made_.push_back(c);
  }
  // The stream is a member of the Connection, so it gets only a weak reference to its owner; a
  // shared one would be a cycle that never frees either. The callback below holds weak pointers
  // for the same reason, and isCurrent turns a null one away.
  c->stream.next_layer().keepOwnerAlive(c);
  c->stream.next_layer().onWriteFailed = [weakSelf = weak_from_this(),
                                          weak = std::weak_ptr<Connection>(c)](const error_code& ec) {
    auto self = weakSelf.lock();
    auto conn = weak.lock();
    if (self && self->isCurrent(conn)) self->writeFailed(conn, ec);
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

  // One timer spans every step from the resolve to the websocket handshake. A timeout of zero
  // means no such limit.
  if (options_.connectTimeout.count() > 0) {
    c->connectTimer.expires_after(options_.connectTimeout);
    c->connectTimer.async_wait([self = shared_from_this(), c](const error_code& ec) {
      // Cancelling the timer cannot recall a completion that is already queued with no error. The
      // phase check keeps such a late one from failing a connection that has just opened.
      if (ec || !self->isCurrent(c) || c->phase != Phase::Connecting) return;
      self->fail(c, "connect timed out after " + std::to_string(self->options_.connectTimeout.count()) + " ms (" +
                        c->url.endpointText() + ")");
    });
  }

  if (proxy) {
    tcp::endpoint endpoint(*proxyAddress, static_cast<std::uint16_t>(proxy->port));
    beast::get_lowest_layer(c->stream).async_connect(endpoint, [self = shared_from_this(), c](const error_code& ec) {
      // The check comes before ec is looked at, so an operation aborted because its connection
      // ended does not report a second failure. The other completions of the set-up keep this
      // order.
      if (!self->isCurrent(c)) return;
      if (ec) return self->fail(c, "cannot reach the proxy: " + ec.message());
      self->sendProxyConnect(c);
    });
    return;
  }

  // Only a direct connection resolves the host here; through a proxy the name is passed on in the
  // CONNECT request.
  c->resolver.async_resolve(
      c->url.host, std::to_string(c->url.port),
      [self = shared_from_this(), c](const error_code& ec, const tcp::resolver::results_type& results) {
        if (!self->isCurrent(c)) return;
        if (ec) return self->fail(c, "cannot resolve " + c->url.host + ": " + ec.message());
        // The addresses are tried in turn until one accepts, so ec2 is set only when none did, and
        // it tells of the last one tried.
        asio::async_connect(
            beast::get_lowest_layer(c->stream), results, [self, c](const error_code& ec2, const tcp::endpoint&) {
              if (!self->isCurrent(c)) return;
              if (ec2) return self->fail(c, "cannot connect to " + c->url.endpointText() + ": " + ec2.message());
              self->startTls(c);
            });
      });
}

// SNI, the expected peer name for the certificate check (set on this connection's TLS object, not
// on the shared context), and the websocket's options.
bool Core::prepareStream(Connection& c, std::string& problem) {
  // The first next_layer() is the gathering stream, the second the TLS stream inside it.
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
    // A certificate label that is wholly "*" may still match, but one with a partial wildcard,
    // such as "w*", may not.
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // Length 0 makes OpenSSL measure the string itself. The name check becomes part of the
    // certificate verification, whose result startTls reads.
    if (X509_VERIFY_PARAM_set1_host(param, c.url.host.c_str(), 0) != 1) {
      problem = "cannot set the expected certificate host name";
      return false;
    }
  }

  websocket::stream_base::timeout timeouts{};
  // This limit starts with the websocket handshake, connectTimer with the whole attempt. With 5000
  // ms, if TCP and TLS took 3 s, the handshake has 2 s left before connectTimer ends it. With 0
  // there is no connectTimer, and the 30 s here still bound the handshake.
  timeouts.handshake_timeout =
      options_.connectTimeout.count() > 0
          ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(options_.connectTimeout)
          : std::chrono::steady_clock::duration(std::chrono::seconds(30));
  // Keep-alive is ours (keepAliveTick): the websocket's own idle timer would be re-armed on every
  // frame read.
  timeouts.idle_timeout = websocket::stream_base::none();
  timeouts.keep_alive_pings = false;
  c.stream.set_option(timeouts);
  c.stream.read_message_max(kMaxIncomingMessageBytes);
  // The raw pointer is enough because the callback is stored in the stream, which the Connection
  // owns. Beast calls it from within read operations, so control frames are counted only while a
  // read is running.
  c.stream.control_callback([conn = &c](websocket::frame_type kind, beast::string_view) {
    ++conn->heard;
    if (kind == websocket::frame_type::close) conn->peerSentClose = true;
  });
  c.stream.set_option(websocket::stream_base::decorator(
      [](websocket::request_type& request) { request.erase(http::field::user_agent); }));
  return true;
}

void Core::sendProxyConnect(const std::shared_ptr<Connection>& c) {
  const std::string target = c->url.authority(true);
  // The request is kept in the Connection because async_write refers to it until it completes; a
  // local would be gone by then. The 11 stands for HTTP/1.1.
  c->proxyRequest = http::request<http::empty_body>(http::verb::connect, target, 11);
  c->proxyRequest.set(http::field::host, target);
  http::async_write(beast::get_lowest_layer(c->stream), c->proxyRequest,
                    [self = shared_from_this(), c](const error_code& ec, std::size_t) {
                      if (!self->isCurrent(c)) return;
                      if (ec) return self->fail(c, "cannot send CONNECT to the proxy: " + ec.message());
                      self->readProxyReply(c);
                    });
}

void Core::readProxyReply(const std::shared_ptr<Connection>& c) {
  c->proxyParser.emplace();
  c->proxyParser->skip(true);  // a reply to CONNECT has no body: the tunnel follows the header
  // A longer header fails the read and is reported as no valid reply, which bounds what a proxy
  // can make this side buffer.
  c->proxyParser->header_limit(16 * 1024);
  http::async_read_header(beast::get_lowest_layer(c->stream), c->proxyBuffer, *c->proxyParser,
                          [self = shared_from_this(), c](const error_code& ec, std::size_t) {
                            if (!self->isCurrent(c)) return;
                            if (ec) return self->fail(c, "no valid reply from the proxy: " + ec.message());
                            const auto& reply = c->proxyParser->get();
                            const unsigned status = reply.result_int();
                            // Any 2xx status opens the tunnel. A 407, for example, ends the
                            // attempt with the number and the proxy's reason phrase in the
                            // message.
                            if (status < 200 || status > 299) {
                              return self->fail(c, "the proxy refused CONNECT " + c->url.endpointText() + ": " +
                                                       std::to_string(status) + " " + std::string(reply.reason()));
                            }
                            // In TLS the client speaks first, so nothing should follow the header
                            // yet. Bytes left in proxyBuffer would also be lost to the TLS stream,
                            // which reads from the socket itself.
                            if (c->proxyBuffer.size() != 0) {
                              return self->fail(c, "the proxy sent data before the TLS handshake");
                            }
                            self->startTls(c);
                          });
}

void Core::startTls(const std::shared_ptr<Connection>& c) {
  c->stream.next_layer().next_layer().async_handshake(
      ssl::stream_base::client, [self = shared_from_this(), c](const error_code& ec) {
        if (!self->isCurrent(c)) return;
        if (ec) {
          SSL* native = c->stream.next_layer().next_layer().native_handle();
          // The verify result names the actual cause, such as an expired certificate, where ec
          // gives only a general handshake error.
          if (isCertificateFailure(native)) {
            const long result = SSL_get_verify_result(native);
            return self->fail(c, "certificate verification failed for " + c->url.endpointText() + ": " +
                                     X509_verify_cert_error_string(result));
          }
          return self->fail(c, "TLS handshake with " + c->url.endpointText() + " failed: " + ec.message());
        }
        self->startWebSocketHandshake(c);
      });
}

void Core::startWebSocketHandshake(const std::shared_ptr<Connection>& c) {
  c->stream.async_handshake(
      c->handshakeResponse, c->url.authority(), c->url.target, [self = shared_from_this(), c](const error_code& ec) {
        if (!self->isCurrent(c)) return;
        if (ec) {
          std::string message = "websocket handshake with " + c->url.endpointText() + " failed: ";
          // A refusal such as 403 is told by its HTTP status. After a 101 the status explains
          // nothing, for instance when the accept key is wrong, so the text of ec is used.
          if (c->handshakeResponse.result_int() != 0 && c->handshakeResponse.result_int() != 101) {
            message += "HTTP " + std::to_string(c->handshakeResponse.result_int()) + " " +
                       std::string(c->handshakeResponse.reason());
          } else {
            message += ec.message();
          }
          return self->fail(c, message);
        }
        self->opened(c);
      });
}

void Core::opened(const std::shared_ptr<Connection>& c) {
  c->connectTimer.cancel();
  c->phase = Phase::Open;
  bool closeWaiting = false;
  {
    std::lock_guard lock(mutex_);
    if (c->gen != gen_) return;
    // Only Connecting may become Open. A close() from another thread may have set Closing already,
    // and overwriting that would show the socket as open again.
    if (state_ == WebSocketState::Connecting) {
      state_ = WebSocketState::Open;
    } else {
      closeWaiting = state_ == WebSocketState::Closing;
    }
  }
  if (closeWaiting) return;  // close() was called meanwhile; its posted task ends the attempt
  Log::info("websocket: open {}", c->url.endpointText());
  emit("websocket: a handler of the opened event", [](WebSocket& o) { o.onOpened.raise(); });
  // The handler ran the owner's code, which may have ended this connection. Reading starts only
  // after the event, so no text can arrive ahead of it.
  if (!isCurrent(c)) return;
  readNext(c);
  startKeepAlive(c);
  // Sends texts queued since the state became Open, for instance by the opened handler itself.
  pumpWrites();
}

}  // namespace tess::net::tls_websocket
