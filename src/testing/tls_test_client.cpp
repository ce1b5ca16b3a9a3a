/*
 * Blocking TLS, HTTP and websocket client code for tests that talk to a server on loopback. A
 * TlsTestClient opens the TCP connection, passes through a CONNECT proxy when given one, and only
 * then starts TLS on the same descriptor. httpsRequest spends one such connection on one request,
 * while BareWebSocket keeps its connection and collects bytes in buffer_ until a whole frame is
 * there. Failures are thrown as std::runtime_error, but a failed read looks like the end of the
 * stream.
 */
#include "testing/tls_test_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>

#include <fmt/format.h>

namespace tess::testing {
namespace {

// Takes the oldest entry off this thread's OpenSSL error queue; when the queue is empty the text
// stays "no detail".
std::string sslError(std::string_view what) {
  const unsigned long code = ERR_get_error();
  char text[256] = "no detail";
  if (code != 0) ERR_error_string_n(code, text, sizeof text);
  return fmt::format("{}: {}", what, text);
}

int connectLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error(fmt::format("socket: {}", std::strerror(errno)));
  // A receive gives up after ten seconds of silence, so a server that never answers fails the test
  // instead of hanging it.
  timeval tv{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // close may overwrite errno, so the value is kept for the message first.
    const int error = errno;
    ::close(fd);
    throw std::runtime_error(fmt::format("connect: {}", std::strerror(error)));
  }
  return fd;
}

// Asks the proxy for a tunnel to 127.0.0.1:port and reads its answer up to the blank line.
void openTunnel(int fd, int port) {
  const std::string request = fmt::format("CONNECT 127.0.0.1:{0} HTTP/1.1\r\nHost: 127.0.0.1:{0}\r\n\r\n", port);
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
    throw std::runtime_error("proxy: send failed");
  }
  std::string answer;
  char c = 0;
  // Read one byte at a time so that nothing after the blank line is taken: OpenSSL reads the
  // descriptor itself and would miss bytes consumed here.
  while (answer.find("\r\n\r\n") == std::string::npos) {
    if (::recv(fd, &c, 1, 0) != 1) throw std::runtime_error("proxy: closed before answering");
    answer.push_back(c);
  }
  if (answer.rfind("HTTP/1.1 200", 0) != 0) throw std::runtime_error("proxy refused: " + answer.substr(0, 30));
}

}  // namespace

// Owns the OpenSSL objects and the socket. It is built before the constructor's body runs, so a
// throw halfway through still releases what was made. SSL_set_fd does not hand over the
// descriptor, hence the close here.
struct TlsTestClient::State {
  SSL_CTX* ctx = nullptr;
  SSL* ssl = nullptr;
  int fd = -1;
  ~State() {
    if (ssl) SSL_free(ssl);
    if (ctx) SSL_CTX_free(ctx);
    if (fd >= 0) ::close(fd);
  }
};

TlsTestClient::TlsTestClient(int port, const std::string& caFile, int proxyPort) : state_(std::make_unique<State>()) {
  auto& s = *state_;
  s.ctx = SSL_CTX_new(TLS_client_method());
  if (!s.ctx) throw std::runtime_error(sslError("SSL_CTX_new"));
  if (SSL_CTX_load_verify_locations(s.ctx, caFile.c_str(), nullptr) != 1) throw std::runtime_error(sslError("CA file"));
  // Without this the client handshake would go on with a certificate that does not verify.
  SSL_CTX_set_verify(s.ctx, SSL_VERIFY_PEER, nullptr);
  s.fd = connectLoopback(proxyPort > 0 ? proxyPort : port);
  if (proxyPort > 0) openTunnel(s.fd, port);
  s.ssl = SSL_new(s.ctx);
  // A chain to the CA is not enough: the certificate must also name this IP address.
  X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(s.ssl), "127.0.0.1");
  SSL_set_fd(s.ssl, s.fd);
  if (SSL_connect(s.ssl) != 1) throw std::runtime_error(sslError("TLS handshake"));
}

TlsTestClient::~TlsTestClient() = default;

void TlsTestClient::write(std::string_view data) {
  if (SSL_write(state_->ssl, data.data(), static_cast<int>(data.size())) != static_cast<int>(data.size())) {
    throw std::runtime_error(sslError("TLS write"));
  }
}

// A close, an error and the receive timeout all give an empty string, which readUntilClose and
// BareWebSocket take as the end.
std::string TlsTestClient::read(std::size_t max) {
  std::string out(max, '\0');
  const int n = SSL_read(state_->ssl, out.data(), static_cast<int>(max));
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

std::string TlsTestClient::readUntilClose() {
  std::string all;
  for (std::string part = read(); !part.empty(); part = read()) all += part;
  return all;
}

HttpsReply httpsRequest(int port, const std::string& caFile, std::string_view method, std::string_view target,
                        std::string_view headers, std::string_view body) {
  TlsTestClient tls(port, caFile);
  // The extra headers go in unchanged before Content-Length, so each line must bring its own \r\n.
  tls.write(fmt::format("{} {} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nConnection: close\r\n{}Content-Length: {}\r\n\r\n{}",
                        method, target, port, headers, body.size(), body));
  const std::string raw = tls.readUntilClose();
  const auto headerEnd = raw.find("\r\n\r\n");
  if (raw.rfind("HTTP/1.1 ", 0) != 0 || headerEnd == std::string::npos) throw std::runtime_error("not HTTP: " + raw);
  // In "HTTP/1.1 404 Not Found" the status is the three characters from index 9.
  return {std::stoi(raw.substr(9, 3)), raw.substr(headerEnd + 4)};
}

BareWebSocket::BareWebSocket(int port, const std::string& caFile, const std::string& pathAndQuery)
    : tls_(port, caFile) {
  tls_.write(fmt::format("GET {} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n",
                         pathAndQuery, port));
  while (buffer_.find("\r\n\r\n") == std::string::npos) {
    const std::string part = tls_.read();
    if (part.empty()) throw std::runtime_error("websocket: closed during the upgrade");
    buffer_ += part;
  }
  if (buffer_.rfind("HTTP/1.1 101", 0) != 0) throw std::runtime_error("websocket refused: " + buffer_.substr(0, 12));
  // Only the response header goes; frames that came in the same read stay for readText.
  buffer_.erase(0, buffer_.find("\r\n\r\n") + 4);
}

void BareWebSocket::sendText(std::string_view text) {
  // Client frames are masked; the key is arbitrary.
  std::string frame{'\x81'};
  const unsigned char mask[4] = {0x12, 0x34, 0x56, 0x78};
  if (text.size() < 126) {
    frame.push_back(static_cast<char>(0x80 | text.size()));
  } else {
    // 126 announces a two-byte length, high byte first: 300 bytes of text give 0xFE, 0x01, 0x2C.
    // The text must be shorter than 65536 bytes to fit.
    frame.push_back(static_cast<char>(0x80 | 126));
    frame.push_back(static_cast<char>((text.size() >> 8) & 0xff));
    frame.push_back(static_cast<char>(text.size() & 0xff));
  }
  frame.append(reinterpret_cast<const char*>(mask), 4);
  for (std::size_t i = 0; i < text.size(); ++i) frame.push_back(static_cast<char>(text[i] ^ mask[i % 4]));
  tls_.write(frame);
}

std::string BareWebSocket::readText() {
  for (;;) {
    if (buffer_.size() >= 2) {
      // Unsigned, because a plain char above 0x7f may be negative and would spoil the length
      // arithmetic.
      const auto b = [&](std::size_t i) { return static_cast<unsigned char>(buffer_[i]); };
      std::size_t length = b(1) & 0x7f;
      std::size_t header = 2;
      if (length == 127) throw std::runtime_error("websocket: frame too long for this test client");
      if (length == 126) header = 4;
      if (buffer_.size() >= header) {
        // Bytes 0x01 and 0x2C give 256 + 44 = 300, so the frame is complete once 304 bytes are
        // buffered.
        if (header == 4) length = (std::size_t{b(2)} << 8) | b(3);
        if (buffer_.size() >= header + length) {
          const unsigned opcode = b(0) & 0x0f;
          std::string payload = buffer_.substr(header, length);
          // The frame leaves the buffer before its opcode is looked at, so a skipped frame is not
          // parsed again and the buffer starts at a frame boundary.
          buffer_.erase(0, header + length);
          if (opcode == 0x1) return payload;
          if (opcode == 0x8) throw std::runtime_error("websocket: closed by the server");
          continue;  // ping, pong or binary: not what the tests read
        }
      }
    }
    const std::string part = tls_.read();
    if (part.empty()) throw std::runtime_error("websocket: connection ended");
    buffer_ += part;
  }
}

}  // namespace tess::testing
