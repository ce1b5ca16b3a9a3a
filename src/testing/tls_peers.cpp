/*
 * Runs loopback network peers for TLS tests: certificates made in memory, a websocket server
 * driven by the text it receives, a CONNECT proxy and a listener that never answers. The server
 * and the proxy each own an io_context thread, and their accept loops and sessions are coroutines
 * on it, while a test calls the public methods from its own thread. What the coroutines record
 * crosses between the threads only through a monitor, whose waits let a test block until a count
 * is reached. The kernel picks the ports, so a peer is built first and then asked for its port.
 */
#include "testing/tls_peers.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <array>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace tess::testing::tls {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

// ---- certificates -----------------------------------------------------------------------------

// A key and its certificate as OpenSSL holds them.
struct Issued {
  std::shared_ptr<EVP_PKEY> key;
  std::shared_ptr<X509> cert;
};

// The pointer from BIO_get_mem_data still belongs to the BIO, so the bytes are copied out before
// the caller frees it.
std::string drain(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<std::size_t>(size));
}

KeyAndCert inPem(const Issued& issued) {
  KeyAndCert out;
  std::unique_ptr<BIO, decltype(&BIO_free)> cert(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_X509(cert.get(), issued.cert.get());
  out.cert = drain(cert.get());
  std::unique_ptr<BIO, decltype(&BIO_free)> key(BIO_new(BIO_s_mem()), BIO_free);
  // The null cipher writes the key unencrypted, so loading it needs no password.
  PEM_write_bio_PrivateKey(key.get(), issued.key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  out.key = drain(key.get());
  return out;
}

// X509_add_ext stores a copy, so the extension made here is freed here; the -1 appends it after
// those already present.
void addExtension(X509* cert, X509V3_CTX* ctx, int nid, const char* value) {
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
  if (!ext) throw std::runtime_error(std::string("test certificate: the extension \"") + value + "\" cannot be made");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A CA when `issuer` is null, else a server certificate for `altNames` signed by the issuer.
Issued makeCertificate(const std::string& commonName, const Issued* issuer, const std::string& altNames = {}) {
  // Gives each certificate a serial of its own, as one issuer must not use a serial twice: the
  // first Pki gets 1 and 2 for its CAs and 3 to 5 for the server certificates.
  static long serial = 1;
  Issued out;
  out.key.reset(EVP_EC_gen("P-256"), EVP_PKEY_free);
  out.cert.reset(X509_new(), X509_free);
  X509* x = out.cert.get();
  // The field counts from zero, so 2 means X.509 v3, the version that may carry extensions.
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
  // Validity starts an hour in the past, so a slightly different clock still accepts the
  // certificate, and ends 24 hours from now.
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
  X509_set_pubkey(x, out.key.get());
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                             -1, 0);
  // A CA names itself as issuer, so its own subject must be filled in before this line.
  X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer->cert.get()) : name);

  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The context tells the extension code where to look: "hash" is computed from the subject's
  // public key, which must already be set, and "keyid" is copied from the issuer's subject key
  // identifier, which is why a CA gets one below.
  X509V3_set_ctx(&ctx, issuer ? issuer->cert.get() : x, x, nullptr, nullptr, 0);
  if (!issuer) {
    addExtension(x, &ctx, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(x, &ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(x, &ctx, NID_subject_key_identifier, "hash");
  } else {
    addExtension(x, &ctx, NID_basic_constraints, "CA:FALSE");
    addExtension(x, &ctx, NID_ext_key_usage, "serverAuth");
    addExtension(x, &ctx, NID_authority_key_identifier, "keyid");
    addExtension(x, &ctx, NID_subject_alt_name, altNames.c_str());
  }
  // Signing comes last because the signature covers all the fields and extensions set above; a
  // later change would invalidate it.
  X509_sign(x, issuer ? issuer->key.get() : out.key.get(), EVP_sha256());
  return out;
}

// ---- peers ------------------------------------------------------------------------------------

// Runs an io_context on a thread of its own; stops and joins on destruction.
class PeerThread {
 public:
  // The members are built in declaration order, so the loop and its work guard exist before the
  // thread starts. Without the guard, run() could return at once, before the owner has spawned its
  // accept loop.
  PeerThread() : work_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {}
  ~PeerThread() { stop(); }
  // Stops the loop first, so the owner's members can go while no handler runs.
  void stop() {
    // The owner's destructor calls stop() and ~PeerThread calls it again; the second call finds
    // nothing to join.
    if (!thread_.joinable()) return;
    work_.reset();
    // Dropping the guard is not enough, as a pending accept also keeps run() busy; stop() makes it
    // return with operations still outstanding.
    io_.stop();
    thread_.join();
  }
  asio::io_context& io() { return io_; }

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
};

}  // namespace

struct EchoServer::Impl {
  explicit Impl(const KeyAndCert& cert) : tls_(ssl::context::tls_server), acceptor_(thread_.io()) {
    tls_.use_certificate_chain(asio::buffer(cert.certPem()));
    tls_.use_private_key(asio::buffer(cert.keyPem()), ssl::context::pem);
    acceptor_.open(tcp::v4());
    acceptor_.bind({asio::ip::make_address("127.0.0.1"), 0});
    acceptor_.listen();
    asio::co_spawn(thread_.io(), acceptLoop(), asio::detached);
  }
  // The members declared after thread_ are destroyed before it, so the loop has to be halted here,
  // while everything its handlers use is still alive.
  ~Impl() { thread_.stop(); }

  Monitor monitor;
  using Ws = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

  asio::awaitable<void> acceptLoop() {
    for (;;) {
      tcp::socket socket = co_await acceptor_.async_accept(asio::use_awaitable);
      asio::co_spawn(thread_.io(), session(std::move(socket)), asio::detached);
    }
  }

  // Serves one connection: TLS handshake, websocket upgrade, then a loop in which the text of each
  // message selects the reply and unrecognised text is echoed. A bad number after a prefix throws
  // and ends only this connection.
  asio::awaitable<void> session(tcp::socket socket) {
    auto ws = std::make_shared<Ws>(std::move(socket), tls_);
    try {
      co_await ws->next_layer().async_handshake(ssl::stream_base::server, asio::use_awaitable);
      // The name the client asked for is known once the handshake is done; the pointer belongs to
      // the TLS session, so it is copied into seen_ later.
      const char* sni = SSL_get_servername(ws->next_layer().native_handle(), TLSEXT_NAMETYPE_host_name);
      beast::flat_buffer buffer;
      http::request<http::string_body> request;
      // The upgrade request is read by hand so that its target and headers can be recorded;
      // async_accept then answers that same request.
      co_await http::async_read(ws->next_layer(), buffer, request, asio::use_awaitable);
      // Control frames are handled inside a read, so pings are counted only while this session is
      // reading.
      ws->control_callback([this](websocket::frame_type kind, beast::string_view) {
        if (kind == websocket::frame_type::ping) monitor.update([&] { ++seen_.pings; });
      });
      co_await ws->async_accept(request, asio::use_awaitable);
      monitor.update([&] {
        ++seen_.accepted;
        seen_.sni = sni ? sni : "";
        seen_.target = std::string(request.target());
        seen_.userAgent = request.count(http::field::user_agent) != 0;
      });
      for (;;) {
        beast::flat_buffer frame;
        co_await ws->async_read(frame, asio::use_awaitable);
        std::string text = beast::buffers_to_string(frame.data());
        monitor.update([&] { seen_.received.push_back(text); });
        // "close:1001" closes with code 1001 and waits for the client's close frame. "closehard:"
        // does not match here, as its sixth character is not a colon.
        if (text.rfind("close:", 0) == 0) {
          const auto code = static_cast<std::uint16_t>(std::stoi(text.substr(6)));
          co_await ws->async_close(websocket::close_reason(static_cast<websocket::close_code>(code), "bye"),
                                   asio::use_awaitable);
          break;
        }
        if (text.rfind("twice:", 0) == 0) {
          ws->text(true);
          co_await ws->async_write(asio::buffer(text.substr(6)), asio::use_awaitable);
          co_await ws->async_write(asio::buffer(text.substr(6)), asio::use_awaitable);
          continue;
        }
        if (text.rfind("binary:", 0) == 0) {
          ws->binary(true);
          co_await ws->async_write(asio::buffer(text.substr(7)), asio::use_awaitable);
          continue;
        }
        if (text.rfind("blob:", 0) == 0) {
          ws->binary(true);
          co_await ws->async_write(asio::buffer(std::string(std::stoul(text.substr(5)), 'x')), asio::use_awaitable);
          continue;
        }
        if (text == "badutf8") {
          // C3 opens a two-byte UTF-8 sequence but 28 cannot continue it, so the client receives a
          // text frame with invalid text.
          co_await writeRaw(*ws, std::string("\x81\x02\xc3\x28", 4));  // FIN text frame, 2 bytes: C3 28
          continue;
        }
        if (text.rfind("closehard:", 0) == 0) {
          const std::string rest = text.substr(10);
          const auto code = static_cast<std::uint16_t>(std::stoi(rest.substr(0, rest.find(':'))));
          const std::string reason = rest.substr(rest.find(':') + 1);
          // The close frame is built by hand: "closehard:1008:policy" gives 88 08 03 F0 and then
          // "policy", where 08 is two code bytes plus six of reason. The length must fit a control
          // frame's 125 bytes, so a reason may have at most 123.
          std::string frame{'\x88', static_cast<char>(2 + reason.size()), static_cast<char>(code >> 8),
                            static_cast<char>(code & 0xff)};
          co_await writeRaw(*ws, frame + reason);
          // Closes the TCP socket at once, with neither a wait for the client's close frame nor a
          // TLS shutdown.
          beast::get_lowest_layer(*ws).socket().close();
          break;
        }
        if (text == "drop") {
          beast::get_lowest_layer(*ws).socket().close();
          break;
        }
        if (text == "mute") {
          muted_.push_back(ws);  // kept open, never read again
          // Returns past the count at the end, so a muted connection never adds to `ended`.
          co_return;
        }
        // The text or binary mode stays set on the stream, so it is chosen again before an echo;
        // otherwise one after "binary:" would go out as binary.
        ws->text(true);
        co_await ws->async_write(asio::buffer(text), asio::use_awaitable);
      }
    } catch (const std::exception&) {
      // The client went away or failed the handshake: the tests look at the client's side.
    }
    monitor.update([&] { ++seen_.ended; });
  }

  // Bytes straight into TLS, past the websocket's own checks (a server's frames are not masked).
  static asio::awaitable<void> writeRaw(Ws& ws, std::string bytes) {
    co_await asio::async_write(ws.next_layer(), asio::buffer(bytes), asio::use_awaitable);
  }

  // Declared before the acceptor and the muted streams, so the io_context they are bound to is
  // destroyed after them.
  PeerThread thread_;
  ssl::context tls_;
  tcp::acceptor acceptor_;
  // Holding the pointer keeps the socket open after its session coroutine has returned.
  std::vector<std::shared_ptr<Ws>> muted_;
  EchoServer::Seen seen_;
};

struct ConnectProxy::Impl {
  explicit Impl(bool refuse) : refuse_(refuse), acceptor_(thread_.io()) {
    acceptor_.open(tcp::v4());
    acceptor_.bind({asio::ip::make_address("127.0.0.1"), 0});
    acceptor_.listen();
    asio::co_spawn(thread_.io(), acceptLoop(), asio::detached);
  }
  ~Impl() { thread_.stop(); }

  asio::awaitable<void> acceptLoop() {
    for (;;) {
      tcp::socket socket = co_await acceptor_.async_accept(asio::use_awaitable);
      asio::co_spawn(thread_.io(), tunnel(std::make_shared<tcp::socket>(std::move(socket))), asio::detached);
    }
  }

  // Reads the request head, records its first line, then either refuses or connects and hands both
  // sockets to two pumps. A malformed line or a failed connect throws, and the client is dropped
  // without a reply.
  asio::awaitable<void> tunnel(std::shared_ptr<tcp::socket> client) {
    try {
      std::string head;
      const std::size_t size =
          co_await asio::async_read_until(*client, asio::dynamic_buffer(head), "\r\n\r\n", asio::use_awaitable);
      const std::string line = head.substr(0, head.find("\r\n"));
      monitor_.update([&] { lines_.push_back(line); });
      if (refuse_) {
        co_await asio::async_write(*client, asio::buffer(std::string("HTTP/1.1 403 Forbidden\r\n\r\n")),
                                   asio::use_awaitable);
        co_return;
      }
      // For "CONNECT tessarine.test:4433 HTTP/1.1" the text after the last colon is "4433
      // HTTP/1.1", and stoi stops at the space. The host is ignored: the tunnel leads to loopback,
      // so test names need no DNS.
      const std::size_t colon = line.rfind(':');
      const auto port = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
      auto upstream = std::make_shared<tcp::socket>(thread_.io());
      co_await upstream->async_connect({asio::ip::make_address("127.0.0.1"), port}, asio::use_awaitable);
      co_await asio::async_write(*client, asio::buffer(std::string("HTTP/1.1 200 Connection established\r\n\r\n")),
                                 asio::use_awaitable);
      // The read may run past the blank line. Those extra bytes already belong to the tunnel and
      // must go upstream before the pump starts, or the stream would lose its beginning.
      if (head.size() > size)
        co_await asio::async_write(*upstream, asio::buffer(head.substr(size)), asio::use_awaitable);
      asio::co_spawn(thread_.io(), pump(client, upstream), asio::detached);
      asio::co_spawn(thread_.io(), pump(upstream, client), asio::detached);
    } catch (const std::exception&) {
    }
  }

  // Copies one direction until a read or write fails, end of stream included, then closes only the
  // sending side of the other socket, so the opposite direction can still finish. The shared
  // pointers keep both sockets alive until both pumps are done.
  static asio::awaitable<void> pump(std::shared_ptr<tcp::socket> from, std::shared_ptr<tcp::socket> to) {
    std::array<char, 16 * 1024> chunk;
    try {
      for (;;) {
        const std::size_t n = co_await from->async_read_some(asio::buffer(chunk), asio::use_awaitable);
        co_await asio::async_write(*to, asio::buffer(chunk.data(), n), asio::use_awaitable);
      }
    } catch (const std::exception&) {
      boost::system::error_code ignored;
      to->shutdown(tcp::socket::shutdown_send, ignored);
    }
  }

  bool refuse_;
  PeerThread thread_;
  tcp::acceptor acceptor_;
  Monitor monitor_;
  std::vector<std::string> lines_;
};

// The io_context is never run and nothing is accepted: the kernel completes the TCP connect from
// the listen backlog, and the client then waits for bytes that never come.
struct SilentListener::Impl {
  Impl() : acceptor_(io_) {
    acceptor_.open(tcp::v4());
    acceptor_.bind({asio::ip::make_address("127.0.0.1"), 0});
    acceptor_.listen();
  }
  asio::io_context io_;
  tcp::acceptor acceptor_;
};

Pki::Pki() {
  const Issued caIssued = makeCertificate("Tessarine Test CA", nullptr);
  const Issued strangerIssued = makeCertificate("Unknown CA", nullptr);
  ca = inPem(caIssued);
  strangerCa = inPem(strangerIssued);
  good = inPem(makeCertificate("server", &caIssued, "DNS:tessarine.test,IP:127.0.0.1"));
  otherName = inPem(makeCertificate("server", &caIssued, "DNS:wrong.example"));
  // Carries the same names as `good`, so only the issuer can make a client that trusts `ca` reject
  // it.
  untrusted = inPem(makeCertificate("server", &strangerIssued, "DNS:tessarine.test,IP:127.0.0.1"));
  // The process id keeps test processes running at the same time from overwriting each other's
  // file.
  caFile = std::filesystem::temp_directory_path() / ("tessarine-test-ca-" + std::to_string(::getpid()) + ".pem");
  // The temporary stream closes at the end of the statement, so the file is written out before the
  // constructor returns.
  std::ofstream(caFile) << ca.certPem();
}

Pki::~Pki() {
  std::error_code ignored;
  std::filesystem::remove(caFile, ignored);
}

Pki& Pki::get() {
  // Built on the first call and shared from then on; its destructor removes the CA file when the
  // process exits.
  static Pki pki;
  return pki;
}

EchoServer::EchoServer(const KeyAndCert& cert) : impl_(std::make_unique<Impl>(cert)) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
EchoServer::~EchoServer() = default;

std::uint16_t EchoServer::port() const { return impl_->acceptor_.local_endpoint().port(); }

std::string EchoServer::url(const std::string& host, const std::string& target) const {
  return "wss://" + host + ":" + std::to_string(port()) + target;
}

EchoServer::Seen EchoServer::seen() {
  return impl_->monitor.read([&] { return impl_->seen_; });
}

// Counts sessions since the server was built, failed handshakes included, so waiting for a second
// one takes 2.
bool EchoServer::waitEnded(int count) {
  return impl_->monitor.waitUntil([&] { return impl_->seen_.ended >= count; });
}

bool EchoServer::waitReceived(std::size_t count) {
  return impl_->monitor.waitUntil([&] { return impl_->seen_.received.size() >= count; });
}

bool EchoServer::waitPings(int count) {
  return impl_->monitor.waitUntil([&] { return impl_->seen_.pings >= count; });
}

ConnectProxy::ConnectProxy(bool refuse) : impl_(std::make_unique<Impl>(refuse)) {}
ConnectProxy::~ConnectProxy() = default;

net::HttpProxy ConnectProxy::address() const {
  return net::HttpProxy{"127.0.0.1", impl_->acceptor_.local_endpoint().port()};
}

std::vector<std::string> ConnectProxy::requestLines() {
  return impl_->monitor_.read([&] { return impl_->lines_; });
}

SilentListener::SilentListener() : impl_(std::make_unique<Impl>()) {}
SilentListener::~SilentListener() = default;

std::uint16_t SilentListener::port() const { return impl_->acceptor_.local_endpoint().port(); }

// The probe's listener closes on return, so connections to the port are refused for as long as
// nothing else binds it.
std::uint16_t closedLoopbackPort() {
  asio::io_context io;
  tcp::acceptor probe(io, {asio::ip::make_address("127.0.0.1"), 0});
  return probe.local_endpoint().port();
}

}  // namespace tess::testing::tls
