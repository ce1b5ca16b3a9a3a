#pragma once
// Real TLS peers on loopback for the transport's tests, each on a thread of its own: a websocket
// echo server, an HTTP CONNECT proxy and a listener that never answers, with a throw-away CA and
// server certificates made when first asked for. Asio, Beast and OpenSSL stay in tls_peers.cpp.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/websocket.h"

namespace tess::testing::tls {

using namespace std::chrono_literals;

constexpr auto kWait = 10s;  // upper bound for a network event; never a timing assertion

// A key and its certificate, in PEM.
struct KeyAndCert {
  std::string cert;
  std::string key;
  const std::string& certPem() const { return cert; }
  const std::string& keyPem() const { return key; }
};

// The test CA (trusted through the CA file), a stranger CA, and server certificates.
struct Pki {
  Pki();
  ~Pki();
  Pki(const Pki&) = delete;
  Pki& operator=(const Pki&) = delete;

  KeyAndCert ca;
  KeyAndCert strangerCa;
  KeyAndCert good;        // tessarine.test and 127.0.0.1, from the test CA
  KeyAndCert otherName;   // wrong.example, from the test CA
  KeyAndCert untrusted;   // tessarine.test and 127.0.0.1, from the stranger CA
  std::filesystem::path caFile;

  static Pki& get();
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
  explicit EchoServer(const KeyAndCert& cert);
  ~EchoServer();

  std::uint16_t port() const;
  std::string url(const std::string& host = "127.0.0.1", const std::string& target = "/") const;

  struct Seen {
    int accepted = 0;  // websocket handshakes completed
    int ended = 0;     // connections that went away
    int pings = 0;
    std::vector<std::string> received;
    std::string sni;
    std::string target;
    bool userAgent = false;
  };
  Seen seen();
  bool waitEnded(int count);
  bool waitReceived(std::size_t count);
  bool waitPings(int count);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// An HTTP CONNECT proxy that tunnels every target to 127.0.0.1 at the requested port, or refuses.
class ConnectProxy {
 public:
  explicit ConnectProxy(bool refuse = false);
  ~ConnectProxy();

  net::HttpProxy address() const;
  std::vector<std::string> requestLines();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// A port that accepts TCP connections (the kernel's backlog) and never says a word.
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  std::uint16_t port() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// A loopback port that was just free: nothing listens on it.
std::uint16_t closedLoopbackPort();

}  // namespace tess::testing::tls
