#pragma once
// Test-only helpers over OpenSSL: a verified TLS connection to the dev server (optionally through an
// HTTP CONNECT proxy), one HTTPS request, and a bare websocket for reading back what was sent.

#include <memory>
#include <string>
#include <string_view>

namespace tess::testing {

class TlsTestClient {
 public:
  // Connects to 127.0.0.1:port and verifies the certificate against caFile for the address
  // 127.0.0.1. proxyPort > 0 tunnels through the CONNECT proxy there. Throws std::runtime_error
  // with the reason (for instance "certificate verify failed") when anything fails.
  TlsTestClient(int port, const std::string& caFile, int proxyPort = 0);
  ~TlsTestClient();
  TlsTestClient(const TlsTestClient&) = delete;
  TlsTestClient& operator=(const TlsTestClient&) = delete;

  void write(std::string_view data);
  // Up to `max` bytes; empty at the end of the stream.
  std::string read(std::size_t max = 16384);
  std::string readUntilClose();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

struct HttpsReply {
  int status = 0;
  std::string body;
};

// One request with "Connection: close"; `headers` are extra "Name: value\r\n" lines.
HttpsReply httpsRequest(int port, const std::string& caFile, std::string_view method, std::string_view target,
                        std::string_view headers = {}, std::string_view body = {});

// A websocket over TlsTestClient that sends text frames and reads text frames (no fragmentation).
class BareWebSocket {
 public:
  BareWebSocket(int port, const std::string& caFile, const std::string& pathAndQuery);
  void sendText(std::string_view text);
  std::string readText();

 private:
  TlsTestClient tls_;
  std::string buffer_;
};

}  // namespace tess::testing
