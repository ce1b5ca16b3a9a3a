// The TLS websocket against real peers on loopback: an echo server, a CONNECT proxy and a silent
// listener, all in this process, with a throw-away CA and certificates made when the tests start.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/websocket.h"

namespace tess::net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

constexpr auto kWait = 10s;  // upper bound for a network event; never a timing assertion

// ---------------------------------------------------------------------------------------------
// Certificates

struct KeyAndCert {
  std::shared_ptr<EVP_PKEY> key;
  std::shared_ptr<X509> cert;

  std::string certPem() const {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(bio.get(), cert.get());
    return drain(bio.get());
  }
  std::string keyPem() const {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    return drain(bio.get());
  }

 private:
  static std::string drain(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(size));
  }
};

void addExtension(X509* cert, X509V3_CTX* ctx, int nid, const char* value) {
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
  ASSERT_NE(ext, nullptr) << value;
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A CA when `issuer` is null, else a server certificate for `altNames` signed by the issuer.
KeyAndCert makeCertificate(const std::string& commonName, const KeyAndCert* issuer, const std::string& altNames = {}) {
  static long serial = 1;
  KeyAndCert out;
  out.key.reset(EVP_EC_gen("P-256"), EVP_PKEY_free);
  out.cert.reset(X509_new(), X509_free);
  X509* x = out.cert.get();
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
  X509_set_pubkey(x, out.key.get());
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                             -1, 0);
  X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer->cert.get()) : name);

  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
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
  X509_sign(x, issuer ? issuer->key.get() : out.key.get(), EVP_sha256());
  return out;
}

// The test CA (trusted through the CA file), a stranger CA, and server certificates.
struct Pki {
  KeyAndCert ca = makeCertificate("Tessarine Test CA", nullptr);
  KeyAndCert strangerCa = makeCertificate("Unknown CA", nullptr);
  KeyAndCert good = makeCertificate("server", &ca, "DNS:tessarine.test,IP:127.0.0.1");
  KeyAndCert otherName = makeCertificate("server", &ca, "DNS:wrong.example");
  KeyAndCert untrusted = makeCertificate("server", &strangerCa, "DNS:tessarine.test,IP:127.0.0.1");
  std::filesystem::path caFile;

  Pki() {
    caFile = std::filesystem::temp_directory_path() / ("tessarine-test-ca-" + std::to_string(::getpid()) + ".pem");
    std::ofstream(caFile) << ca.certPem();
  }
  ~Pki() {
    std::error_code ignored;
    std::filesystem::remove(caFile, ignored);
  }

  static Pki& get() {
    static Pki pki;
    return pki;
  }
};

// ---------------------------------------------------------------------------------------------
// Peers

// Runs an io_context on a thread of its own; stops and joins on destruction.
class PeerThread {
 public:
  PeerThread() : work_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {}
  ~PeerThread() { stop(); }
  // Stops the loop first, so the owner's members can go while no handler runs.
  void stop() {
    if (!thread_.joinable()) return;
    work_.reset();
    io_.stop();
    thread_.join();
  }
  asio::io_context& io() { return io_; }

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
};

// Waits on state shared with a peer's thread.
class Monitor {
 public:
  template <class F>
  void update(F f) {
    {
      std::lock_guard lock(mutex_);
      f();
    }
    cv_.notify_all();
  }
  template <class P>
  bool waitUntil(P predicate, std::chrono::steady_clock::duration limit = kWait) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, limit, predicate);
  }
  template <class F>
  auto read(F f) {
    std::lock_guard lock(mutex_);
    return f();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
};

// A TLS websocket server: echoes text; "close:<code>" makes it close with that code and "bye";
// "binary:<payload>" makes it send the payload as a binary frame; "twice:<payload>" sends the payload
// back in two text frames; "mute" makes it stop reading while it keeps the connection. Faulty peers:
// "blob:<n>" sends a binary message of n bytes; "badutf8" sends a text frame that is not UTF-8 and
// goes on as before (it answers the client's close); "closehard:<code>:<reason>" sends a close frame
// and drops the TCP connection at once, without waiting for the answer or ending TLS; "drop" drops
// the TCP connection. It records what it saw.
class EchoServer {
 public:
  explicit EchoServer(const KeyAndCert& cert) : tls_(ssl::context::tls_server), acceptor_(thread_.io()) {
    tls_.use_certificate_chain(asio::buffer(cert.certPem()));
    tls_.use_private_key(asio::buffer(cert.keyPem()), ssl::context::pem);
    acceptor_.open(tcp::v4());
    acceptor_.bind({asio::ip::make_address("127.0.0.1"), 0});
    acceptor_.listen();
    asio::co_spawn(thread_.io(), acceptLoop(), asio::detached);
  }
  ~EchoServer() { thread_.stop(); }

  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }
  std::string url(const std::string& host = "127.0.0.1", const std::string& target = "/") const {
    return "wss://" + host + ":" + std::to_string(port()) + target;
  }

  struct Seen {
    int accepted = 0;  // websocket handshakes completed
    int ended = 0;     // connections that went away
    int pings = 0;
    std::vector<std::string> received;
    std::string sni;
    std::string target;
    bool userAgent = false;
  };
  Monitor monitor;
  Seen seen() {
    return monitor.read([&] { return seen_; });
  }
  bool waitEnded(int count) {
    return monitor.waitUntil([&] { return seen_.ended >= count; });
  }
  bool waitReceived(std::size_t count) {
    return monitor.waitUntil([&] { return seen_.received.size() >= count; });
  }
  bool waitPings(int count) {
    return monitor.waitUntil([&] { return seen_.pings >= count; });
  }

 private:
  using Ws = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

  asio::awaitable<void> acceptLoop() {
    for (;;) {
      tcp::socket socket = co_await acceptor_.async_accept(asio::use_awaitable);
      asio::co_spawn(thread_.io(), session(std::move(socket)), asio::detached);
    }
  }

  asio::awaitable<void> session(tcp::socket socket) {
    auto ws = std::make_shared<Ws>(std::move(socket), tls_);
    try {
      co_await ws->next_layer().async_handshake(ssl::stream_base::server, asio::use_awaitable);
      const char* sni = SSL_get_servername(ws->next_layer().native_handle(), TLSEXT_NAMETYPE_host_name);
      beast::flat_buffer buffer;
      http::request<http::string_body> request;
      co_await http::async_read(ws->next_layer(), buffer, request, asio::use_awaitable);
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
          co_await writeRaw(*ws, std::string("\x81\x02\xc3\x28", 4));  // FIN text frame, 2 bytes: C3 28
          continue;
        }
        if (text.rfind("closehard:", 0) == 0) {
          const std::string rest = text.substr(10);
          const auto code = static_cast<std::uint16_t>(std::stoi(rest.substr(0, rest.find(':'))));
          const std::string reason = rest.substr(rest.find(':') + 1);
          std::string frame{'\x88', static_cast<char>(2 + reason.size()), static_cast<char>(code >> 8),
                            static_cast<char>(code & 0xff)};
          co_await writeRaw(*ws, frame + reason);
          beast::get_lowest_layer(*ws).socket().close();
          break;
        }
        if (text == "drop") {
          beast::get_lowest_layer(*ws).socket().close();
          break;
        }
        if (text == "mute") {
          muted_.push_back(ws);  // kept open, never read again
          co_return;
        }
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

  PeerThread thread_;
  ssl::context tls_;
  tcp::acceptor acceptor_;
  std::vector<std::shared_ptr<Ws>> muted_;
  Seen seen_;
};

// An HTTP CONNECT proxy that tunnels every target to 127.0.0.1 at the requested port, or refuses.
class ConnectProxy {
 public:
  explicit ConnectProxy(bool refuse = false) : refuse_(refuse), acceptor_(thread_.io()) {
    acceptor_.open(tcp::v4());
    acceptor_.bind({asio::ip::make_address("127.0.0.1"), 0});
    acceptor_.listen();
    asio::co_spawn(thread_.io(), acceptLoop(), asio::detached);
  }
  ~ConnectProxy() { thread_.stop(); }

  HttpProxy address() const { return HttpProxy{"127.0.0.1", acceptor_.local_endpoint().port()}; }
  std::vector<std::string> requestLines() {
    return monitor_.read([&] { return lines_; });
  }

 private:
  asio::awaitable<void> acceptLoop() {
    for (;;) {
      tcp::socket socket = co_await acceptor_.async_accept(asio::use_awaitable);
      asio::co_spawn(thread_.io(), tunnel(std::make_shared<tcp::socket>(std::move(socket))), asio::detached);
    }
  }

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
      const std::size_t colon = line.rfind(':');
      const auto port = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
      auto upstream = std::make_shared<tcp::socket>(thread_.io());
      co_await upstream->async_connect({asio::ip::make_address("127.0.0.1"), port}, asio::use_awaitable);
      co_await asio::async_write(*client, asio::buffer(std::string("HTTP/1.1 200 Connection established\r\n\r\n")),
                                 asio::use_awaitable);
      if (head.size() > size)
        co_await asio::async_write(*upstream, asio::buffer(head.substr(size)), asio::use_awaitable);
      asio::co_spawn(thread_.io(), pump(client, upstream), asio::detached);
      asio::co_spawn(thread_.io(), pump(upstream, client), asio::detached);
    } catch (const std::exception&) {
    }
  }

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

// A port that accepts TCP connections (the kernel's backlog) and never says a word.
class SilentListener {
 public:
  SilentListener() : acceptor_(io_) {
    acceptor_.open(tcp::v4());
    acceptor_.bind({asio::ip::make_address("127.0.0.1"), 0});
    acceptor_.listen();
  }
  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

 private:
  asio::io_context io_;
  tcp::acceptor acceptor_;
};

// ---------------------------------------------------------------------------------------------
// The client side

// Records every event of one socket as text: "opened", "error:<msg>", "closed:<code>:<reason>",
// "text:<t>", "binary:<bytes as text>".
class Recorder {
 public:
  explicit Recorder(WebSocket& socket) {
    subs_ += socket.onOpened.subscribe([this] { add("opened"); });
    subs_ += socket.onError.subscribe([this](const std::string& m) { add("error:" + m); });
    subs_ += socket.onClosed.subscribe([this](std::uint16_t code, const std::string& reason) {
      add("closed:" + std::to_string(code) + ":" + reason);
    });
    subs_ += socket.onText.subscribe([this](const std::string& t) { add("text:" + t); });
    subs_ += socket.onBinary.subscribe(
        [this](const std::vector<std::uint8_t>& b) { add("binary:" + std::string(b.begin(), b.end())); });
  }

  std::vector<std::string> events() {
    return monitor_.read([&] { return events_; });
  }
  std::size_t count(const std::string& prefix) {
    return monitor_.read([&] { return countLocked(prefix); });
  }
  bool waitFor(const std::string& prefix, std::size_t n = 1) {
    return monitor_.waitUntil([&] { return countLocked(prefix) >= n; });
  }
  // The first event that starts with `prefix`, or "".
  std::string first(const std::string& prefix) {
    return monitor_.read([&] {
      for (auto& e : events_)
        if (e.rfind(prefix, 0) == 0) return e;
      return std::string{};
    });
  }

 private:
  void add(std::string e) {
    monitor_.update([&] { events_.push_back(std::move(e)); });
  }
  std::size_t countLocked(const std::string& prefix) const {
    std::size_t n = 0;
    for (auto& e : events_) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  Monitor monitor_;
  std::vector<std::string> events_;
  SubscriptionBag subs_;
};

WebSocketOptions optionsFor(const std::string& url) {
  WebSocketOptions options;
  options.url = url;
  options.caFile = Pki::get().caFile.string();
  options.connectTimeout = 5000ms;
  return options;
}

class TlsWebSocketTest : public ::testing::Test {
 protected:
  EchoServer server{Pki::get().good};
};

TEST_F(TlsWebSocketTest, OpensAndCarriesTextAndBinaryBothWays) {
  ScopedLogCapture log;
  auto socket = makeTlsWebSocket(optionsFor(server.url("127.0.0.1", "/socketcluster/?token=secret-token")));
  Recorder events(*socket);
  EXPECT_EQ(socket->state(), WebSocketState::None);

  socket->open();
  EXPECT_EQ(socket->state(), WebSocketState::Connecting);  // at once, so a second open() is refused
  ASSERT_TRUE(events.waitFor("opened"));
  EXPECT_EQ(socket->state(), WebSocketState::Open);

  socket->sendText("hello");
  socket->sendText("binary:\x01raw");
  ASSERT_TRUE(events.waitFor("binary:"));
  EXPECT_EQ(events.events(), (std::vector<std::string>{"opened", "text:hello", "binary:\x01raw"}));

  const auto seen = server.seen();
  EXPECT_EQ(seen.target, "/socketcluster/?token=secret-token");
  EXPECT_EQ(seen.sni, "");  // no server name for an address literal
  EXPECT_FALSE(seen.userAgent);
  EXPECT_FALSE(log.contains("secret-token"));
}

TEST_F(TlsWebSocketTest, OpenWhileOpenAndSendWhileClosedAreRefusedAndLogged) {
  ScopedLogCapture log;
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);

  socket->sendText("too early");
  EXPECT_TRUE(log.contains("dropped"));

  socket->open();
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  socket->open();
  EXPECT_TRUE(log.contains("already connecting or open"));

  socket->sendText("ping-me");
  ASSERT_TRUE(events.waitFor("text:ping-me"));
  EXPECT_EQ(server.seen().accepted, 1);
  EXPECT_EQ(server.seen().received, std::vector<std::string>{"ping-me"});
}

TEST_F(TlsWebSocketTest, ManySendersKeepTheirOwnOrder) {
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));

  constexpr int kThreads = 4;
  constexpr int kPerThread = 300;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) socket->sendText(std::to_string(t) + ":" + std::to_string(i));
    });
  }
  for (auto& s : senders) s.join();
  ASSERT_TRUE(events.waitFor("text:", kThreads * kPerThread));

  std::map<int, int> next;
  for (const auto& e : events.events()) {
    if (e.rfind("text:", 0) != 0) continue;
    const std::string body = e.substr(5);
    const int thread = std::stoi(body.substr(0, body.find(':')));
    const int index = std::stoi(body.substr(body.find(':') + 1));
    ASSERT_EQ(index, next[thread]) << "thread " << thread << " out of order";
    ++next[thread];
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kPerThread);
}

// Frames sent together are gathered into shared TLS writes; a burst far past one write's worth, with
// a frame bigger than the websocket's own write buffer in the middle, must arrive whole and in order.
TEST_F(TlsWebSocketTest, ABurstLargerThanOneWriteArrivesWholeAndInOrder) {
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));

  std::vector<std::string> sent;
  for (int i = 0; i < 300; ++i) {
    sent.push_back(std::to_string(i) + ":" + std::string(700, static_cast<char>('a' + i % 26)));
    if (i == 150) sent.push_back("big:" + std::string(300 * 1024, 'z'));
  }
  for (const auto& text : sent) socket->sendText(text);
  ASSERT_TRUE(server.waitReceived(sent.size()));
  EXPECT_EQ(server.seen().received, sent);
  ASSERT_TRUE(events.waitFor("text:", sent.size()));
  EXPECT_EQ(events.count("error:"), 0u);
}

// Every length form of a frame header, at its edges, as the peer reads it.
TEST_F(TlsWebSocketTest, FramesOfEveryHeaderLengthArriveWhole) {
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  std::vector<std::string> sent;
  for (std::size_t size : {0u, 1u, 125u, 126u, 127u, 65535u, 65536u, 70001u}) {
    std::string text(size, 'x');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + size) % 26);
    sent.push_back(std::move(text));
  }
  for (const auto& text : sent) socket->sendText(text);
  ASSERT_TRUE(server.waitReceived(sent.size()));
  EXPECT_EQ(server.seen().received, sent);
}

TEST_F(TlsWebSocketTest, CloseSendsQueuedFramesFirstAndTheSocketReopens) {
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));

  socket->sendText("a");
  socket->sendText("b");
  socket->close(1000, "done");
  // Closing at once; the network thread may already have finished the close by the time we look.
  const auto afterClose = socket->state();
  EXPECT_TRUE(afterClose == WebSocketState::Closing || afterClose == WebSocketState::Closed)
      << static_cast<int>(afterClose);
  socket->sendText("after close");  // refused: the socket is closing
  ASSERT_TRUE(events.waitFor("closed:"));
  EXPECT_EQ(events.first("closed:").rfind("closed:1000:", 0), 0u) << events.first("closed:");
  EXPECT_EQ(socket->state(), WebSocketState::Closed);
  ASSERT_TRUE(server.waitEnded(1));
  EXPECT_EQ(server.seen().received, (std::vector<std::string>{"a", "b"}));

  socket->open();
  ASSERT_TRUE(events.waitFor("opened", 2));
  socket->sendText("again");
  ASSERT_TRUE(events.waitFor("text:again"));
  EXPECT_EQ(server.seen().accepted, 2);
}

TEST_F(TlsWebSocketTest, OpenWhileClosingEndsTheOldConnectionFirst) {
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  socket->close();
  socket->open();
  ASSERT_TRUE(events.waitFor("opened", 2));
  const auto all = events.events();
  ASSERT_EQ(all.size(), 3u) << ::testing::PrintToString(all);
  EXPECT_EQ(all[1].rfind("closed:", 0), 0u);
  EXPECT_EQ(all[2], "opened");
  socket->sendText("still here");
  ASSERT_TRUE(events.waitFor("text:still here"));
}

TEST_F(TlsWebSocketTest, ServerCloseReportsItsCodeAndReason) {
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  socket->sendText("close:4000");
  ASSERT_TRUE(events.waitFor("closed:"));
  EXPECT_EQ(events.events(), (std::vector<std::string>{"opened", "closed:4000:bye"}));
  EXPECT_EQ(socket->state(), WebSocketState::Closed);
}

// A close the peer never answers ends after closeTimeout, with this side's code and reason, long
// before the handshake timeout (5 s here) would end it.
TEST_F(TlsWebSocketTest, ACloseThePeerNeverAnswersEndsAfterTheCloseTimeout) {
  auto options = optionsFor(server.url());
  options.closeTimeout = 200ms;
  auto socket = makeTlsWebSocket(options);
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  socket->sendText("mute");
  ASSERT_TRUE(server.waitReceived(1));
  const auto started = std::chrono::steady_clock::now();
  socket->close(4000, "gone quiet");
  ASSERT_TRUE(events.waitFor("closed:"));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  EXPECT_EQ(events.events(), (std::vector<std::string>{"opened", "closed:4000:gone quiet"}));
  EXPECT_EQ(socket->state(), WebSocketState::Closed);
}

TEST_F(TlsWebSocketTest, CloseWhileConnectingEndsTheAttempt) {
  SilentListener silent;
  auto options = optionsFor("wss://127.0.0.1:" + std::to_string(silent.port()) + "/");
  auto socket = makeTlsWebSocket(options);
  Recorder events(*socket);
  socket->open();
  socket->close(1000, "never mind");
  ASSERT_TRUE(events.waitFor("closed:"));
  EXPECT_EQ(events.events(), (std::vector<std::string>{"closed:1000:never mind"}));
  EXPECT_EQ(socket->state(), WebSocketState::Closed);
}

TEST_F(TlsWebSocketTest, KeepAlivePingsFlowWhileTheLineIsQuiet) {
  auto options = optionsFor(server.url());
  options.keepAlivePing = 100ms;
  auto socket = makeTlsWebSocket(options);
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  // Five intervals of quiet, answered by pongs, keep the connection up.
  EXPECT_TRUE(server.waitPings(5));
  EXPECT_EQ(events.count("error:"), 0u);
  EXPECT_EQ(socket->state(), WebSocketState::Open);
}

TEST_F(TlsWebSocketTest, APeerThatStopsAnsweringIsGivenUp) {
  auto options = optionsFor(server.url());
  options.keepAlivePing = 100ms;
  auto socket = makeTlsWebSocket(options);
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  socket->sendText("mute");
  ASSERT_TRUE(events.waitFor("closed:"));
  EXPECT_NE(events.first("error:").find("timed out"), std::string::npos) << events.first("error:");
  EXPECT_EQ(events.first("closed:").rfind("closed:1006:", 0), 0u);
}

// ---------------------------------------------------------------------------------------------
// A handler that throws: logged, and the socket goes on as if it had returned.

TEST_F(TlsWebSocketTest, AThrowingHandlerLeavesTheSocketWorking) {
  using Subscribe = std::function<Subscription(WebSocket&, std::function<void()>)>;
  const std::vector<std::pair<const char*, Subscribe>> cases = {
      {"opened", [](WebSocket& s, std::function<void()> f) { return s.onOpened.subscribe(f); }},
      {"text",
       [](WebSocket& s, std::function<void()> f) { return s.onText.subscribe([f](const std::string&) { f(); }); }},
      {"binary",
       [](WebSocket& s, std::function<void()> f) {
         return s.onBinary.subscribe([f](const std::vector<std::uint8_t>&) { f(); });
       }},
      {"error",
       [](WebSocket& s, std::function<void()> f) { return s.onError.subscribe([f](const std::string&) { f(); }); }},
      {"closed",
       [](WebSocket& s, std::function<void()> f) {
         return s.onClosed.subscribe([f](std::uint16_t, const std::string&) { f(); });
       }},
  };
  for (const auto& [event, subscribe] : cases) {
    for (const bool standard : {true, false}) {
      SCOPED_TRACE(std::string(event) + (standard ? ", std::exception" : ", not a std::exception"));
      ScopedLogCapture log;
      auto socket = makeTlsWebSocket(optionsFor(server.url()));
      Recorder events(*socket);  // first, so it sees every event before the thrower runs
      int throws = 0;            // network thread only
      auto thrower = subscribe(*socket, [&throws, standard] {
        if (throws++ > 0) return;
        if (standard) throw std::runtime_error("handler failure");
        throw 42;
      });

      socket->open();
      ASSERT_TRUE(events.waitFor("opened"));
      socket->sendText("one");
      socket->sendText("two");
      ASSERT_TRUE(events.waitFor("text:two")) << ::testing::PrintToString(events.events());
      socket->sendText("binary:a");
      socket->sendText("binary:b");
      ASSERT_TRUE(events.waitFor("binary:", 2)) << ::testing::PrintToString(events.events());
      socket->sendText("drop");  // the connection breaks: an error, then closed
      ASSERT_TRUE(events.waitFor("closed:")) << ::testing::PrintToString(events.events());
      EXPECT_EQ(events.count("error:"), 1u);
      EXPECT_EQ(socket->state(), WebSocketState::Closed);

      socket->open();
      ASSERT_TRUE(events.waitFor("opened", 2)) << ::testing::PrintToString(events.events());
      socket->sendText("three");
      ASSERT_TRUE(events.waitFor("text:three"));
      EXPECT_TRUE(log.contains(std::string("websocket: a handler of the ") + event + " event failed"))
          << ::testing::PrintToString(events.events());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Faulty peers and bounds: the close is reported with its own cause, never with what the TLS
// shutdown after it ran into.

TEST_F(TlsWebSocketTest, AClosedConnectionReportsItsOwnCause) {
  struct Case {
    const char* name;
    std::string command;  // sent to the server once open
    const char* closed;   // the closed event's start
    const char* error;    // part of the error event, or null for none
  };
  const std::vector<Case> cases = {
      {"a text frame that is not UTF-8", "badutf8", "closed:1007:", "not valid UTF-8"},
      {"a message over 4 MB", "blob:" + std::to_string(4 * 1024 * 1024 + 1), "closed:1009:", "larger than 4 MB"},
      {"the server's close code and reason, then a TCP drop", "closehard:4008:auth failed", "closed:4008:auth failed",
       nullptr},
      {"the server's close code and reason", "close:4001", "closed:4001:bye", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedLogCapture log{LogLevel::Debug};
    auto socket = makeTlsWebSocket(optionsFor(server.url()));
    Recorder events(*socket);
    socket->open();
    ASSERT_TRUE(events.waitFor("opened"));
    socket->sendText(c.command);
    ASSERT_TRUE(events.waitFor("closed:")) << ::testing::PrintToString(events.events());
    EXPECT_EQ(events.first("closed:").rfind(c.closed, 0), 0u) << events.first("closed:");
    if (c.error) {
      EXPECT_NE(events.first("error:").find(c.error), std::string::npos) << events.first("error:");
      EXPECT_TRUE(log.contains(c.error));
    } else {
      EXPECT_EQ(events.count("error:"), 0u) << events.first("error:");
      EXPECT_TRUE(log.contains(std::string(c.closed).substr(7, 4)));  // the code is in the log line
    }
    EXPECT_EQ(events.count("text:") + events.count("binary:"), 0u);
    EXPECT_FALSE(log.contains("close notify"));
    EXPECT_FALSE(log.contains("stream truncated"));
    EXPECT_EQ(socket->state(), WebSocketState::Closed);
  }
}

TEST_F(TlsWebSocketTest, AMessageOfExactlyFourMegabytesArrives) {
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  socket->sendText("blob:" + std::to_string(4 * 1024 * 1024));
  socket->sendText("after");
  ASSERT_TRUE(events.waitFor("text:after"));
  ASSERT_EQ(events.count("binary:"), 1u);
  EXPECT_EQ(events.first("binary:").size(), 7u + 4 * 1024 * 1024);
  EXPECT_EQ(socket->state(), WebSocketState::Open);
}

// A peer that stops reading: what cannot be written piles up until the cap, then the connection is
// closed like any broken one.
TEST_F(TlsWebSocketTest, AnOutgoingQueueThatCannotDrainClosesTheConnection) {
  ScopedLogCapture log;
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  socket->sendText("mute");
  ASSERT_TRUE(server.waitReceived(1));
  const std::string frame(64 * 1024, 'q');
  std::size_t sent = 0;
  const std::size_t limit = 256u * 1024 * 1024;  // far past the cap and any socket buffers
  while (socket->state() == WebSocketState::Open && sent < limit) {
    socket->sendText(frame);
    sent += frame.size();
  }
  ASSERT_TRUE(events.waitFor("closed:")) << "sent " << sent << " bytes";
  EXPECT_NE(events.first("error:").find("outgoing queue passed 16 MB"), std::string::npos) << events.first("error:");
  EXPECT_EQ(events.first("closed:").rfind("closed:1006:", 0), 0u) << events.first("closed:");
  EXPECT_TRUE(log.contains("outgoing queue passed 16 MB"));

  socket->open();  // the next connection starts with an empty queue
  ASSERT_TRUE(events.waitFor("opened", 2));
  socket->sendText("fresh");
  ASSERT_TRUE(events.waitFor("text:fresh"));
}

// ---------------------------------------------------------------------------------------------
// The trust store (the system's CA store and the CA file) is loaded once per CA file and reused by
// every connection attempt; a new CA file, or a changed one, is loaded again.

TEST_F(TlsWebSocketTest, TheTrustStoreIsLoadedOncePerCaFile) {
  const auto dir = std::filesystem::temp_directory_path();
  const auto fileA = dir / ("tessarine-ca-a-" + std::to_string(::getpid()) + ".pem");
  const auto fileB = dir / ("tessarine-ca-b-" + std::to_string(::getpid()) + ".pem");
  std::ofstream(fileA) << Pki::get().ca.certPem();
  std::ofstream(fileB) << Pki::get().strangerCa.certPem();
  ScopedLogCapture log;
  auto loads = [&] {
    std::size_t n = 0;
    for (const auto& r : log.sink().records()) n += r.message.find("trust store loaded") != std::string::npos;
    return n;
  };
  auto attempt = [&](const std::filesystem::path& caFile) {
    auto options = optionsFor(server.url());
    options.caFile = caFile.string();
    auto socket = makeTlsWebSocket(options);
    Recorder events(*socket);
    socket->open();
    EXPECT_TRUE(events.waitFor(""));  // opened, or the error of a refused certificate
    return events.first("") == "opened";
  };

  EXPECT_TRUE(attempt(fileA));
  EXPECT_TRUE(attempt(fileA));
  EXPECT_TRUE(attempt(fileA));
  EXPECT_EQ(loads(), 1u);
  EXPECT_FALSE(attempt(fileB));  // a CA that did not sign the server's certificate
  EXPECT_EQ(loads(), 2u);
  EXPECT_FALSE(attempt(fileB));
  EXPECT_EQ(loads(), 2u);
  // The same file now holds the right CA: it is read again, not served stale.
  std::ofstream(fileB, std::ios::trunc) << Pki::get().ca.certPem() << "\n";
  EXPECT_TRUE(attempt(fileB));
  EXPECT_EQ(loads(), 3u);

  std::error_code ignored;
  std::filesystem::remove(fileA, ignored);
  std::filesystem::remove(fileB, ignored);
}

// ---------------------------------------------------------------------------------------------
// dispose() and destruction

TEST_F(TlsWebSocketTest, DisposeDuringTrafficStopsEveryEvent) {
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  std::atomic<bool> disposed{false};
  std::atomic<int> late{0};
  std::atomic<int> texts{0};
  SubscriptionBag subs;
  subs += socket->onText.subscribe([&](const std::string&) {
    if (disposed) ++late;
    ++texts;
  });
  subs += socket->onClosed.subscribe([&](std::uint16_t, const std::string&) {
    if (disposed) ++late;
  });
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));

  std::atomic<bool> stop{false};
  std::thread sender([&] {
    // Bounded, to stay far below the outgoing cap while the echoes go on past dispose().
    for (int i = 0; i < 100000 && !stop; ++i) socket->sendText("flood");
  });
  ASSERT_TRUE(events.waitFor("text:", 50));
  socket->dispose();
  disposed = true;
  ASSERT_TRUE(server.waitEnded(1));
  stop = true;
  sender.join();

  EXPECT_EQ(late.load(), 0);
  EXPECT_EQ(events.count("closed:"), 0u);
  EXPECT_EQ(socket->state(), WebSocketState::Closed);
  socket->open();  // a disposed socket stays dead
  EXPECT_EQ(socket->state(), WebSocketState::Closed);
}

TEST_F(TlsWebSocketTest, DisposeOrDestroyFromInsideACallbackDoesNotDeadlock) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroy" : "dispose");
    const int endedBefore = server.seen().ended;
    auto socket = makeTlsWebSocket(optionsFor(server.url()));
    std::atomic<int> textsSeen{0};
    std::atomic<int> closedSeen{0};
    Monitor done;
    bool handled = false;
    SubscriptionBag subs;
    subs += socket->onClosed.subscribe([&](std::uint16_t, const std::string&) { ++closedSeen; });
    subs += socket->onText.subscribe([&](const std::string&) {
      ++textsSeen;
      if (destroy) {
        socket.reset();
      } else {
        socket->dispose();
      }
      done.update([&] { handled = true; });
    });
    Recorder events(*socket);
    socket->open();
    ASSERT_TRUE(events.waitFor("opened"));
    // The last call on the socket from this thread: the callback may destroy it at any time now.
    socket->sendText("twice:echo");
    ASSERT_TRUE(done.waitUntil([&] { return handled; }));
    ASSERT_TRUE(server.waitEnded(endedBefore + 1));
    EXPECT_EQ(textsSeen.load(), 1);
    EXPECT_EQ(closedSeen.load(), 0);
    if (socket) {
      EXPECT_EQ(socket->state(), WebSocketState::Closed);
    }
  }
}

TEST_F(TlsWebSocketTest, DestroyingWhileConnectingRaisesNothing) {
  SilentListener silent;
  std::atomic<int> events{0};
  {
    auto socket = makeTlsWebSocket(optionsFor("wss://127.0.0.1:" + std::to_string(silent.port()) + "/"));
    auto a = socket->onError.subscribe([&](const std::string&) { ++events; });
    auto b = socket->onClosed.subscribe([&](std::uint16_t, const std::string&) { ++events; });
    socket->open();
  }
  // A later socket's full round trip runs on the same network thread after the teardown.
  auto probe = makeTlsWebSocket(optionsFor(server.url()));
  Recorder probeEvents(*probe);
  probe->open();
  ASSERT_TRUE(probeEvents.waitFor("opened"));
  EXPECT_EQ(events.load(), 0);
}

// ---------------------------------------------------------------------------------------------
// Failures to connect: every one is an error event with a clear message, then closed.

struct FailureCase {
  const char* name;
  std::function<std::string()> url;  // made when the case runs
  std::function<void(WebSocketOptions&)> tweak;
  const char* message;  // part of the error text
};

class TlsWebSocketFailure : public ::testing::Test {
 protected:
  void expectRefused(WebSocketOptions options, const std::string& message) {
    auto socket = makeTlsWebSocket(options);
    Recorder events(*socket);
    socket->open();
    ASSERT_TRUE(events.waitFor("closed:"));
    const auto all = events.events();
    ASSERT_EQ(all.size(), 2u) << ::testing::PrintToString(all);
    EXPECT_EQ(all[0].rfind("error:", 0), 0u);
    EXPECT_NE(all[0].find(message), std::string::npos) << all[0];
    EXPECT_EQ(all[1].rfind("closed:1006:", 0), 0u) << all[1];
    EXPECT_EQ(socket->state(), WebSocketState::Closed);
  }
};

TEST_F(TlsWebSocketFailure, RefusedWithAClearMessage) {
  EchoServer untrusted(Pki::get().untrusted);
  EchoServer wrongName(Pki::get().otherName);
  SilentListener silent;
  ConnectProxy proxy;
  std::uint16_t closedPort = 0;
  {
    asio::io_context io;
    tcp::acceptor probe(io, {asio::ip::make_address("127.0.0.1"), 0});
    closedPort = probe.local_endpoint().port();
  }

  const std::vector<FailureCase> cases = {
      {"certificate from an unknown CA", [&] { return untrusted.url(); }, nullptr, "certificate verification failed"},
      {"address not in the certificate", [&] { return wrongName.url(); }, nullptr, "IP address mismatch"},
      {"host name not in the certificate", [&] { return wrongName.url("tessarine.test"); },
       [&](WebSocketOptions& o) { o.proxy = proxy.address(); }, "hostname mismatch"},
      {"TLS handshake never answered", [&] { return "wss://127.0.0.1:" + std::to_string(silent.port()) + "/"; },
       [](WebSocketOptions& o) { o.connectTimeout = 200ms; }, "connect timed out after 200 ms"},
      {"nothing listening", [&] { return "wss://127.0.0.1:" + std::to_string(closedPort) + "/"; }, nullptr,
       "cannot connect to 127.0.0.1"},
      {"plain ws:// address", [] { return std::string("ws://127.0.0.1:1/"); }, nullptr, "always uses TLS"},
      {"missing CA file", [] { return std::string("wss://127.0.0.1:1/"); },
       [](WebSocketOptions& o) { o.caFile = "/nonexistent/ca.pem"; }, "cannot load the CA file"},
      {"proxy given by name", [] { return std::string("wss://127.0.0.1:1/"); },
       [](WebSocketOptions& o) {
         o.proxy = HttpProxy{"proxy.example", 3128};
       },
       "numeric IP address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto options = optionsFor(c.url());
    if (c.tweak) c.tweak(options);
    expectRefused(options, c.message);
  }
}

TEST_F(TlsWebSocketFailure, AProxyThatRefusesConnectIsReported) {
  ConnectProxy refusing(/*refuse=*/true);
  auto options = optionsFor("wss://tessarine.test:443/");
  options.proxy = refusing.address();
  expectRefused(options, "the proxy refused CONNECT tessarine.test:443: 403");
}

// ---------------------------------------------------------------------------------------------
// The CONNECT proxy

TEST_F(TlsWebSocketTest, TunnelsThroughAConnectProxySetBeforeOpen) {
  ConnectProxy proxy;
  auto socket = makeTlsWebSocket(optionsFor(server.url("tessarine.test", "/path?q=1")));
  Recorder events(*socket);
  socket->setProxy(proxy.address());
  socket->open();
  ASSERT_TRUE(events.waitFor("opened")) << ::testing::PrintToString(events.events());
  socket->sendText("through");
  ASSERT_TRUE(events.waitFor("text:through"));

  const std::string authority = "tessarine.test:" + std::to_string(server.port());
  EXPECT_EQ(proxy.requestLines(), std::vector<std::string>{"CONNECT " + authority + " HTTP/1.1"});
  EXPECT_EQ(server.seen().sni, "tessarine.test");
  EXPECT_EQ(server.seen().target, "/path?q=1");

  // Taking the proxy away again before open() connects directly: the proxy sees nothing new.
  auto direct = makeTlsWebSocket(optionsFor(server.url()));
  direct->setProxy(proxy.address());
  direct->setProxy(std::nullopt);
  Recorder directEvents(*direct);
  direct->open();
  ASSERT_TRUE(directEvents.waitFor("opened"));
  EXPECT_EQ(proxy.requestLines().size(), 1u);
}

}  // namespace
}  // namespace tess::net
